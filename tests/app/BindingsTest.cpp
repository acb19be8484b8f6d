/*
 * Checks the window's bindings between controls and project settings by replaying user edits from
 * the kEdits table. For each row, a new project gets kEverythingOn plus the row's Prepare and is
 * shown. Edit then drives the named control as a user would, and the test reads back three things:
 * the setting from the document's project, the report the change raised, and whether the preview
 * was asked for again. A second test ties the table to SettingBindings and ProjectSettings, so a
 * bound control without a row fails, and so does a setting that is neither bound nor listed as set
 * elsewhere. The last tests check that changes made from code leave the document unmodified, that
 * the modern-pages button sets its choices, and that cancelled dialogs change nothing.
 */
#include "BindingSupport.h"

#include "app/dialogs/Dialogs.h"
#include "controls/ButtonEdit.h"
#include "controls/PictureButton.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSet>
#include <QSlider>

namespace {

using R = TReport;

// One edit a user makes and what it stores. Input: typed text (edits,
// memos, spin edits), "down"/"up" (a list: the next or previous item), a
// colour (swatches and colour labels: chosen in the colour dialog), an item
// (radio groups); check boxes, radio and picture buttons are clicked, the
// track bar paged up. Prepare: settings of the project shown first, on top
// of one where every check group is on.
struct TEdit
{
    // Object name looked up with Find. Edit picks how to drive it from the widget's type, so this
    // one column serves radio groups, spin edits, lists, text edits, memos, buttons and colour
    // swatches alike.
    const char *Control;
    // Empty for controls that are only clicked or paged. For a radio group, its toInt picks the
    // button, so "2" on OverwriteImgRadio clicks Button(2).
    const char *Input;
    // Name passed to FindSetting. Several rows share one setting, as B5 and B9 both write
    // WMPosition. One control can also have rows for two settings, as PercentsRadio has for
    // PercentsRadio and PixelsRadio.
    const char *Setting;
    // Compared with ShownSettingValue after the edit, so it may differ from Input: typed "htm" for
    // HTMLExt is stored ".htm", and the spaces around " start " are dropped. Check boxes show -1
    // when on and 0 when off, so ResizeImgChk, which starts on through kEverythingOn, expects "0"
    // after its click.
    const char *Stored; // as shown: the bottom title plain
    // The report Report() must give after this one edit. Rows are compared by ReportName, so a
    // mismatch prints readable names rather than raw values.
    TReport Report;
    // Checked for equality with whether the preview's request count grew. A false row therefore
    // fails when the edit does ask for a preview, just as a true row fails when it does not.
    bool Preview;
    // Rows use this to start a setting at another value so the edit has something to change, as
    // WMType=1 before WMTextRadio is clicked to store 0. When left empty, the assigned text simply
    // ends with the ';' after kEverythingOn.
    const char *Prepare = "";
};

// Each row runs on a new project, so rows never depend on earlier ones and a control may appear
// more than once, as ThumbWidthSpinEdit does for 200 and 1000. Report and Preview vary even within
// a page: thImageFrames and DropShadowCheck expect a preview while imImageFrames and
// ThumbQualitySpinEdit do not, and only HTMLFilesEncoding expects no report at all.
const TEdit kEdits[] = {
    // Images
    {"ResizeImgChk", "", "ResizeImages", "0", R::Images, false},
    {"ImgWidthSpinEdit", "1024", "ImageWidth", "1024", R::Images, false},
    {"ImgHeightSpinEdit", "700", "ImageHeight", "700", R::Images, false},
    {"KeepImgAspectChk", "", "KeepImagesAspect", "0", R::Images, false},
    {"NeverEnlarge", "", "NeverEnlarge", "-1", R::Images, false},
    {"JPEGQualitySpinEdit", "90", "JPEGQuality", "90", R::Images, false},
    {"ImgResizeMethod", "down", "ImageResizeMethod", "6", R::Images, false},
    {"ProgressiveImg", "", "ProgressiveImage", "-1", R::Images, false},
    {"imRedEyeRemoval", "", "imRedEyeRemoval", "-1", R::Images, false},
    {"imUseMaxFIleSize", "", "imUseMaxFileSize", "0", R::Images, false},
    {"imMaxFileSize", "200", "imMaxFileSize", "200", R::Modified, false},
    {"AddWatermark", "", "AddWatermark", "0", R::Modified, false},
    {"B5", "", "WMPosition", "4", R::Modified, false},
    {"B9", "", "WMPosition", "8", R::Modified, false},
    {"WMOffsetX", "12", "WMOffsetX", "12", R::Modified, false},
    {"WMOffsetY", "-3", "WMOffsetY", "-3", R::Modified, false},
    {"WMBackColor", "#123456", "WMBackColor", "#123456", R::Modified, false},
    {"WMRandomPos", "", "WMRandomPos", "-1", R::Modified, false},
    {"WMAddDropShadow", "", "WMAddDropShadow", "-1", R::Modified, false},
    {"WMTransparentBack", "", "WMTransparentBack", "0", R::Modified, false},
    {"WMTransparent", "", "WMTransparent", "0", R::Modified, false},
    {"WMTransparentLevel", "", "WMTransparentLevel", "60", R::Modified, false},
    {"WMTextRadio", "", "WMType", "0", R::Modified, false, "WMType=1"},
    {"WMImageRadio", "", "WMType", "1", R::Modified, false},
    {"WMTextEdit", "Mine", "WMText", "Mine", R::Modified, false},
    {"WMFontColor", "#00FF00", "WMFontColor", "#00FF00", R::Modified, false},
    {"WMImageFileEdit", "/pictures/wm.png", "WMImageFile", "/pictures/wm.png", R::Images, false, "WMType=1"},
    {"imImageFrames", "", "imImageFrames", "-1", R::Images, false},
    {"thImageFrames", "", "thImageFrames", "-1", R::Thumbs, true},
    // Image and video pages
    {"imSlideshow", "", "imSlideShow", "0", R::Modified, false},
    {"imSlideTime", "15", "imSlideTime", "15", R::Modified, false},
    {"imTransition", "down", "imTransition", "1", R::Modified, false},
    {"imTransitionTime", "3", "imTransitionTime", "3", R::Modified, false},
    {"imLinkImages", "", "imLinkImages", "0", R::Modified, false},
    {"imLinkServerPath", "http://media/", "imLinkServerPath", "http://media/", R::Modified, false},
    {"imLinkExt", "mov", "imLinkExt", "mov", R::Modified, false},
    {"imLinkImagesMovie", "", "imLinkImagesMovie", "-1", R::Modified, false},
    {"imEmbedMediaPlayer", "", "imEmbedMediaPlayer", "0", R::Modified, false},
    {"imEmbedWMP", "", "imEmbedWMP", "-1", R::Modified, false, "imEmbedWMP=0"},
    {"imEmbedCustomMedia", "", "imEmbedWMP", "0", R::Modified, false},
    {"CustomMediaPlayerMemo", "  <b>x</b>  ", "imCustomMediaCode", "<b>x</b>", R::Modified, false, "imEmbedWMP=0"},
    {"imCopyVideoFiles", "", "imCopyVideoFiles", "-1", R::Modified, false},
    {"KeyboardPaging", "", "KeyboardPaging", "-1", R::Modified, false},
    {"imShowDescription", "", "imShowDescription", "-1", R::Modified, false},
    {"imShowLongDescription", "", "imShowLongDescription", "-1", R::Modified, false},
    // Thumbnails
    {"ThumbWidthSpinEdit", "200", "ThumbWidth", "200", R::Thumbs, true},
    // Every width of the range can be typed, four digits too.
    {"ThumbWidthSpinEdit", "1000", "ThumbWidth", "1000", R::Thumbs, true},
    {"ThumbHeightSpinEdit", "180", "ThumbHeight", "180", R::Thumbs, true},
    {"KeepThumbAspectChk", "", "KeepThumbAspect", "0", R::Thumbs, true},
    {"ThumbQualitySpinEdit", "60", "ThumbQuality", "60", R::Thumbs, false},
    {"ThumbResizeMethod", "down", "ThumbResizeMethod", "6", R::Thumbs, true},
    {"ProgressiveThumb", "", "ThumbProgressive", "-1", R::Thumbs, false},
    {"ThumbDescription", "down", "ThumbDescription", "1", R::Modified, false},
    {"ThumbALT", "down", "ThumbALT", "2", R::Modified, false},
    {"DropShadowCheck", "", "DropShadow", "0", R::Modified, true},
    {"DropShadowSize", "7", "DropShadowSize", "7", R::Thumbs, true},
    {"DropShadowX", "3", "DropShadowX", "3", R::Thumbs, true},
    {"DropShadowY", "2", "DropShadowY", "2", R::Thumbs, true},
    {"DropShadowColor", "#404040", "DropShadowColor", "#404040", R::Modified, true},
    {"ThumbImageEn", "#FFFFCC", "BackColor", "#FFFFCC", R::Thumbs, true},
    // Thumbnail pages
    {"TableCols", "4", "TableCols", "4", R::Modified, false},
    {"TableRows", "5", "TableRows", "5", R::Modified, false},
    {"CellSpacing", "3", "Cellspacing", "3", R::Modified, false},
    {"CellPadding", "2", "Cellpadding", "2", R::Modified, false},
    {"TableBorder", "0", "TableBorder", "0", R::Modified, false},
    {"BorderColorPanel", "#FF0000", "BorderColor", "#FF0000", R::Modified, false},
    {"TableAutoWidth", "", "TableAutoWidth", "-1", R::Modified, false},
    {"PixelsRadio", "", "PixelsRadio", "-1", R::Modified, false, "PixelsRadio=0;PercentsRadio=-1"},
    {"PercentsRadio", "", "PercentsRadio", "-1", R::Modified, false},
    {"PercentsRadio", "", "PixelsRadio", "0", R::Modified, false},
    {"TableWidthPx", "640", "TableWidthPx", "640", R::Modified, false},
    {"TableWidthPer", "50", "TableWidthPer", "50", R::Modified, false},
    {"TableHeaderPanel", "#EEEEEE", "TableHeaderBackColor", "#EEEEEE", R::Modified, false},
    {"TableHeaderText", "#0000AA", "TableHeaderTextColor", "#0000AA", R::Modified, false},
    {"ShowTableCaption", "", "ShowTableCaption", "0", R::Modified, false},
    {"JumpMenu", "", "JumpMenu", "-1", R::Modified, false},
    {"thLinkToImages", "", "thLinkToImages", "-1", R::Modified, false},
    {"thLinkToVideos", "", "thLinkToVideos", "-1", R::Modified, false},
    // Gallery: general
    {"BackPanel", "#FFEEDD", "BackColor", "#FFEEDD", R::Thumbs, true},
    {"BackLabel", "#DDEEFF", "BackColor", "#DDEEFF", R::Thumbs, true},
    {"LinkLabel", "#AA0000", "LinkColor", "#AA0000", R::Modified, false},
    {"ActiveLinkLabel", "#AA00AA", "ActiveLinkColor", "#AA00AA", R::Modified, false},
    {"VisitedLinkLabel", "#00AA00", "VisitedLinkColor", "#00AA00", R::Modified, false},
    {"HoverLabel", "#0000AA", "HoverColor", "#0000AA", R::Modified, false},
    {"TextLabel", "#333333", "TextColor", "#333333", R::Modified, false},
    {"BackgroundImage", "/pictures/paper.gif", "Background", "/pictures/paper.gif", R::Modified, false},
    {"EncodingList", "down", "Encoding", "19", R::Modified, false},
    {"FontFamilyList", "up", "FontFamily", "4", R::Modified, false},
    {"LinksTarget", "down", "LinksTarget", "3", R::Modified, false},
    {"NavFontSize", "14", "NavFontSize", "14", R::Modified, false},
    {"DisableRightMouse", "", "DisableRightMouse", "-1", R::Modified, false},
    {"FitPages", "", "FitPages", "-1", R::Modified, false},
    {"ModernImages", "", "ModernImages", "-1", R::Modified, false},
    {"A9", "", "TableAlignment", "8", R::Modified, false},
    {"A1", "", "TableAlignment", "0", R::Modified, false},
    {"MarginLeft", "5", "MarginLeft", "5", R::Modified, false},
    {"MarginRight", "6", "MarginRight", "6", R::Modified, false},
    {"MarginTop", "7", "MarginTop", "7", R::Modified, false},
    {"MarginBottom", "8", "MarginBottom", "8", R::Modified, false},
    // Gallery: navigation
    {"thTextLinksRadio", "", "thTextLinks", "-1", R::Modified, false, "thTextLinks=0"},
    {"thImageLinksRadio", "", "thTextLinks", "0", R::Modified, false},
    {"thInternalImages", "", "thInternalImages", "-1", R::Modified, false, "thTextLinks=0"},
    {"thFirstText", "Start", "thFirstText", "Start", R::Modified, false},
    {"thPreviousText", "Back", "thPreviousText", "Back", R::Modified, false},
    {"thNextText", "On", "thNextText", "On", R::Modified, false},
    {"thLastText", "End", "thLastText", "End", R::Modified, false},
    {"thPageText", "Sheet", "thPageText", "Sheet", R::Modified, false},
    {"thJumpToText", "Go:", "thJumpToText", "Go:", R::Modified, false},
    {"thFirstFile", "/nav/first.gif", "thFirstFile", "/nav/first.gif", R::Modified, false, "thTextLinks=0"},
    {"thPreviousFile", "/nav/prev.gif", "thPreviousFile", "/nav/prev.gif", R::Modified, false, "thTextLinks=0"},
    {"thNextFile", "/nav/next.gif", "thNextFile", "/nav/next.gif", R::Modified, false, "thTextLinks=0"},
    {"thLastFile", "/nav/last.gif", "thLastFile", "/nav/last.gif", R::Modified, false, "thTextLinks=0"},
    {"thTopNavRadioButton", "", "thNavPos", "0", R::Modified, false},
    {"thBottomNavRadioButton", "", "thNavPos", "1", R::Modified, false},
    {"thBothNavRadioButton", "", "thNavPos", "2", R::Modified, false, "thNavPos=0"},
    {"thNavCellWidth", "100", "thNavCellWidth", "100", R::Modified, false},
    {"imTextLinksRadio", "", "imTextLinks", "-1", R::Modified, false, "imTextLinks=0"},
    {"imImageLinksRadio", "", "imTextLinks", "0", R::Modified, false},
    {"imInternalImages", "", "imInternalImages", "-1", R::Modified, false, "imTextLinks=0"},
    {"imFirstText", "Start", "imFirstText", "Start", R::Modified, false},
    {"imPreviousText", "Back", "imPreviousText", "Back", R::Modified, false},
    {"imGalleryText", "Index", "imGalleryText", "Index", R::Modified, false},
    {"imNextText", "On", "imNextText", "On", R::Modified, false},
    {"imLastText", "End", "imLastText", "End", R::Modified, false},
    {"imFirstFile", "/nav/first.gif", "imFirstFile", "/nav/first.gif", R::Modified, false, "imTextLinks=0"},
    {"imPreviousFile", "/nav/prev.gif", "imPreviousFile", "/nav/prev.gif", R::Modified, false, "imTextLinks=0"},
    {"imGalleryFile", "/nav/up.gif", "imGalleryFile", "/nav/up.gif", R::Modified, false, "imTextLinks=0"},
    {"imNextFile", "/nav/next.gif", "imNextFile", "/nav/next.gif", R::Modified, false, "imTextLinks=0"},
    {"imLastFile", "/nav/last.gif", "imLastFile", "/nav/last.gif", R::Modified, false, "imTextLinks=0"},
    {"imTopNavRadioButton", "", "imNavPos", "0", R::Modified, false},
    {"imBottomNavRadioButton", "", "imNavPos", "1", R::Modified, false},
    {"imBothNavRadioButton", "", "imNavPos", "2", R::Modified, false, "imNavPos=1"},
    {"imNavCellWidth", "90", "imNavCellWidth", "90", R::Modified, false},
    // Gallery: titles, header and footer, META tags
    {"DocTitle", "My gallery", "DocTitle", "My gallery", R::Modified, false},
    {"TopTitle", "Summer", "TopTitle", "Summer", R::Modified, false},
    {"TopTitleSize", "down", "TopTitleSize", "2", R::Modified, false},
    {"BottomTitle", "Made by me", "BottomTitle", "Made by me", R::Modified, false},
    {"BottomTitleSize", "down", "BottomTitleSize", "5", R::Modified, false},
    {"BottomLinkEdit", "https://example.org/", "BottomTitleLink", "https://example.org/", R::Modified, false},
    {"AddPageHeader", "", "AddPageHeader", "0", R::Modified, false},
    {"PageHeader", " <p>Head</p>  ", "PageHeader", "<p>Head</p>", R::Modified, false},
    {"AddThumbHeader", "", "AddThumbHeader", "-1", R::Modified, false},
    {"AddImageHeader", "", "AddImageHeader", "-1", R::Modified, false},
    {"AddPageFooter", "", "AddPageFooter", "0", R::Modified, false},
    {"PageFooter", "<p>Foot</p> ", "PageFooter", "<p>Foot</p>", R::Modified, false},
    {"AddThumbFooter", "", "AddThumbFooter", "-1", R::Modified, false},
    {"AddImageFooter", "", "AddImageFooter", "-1", R::Modified, false},
    {"METATitle", "T", "METATitle", "T", R::Modified, false},
    {"METAAbstract", "A", "METAAbstract", "A", R::Modified, false},
    {"METADescription", "D", "METADescription", "D", R::Modified, false},
    {"METAKeywords", "K", "METAKeywords", "K", R::Modified, false},
    {"METAAuthor", "Me", "METAAuthor", "Me", R::Modified, false},
    {"METAOwner", "me@example.org", "METAOwner", "me@example.org", R::Modified, false},
    // Output
    {"TargetDirEdit", "/srv/gallery", "TargetDir", "/srv/gallery", R::Images, false},
    {"IndexFile", " start ", "IndexFile", "start", R::Modified, false},
    {"HTMLExt", "htm", "HTMLExt", ".htm", R::Modified, false},
    {"iFolder", "pics/", "iFolder", "pics/", R::Images, false},
    {"iUseServerPath", "", "iUseServerPath", "0", R::Modified, false},
    {"iServerPath", "http://s/img/", "iServerPath", "http://s/img/", R::Modified, false},
    {"iPrefix", "p_", "iPrefix", "p_", R::Modified, false},
    {"iSuffix", "_s", "iSuffix", "_s", R::Modified, false},
    {"iRenameIndex", "down", "iRenameIndex", "1", R::Modified, false},
    {"iStartNumber", "7", "iStartNumber", "7", R::Modified, false},
    {"RemoveEXIF", "", "RemoveEXIF", "-1", R::Modified, false},
    {"RemoveGPS", "", "RemoveGPS", "0", R::Images, false},
    {"thFolder", "t/", "thFolder", "t/", R::Thumbs, false},
    {"thUseServerPath", "", "thUseServerPath", "0", R::Modified, false},
    {"thServerPath", "http://s/t/", "thServerPath", "http://s/t/", R::Modified, false},
    {"thPrefix", "th_", "thPrefix", "th_", R::Thumbs, false},
    {"thSuffix", "_t", "thSuffix", "_t", R::Thumbs, false},
    {"thRenameIndex", "down", "thRenameIndex", "1", R::Modified, false},
    {"thStartNumber", "3", "thStartNumber", "3", R::Modified, false},
    // Build
    {"OverwriteImgRadio", "2", "OverwriteImages", "2", R::Modified, false},
    {"ShowWhenReady", "", "ShowWhenReady", "0", R::Modified, false},
    {"HTMLFilesEncoding", "down", "HTMLFilesEncoding", "1", R::None, false},
};

// Every check group on, the table width given, the server paths used, the
// watermark transparent at a corner: every control can be reached.
const char kEverythingOn[] = "ResizeImages=-1;AddWatermark=-1;imUseMaxFileSize=-1;imSlideShow=-1;imLinkImages=-1;"
                             "imEmbedMediaPlayer=-1;DropShadow=-1;AddPageHeader=-1;AddPageFooter=-1;"
                             "TableAutoWidth=0;iUseServerPath=-1;thUseServerPath=-1;WMTransparent=-1;WMPosition=0";

} // namespace

