/*
 * Tests the window's undo history, whose stack size Steps reads: each change made through a
 * control, a menu action or a document call adds one step, typing in one box adds one step per
 * setting, and the Undo1 and Redo1 actions move through the stack. State lists every setting and
 * every file entry as text, so comparing it before and after shows whether undo put everything
 * back. Other tests check the built flags after undo, the title mark against the saved state, and
 * that a new project empties the history.
 */
#include "FilesTestUtils.h"
#include "WindowTest.h"

#include "app/AppInfo.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ProjectHistory.h"
#include "app/files/FilesPage.h"
#include "controls/PictureButton.h"
#include "project/ProjectSettings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QUndoStack>

#include <functional>

// Undo and redo of the project from the Edit menu: one step per change,
// typing merged per setting, the built flags as they were.
class Undo : public TWindowTest
{
protected:
    TFilesPage *Page() const { return FilesPage(); }

    // Everything undo is to put back: every setting and every entry.
    QStringList State() const
    {
        QStringList state;
        // Each setting as name=value, read from the project through its setting descriptor.
        for (const TSetting &s : ProjectSettings())
            state << s.NameText() + u'=' + s.Get(Document().Project());
        // Each entry's fields joined by '|'; the two flip values are appended with no separator
        // between them.
        for (const TFileInfo &f : Document().Project().FilesList)
            state << f.FileName + u'|' + f.Description + u'|' + f.RTFDescription + u'|' + QString::number(f.Second) +
                         u'|' + QString::number(int(f.SecondSettings)) + u'|' + QString::number(f.Rotate) + u'|' +
                         QString::number(f.FlipHorz) + QString::number(f.FlipVert);
        return state;
    }

    // Paths f1 to fN with the suffix inside the test folder; the files are not created here.
    QStringList Files(int count, const QString &suffix = QStringLiteral(".jpg"))
    {
        QStringList files;
        for (int i = 1; i <= count; ++i)
            files << Path(QStringLiteral("f%1").arg(i) + suffix);
        return files;
    }

    // Undo and redo move the stack index and leave the count alone, so this grows only with new
    // changes.
    int Steps() const { return Window->History().Stack().count(); }
};

TEST_F(Undo, EveryKindOfChangeIsOneStepThatUndoAndRedoTakeBackAndForth)
{
    const QStringList jpegs = Files(3);
    for (const QString &f : jpegs)
        MakeJpeg(f, 40, 30);
    const QString movie = Path(QStringLiteral("clip.mp4"));
    const QString movie2 = Path(QStringLiteral("clip2.mp4"));
    // Each case names a change and the action making it; the loop rebuilds the same project before
    // each.
    const struct
    {
        const char *Change;
        std::function<void()> Run;
    } kCases[] = {
        {"add files",
         [&] {
             Dialogs->OpenFileLists = {{Path(QStringLiteral("new.jpg"))}};
             Page()->AddFilesBtn->click();
         }},
        {"remove",
         [&] {
             Page()->SelectRow(1);
             Page()->RemoveBtn->click();
         }},
        {"clear", [&] { Action("ClearFilesList1")->trigger(); }},
        {"move up",
         [&] {
             Page()->SelectRow(2);
             Page()->MoveUpBtn->click();
         }},
        {"sort", [&] { Page()->SortListBtn->click(); }},
        {"rotate",
         [&] {
             Page()->SelectRow(0);
             Page()->RotateLeftButton->click();
         }},
        {"flip",
         [&] {
             Page()->SelectRow(0);
             Page()->FlipVerticalButton->click();
         }},
        {"long description",
         [&] {
             TFileInfo entry = Document().File(0);
             entry.RTFDescription = QStringLiteral("{\\rtf1 x}");
             Document().SetFile(0, entry, TChangeReport::Modified);
         }},
        {"movie frame",
         [&] {
             // Row 3 is clip.mp4; choosing its last frame changes its settings.
             Page()->SelectRow(3);
             Page()->LastFrameRadio->click();
         }},
        {"apply to all",
         [&] {
             // Row 3's settings go to every media entry, which changes clip2.mp4 since its setting
             // was made ssLast.
             Page()->SelectRow(3);
             Page()->ApplyToAllMediaButton->click();
         }},
        {"check box", [&] { Find<QAbstractButton>("ShowTableCaption")->click(); }},
        {"colour template",
         [&] {
             auto *combo = Find<QComboBox>("TemplateCombo");
             ASSERT_GT(combo->count(), 1);
             // Index 0 then Down selects the second template by key press, which applies it.
             combo->setCurrentIndex(0);
             QTest::keyClick(combo, Qt::Key_Down);
         }},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.Change);
        // Cleared so starting a new project has no unsaved change to ask about.
        Document().SetModified(false);
        Window->Commands().NewProject();
        // f3, f1 and f2 inserted out of order so sorting changes the list, followed by the two
        // movies.
        Document().InsertFiles(0, {jpegs[2], jpegs[0], jpegs[1], movie, movie2});
        TFileInfo last = Document().File(4);
        last.SecondSettings = ssLast;
        Document().SetFile(4, last, TChangeReport::Images);
        // The project as a build left it.
        Document().Snapshot();
        // Marked built after the snapshot, so undo must bring both flags back.
        Document().SetBuilt(true, true);
        const QStringList before = State();
        const int steps = Steps();
        c.Run();
        const QStringList after = State();
        // ASSERT stops the test if a case changed nothing, since undoing no change proves nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(Steps(), steps + 1);
        ASSERT_TRUE(Action("Undo1")->isEnabled());
        Action("Undo1")->trigger();
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(Document().ImagesBuilt());
        EXPECT_TRUE(Document().ThumbsBuilt());
        ASSERT_TRUE(Action("Redo1")->isEnabled());
        Action("Redo1")->trigger();
        EXPECT_EQ(State(), after);
    }
}

