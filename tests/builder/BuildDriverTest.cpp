/*
 * Runs the build driver end to end on real pictures. The fixture draws four solid-colour JPEGs
 * with libvips into a source folder and loads a project that resizes them into an output folder,
 * two thumbnails to a page. Run hands the document, a command and a TTestBuildHost to RunBuild,
 * wiring the host's cancel flag into the options. Each test then reads the result's outcome and
 * entries, the files written, the messages the host recorded and the document's built flags.
 * ExpectLinksResolve checks that the written pages link only to files that exist.
 */
#include "BuildTestHost.h"
#include "MediaSamples.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <vips/vips8>

#include <deque>
#include <tuple>

namespace {

// Holds the temporary folder, the document under build and a default host for tests that need no
// scripted answers.
class BuildDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        TProject project;
        QDir().mkpath(Src());
        QDir().mkpath(Target());
        // One colour per picture. Widths shrink by 20 from 320 and every picture is 240 high: 320,
        // 300, 280 and 260 wide.
        const int colours[][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {220, 220, 40}};
        for (int i = 0; i < 4; ++i) {
            const QString path = Src() + QStringLiteral("/photo%1.jpg").arg(i + 1);
            // A black image of that size is made constant-coloured by new_from_image with one
            // value per band, then cast to 8-bit so it can be saved as JPEG.
            vips::VImage img =
                vips::VImage::black(320 - 20 * i, 240)
                    .new_from_image({double(colours[i][0]), double(colours[i][1]), double(colours[i][2])});
            img.cast(VIPS_FORMAT_UCHAR).jpegsave(path.toUtf8().constData());
            project.FilesList.emplace_back(path);
        }
        project.TargetDir = Target();
        project.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        project.ResizeImages = true;
        // Images are resized within 200 by 150; the tests expect every image 150 high and 200 as
        // the widest width, from photo1's 320 by 240.
        project.ImageWidth = 200;
        project.ImageHeight = 150;
        project.ThumbWidth = 60;
        project.ThumbHeight = 60;
        // Two columns by one row give two thumbnails a page, so four files make index.html and
        // page2.html.
        project.TableCols = 2;
        project.TableRows = 1;
        project.ShowWhenReady = true;
        // Reset loads the project; the tests then change settings by name through Set, which calls
        // the document's SetValue.
        fDoc.Reset(project);
    }

    void Set(const char *name, const QString &value) { fDoc.SetValue(QLatin1String(name), value); }
    const TProject &Project() const { return fDoc.Project(); }

    // Points the options' Cancel at the host's flag, so a host that cancels is seen by the build.
    TBuildResult Run(TBuildCommand command, TTestBuildHost &host, TBuildOptions options = {})
    {
        options.Cancel = &host.Cancel;
        return RunBuild(fDoc, command, host, options);
    }
    // Builds with the fixture's host and default options.
    TBuildResult Run(TBuildCommand command) { return Run(command, fHost); }

    QString Src() const { return fDir.filePath(QStringLiteral("src")); }
    QString Target() const { return fDir.filePath(QStringLiteral("out")); }
    // Output paths are joined with '/', the same separator the pages' links use.
    QString Out(const QString &rel) const { return Target() + u'/' + rel; }

    // Every href and src of every page that is not an address elsewhere
    // names a file of the gallery.
    void ExpectLinksResolve()
    {
        // Captures each double-quoted href or src value; single-quoted or unquoted values are not
        // looked at.
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
        int checked = 0;
        // Only the .html files directly inside the target are read, and their links are resolved
        // relative to the target.
        QDirIterator it(Target(), {QStringLiteral("*.html")}, QDir::Files);
        while (it.hasNext()) {
            const QString page = it.next();
            QFile f(page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromLatin1(f.readAll());
            for (auto m = link.globalMatch(text); m.hasNext();) {
                const QString ref = m.next().captured(1);
                // Empty links, anchors, addresses with a scheme, and script or mail links do not
                // name gallery files.
                if (ref.isEmpty() || ref.startsWith(u'#') || ref.contains(QLatin1String("://")) ||
                    ref.startsWith(QLatin1String("javascript:")) || ref.startsWith(QLatin1String("mailto:")))
                    continue;
                // Percent-decoded first, so a link to "my%20photo.jpg" is looked for as "my
                // photo.jpg".
                EXPECT_TRUE(QFileInfo::exists(Out(QUrl::fromPercentEncoding(ref.toUtf8()))))
                    << page.toStdString() << " links " << ref.toStdString();
                ++checked;
            }
        }
        // At least one link must be checked, so a run that wrote no pages or no links fails
        // instead of passing.
        EXPECT_GT(checked, 0);
    }

    QTemporaryDir fDir;
    TProjectDocument fDoc;
    TTestBuildHost fHost;
};

