/*
 * Drives whole builds through the main window's commands, with dialogs answered from a script.
 * SetUp prepares three pictures, a target folder that does not exist yet, and a saved project.
 * Build triggers an action and waits on TBuildRunner::finished. Tests queue replies in
 * Dialogs->Answers and act from Dialogs->OnBox, which runs while a build waits on a question, to
 * press Escape, close the window or click the cancel button mid-build. They then check the box
 * texts and kinds, the progress labels, the last result's outcome, the files in the target and the
 * URLs opened.
 */
#include "WindowTest.h"

#include "MediaSamples.h"
#include "app/commands/BuildRunner.h"
#include "app/pages/BuildPage.h"
#include "builder/BuildHost.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

// Building from the window: the build runs on its own thread while the
// window answers its questions in boxes and keeps taking Escape.
class BuildFromWindow : public TWindowTest
{
protected:
    // Runs before every test. It writes three 64 by 48 pictures under photos, inserts them at the
    // start of the file list, sets a target that does not exist yet, and saves the project to
    // album.lfp.
    void SetUp() override
    {
        TWindowTest::SetUp();
        QDir().mkpath(Path(QStringLiteral("photos")));
        for (const char *name : {"one.jpg", "two.jpg", "three.jpg"}) {
            const QString file = Path(QStringLiteral("photos/") + QLatin1String(name));
            MakePicture(file, 64, 48);
            fPhotos << file;
        }
        // Not created here, so a build first asks whether to create it. Tests that must skip that
        // question call mkpath on it first.
        Target = Path(QStringLiteral("site/gallery"));
        Document().InsertFiles(0, fPhotos);
        Document().SetValue(QStringLiteral("TargetDir"), Target);
        ProjectFile = Path(QStringLiteral("album.lfp"));
        // Saving gives the project a file, so builds do not offer the save dialog that the
        // untitled-project test expects.
        Document().SaveAs(ProjectFile);
    }

    // Runs a build command and waits for its end; false when it did not
    // start.
    bool Build(QAction *command)
    {
        // The spy is made before trigger, so a finished signal sent during trigger is still
        // recorded.
        QSignalSpy finished(&Window->Builder(), &TBuildRunner::finished);
        command->trigger();
        // Neither running nor finished means the command never started, as when an empty file list
        // is refused.
        if (!Window->Builder().Running() && finished.isEmpty())
            return false;
        // Waits up to 120000 ms; a build still going after that counts as a failure.
        if (finished.isEmpty() && !finished.wait(120000))
            return false;
        // A finished signal alone is not enough: the runner must also have stopped.
        return !Window->Builder().Running();
    }

    bool WaitUntilHidden()
    {
        // Polls up to 200 times at 10 ms, about two seconds. A close asked for during a build
        // returns false, and the window only hides later.
        for (int i = 0; i < 200 && Window->isVisible(); ++i)
            QTest::qWait(10);
        return !Window->isVisible();
    }

    QString Label(const char *name) const { return Find<QLabel>(name)->text(); }
    // The URL the gallery must be opened at: index.html inside Target, as a local file URL.
    QString IndexUrl() const { return QUrl::fromLocalFile(Target + QStringLiteral("/index.html")).toString(); }

    // The gallery folder set as TargetDir, below the test's own path; tests create it, build into
    // it, or block it.
    QString Target;
    QString ProjectFile;

private:
    QStringList fPhotos;
};

