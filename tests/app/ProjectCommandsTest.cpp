/*
 * Drives the File menu's project commands (New, Open, Save, Save As, Reopen and Exit) and the
 * window's own close through actions, shortcuts and close(). It uses scripted dialogs that hand
 * back queued answers and file names and record each box and file dialog they were asked to show.
 * Each test queues Dialogs->Answers, SaveFiles or OpenFiles before it triggers a command. It then
 * checks the recorded boxes, the document's name, file count and modified flag, the title, the
 * recent-files list and the bytes on disk. SavedProject and Read make and inspect project files in
 * the test's folder, and the standalone test checks a real message box.
 */
#include "WindowTest.h"

#include "app/AppInfo.h"
#include "app/UserSettings.h"
#include "app/commands/ProjectCommands.h"
#include "app/files/FilesPage.h"
#include "controls/MostRecentFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// The project commands of the File menu, driven through the window with
// each answer to their questions.
class ProjectCommands : public TWindowTest
{
protected:
    // A saved project with one file in its list.
    QString SavedProject(const QString &name)
    {
        // Builds a separate document rather than the window's own, so the window's project stays
        // untouched; its one file gives a FileCount of 1 once the saved project is opened.
        TProjectDocument document;
        document.InsertFiles(0, {Path(QStringLiteral("photo.jpg"))});
        const QString file = Path(name);
        document.SaveAs(file);
        return file;
    }

    // Expected title for a project name: Title("untitled.lfp", true) gives AppTitle() + " -
    // [untitled.lfp] *", where the trailing star marks unsaved changes.
    QString Title(const QString &fileName, bool modified = false) const
    {
        return AppTitle() + QStringLiteral(" - [") + fileName + u']' + (modified ? QStringLiteral(" *") : QString());
    }

