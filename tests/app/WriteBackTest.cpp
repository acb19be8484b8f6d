/*
 * Checks how a project is written back into the main window's controls. A project is loaded into
 * the document, filled into every bound control by WriteProjectToControls or by opening a file,
 * and the tests then compare three things: what the controls show, which controls are enabled, and
 * what the project holds afterwards. Changed and EverythingChanged build a project with each
 * setting off its default, and Values flattens a project into a name-to-text map so two projects
 * compare setting by setting. The fixture's SettingBindings, Shown and Expected walk the binding
 * table, and Dialogs scripts or counts every dialog a step raises.
 */
#include "BindingSupport.h"

#include "app/commands/ProjectCommands.h"
#include "app/files/FilesPage.h"
#include "project/Texts.h"

#include <QCheckBox>
#include <QLabel>

#include <climits>

namespace {

// A stored value other than the default, valid for the setting.
QString Changed(const TSetting &s)
{
    // The new value is derived from the setting's own default, so it differs from it in every kind
    // handled here. Text settings leave the switch and are told apart by their flags below.
    const QString def = s.Default();
    switch (s.Kind) {
    case TSettingKind::Boolean:
        // Parses the default as a boolean setting and stores its negation, written the way boolean
        // settings are written.
        return BoolToStr(!StrToBoolSetting(def));
    case TSettingKind::Integer: {
        const int d = def.toInt();
        // Steps to the next listed value and wraps around to the first: a default of 2 among three
        // values gives 0.
        if (s.IsEnumerated())
            return QString::number((d + 1) % int(s.Values().size()));
        // Without a range, any other number is valid, so the default plus 90 is used.
        if (!s.HasRange())
            return QString::number(d + 90);
        // Within a range, one step up unless that passes Max, otherwise one step down: a default
        // of 10 with Max 10 gives 9.
        return QString::number(d + 1 <= s.Max ? d + 1 : d - 1);
    }
    // A fixed colour in the #RRGGBB form.
    case TSettingKind::Colour:
        return QStringLiteral("#1A2B3C");
    case TSettingKind::Text:
        break;
    }
    // Extensions are stored with their dot, the same form the range test below expects of HTMLExt.
    if (s.Flags & sfExtension)
        return QStringLiteral(".htm");
    // A scrambled setting holds the encoded form; the BottomTitle edit is expected to show it
    // decoded as "Changed title".
    if (s.Flags & sfScrambled)
        return EncBottomTitle(QStringLiteral("Changed title"));
    // A folder gets a path ending in a separator, named after its setting so that no two folder
    // settings share a value.
    if (s.Flags & sfFolder)
        return QStringLiteral("/changed/") + s.NameText() + u'/';
    // Any other text also names its setting, so each text setting gets its own value.
    return QStringLiteral("changed ") + s.NameText();
}

// Every setting changed from its default.
TProject EverythingChanged()
{
    // Starts from the defaults and overwrites every setting in the table once.
    TProject p;
    for (const TSetting &s : ProjectSettings())
        s.Set(p, Changed(s));
    return p;
}

// Flattens a project into setting name to stored text. Comparing two maps then covers every
// setting of the table in one equality.
QMap<QString, QString> Values(const TProject &p)
{
    QMap<QString, QString> values;
    for (const TSetting &s : ProjectSettings())
        values.insert(s.NameText(), s.Get(p));
    return values;
}

} // namespace

// Adds checks over the binding table and over the enabled state of named widgets to the binding
// fixture.
class WriteBack : public TBindingTest
{
protected:
    // Every control shows its setting as the project now holds it.
    void ExpectControlsShowTheProject()
    {
        // Each row pairs a control with a setting. Shown reads the control, Expected is what the
        // project says it should show, and the trace names the row of any failure.
        for (const TSettingBinding &row : SettingBindings()) {
            SCOPED_TRACE(std::string(row.Control) + " <- " + row.Setting);
            EXPECT_EQ(Shown(row), Expected(row));
        }
    }