TEST_F(BuildDriverTest, GalleryEndToEnd)
{
    const TBuildResult result = Run(TBuildCommand::Gallery);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Done);
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join(u'\n').toStdString();
    // The success message is the only information shown.
    EXPECT_EQ(fHost.Infos, QStringList{QStringLiteral("Gallery was built successfully!")});
    for (const char *f : {"img/photo1.jpg", "img/photo4.jpg", "thumbs/tn_photo1.jpg", "thumbs/tn_photo4.jpg",
                          "index.html", "page2.html", "photo1.html", "photo4.html", "main.css"})
        EXPECT_TRUE(QFileInfo::exists(Out(QLatin1String(f)))) << f;
    // One entry per source file, in list order.
    ASSERT_EQ(result.Entries.size(), 4u);
    EXPECT_EQ(result.Entries[0].Output.ImageWidth, 200);
    EXPECT_EQ(result.Entries[0].Image, TEntryState::Built);
    EXPECT_EQ(result.Entries[3].Thumb, TEntryState::Built);
    // The widest output image is photo1's 320 pixels resized to 200.
    EXPECT_EQ(result.MaxImageWidth, 200);
    EXPECT_EQ(fHost.Statuses.first(), QStringLiteral("Status: Processing Image..."));
    EXPECT_EQ(fHost.Statuses.last(), QStringLiteral("Status: Ready"));
    EXPECT_TRUE(fHost.Progress.contains(QStringLiteral("1:4/4!")));
    EXPECT_TRUE(fHost.Progress.contains(QStringLiteral("2:4/4!")));
    // ShowWhenReady is on, so the result names the first index page to open.
    EXPECT_EQ(result.PageToOpen, Out(QStringLiteral("index.html")));
    EXPECT_TRUE(QFileInfo::exists(Project().FileName)); // saved
    EXPECT_FALSE(fDoc.Modified());
    EXPECT_TRUE(fDoc.ImagesBuilt());
    EXPECT_TRUE(fDoc.ThumbsBuilt());
    ExpectLinksResolve();
}

// A slideshow gallery makes neither thumbnails nor a page per image.
TEST_F(BuildDriverTest, SlideShowAndDirectImageLinks)
{
    Set("imSlideShow", QStringLiteral("-1"));
    EXPECT_EQ(Run(TBuildCommand::Gallery).Outcome, TBuildOutcome::Done);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("thumbs/tn_photo1.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("photo1.html"))));

    // The output is cleared, so no file from the first build can satisfy the checks of the second.
    QDir(Target()).removeRecursively();
    QDir().mkpath(Target());
    Set("imSlideShow", QStringLiteral("0"));
    // Thumbnails that link straight to the images leave out the image pages, and every remaining
    // link still resolves.
    Set("thLinkToImages", QStringLiteral("-1"));
    EXPECT_EQ(Run(TBuildCommand::Gallery).Outcome, TBuildOutcome::Done);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("photo1.html"))));
    ExpectLinksResolve();
}

TEST_F(BuildDriverTest, CancelDuringThumbnails)
{
    // The host asks to cancel before the second thumbnail and confirms with its one scripted
    // answer.
    fHost.CancelBefore(TProgressKind::Thumbs, 2);
    fHost.CancelAnswers = {true};
    const TBuildResult result = Run(TBuildCommand::Gallery);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Cancelled);
    EXPECT_TRUE(fHost.Questions.contains(QStringLiteral("Do you want to cancel the job?")));
    // The image stage finished and the thumbnail stage did not, and neither pages nor the style
    // sheet were written.
    EXPECT_TRUE(fDoc.ImagesBuilt());
    EXPECT_FALSE(fDoc.ThumbsBuilt());
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("main.css"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
    // Each thumbnail was made with its image, from the same decode.
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("thumbs/tn_photo1.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("thumbs/tn_photo2.jpg"))));
    EXPECT_TRUE(fHost.Infos.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Project().FileName));
    EXPECT_FALSE(result.PageToOpen.isEmpty()); // the index page is still shown
}