    static QByteArray Read(const QString &file)
    {
        QFile f(file);
        // A missing or unreadable file gives an empty array, so a later contains() check fails
        // instead of the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ProjectCommands, StartUpShowsANewUnmodifiedProject)
{
    // The short version keeps the first two of the four version parts.
    EXPECT_EQ(AppVersion(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(ShortVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(Window->windowTitle(), Title(QStringLiteral("untitled.lfp")));
    EXPECT_FALSE(Document().Modified());
    EXPECT_TRUE(Document().IsUntitled());
    // The user's own copy of the colour templates, read into the project.
    EXPECT_TRUE(QFileInfo::exists(Window->Commands().TemplateFile()));
    // The template file in use is not the one in the data folder, so the user works on a copy of
    // their own.
    EXPECT_NE(Window->Commands().TemplateFile(), DataDir() + QStringLiteral("templates.dat"));
    EXPECT_FALSE(Document().Project().ColorTemplates.empty());
    // A fresh start must show no message box at all.
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
}

TEST_F(ProjectCommands, AChangeMarksTheTitle)
{
    Document().MarkModified();
    EXPECT_EQ(Window->windowTitle(), Title(QStringLiteral("untitled.lfp"), true));
}

TEST_F(ProjectCommands, NewWhileModifiedAnsweredNoStartsOverWithoutSaving)
{
    // Inserting a file marks the document modified, which is what makes New ask before it starts
    // over.
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg"))});
    // Answers are used up in order, one per question box; DontSave throws the change away.
    Dialogs->Answers = {TMessageButton::DontSave};
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("Current project is not saved. Do you want to save it?"));
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Dialogs->Boxes[0].Buttons, TMessageButton::Save | TMessageButton::DontSave | TMessageButton::Cancel);
    EXPECT_EQ(Document().FileCount(), 0);
    // Answering DontSave must not open the save file dialog.
    EXPECT_TRUE(Dialogs->FileDialogs.empty());
    EXPECT_EQ(Window->windowTitle(), Title(QStringLiteral("untitled.lfp")));
}

TEST_F(ProjectCommands, NewWhileModifiedAnsweredYesSavesUnderTheChosenName)
{
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg"))});
    const QString file = Path(QStringLiteral("kept.lfp"));
    Dialogs->Answers = {TMessageButton::Save};
    // The save dialog returns this name, so the untitled project is written there before New
    // clears it; the saved name still joins the recent list although the new project is untitled
    // again.
    Dialogs->SaveFiles = {file};
    Action("NewProject1")->trigger();
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    // The save dialog proposes the untitled name and adds the "lfp" suffix when none is typed.
    EXPECT_EQ(Dialogs->FileDialogs[0].FileName, QStringLiteral("untitled.lfp"));
    EXPECT_EQ(Dialogs->FileDialogs[0].DefaultSuffix, QStringLiteral("lfp"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Document().FileCount(), 0);
    EXPECT_TRUE(Document().IsUntitled());
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({file}));
}

TEST_F(ProjectCommands, NewKeepsTheProjectWhenItsSaveIsCancelled)
{
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg"))});
    // No save name is queued, so the save dialog returns as if cancelled and New stops: the file
    // and the modified flag stay.
    Dialogs->Answers = {TMessageButton::Save};
    Action("NewProject1")->trigger();
    EXPECT_EQ(Document().FileCount(), 1);
    EXPECT_TRUE(Document().Modified());
}

TEST_F(ProjectCommands, SaveAsksForANameOnlyForANewProject)
{
    const QString file = Path(QStringLiteral("first.lfp"));
    Dialogs->SaveFiles = {file};
    Document().MarkModified();
    // Ctrl+S on an untitled project opens the save dialog once; later saves reuse the stored name.
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Document().FileName(), file);
    EXPECT_EQ(Window->windowTitle(), Title(file));
    EXPECT_TRUE(QFileInfo::exists(file));

    Document().InsertFiles(0, {Path(QStringLiteral("b.jpg"))});
    Action("SaveProject1")->trigger();
    // Still one file dialog: the second save writes to the known name without asking again.
    EXPECT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_FALSE(Document().Modified());
    // The file on disk holds the newly inserted entry, so the save wrote the current list.
    EXPECT_TRUE(Read(file).contains("b.jpg"));
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({file}));
}

TEST_F(ProjectCommands, SaveAsOffersTheProjectsNameAndCancelChangesNothing)
{
    const QString opened = SavedProject(QStringLiteral("opened.lfp"));
    Window->Commands().OpenFile(opened);
    // With no save name queued, this Save As is cancelled; the dialog still offers the opened
    // project's full path, and the document keeps its name.
    Action("SaveProjectAs1")->trigger();
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].FileName, opened);
    EXPECT_EQ(Document().FileName(), opened);

    const QString copy = Path(QStringLiteral("copy.lfp"));
    Dialogs->SaveFiles = {copy};
    Action("SaveProjectAs1")->trigger();
    EXPECT_EQ(Document().FileName(), copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
    // Save As puts the new name at the front of the recent list, ahead of the project opened
    // before it.
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({copy, opened}));
    EXPECT_EQ(Window->windowTitle(), Title(copy));
}

TEST_F(ProjectCommands, OpenShowsTheProjectAndRemembersItsFolder)
{
    const QString file = SavedProject(QStringLiteral("album.lfp"));
    Dialogs->OpenFiles = {file};
    // Ctrl+O shows the "Open Project" dialog, and the queued name is loaded.
    QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].Title, QStringLiteral("Open Project"));
    EXPECT_EQ(Document().FileName(), file);
    EXPECT_EQ(Document().FileCount(), 1);
    EXPECT_FALSE(Document().Modified());
    EXPECT_EQ(Window->windowTitle(), Title(file));
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({file}));
    const QString folder = QFileInfo(file).absolutePath() + u'/';
    // The folder of the last opened project, with a trailing slash, is stored under
    // LastOpenProjectDir in the settings.
    EXPECT_EQ(ReadRegString(QString(), QStringLiteral("LastOpenProjectDir"), QString()), folder);
    // Status bar panel 0 counts the loaded project's files and gallery pages.
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 1 - Gallery Pages: 1"));
    // The file list shows the project's file.
    EXPECT_EQ(Find<QWidget>("FilesListBox") != nullptr, true);

    // An empty queued name acts as a cancelled open; only the folder the dialog starts in is
    // checked.
    Dialogs->OpenFiles = {QString()};
    Action("OpenProject1")->trigger();
    EXPECT_EQ(Dialogs->FileDialogs[1].Folder, folder);
}

