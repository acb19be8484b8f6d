/*
 * Tests the thumbnail page stage: how many pages a gallery needs, the progress reports and
 * cancellation of BuildThumbPages, file errors, link targets for movies, navigation pictures and
 * the clamping of table sizes. Gallery fills a project with n picture paths that need not exist
 * and points it at a temporary target. NameOutputs then assigns output names and a fixed 100 x 75
 * thumbnail, so no image is ever measured. Written pages are read back as Latin-1 text and
 * searched for expected markup.
 */
#include "html/ThumbPages.h"
#include "html/GalleryOutputs.h"
#include "html/OutputNames.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The progress reports of a page stage, as (current, total, done).
struct TProgressLog
{
    // One tuple per call of the sink, kept in call order.
    std::vector<std::tuple<int, int, bool>> Reports;
    TPageProgress Sink()
    {
        // The lambda captures this, so the log must outlive every use of the returned sink.
        return [this](int current, int total, bool done) { Reports.emplace_back(current, total, done); };
    }
};

// Names every entry and gives each a 100 x 75 thumbnail.
void NameOutputs(const TProject &p, TGalleryOutputs &outputs)
{
    GetOutputFileNames(p, outputs);
    for (TOutputEntry &e : outputs.Entries) {
        e.ThumbWidth = 100;
        e.ThumbHeight = 75;
    }
}

// n pictures in a cols x rows table, written into dir, with 100 x 75 thumbnails.
TProject Gallery(const QTemporaryDir &dir, int n, int cols, int rows, TGalleryOutputs &outputs)
{
    TProject p;
    p.TargetDir = dir.path() + u'/';
    p.TableCols = cols;
    p.TableRows = rows;
    for (int i = 0; i < n; ++i)
        p.FilesList.emplace_back(QStringLiteral("/photos/p%1.jpg").arg(i));
    // Must run after FilesList is complete; adding files later needs another NameOutputs call, as
    // the movie test shows.
    NameOutputs(p, outputs);
    return p;
}

QString ReadText(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty string, so the contains checks fail instead of
    // throwing.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

TEST(ThumbPages, PageCountRoundsUp)
{
    const struct
    {
        int files, cols, rows, pages;
    } cases[] = {{7, 3, 2, 2}, {6, 3, 2, 1}, {0, 3, 3, 0}, {1, 3, 3, 1}, {10, 3, 3, 2}, {5, 0, 0, 5}};
    // Pages are files divided by cols x rows, rounded up: 7 files in 3 x 2 give 2, 6 give exactly
    // 1, 10 in 3 x 3 give 2, and no files give 0. A 0 x 0 table counts as 1 x 1, so 5 files give 5
    // pages.
    for (const auto &c : cases) {
        TProject p;
        p.TableCols = c.cols;
        p.TableRows = c.rows;
        for (int i = 0; i < c.files; ++i)
            p.FilesList.emplace_back(QStringLiteral("f.jpg"));
        EXPECT_EQ(GalleryPageCount(p), c.pages) << c.files << " files, " << c.cols << "x" << c.rows;
    }
}

TEST(ThumbPages, ReportsEveryPageThenDone)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    const TProject p = Gallery(dir, 7, 3, 2, outputs);
    TProgressLog log;
    ASSERT_TRUE(BuildThumbPages(p, outputs, log.Sink()));
    // Each finished page reports (page, total, false), and a final (total, total, true) follows
    // the last page.
    const std::vector<std::tuple<int, int, bool>> want{{1, 2, false}, {2, 2, false}, {2, 2, true}};
    EXPECT_EQ(log.Reports, want);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("index.html"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("page2.html"))));
}

TEST(ThumbPages, CancelStopsBeforeTheNextCellAndKeepsWrittenPages)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    const TProject p = Gallery(dir, 7, 3, 2, outputs);
    TProgressLog log;
    int cells = 0;
    // Page 1 has six cells; cancel while page 2 is being built.
    EXPECT_FALSE(BuildThumbPages(p, outputs, log.Sink(), [&] { return ++cells > 8; }));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("index.html"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("page2.html"))));
    ASSERT_FALSE(log.Reports.empty());
    EXPECT_FALSE(std::get<2>(log.Reports.back())); // no "done" report
}

TEST(ThumbPages, CancelledBeforeTheFirstCellWritesNothing)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    const TProject p = Gallery(dir, 3, 3, 3, outputs);
    // An empty progress callback is accepted. A cancel that answers true at once leaves the target
    // folder without any file.
    EXPECT_FALSE(BuildThumbPages(p, outputs, {}, [] { return true; }));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ThumbPages, ReadOnlyPageIsAFileError)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    const TProject p = Gallery(dir, 2, 3, 3, outputs);
    const QString index = dir.filePath(QStringLiteral("index.html"));
    {
        QFile f(index);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The page file exists but its owner may only read it, so opening it for writing fails.
    QFile::setPermissions(index, QFileDevice::ReadOwner);
    try {
        BuildThumbPages(p, outputs);
        FAIL() << "no error";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(index)) << e.what();
    }
}

TEST(ThumbPages, DirectImageLinkOfAMovieAddressesItsFrameInTheImagesFolder)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    TProject p = Gallery(dir, 0, 3, 3, outputs);
    p.FilesList.emplace_back(QStringLiteral("/videos/My Clip.avi"));
    // Naming again after adding the movie gives it an entry of its own.
    NameOutputs(p, outputs);
    p.thLinkToImages = true;
    p.thLinkToVideos = false;
    ASSERT_TRUE(BuildThumbPages(p, outputs));
    // With image links only, a movie's thumbnail links to its frame in the images folder, with the
    // space percent-encoded.
    EXPECT_TRUE(ReadText(dir.filePath(QStringLiteral("index.html"))).contains(U("<td><a href=\"img/My%20Clip.jpg\"")));

    // Linking to videos wins for movie files.
    p.thLinkToVideos = true;
    ASSERT_TRUE(BuildThumbPages(p, outputs));
    EXPECT_TRUE(ReadText(dir.filePath(QStringLiteral("index.html"))).contains(U("<td><a href=\"My%20Clip.avi\"")));
}

TEST(ThumbPages, NavigationPicturesOnlyWithMoreThanOnePage)
{
    for (const int files : {1, 2}) {
        QTemporaryDir dir;
        TGalleryOutputs outputs;
        // A 1 x 1 table makes one page per file, so one file gives one page and two files give
        // two.
        TProject p = Gallery(dir, files, 1, 1, outputs);
        p.thTextLinks = false;
        p.thInternalImages = true;
        p.imTextLinks = true;
        ASSERT_TRUE(BuildThumbPages(p, outputs));
        // The next picture is copied only when there is a following page to link to.
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("next.gif"))), files > 1) << files;
    }
}

TEST(ThumbPages, TableSizesBelowOneCountAsOne)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    // Zero columns and negative rows must both behave as one.
    TProject p = Gallery(dir, 2, 0, -2, outputs);
    p.ShowTableCaption = true;
    p.thNavPos = npBoth;
    ASSERT_TRUE(BuildThumbPages(p, outputs));
    const QString page = ReadText(dir.filePath(QStringLiteral("index.html")));
    // One cell per page, and every spanning cell spans that one column.
    EXPECT_EQ(page.count(QStringLiteral("<td><a href=")), 1);
    // The caption and navigation at both ends are turned on so that spanning cells get written;
    // each must use the clamped width of one.
    EXPECT_EQ(page.count(QStringLiteral("colspan=\"1\"")), 3);
    EXPECT_FALSE(page.contains(QStringLiteral("colspan=\"0\"")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("page2.html"))));
}
