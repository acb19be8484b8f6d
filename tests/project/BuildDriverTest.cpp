/*
 * Runs TGalleryBuilder end to end on real JPEGs made with libvips, talking to a scripted BuildHost
 * instead of a user. The fixture writes four solid-coloured photos of different widths and points
 * a project at them, with resizing, small thumbnails and two thumbnails per page. TScriptedHost
 * logs each progress report, question, message and opened path. It answers yes/no and overwrite
 * questions from queues and can report one cancel request at a chosen report count. The tests
 * check the outcome, which files exist in the target folder, the sizes in Outputs, the project's
 * file lists, and that every local link in the pages names an existing file.
 */
#include "project/BuildDriver.h"
#include "project/Project.h"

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

namespace {

// A host that records what the build shows and answers from a script.
class TScriptedHost : public BuildHost
{
public:
    // Each report is logged as "kind:current/total", with "!" added when done; for example, the
    // end of stage 1 over four pictures is "1:0/4!".
    void ShowProgress(int kind, int current, int total, bool done) override
    {
        Progress << QStringLiteral("%1:%2/%3%4")
                        .arg(kind)
                        .arg(current)
                        .arg(total)
                        .arg(done ? QStringLiteral("!") : QString());
        // This count is what CancelAfterReport is compared against.
        ++fReports;
    }
    void SetStatus(int, const QString &) override {}
    bool AskYesNo(const QString &text) override
    {
        Questions << text;
        // An empty queue answers no, so a test that scripts nothing declines, for example,
        // creating a missing target folder.
        if (YesNo.empty())
            return false;
        const bool a = YesNo.front();
        YesNo.pop_front();
        return a;
    }
    TOverwriteAnswer AskOverwrite(const QString &fileName) override
    {
        Questions << fileName;
        // An empty queue answers NoToAll, so unscripted overwrite questions keep every existing
        // file.
        if (Overwrite.empty())
            return TOverwriteAnswer::NoToAll;
        const TOverwriteAnswer a = Overwrite.front();
        Overwrite.pop_front();
        return a;
    }
    void ShowInfo(const QString &text) override { Infos << text; }
    void ShowError(const QString &text) override { Errors << text; }
    // The post-increment of fCancelSeen makes only the first matching poll true; later polls at
    // the same report count return false.
    bool CancelRequested() override
    {
        // Escape "pressed" right after the given progress report.
        return CancelAfterReport >= 0 && fReports == CancelAfterReport && !fCancelSeen++;
    }
    void ImagesChanged() override {}
    void ThumbsChanged() override {}
    void OpenInBrowser(const QString &path) override { Opened << path; }