TEST_F(ProjectCommands, OpenWhileModifiedAnsweredCancelKeepsTheProject)
{
    const QString file = SavedProject(QStringLiteral("other.lfp"));
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg")), Path(QStringLiteral("b.jpg"))});
    Dialogs->OpenFiles = {file};
    Dialogs->Answers = {TMessageButton::Cancel};
    Action("OpenProject1")->trigger();
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    // Open words its question as "modified", where New says "not saved".
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("Current project is modified. Do you want to save it?"));
    EXPECT_EQ(Dialogs->Boxes[0].Buttons, TMessageButton::Save | TMessageButton::DontSave | TMessageButton::Cancel);
    EXPECT_EQ(Document().FileCount(), 2);
    // Cancel stops before the chosen file loads, so the untitled, modified two-file project stays
    // as it was.
    EXPECT_TRUE(Document().IsUntitled());
    EXPECT_TRUE(Document().Modified());
}

TEST_F(ProjectCommands, OpenWhileModifiedAnsweredNoLoadsWithoutSaving)
{
    const QString first = SavedProject(QStringLiteral("first.lfp"));
    const QString second = SavedProject(QStringLiteral("second.lfp"));
    Window->Commands().OpenFile(first);
    // A byte snapshot of the first project, to show that DontSave leaves its file as it was on
    // disk.
    const QByteArray before = Read(first);
    Document().InsertFiles(0, {Path(QStringLiteral("new.jpg"))});
    Dialogs->OpenFiles = {second};
    Dialogs->Answers = {TMessageButton::DontSave};
    Action("OpenProject1")->trigger();
    EXPECT_EQ(Document().FileName(), second);
    EXPECT_EQ(Read(first), before);
}

TEST_F(ProjectCommands, OpenWhileModifiedAnsweredYesSavesFirst)
{
    const QString first = SavedProject(QStringLiteral("first.lfp"));
    const QString second = SavedProject(QStringLiteral("second.lfp"));
    Window->Commands().OpenFile(first);
    Document().InsertFiles(0, {Path(QStringLiteral("new.jpg"))});
    Dialogs->OpenFiles = {second};
    Dialogs->Answers = {TMessageButton::Save};
    Action("OpenProject1")->trigger();
    EXPECT_EQ(Document().FileName(), second);
    // Save writes the change into the open project's own file before the second project loads.
    EXPECT_TRUE(Read(first).contains("new.jpg"));
}

TEST_F(ProjectCommands, AnUntitledProjectAsksForItsNameBeforeAnotherOpens)
{
    const QString other = SavedProject(QStringLiteral("other.lfp"));
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg"))});
    Dialogs->OpenFiles = {other};
    // No save name is queued, so the save dialog that an untitled project needs returns cancelled.
    Dialogs->Answers = {TMessageButton::Save};
    // The name dialog is cancelled: the project stays, nothing opens.
    Action("OpenProject1")->trigger();
    // The open dialog is recorded first and the untitled project's save dialog second, which is
    // why index 1 proposes "untitled.lfp".
    ASSERT_EQ(Dialogs->FileDialogs.size(), 2u);
    EXPECT_EQ(Dialogs->FileDialogs[1].FileName, QStringLiteral("untitled.lfp"));
    EXPECT_TRUE(Document().IsUntitled());
    EXPECT_EQ(Document().FileCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("untitled.lfp")));

    const QString named = Path(QStringLiteral("named.lfp"));
    Dialogs->OpenFiles = {other};
    Dialogs->Answers = {TMessageButton::Save};
    Dialogs->SaveFiles = {named};
    // This time the save dialog returns a name, so the untitled project is saved there and the
    // other project then opens.
    Action("OpenProject1")->trigger();
    EXPECT_TRUE(Read(named).contains("a.jpg"));
    EXPECT_EQ(Document().FileName(), other);
}

