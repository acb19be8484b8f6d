/*
 * Google Test checks of the gallery window's controls, run on the TWindowTest fixture. The main
 * test walks the kControls table: it looks up each control by name, then checks its widget class
 * through IsKind, its caption through CaptionOf, its tooltip, its help topic and its screen-reader
 * name through AccessibleName. The other tests check several things against the window: that lists
 * and spin edits take their items, ranges and defaults from project settings; that every control
 * taking keyboard focus has a name; and the first states of a window built before any project is
 * loaded. They also check that radio sets stay independent, the tab order and access keys. All
 * tests except the first-state test use the fixture's window and lookups (Find, FindSetting,
 * SettingOf, Pages, Tabs, HelpTopicOf).
 */
#include "WindowTest.h"

#include "app/window/MakeControls.h"
#include "controls/ButtonEdit.h"
#include "controls/CheckGroupBox.h"
#include "controls/ColorSwatch.h"
#include "controls/PictureButton.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "project/ProjectSettings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Each kind selects the widget class IsKind accepts; Label accepts any widget, so a Label row
// checks only the name, caption, hint and topic.
enum class TKind { Check, Radio, Spin, List, Edit, FileBox, Memo, Button, Picture, Swatch, ClickLabel, Label, Slider };

// One expected control: the first test finds it by Name and compares every non-null field with the
// live widget.
struct TControl
{
    // Object name passed to the fixture's Find; a row whose name is not found stops the first test
    // at that row.
    const char *Name;
    // Checked by IsKind; a mismatch prints the widget's actual class name.
    TKind Kind;
    // Compared after CaptionOf has removed every '&', so "Add Files..." matches a button whose
    // text carries an access key.
    const char *Caption; // nullptr: none to check
    // Compared exactly, character for character, with the widget's toolTip(), trailing spaces
    // included (see CellPadding).
    const char *Hint;    // nullptr: none to check
    // Compared exactly with HelpTopicOf for the widget; rows of one section of the table share one
    // value.
    int Topic;
};

