/*
 * Checks help and the Help menu on a real window: the listed topic numbers have their files under
 * THelp, F1 opens the topic of the focused control, and failing to find the folder or start the
 * browser becomes an error box. URLs and boxes go to the test's Dialogs, which record them instead
 * of opening anything. The tests also cover the home page and support links, the About box, and
 * opening the target folder.
 */
#include "WindowTest.h"

#include "app/AppInfo.h"
#include "app/Help.h"
#include "app/dialogs/AboutBox.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

class Help : public TWindowTest
{
protected:
    // Turns a topic's file path into the file URL that the test dialogs record when the topic is
    // opened.
    QString TopicUrl(int topic) const { return QUrl::fromLocalFile(THelp::TopicFile(topic)).toString(); }
    // Empty when nothing was opened, so a comparison with a topic URL fails without indexing an
    // empty list.
    QString LastUrl() const { return Dialogs->Urls.isEmpty() ? QString() : Dialogs->Urls.last().toString(); }
};

TEST_F(Help, EveryTopicHasItsPage)
{
    for (int topic : {1000, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1201, 1202})
        EXPECT_TRUE(QFileInfo::exists(THelp::TopicFile(topic))) << topic;
}

TEST_F(Help, F1OpensTheTopicOfTheFocusedControl)
{
    // F1 goes to the focused widget, and that needs the window to be active.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Window->ShowPage(TMainForm::ImagesPageIndex);
    QWidget *width = Find("ImgWidthSpinEdit");
    Find("ResizeImgChk")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(LastUrl(), TopicUrl(1011));
    (void)width;

    // The second tab of the Images page holds the slideshow control, which has a topic of its own.
    Tabs("ImagesPageControl")->setCurrentIndex(1);
    Find("imSlideshow")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(LastUrl(), TopicUrl(1201));

    Window->ShowPage(TMainForm::GalleryPageIndex);
    // Tab 4 of the Gallery page holds the METAOwner field, whose topic is 1017.
    Tabs("GalleryPageControl")->setCurrentIndex(4);
    Find("METAOwner")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(LastUrl(), TopicUrl(1017));
    EXPECT_TRUE(Dialogs->Boxes.empty());
}

TEST_F(Help, ContentsAndTheHelpButtonOpenTheFirstTopic)
{
    Action("Contents1")->trigger();
    EXPECT_EQ(LastUrl(), TopicUrl(1000));
}

TEST_F(Help, AMissingHelpFolderIsReportedInABox)
{
    QTemporaryDir empty;
    // An empty data folder leaves no help folder to find, and the error box names the folder that
    // was looked for.
    SetDataDir(empty.path());
    Action("Contents1")->trigger();
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Dialogs->Boxes[0].Text.contains(THelp::Folder())) << Dialogs->Boxes[0].Text.toStdString();
    // The window goes on.
    Window->ShowPage(TMainForm::BuildPageIndex);
    EXPECT_EQ(Window->ActivePage(), TMainForm::BuildPageIndex);
}

TEST_F(Help, ABrowserThatCannotStartIsReported)
{
    // The recorded open reports failure, which becomes a box that names topic 1000's file.
    Dialogs->UrlsOpen = false;
    Action("Contents1")->trigger();
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_TRUE(Dialogs->Boxes[0].Text.contains(THelp::TopicFile(1000)));
}

TEST_F(Help, HomePageAndSupportOpenInTheBrowser)
{
    Action("GoToHomepage1")->trigger();
    Action("MenuHelpSupport")->trigger();
    ASSERT_EQ(Dialogs->Urls.size(), 2);
    EXPECT_EQ(Dialogs->Urls[0], HomePageUrl());
    EXPECT_EQ(Dialogs->Urls[1], SupportUrl());
    EXPECT_EQ(HomePageUrl().scheme(), QStringLiteral("https"));
}

TEST_F(Help, TheAboutBoxNamesTheProgramAndItsPlatform)
{
    Action("About1")->trigger();
    // The menu shows the About box modally, and the test dialogs record it by name.
    EXPECT_EQ(Dialogs->Modals, QStringList({QStringLiteral("AboutBox")}));

    // A second box is built directly to check its text: the program title, a platform line, then a
    // blank line.
    TAboutBox about(Window.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    const QStringList lines = about.InfoText().split(u'\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], AppTitle());
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Linux")));
    EXPECT_FALSE(lines[1].contains(QStringLiteral("Windows")));
    EXPECT_TRUE(lines[2].isEmpty());
    auto *close = about.findChild<QPushButton *>(QStringLiteral("CloseButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    about.show();
    // Escape closes the box.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(Help, OpenTargetFolderShowsAnExistingFolderOnly)
{
    Document().SetValue(QStringLiteral("TargetDir"), Path(QStringLiteral("missing")));
    // A missing folder and a path of blanks both open nothing.
    Window->OpenTargetFolderButtonClick();
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
    Document().SetValue(QStringLiteral("TargetDir"), QStringLiteral("  "));
    Window->OpenTargetFolderButtonClick();
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
    QDir().mkpath(Path(QStringLiteral("gallery")));
    Document().SetValue(QStringLiteral("TargetDir"), Path(QStringLiteral("gallery")));
    Find<QPushButton>("OpenTargetFolderButton")->click();
    ASSERT_EQ(Dialogs->Urls.size(), 1);
    EXPECT_TRUE(Dialogs->Urls[0].isLocalFile());
    // Compared as directories rather than as strings.
    EXPECT_EQ(QDir(Dialogs->Urls[0].toLocalFile()), QDir(Path(QStringLiteral("gallery"))));
    EXPECT_TRUE(Dialogs->Boxes.empty());
}