TEST_F(BuildDriverTest, CancelAnsweredNoGoesOn)
{
    // Answering no to the cancel question lets the build finish every stage.
    fHost.CancelBefore(TProgressKind::Images, 2);
    fHost.CancelAnswers = {false};
    EXPECT_EQ(Run(TBuildCommand::Gallery).Outcome, TBuildOutcome::Done);
    EXPECT_TRUE(fHost.Questions.contains(QStringLiteral("Do you want to cancel the job?")));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("img/photo2.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("main.css"))));
}

TEST_F(BuildDriverTest, ExistingFilesChoice)
{
    {
        // A first build with its own host puts the images in place and leaves fHost's records
        // untouched.
        TTestBuildHost host;
        ASSERT_EQ(Run(TBuildCommand::Images, host).Outcome, TBuildOutcome::Done);
    }
    // Mark every output image so a rebuilt one is told from a kept one.
    auto mark = [&](int i) {
        QFile f(Out(QStringLiteral("img/photo%1.jpg").arg(i)));
        f.open(QIODevice::Append);
        f.write("KEPT");
    };
    auto kept = [&](int i) {
        QFile f(Out(QStringLiteral("img/photo%1.jpg").arg(i)));
        f.open(QIODevice::ReadOnly);
        return f.readAll().endsWith("KEPT");
    };
    using A = TOverwriteAnswer;
    // Per choice: the scripted overwrite answers, which of the four files stay as they were, and
    // how many questions are asked. With No, Yes, YesToAll, photo1 is kept, photo2 is rebuilt and
    // photo3 is answered for all, so photo4 needs no question: 3 asked. With Yes, NoToAll, photo1
    // is rebuilt and the rest are kept after 2 questions.
    struct Case
    {
        TExistingFiles choice;
        std::deque<A> answers;
        std::vector<bool> keptAfter;
        int questions;
    } cases[] = {
        {efOverwrite, {}, {false, false, false, false}, 0},
        {efSkip, {}, {true, true, true, true}, 0},
        {efAsk, {A::No, A::Yes, A::YesToAll}, {true, false, false, false}, 3},
        {efAsk, {A::Yes, A::NoToAll}, {false, true, true, true}, 2},
    };
    for (const Case &c : cases) {
        // Every case re-marks all four files, since the case before may have rebuilt some of them.
        for (int i = 1; i <= 4; ++i)
            mark(i);
        TTestBuildHost host;
        host.Overwrite = c.answers;
        TBuildOptions options;
        options.ExistingFiles = c.choice;
        const TBuildResult result = Run(TBuildCommand::Images, host, options);
        ASSERT_EQ(result.Outcome, TBuildOutcome::Done);
        EXPECT_EQ(host.Questions.size(), c.questions) << "choice " << c.choice;
        ASSERT_EQ(result.Entries.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(kept(i + 1), c.keptAfter[size_t(i)]) << "choice " << c.choice << " file " << i + 1;
            // Each entry's state must agree with the marker found on disk.
            EXPECT_EQ(result.Entries[size_t(i)].Image, c.keptAfter[size_t(i)] ? TEntryState::Kept : TEntryState::Built);
            // Kept files still give their sizes.
            EXPECT_EQ(result.Entries[size_t(i)].Output.ImageHeight, 150);
        }
        // The widest width stays 200 even when every image is kept, so sizes are read from the
        // kept files.
        EXPECT_EQ(result.MaxImageWidth, 200);
        // A build that kept every image says that it built none.
        EXPECT_EQ(host.Infos, QStringList{c.choice == efSkip
                                              ? QStringLiteral("No image was built: every image was kept as it was.")
                                              : QStringLiteral("Images were built successfully!")})
            << "choice " << c.choice;
    }
}

TEST_F(BuildDriverTest, VanishedAndUnreadableSources)
{
    // Photo2 gets descriptions and is then deleted; photo3 is overwritten with bytes that are not
    // a picture.
    TFileInfo described = fDoc.File(1);
    described.Description = QStringLiteral("Harbour at dawn");
    described.RTFDescription = QStringLiteral("{\\rtf1 Taken from the pier.\\par}");
    fDoc.SetFile(1, described, TChangeReport::None);
    QFile::remove(Src() + QStringLiteral("/photo2.jpg"));
    QFile broken(Src() + QStringLiteral("/photo3.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("this is no picture");
    broken.close();

    const TBuildResult result = Run(TBuildCommand::Gallery);
    // The unreadable picture fails the build, while the vanished one is reported in DroppedFiles.
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    ASSERT_EQ(result.Entries.size(), 4u);
    EXPECT_TRUE(result.Entries[1].Vanished);
    EXPECT_EQ(result.Entries[2].Image, TEntryState::Failed);
    EXPECT_EQ(result.Summary.DroppedFiles, QStringList{Src() + QStringLiteral("/photo2.jpg")});
    // Left out of the gallery, kept in the project with its descriptions:
    // its drive may only be unplugged.
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("photo2.html"))));
    ASSERT_EQ(fDoc.FileCount(), 4);
    TProject saved;
    saved.Open(Project().FileName);
    ASSERT_EQ(saved.FilesList.size(), 4u);
    EXPECT_EQ(saved.FilesList[1].FileName, described.FileName);
    EXPECT_EQ(saved.FilesList[1].Description, described.Description);
    EXPECT_EQ(saved.FilesList[1].RTFDescription, described.RTFDescription);
    // Only photo3 raises an error; the vanished file raises none.
    ASSERT_EQ(fHost.Errors.size(), 1);
    EXPECT_TRUE(fHost.Errors.first().contains(QStringLiteral("photo3.jpg"))) << fHost.Errors.first().toStdString();
    EXPECT_TRUE(fHost.Infos.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("img/photo3.jpg"))));
    // The pages still link every entry.
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("photo3.html"))));
}