// Every control of the window's pages that the user works with: its kind,
// object name, caption, hint and help topic.
const TControl kControls[] = {
    // Files
    {"FilesListBox", TKind::Label, nullptr, "The list of all image files used to create the gallery", 1010},
    {"FileDescription", TKind::Edit, nullptr, nullptr, 1010},
    {"RTFEditButton", TKind::Button, "Adv...", "Edit long image description", 1010},
    {"AddFilesBtn", TKind::Button, "Add Files...", nullptr, 1010},
    {"MoveUpBtn", TKind::Button, "Move Up", nullptr, 1010},
    {"RemoveBtn", TKind::Button, "Remove", nullptr, 1010},
    {"MoveDownBtn", TKind::Button, "Move Down", nullptr, 1010},
    {"SortListBtn", TKind::Button, "Sort List", nullptr, 1010},
    {"ClearListBtn", TKind::Button, "Clear List", nullptr, 1010},
    {"PreviewImageCheck", TKind::Check, "Preview", nullptr, 1010},
    {"RotateLeftButton", TKind::Picture, nullptr, "Rotate Left", 1010},
    {"RotateRight", TKind::Picture, nullptr, "Rotate Right", 1010},
    {"FlipHorizontalButton", TKind::Picture, nullptr, "Flip Horizontally", 1010},
    {"FlipVerticalButton", TKind::Picture, nullptr, "Flip Vertically", 1010},
    {"FrameNo", TKind::Spin, nullptr, nullptr, 1010},
    {"PreviewMediaButton", TKind::Button, "Preview", nullptr, 1010},
    // Images
    {"ResizeImgChk", TKind::Check, "Resize Images", nullptr, 1011},
    {"ImgWidthSpinEdit", TKind::Spin, nullptr, "Specifies the resized images width", 1011},
    {"ImgHeightSpinEdit", TKind::Spin, nullptr, "Specifies the resized images height", 1011},
    {"JPEGQualitySpinEdit", TKind::Spin, nullptr, "Specifies the resized images quality", 1011},
    {"ImgResizeMethod", TKind::List, nullptr, "Specifies the images resize method", 1011},
    {"KeepImgAspectChk", TKind::Check, "Keep aspect ratio", nullptr, 1011},
    {"NeverEnlarge", TKind::Check, "Never enlarge smaller pictures", nullptr, 1011},
    {"imRedEyeRemoval", TKind::Check, "Activate red eye removal", nullptr, 1011},
    {"ProgressiveImg", TKind::Check, "Create progressive JPEGs", nullptr, 1011},
    {"AddWatermark", TKind::Check, "Add Watermark", nullptr, 1011},
    {"B1", TKind::Picture, nullptr, "Bottom Left", 1011},
    {"B2", TKind::Picture, nullptr, "Bottom", 1011},
    {"B3", TKind::Picture, nullptr, "Bottom Right", 1011},
    {"B4", TKind::Picture, nullptr, "Left", 1011},
    {"B5", TKind::Picture, nullptr, "Center", 1011},
    {"B6", TKind::Picture, nullptr, "Right", 1011},
    {"B7", TKind::Picture, nullptr, "Top Left", 1011},
    {"B8", TKind::Picture, nullptr, "Top", 1011},
    {"B9", TKind::Picture, nullptr, "Top Right", 1011},
    {"WMOffsetX", TKind::Spin, nullptr, "Watermark horizontal offset in pixels", 1011},
    {"WMOffsetY", TKind::Spin, nullptr, "Watermark vertical offset in pixels", 1011},
    {"WMBackColor", TKind::Swatch, nullptr, "Watermark background color", 1011},
    {"WMRandomPos", TKind::Check, "Random position", nullptr, 1011},
    {"PreviewWatermark", TKind::Button, "Preview", "Preview watermark", 1011},
    {"WMAddDropShadow", TKind::Check, "Add drop shadow", nullptr, 1011},
    {"WMTransparentBack", TKind::Check, "Transparent background", nullptr, 1011},
    // Its caption shows the level once a project is shown.
    {"WMTransparent", TKind::Check, nullptr, nullptr, 1011},
    {"WMTransparentLevel", TKind::Slider, nullptr, "Watermark transparency level", 1011},
    {"WMTextRadio", TKind::Radio, "Text Watermark", nullptr, 1011},
    {"WMFontButton", TKind::Button, "Font...", nullptr, 1011},
    {"WMFontColor", TKind::Swatch, nullptr, "Watermark font color", 1011},
    {"WMTextEdit", TKind::Edit, nullptr, "Watermark text", 1011},
    {"WMImageRadio", TKind::Radio, "Image Watermark", nullptr, 1011},
    {"WMImageFileEdit", TKind::FileBox, nullptr, nullptr, 1011},
    {"imUseMaxFIleSize", TKind::Check, "Limit images file size", nullptr, 1011},
    {"imMaxFileSize", TKind::Spin, nullptr, "Maximum image file size in KB", 1011},
    {"imImageFrames", TKind::Check, "Images", nullptr, 1011},
    {"thImageFrames", TKind::Check, "Thumbnails", nullptr, 1011},
    {"FrameEditButton", TKind::Button, "Edit...", nullptr, 1011},
    // Image and video pages
    {"imSlideshow", TKind::Check, "Slideshow", nullptr, 1201},
    {"imSlideTime", TKind::Spin, nullptr, nullptr, 1201},
    {"imTransition", TKind::List, nullptr, nullptr, 1201},
    {"imTransitionTime", TKind::Spin, nullptr, nullptr, 1201},
    {"imLinkImages", TKind::Check, "Link Images To", nullptr, 1201},
    {"imLinkServerPath", TKind::Edit, nullptr,
     "Full server path where the linked files are located including the folder path to the files", 1201},
    {"imLinkExt", TKind::Edit, nullptr, "File extension of the linked files without the dot character", 1201},
    {"imLinkImagesMovie", TKind::Check, "Link movie images to movie files", nullptr, 1201},
    {"imEmbedMediaPlayer", TKind::Check, "Embed Media Player In Movie Files Pages", nullptr, 1201},
    {"imEmbedWMP", TKind::Radio, "Embed the browser's own video player", nullptr, 1201},
    {"imEmbedCustomMedia", TKind::Radio, "Use custom media player HTML code (see Help)", nullptr, 1201},
    {"CustomMediaPlayerMemo", TKind::Memo, nullptr, nullptr, 1201},
    {"imCopyVideoFiles", TKind::Check, "Copy video files to output gallery folder", nullptr, 1201},
    {"KeyboardPaging", TKind::Check, "Page with the keyboard (arrow keys, Home, End, Escape to the gallery)", nullptr,
     1201},
    {"imShowDescription", TKind::Check, "Show the thumbnail description above the image", nullptr, 1201},
    {"imShowLongDescription", TKind::Check, "Show the long image description above the image", nullptr, 1201},
    // Thumbnails
    {"ThumbWidthSpinEdit", TKind::Spin, nullptr, "Thumbnail width in pixels", 1012},
    {"ThumbHeightSpinEdit", TKind::Spin, nullptr, "Thumbnail height in pixels", 1012},
    {"ThumbQualitySpinEdit", TKind::Spin, nullptr, "Thumbnail quality in percents", 1012},
    {"ThumbResizeMethod", TKind::List, nullptr, "Thumbnail resize method", 1012},
    {"KeepThumbAspectChk", TKind::Check, "Keep aspect ratio", nullptr, 1012},
    {"ProgressiveThumb", TKind::Check, "Create progressive JPEGs", nullptr, 1012},
    {"ThumbDescription", TKind::List, nullptr, "Thumbnail description text", 1012},
    {"ThumbALT", TKind::List, nullptr, "Thumbnail ALT text", 1012},
    {"DropShadowCheck", TKind::Check, "Add Drop Shadow", nullptr, 1012},
    {"DropShadowSize", TKind::Spin, nullptr, "Drop shadow radius in pixels", 1012},
    {"DropShadowColor", TKind::Swatch, nullptr, "Drop shadow color", 1012},
    {"DropShadowX", TKind::Spin, nullptr, "Drop shadow horizontal offset in pixels", 1012},
    {"DropShadowY", TKind::Spin, nullptr, "Drop shadow vertical offset in pixels", 1012},
    // Thumbnail pages
    {"TableHeaderPanel", TKind::Swatch, nullptr, nullptr, 1202},
    {"TableHeaderText", TKind::ClickLabel, "Table Caption", nullptr, 1202},
    {"ShowTableCaption", TKind::Check, "Show table caption", "Show Table Caption", 1202},
    {"TableAutoWidth", TKind::Check, "Table auto width", nullptr, 1202},
    {"PixelsRadio", TKind::Radio, "Pixels:", nullptr, 1202},
    {"TableWidthPx", TKind::Spin, nullptr, "Gallery table width in pixels", 1202},
    {"PercentsRadio", TKind::Radio, "Percents:", nullptr, 1202},
    {"TableWidthPer", TKind::Spin, nullptr, "Gallery table width in percents", 1202},
    {"JumpMenu", TKind::Check, "Show 'Jump To' menu", nullptr, 1202},
    {"TableCols", TKind::Spin, nullptr, "Gallery table columns count", 1202},
    {"TableRows", TKind::Spin, nullptr, "Gallery table rows count", 1202},
    {"thLinkToImages", TKind::Check, "Link directly to images", nullptr, 1202},
    {"CellSpacing", TKind::Spin, nullptr, "Space between the table cells in pixels", 1202},
    {"CellPadding", TKind::Spin, nullptr, "The distance between the text in the cell ", 1202},
    {"thLinkToVideos", TKind::Check, "Link directly to videos", nullptr, 1202},
    {"TableBorder", TKind::Spin, nullptr, "Gallery table border width in pixels", 1202},
    {"BorderColorPanel", TKind::Swatch, nullptr, nullptr, 1202},
    // Gallery: general
    {"BackPanel", TKind::Swatch, nullptr, "Background", 1013},
    {"BackLabel", TKind::ClickLabel, "Background", nullptr, 1013},
    {"LinkLabel", TKind::ClickLabel, "Link", "Link", 1013},
    {"TextLabel", TKind::ClickLabel, "Text", "Text", 1013},
    {"ActiveLinkLabel", TKind::ClickLabel, "Active Link", "Active Link", 1013},
    {"HoverLabel", TKind::ClickLabel, "Hover", "Hover", 1013},
    {"VisitedLinkLabel", TKind::ClickLabel, "Visited Link", "Visited Link", 1013},
    {"TemplateCombo", TKind::List, nullptr, "Select the gallery color template", 1013},
    {"SaveTemplateButton", TKind::Picture, nullptr, nullptr, 1013},
    {"DeleteTemplateButton", TKind::Picture, nullptr, nullptr, 1013},
    {"BackgroundImage", TKind::FileBox, nullptr, "Gallery background image file", 1013},
    {"EncodingList", TKind::List, nullptr, "Gallery language encoding", 1013},
    {"FontFamilyList", TKind::List, nullptr, "The font family that all web pages in your site will use", 1013},
    {"LinksTarget", TKind::List, nullptr, "The frame or window in which the linked files will load", 1013},
    {"NavFontSize", TKind::Spin, nullptr, "Table font size ", 1013},
    {"DisableRightMouse", TKind::Check, "Disable right mouse click in browsers (IE/Firefox)", nullptr, 1013},
    {"FitPages", TKind::Check, "Fit pages to any screen (phones, tablets)", nullptr, 1013},
    {"ModernImages", TKind::Check, "Load pictures as they come into view (lazy loading)", nullptr, 1013},
    {"ModernPagesButton", TKind::Button, "Modern pages", "Turn on every choice for today's browsers and phones", 1013},
    {"A1", TKind::Picture, nullptr, "Bottom Left", 1013},
    {"A5", TKind::Picture, nullptr, "Center", 1013},
    {"A9", TKind::Picture, nullptr, "Top Right", 1013},
    {"HAlign", TKind::Label, "Horizontal alignment - \"center\"", nullptr, 1013},
    {"VAlign", TKind::Label, "Vertical alignment - \"middle\"", nullptr, 1013},
    {"MarginLeft", TKind::Spin, nullptr, "Left margin from the browser border in pixels", 1013},
    {"MarginRight", TKind::Spin, nullptr, "Right margin from the browser border in pixels", 1013},
    {"MarginTop", TKind::Spin, nullptr, "Top margin from the browser border in pixels", 1013},
    {"MarginBottom", TKind::Spin, nullptr, "Bottom margin from the browser border in pixels", 1013},
    // Gallery: navigation
    {"thTextLinksRadio", TKind::Radio, "Text links", nullptr, 1018},
    {"thImageLinksRadio", TKind::Radio, "Image links", nullptr, 1018},
    {"thInternalImages", TKind::Check, "Use internal images", nullptr, 1018},
    {"thFirstText", TKind::Edit, nullptr, "First page text link", 1018},
    {"thFirstFile", TKind::FileBox, nullptr, nullptr, 1018},
    {"thPreviousText", TKind::Edit, nullptr, "Previous page text link", 1018},
    {"thPreviousFile", TKind::FileBox, nullptr, nullptr, 1018},
    {"thNextText", TKind::Edit, nullptr, "Next page text link", 1018},
    {"thNextFile", TKind::FileBox, nullptr, nullptr, 1018},
    {"thLastText", TKind::Edit, nullptr, "Last page text link", 1018},
    {"thLastFile", TKind::FileBox, nullptr, nullptr, 1018},
    {"thPageText", TKind::Edit, nullptr, "Page text link", 1018},
    {"thJumpToText", TKind::Edit, nullptr, "Jump to text link", 1018},
    {"thTopNavRadioButton", TKind::Radio, "Top", nullptr, 1018},
    {"thBottomNavRadioButton", TKind::Radio, "Bottom", nullptr, 1018},
    {"thBothNavRadioButton", TKind::Radio, "Both", nullptr, 1018},
    {"thNavCellWidth", TKind::Spin, nullptr, nullptr, 1018},
    {"imTextLinksRadio", TKind::Radio, "Text links", nullptr, 1018},
    {"imImageLinksRadio", TKind::Radio, "Image links", nullptr, 1018},
    {"imInternalImages", TKind::Check, "Use internal images", nullptr, 1018},
    {"imFirstText", TKind::Edit, nullptr, "First image text link", 1018},
    {"imFirstFile", TKind::FileBox, nullptr, "First image navigation file name", 1018},
    {"imPreviousText", TKind::Edit, nullptr, "Previous image text link", 1018},
    {"imPreviousFile", TKind::FileBox, nullptr, "Previous image navigation file name", 1018},
    {"imGalleryText", TKind::Edit, nullptr, "Gallery text link", 1018},
    {"imGalleryFile", TKind::FileBox, nullptr, "Gallery navigation file name", 1018},
    {"imNextText", TKind::Edit, nullptr, "Next image text link", 1018},
    {"imNextFile", TKind::FileBox, nullptr, "Next image navigation file name", 1018},
    {"imLastText", TKind::Edit, nullptr, "Last image text link", 1018},
    {"imLastFile", TKind::FileBox, nullptr, "Last image navigation file name", 1018},
    {"imTopNavRadioButton", TKind::Radio, "Top", nullptr, 1018},
    {"imBottomNavRadioButton", TKind::Radio, "Bottom", nullptr, 1018},
    {"imBothNavRadioButton", TKind::Radio, "Both", nullptr, 1018},
    {"imNavCellWidth", TKind::Spin, nullptr, nullptr, 1018},
    // Gallery: titles, header and footer, META tags
    {"DocTitle", TKind::Edit, nullptr, "Document title shown in the browser title bar", 1014},
    {"TopTitle", TKind::Edit, nullptr, "Enter the text shown above the gallery table", 1014},
    {"TopTitleSize", TKind::List, nullptr, nullptr, 1014},
    {"BottomTitle", TKind::Edit, nullptr, "Enter the text shown below the gallery table", 1014},
    {"BottomTitleSize", TKind::List, nullptr, nullptr, 1014},
    {"BottomLinkEdit", TKind::Edit, nullptr, "Specifies the web link for the bottom gallery title", 1014},
    {"AddPageHeader", TKind::Check, "Pages Header", nullptr, 1019},
    {"PageHeader", TKind::Memo, nullptr, "The header text inserted as is, HTML tags are allowed", 1019},
    {"AddThumbHeader", TKind::Check, "Apply to thumb pages", nullptr, 1019},
    {"AddImageHeader", TKind::Check, "Apply to image pages", nullptr, 1019},
    {"AddPageFooter", TKind::Check, "Pages Footer", nullptr, 1019},
    {"PageFooter", TKind::Memo, nullptr, "The footer text is inserted as is, HTML tags are allowed", 1019},
    {"AddThumbFooter", TKind::Check, "Apply to thumb pages", nullptr, 1019},
    {"AddImageFooter", TKind::Check, "Apply to image pages", nullptr, 1019},
    {"METATitle", TKind::Edit, nullptr, nullptr, 1017},
    {"METAAbstract", TKind::Edit, nullptr, nullptr, 1017},
    {"METADescription", TKind::Edit, nullptr, nullptr, 1017},
    {"METAKeywords", TKind::Edit, nullptr, nullptr, 1017},
    {"METAAuthor", TKind::Edit, nullptr, nullptr, 1017},
    {"METAOwner", TKind::Edit, nullptr, nullptr, 1017},
    // Output
    {"TargetDirEdit", TKind::FileBox, nullptr, "The root output folder of your gallery", 1015},
    {"IndexFile", TKind::Edit, nullptr, nullptr, 1015},
    {"HTMLExt", TKind::Edit, nullptr, nullptr, 1015},
    {"iFolder", TKind::Edit, nullptr, "Subfolder where all output images will be placed", 1015},
    {"iUseServerPath", TKind::Check, "Use full server path for images:", nullptr, 1015},
    {"iServerPath", TKind::Edit, nullptr,
     "All images will use this server path instead of relative folder path which is the default", 1015},
    {"iPrefix", TKind::Edit, nullptr, "Output images file name prefix", 1015},
    {"iRenameIndex", TKind::List, nullptr, "Select output image file names generation method", 1015},
    {"iSuffix", TKind::Edit, nullptr, "Output images file name suffix", 1015},
    {"iStartNumber", TKind::Spin, nullptr, "Starting image number if autonumbering is selected", 1015},
    {"RemoveEXIF", TKind::Check, "Remove EXIF information from output images", nullptr, 1015},
    {"RemoveGPS", TKind::Check, "Remove location (GPS) information", nullptr, 1015},
    {"thFolder", TKind::Edit, nullptr, "The subfolder where all output thumbnails will be placed", 1015},
    {"thUseServerPath", TKind::Check, "Use full server path for thumbnails:", nullptr, 1015},
    {"thServerPath", TKind::Edit, nullptr, nullptr, 1015},
    {"thPrefix", TKind::Edit, nullptr, "Output thumbnail file name prefix", 1015},
    {"thRenameIndex", TKind::List, nullptr, "Select output thumbnails generation method", 1015},
    {"thSuffix", TKind::Edit, nullptr, "Output thumbnail file name suffix", 1015},
    {"thStartNumber", TKind::Spin, nullptr, "Starting thumbnail number if autonumbering method is selected", 1015},
    // Build
    {"HTMLFilesEncoding", TKind::List, nullptr, nullptr, 1016},
    {"OpenTargetFolderButton", TKind::Button, "Open Target Folder", nullptr, 1016},
    {"ImagesLabel", TKind::Label, "N/A", nullptr, 1016},
    {"ThumbsLabel", TKind::Label, "N/A", nullptr, 1016},
    {"ImagePagesLabel", TKind::Label, "N/A", nullptr, 1016},
    {"ThumbPagesLabel", TKind::Label, "N/A", nullptr, 1016},
    {"CSSLabel", TKind::Label, "N/A", nullptr, 1016},
    {"ShowWhenReady", TKind::Check, "Show gallery in default browser when ready", nullptr, 1016},
    {"MemoryLimitSpinEdit", TKind::Spin, nullptr, nullptr, 1016},
    {"BuildImagesBtn", TKind::Button, "Images", nullptr, 1016},
    {"BuildThumbsBtn", TKind::Button, "Thumbnails", nullptr, 1016},
    {"BuildAllBtn", TKind::Button, "Build Gallery", nullptr, 1016},
};

