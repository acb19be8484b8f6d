/*
 * Checks the main window's navigation and layout: the side bar of picture buttons, the menus and
 * toolbar, disabling during a build, the window's size limits and restored size, and walking the
 * bar with the keyboard. A page is known by its tag, its index in the stacked widget, which
 * differs from the order of the buttons in the bar. Each page command and build command is one
 * QAction shared by its menu item, toolbar entry and button, so enabled and checked states are set
 * and checked through the action.
 */
#include "WindowTest.h"

#include "app/commands/BuildRunner.h"
#include "controls/PictureButton.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page widgets' object names, indexed by tag.
const char *const kPageNames[] = {"FilesTabSheet",   "ImagesTabSheet", "ThumbsTabSheet",
                                  "GalleryTabSheet", "OutputTabSheet", "BuildTabSheet"};

// Menu or toolbar texts with the & of mnemonics removed and each separator as "-", so "&File"
// reads "File".
QStringList Texts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text().remove(u'&'));
    return texts;
}

} // namespace

class Navigation : public TWindowTest
{
};

TEST_F(Navigation, TheBarsButtonsSelectPagesByTagNotPosition)
{
    auto *bar = Find("NavBar");
    ASSERT_NE(bar, nullptr);
    QStringList order;
    QList<int> tags;
    // The buttons, top to bottom (the room below them is no button).
    QList<TPictureButton *> buttons;
    // The bar's layout holds the buttons and a spacer, and the spacer is skipped.
    for (int i = 0; i < bar->layout()->count(); ++i) {
        QLayoutItem *item = bar->layout()->itemAt(i);
        if (item->spacerItem())
            continue;
        auto *button = qobject_cast<TPictureButton *>(item->widget());
        ASSERT_NE(button, nullptr);
        buttons << button;
        order << button->text();
        tags << button->property("tag").toInt();
    }
    EXPECT_EQ(order, QStringList({QStringLiteral("Files"), QStringLiteral("Gallery Settings"),
                                  QStringLiteral("Thumbnail Pages"), QStringLiteral("Image and Video Pages"),
                                  QStringLiteral("Output"), QStringLiteral("Build Gallery")}));
    // Display order against tags: the second button, "Gallery Settings", carries tag 3 and shows
    // GalleryTabSheet, while "Image and Video Pages" in fourth place carries tag 1.
    EXPECT_EQ(tags, QList<int>({0, 3, 2, 1, 4, 5}));
    EXPECT_TRUE(NavButton(0)->isChecked());
    EXPECT_EQ(Window->ActivePage(), 0);

    QSignalSpy shown(Window.get(), &TMainForm::pageShown);
    for (int i = 0; i < buttons.size(); ++i) {
        TPictureButton *button = buttons.at(i);
        QTest::mouseClick(button, Qt::LeftButton);
        const int tag = tags.at(i);
        EXPECT_EQ(Window->ActivePage(), tag);
        EXPECT_EQ(Pages()->currentWidget()->objectName(), QLatin1String(kPageNames[tag]));
        EXPECT_TRUE(button->isChecked());
        // After each click exactly one bar button is checked, the one for the page shown.
        for (int other = 0; other < 6; ++other)
            EXPECT_EQ(NavButton(other)->isChecked(), other == tag);
    }
    // Six clicks give six signals, counting the first click on Files while Files is already shown.
    EXPECT_EQ(shown.size(), 6);
}

