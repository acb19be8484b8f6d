#include "WindowTest.h"

#include "MediaSamples.h"
#include "app/commands/BuildRunner.h"
#include "app/editor/EditDescriptionForm.h"
#include "app/files/FilesPage.h"
#include "controls/Accessibility.h"
#include "controls/ColorSwatch.h"
#include "controls/PictureButton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <set>

namespace {

using R = QAccessible::Role;

// Every control under root that takes the keyboard with Tab, with each
// sub-tab shown in turn; disabled controls count, as a screen reader lists
// them too.
void CollectFocusable(QWidget *root, std::set<QWidget *> &found)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        // The parts of a spin box or combo box are the box.
        if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        found.insert(w);
    }
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current)
                continue;
            tabs->setCurrentIndex(i);
            CollectFocusable(tabs->widget(i), found);
        }
        tabs->setCurrentIndex(current);
    }
}

// The roles a control of each kind may present; the first kind that the
// widget is decides.
std::vector<QAccessible::Role> AllowedRoles(QWidget *w)
{
    if (qobject_cast<QCheckBox *>(w))
        return {R::CheckBox};
    if (qobject_cast<QRadioButton *>(w))
        return {R::RadioButton};
    if (qobject_cast<TPictureButton *>(w))
        return {R::Button, R::RadioButton, R::PageTab};
    if (qobject_cast<QAbstractButton *>(w))
        return {R::Button, R::ButtonMenu};
    if (qobject_cast<QComboBox *>(w))
        return {R::ComboBox};
    if (qobject_cast<QAbstractSpinBox *>(w))
        return {R::SpinBox};
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return {R::EditableText};
    if (qobject_cast<QSlider *>(w))
        return {R::Slider};
    if (qobject_cast<QTabBar *>(w))
        return {R::PageTabList};
    if (qobject_cast<QAbstractItemView *>(w))
        return {R::List, R::Table, R::Tree};
    if (qobject_cast<TColorSwatch *>(w) || qobject_cast<TClickLabel *>(w))
        return {R::Button};
    // Anything else that takes the keyboard (a label, a frame, a filler)
    // has no role a screen reader can act on.
    return {};
}

// The group box or sub-tab that holds w on its page.
QString GroupOf(QWidget *w, QWidget *page)
{
    QWidget *child = w;
    for (QWidget *p = w->parentWidget(); p && p != page; child = p, p = p->parentWidget()) {
        if (auto *group = qobject_cast<QGroupBox *>(p))
            return group->title() + u'@' + QString::number(quintptr(group));
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            return QString::number(tabs->indexOf(child)) + u'@' + QString::number(quintptr(tabs));
    }
    return QStringLiteral("(page)");
}

QString Describe(QWidget *w)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

} // namespace

class Accessibility : public TWindowTest
{
};

TEST_F(Accessibility, EveryControlThatTakesTheKeyboardSaysWhatItSetsAndWhatItIs)
{
    // Every group enabled, so that nothing is left out.
    for (const char *check : {"AddWatermark", "ResizeImgChk", "DropShadowCheck", "imUseMaxFIleSize"})
        if (auto *box = Find<QCheckBox>(check))
            box->setChecked(true);
    for (int page = 0; page < 6; ++page) {
        Window->ShowPage(page);
        QWidget *root = Pages()->currentWidget();
        std::set<QWidget *> found;
        CollectFocusable(root, found);
        ASSERT_GT(found.size(), 3u) << "page " << page;
        std::map<QString, QString> names; // group + name -> the control
        for (QWidget *w : found) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            const QString name = a->text(QAccessible::Name);
            const QString value = a->text(QAccessible::Value);
            SCOPED_TRACE(Describe(w).toStdString() + " name=" + name.toStdString());
            EXPECT_FALSE(name.trimmed().isEmpty());
            // A name that is the value says nothing about what it sets.
            // (A line edit's text may equal its caption: "First", "Next".)
            if (!value.isEmpty() && !qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractItemView *>(w)) {
                EXPECT_NE(name, value);
            }
            EXPECT_FALSE(name.contains(u'\t')) << "a menu's key in a name";
            const auto allowed = AllowedRoles(w);
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), a->role()), allowed.end()) << "role " << int(a->role());
            const QString key = GroupOf(w, root) + u'|' + name;
            if (!qobject_cast<QTabBar *>(w)) {
                const auto [it, fresh] = names.emplace(key, Describe(w));
                EXPECT_TRUE(fresh) << "shares its name with " << it->second.toStdString();
            }
        }
    }
}