// Adds one helper, Edit, which every row of the table goes through.
class Bindings : public TBindingTest
{
protected:
    // Edits a control as its user does.
    void Edit(const char *name, const QString &input)
    {
        QWidget *w = Find(name);
        // These ASSERTs return only from Edit when they fail, so the test still runs its own
        // checks for that row and reports them too.
        ASSERT_NE(w, nullptr) << name;
        // A control that is disabled fails here, which is why each row's project is prepared
        // before the edit rather than edited from defaults.
        ASSERT_TRUE(w->isEnabled()) << name;
        // Radio groups are tried before the plain button case below. Input's number selects the
        // button, and a non-numeric input gives 0 through toInt.
        if (auto *group = qobject_cast<TRadioGroup *>(w)) {
            group->Button(input.toInt())->click();
        } else if (auto *spin = qobject_cast<TSpinEdit *>(w)) {
            // selectAll first, so the typed keys replace the value shown instead of being added to
            // the old digits.
            spin->selectAll();
            QTest::keyClicks(spin, input);
        } else if (auto *slider = qobject_cast<QSlider *>(w)) {
            // Input is ignored here: one PageUp press moves the slider by its page step, and the
            // row's Stored holds the value that step leads to.
            QTest::keyClick(slider, Qt::Key_PageUp);
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // Anything but "up" presses Down, so the list moves one item from its current one.
            // Stored is the setting after that single step, as 6 for ImgResizeMethod with "down".
            QTest::keyClick(list, input == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->selectAll();
            QTest::keyClicks(edit, input);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            // Memos get the same replace-all typing. The padded memo rows then expect the stored
            // text trimmed.
            memo->selectAll();
            QTest::keyClicks(memo, input);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Check boxes toggle, while radio and picture buttons become checked. Input is not
            // read.
            button->click();
        } else {
            // Swatches, colour labels and the thumbnail preview: the colour
            // dialog answers.
            Dialogs->Colors = {QColor(input)};
            QTest::mouseClick(w, Qt::LeftButton);
            EXPECT_TRUE(Dialogs->Colors.empty()) << name;
        }
    }
};

// For each row: assign, show, note the preview count, edit, then check the stored value, the
// report and the preview. The checks are EXPECTs, so one failing row does not stop the loop.
TEST_F(Bindings, EveryControlStoresItsSettingAndReportsTheChange)
{
    for (const TEdit &e : kEdits) {
        // Names the control and the setting in every failure, which matters because several rows
        // share a control or a setting.
        SCOPED_TRACE(std::string(e.Control) + " -> " + e.Setting);
        TProject project;
        // kEverythingOn and Prepare go into one Assign call, joined by ';', before the project is
        // shown. The window's controls therefore start from those values.
        Assign(project, QLatin1String(kEverythingOn) + u';' + QLatin1String(e.Prepare));
        ShowProject(project);
        // Read after ShowProject, so requests made while showing the project are not counted
        // against the edit.
        const quint64 requests = Preview().Requests();
        Edit(e.Control, QString::fromUtf8(e.Input));
        // Reads the setting from the document's project rather than from the control, so a pass
        // shows the binding actually wrote it.
        EXPECT_EQ(ShownSettingValue(Document().Project(), *FindSetting(QLatin1String(e.Setting))),
                  QString::fromUtf8(e.Stored));
        EXPECT_STREQ(ReportName(Report()), ReportName(e.Report));
        EXPECT_EQ(Preview().Requests() > requests, e.Preview);
    }
    // Checked once, after all rows, so a stray dialog from any row shows up here rather than in
    // that row's trace.
    EXPECT_EQ(Dialogs->Unexpected, 0);
}

// Checks coverage in both directions: every binding's control is driven by some row, and every
// project setting is either bound or in the fixed list of settings changed elsewhere.
TEST_F(Bindings, EveryBoundControlIsEditedByTheTable)
{
    // Each row of the binding table is exercised above, and every setting a
    // person can change in the window has a row.
    QSet<QString> edited, settings;
    for (const TEdit &e : kEdits)
        edited.insert(QLatin1String(e.Control));
    // TableAlignment and WMPosition are reached in the table through single buttons such as A1,
    // A9, B5 and B9. These two group names are therefore counted as edited by hand.
    edited.insert(QStringLiteral("AlignmentButtons"));
    edited.insert(QStringLiteral("WMPositionButtons"));
    // A binding whose control has no row fails here, naming that control.
    for (const TSettingBinding &row : SettingBindings()) {
        EXPECT_TRUE(edited.contains(QLatin1String(row.Control))) << row.Control;
        settings.insert(QLatin1String(row.Setting));
    }
    // Set elsewhere: the file list's folder, the frame chooser's four, the
    // font dialog's three, and orientation, which the window does not show.
    const QStringList elsewhere = {
        QStringLiteral("LastDir"),      QStringLiteral("ImageFrameFile"),  QStringLiteral("imNegativeMask"),
        QStringLiteral("imRotateMask"), QStringLiteral("imRotateMaskDeg"), QStringLiteral("WMFontName"),
        QStringLiteral("WMFontSize"),   QStringLiteral("WMFontStyle"),     QStringLiteral("AutoOrient")};
    for (const TSetting &s : ProjectSettings()) {
        const QString name = s.NameText();
        // EXPECT_NE on the two booleans means exactly one of them holds. A bound setting must not
        // also be listed in elsewhere, and an unbound setting must be listed there, so a setting
        // in neither fails as well.
        EXPECT_NE(settings.contains(name), elsewhere.contains(name)) << name.toStdString();
    }
}

TEST_F(Bindings, AListChangedFromCodeOrAButtonPressedFromCodeRunsNoRule)
{
    // setCurrentIndex and setChecked change the widgets without any click or key from a user. The
    // checks then read the project's values and its modified flag.
    ShowProject(TProject());
    Find<QComboBox>("ImgResizeMethod")->setCurrentIndex(2);
    Find<QAbstractButton>("A9")->setChecked(true);
    Find<QAbstractButton>("B8")->setChecked(true);
    EXPECT_EQ(Value("ImageResizeMethod"), QStringLiteral("5"));
    // In the table, a user's click on A9 stores 8. Set from code, the project holds 4 instead.
    EXPECT_EQ(Value("TableAlignment"), QStringLiteral("4"));
    EXPECT_EQ(Value("WMPosition"), QStringLiteral("6"));
    // None of the three changes from code marks the document modified.
    EXPECT_FALSE(Document().Modified());
}

TEST_F(Bindings, ModernPagesTurnsItsChoicesOnAndTheControlsShowThem)
{
    ShowProject(TProject());
    // A user's click, unlike the setters above, so it must mark the document modified.
    Find<QAbstractButton>("ModernPagesButton")->click();
    // Seven settings must hold -1 afterwards.
    for (const char *name : {"FitPages", "ModernImages", "KeyboardPaging", "imEmbedMediaPlayer", "imEmbedWMP",
                             "RemoveGPS", "NeverEnlarge"})
        EXPECT_EQ(Value(name), QStringLiteral("-1")) << name;
    // Five of them must also show as checked on their own controls, so the window reflects what
    // the button set.
    for (const char *check : {"FitPages", "ModernImages", "KeyboardPaging", "RemoveGPS", "NeverEnlarge"})
        EXPECT_TRUE(Find<QAbstractButton>(check)->isChecked()) << check;
    // The button also sets ImageWidth, to 800.
    EXPECT_EQ(Value("ImageWidth"), QStringLiteral("800"));
    EXPECT_TRUE(Document().Modified());
}

TEST_F(Bindings, CancellingADialogChangesNothing)
{
    TProject project;
    // AddWatermark is on, as kEverythingOn has it for the table's watermark rows such as
    // WMFontColor.
    Assign(project, QStringLiteral("AddWatermark=-1"));
    ShowProject(project);
    // No colour is queued, so each of these four colour dialogs gets no answer and counts as
    // cancelled.
    for (const char *name : {"BackPanel", "WMFontColor", "LinkLabel", "ThumbImageEn"})
        QTest::mouseClick(Find(name), Qt::LeftButton);
    // The font dialog likewise opens with nothing to answer it.
    Find<QAbstractButton>("WMFontButton")->click();
    for (const char *box : {"BackgroundImage", "TargetDirEdit", "thFirstFile"})
        Q_EMIT Find<TButtonEdit>(box)->buttonClicked();
    // The counts show each cancelled dialog was really shown, not skipped.
    EXPECT_EQ(Dialogs->ColorDialogs.size(), 4);
    EXPECT_EQ(Dialogs->FontDialogs.size(), 1);
    EXPECT_FALSE(Document().Modified());
    // The cancelled dialogs leave the images-built flag set and the document unmodified.
    EXPECT_TRUE(Document().ImagesBuilt());
}