    // isEnabled is false also when a parent is disabled, so a control inside a group that is off
    // counts as disabled.
    bool Enabled(const char *name) const { return Find(name)->isEnabled(); }

    // Checks a list of widgets against one expected state and names each widget that fails.
    void ExpectEnabled(std::initializer_list<const char *> names, bool enabled)
    {
        for (const char *name : names)
            EXPECT_EQ(Enabled(name), enabled) << name;
    }
};

// A fresh window holds the default project; showing it must neither change a setting nor mark the
// document modified.
TEST_F(WriteBack, ANewProjectIsShownAsItIsAndStaysUnmodified)
{
    EXPECT_FALSE(Document().Modified());
    // Compared with a default-constructed project, so a control that altered a default while
    // showing it would fail here.
    EXPECT_EQ(Values(Document().Project()), Values(TProject()));
    ExpectControlsShowTheProject();
    // The defaults' states: groups off but the drop shadow, automatic table
    // width, text links, the built-in player.
    for (const char *group :
         {"ResizeImagesGroupBox", "AddWatermarkGroupBox", "MaxFileSizeGroupBox", "SlideshowGroupBox",
          "LinkImagesRadioGroup", "MediaPlayerCheckGroupBox", "HeaderGroupBox", "FooterGroupBox"})
        EXPECT_FALSE(Enabled(group)) << group;
    ExpectEnabled({"DropShadowCheckGroup", "DropShadowSize", "DropShadowCheck"}, true);
    ExpectEnabled({"PixelsRadio", "PercentsRadio", "TableWidthPx", "TableWidthPer", "iServerPath", "thServerPath"},
                  false);
    ExpectEnabled({"imFirstText", "imGalleryText", "thLastText", "thPageText", "thJumpToText"}, true);
    ExpectEnabled({"imFirstFile", "imGalleryFile", "thLastFile", "imInternalImages", "thInternalImages"}, false);
    // The window's first "Bottom Right" gives way to the project's position.
    EXPECT_TRUE(Find<QAbstractButton>("B7")->isChecked());
    // The label's '&' mnemonic is removed before comparing.
    EXPECT_EQ(Find<QAbstractButton>("WMTransparent")->text().remove(u'&'),
              QStringLiteral("Transparency Level (50 %):"));
}

// Loads a project in which every setting differs from its default and writes it to the controls.
TEST_F(WriteBack, AProjectWithEverySettingChangedIsShownWhole)
{
    const TProject changed = EverythingChanged();
    Document().Reset(changed);
    Window->WriteProjectToControls();
    // No control may alter a changed value. This holds only because Changed keeps each value
    // within its setting's range and list.
    EXPECT_EQ(Values(Document().Project()), Values(changed));
    ExpectControlsShowTheProject();
    // The scrambled title appears decoded in its edit.
    EXPECT_EQ(Find<QLineEdit>("BottomTitle")->text(), QStringLiteral("Changed title"));
    // Picture links with the internal pictures: neither texts nor files.
    ExpectEnabled({"imFirstText", "thFirstText", "imFirstFile", "thFirstFile"}, false);
    ExpectEnabled({"imInternalImages", "thInternalImages", "thPageText"}, true);
    ExpectEnabled({"PixelsRadio", "TableWidthPer", "iServerPath", "thServerPath", "WMTransparentLevel"}, true);
    // A background picture excludes the drop shadow.
    EXPECT_FALSE(Enabled("DropShadowCheck"));
    ExpectEnabled({"WMImageFileEdit", "CustomMediaPlayerMemo"}, true);
    // Writing the values raised no message box.
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
}