// Reports whether w is of the class expected for kind, using qobject_cast so subclasses also
// match; for example, a TButtonEdit row of kind FileBox passes only the FileBox case.
bool IsKind(const QWidget *w, TKind kind)
{
    // Every enumerator has a case that returns, so the final return is reached only by a TKind
    // value outside the enumeration.
    switch (kind) {
    case TKind::Check:
        return qobject_cast<const QCheckBox *>(w);
    case TKind::Radio:
        return qobject_cast<const QRadioButton *>(w);
    case TKind::Spin:
        return qobject_cast<const TSpinEdit *>(w);
    case TKind::List:
        return qobject_cast<const QComboBox *>(w);
    case TKind::Edit:
        // Excluding TButtonEdit means that, if a TButtonEdit is also a QLineEdit, it counts as
        // FileBox and never as Edit, so the two kinds cannot both match one widget.
        return qobject_cast<const QLineEdit *>(w) && !qobject_cast<const TButtonEdit *>(w);
    case TKind::FileBox:
        return qobject_cast<const TButtonEdit *>(w);
    case TKind::Memo:
        return qobject_cast<const QPlainTextEdit *>(w);
    case TKind::Button:
        // A push button, or a tool button showing a command's action.
        return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
    case TKind::Picture:
        return qobject_cast<const TPictureButton *>(w);
    case TKind::Swatch:
        return qobject_cast<const TColorSwatch *>(w);
    case TKind::ClickLabel:
        return qobject_cast<const TClickLabel *>(w);
    case TKind::Label:
        // Any widget passes, which is why rows such as FilesListBox can be Label whatever their
        // class.
        return true;
    case TKind::Slider:
        return qobject_cast<const QSlider *>(w);
    }
    // Reached only for a value no case handles; such a row then fails its kind check.
    return false;
}