TEST_F(Undo, TypingInOneBoxIsOneStepPerSetting)
{
    Window->ShowPage(TMainForm::OutputPageIndex);
    auto *target = Find<QLineEdit>("TargetDirEdit");
    auto *index = Find<QLineEdit>("IndexFile");
    ASSERT_TRUE(target->isEnabled() && index->isEnabled());
    const QString original = Document().Project().TargetDir;
    target->setFocus();
    target->selectAll();
    // Every key of the path merges into one TargetDir step, and the index file typing into a
    // second.
    QTest::keyClicks(target, QStringLiteral("/srv/www"));
    index->setFocus();
    index->selectAll();
    QTest::keyClicks(index, QStringLiteral("start"));
    EXPECT_EQ(Document().Project().TargetDir, QStringLiteral("/srv/www"));
    EXPECT_EQ(Steps(), 2);
    // The undo text names the setting of the top step.
    EXPECT_EQ(Action("Undo1")->text(), QStringLiteral("&Undo Change IndexFile"));

    Action("Undo1")->trigger();
    EXPECT_EQ(Document().Project().IndexFile, QStringLiteral("index"));
    EXPECT_EQ(index->text(), QStringLiteral("index"));
    EXPECT_EQ(Document().Project().TargetDir, QStringLiteral("/srv/www"));
    Action("Undo1")->trigger();
    EXPECT_EQ(Document().Project().TargetDir, original);
    EXPECT_EQ(target->text(), original);
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    Action("Redo1")->trigger();
    EXPECT_EQ(target->text(), QStringLiteral("/srv/www"));
}

TEST_F(Undo, ShortDescriptionsTypedAreOneStepPerFile)
{
    Document().InsertFiles(0, Files(2));
    Page()->SelectRow(0);
    // Typing in the description box of the selected entry; each entry gets its own step.
    QTest::keyClicks(Page()->FileDescription, QStringLiteral("Beach"));
    Page()->SelectRow(1);
    QTest::keyClicks(Page()->FileDescription, QStringLiteral("Dunes"));
    const int steps = Steps();
    Action("Undo1")->trigger();
    EXPECT_EQ(Document().File(1).Description, QString());
    EXPECT_EQ(Document().File(0).Description, QStringLiteral("Beach"));
    // The box follows the undone value of the selected entry, row 1.
    EXPECT_EQ(Page()->FileDescription->text(), QString());
    Action("Undo1")->trigger();
    EXPECT_EQ(Document().File(0).Description, QString());
    EXPECT_EQ(Steps(), steps);
}