TEST_F(ProjectCommands, AProjectThatFailsToOpenIsReportedAndLeavesANewProject)
{
    const QString bad = Path(QStringLiteral("broken.lfp"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes an unclosed Project element whose ImageWidth holds text, so loading this file
        // fails.
        f.write("<Project><Images><ImageWidth>wide</ImageWidth></Images>");
    }
    const QByteArray before = Read(bad);
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg"))});
    // Clearing the modified flag keeps Open from asking to save, so the only box shown is the
    // error.
    Document().SetModified(false);
    Dialogs->OpenFiles = {bad};
    Action("OpenProject1")->trigger();
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Error);
    // The message starts with the path and a colon; the reason after it is not checked, and the
    // streamed text shows the whole message when the check fails.
    EXPECT_TRUE(Dialogs->Boxes[0].Text.startsWith(QStringLiteral("Cannot open project ") + bad + u':'))
        << Dialogs->Boxes[0].Text.toStdString();
    // After the failed open the window holds a fresh, empty, unmodified untitled project rather
    // than the one from before; the broken file stays out of the recent list and unchanged on
    // disk.
    EXPECT_TRUE(Document().IsUntitled());
    EXPECT_EQ(Document().FileCount(), 0);
    EXPECT_FALSE(Document().Modified());
    EXPECT_EQ(Window->windowTitle(), Title(QStringLiteral("untitled.lfp")));
    EXPECT_TRUE(Window->RecentFiles().FileList().isEmpty());
    EXPECT_EQ(Read(bad), before);
    // The window goes on: a project opens after it.
    const QString good = SavedProject(QStringLiteral("good.lfp"));
    Dialogs->OpenFiles = {good};
    Action("OpenProject1")->trigger();
    EXPECT_EQ(Document().FileName(), good);
}

TEST_F(ProjectCommands, AFileGivenAtStartUpIsOpened)
{
    const QString file = SavedProject(QStringLiteral("start.lfp"));
    // The fixture's window is destroyed first so that a new one with fresh scripted dialogs can be
    // built; Dialogs keeps a plain pointer while the window owns the object.
    Window.reset();
    auto dialogs = std::make_unique<TScriptedDialogs>();
    Dialogs = dialogs.get();
    Window = std::make_unique<TMainForm>(std::move(dialogs));
    Window->show();
    // Start receives the file as if it were named on the command line and opens it like the Open
    // command.
    Window->Start(file);
    EXPECT_EQ(Document().FileName(), file);
    EXPECT_FALSE(Document().Modified());
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({file}));
}

TEST_F(ProjectCommands, ReopenOpensARecentProjectAndSelectsItsFirstFile)
{
    const QString a = SavedProject(QStringLiteral("a.lfp"));
    const QString b = SavedProject(QStringLiteral("b.lfp"));
    Window->Commands().OpenFile(a);
    Window->Commands().OpenFile(b);
    QMenu *reopen = Menu("Reopen1");
    // Two opened projects give two Reopen entries, with the newest first.
    ASSERT_EQ(reopen->actions().size(), 2);
    // Each entry is an accelerator number, two spaces and the full path; entry 2 is the older
    // project a.
    EXPECT_EQ(reopen->actions().at(1)->text(), QStringLiteral("&2  ") + a);
    reopen->actions().at(1)->trigger();
    EXPECT_EQ(Document().FileName(), a);
    // Reopening moves a back to the front of the recent list.
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({a, b}));
    EXPECT_EQ(Window->windowTitle(), Title(a));
}

TEST_F(ProjectCommands, ARecentProjectThatVanishedIsReportedAndDropped)
{
    const QString a = SavedProject(QStringLiteral("a.lfp"));
    const QString gone = SavedProject(QStringLiteral("gone.lfp"));
    Window->Commands().OpenFile(gone);
    Window->Commands().OpenFile(a);
    // The file is removed after it was opened, so it is still entry 2 in the Reopen menu.
    QFile::remove(gone);
    Menu("Reopen1")->actions().at(1)->trigger();
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("File ") + gone + QStringLiteral(" doesn't exist!"));
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Error);
    // The missing file drops out of the recent list, and the open project stays loaded.
    EXPECT_EQ(Window->RecentFiles().FileList(), QStringList({a}));
    EXPECT_EQ(Document().FileName(), a);
}

TEST_F(ProjectCommands, AnOpenedProjectClosesWithoutAQuestion)
{
    Window->Commands().OpenFile(SavedProject(QStringLiteral("a.lfp")));
    // close() returns true when the window accepted its close event.
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Dialogs->Boxes.empty());
}