// Gives the visible text of a button or label, or an empty string for any other widget, with
// access-key markers stripped.
QString CaptionOf(const QWidget *w)
{
    QString text;
    // QAbstractButton covers check boxes, radio buttons, push and tool buttons alike; only widgets
    // that are not buttons fall through to the QLabel test.
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    // Removes every '&', not just the first, so "&&" in a caption is removed too; "&Add Files..."
    // becomes "Add Files...".
    return text.remove(u'&');
}

// The name a screen reader announces.
QString AccessibleName(QWidget *w)
{
    // Uses Qt's accessibility interface when one exists for the widget, since that is the text a
    // screen reader gets; otherwise it falls back to the widget's own accessibleName property.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    // The fallback keeps the helper usable when no interface is returned; an empty result makes
    // the callers' checks fail.
    return a ? a->text(QAccessible::Name) : w->accessibleName();
}

} // namespace

// Adds nothing to TWindowTest; it only gives these tests their own suite name.
class Controls : public TWindowTest
{
};

// Checks every row of kControls against the fixture's window in table order.
TEST_F(Controls, EveryControlHasItsNameKindCaptionHintAndHelpTopic)
{
    for (const TControl &c : kControls) {
        // Labels every failure below with the control's name, since one loop checks more than two
        // hundred controls.
        SCOPED_TRACE(c.Name);
        QWidget *w = Find(c.Name);
        // ASSERT returns from the test body, so a missing control ends the test and the rows after
        // it go unchecked.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsKind(w, c.Kind)) << w->metaObject()->className();
        // A null caption skips the check; for example, WMTransparent's caption changes once a
        // project is shown.
        if (c.Caption) {
            EXPECT_EQ(CaptionOf(w), QString::fromUtf8(c.Caption));
        }
        if (c.Hint) {
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.Hint));
        }
        // Every row has a topic, so this check runs for each control, labels included.
        EXPECT_EQ(HelpTopicOf(w), c.Topic);
        // Only Label rows may lack an accessible name; every other kind must give a non-empty one.
        if (c.Kind != TKind::Label) {
            EXPECT_FALSE(AccessibleName(w).isEmpty());
        }
    }
}