TEST_F(BuildFromWindow, BuildGalleryAsksShowsProgressAndOpensTheGallery)
{
    // Filled in while the target question is up, that is while the build is waiting on it, and
    // checked after the build ends.
    bool disabledWhileAsked = false;
    bool animating = false;
    bool closeRefused = false;
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        if (box.Text.startsWith(QStringLiteral("Target directory"))) {
            disabledWhileAsked = !Find("FilesTabSheet")->isEnabled() && !Window->menuBar()->isEnabled() &&
                                 !Action("Gallery1")->isEnabled() && !Find("BuildAllBtn")->isEnabled() &&
                                 Find("CancelBuildBtn")->isVisible();
            animating = Find("BuildAnimation")->isVisible();
            // Closing asks whether to cancel the build; No keeps both.
            closeRefused = !Window->close() && Window->isVisible();
        }
    };
    // OnBox runs before a box takes its answer. The close question raised inside it therefore
    // takes No first, and the target directory question then takes Yes.
    Dialogs->Answers = {TMessageButton::No, TMessageButton::Yes};
    Window->activateWindow();
    // The window is activated first, so focus starts inside it; the focus check after the build
    // depends on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    ASSERT_TRUE(Build(Action("Gallery1")));

    EXPECT_EQ(Window->ActivePage(), TMainForm::BuildPageIndex);
    // The keyboard is back on the page it was on when the build began.
    EXPECT_TRUE(Find<TBuildPage>("BuildTabSheet")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(Dialogs->Texts(),
              QStringList({QStringLiteral("Target directory does not exist. Do you want to create it?"),
                           QStringLiteral("A build is running. Do you want to cancel it and close the window?"),
                           QStringLiteral("Gallery was built successfully!")}));
    // Box 0 is the target question and box 2 the success message. Box 1 is the close question
    // raised in between.
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Dialogs->Boxes[2].Kind, TMessageKind::Information);
    EXPECT_TRUE(disabledWhileAsked);
    EXPECT_TRUE(animating);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(Dialogs->Unexpected, 0);

    // Three photos give three images, three thumbnails and three image pages, but only one
    // thumbnail page and one CSS file.
    EXPECT_EQ(Label("ImagesLabel"), QStringLiteral("Created 3/3 Images."));
    EXPECT_EQ(Label("ThumbsLabel"), QStringLiteral("Created 3/3 Thumbnails."));
    EXPECT_EQ(Label("ThumbPagesLabel"), QStringLiteral("Created 1/1 Thumbnail Pages."));
    EXPECT_EQ(Label("ImagePagesLabel"), QStringLiteral("Created 3/3 Image Pages."));
    EXPECT_EQ(Label("CSSLabel"), QStringLiteral("Created 1/1 CSS File."));
    EXPECT_EQ(Window->StatusText(0), StatusText(TBuildStatus::Ready));
    EXPECT_TRUE(QFileInfo::exists(Target + QStringLiteral("/index.html")));
    EXPECT_TRUE(QFileInfo::exists(Target + QStringLiteral("/main.css")));

    // Back to normal, the gallery in the browser, the project saved.
    EXPECT_TRUE(Pages()->isEnabled());
    EXPECT_TRUE(Action("Gallery1")->isEnabled());
    EXPECT_FALSE(Find("BuildAnimation")->isVisible());
    // ShowWhenReady keeps the project's default here, and exactly one URL is opened: the gallery's
    // index.
    ASSERT_EQ(Dialogs->Urls.size(), 1);
    EXPECT_EQ(Dialogs->Urls[0].toString(), IndexUrl());
    EXPECT_FALSE(Document().Modified());
    EXPECT_TRUE(Document().ImagesBuilt());
    EXPECT_TRUE(Document().ThumbsBuilt());
    // SetUp stored TargetDir without a trailing slash; after the build it ends with one.
    EXPECT_TRUE(Document().Project().TargetDir.endsWith(u'/'));
}