TEST_F(BuildDriverTest, TargetFolderChecks)
{
    // Blank target.
    Set("TargetDir", QStringLiteral("   "));
    EXPECT_EQ(Run(TBuildCommand::Gallery).Outcome, TBuildOutcome::Cancelled);
    EXPECT_TRUE(fHost.Errors.contains(QStringLiteral("Please choose target directory first.")));

    // Missing target, creation declined: nothing written.
    QDir(Target()).removeRecursively();
    Set("TargetDir", Target());
    TTestBuildHost declined;
    // The question whether to create the missing folder is answered no.
    declined.YesNo = {false};
    EXPECT_EQ(Run(TBuildCommand::Gallery, declined).Outcome, TBuildOutcome::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(Target()));

    // A target below a plain file cannot be created; the message says why.
    QFile file(fDir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder below a plain file cannot be created, and the error must name the file in the way.
    const QString below = fDir.filePath(QStringLiteral("plain/gallery"));
    Set("TargetDir", below);
    TTestBuildHost yes;
    yes.YesNo = {true};
    EXPECT_EQ(Run(TBuildCommand::Gallery, yes).Outcome, TBuildOutcome::Failed);
    ASSERT_FALSE(yes.Errors.isEmpty());
    EXPECT_TRUE(
        yes.Errors.first().startsWith(QStringLiteral("Cannot create ") + fDir.filePath(QStringLiteral("plain"))))
        << yes.Errors.first().toStdString();
    EXPECT_TRUE(yes.Errors.first().endsWith(QStringLiteral(": a file of that name is in the way")))
        << yes.Errors.first().toStdString();
    // The stored target now ends with the separator.
    EXPECT_EQ(Project().TargetDir, below + QDir::separator());

    // A target setting that names a file: the cause, not a question
    // whether to create a folder that "does not exist".
    Set("TargetDir", fDir.filePath(QStringLiteral("plain")));
    TTestBuildHost onFile;
    onFile.YesNo = {true};
    EXPECT_EQ(Run(TBuildCommand::Gallery, onFile).Outcome, TBuildOutcome::Failed);
    // No question is asked: the file is the reason, reported as the one error.
    EXPECT_TRUE(onFile.Questions.isEmpty()) << onFile.Questions.join(u'\n').toStdString();
    EXPECT_EQ(onFile.Errors, QStringList{QStringLiteral("Cannot create ") + fDir.filePath(QStringLiteral("plain")) +
                                         QStringLiteral("/: a file of that name is in the way")});

    // Folder settings that climb out of the target are refused.
    Set("TargetDir", Target());
    // An image folder climbing out of the target fails the build and creates nothing outside it.
    Set("iFolder", QStringLiteral("../escape/"));
    TTestBuildHost escape;
    escape.YesNo = {true};
    EXPECT_EQ(Run(TBuildCommand::Gallery, escape).Outcome, TBuildOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath(QStringLiteral("escape"))));
}