TEST_F(Accessibility, ComboBoxesAreNamedByTheirLabelAndGiveTheirValue)
{
    Window->ShowPage(TMainForm::ThumbsPageIndex);
    auto *combo = Find<QComboBox>("ThumbResizeMethod");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(combo);
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_NE(a->text(QAccessible::Name), combo->currentText());
    EXPECT_EQ(a->text(QAccessible::Value), combo->currentText());
    // Its list is its child, as a screen reader walks it.
    ASSERT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0)->object(), combo->view());
    EXPECT_EQ(a->indexOfChild(a->child(0)), 0);
}

TEST_F(Accessibility, ColourControlsAreButtonsThatGiveTheirColourAndPress)
{
    Window->ShowPage(TMainForm::ThumbsPageIndex);
    auto *border = Find<TColorSwatch>("BorderColorPanel");
    border->SetColor(QColor(0x0F, 0x1F, 0x3D));
    QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(border);
    EXPECT_EQ(swatch->role(), QAccessible::Button);
    EXPECT_EQ(swatch->text(QAccessible::Name), QStringLiteral("Border color"));
    EXPECT_EQ(swatch->text(QAccessible::Value), QStringLiteral("#0F1F3D"));
    EXPECT_TRUE(swatch->text(QAccessible::Description).startsWith(QStringLiteral("#0F1F3D")));
    Dialogs->Colors = {QColor(0x11, 0x22, 0x33)};
    swatch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Dialogs->ColorDialogs.size(), 1);
    EXPECT_EQ(border->Color(), QColor(0x11, 0x22, 0x33));

    Window->ShowPage(TMainForm::GalleryPageIndex);
    auto *link = QAccessible::queryAccessibleInterface(Find<TClickLabel>("LinkLabel"));
    EXPECT_EQ(link->role(), QAccessible::Button);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Link color"));
    EXPECT_EQ(link->text(QAccessible::Value), QStringLiteral("#3333FF"));
    // The Background label gives the colour of the panel it stands for.
    auto *back = QAccessible::queryAccessibleInterface(Find<TClickLabel>("BackLabel"));
    EXPECT_EQ(back->text(QAccessible::Value), Find<TColorSwatch>("BackPanel")->Color().name().toUpper());
}

TEST_F(Accessibility, TheStatusBarIsReadAsItsText)
{
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg")), Path(QStringLiteral("b.jpg"))});
    QCoreApplication::processEvents();
    const QString text = Window->StatusText(0);
    ASSERT_TRUE(text.startsWith(QStringLiteral("Files Count: 2"))) << text.toStdString();
    QAccessibleInterface *a =
        QAccessible::queryAccessibleInterface(Window->statusBar()->findChild<QLabel *>(QStringLiteral("StatusPanel0")));
    EXPECT_EQ(a->text(QAccessible::Name), text);
}