TEST_F(BuildFromWindow, EscapeAsksWhetherToCancelAndYesStopsTheBuild)
{
    // The target exists, so there is no create question. The Images1 build leaves images there for
    // the next build to find.
    QDir().mkpath(Target);
    ASSERT_TRUE(Build(Action("Images1")));
    Dialogs->Boxes.clear();
    // With OverwriteImages at 1, the next build asks about files it finds, as the overwrite box
    // checked below shows.
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));

    QString progressWhenAsked;
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        // The first question of the build: Escape is pressed meanwhile.
        if (box.Text.startsWith(QStringLiteral("File ")))
            QTest::keyClick(Window.get(), Qt::Key_Escape);
        if (box.Text == CancelQuestion())
            progressWhenAsked = Label("ImagesLabel");
    };
    // Both answers are Yes, so whichever question takes which, the file is overwritten and the
    // build is cancelled.
    Dialogs->Answers = {TMessageButton::Yes, TMessageButton::Yes};
    ASSERT_TRUE(Build(Action("Gallery1")));

    const QStringList texts = Dialogs->Texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("already exists. Do you want to overwrite it ?")));
    EXPECT_EQ(Dialogs->Boxes[0].Buttons,
              TMessageButton::Yes | TMessageButton::No | TMessageButton::YesToAll | TMessageButton::NoToAll);
    EXPECT_EQ(texts[1], CancelQuestion());
    // When the cancel question came, progress stood at the second of three images.
    EXPECT_EQ(progressWhenAsked, QStringLiteral("Creating Image - 2/3 ..."));
    EXPECT_EQ(Window->Builder().LastResult().Outcome, TBuildOutcome::Cancelled);
    // The earlier Images1 build completed, yet the cancelled build leaves ImagesBuilt false and no
    // index page.
    EXPECT_FALSE(Document().ImagesBuilt());
    EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral("/index.html")));
    // No success message; the window is usable again; the gallery's page is
    // still opened, as after any build that did not fail.
    EXPECT_TRUE(Pages()->isEnabled());
    EXPECT_EQ(Dialogs->Urls.size(), 1);
}

TEST_F(BuildFromWindow, EscapeAnsweredNoLetsTheBuildGoOn)
{
    QDir().mkpath(Target);
    // ShowWhenReady is off, so this build must open no URL, as the last check requires.
    Document().SetValue(QStringLiteral("ShowWhenReady"), QStringLiteral("0"));
    bool pressed = false;
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));
    ASSERT_TRUE(Build(Action("Images1")));
    Dialogs->Boxes.clear();
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        // pressed limits Escape to the first overwrite question, so only one cancel question is
        // asked.
        if (!pressed && box.Text.startsWith(QStringLiteral("File "))) {
            pressed = true;
            QTest::keyClick(Window.get(), Qt::Key_Escape);
        }
    };
    // Overwrite: Yes; cancel: No; then Yes to All for the rest.
    Dialogs->Answers = {TMessageButton::Yes, TMessageButton::No, TMessageButton::YesToAll};
    ASSERT_TRUE(Build(Action("Gallery1")));
    EXPECT_TRUE(Dialogs->Texts().contains(CancelQuestion()));
    EXPECT_EQ(Dialogs->Texts().last(), QStringLiteral("Gallery was built successfully!"));
    // Answering No to the cancel question leaves the outcome Done and ends with the success
    // message.
    EXPECT_EQ(Window->Builder().LastResult().Outcome, TBuildOutcome::Done);
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
}