// Checks that each list shows its setting's values and default, and each spin edit its setting's
// range, step and default.
TEST_F(Controls, ListsAndSpinEditsTakeTheirSettingsValuesAndRanges)
{
    // Pairs a control with the setting it is bound to; control and setting names differ in places,
    // e.g. CellSpacing with Cellspacing.
    const struct
    {
        const char *Control;
        const char *Setting;
        // Expected singleStep of a spin edit, e.g. 10 for ImgWidthSpinEdit; the value is not used
        // for lists, whose rows hold 0.
        int Step;
    } kBound[] = {
        {"ImgResizeMethod", "ImageResizeMethod", 0},
        {"ThumbResizeMethod", "ThumbResizeMethod", 0},
        {"imTransition", "imTransition", 0},
        {"ThumbDescription", "ThumbDescription", 0},
        {"ThumbALT", "ThumbALT", 0},
        {"EncodingList", "Encoding", 0},
        {"FontFamilyList", "FontFamily", 0},
        {"LinksTarget", "LinksTarget", 0},
        {"TopTitleSize", "TopTitleSize", 0},
        {"BottomTitleSize", "BottomTitleSize", 0},
        {"iRenameIndex", "iRenameIndex", 0},
        {"thRenameIndex", "thRenameIndex", 0},
        {"HTMLFilesEncoding", "HTMLFilesEncoding", 0},
        {"ImgWidthSpinEdit", "ImageWidth", 10},
        {"ImgHeightSpinEdit", "ImageHeight", 10},
        {"JPEGQualitySpinEdit", "JPEGQuality", 1},
        {"imMaxFileSize", "imMaxFileSize", 1},
        {"WMOffsetX", "WMOffsetX", 1},
        {"WMOffsetY", "WMOffsetY", 1},
        {"imSlideTime", "imSlideTime", 1},
        {"imTransitionTime", "imTransitionTime", 1},
        {"ThumbWidthSpinEdit", "ThumbWidth", 5},
        {"ThumbHeightSpinEdit", "ThumbHeight", 5},
        {"ThumbQualitySpinEdit", "ThumbQuality", 1},
        {"DropShadowSize", "DropShadowSize", 1},
        {"DropShadowX", "DropShadowX", 1},
        {"DropShadowY", "DropShadowY", 1},
        {"TableWidthPx", "TableWidthPx", 10},
        {"TableWidthPer", "TableWidthPer", 5},
        {"TableCols", "TableCols", 1},
        {"TableRows", "TableRows", 1},
        {"CellSpacing", "Cellspacing", 1},
        {"CellPadding", "Cellpadding", 1},
        {"TableBorder", "TableBorder", 1},
        {"NavFontSize", "NavFontSize", 1},
        {"MarginLeft", "MarginLeft", 1},
        {"MarginRight", "MarginRight", 1},
        {"MarginTop", "MarginTop", 1},
        {"MarginBottom", "MarginBottom", 1},
        {"thNavCellWidth", "thNavCellWidth", 1},
        {"imNavCellWidth", "imNavCellWidth", 1},
        {"iStartNumber", "iStartNumber", 1},
        {"thStartNumber", "thStartNumber", 1},
    };
    for (const auto &b : kBound) {
        SCOPED_TRACE(b.Control);
        // The setting must exist before either branch uses it; a missing one ends the test.
        const TSetting *setting = FindSetting(QLatin1String(b.Setting));
        ASSERT_NE(setting, nullptr);
        // A control that is a QComboBox is checked as a list; anything else must be a TSpinEdit or
        // the test stops.
        if (auto *list = Find<QComboBox>(b.Control)) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            // Items must equal the setting's values in the same order, so the list index and the
            // setting value line up.
            EXPECT_EQ(items, setting->Values());
            // A list's default is stored as an index: a default of "2" means the third item is
            // selected at start.
            EXPECT_EQ(list->currentIndex(), setting->Default().toInt());
            // A list that cannot be edited allows only the setting's values.
            EXPECT_FALSE(list->isEditable());
        } else {
            auto *spin = Find<TSpinEdit>(b.Control);
            ASSERT_NE(spin, nullptr);
            // Minimum and maximum must equal the setting's Min and Max exactly, so a spin edit
            // cannot accept a value the setting would reject.
            EXPECT_EQ(spin->minimum(), setting->Min);
            EXPECT_EQ(spin->maximum(), setting->Max);
            EXPECT_EQ(spin->singleStep(), b.Step);
            // The starting value is the setting's default converted to int.
            EXPECT_EQ(spin->value(), setting->Default().toInt());
        }
    }
    // The overwrite radio group is checked separately because it is neither a list nor a spin
    // edit; its items must follow the setting's values.
    auto *existing = Find<TRadioGroup>("OverwriteImgRadio");
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(existing->Items(), SettingOf("OverwriteImages").Values());
    auto *level = Find<QSlider>("WMTransparentLevel");
    // The transparency slider must go up to 100 with a tick every 10; its minimum is not checked
    // here.
    EXPECT_EQ(level->maximum(), 100);
    EXPECT_EQ(level->tickInterval(), 10);
    // The encoding list must show 14 entries before it scrolls.
    EXPECT_EQ(Find<QComboBox>("EncodingList")->maxVisibleItems(), 14);
}