    QStringList Progress, Questions, Infos, Errors, Opened;
    std::deque<bool> YesNo;
    std::deque<TOverwriteAnswer> Overwrite;
    // A value of -1 turns cancelling off.
    int CancelAfterReport = -1;

private:
    int fReports = 0;
    int fCancelSeen = 0;
};

class BuildDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        // The target folder exists before each build, so only the tests that remove it meet the
        // "create it?" question.
        QDir().mkpath(Src());
        QDir().mkpath(Target());
        // The widths are 320, 300, 280 and 260 at height 240, all wider than the 200 limit, so
        // every picture is scaled. Different widths let tests tell one output from another.
        const int colours[][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {220, 220, 40}};
        for (int i = 0; i < 4; ++i) {
            const QString path = Src() + QStringLiteral("/photo%1.jpg").arg(i + 1);
            vips::VImage img =
                vips::VImage::black(320 - 20 * i, 240)
                    .new_from_image({double(colours[i][0]), double(colours[i][1]), double(colours[i][2])});
            img.cast(VIPS_FORMAT_UCHAR).jpegsave(path.toUtf8().constData());
            // FilesList follows photo1 to photo4, so list positions match the number in each name.
            fProject.FilesList.emplace_back(path);
        }
        fProject.TargetDir = Target();
        // A file name is set so the build can save the project; the tests then check that the file
        // exists.
        fProject.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        fProject.ResizeImages = true;
        fProject.ImageWidth = 200;
        fProject.ImageHeight = 150;
        fProject.ThumbWidth = 60;
        fProject.ThumbHeight = 60;
        // Two columns by one row gives two thumbnails per page, so four pictures need index.html
        // and page2.html.
        fProject.TableCols = 2;
        fProject.TableRows = 1;
        // This makes a successful build call OpenInBrowser with the index page.
        fProject.ShowWhenReady = true;
    }

    QString Src() const { return fDir.filePath(QStringLiteral("src")); }
    QString Target() const { return fDir.filePath(QStringLiteral("out")); }
    QString Out(const QString &rel) const { return Target() + u'/' + rel; }

    // Every href and src of every page that is not an address elsewhere
    // names a file of the gallery.
    void ExpectLinksResolve()
    {
        // The regular expression captures the quoted value of every href or src attribute.
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
        int checked = 0;
        // The iterator does not enter subfolders, so only top-level pages are checked, and their
        // links resolve against the target root.
        QDirIterator it(Target(), {QStringLiteral("*.html")}, QDir::Files);
        while (it.hasNext()) {
            const QString page = it.next();
            QFile f(page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromLatin1(f.readAll());
            for (auto m = link.globalMatch(text); m.hasNext();) {
                const QString ref = m.next().captured(1);
                // Fragments, links to other sites, javascript: and mailto: name no gallery file,
                // so they are skipped.
                if (ref.isEmpty() || ref.startsWith(u'#') || ref.contains(QLatin1String("://")) ||
                    ref.startsWith(QLatin1String("javascript:")) || ref.startsWith(QLatin1String("mailto:")))
                    continue;
                // The link is percent-decoded first, so an encoded space or non-ASCII name is
                // looked up as the real file name.
                EXPECT_TRUE(QFileInfo::exists(Out(QUrl::fromPercentEncoding(ref.toUtf8()))))
                    << page.toStdString() << " links " << ref.toStdString();
                ++checked;
            }
        }
        // This guards against passing when no page or no link was found.
        EXPECT_GT(checked, 0);
    }

    QTemporaryDir fDir;
    TProject fProject;
    TScriptedHost fHost;
};

TEST_F(BuildDriverTest, GalleryEndToEnd)
{
    TGalleryBuilder builder(fProject, fHost);
    EXPECT_EQ(builder.BuildGallery(), TGalleryBuilder::TOutcome::Done);
    EXPECT_TRUE(fHost.Errors.isEmpty()) << fHost.Errors.join(u'\n').toStdString();
    // A successful build shows exactly one message, with this fixed text.
    EXPECT_EQ(fHost.Infos, QStringList{QStringLiteral("Gallery was build successfully!")});
    for (const char *f : {"img/photo1.jpg", "img/photo4.jpg", "thumbs/tn_photo1.jpg", "thumbs/tn_photo4.jpg",
                          "index.html", "page2.html", "photo1.html", "photo4.html", "main.css"})
        EXPECT_TRUE(QFileInfo::exists(Out(QLatin1String(f)))) << f;
    EXPECT_EQ(builder.Outputs.ImageWidths.first(), QStringLiteral("200"));
    EXPECT_EQ(fProject.MaxImageWidth, 200);
    // Both the image stage (1) and the thumbnail stage (2) end with a done report.
    EXPECT_TRUE(fHost.Progress.contains(QStringLiteral("1:0/4!")));
    EXPECT_TRUE(fHost.Progress.contains(QStringLiteral("2:0/4!")));
    EXPECT_EQ(fHost.Opened, QStringList{Out(QStringLiteral("index.html"))});
    EXPECT_TRUE(QFileInfo::exists(fProject.FileName)); // saved
    // The build saved the project, so it is no longer marked modified.
    EXPECT_FALSE(fProject.Modified());
    ExpectLinksResolve();
}

// A slideshow gallery gets its index page but no thumbnails or per-photo pages.
TEST_F(BuildDriverTest, SlideShowAndDirectImageLinks)
{
    fProject.imSlideShow = true;
    TGalleryBuilder slides(fProject, fHost);
    EXPECT_EQ(slides.BuildGallery(), TGalleryBuilder::TOutcome::Done);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("thumbs/tn_photo1.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("photo1.html"))));

    // The target is cleared so that files from the slideshow build cannot satisfy the link check
    // of the second build.
    QDir(Target()).removeRecursively();
    QDir().mkpath(Target());
    fProject.imSlideShow = false;
    // With thumbnails linking straight to images there are no photo pages, yet every link must
    // still resolve.
    fProject.thLinkToImages = true;
    TGalleryBuilder direct(fProject, fHost);
    EXPECT_EQ(direct.BuildGallery(), TGalleryBuilder::TOutcome::Done);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("photo1.html"))));
    ExpectLinksResolve();
}

