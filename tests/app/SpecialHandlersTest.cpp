/*
 * Drives the controls whose handlers do more than copy a value into the project: the font and
 * colour pickers, the browse buttons of file and folder boxes, fields that refuse blank input, and
 * captions or fonts that follow the state. Each test shows a project, queues dialog answers in the
 * scripted dialogs, acts on a widget found by object name, and then checks the stored values, the
 * recorded dialogs and boxes, and the document's modified and built flags. Answers are queued
 * before the action because the scripted dialogs reply at once, and an empty queue gives a cancel
 * or an empty name.
 */
#include "BindingSupport.h"

#include "MediaSamples.h"
#include "app/AppInfo.h"
#include "controls/ButtonEdit.h"
#include "project/FontStyles.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QSlider>

// The controls whose handlers do more than store a value.
class SpecialHandlers : public TBindingTest
{
protected:
    // Works for any button subclass found by name, so check boxes and radio buttons take the same
    // click path as push buttons.
    void Click(const char *name) { Find<QAbstractButton>(name)->click(); }
    // Emitting the signal stands in for pressing the box's browse button, which opens the file or
    // folder dialog scripted in Dialogs.
    void Browse(const char *box) { Q_EMIT Find<TButtonEdit>(box)->buttonClicked(); }
    // The window marks unsaved changes with a trailing " *" in its title, so this reads the
    // modified state as the user sees it.
    bool TitleMarked() const { return Window->windowTitle().endsWith(QStringLiteral(" *")); }
};

TEST_F(SpecialHandlers, TheFontDialogStoresNameSizeAndStyleWithoutAReport)
{
    TProject p;
    // Style 8 must open the dialog bold; after bold with underline is chosen, the stored style
    // must read 10.
    Assign(p, QStringLiteral("AddWatermark=-1;WMFontName=Verdana;WMFontSize=24;WMFontStyle=8"));
    ShowProject(p);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(30);
    chosen.setBold(true);
    chosen.setUnderline(true);
    // One queued answer: the dialog returns this font once, and a second click would get nullopt
    // and change nothing.
    Dialogs->Fonts = {chosen};
    Click("WMFontButton");
    // The dialog starts at the project's font.
    ASSERT_EQ(Dialogs->FontDialogs.size(), 1);
    EXPECT_EQ(Dialogs->FontDialogs[0].family(), QStringLiteral("Verdana"));
    EXPECT_EQ(Dialogs->FontDialogs[0].pointSize(), 24);
    EXPECT_TRUE(Dialogs->FontDialogs[0].bold());
    EXPECT_EQ(Value("WMFontName"), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Value("WMFontSize"), QStringLiteral("30"));
    EXPECT_EQ(Value("WMFontStyle"), QStringLiteral("10"));
    // Taking a font from its dialog stores name, size and style without marking the project or the
    // title.
    EXPECT_FALSE(Document().Modified());
    EXPECT_FALSE(TitleMarked());
    // The button is drawn in the font, and names it.
    auto *button = Find<QPushButton>("WMFontButton");
    EXPECT_EQ(button->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(button->font().bold());
    // startsWith leaves room for more text after the size and style list.
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Watermark font: DejaVu Serif, 30 pt, Bold, Underline")));

    // Chosen for a picture watermark, the font makes it a text one again;
    // sizes below 8 points are not taken.
    Click("WMImageRadio");
    // Cleared so that the Modified check below sees only what the second font choice does.
    Document().SetModified(false);
    chosen.setPointSize(6);
    Dialogs->Fonts = {chosen};
    Click("WMFontButton");
    EXPECT_TRUE(Find<QAbstractButton>("WMTextRadio")->isChecked());
    EXPECT_EQ(Value("WMType"), QStringLiteral("0"));
    // The chosen 6 points is raised to the smallest accepted size, 8.
    EXPECT_EQ(Value("WMFontSize"), QStringLiteral("8"));
    // Unlike the first choice, this one also switches the watermark type, and that change does
    // mark the project.
    EXPECT_TRUE(Document().Modified());
}

TEST_F(SpecialHandlers, AMissingFontFamilyShowsTheFamilyReallyDrawn)
{
    TProject p;
    Assign(p, QStringLiteral("WMFontName=No Such Family Lumafold;WMFontStyle=0"));
    ShowProject(p);
    auto *button = Find<QPushButton>("WMFontButton");
    // A family that is not installed cannot be used, so the button's font falls back to another
    // one.
    EXPECT_NE(button->font().family(), QStringLiteral("No Such Family Lumafold"));
    // The tooltip names both the stored family and the one actually drawn; the streamed tooltip is
    // printed if the check fails.
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("No Such Family Lumafold is not installed: the watermark is "
                                                          "drawn in ") +
                                           button->font().family()))
        << button->toolTip().toStdString();
    // The caption is not replaced by the family name; the shortcut ampersand is removed before
    // comparing.
    EXPECT_EQ(Find<QPushButton>("WMFontButton")->text().remove(u'&'), QStringLiteral("Font..."));
}

