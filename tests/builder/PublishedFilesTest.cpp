// What a build puts into the gallery and what it says about it: only
// pictures made anew from their pixels and real movies, every page that can
// be written, names the file system takes, and no success that was none.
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
#include <QTemporaryDir>

#include <future>
#include <gtest/gtest.h>
#include <vips/vips8>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes the tests plant where a build might copy them. Leaks finds them by the words in their
// middle.
const QByteArray kSecret = QByteArrayLiteral("root:x:0:0:secret-of-the-machine:/root:/bin/bash\n");

// The fixture makes three 64 x 48 black JPEGs, photo1 to photo3, in src and lists them in the
// project. The target is out with a trailing slash, and thumbnails are 32 pixels.
class PublishedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(Src());
        QDir().mkpath(Target());
        for (int i = 1; i <= 3; ++i) {
            const QString path = Src() + QStringLiteral("/photo%1.jpg").arg(i);
            vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).jpegsave(path.toUtf8().constData());
            fProject.FilesList.emplace_back(path);
        }
        fProject.TargetDir = Target() + u'/';
        fProject.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        fProject.ThumbWidth = 32;
        fProject.ThumbHeight = 32;
        fProject.ShowWhenReady = false;
    }

    // Saves the project and opens it into a new document, so the build sees the settings as they
    // read back from the file rather than the in-memory object.
    TBuildResult Build(TTestBuildHost &host, TBuildCommand command = TBuildCommand::Gallery)
    {
        fProject.SaveAs(fProject.FileName);
        TProjectDocument doc;
        doc.Open(fProject.FileName);
        return RunBuild(doc, command, host);
    }

    QString Src() const { return fDir.filePath(QStringLiteral("src")); }
    QString Target() const { return fDir.filePath(QStringLiteral("out")); }
    // Writes into the temporary folder's root, outside both src and out. A failed open is recorded
    // as a test failure but still returns the path.
    QString Write(const QString &name, const QByteArray &data) const
    {
        const QString path = fDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }
    // The files of the target folder that hold the secret.
    QStringList Leaks() const
    {
        QStringList found;
        // QDir::Hidden makes dot-files in the target count too, so nothing the build writes
        // escapes the search.
        QDirIterator it(Target(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("secret-of-the-machine"))
                found << file.fileName();
        }
        return found;
    }
    // Sums the occurrences of part across every message; the tests use it to check that a file is
    // named exactly once.
    static int Count(const QStringList &texts, const QString &part)
    {
        int n = 0;
        for (const QString &t : texts)
            n += int(t.count(part));
        return n;
    }

    QTemporaryDir fDir;
    TProject fProject;
};

// A real 24 x 24 PNG with every level at 90. The buffer from write_to_buffer belongs to the
// caller, so it is copied into the QByteArray and then released with g_free.
QByteArray PngBytes()
{
    const vips::VImage picture = vips::VImage::black(24, 24, vips::VImage::option()->set("bands", 3)) + 90;
    void *buffer = nullptr;
    size_t size = 0;
    picture.cast(VIPS_FORMAT_UCHAR).write_to_buffer(".png", &buffer, &size);
    const QByteArray bytes(static_cast<const char *>(buffer), qsizetype(size));
    g_free(buffer);
    return bytes;
}