// Every focusable widget on any page must have a screen-reader name that is not blank, not only
// the controls listed in kControls.
TEST_F(Controls, EveryControlThatTakesTheKeyboardHasAName)
{
    QStackedWidget *pages = Pages();
    // findChildren searches recursively, so widgets nested in group boxes and tab pages are
    // included.
    const QList<QWidget *> all = pages->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // Parts of a control (a spin box's edit, a list's pop-up) are named by
        // the control.
        bool part = false;
        // Walks up the ancestors and stops at the first spin box or combo box, so the whole chain
        // is searched only when the widget is not part of one.
        for (QWidget *p = w->parentWidget(); p && !part; p = p->parentWidget())
            part = qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p);
        // Skips widgets that are part of another control, widgets without the TabFocus bit
        // (StrongFocus includes it), widgets whose focus goes to a proxy (the proxy is checked
        // instead), and Qt's own "qt_" widgets.
        if (part || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        // trimmed() makes a name of only spaces fail as well.
        EXPECT_FALSE(AccessibleName(w).trimmed().isEmpty());
    }
}

// Builds a fresh window instead of using the fixture's, because the first states must be seen
// before any project is written into the controls.
TEST_F(Controls, TheWindowStartsWithItsControlsInTheirFirstStates)
{
    // The window as made, before any project is written into it.
    TMainForm created(std::make_unique<TScriptedDialogs>());
    created.show();
    // findChild searches all descendants and gives nullptr when no widget has that name.
    auto find = [&created](const char *name) { return created.findChild<QWidget *>(QLatin1String(name)); };
    // Check groups: contents disabled, boxes unchecked, the boxes usable.
    for (const auto &[group, check] :
         {std::pair{"ResizeImagesGroupBox", "ResizeImgChk"}, std::pair{"AddWatermarkGroupBox", "AddWatermark"},
          std::pair{"MaxFileSizeGroupBox", "imUseMaxFIleSize"}, std::pair{"SlideshowGroupBox", "imSlideshow"},
          std::pair{"LinkImagesRadioGroup", "imLinkImages"},
          std::pair{"MediaPlayerCheckGroupBox", "imEmbedMediaPlayer"},
          std::pair{"DropShadowCheckGroup", "DropShadowCheck"}, std::pair{"HeaderGroupBox", "AddPageHeader"},
          std::pair{"FooterGroupBox", "AddPageFooter"}}) {
        SCOPED_TRACE(group);
        // Each pair names a TCheckGroupBox and the check box it must report as its CheckComponent.
        auto *g = qobject_cast<TCheckGroupBox *>(find(group));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->CheckComponent(), find(check));
        EXPECT_FALSE(qobject_cast<QCheckBox *>(find(check))->isChecked());
        // The check box must stay enabled relative to the window, or the user could never turn its
        // group on.
        EXPECT_TRUE(find(check)->isEnabledTo(&created));
        // isEnabledTo(the group's parent) also counts the group's own state, so a child passes
        // whether the group itself or that child is disabled.
        for (QWidget *child : g->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(child->isEnabledTo(g->parentWidget())) << child->objectName().toStdString();
    }
    // Unlike the groups above, these check boxes start checked.
    EXPECT_TRUE(qobject_cast<QCheckBox *>(find("PreviewImageCheck"))->isChecked());
    EXPECT_TRUE(find("FramePanel")->isEnabledTo(&created));
    EXPECT_TRUE(qobject_cast<QCheckBox *>(find("TableAutoWidth"))->isChecked());
    // The width choices start disabled because TableAutoWidth starts checked.
    for (const char *width : {"PixelsRadio", "PercentsRadio", "TableWidthPx", "TableWidthPer"})
        EXPECT_FALSE(find(width)->isEnabled()) << width;
    // One radio button of each set starts checked, e.g. Both for the navigation position.
    for (const char *radio : {"PixelsRadio", "WMTextRadio", "imEmbedWMP", "thBothNavRadioButton",
                              "imBothNavRadioButton", "FirstFrameRadio"})
        EXPECT_TRUE(qobject_cast<QRadioButton *>(find(radio))->isChecked()) << radio;
    // Of the watermark position buttons, B3 starts checked; of the page alignment buttons, A5.
    EXPECT_TRUE(qobject_cast<QAbstractButton *>(find("B3"))->isChecked());
    EXPECT_TRUE(qobject_cast<QAbstractButton *>(find("A5"))->isChecked());
    // The caption before a project is shown; kControls leaves it unchecked because a project
    // changes it.
    EXPECT_EQ(qobject_cast<QAbstractButton *>(find("WMTransparent"))->text().remove(u'&'),
              QStringLiteral("Transparency level"));
    // Whether each panel is visible relative to the window in its first state: the frame group
    // hidden, the image info shown, the build animation hidden.
    EXPECT_FALSE(find("FrameGroupBox")->isVisibleTo(&created));
    EXPECT_TRUE(find("ImageInfoGroupBox")->isVisibleTo(&created));
    EXPECT_FALSE(find("BuildAnimation")->isVisibleTo(&created));
    auto *info = created.findChild<QTableWidget *>(QStringLiteral("ImageInfo"));
    QStringList rows;
    // Collects the first column of each row, the labels of the image information table, in order.
    for (int r = 0; r < info->rowCount(); ++r)
        rows << info->item(r, 0)->text();
    EXPECT_EQ(rows, QStringList({QStringLiteral("File name"), QStringLiteral("File type"), QStringLiteral("File size"),
                                 QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Dots per inch"),
                                 QStringLiteral("Color depth")}));
}