TEST_F(Undo, AChangeUndoneAfterABuildLeavesNothingMarkedBuilt)
{
    Document().InsertFiles(0, Files(2));
    Document().Snapshot();
    Document().SetBuilt(true, true);
    // Files(3).mid(2) is just f3.jpg, appended as a third entry.
    Document().InsertFiles(2, Files(3).mid(2));
    EXPECT_FALSE(Document().ThumbsBuilt());
    // A build of the changed project: its outputs match the change.
    Document().Snapshot();
    Document().SetBuilt(true, true);
    // Undo returns to two entries, but the last build was of three, so neither flag comes back;
    // redo is expected to leave them cleared too.
    Action("Undo1")->trigger();
    EXPECT_FALSE(Document().ImagesBuilt());
    EXPECT_FALSE(Document().ThumbsBuilt());
    Action("Redo1")->trigger();
    EXPECT_FALSE(Document().ImagesBuilt());
    EXPECT_FALSE(Document().ThumbsBuilt());
}

TEST_F(Undo, SavingMarksTheCleanStateAndTheTitleFollowsIt)
{
    const QString file = Path(QStringLiteral("album.lfp"));
    // The save dialog returns album.lfp, as the project has no file name yet.
    Dialogs->SaveFiles = {file};
    Document().InsertFiles(0, Files(1));
    Action("SaveProject1")->trigger();
    const QString clean = AppTitle() + QStringLiteral(" - [") + file + u']';
    EXPECT_EQ(Window->windowTitle(), clean);
    Document().InsertFiles(1, Files(2));
    EXPECT_EQ(Window->windowTitle(), clean + QStringLiteral(" *"));
    Action("Undo1")->trigger();
    EXPECT_EQ(Window->windowTitle(), clean);
    // A second undo goes before the saved state and marks the title again.
    Action("Undo1")->trigger();
    EXPECT_EQ(Window->windowTitle(), clean + QStringLiteral(" *"));
    Action("Redo1")->trigger();
    EXPECT_EQ(Window->windowTitle(), clean);
}

TEST_F(Undo, ANewOrOpenedProjectStartsWithNothingToUndo)
{
    Document().InsertFiles(0, Files(1));
    EXPECT_TRUE(Action("Undo1")->isEnabled());
    // Inserting left an unsaved change, so the new project asks; DontSave discards it.
    Dialogs->Answers = {TMessageButton::DontSave};
    Action("NewProject1")->trigger();
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    EXPECT_FALSE(Action("Redo1")->isEnabled());
    EXPECT_EQ(Steps(), 0);
}

TEST_F(Undo, ClearListSaysUndoBringsTheListBack)
{
    Document().InsertFiles(0, Files(3));
    // Clearing the list asks no question; the status bar points to undo instead.
    Page()->ClearListBtn->click();
    EXPECT_EQ(Document().FileCount(), 0);
    EXPECT_TRUE(Dialogs->Boxes.empty());
    EXPECT_TRUE(Window->statusBar()->currentMessage().contains(QStringLiteral("Undo (Ctrl+Z)")));
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Document().FileCount(), 3);
    // The list is back with a row selected.
    EXPECT_EQ(Page()->SelectedRows().size(), 1);
}

TEST_F(Undo, UndoAfterTheFilesChangedOnDiskPutsTheListBack)
{
    const QStringList files = Files(2);
    for (const QString &f : files)
        MakeJpeg(f, 40, 30);
    Document().InsertFiles(0, files);
    Page()->SelectRow(1);
    Page()->RemoveBtn->click();
    // After the removal and before undo, one file is deleted and the other made unreadable.
    QFile::remove(files[1]);
    MakeJunk(files[0]);
    Action("Undo1")->trigger();
    ASSERT_EQ(Document().FileCount(), 2);
    EXPECT_EQ(Document().File(1).FileName, files[1]);
    // The preview must still finish with one file missing and one unreadable.
    EXPECT_TRUE(WaitForPreview(Page()));
    Action("Redo1")->trigger();
    EXPECT_EQ(Document().FileCount(), 1);
    EXPECT_TRUE(WaitForPreview(Page()));
}