// Every content is tried under every setting that points at a picture file, which makes nine
// builds.
TEST_F(PublishedFilesTest, ProjectPicturesAreWrittenAnewNeverCopied)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool decodes;
    } pictures[] = {
        {"magic then a secret", QByteArray("\x89PNG\r\n\x1a\n", 8) + kSecret, false},
        {"jpeg magic then a secret", QByteArray("\xFF\xD8\xFF\xE0", 4) + kSecret, false},
        {"a picture with a secret after it", PngBytes() + kSecret, true},
    };
    const struct
    {
        const char *setting;
        std::vector<std::pair<const char *, const char *>> others;
    } settings[] = {
        {"Background", {}},
        {"imFirstFile", {{"imTextLinks", "0"}, {"imInternalImages", "0"}}},
        {"thNextFile", {{"thTextLinks", "0"}, {"thInternalImages", "0"}, {"TableCols", "1"}, {"TableRows", "1"}}},
    };
    for (const auto &picture : pictures) {
        for (const auto &setting : settings) {
            SCOPED_TRACE(std::string(picture.name) + " as " + setting.setting);
            // Each round starts from an empty target, so a leak from an earlier round cannot be
            // counted again.
            QDir(Target()).removeRecursively();
            QDir().mkpath(Target());
            const QString file = Write(QStringLiteral("arrow.png"), picture.bytes);
            TProjectDocument doc;
            doc.Reset(fProject);
            doc.SetValue(QLatin1String(setting.setting), file);
            for (const auto &[name, value] : setting.others)
                doc.SetValue(QLatin1String(name), QLatin1String(value));
            doc.SaveAs(fProject.FileName);
            TTestBuildHost host;
            const TBuildResult result = RunBuild(doc, TBuildCommand::Gallery, host);
            // No file in the target may hold the marker in any case. That includes the decodable
            // PNG with the marker appended, which can pass only if the build writes the picture
            // out again from its pixels.
            EXPECT_EQ(Leaks(), QStringList());
            if (picture.decodes) {
                EXPECT_EQ(result.Outcome, TBuildOutcome::Done) << host.Errors.join(u'\n').toStdString();
            } else {
                EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
                // Content that does not decode fails the build, and its path appears exactly once
                // across all the errors.
                EXPECT_EQ(Count(host.Errors, file), 1) << host.Errors.join(u'\n').toStdString();
            }
        }
    }
}