TEST_F(WriteBack, InternalImagesChooseImageLinksOnOpenWhateverTheWindowShowedBefore)
{
    // Saved with the internal pictures and text links: it opens with picture
    // links, as checking "Use internal images" gives them, the second time
    // too (when the box is already checked).
    TProject saved;
    // Internal pictures together with text links on both image and thumbnail pages.
    saved.imInternalImages = saved.thInternalImages = true;
    saved.imTextLinks = saved.thTextLinks = true;
    // Two rounds. The second reloads the same project while the internal-image boxes are already
    // checked, so checking them again raises no toggle, and the picture links must come from
    // writing the project itself.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        Document().Reset(saved);
        Window->WriteProjectToControls();
        // The project changes too: text links are cleared in the document, not only in the radio
        // buttons.
        EXPECT_FALSE(Document().Project().imTextLinks);
        EXPECT_FALSE(Document().Project().thTextLinks);
        EXPECT_TRUE(Find<QAbstractButton>("imImageLinksRadio")->isChecked());
        EXPECT_TRUE(Find<QAbstractButton>("thImageLinksRadio")->isChecked());
        ExpectEnabled({"imInternalImages", "thInternalImages"}, true);
        ExpectEnabled({"imFirstText", "imFirstFile", "thFirstText", "thFirstFile"}, false);
    }
    // Without them the text links stay, though the box is unchecked now.
    Document().Reset(TProject());
    Window->WriteProjectToControls();
    EXPECT_TRUE(Document().Project().imTextLinks);
    EXPECT_TRUE(Document().Project().thTextLinks);
    ExpectEnabled({"imFirstText", "thFirstText"}, true);
}

TEST_F(WriteBack, AProjectMadeInTheWindowRoundTripsThroughItsFile)
{
    Document().Reset(EverythingChanged());
    Window->WriteProjectToControls();
    // Two files are inserted so that the file list's round trip is checked as well.
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg")), Path(QStringLiteral("b.mov"))});
    // A few edits as a user makes them.
    Find<QAbstractButton>("KeepImgAspectChk")->click();
    Find<QLineEdit>("TopTitle")->setText(QStringLiteral("Über <title> & more"));
    Find<QPlainTextEdit>("PageFooter")->setPlainText(QStringLiteral("line 1\nline 2"));
    Find<QSpinBox>("ThumbWidthSpinEdit")->setValue(333);
    Find<QAbstractButton>("A3")->click();
    // Scripts the colour that the colour dialog returns when the hover label is clicked.
    Dialogs->Colors = {QColor(0x12, 0x34, 0x56)};
    QTest::mouseClick(Find("HoverLabel"), Qt::LeftButton);
    // The setting values and every control's shown text after these edits are the reference for
    // the state after reopening.
    const QMap<QString, QString> before = Values(Document().Project());
    QStringList shownBefore;
    for (const TSettingBinding &row : SettingBindings())
        shownBefore << Shown(row);

    const QString file = Path(QStringLiteral("round.lfp"));
    // Scripts the file name that the save dialog returns.
    Dialogs->SaveFiles = {file};
    ASSERT_EQ(Window->Commands().SaveProjectAs(), TSaveResult::Saved);
    Action("NewProject1")->trigger();
    // The new project must differ from the saved one, otherwise the equality after opening would
    // prove nothing.
    EXPECT_NE(Values(Document().Project()), before);
    Window->Commands().OpenFile(file);
    EXPECT_EQ(Values(Document().Project()), before);
    EXPECT_EQ(Document().FileCount(), 2);
    // Opening a file leaves the document unmodified.
    EXPECT_FALSE(Document().Modified());
    QStringList shownAfter;
    for (const TSettingBinding &row : SettingBindings())
        shownAfter << Shown(row);
    EXPECT_EQ(shownAfter, shownBefore);
    // No dialog came up that the script did not arrange.
    EXPECT_EQ(Dialogs->Unexpected, 0);
}