TEST_F(BuildFromWindow, ATargetFolderThatCannotBeMadeIsReported)
{
    // A plain file named site stands where the target's parent folder must go, so creating
    // site/gallery fails.
    QFile blocker(Path(QStringLiteral("site")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Yes accepts creating the target, so the second box is the error about creating it.
    Dialogs->Answers = {TMessageButton::Yes};
    ASSERT_TRUE(Build(Action("Gallery1")));
    ASSERT_EQ(Dialogs->Boxes.size(), 2u);
    EXPECT_EQ(Dialogs->Boxes[1].Kind, TMessageKind::Error);
    EXPECT_TRUE(Dialogs->Boxes[1].Text.startsWith(QStringLiteral("Cannot create ")))
        << Dialogs->Boxes[1].Text.toStdString();
    EXPECT_TRUE(Pages()->isEnabled());
    EXPECT_TRUE(Window->menuBar()->isEnabled());
    // The failure leaves the file list untouched and no gallery opened.
    EXPECT_EQ(Document().FileCount(), 3);
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
}

TEST_F(BuildFromWindow, AnEmptyListIsRefusedBeforeAnythingRuns)
{
    Document().ClearFiles();
    // Triggered directly rather than through Build, which would only return false here. The
    // refusal comes before the runner starts.
    Action("Images1")->trigger();
    EXPECT_FALSE(Window->Builder().Running());
    EXPECT_EQ(Dialogs->Texts(), QStringList({QStringLiteral("Please select files first.")}));
    EXPECT_EQ(Window->ActivePage(), TMainForm::FilesPageIndex);
}

TEST_F(BuildFromWindow, AnUntitledProjectIsOfferedASaveThatMayBeCancelled)
{
    // NewProject1 leaves an untitled project. Its boxes and answers are cleared, so the save
    // dialog the build offers gets no file and only the build's own dialogs are counted.
    Action("NewProject1")->trigger();
    Dialogs->Boxes.clear();
    Dialogs->Answers.clear();
    // one.jpg was written by SetUp and is still on disk.
    Document().InsertFiles(0, {Path(QStringLiteral("photos/one.jpg"))});
    QDir().mkpath(Target);
    Document().SetValue(QStringLiteral("TargetDir"), Target);
    ASSERT_TRUE(Build(Action("Gallery1")));
    // One save dialog, proposing untitled.lfp. The build then goes on and succeeds while the
    // project stays without a file.
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].FileName, QStringLiteral("untitled.lfp"));
    EXPECT_EQ(Dialogs->Texts(), QStringList({QStringLiteral("Gallery was built successfully!")}));
    EXPECT_TRUE(Document().IsUntitled());
}

TEST_F(BuildFromWindow, BuildThumbnailsAloneSavesNothing)
{
    QDir().mkpath(Target);
    // Changing ThumbQuality marks the document modified. It must still be modified after a
    // thumbnails-only build, which saves nothing.
    Document().SetValue(QStringLiteral("ThumbQuality"), QStringLiteral("60"));
    ASSERT_TRUE(Build(Action("Thumbnails1")));
    EXPECT_EQ(Dialogs->Texts(), QStringList({QStringLiteral("Thumbnails were built successfully!")}));
    EXPECT_TRUE(Document().ThumbsBuilt());
    EXPECT_TRUE(Document().Modified());
    EXPECT_FALSE(Find("BuildAnimation")->isVisible());
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
}

TEST_F(BuildFromWindow, TheCancelButtonStopsTheBuildAndTheProgressSaysCancelled)
{
    QDir().mkpath(Target);
    ASSERT_TRUE(Build(Action("Images1")));
    // Between builds, the cancel button is hidden.
    EXPECT_TRUE(Find("CancelBuildBtn")->isHidden());
    Dialogs->Boxes.clear();
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));
    bool shown = false;
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        if (!shown && box.Text.startsWith(QStringLiteral("File "))) {
            // Recorded at the first overwrite question only: the cancel button must be visible and
            // enabled while the build waits, and is then clicked.
            shown = Find("CancelBuildBtn")->isVisible() && Find("CancelBuildBtn")->isEnabled();
            Find<QPushButton>("CancelBuildBtn")->click();
        }
    };
    // One answer, for the overwrite question the click was made from.
    Dialogs->Answers = {TMessageButton::Yes};
    ASSERT_TRUE(Build(Action("Gallery1")));
    EXPECT_TRUE(shown);
    // No question after the button: the user has said it.
    EXPECT_EQ(Dialogs->Texts().size(), 1) << Dialogs->Texts().join(u'|').toStdString();
    EXPECT_EQ(Window->Builder().LastResult().Outcome, TBuildOutcome::Cancelled);
    const QString images = Label("ImagesLabel");
    // The label states how many of the three images were built before stopping, without the test
    // fixing that number.
    EXPECT_TRUE(images.startsWith(QStringLiteral("Cancelled - ")) &&
                images.endsWith(QStringLiteral("/3 Images built.")))
        << images.toStdString();
    EXPECT_TRUE(Find("CancelBuildBtn")->isHidden());
    EXPECT_TRUE(Find("BuildAllBtn")->isEnabled());
}