TEST_F(SpecialHandlers, TheFontColourMakesTheWatermarkATextOne)
{
    TProject p;
    // WMType=1 starts from a picture watermark, so the switch back to text can be seen.
    Assign(p, QStringLiteral("AddWatermark=-1;WMType=1"));
    ShowProject(p);
    Dialogs->Colors = {QColor(0xFF, 0x80, 0x00)};
    // A mouse click on the colour control opens the colour dialog, which returns the queued
    // orange.
    QTest::mouseClick(Find("WMFontColor"), Qt::LeftButton);
    EXPECT_EQ(Value("WMType"), QStringLiteral("0"));
    EXPECT_EQ(Value("WMFontColor"), QStringLiteral("#FF8000"));
    EXPECT_FALSE(Find("WMImageFileEdit")->isEnabled());
    // The dialog opened at the project's font colour, white here.
    EXPECT_EQ(Dialogs->ColorDialogs.last(), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(SpecialHandlers, ABackgroundPictureExcludesTheDropShadow)
{
    const QString paper = Path(QStringLiteral("paper.png"));
    // A readable 32 by 32 picture, so choosing it raises no warning box.
    MakePicture(paper, 32, 32);
    ShowProject(TProject());
    ASSERT_TRUE(Find<QAbstractButton>("DropShadowCheck")->isChecked());
    Dialogs->OpenFiles = {paper};
    Browse("BackgroundImage");
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].Title, QStringLiteral("Select Images..."));
    // Six filter entries, the first for web images.
    EXPECT_EQ(Dialogs->FileDialogs[0].Filters.size(), 6);
    EXPECT_TRUE(Dialogs->FileDialogs[0].Filters[0].startsWith(QStringLiteral("Web Images (")));
    EXPECT_EQ(Value("Background"), paper);
    EXPECT_EQ(Value("DropShadow"), QStringLiteral("0"));
    EXPECT_FALSE(Find<QAbstractButton>("DropShadowCheck")->isChecked());
    EXPECT_FALSE(Find("DropShadowCheck")->isEnabled());
    // The background is drawn into the thumbnails, so only their built flag is cleared.
    EXPECT_FALSE(Document().ThumbsBuilt());
    EXPECT_TRUE(Document().ImagesBuilt());
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
    // Cleared again: the shadow can be chosen, and is still off.
    Find<QLineEdit>("BackgroundImage")->clear();
    EXPECT_TRUE(Find("DropShadowCheck")->isEnabled());
    EXPECT_FALSE(Find<QAbstractButton>("DropShadowCheck")->isChecked());
}