TEST_F(WriteBack, ValuesOutsideTheControlsRangesAreCorrectedIntoTheProject)
{
    // Every number a spin edit or the track bar shows, below its range and
    // above it; texts the table normalises.
    for (const bool below : {true, false}) {
        SCOPED_TRACE(below ? "below" : "above");
        TProject p;
        for (const TSettingBinding &row : SettingBindings()) {
            // Only number controls with a range are pushed outside it, 7 below Min or 7 above Max.
            const TSetting &s = *FindSetting(QLatin1String(row.Setting));
            if (row.Conversion == TConversion::Number && s.HasRange())
                s.Set(p, QString::number(below ? s.Min - 7 : s.Max + 7));
        }
        // Text values with the extension's dot missing, or with spaces, tabs and newlines around
        // them.
        Assign(p, QStringLiteral("HTMLExt=htm;IndexFile= idx ;PageHeader=\n  <p>h</p>  \n;imCustomMediaCode=\tcode\n"));
        const QString file = Path(QStringLiteral("range.lfp"));
        // The project is saved and then opened, so the values pass through the open path rather
        // than through Reset.
        p.SaveAs(file);
        Window->Commands().OpenFile(file);
        for (const TSettingBinding &row : SettingBindings()) {
            const TSetting &s = *FindSetting(QLatin1String(row.Setting));
            if (row.Conversion != TConversion::Number || !s.HasRange())
                continue;
            SCOPED_TRACE(row.Control);
            // Each value is clamped to its nearest bound, so Max plus 7 comes back as Max, and the
            // control shows the same number.
            EXPECT_EQ(Value(row.Setting), QString::number(below ? s.Min : s.Max));
            EXPECT_EQ(Shown(row), Value(row.Setting));
        }
        EXPECT_EQ(Value("HTMLExt"), QStringLiteral(".htm"));
        // The extension is stored with its dot but shown without it.
        EXPECT_EQ(Find<QLineEdit>("HTMLExt")->text(), QStringLiteral("htm"));
        EXPECT_EQ(Value("IndexFile"), QStringLiteral("idx"));
        EXPECT_EQ(Value("PageHeader"), QStringLiteral("<p>h</p>"));
        EXPECT_EQ(Value("imCustomMediaCode"), QStringLiteral("code"));
    }
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
}

TEST_F(WriteBack, AValueACorrectingControlAlreadyShowsIsCorrectedToo)
{
    TProject first;
    Assign(first, QStringLiteral("ImageWidth=20;PageHeader=x"));
    // The first project puts 20 into the ImageWidth control and a plain header into the memo.
    ShowProject(first);
    TProject second;
    // The second asks for values that these controls correct to what they already show: 10 comes
    // back as 20, and " x " as "x". A write that changes nothing in a control must still correct
    // the project.
    Assign(second, QStringLiteral("ImageWidth=10;PageHeader= x "));
    Document().Reset(second);
    Window->WriteProjectToControls();
    EXPECT_EQ(Value("ImageWidth"), QStringLiteral("20"));
    EXPECT_EQ(Value("PageHeader"), QStringLiteral("x"));
}

TEST_F(WriteBack, ValuesNoListOrButtonStandsForOpenAndStay)
{
    TProject p;
    // Values that no list entry, radio item or position button stands for, a colour that does not
    // parse, and a title that is not in scrambled form.
    Assign(p, QStringLiteral("ImageResizeMethod=40;Encoding=-2;WMType=5;thNavPos=7;OverwriteImages=9;"
                             "WMPosition=12;TableAlignment=12;BackColor=#GGHHII;BottomTitle=not scrambled"));
    // Taken before showing, to prove that showing the project changes none of these values.
    const QMap<QString, QString> held = Values(p);
    ShowProject(p);
    EXPECT_EQ(Values(Document().Project()), held);
    // Combos, radio groups and button groups show no choice rather than a wrong one.
    EXPECT_EQ(Find<QComboBox>("ImgResizeMethod")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("EncodingList")->currentIndex(), -1);
    EXPECT_EQ(Find<TRadioGroup>("OverwriteImgRadio")->ItemIndex(), -1);
    EXPECT_EQ(Window->findChild<QButtonGroup *>(QStringLiteral("WMPositionButtons"))->checkedId(), -1);
    EXPECT_EQ(Window->findChild<QButtonGroup *>(QStringLiteral("AlignmentButtons"))->checkedId(), -1);
    // A title that does not decode shows as empty, while the project keeps it unchanged.
    EXPECT_TRUE(Find<QLineEdit>("BottomTitle")->text().isEmpty());
    // The window stays usable: a change is stored as ever.
    Find<QSpinBox>("ThumbWidthSpinEdit")->setValue(150);
    EXPECT_EQ(Value("ThumbWidth"), QStringLiteral("150"));
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
}