TEST_F(Accessibility, TheNavigationBarIsATabListReachedAndMovedByKeyboard)
{
    QWidget *bar = Find("NavBar");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::PageTabList);
    auto *files = Find<TPictureButton>("FilesSpeedButton");
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(files);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("Files"));
    EXPECT_TRUE(tab->state().checked);

    // Tab reaches the bar; Down moves to the next page and shows it.
    files->setFocus();
    ASSERT_TRUE(files->hasFocus());
    QTest::keyClick(files, Qt::Key_Down);
    EXPECT_EQ(Window->ActivePage(), TMainForm::GalleryPageIndex);
    EXPECT_TRUE(Find<TPictureButton>("GallerySpeedButton")->hasFocus());
    EXPECT_FALSE(tab->state().checked);

    // Ctrl+Tab moves between the sub-tabs of a page.
    auto *tabs = Window->findChild<QTabWidget *>(QStringLiteral("GalleryPageControl"));
    Find("DocTitle")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(Accessibility, TextOnEveryColourLabelReadsOnEveryTemplate)
{
    auto *combo = Find<QComboBox>("TemplateCombo");
    ASSERT_GT(combo->count(), 1);
    // The templates, and one whose text and link colours are its background.
    const auto check = [&](const QString &what) {
        for (TClickLabel *label : Window->findChildren<TClickLabel *>()) {
            const double ratio = ContrastRatio(label->CaptionColor(), label->BackgroundColor());
            EXPECT_GE(ratio, 4.5) << what.toStdString() << " " << label->objectName().toStdString();
        }
    };
    check(QStringLiteral("default"));
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        QCoreApplication::processEvents();
        check(combo->itemText(i));
    }
    for (const char *name : {"BackPanel", "TableHeaderPanel"})
        Find<TColorSwatch>(name)->SetColor(QColor(0x33, 0x33, 0xFF));
    for (const char *name : {"LinkLabel", "TextLabel", "TableHeaderText"})
        Find<TClickLabel>(name)->SetTextColor(QColor(0x33, 0x33, 0xFF));
    check(QStringLiteral("text as background"));
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);

    // A disabled slider looks disabled.
    QWidget *level = Find("WMTransparentLevel");
    Find<QCheckBox>("AddWatermark")->setChecked(true);
    Find<QCheckBox>("WMTransparent")->setChecked(true);
    EXPECT_TRUE(level->isEnabled());
    EXPECT_EQ(level->graphicsEffect(), nullptr);
    Find<QCheckBox>("AddWatermark")->setChecked(false);
    EXPECT_FALSE(level->isEnabled());
    EXPECT_NE(level->graphicsEffect(), nullptr);
}