TEST_F(BuildDriverTest, NumberedNamesFollowTheListWhenASourceVanished)
{
    // Numbered names depend on the position in the list: images, thumbnails
    // and pages must all use the positions after the vanished file left.
    Set("iRenameIndex", QString::number(rmNumbered));
    Set("thRenameIndex", QString::number(rmNumbered));
    // Removing photo2 moves photo3 and photo4 up one place in the numbering.
    QFile::remove(Src() + QStringLiteral("/photo2.jpg"));
    const TBuildResult result = Run(TBuildCommand::Gallery);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Done);
    QList<int> widths;
    for (const TEntryResult &entry : result.Entries) {
        if (entry.Vanished)
            continue;
        const QString image = Out(QStringLiteral("img/") + entry.Output.ImageName);
        ASSERT_TRUE(QFileInfo::exists(image)) << image.toStdString();
        // The file under an entry's name is that entry's own picture.
        EXPECT_EQ(vips::VImage::new_from_file(image.toUtf8().constData()).width(), entry.Output.ImageWidth);
        widths << entry.Output.ImageWidth;
    }
    // Three entries remain. Photo3 and photo4 resize to different widths (sources 280 and 260 wide
    // at 150 high give 175 and about 163), so a name swapped between them would show.
    ASSERT_EQ(widths.size(), 3);
    EXPECT_NE(widths.at(1), widths.at(2));
    ExpectLinksResolve();
}

TEST_F(BuildDriverTest, SourceVanishedBetweenStages)
{
    // Images are built from all four sources, then photo2 is deleted before the thumbnail stage.
    ASSERT_EQ(Run(TBuildCommand::Images).Outcome, TBuildOutcome::Done);
    QFile::remove(Src() + QStringLiteral("/photo2.jpg"));
    const TBuildResult result = Run(TBuildCommand::Thumbs);
    ASSERT_EQ(result.Outcome, TBuildOutcome::Done);
    ASSERT_EQ(result.Entries.size(), 4u);
    EXPECT_TRUE(result.Entries[1].Vanished);
    // Every remaining entry keeps its own names and sizes.
    for (int i : {0, 2, 3}) {
        // tn_photo1, tn_photo3 and tn_photo4: the names follow the sources, not the shifted
        // positions.
        EXPECT_EQ(result.Entries[size_t(i)].Output.ThumbName, QStringLiteral("tn_photo%1.jpg").arg(i + 1));
        EXPECT_EQ(result.Entries[size_t(i)].Thumb, TEntryState::Built);
        EXPECT_GT(result.Entries[size_t(i)].Output.ThumbWidth, 0);
    }
}

TEST_F(BuildDriverTest, MovieCopies)
{
    // Only real movies are copied (see PublishedFilesTest).
    auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QDir().mkpath(Src() + QStringLiteral("/a"));
    QDir().mkpath(Src() + QStringLiteral("/b"));
    QDir().mkpath(Target());
    // Both clips are named clip.mp4 and so map to the same output file; own.mp4 is already in the
    // output folder and is listed as a source too.
    if (!MakeMovie(Src() + QStringLiteral("/a/clip.mp4"), 64, 48) ||
        !MakeMovie(Src() + QStringLiteral("/b/clip.mp4"), 32, 24) || !MakeMovie(Out(QStringLiteral("own.mp4")), 40, 30))
        GTEST_SKIP() << "no ffmpeg to make movies with";
    // The later clip in the list is the one a serial build leaves in the output.
    const QByteArray later = read(Src() + QStringLiteral("/b/clip.mp4"));
    const QByteArray own = read(Out(QStringLiteral("own.mp4")));
    fDoc.ClearFiles();
    fDoc.InsertFiles(0, {Src() + QStringLiteral("/a/clip.mp4"), Src() + QStringLiteral("/b/clip.mp4"),
                         Out(QStringLiteral("own.mp4"))});
    Set("imCopyVideoFiles", QStringLiteral("-1"));

    TBuildOptions options;
    // Two jobs, so the copies may run in parallel, and the result must still match the serial
    // order.
    options.Jobs = 2;
    // The outcome is not checked; only the copied files are.
    Run(TBuildCommand::Images, fHost, options);
    QFile copy(Out(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), later); // as a serial build leaves it
    QFile kept(Out(QStringLiteral("own.mp4")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), own); // not copied onto itself
}