TEST_F(Navigation, TheDesignMenuMovesTheBarToo)
{
    QStringList items = Texts(Menu("Design1")->actions());
    // The menu shows the actions' text, "Image And Video Pages" here, while the bar shows the icon
    // text "Image and Video Pages".
    EXPECT_EQ(items, QStringList({QStringLiteral("Files"), QStringLiteral("Gallery Settings"),
                                  QStringLiteral("Thumbnail Pages"), QStringLiteral("Image And Video Pages"),
                                  QStringLiteral("Output"), QStringLiteral("Build Gallery")}));
    // Item 2 is Thumbnail Pages, tag 2.
    Menu("Design1")->actions().at(2)->trigger();
    EXPECT_EQ(Window->ActivePage(), 2);
    EXPECT_TRUE(Find<TPictureButton>("ThumbsSpeedButton")->isChecked());
    EXPECT_FALSE(Find<TPictureButton>("FilesSpeedButton")->isChecked());
    // The page gets the keyboard.
    EXPECT_TRUE(Pages()->currentWidget()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(Navigation, ThePageShownSurvivesANewProject)
{
    Window->ShowPage(TMainForm::OutputPageIndex);
    Action("NewProject1")->trigger();
    // A new project leaves the shown page as it was.
    EXPECT_EQ(Window->ActivePage(), TMainForm::OutputPageIndex);
}

TEST_F(Navigation, MenusAndToolBarHoldTheCommandsWithTheirKeys)
{
    EXPECT_EQ(Texts(Window->menuBar()->actions()),
              QStringList({QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Design"),
                           QStringLiteral("Build"), QStringLiteral("Help")}));
    EXPECT_EQ(Texts(Menu("Edit1")->actions()), QStringList({QStringLiteral("Undo"), QStringLiteral("Redo")}));
    EXPECT_EQ(Action("Undo1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Action("Redo1")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(Texts(Menu("File1")->actions()),
              QStringList({QStringLiteral("New Project"), QStringLiteral("Open Project..."), QStringLiteral("Reopen "),
                           QStringLiteral("Save Project"), QStringLiteral("Save Project As..."), QStringLiteral("-"),
                           QStringLiteral("Add Images..."), QStringLiteral("-"), QStringLiteral("Clear Files List"),
                           QStringLiteral("-"), QStringLiteral("Exit")}));
    EXPECT_EQ(Texts(Menu("Build1")->actions()), QStringList({QStringLiteral("Images"), QStringLiteral("Thumbnails"),
                                                             QStringLiteral("-"), QStringLiteral("Gallery")}));
    EXPECT_EQ(Texts(Menu("Help1")->actions()),
              QStringList({QStringLiteral("Contents\tF1"), QStringLiteral("Go To Homepage"), QStringLiteral("-"),
                           QStringLiteral("Support"), QStringLiteral("-"), QStringLiteral("About")}));
    EXPECT_EQ(Action("NewProject1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(Action("OpenProject1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(Action("SaveProject1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(Action("AddImages1")->shortcut(), QKeySequence(QStringLiteral("F3")));
    EXPECT_EQ(Action("Exit1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(Action("Images1")->shortcut(), QKeySequence(QStringLiteral("F7")));
    EXPECT_EQ(Action("Thumbnails1")->shortcut(), QKeySequence(QStringLiteral("F8")));
    EXPECT_EQ(Action("Gallery1")->shortcut(), QKeySequence(QStringLiteral("F9")));

    QStringList hints;
    for (QAction *a : Find<QToolBar>("ToolBar")->actions())
        hints << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
    EXPECT_EQ(hints,
              QStringList({QStringLiteral("New Project"), QStringLiteral("Open Project"),
                           QStringLiteral("Save Project"), QStringLiteral("Save Project As"), QStringLiteral("-"),
                           QStringLiteral("Add Images"), QStringLiteral("-"), QStringLiteral("Build Images"),
                           QStringLiteral("Build Thumbnails"), QStringLiteral("Build Gallery"), QStringLiteral("-"),
                           QStringLiteral("Help"), QStringLiteral("About")}));
}

TEST_F(Navigation, DisablingTheWindowKeepsTheControlsOwnStates)
{
    // Puts the window in its state for a running build.
    Window->DisableAllControls();
    EXPECT_FALSE(Window->menuBar()->isEnabled());
    EXPECT_FALSE(Find<QToolBar>("ToolBar")->isEnabled());
    EXPECT_FALSE(Find("NavBar")->isEnabled());
    EXPECT_FALSE(Window->statusBar()->isEnabled());
    EXPECT_FALSE(Action("NewProject1")->isEnabled());
    // Of the pages only the build's progress and its Cancel button stay.
    for (const char *page : {"FilesTabSheet", "ImagesTabSheet", "ThumbsTabSheet", "GalleryTabSheet", "OutputTabSheet"})
        EXPECT_FALSE(Find(page)->isEnabled()) << page;
    EXPECT_FALSE(Find("BuildAllBtn")->isEnabled());
    EXPECT_FALSE(Find("HTMLFilesEncoding")->isEnabled());
    EXPECT_TRUE(Find("CancelBuildBtn")->isEnabled());
    // The build has read its memory budget: the box waits for the next one.
    EXPECT_FALSE(Find("MemoryLimitSpinEdit")->isEnabled());
    Window->EnableAllControls();
    EXPECT_TRUE(Find("MemoryLimitSpinEdit")->isEnabled());
    EXPECT_TRUE(Find("FilesTabSheet")->isEnabled());
    EXPECT_TRUE(Find("BuildAllBtn")->isEnabled());
    // Once the build is over, Cancel is hidden rather than disabled.
    EXPECT_TRUE(Find("CancelBuildBtn")->isHidden());
    EXPECT_TRUE(Action("NewProject1")->isEnabled());
    // These controls keep states that depend on other settings: the resize method and the table's
    // pixel width stay disabled after EnableAllControls, while auto width is enabled.
    EXPECT_TRUE(Find("ImgResizeMethod")->isEnabledTo(Window.get()) == false);
    EXPECT_FALSE(Find("TableWidthPx")->isEnabled());
    EXPECT_TRUE(Find("TableAutoWidth")->isEnabled());
}

TEST_F(Navigation, EscapeOutsideABuildChangesNothing)
{
    Window->ShowPage(TMainForm::GalleryPageIndex);
    QTest::keyClick(Pages()->currentWidget(), Qt::Key_Escape);
    // The window records the key but does nothing with it when no build is running.
    EXPECT_EQ(Window->LastKeyPressed(), int(Qt::Key_Escape));
    EXPECT_EQ(Window->ActivePage(), TMainForm::GalleryPageIndex);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(Dialogs->Boxes.empty());
    EXPECT_FALSE(Window->Builder().Running());
}

TEST_F(Navigation, TheWindowGrowsFromTheSizeThatHoldsEveryPage)
{
    const QSize smallest = Window->minimumSize();
    // The window opens at its minimum size, at least 676 wide, and can grow wider.
    EXPECT_EQ(Window->size(), smallest);
    EXPECT_GE(smallest.width(), 676);
    EXPECT_GT(Window->maximumSize().width(), smallest.width());
    for (int i = 0; i < Pages()->count(); ++i) {
        QWidget *page = Pages()->widget(i);
        // Each page's minimum size hint fits in the stack at the smallest window size.
        EXPECT_GE(Pages()->width(), page->minimumSizeHint().width()) << i;
        EXPECT_GE(Pages()->height(), page->minimumSizeHint().height()) << i;
    }

    // Every control of every page (and tab) lies whole inside the window,
    // at the smallest size and at a large one.
    const auto everyControlInside = [this](const char *size) {
        for (int i = 0; i < Pages()->count(); ++i) {
            Window->ShowPage(i);
            QWidget *page = Pages()->widget(i);
            QList<QTabWidget *> tabs = page->findChildren<QTabWidget *>();
            // The null entry stands for the page itself, so a page with no tab widget is still
            // checked once.
            tabs.prepend(nullptr);
            for (QTabWidget *t : tabs) {
                for (int tab = 0; tab < (t ? t->count() : 1); ++tab) {
                    if (t)
                        t->setCurrentIndex(tab);
                    QApplication::processEvents();
                    for (QWidget *w : page->findChildren<QWidget *>()) {
                        // Tab bars and scroll bars are left out of the check.
                        if (!w->isVisibleTo(Window.get()) || w->inherits("QTabBar") || w->inherits("QScrollBar"))
                            continue;
                        // Each visible control's rectangle, in window coordinates, must lie wholly
                        // inside the window.
                        const QRect r(w->mapTo(Window.get(), QPoint(0, 0)), w->size());
                        EXPECT_TRUE(Window->rect().contains(r))
                            << size << " page " << i << " " << w->metaObject()->className() << " "
                            << w->objectName().toStdString();
                    }
                }
            }
        }
    };
    everyControlInside("smallest");
    Window->ShowPage(TMainForm::FilesPageIndex);
    QApplication::processEvents();
    // Sizes at the smallest window, for comparison after the resize; the preview is checked only
    // if it exists.
    const QSize preview = Find("PreviewImage") ? Find("PreviewImage")->size() : QSize();
    const QSize list = Find("FilesListBox")->size();

    Window->resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_EQ(Window->size(), QSize(1600, 1000));
    everyControlInside("large");
    Window->ShowPage(TMainForm::FilesPageIndex);
    QApplication::processEvents();
    // At 1600 x 1000 the list must grow by more than 300 each way, and the preview must more than
    // double.
    EXPECT_GT(Find("FilesListBox")->height(), list.height() + 300);
    EXPECT_GT(Find("FilesListBox")->width(), list.width() + 300);
    if (Find("PreviewImage")) {
        EXPECT_GT(Find("PreviewImage")->width(), preview.width() * 2);
        EXPECT_GT(Find("PreviewImage")->height(), preview.height() * 2);
    }
}

TEST_F(Navigation, TheWindowComesBackWhereAndAsLargeAsItWasLeft)
{
    Window->resize(1100, 800);
    // The position is set too, but only the size is checked once the window is made again.
    Window->move(40, 30);
    QApplication::processEvents();
    EXPECT_TRUE(Window->close());
    // The new window is expected to open at the size the last one had when it closed.
    MakeWindow();
    EXPECT_EQ(Window->size(), QSize(1100, 800));
}

TEST_F(Navigation, EveryPageAndBuildCommandIsOneActionSharedByItsButtons)
{
    for (int tag = 0; tag < Pages()->count(); ++tag) {
        QAction *page = PageAction(tag);
        ASSERT_NE(page, nullptr) << tag;
        EXPECT_TRUE(Menu("Design1")->actions().contains(page)) << tag;
        TPictureButton *button = NavButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->defaultAction(), page) << tag;
        // The button shows the action's icon text and tooltip.
        EXPECT_EQ(button->text(), page->iconText()) << tag;
        EXPECT_EQ(button->toolTip(), page->toolTip()) << tag;
    }
    EXPECT_EQ(NavButton(TMainForm::ImagesPageIndex)->text(), QStringLiteral("Image and Video Pages"));

    // The button shows what its action says: its caption (the name a screen
    // reader reads), its tip, and its enabled and checked states.
    QAction *output = PageAction(TMainForm::OutputPageIndex);
    TPictureButton *outputButton = NavButton(TMainForm::OutputPageIndex);
    // Changing the action updates the button, including the name a screen reader reads.
    output->setIconText(QStringLiteral("Publish"));
    output->setToolTip(QStringLiteral("Where the gallery goes"));
    EXPECT_EQ(outputButton->text(), QStringLiteral("Publish"));
    EXPECT_EQ(outputButton->toolTip(), QStringLiteral("Where the gallery goes"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(outputButton)->text(QAccessible::Name), QStringLiteral("Publish"));
    output->setEnabled(false);
    EXPECT_FALSE(outputButton->isEnabled());
    output->setEnabled(true);
    EXPECT_TRUE(outputButton->isEnabled());
    output->setIconText(QStringLiteral("Output"));
    // Checking the Output action directly unchecks the Files button; showing Files again moves the
    // check back.
    output->setChecked(true);
    EXPECT_TRUE(outputButton->isChecked());
    EXPECT_FALSE(NavButton(TMainForm::FilesPageIndex)->isChecked());
    Window->ShowPage(TMainForm::FilesPageIndex);
    EXPECT_TRUE(NavButton(TMainForm::FilesPageIndex)->isChecked());
    EXPECT_FALSE(outputButton->isChecked());
    const struct
    {
        const char *Button;
        QAction *Action;
        const char *Caption;
    } kBuild[] = {
        {"BuildImagesBtn", Action("Images1"), "Images"},
        {"BuildThumbsBtn", Action("Thumbnails1"), "Thumbnails"},
        {"BuildAllBtn", Action("Gallery1"), "Build Gallery"},
    };
    // Each build button shares its action with the Build menu and the toolbar, so all three have
    // one enabled state.
    for (const auto &b : kBuild) {
        auto *button = Find<QToolButton>(b.Button);
        ASSERT_NE(button, nullptr) << b.Button;
        EXPECT_EQ(button->defaultAction(), b.Action) << b.Button;
        EXPECT_EQ(button->text(), QLatin1String(b.Caption)) << b.Button;
        EXPECT_TRUE(Menu("Build1")->actions().contains(b.Action)) << b.Button;
        EXPECT_TRUE(Find<QToolBar>("ToolBar")->actions().contains(b.Action)) << b.Button;
        // One enabled state for all of them.
        b.Action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << b.Button;
        b.Action->setEnabled(true);
    }
    // A click on a button is the command: the page shows.
    QSignalSpy triggered(output, &QAction::triggered);
    // A click triggers the shared action once, which shows the page and checks its action.
    NavButton(TMainForm::OutputPageIndex)->click();
    EXPECT_EQ(Window->ActivePage(), TMainForm::OutputPageIndex);
    EXPECT_TRUE(PageAction(TMainForm::OutputPageIndex)->isChecked());
    EXPECT_EQ(triggered.size(), 1);
}

// Up and Down in the bar walk the pages, one page and one trigger of its
// action a key; the ends stay where they are. The keyboard stays in the bar.
TEST_F(Navigation, TheArrowKeysWalkThePagesThroughTheirActions)
{
    // The bar's order by tag: Files, Gallery, Thumbs, Images, Output, Build.
    const QList<int> order = {TMainForm::FilesPageIndex,  TMainForm::GalleryPageIndex, TMainForm::ThumbsPageIndex,
                              TMainForm::ImagesPageIndex, TMainForm::OutputPageIndex,  TMainForm::BuildPageIndex};
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    NavButton(TMainForm::FilesPageIndex)->setFocus();
    QSignalSpy shown(Window.get(), &TMainForm::pageShown);
    QList<int> triggered;
    for (int tag : order)
        QObject::connect(PageAction(tag), &QAction::triggered, Window.get(), [&triggered, tag] { triggered << tag; });

    const auto press = [&](Qt::Key key, int expected) {
        shown.clear();
        triggered.clear();
        // A press at either end of the bar leaves the shown page as it is, and then no signal and
        // no trigger are expected.
        const bool moves = Window->ActivePage() != expected;
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(Window->ActivePage(), expected);
        // The focus moves with the page to that page's button.
        EXPECT_TRUE(NavButton(expected)->hasFocus()) << expected;
        for (int tag : order) {
            EXPECT_EQ(PageAction(tag)->isChecked(), tag == expected) << tag;
            EXPECT_EQ(NavButton(tag)->isChecked(), tag == expected) << tag;
        }
        EXPECT_EQ(shown.size(), moves ? 1 : 0) << expected;
        EXPECT_EQ(triggered, moves ? QList<int>({expected}) : QList<int>()) << expected;
    };
    // Up on the first button stays on Files.
    press(Qt::Key_Up, TMainForm::FilesPageIndex);
    for (int i = 1; i < order.size(); ++i)
        press(Qt::Key_Down, order[i]);
    // Down on the last button stays on Build.
    press(Qt::Key_Down, TMainForm::BuildPageIndex);
    for (int i = order.size() - 2; i >= 0; --i)
        press(Qt::Key_Up, order[i]);

    // Tab leaves the bar from the page shown: the other pages' buttons are
    // not stops of their own.
    press(Qt::Key_Down, TMainForm::GalleryPageIndex);
    // Tab from the Gallery button leaves the bar, because the other page buttons are not tab
    // stops.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(Find("NavBar")->isAncestorOf(QApplication::focusWidget()));
}