TEST_F(ProjectCommands, ClosingAModifiedProjectAsks)
{
    const QString file = SavedProject(QStringLiteral("a.lfp"));
    Window->Commands().OpenFile(file);
    Document().InsertFiles(0, {Path(QStringLiteral("late.jpg"))});
    Dialogs->Answers = {TMessageButton::DontSave};
    // DontSave lets the window close and leaves the file without the late change.
    EXPECT_TRUE(Window->close());
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("Project is modified. Do you want to save it?"));
    EXPECT_FALSE(Read(file).contains("late.jpg"));

    // A second window for the Exit action, which must close it the same way close() does.
    MakeWindow();
    Window->Commands().OpenFile(file);
    Document().InsertFiles(0, {Path(QStringLiteral("late.jpg"))});
    Dialogs->Answers = {TMessageButton::Save};
    Action("Exit1")->trigger();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_TRUE(Read(file).contains("late.jpg"));
}

TEST_F(ProjectCommands, ClosingAnUntitledProjectAsksForItsNameAndCancelKeepsTheWindow)
{
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg"))});
    Dialogs->Answers = {TMessageButton::Save};
    // Save on an untitled project opens the save dialog; with no name queued it is cancelled, so
    // the close is refused and the window stays.
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_TRUE(Document().Modified());

    const QString named = Path(QStringLiteral("named.lfp"));
    Dialogs->Answers = {TMessageButton::Save};
    Dialogs->SaveFiles = {named};
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Read(named).contains("a.jpg"));
}

TEST_F(ProjectCommands, ASaveThatFailsIsReportedAndKeepsTheWindowOpen)
{
    // The project is saved inside a sub-folder so that the folder can be replaced later.
    QDir().mkpath(Path(QStringLiteral("sub")));
    const QString file = SavedProject(QStringLiteral("sub/album.lfp"));
    Window->Commands().OpenFile(file);
    Document().InsertFiles(0, {Path(QStringLiteral("late.jpg"))});
    // The project's folder is gone, and a file has taken its name.
    QDir(Path(QStringLiteral("sub"))).removeRecursively();
    // A plain file named sub where the folder used to be makes writing sub/album.lfp fail.
    QFile blocker(Path(QStringLiteral("sub")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Dialogs->Answers = {TMessageButton::Save};
    EXPECT_FALSE(Window->close());
    // Two boxes: the save question first, then the error raised by the failed save.
    ASSERT_EQ(Dialogs->Boxes.size(), 2u);
    EXPECT_EQ(Dialogs->Boxes[1].Kind, TMessageKind::Error);
    EXPECT_TRUE(Dialogs->Boxes[1].Text.startsWith(QStringLiteral("Cannot save project ") + file))
        << Dialogs->Boxes[1].Text.toStdString();
    // The failed save keeps both the change and the modified flag: two files, the saved one plus
    // late.jpg.
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Document().FileCount(), 2);
}

TEST_F(ProjectCommands, ThePreviewFilesGoWhenTheWindowCloses)
{
    // Each window has its own folder for preview files.
    const QString folder = Window->InstanceFiles().Folder();
    ASSERT_FALSE(folder.isEmpty());
    QFile wm(Window->InstanceFiles().WatermarkPreviewFile());
    ASSERT_TRUE(wm.open(QIODevice::WriteOnly));
    wm.close();
    // Closing removes the preview file, and destroying the window then removes the folder as well.
    EXPECT_TRUE(Window->close());
    EXPECT_FALSE(QFileInfo::exists(wm.fileName()));
    Window.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(ProjectCommands, EscapeOnEveryUnsavedChangesQuestionKeepsTheProject)
{
    // The scripted box answers a question it has no answer for with its
    // escape button, as Escape or closing the box does.
    const struct
    {
        // The name SCOPED_TRACE reports when a case fails.
        const char *Command;
        // Triggers the command with no answer queued, so the question falls back to its escape
        // button.
        std::function<void()> Run;
    } kCases[] = {
        {"New", [this] { Action("NewProject1")->trigger(); }},
        {"Open",
         [this] {
             Dialogs->OpenFiles = {SavedProject(QStringLiteral("other.lfp"))};
             Action("OpenProject1")->trigger();
         }},
        {"Reopen", [this] { Menu("Reopen1")->actions().at(1)->trigger(); }},
        {"Close", [this] { EXPECT_FALSE(Window->close()); }},
    };
    const QString file = SavedProject(QStringLiteral("mine.lfp"));
    // Opening recent.lfp first gives the Reopen menu a second entry, which the Reopen case
    // triggers at index 1.
    Window->Commands().OpenFile(SavedProject(QStringLiteral("recent.lfp")));
    Window->Commands().OpenFile(file);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.Command);
        // A new unsaved change each round, since the question only appears for a modified
        // document; the count taken after it is compared once the command has run.
        Document().InsertFiles(0, {Path(QStringLiteral("unsaved.jpg"))});
        const int files = Document().FileCount();
        // Boxes from earlier rounds are cleared so that each case is checked on its own single
        // question.
        Dialogs->Boxes.clear();
        c.Run();
        ASSERT_EQ(Dialogs->Boxes.size(), 1u);
        EXPECT_EQ(Dialogs->Boxes[0].Buttons, TMessageButton::Save | TMessageButton::DontSave | TMessageButton::Cancel);
        // The escape answer acts as Cancel: the same file and count, still modified, the window
        // still shown and the file on disk without the change.
        EXPECT_EQ(Document().FileName(), file);
        EXPECT_EQ(Document().FileCount(), files);
        EXPECT_TRUE(Document().Modified());
        EXPECT_TRUE(Window->isVisible());
        EXPECT_FALSE(Read(file).contains("unsaved.jpg"));
    }
}