TEST_F(BuildDriverTest, ThumbnailsIgnoreOutputImagesOfChangedSettings)
{
    // Stretched output images, then the setting changes before the
    // thumbnails: they must come from the sources, not the stale images.
    Set("KeepImagesAspect", QStringLiteral("0"));
    Set("ImageWidth", QStringLiteral("300"));
    Set("ImageHeight", QStringLiteral("100"));
    ASSERT_EQ(Run(TBuildCommand::Images).Outcome, TBuildOutcome::Done);
    Set("KeepImagesAspect", QStringLiteral("-1"));
    // Changing the aspect setting clears the images-built flag.
    EXPECT_FALSE(fDoc.ImagesBuilt());
    // Thumbnails are built while the stretched images are still on disk.
    const TBuildResult stale = Run(TBuildCommand::Thumbs);
    ASSERT_EQ(stale.Outcome, TBuildOutcome::Done);

    // With the output gone, thumbnails can only come from the sources; the one question, whether
    // to create the target, is answered yes.
    QDir(Target()).removeRecursively();
    TTestBuildHost host;
    host.YesNo = {true};
    const TBuildResult fresh = Run(TBuildCommand::Thumbs, host);
    ASSERT_EQ(fresh.Outcome, TBuildOutcome::Done);
    // Equal heights show that the first thumbnails came from the sources too; from the 3:1
    // stretched images they would be flatter.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(stale.Entries[i].Output.ThumbHeight, fresh.Entries[i].Output.ThumbHeight) << i;
}

TEST_F(BuildDriverTest, RelativeTargetFolderIsTakenOnceAndTheCurrentFolderStays)
{
    const QString previous = QDir::currentPath();
    // The relative target is resolved against this current folder.
    ASSERT_TRUE(QDir::setCurrent(fDir.path()));
    Set("TargetDir", QStringLiteral("rel"));
    // One yes, for the question whether to create the missing folder.
    fHost.YesNo = {true};
    const TBuildResult result = Run(TBuildCommand::Gallery);
    // The current folder is read and restored before any check, so a failure does not leave it
    // changed for later tests.
    const QString current = QDir::currentPath();
    QDir::setCurrent(previous);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Done);
    EXPECT_EQ(current, fDir.path());
    EXPECT_EQ(fHost.Questions.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("rel/index.html"))));
    EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("rel/img/photo1.jpg"))));
    // There is no rel inside rel: the relative path was resolved once, not again after a change of
    // folder.
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath(QStringLiteral("rel/rel"))));
    // The document now holds the absolute target.
    EXPECT_TRUE(QDir::isAbsolutePath(Project().TargetDir));
}

TEST_F(BuildDriverTest, OneSnapshotBuildsTheSameWhileTheDocumentChanges)
{
    // The request is a snapshot of the document taken at this point.
    const TBuildRequest request = MakeBuildRequest(fDoc, {});
    // The window goes on editing while the build runs.
    Set("ThumbWidth", QStringLiteral("30"));
    Set("iPrefix", QStringLiteral("x_"));
    // Removes photo1 from the document only.
    fDoc.RemoveFiles({0});

    TTestBuildHost first, second;
    // Both builds use the same snapshot with separate hosts; the second runs over the first one's
    // output.
    const TBuildResult a = RunBuildCommand(request, TBuildCommand::Gallery, first);
    const TBuildResult b = RunBuildCommand(request, TBuildCommand::Gallery, second);
    ASSERT_EQ(a.Outcome, TBuildOutcome::Done);
    ASSERT_EQ(b.Outcome, TBuildOutcome::Done);
    // Still four entries: the removal came after the snapshot.
    ASSERT_EQ(a.Entries.size(), 4u);
    ASSERT_EQ(b.Entries.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TOutputEntry &x = a.Entries[i].Output;
        const TOutputEntry &y = b.Entries[i].Output;
        EXPECT_EQ(x.ImageName, y.ImageName);
        EXPECT_EQ(x.ThumbName, y.ThumbName);
        EXPECT_EQ(std::tie(x.ImageWidth, x.ImageHeight, x.ThumbWidth, x.ThumbHeight),
                  std::tie(y.ImageWidth, y.ImageHeight, y.ThumbWidth, y.ThumbHeight));
        EXPECT_EQ(x.ImageName, QStringLiteral("photo%1.jpg").arg(i + 1)); // not the edited prefix
        EXPECT_GE(std::max(x.ThumbWidth, x.ThumbHeight), 60);             // nor the edited width
    }
    // Both runs report the same progress.
    EXPECT_EQ(first.Progress, second.Progress);
    EXPECT_EQ(fDoc.FileCount(), 3); // the document keeps its own edits
    EXPECT_EQ(Project().ThumbWidth, 30);
}

} // namespace