TEST_F(WriteBack, TheEnablingRulesFollowTheProject)
{
    // Table width.
    TProject p;
    // Turning automatic table width off enables both width kinds and their edits.
    Assign(p, QStringLiteral("TableAutoWidth=0"));
    ShowProject(p);
    ExpectEnabled({"PixelsRadio", "PercentsRadio", "TableWidthPx", "TableWidthPer"}, true);
    // A default project turns the table width controls off again.
    ShowProject(TProject());
    ExpectEnabled({"PixelsRadio", "PercentsRadio", "TableWidthPx", "TableWidthPer"}, false);

    // Text links on image pages (with the internal pictures they would
    // become picture links: InternalImagesChooseImageLinksOnOpen...).
    Assign(p, QStringLiteral("imTextLinks=-1;imInternalImages=0"));
    ShowProject(p);
    ExpectEnabled({"imFirstText", "imPreviousText", "imGalleryText", "imNextText", "imLastText"}, true);
    ExpectEnabled({"imFirstFile", "imPreviousFile", "imGalleryFile", "imNextFile", "imLastFile", "imInternalImages"},
                  false);
    EXPECT_TRUE(Find<QAbstractButton>("imTextLinksRadio")->isChecked());
    // The stored -1 stays exactly as written.
    EXPECT_EQ(Value("imTextLinks"), QStringLiteral("-1"));
    // Picture links with own pictures.
    Assign(p, QStringLiteral("imTextLinks=0;imInternalImages=0;thTextLinks=0"));
    ShowProject(p);
    ExpectEnabled({"imFirstFile", "imLastFile", "imInternalImages", "thFirstFile", "thInternalImages"}, true);
    ExpectEnabled({"imFirstText", "thFirstText"}, false);
    ExpectEnabled({"thPageText", "thJumpToText"}, true);

    // The custom player code, with the group on.
    Assign(p, QStringLiteral("imEmbedMediaPlayer=-1;imEmbedWMP=-1"));
    ShowProject(p);
    EXPECT_TRUE(Enabled("imEmbedCustomMedia"));
    EXPECT_FALSE(Enabled("CustomMediaPlayerMemo"));
    // Clicking the custom radio button is what enables the memo.
    Find<QAbstractButton>("imEmbedCustomMedia")->click();
    EXPECT_TRUE(Enabled("CustomMediaPlayerMemo"));

    // Server paths.
    Assign(p, QStringLiteral("iUseServerPath=-1;thUseServerPath=0"));
    ShowProject(p);
    EXPECT_TRUE(Enabled("iServerPath"));
    EXPECT_FALSE(Enabled("thServerPath"));
    // Switching the thumbnail server path on enables its edit at once.
    Find<QAbstractButton>("thUseServerPath")->click();
    EXPECT_TRUE(Enabled("thServerPath"));

    // Watermark kind and transparency inside the enabled group.
    Assign(p, QStringLiteral("AddWatermark=-1;WMType=0;WMTransparent=0"));
    ShowProject(p);
    // With WMType 0 and transparency off, the image file and the level stay disabled inside the
    // enabled group.
    EXPECT_FALSE(Enabled("WMImageFileEdit"));
    EXPECT_FALSE(Enabled("WMTransparentLevel"));
    Find<QAbstractButton>("WMImageRadio")->click();
    Find<QAbstractButton>("WMTransparent")->click();
    EXPECT_TRUE(Enabled("WMImageFileEdit"));
    EXPECT_TRUE(Enabled("WMTransparentLevel"));
}