// Radio buttons sharing a group box must not clear each other when they belong to different sets.
TEST_F(Controls, TheRadioSetsOfAPageAreIndependent)
{
    // Link kind and navigation position share a group box, not a choice.
    Find<QRadioButton>("thImageLinksRadio")->click();
    // Clicking a link-kind button leaves the position set at its first choice, Both.
    EXPECT_TRUE(Find<QRadioButton>("thBothNavRadioButton")->isChecked());
    // Clicking in the position set moves its own choice from Both to Top but leaves the link kind
    // alone.
    Find<QRadioButton>("thTopNavRadioButton")->click();
    EXPECT_TRUE(Find<QRadioButton>("thImageLinksRadio")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("thBothNavRadioButton")->isChecked());
}

// Tab from the resize check box must reach the width spin edit within 10 steps.
TEST_F(Controls, ACheckBoxComesBeforeItsGroupsControlsInTheTabOrder)
{
    QWidget *check = Find("ResizeImgChk");
    QWidget *first = Find("ImgWidthSpinEdit");
    int steps = 0;
    QWidget *w = check;
    // The focus chain is circular, so the 10-step limit ends the walk when the width edit is not
    // near; w is then some other widget and the check fails.
    while (w && w != first && steps < 10) {
        w = w->nextInFocusChain();
        ++steps;
    }
    EXPECT_EQ(w, first);
}