TEST_F(PublishedFilesTest, OnlyMoviesAreCopiedAndEachBrokenOneIsNamedOnce)
{
    // leak.mp4 is a symbolic link to this file, and notes.mp4 is plain text; neither may reach the
    // target.
    const QString secret = Write(QStringLiteral("passwd"), kSecret);
    const QString leak = Src() + QStringLiteral("/leak.mp4");
    ASSERT_TRUE(QFile::link(secret, leak));
    const QString notes = Src() + QStringLiteral("/notes.mp4");
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(kSecret);
    text.close();
    fProject.FilesList.emplace_back(leak);
    fProject.FilesList.emplace_back(notes);
    fProject.imCopyVideoFiles = true;
    fProject.thLinkToImages = false;
    TTestBuildHost host;
    const TBuildResult result = Build(host);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    EXPECT_EQ(Leaks(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/leak.mp4")));
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/notes.mp4")));
    // Both bad files are reported together in one message that begins with their count.
    ASSERT_EQ(host.Errors.size(), 1);
    EXPECT_EQ(Count(host.Errors, leak), 1) << host.Errors.first().toStdString();
    EXPECT_EQ(Count(host.Errors, notes), 1) << host.Errors.first().toStdString();
    EXPECT_TRUE(host.Errors.first().startsWith(QStringLiteral("2 files could not be turned into images:")))
        << host.Errors.first().toStdString();
    // The three photos are in the gallery all the same.
    EXPECT_EQ(result.Summary.ImagesBuilt, 3);
    // The two bad entries fail, but the three photos are still built.
    EXPECT_EQ(result.Summary.FailedEntries, 2);
}

// Two mask names must be refused before any image is made: one that climbs out of the masks folder
// through the target path, and one that does not exist.
TEST_F(PublishedFilesTest, FrameMasksComeFromTheMasksFolderOnly)
{
    const QString outside = Write(QStringLiteral("private.png"), PngBytes());
    const struct
    {
        QString mask;
        const char *says;
    } cases[] = {
        {QStringLiteral("../../../../../../../..") + outside, "is not a file name in the masks folder"},
        {QStringLiteral("no such mask.bmp"), "which does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask.toStdString());
        fProject.imImageFrames = true;
        fProject.ImageFrameFile = c.mask;
        TTestBuildHost host;
        EXPECT_EQ(Build(host).Outcome, TBuildOutcome::Failed);
        ASSERT_EQ(host.Errors.size(), 1);
        EXPECT_TRUE(host.Errors.first().contains(QLatin1String(c.says))) << host.Errors.first().toStdString();
        EXPECT_TRUE(host.Errors.first().contains(QStringLiteral("ImageFrameFile")))
            << host.Errors.first().toStdString();
        // The img folder is never created, so the check comes before the image stage.
        EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/img")));
    }
}

TEST_F(PublishedFilesTest, APageThatCannotBeWrittenKeepsNoOtherFromBeingWritten)
{
    // With one thumbnail per index page, the three photos give three index pages: index.html,
    // page2.html and page3.html.
    fProject.TableCols = 1;
    fProject.TableRows = 1;
    // A folder in the place of page2.html makes writing that one page fail.
    QDir().mkpath(Target() + QStringLiteral("/page2.html"));
    TTestBuildHost host;
    const TBuildResult result = Build(host);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    // Pages after the failed one, and the style sheet, are still written.
    EXPECT_TRUE(QFileInfo(Target() + QStringLiteral("/index.html")).isFile());
    EXPECT_TRUE(QFileInfo(Target() + QStringLiteral("/page3.html")).isFile());
    EXPECT_TRUE(QFileInfo(Target() + QStringLiteral("/main.css")).isFile());
    ASSERT_EQ(host.Errors.size(), 1);
    EXPECT_TRUE(host.Errors.first().contains(QStringLiteral("1 page could not be written:")))
        << host.Errors.first().toStdString();
    EXPECT_TRUE(host.Errors.first().contains(Target() + QStringLiteral("/page2.html")))
        << host.Errors.first().toStdString();
    EXPECT_EQ(result.Summary.PagesWritten, 5); // two index pages and three image pages
    EXPECT_TRUE(host.Progress.contains(QStringLiteral("4:2/3!"))) << host.Progress.join(u' ').toStdString();
}

TEST_F(PublishedFilesTest, NamesTooLongForTheFileSystemAreShortenedAndKeptApart)
{
    // Two sources whose 250-byte names differ only at their ends.
    for (const char last : {'a', 'b'}) {
        // 245 x's, one letter and .png make a 250-byte name, as the assert below checks. The two
        // names differ only in the letter before the extension.
        const QString path = Src() + u'/' + QString(245, u'x') + QLatin1Char(last) + QStringLiteral(".png");
        ASSERT_EQ(QFile::encodeName(QFileInfo(path).fileName()).size(), 250);
        vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).pngsave(path.toUtf8().constData());
        fProject.FilesList.emplace_back(path);
    }
    fProject.thLinkToImages = false;
    TTestBuildHost host;
    const TBuildResult result = Build(host);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Done) << host.Errors.join(u'\n').toStdString();
    // Five entries: the three fixture photos plus these two.
    EXPECT_EQ(result.Summary.ImagesBuilt, 5);
    EXPECT_EQ(result.Summary.ThumbsBuilt, 5);
    QSet<QString> images, thumbs, pages;
    for (const TEntryResult &entry : result.Entries) {
        images.insert(entry.Output.ImageName);
        thumbs.insert(entry.Output.ThumbName);
        // Every output name must fit in 255 bytes. The sets below must each hold five names, so no
        // two outputs share a name.
        EXPECT_LE(QFile::encodeName(entry.Output.ImageName).size(), 255);
        EXPECT_LE(QFile::encodeName(entry.Output.ThumbName).size(), 255);
        EXPECT_TRUE(QFileInfo::exists(Target() + QStringLiteral("/img/") + entry.Output.ImageName));
        EXPECT_TRUE(QFileInfo::exists(Target() + QStringLiteral("/thumbs/") + entry.Output.ThumbName));
    }
    EXPECT_EQ(images.size(), 5);
    EXPECT_EQ(thumbs.size(), 5);
    EXPECT_EQ(QDir(Target()).entryList({QStringLiteral("*.html")}, QDir::Files).size(), 6); // index and 5 pages
}

// Every source file is deleted. Each of the three commands must then report failure, offer no page
// to open even with ShowWhenReady on, and raise one error.
TEST_F(PublishedFilesTest, ABuildOfOnlyMissingFilesIsNoSuccess)
{
    for (TFileInfo &entry : fProject.FilesList)
        QFile::remove(entry.FileName);
    fProject.ShowWhenReady = true;
    for (const TBuildCommand command : {TBuildCommand::Gallery, TBuildCommand::Images, TBuildCommand::Thumbs}) {
        SCOPED_TRACE(int(command));
        TTestBuildHost host;
        const TBuildResult result = Build(host, command);
        EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
        EXPECT_TRUE(host.Infos.isEmpty()) << host.Infos.join(u'\n').toStdString();
        EXPECT_TRUE(result.PageToOpen.isEmpty());
        ASSERT_EQ(host.Errors.size(), 1) << host.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(host.Errors.first().startsWith(QStringLiteral("None of the project's 3 files was found")))
            << host.Errors.first().toStdString();
        // The first missing file is named exactly once in that error.
        EXPECT_EQ(Count(host.Errors, fProject.FilesList.front().FileName), 1);
        EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/index.html")));
    }
}

TEST_F(PublishedFilesTest, ProgressCountsWhatWasMade)
{
    // Two of the three photos cannot be read.
    for (int i : {0, 2}) {
        QFile file(fProject.FilesList[size_t(i)].FileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The 11 bytes are the four leading bytes and " broken", so files 0 and 2 can no longer be
        // read.
        file.write(QByteArray("\xFF\xD8\xFF\xE0 broken", 11));
    }
    TTestBuildHost host;
    EXPECT_EQ(Build(host, TBuildCommand::Images).Outcome, TBuildOutcome::Failed);
    EXPECT_TRUE(host.Progress.contains(QStringLiteral("1:1/3!"))) << host.Progress.join(u' ').toStdString();
    // Checks the wording that the counts produce.
    EXPECT_EQ(ProgressText(TProgressKind::Images, 1, 3, true), QStringLiteral("Created 1/3 Images."));
}

// Opens the FIFO for writing and closes it again, which ends a reader's
// blocking open: a build that regressed to opening it fails instead of
// hanging the suite.
void Unblock(const QString &fifo)
{
    // O_NONBLOCK keeps this open from waiting itself; with no reader present it simply fails and
    // nothing is closed.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

TEST_F(PublishedFilesTest, AFifoIsNeverOpenedAndTheBuildEnds)
{
    // A FIFO with a .jpg name is used as a source, the background, the next-file picture and the
    // watermark image.
    const QString fifo = Src() + QStringLiteral("/photo9.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    fProject.FilesList.emplace_back(fifo);
    fProject.Background = fifo;
    fProject.imTextLinks = false;
    fProject.imInternalImages = false;
    fProject.imNextFile = fifo;
    fProject.AddWatermark = true;
    fProject.WMType = wtImage;
    fProject.WMImageFile = fifo;
    fProject.SaveAs(fProject.FileName);

    TTestBuildHost host;
    // The build runs on its own thread so that this thread can act as the watchdog.
    auto build = std::async(std::launch::async, [&] {
        TProjectDocument doc;
        doc.Open(fProject.FileName);
        return RunBuild(doc, TBuildCommand::Gallery, host);
    });
    // The watchdog: minutes, far beyond any build of three photos.
    bool hung = false;
    // If the build is still running after two minutes, the FIFO is opened and closed to release
    // any reader. The flag then fails the test, but the suite still finishes.
    while (build.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        hung = true;
        Unblock(fifo);
    }
    EXPECT_FALSE(hung) << "the build blocked on the FIFO";
    const TBuildResult result = build.get();
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    ASSERT_FALSE(host.Errors.isEmpty());
    // The first error names the FIFO and says it is not a regular file.
    EXPECT_TRUE(host.Errors.first().contains(fifo)) << host.Errors.first().toStdString();
    EXPECT_TRUE(host.Errors.first().contains(QStringLiteral("not a regular file")))
        << host.Errors.first().toStdString();
}

} // namespace