TEST_F(WriteBack, TheWatermarkOffsetsFollowThePosition)
{
    // From a window whose "Add Watermark" is off, a project with the
    // watermark in the middle: neither offset applies.
    ASSERT_FALSE(Find<QCheckBox>("AddWatermark")->isChecked());
    TProject p;
    // Position 4 in a window whose group was off: turning the group on must still leave both
    // offsets disabled, as B5 does below.
    Assign(p, QStringLiteral("AddWatermark=-1;WMPosition=4"));
    ShowProject(p);
    ExpectEnabled({"WMOffsetX", "WMOffsetY"}, false);
    // Which offset each position button enables: both at the corners, only Y for B2 and B8, only X
    // for B4 and B6, neither for B5.
    const struct
    {
        const char *Button;
        bool X, Y;
    } kClicks[] = {
        {"B8", false, true}, {"B4", true, false},  {"B1", true, true}, {"B2", false, true},
        {"B6", true, false}, {"B5", false, false}, {"B9", true, true},
    };
    for (const auto &c : kClicks) {
        SCOPED_TRACE(c.Button);
        Find<QAbstractButton>(c.Button)->click();
        EXPECT_EQ(Enabled("WMOffsetX"), c.X);
        EXPECT_EQ(Enabled("WMOffsetY"), c.Y);
    }
    // Turning the group off and on again keeps to the position.
    Find<QAbstractButton>("B2")->click();
    Find<QAbstractButton>("AddWatermark")->click();
    ExpectEnabled({"WMOffsetX", "WMOffsetY"}, false);
    Find<QAbstractButton>("AddWatermark")->click();
    EXPECT_FALSE(Enabled("WMOffsetX"));
    EXPECT_TRUE(Enabled("WMOffsetY"));
    // Another project with the group on as before: its own position.
    Assign(p, QStringLiteral("WMPosition=3"));
    ShowProject(p);
    EXPECT_TRUE(Enabled("WMOffsetX"));
    EXPECT_FALSE(Enabled("WMOffsetY"));
}

TEST_F(WriteBack, TheAlignmentButtonAndWordsShowTheTableAlignment)
{
    TProject p;
    Assign(p, QStringLiteral("TableAlignment=2"));
    ShowProject(p);
    // TableAlignment 2 checks A3, which the labels call right and bottom.
    EXPECT_TRUE(Find<QAbstractButton>("A3")->isChecked());
    EXPECT_EQ(Find<QLabel>("HAlign")->text(), QStringLiteral("Horizontal alignment - \"right\""));
    EXPECT_EQ(Find<QLabel>("VAlign")->text(), QStringLiteral("Vertical alignment - \"bottom\""));
    Find<QAbstractButton>("A9")->click();
    // A9 stores 8, one less than its number, just as A3 showed 2.
    EXPECT_EQ(Value("TableAlignment"), QStringLiteral("8"));
    EXPECT_EQ(Find<QLabel>("HAlign")->text(), QStringLiteral("Horizontal alignment - \"right\""));
    EXPECT_EQ(Find<QLabel>("VAlign")->text(), QStringLiteral("Vertical alignment - \"top\""));
}

TEST_F(WriteBack, AfterOpeningOnlyTheFirstFileIsSelectedAndTheStatusBarCountsPages)
{
    TProject p;
    // 41 files in 4 columns by 5 rows make 20 a page, and 41/20 rounds up to 3 pages.
    for (int i = 0; i < 41; ++i)
        p.FilesList.emplace_back(Path(QStringLiteral("f%1.jpg").arg(i)));
    Assign(p, QStringLiteral("TableCols=4;TableRows=5"));
    const QString file = Path(QStringLiteral("many.lfp"));
    p.SaveAs(file);
    // A selection made before opening must not survive the open.
    FilesPage()->SelectRow(5);
    Window->Commands().OpenFile(file);
    EXPECT_EQ(FilesPage()->SelectedRows(), QList<int>({0}));
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 41 - Gallery Pages: 3"));
    // Columns typed in: the page count follows.
    Find<QSpinBox>("TableCols")->setValue(10);
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 41 - Gallery Pages: 1"));
}