TEST_F(SpecialHandlers, APictureThatCannotBeReadIsNamedWhenChosen)
{
    const QString broken = Path(QStringLiteral("broken.png"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    TProject p;
    Assign(p, QStringLiteral("AddWatermark=-1"));
    ShowProject(p);
    // One queued name per browse: the background takes the first, the watermark picture the
    // second.
    Dialogs->OpenFiles = {broken, broken};
    Browse("BackgroundImage");
    Browse("WMImageFileEdit");
    // Each choice raises one warning box naming the file with native separators.
    ASSERT_EQ(Dialogs->Boxes.size(), 2u);
    for (const auto &box : Dialogs->Boxes) {
        EXPECT_EQ(box.Kind, TMessageKind::Warning);
        EXPECT_TRUE(box.Text.startsWith(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(broken)))
            << box.Text.toStdString();
    }
    // Chosen all the same: the user may mean to replace the file.
    EXPECT_EQ(Value("Background"), broken);
    EXPECT_EQ(Value("WMImageFile"), broken);
    // Choosing a watermark picture also sets the type to 1, the picture watermark.
    EXPECT_EQ(Value("WMType"), QStringLiteral("1"));
    // Typed and left: checked once.
    auto *box = Find<QLineEdit>("BackgroundImage");
    box->setText(Path(QStringLiteral("gone.gif")));
    Q_EMIT box->editingFinished();
    // The same edit is reported twice, but the text is checked only once, so a single third box is
    // expected.
    Q_EMIT box->editingFinished();
    EXPECT_EQ(Dialogs->Boxes.size(), 3u);
    EXPECT_TRUE(Dialogs->Boxes.back().Text.contains(QDir::toNativeSeparators(Path(QStringLiteral("gone.gif")))));
}

TEST_F(SpecialHandlers, FileAndFolderBoxesStoreWhatTheirDialogsChoose)
{
    TProject p;
    // thTextLinks=0 turns off text links for the thumbnails, the mode in which navigation pictures
    // apply.
    Assign(p, QStringLiteral("thTextLinks=0"));
    ShowProject(p);
    // A navigation picture: stored, and the project marked once more.
    Dialogs->OpenFiles = {Path(QStringLiteral("next.gif"))};
    Browse("thNextFile");
    EXPECT_EQ(Value("thNextFile"), Path(QStringLiteral("next.gif")));
    EXPECT_TRUE(Document().Modified());
    // A navigation picture marks the project but leaves the built thumbnails as they are.
    EXPECT_TRUE(Document().ThumbsBuilt());
    // The target folder: the images are out of date.
    Dialogs->Folders = {Path(QStringLiteral("site"))};
    Browse("TargetDirEdit");
    // The folder is stored with the platform's native separators.
    EXPECT_EQ(Value("TargetDir"), QDir::toNativeSeparators(Path(QStringLiteral("site"))));
    EXPECT_FALSE(Document().ImagesBuilt());
}

TEST_F(SpecialHandlers, TheIndexFileNameCannotBeLeftBlank)
{
    auto *index = Find<QLineEdit>("IndexFile");
    index->setFocus();
    index->selectAll();
    QTest::keyClick(index, Qt::Key_Backspace);
    // Nothing is said while typing; the name stays.
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
    EXPECT_EQ(Value("IndexFile"), QStringLiteral("index"));
    // Return ends the edit, and only then is the blank name reported.
    QTest::keyClick(index, Qt::Key_Return);
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("Index file name cannot be left blank!"));
    // The box is refilled with the stored name and the project stays unmodified.
    EXPECT_EQ(index->text(), QStringLiteral("index"));
    EXPECT_EQ(Value("IndexFile"), QStringLiteral("index"));
    EXPECT_FALSE(Document().Modified());
}

TEST_F(SpecialHandlers, AnEmptyExtensionKeepsThePreviousOne)
{
    auto *extension = Find<QLineEdit>("HTMLExt");
    extension->setText(QStringLiteral("php"));
    // The stored extension gets a leading dot while the box keeps the text as typed.
    EXPECT_EQ(Value("HTMLExt"), QStringLiteral(".php"));
    EXPECT_EQ(extension->text(), QStringLiteral("php"));
    extension->clear();
    // An empty box stores nothing, so the previous extension remains.
    EXPECT_EQ(Value("HTMLExt"), QStringLiteral(".php"));
}

TEST_F(SpecialHandlers, UsingTheInternalPicturesChoosesPictureLinks)
{
    ASSERT_TRUE(Find<QAbstractButton>("imTextLinksRadio")->isChecked());
    // The box is off with text links; were it reachable, a click would
    // choose picture links.
    Find("imInternalImages")->setEnabled(true);
    // Checking the box switches the link radios to picture links, which disables the first-page
    // file and text controls.
    Click("imInternalImages");
    EXPECT_TRUE(Find<QAbstractButton>("imImageLinksRadio")->isChecked());
    EXPECT_EQ(Value("imTextLinks"), QStringLiteral("0"));
    EXPECT_EQ(Value("imInternalImages"), QStringLiteral("-1"));
    EXPECT_FALSE(Find("imFirstFile")->isEnabled());
    EXPECT_FALSE(Find("imFirstText")->isEnabled());
}

TEST_F(SpecialHandlers, TheTransparencyCaptionShowsTheLevel)
{
    TProject p;
    Assign(p, QStringLiteral("AddWatermark=-1;WMTransparent=-1"));
    ShowProject(p);
    auto *level = Find<QSlider>("WMTransparentLevel");
    // Both steps are 10, so arrow and page keys move by tens.
    EXPECT_EQ(level->pageStep(), 10);
    EXPECT_EQ(level->singleStep(), 10);
    level->setValue(30);
    // The caption rewrites its level on each change.
    EXPECT_EQ(Find<QAbstractButton>("WMTransparent")->text().remove(u'&'),
              QStringLiteral("Transparency Level (30 %):"));
    EXPECT_EQ(Value("WMTransparentLevel"), QStringLiteral("30"));
}

TEST_F(SpecialHandlers, TheHoverColourUnderlinesItsLabelUnderTheMouse)
{
    QWidget *hover = Find("HoverLabel");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(hover, &enter);
    EXPECT_TRUE(hover->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hover, &leave);
    EXPECT_FALSE(hover->font().underline());
}

TEST_F(SpecialHandlers, ChangingThePagesEncodingLeavesTheTitleUnmarked)
{
    QTest::keyClick(Find("HTMLFilesEncoding"), Qt::Key_Down);
    EXPECT_EQ(Value("HTMLFilesEncoding"), QStringLiteral("1"));
    // The encoding change is stored without marking the title, while a thumbnail quality change
    // does mark it.
    EXPECT_FALSE(TitleMarked());
    Find<QSpinBox>("ThumbQualitySpinEdit")->setValue(50);
    EXPECT_TRUE(TitleMarked());
}

TEST_F(SpecialHandlers, ASettingChangedElsewhereIsShownByItsControls)
{
    // Values set on the document directly, not through a control, must reach the widgets that show
    // them.
    Document().SetValue(QStringLiteral("ImageWidth"), QStringLiteral("1234"));
    Document().SetValue(QStringLiteral("DocTitle"), QStringLiteral("From elsewhere"));
    Document().SetValue(QStringLiteral("WMPosition"), QStringLiteral("8"));
    EXPECT_EQ(Find<QSpinBox>("ImgWidthSpinEdit")->value(), 1234);
    EXPECT_EQ(Find<QLineEdit>("DocTitle")->text(), QStringLiteral("From elsewhere"));
    // Position 8 is shown by checking the button named B9.
    EXPECT_TRUE(Find<QAbstractButton>("B9")->isChecked());
    // What a control types stays as typed.
    auto *extension = Find<QLineEdit>("HTMLExt");
    extension->setFocus();
    extension->selectAll();
    // The typed text is not replaced by the stored form with its leading dot.
    QTest::keyClicks(extension, QStringLiteral("htm"));
    EXPECT_EQ(extension->text(), QStringLiteral("htm"));
}