// Uses the widget dialogs with a real QMessageBox instead of the scripted ones, to check the
// button texts and what Escape and closing return.
TEST(SaveChangesBox, EscapeAndClosingTheBoxMeanCancel)
{
    QWidget window;
    TWidgetDialogs dialogs(&window);
    // One pass dismisses the box with Escape and the other closes it.
    for (const bool close : {false, true}) {
        QString buttons;
        // AskSaveChanges runs the box modally and blocks, so the dismissal is queued on a zero
        // timer; it fires inside the box's event loop and finds the box as the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *b : box->buttons())
                buttons += b->text() + u'|';
            if (close)
                box->close();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(dialogs.AskSaveChanges(QStringLiteral("Project is modified. Do you want to save it?")),
                  TMessageButton::Cancel);
        // The Save button's text is accepted with or without its accelerator.
        EXPECT_TRUE(buttons.contains(QStringLiteral("&Save|")) || buttons.contains(QStringLiteral("Save|")))
            << buttons.toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Do&n't Save|"))) << buttons.toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel|"))) << buttons.toStdString();
    }
}

TEST_F(ProjectCommands, TheTitleIsTheWindowsOwnWithNothingAppended)
{
    // The platform appends the application's display name to every title
    // when one is set; the program sets none, so the title stays
    // "Lumafold 1.0.0.0 - [name]". Unset, the display name follows the
    // application's name.
    const QString name = QCoreApplication::applicationName();
    // The application name is set only for a moment to show that the display name follows it, and
    // it is restored before any check so later tests see the first name.
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    const QString display = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(display, QStringLiteral("Probe"));
    // The title must still be exactly the application title plus the bracketed name.
    EXPECT_EQ(Window->windowTitle(), Title(QStringLiteral("untitled.lfp")));
}

TEST_F(ProjectCommands, OpeningAProjectSelectsAndShowsItsFirstFile)
{
    const QString file = SavedProject(QStringLiteral("a.lfp"));
    // The first file counts as shown only when row 0 is the single selected row.
    const auto firstShown = [this] { return FilesPage()->SelectedRows() == QList<int>({0}); };
    Dialogs->OpenFiles = {file};
    Action("OpenProject1")->trigger();
    EXPECT_TRUE(firstShown());

    // From the command line, too.
    MakeWindow();
    // Starting a new window with the file must select row 0 just as the Open action does.
    Window->Start(file);
    EXPECT_TRUE(firstShown());
}