// Checks the access keys of the Images, Thumbs and Gallery tab widgets, one tab page at a time.
TEST_F(Controls, EveryCaptionOnAPageHasItsOwnAccessKey)
{
    // Within what shows at once (a page with one of its tabs), no two
    // captions share a key, and none takes one of the menu bar's.
    for (QTabWidget *tabs : {Tabs("ImagesPageControl"), Tabs("ThumbsPageControl"), Tabs("GalleryPageControl")}) {
        // Each tab page gets a fresh key set, since only one page of a tab widget shows at once.
        for (int t = 0; t < tabs->count(); ++t) {
            QSet<QChar> keys;
            // Tab titles are visible whichever page shows, so their keys are seeded into every
            // page's set.
            for (int i = 0; i < tabs->count(); ++i) {
                const QString title = tabs->tabText(i);
                const qsizetype amp = title.indexOf(u'&');
                if (amp >= 0)
                    keys.insert(title.at(amp + 1).toUpper());
            }
            // Recursive search, so buttons inside the page's group boxes are checked too.
            const QList<QAbstractButton *> buttons = tabs->widget(t)->findChildren<QAbstractButton *>();
            for (QAbstractButton *b : buttons) {
                const QString text = b->text();
                const qsizetype amp = text.indexOf(u'&');
                // Buttons without an access key, or hidden within the page, cannot clash and are
                // skipped.
                if (amp < 0 || !b->isVisibleTo(tabs->widget(t)))
                    continue;
                const QChar key = text.at(amp + 1).toUpper();
                // A page holding a nested tab widget has all of its buttons skipped, since this
                // test runs for each button.
                if (tabs->widget(t)->findChild<QTabWidget *>())
                    continue;
                EXPECT_FALSE(keys.contains(key)) << text.toStdString();
                // None of the four letters the menu bar uses may appear as a key on the page.
                EXPECT_FALSE(QStringLiteral("FDBH").contains(key)) << text.toStdString();
                // Recording the key means the second of two buttons with one key fails, naming
                // that second caption.
                keys.insert(key);
            }
        }
    }
}