TEST_F(BuildDriverTest, CancelDuringThumbnails)
{
    // Reports: 4 images and their end, then thumbnails 1 and 2: Escape is
    // seen before the second thumbnail.
    fHost.CancelAfterReport = 7;
    // The single yes answers the cancel question; any later question falls back to no.
    fHost.YesNo = {true};
    TGalleryBuilder builder(fProject, fHost);
    EXPECT_EQ(builder.BuildGallery(), TGalleryBuilder::TOutcome::Cancelled);
    EXPECT_TRUE(fHost.Questions.contains(QStringLiteral("Do you want to cancel the job?")));
    // The thumbnail stage was cut short, so ThumbsBuilt stays false and no pages or style sheet
    // are written.
    EXPECT_FALSE(builder.ThumbsBuilt);
    EXPECT_FALSE(builder.BuildCancelled); // cleared at the end
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("main.css"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
    // The first thumbnail was written before the cancel request, and the second never was.
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("thumbs/tn_photo1.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("thumbs/tn_photo2.jpg"))));
    EXPECT_TRUE(fHost.Infos.isEmpty());
    // Even a cancelled build saves the project and opens the index page, with no success message.
    EXPECT_TRUE(QFileInfo::exists(fProject.FileName));
    EXPECT_EQ(fHost.Opened.size(), 1); // the index page is still shown
}

TEST_F(BuildDriverTest, CancelAnsweredNoGoesOn)
{
    // Cancel is requested after the second image report and declined, so the build runs to the
    // end.
    fHost.CancelAfterReport = 2;
    fHost.YesNo = {false};
    TGalleryBuilder builder(fProject, fHost);
    EXPECT_EQ(builder.BuildGallery(), TGalleryBuilder::TOutcome::Done);
    EXPECT_TRUE(fHost.Questions.contains(QStringLiteral("Do you want to cancel the job?")));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("img/photo2.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("main.css"))));
}

TEST_F(BuildDriverTest, ExistingFilesChoice)
{
    {
        TScriptedHost host;
        TGalleryBuilder first(fProject, host);
        // A first build with its own host writes the four output images that each case below finds
        // already present.
        ASSERT_EQ(first.BuildImagesCommand(), TGalleryBuilder::TOutcome::Done);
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
    using A = BuildHost::TOverwriteAnswer;
    struct Case
    {
        int choice;
        std::deque<A> answers;
        std::vector<bool> keptAfter;
        int questions;
    } cases[] = {
        {0, {}, {false, false, false, false}, 0},
        {2, {}, {true, true, true, true}, 0},
        {1, {A::No, A::Yes, A::YesToAll}, {true, false, false, false}, 3},
        {1, {A::Yes, A::NoToAll}, {false, true, true, true}, 2},
    };
    for (const Case &c : cases) {
        // Every image is marked again before each case, because the previous case may have rebuilt
        // some.
        for (int i = 1; i <= 4; ++i)
            mark(i);
        TScriptedHost host;
        host.Overwrite = c.answers;
        TGalleryBuilder builder(fProject, host);
        builder.SetExistingFiles(c.choice);
        ASSERT_EQ(builder.BuildImagesCommand(), TGalleryBuilder::TOutcome::Done);
        EXPECT_EQ(host.Questions.size(), c.questions) << "choice " << c.choice;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kept(i + 1), c.keptAfter[size_t(i)]) << "choice " << c.choice << " file " << i + 1;
        // Kept files still give their sizes.
        EXPECT_EQ(builder.Outputs.ImageWidths.size(), 4);
        // The sizes of kept images are still reported, so the widest width stays 200.
        EXPECT_EQ(fProject.MaxImageWidth, 200);
    }
}

TEST_F(BuildDriverTest, VanishedAndUnreadableSources)
{
    // photo2 vanishes and photo3 holds bytes that are not an image.
    QFile::remove(Src() + QStringLiteral("/photo2.jpg"));
    QFile broken(Src() + QStringLiteral("/photo3.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("this is no picture");
    broken.close();

    TGalleryBuilder builder(fProject, fHost);
    EXPECT_EQ(builder.BuildGallery(), TGalleryBuilder::TOutcome::Failed);
    // The vanished file leaves FilesList and is counted as dropped. The unreadable one stays an
    // entry, raises the single error and makes the build fail, but gets no output image.
    ASSERT_EQ(fProject.FilesList.size(), 3u);
    EXPECT_EQ(fProject.OutputIFiles.size(), 3);
    EXPECT_EQ(fProject.OutputTFiles.size(), 3);
    EXPECT_EQ(builder.Summary().DroppedFiles.size(), 1);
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
    fProject.TargetDir = QStringLiteral("   ");
    // A blank target cancels before anything else happens and shows a fixed error.
    TGalleryBuilder blank(fProject, fHost);
    EXPECT_EQ(blank.BuildGallery(), TGalleryBuilder::TOutcome::Cancelled);
    EXPECT_TRUE(fHost.Errors.contains(QStringLiteral("Please choose target directory first.")));

    // Missing target, creation declined: nothing written.
    QDir(Target()).removeRecursively();
    fProject.TargetDir = Target();
    TScriptedHost declined;
    // Declining to create the missing folder cancels, and the folder is not created.
    declined.YesNo = {false};
    TGalleryBuilder no(fProject, declined);
    EXPECT_EQ(no.BuildGallery(), TGalleryBuilder::TOutcome::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(Target()));

    // A target below a plain file cannot be created.
    QFile file(fDir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    fProject.TargetDir = fDir.filePath(QStringLiteral("plain/gallery"));
    TScriptedHost yes;
    // The yes answers the creation question, and the creation then fails because a plain file
    // stands in the path.
    yes.YesNo = {true};
    TGalleryBuilder cannot(fProject, yes);
    EXPECT_EQ(cannot.BuildGallery(), TGalleryBuilder::TOutcome::Failed);
    ASSERT_FALSE(yes.Errors.isEmpty());
    // The error names TargetDir as the build left it, which by then ends with a separator.
    EXPECT_EQ(yes.Errors.first(), QStringLiteral("Cannot create ") + fProject.TargetDir);
    EXPECT_TRUE(fProject.TargetDir.endsWith(QDir::separator()));

    // Folder settings that climb out of the target are refused.
    fProject.TargetDir = Target();
    // A folder setting that climbs out of the target fails the build, and nothing is created
    // outside it.
    fProject.iFolder = QStringLiteral("../escape/");
    TScriptedHost escape;
    escape.YesNo = {true};
    TGalleryBuilder out(fProject, escape);
    EXPECT_EQ(out.BuildGallery(), TGalleryBuilder::TOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath(QStringLiteral("escape"))));
}

TEST_F(BuildDriverTest, NumberedNamesFollowTheListWhenASourceVanished)
{
    // Numbered names depend on the position in the list: images, thumbnails
    // and pages must all use the positions after the vanished file left.
    fProject.iRenameIndex = 3;
    fProject.thRenameIndex = 3;
    // With photo2 gone, the three entries are photo1, photo3 and photo4 at positions 0 to 2.
    QFile::remove(Src() + QStringLiteral("/photo2.jpg"));
    TGalleryBuilder builder(fProject, fHost);
    EXPECT_EQ(builder.BuildGallery(), TGalleryBuilder::TOutcome::Done);
    ASSERT_EQ(fProject.OutputIFiles.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString image = Out(QStringLiteral("img/") + fProject.OutputIFiles.at(i));
        ASSERT_TRUE(QFileInfo::exists(image)) << image.toStdString();
        // The file under an entry's name is that entry's own picture.
        EXPECT_EQ(QString::number(vips::VImage::new_from_file(image.toUtf8().constData()).width()),
                  builder.Outputs.ImageWidths.at(i));
    }
    // Entries 1 and 2 come from sources 280 and 260 wide, so a mix-up of positions would show as
    // equal or swapped widths.
    EXPECT_NE(builder.Outputs.ImageWidths.at(1), builder.Outputs.ImageWidths.at(2));
    ExpectLinksResolve();
}

TEST_F(BuildDriverTest, SourceVanishedBetweenStages)
{
    TGalleryBuilder builder(fProject, fHost);
    // The image stage runs with all four sources, and then photo2 vanishes before the thumbnail
    // stage.
    ASSERT_EQ(builder.BuildImagesCommand(), TGalleryBuilder::TOutcome::Done);
    const QStringList widths = builder.Outputs.ImageWidths;
    QFile::remove(Src() + QStringLiteral("/photo2.jpg"));
    ASSERT_EQ(builder.BuildThumbsCommand(), TGalleryBuilder::TOutcome::Done);
    // The thumbnail stage drops the vanished entry's sizes, so the remaining widths stay aligned
    // with the three surviving entries.
    EXPECT_EQ(builder.Outputs.ImageWidths, (QStringList{widths.at(0), widths.at(2), widths.at(3)}));
    EXPECT_EQ(builder.Outputs.ImageHeights.size(), 3);
    EXPECT_EQ(builder.Outputs.ThumbWidths.size(), 3);
}

TEST_F(BuildDriverTest, MovieCopies)
{
    // Movies need not decode here: the copy comes before the image job.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // The first clip is 8 MiB, so with two jobs its copy takes longer than the small later clip's.
    // A parallel build that did not keep list order would let the first copy finish last.
    const QByteArray big(8 * 1024 * 1024, 'A');
    const QByteArray own("a movie already in the gallery");
    write(Src() + QStringLiteral("/a/clip.mp4"), big);
    write(Src() + QStringLiteral("/b/clip.mp4"), QByteArray("the later clip"));
    write(Out(QStringLiteral("own.mp4")), own);
    fProject.FilesList.clear();
    fProject.FilesList.emplace_back(Src() + QStringLiteral("/a/clip.mp4"));
    fProject.FilesList.emplace_back(Src() + QStringLiteral("/b/clip.mp4"));
    // This file already lies in the target folder under its own name, so copying it would target
    // itself.
    fProject.FilesList.emplace_back(Out(QStringLiteral("own.mp4")));
    fProject.imCopyVideoFiles = true;

    TGalleryBuilder builder(fProject, fHost);
    builder.SetJobs(2);
    // The outcome is not checked: only the copies matter here.
    builder.BuildImagesCommand();
    QFile copy(Out(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("the later clip")); // as a serial build leaves it
    QFile kept(Out(QStringLiteral("own.mp4")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), own); // not copied onto itself
}

TEST_F(BuildDriverTest, ThumbnailsIgnoreOutputImagesOfChangedSettings)
{
    // Stretched output images, then the setting changes before the
    // thumbnails: they must come from the sources, not the stale images.
    fProject.KeepImagesAspect = false;
    fProject.ImageWidth = 300;
    fProject.ImageHeight = 100;
    TGalleryBuilder builder(fProject, fHost);
    ASSERT_EQ(builder.BuildImagesCommand(), TGalleryBuilder::TOutcome::Done);
    fProject.KeepImagesAspect = true;
    // ImagesChanged tells the builder that the existing output images no longer match the
    // settings.
    builder.ImagesChanged();
    ASSERT_EQ(builder.BuildThumbsCommand(), TGalleryBuilder::TOutcome::Done);

    TScriptedHost host;
    // A builder that never ran the image stage gives the reference thumbnail heights.
    TGalleryBuilder fresh(fProject, host);
    ASSERT_EQ(fresh.BuildThumbsCommand(), TGalleryBuilder::TOutcome::Done);
    EXPECT_EQ(builder.Outputs.ThumbHeights, fresh.Outputs.ThumbHeights);
}

TEST_F(BuildDriverTest, RelativeTargetFolder)
{
    // The build makes the target folder current; a relative target must
    // still name the same folder for every later stage.
    const QString previous = QDir::currentPath();
    // The relative target "rel" is resolved against fDir, and the answer yes is for creating it.
    ASSERT_TRUE(QDir::setCurrent(fDir.path()));
    fProject.TargetDir = QStringLiteral("rel");
    fHost.YesNo = {true};
    TGalleryBuilder builder(fProject, fHost);
    EXPECT_EQ(builder.BuildGallery(), TGalleryBuilder::TOutcome::Done);
    // The current folder is restored before the checks, so later tests start from the previous
    // one.
    QDir::setCurrent(previous);
    // Only one question, the folder creation, is asked. No rel/rel folder exists, so later stages
    // did not resolve "rel" again from inside the target.
    EXPECT_EQ(fHost.Questions.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("rel/index.html"))));
    EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("rel/img/photo1.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath(QStringLiteral("rel/rel"))));
    EXPECT_TRUE(QDir::isAbsolutePath(fProject.TargetDir));
}

} // namespace