TEST_F(BuildFromWindow, EscapeAnsweredYesAlsoShowsCancelled)
{
    QDir().mkpath(Target);
    ASSERT_TRUE(Build(Action("Images1")));
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));
    // No guard here, so Escape is pressed at every overwrite question this build asks.
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        if (box.Text.startsWith(QStringLiteral("File ")))
            QTest::keyClick(Window.get(), Qt::Key_Escape);
    };
    // Two Yes answers: one for the overwrite and one for the cancel question.
    Dialogs->Answers = {TMessageButton::Yes, TMessageButton::Yes};
    ASSERT_TRUE(Build(Action("Images1")));
    EXPECT_TRUE(Label("ImagesLabel").startsWith(QStringLiteral("Cancelled - "))) << Label("ImagesLabel").toStdString();
}

TEST_F(BuildFromWindow, ClosingTheWindowDuringABuildAsksToCancelItAndThenCloses)
{
    QDir().mkpath(Target);
    ASSERT_TRUE(Build(Action("Images1")));
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));
    // The document is marked unmodified after the setting change, before the build starts.
    Document().SetModified(false);
    Dialogs->Boxes.clear();
    bool closed = true;
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        if (box.Text.startsWith(QStringLiteral("File ")))
            closed = Window->close();
    };
    // The closing question is answered first (Yes), then the overwrite one;
    // should the project ask to be saved at the end, it is not.
    Dialogs->Answers = {TMessageButton::Yes, TMessageButton::Yes, TMessageButton::DontSave};
    ASSERT_TRUE(Build(Action("Gallery1")));
    EXPECT_FALSE(closed);
    ASSERT_GE(Dialogs->Boxes.size(), 2u);
    EXPECT_EQ(Dialogs->Boxes[1].Text,
              QStringLiteral("A build is running. Do you want to cancel it and close the window?"));
    EXPECT_EQ(Window->Builder().LastResult().Outcome, TBuildOutcome::Cancelled);
    // Polled, since the window hides only after the cancelled build finishes.
    EXPECT_TRUE(WaitUntilHidden());
    // A window going away opens no gallery page.
    EXPECT_TRUE(Dialogs->Urls.isEmpty());
}

TEST_F(BuildFromWindow, UpdateChangedFilesForecastsAndAsksBeforeRemovingOrphans)
{
    QDir().mkpath(Target);
    Document().SetValue(QStringLiteral("ShowWhenReady"), QStringLiteral("0"));
    // With OverwriteImages at 3, a second build over unchanged outputs makes nothing, as the
    // forecast checked below states.
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("3"));
    Action("Gallery1")->trigger(); // shows the Build page before it builds
    // The spy is made after trigger and still catches the signal, because the build runs on its
    // own thread and finishes while wait is running.
    QSignalSpy finished(&Window->Builder(), &TBuildRunner::finished);
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(Window->Builder().LastResult().Summary.ImagesBuilt, 3);
    // Nothing changed since: nothing to make.
    EXPECT_EQ(Label("ForecastLabel"), QStringLiteral("0 images, 0 thumbnails, 0 pages to make; 3 up to date"));

    // A photo leaves the list: its files are named and removed after Yes.
    Document().RemoveFiles({2});
    Dialogs->Boxes.clear();
    // Yes answers the question naming the orphaned files, so they are removed.
    Dialogs->Answers = {TMessageButton::Yes};
    ASSERT_TRUE(Build(Action("Gallery1")));
    // The two remaining photos are up to date, so no image is built again.
    EXPECT_EQ(Window->Builder().LastResult().Summary.ImagesBuilt, 0);
    const QStringList texts = Dialogs->Texts();
    ASSERT_GE(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("img/three.jpg"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Do you want to remove them?")));
    EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral("/img/three.jpg")));
    // two.jpg stays in the list, so its image is kept.
    EXPECT_TRUE(QFileInfo::exists(Target + QStringLiteral("/img/two.jpg")));
}