// A user who never touches the mouse: add files, rotate one, describe it,
// change a setting on every page, choose a colour, save, build and cancel.
class KeyboardOnly : public TWindowTest
{
protected:
    // Presses Tab until target has the keyboard; false when it never does.
    bool TabTo(QWidget *target)
    {
        // A closed dialog gives the keyboard back to the window, as the
        // window manager does.
        if (!QApplication::focusWidget()) {
            Window->activateWindow();
            if (!QTest::qWaitForWindowActive(Window.get()))
                return false;
        }
        for (int i = 0; i < 400; ++i) {
            if (target->hasFocus())
                return true;
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                return false;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return target->hasFocus();
    }

    // Moves through the navigation bar with the arrow keys to page.
    bool GoToPage(int page)
    {
        if (!TabTo(Find("FilesSpeedButton")) && !TabTo(NavButton(Window->ActivePage())))
            return false;
        for (int i = 0; i < 6 && Window->ActivePage() != page; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        return Window->ActivePage() == page;
    }

    static void Press(QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }
};

TEST_F(KeyboardOnly, AGalleryFromFilesToACancelledBuild)
{
    QStringList photos;
    for (const char *name : {"one.jpg", "two.jpg", "three.jpg"}) {
        photos << Path(QLatin1String(name));
        MakePicture(photos.back(), 64, 48);
    }
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Find("FilesSpeedButton")->setFocus();

    // Add Files, through the dialog.
    auto *add = Find("AddFilesBtn");
    ASSERT_TRUE(TabTo(add));
    Dialogs->OpenFileLists = {photos};
    Press(add);
    ASSERT_EQ(Document().Project().FilesList.size(), 3u);

    // Select the first and rotate it.
    auto *list = Find("FilesListBox");
    ASSERT_TRUE(TabTo(list));
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(TabTo(Find("RotateRight")));
    Press(Find("RotateRight"));
    EXPECT_EQ(Document().Project().FilesList[0].Rotate, -90);

    // The long description, typed and applied.
    ASSERT_TRUE(TabTo(Find("RTFEditButton")));
    Dialogs->OnModal = [&](QDialog &dialog) {
        auto &form = static_cast<TEditDescriptionForm &>(dialog);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.Editor->setFocus();
        QTest::keyClicks(form.Editor, QStringLiteral("Sunset"));
        QTest::keyClick(form.Editor, Qt::Key_Return, Qt::ControlModifier);
    };
    Press(Find("RTFEditButton"));
    Dialogs->OnModal = nullptr;
    EXPECT_TRUE(Document().Project().FilesList[0].RTFDescription.contains(QStringLiteral("Sunset")));

    // A setting on every page, and a colour.
    ASSERT_TRUE(GoToPage(TMainForm::GalleryPageIndex));
    ASSERT_TRUE(TabTo(Find("MarginTop")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Document().Project().MarginTop, 1);

    ASSERT_TRUE(GoToPage(TMainForm::ThumbsPageIndex));
    ASSERT_TRUE(TabTo(Find("ThumbQualitySpinEdit")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Document().Project().ThumbQuality, 76);
    auto *border = Find("BorderColorPanel");
    // The swatch sits on the second sub-tab: Ctrl+Tab reaches it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(TabTo(border));
    Dialogs->Colors = {QColor(0x12, 0x34, 0x56)};
    Press(border);
    EXPECT_EQ(Document().Project().BorderColor.toUpper(), QStringLiteral("#123456"));

    ASSERT_TRUE(GoToPage(TMainForm::ImagesPageIndex));
    ASSERT_TRUE(TabTo(Find("ResizeImgChk")));
    Press(Find("ResizeImgChk"));
    EXPECT_TRUE(Document().Project().ResizeImages);

    ASSERT_TRUE(GoToPage(TMainForm::OutputPageIndex));
    ASSERT_TRUE(TabTo(Find("iPrefix")));
    QTest::keyClicks(Find("iPrefix"), QStringLiteral("p_"));
    EXPECT_EQ(Document().Project().iPrefix, QStringLiteral("p_"));

    // Save, with the key the menu shows.
    const QString project = Path(QStringLiteral("trip.lfp"));
    Dialogs->SaveFiles = {project};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(project));
    EXPECT_FALSE(Document().Modified());

    // Build, and cancel with Escape at the first question.
    QDir().mkpath(Path(QStringLiteral("site")));
    Document().SetValue(QStringLiteral("TargetDir"), Path(QStringLiteral("site")));
    ASSERT_TRUE(GoToPage(TMainForm::BuildPageIndex));
    auto *buildImages = Find("BuildImagesBtn");
    ASSERT_TRUE(TabTo(buildImages));
    QSignalSpy finished(&Window->Builder(), &TBuildRunner::finished);
    Press(buildImages);
    ASSERT_TRUE(finished.size() == 1 || finished.wait(120000));
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        if (box.Text.startsWith(QStringLiteral("File ")))
            QTest::keyClick(Window.get(), Qt::Key_Escape);
    };
    Dialogs->Answers = {TMessageButton::Yes, TMessageButton::Yes};
    auto *buildAll = Find("BuildAllBtn");
    ASSERT_TRUE(TabTo(buildAll));
    Press(buildAll);
    ASSERT_TRUE(finished.size() == 2 || finished.wait(120000));
    Dialogs->OnBox = nullptr;
    EXPECT_EQ(Window->Builder().LastResult().Outcome, TBuildOutcome::Cancelled);
}
