#include "html/ThumbPages.h"
#include "html/GalleryOutputs.h"
#include "project/BuildHost.h"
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

class RecordingHost : public BuildHost
{
public:
    std::vector<std::tuple<int, int, int, bool>> Progress;

    void ShowProgress(int kind, int current, int total, bool done) override
    {
        Progress.emplace_back(kind, current, total, done);
    }
    void SetStatus(int, const QString &) override {}
    bool AskYesNo(const QString &) override { return false; }
    TOverwriteAnswer AskOverwrite(const QString &) override { return TOverwriteAnswer::No; }
    void ShowInfo(const QString &) override {}
    void ShowError(const QString &) override {}
    bool CancelRequested() override { return false; }
    void ImagesChanged() override {}
    void ThumbsChanged() override {}
};

// n pictures in a cols x rows table, written into dir, with 100 x 75 thumbnails.
TProject Gallery(const QTemporaryDir &dir, int n, int cols, int rows, TGalleryOutputs &outputs)
{
    TProject p;
    p.TargetDir = dir.path() + u'/';
    p.TableCols = cols;
    p.TableRows = rows;
    for (int i = 0; i < n; ++i) {
        p.FilesList.emplace_back(QStringLiteral("/photos/p%1.jpg").arg(i));
        outputs.ThumbWidths << QStringLiteral("100");
        outputs.ThumbHeights << QStringLiteral("75");
    }
    p.GetOutputFileNames();
    return p;
}

QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

TEST(ThumbPages, PageCountRoundsUp)
{
    const struct
    {
        int files, cols, rows, pages;
    } cases[] = {{7, 3, 2, 2}, {6, 3, 2, 1}, {0, 3, 3, 0}, {1, 3, 3, 1}, {10, 3, 3, 2}, {5, 0, 0, 5}};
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
    RecordingHost host;
    ASSERT_TRUE(BuildThumbPages(p, outputs, &host));
    const std::vector<std::tuple<int, int, int, bool>> want{{4, 1, 2, false}, {4, 2, 2, false}, {4, 0, 2, true}};
    EXPECT_EQ(host.Progress, want);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("index.html"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("page2.html"))));
}

TEST(ThumbPages, CancelStopsBeforeTheNextCellAndKeepsWrittenPages)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    const TProject p = Gallery(dir, 7, 3, 2, outputs);
    RecordingHost host;
    int cells = 0;
    // Page 1 has six cells; cancel while page 2 is being built.
    EXPECT_FALSE(BuildThumbPages(p, outputs, &host, [&] { return ++cells > 8; }));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("index.html"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("page2.html"))));
    ASSERT_FALSE(host.Progress.empty());
    EXPECT_FALSE(std::get<3>(host.Progress.back())); // no "done" report
}

TEST(ThumbPages, CancelledBeforeTheFirstCellWritesNothing)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    const TProject p = Gallery(dir, 3, 3, 3, outputs);
    EXPECT_FALSE(BuildThumbPages(p, outputs, nullptr, [] { return true; }));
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
    QFile::setPermissions(index, QFileDevice::ReadOwner);
    try {
        BuildThumbPages(p, outputs, nullptr);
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
    outputs.ThumbWidths << QStringLiteral("100");
    outputs.ThumbHeights << QStringLiteral("75");
    p.GetOutputFileNames();
    p.thLinkToImages = true;
    p.thLinkToVideos = false;
    ASSERT_TRUE(BuildThumbPages(p, outputs, nullptr));
    EXPECT_TRUE(ReadText(dir.filePath(QStringLiteral("index.html"))).contains(U("<td><a href=\"img/My%20Clip.jpg\"")));

    // Linking to videos wins for movie files.
    p.thLinkToVideos = true;
    ASSERT_TRUE(BuildThumbPages(p, outputs, nullptr));
    EXPECT_TRUE(ReadText(dir.filePath(QStringLiteral("index.html"))).contains(U("<td><a href=\"My%20Clip.avi\"")));
}

TEST(ThumbPages, NavigationPicturesOnlyWithMoreThanOnePage)
{
    for (const int files : {1, 2}) {
        QTemporaryDir dir;
        TGalleryOutputs outputs;
        TProject p = Gallery(dir, files, 1, 1, outputs);
        p.thTextLinks = false;
        p.thInternalImages = true;
        p.imTextLinks = true;
        ASSERT_TRUE(BuildThumbPages(p, outputs, nullptr));
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("next.gif"))), files > 1) << files;
    }
}

TEST(ThumbPages, TableSizesBelowOneCountAsOne)
{
    QTemporaryDir dir;
    TGalleryOutputs outputs;
    TProject p = Gallery(dir, 2, 0, -2, outputs);
    p.ShowTableCaption = true;
    p.thNavPos = npBoth;
    ASSERT_TRUE(BuildThumbPages(p, outputs, nullptr));
    const QString page = ReadText(dir.filePath(QStringLiteral("index.html")));
    // One cell per page, and every spanning cell spans that one column.
    EXPECT_EQ(page.count(QStringLiteral("<td><a href=")), 1);
    EXPECT_EQ(page.count(QStringLiteral("colspan=\"1\"")), 3);
    EXPECT_FALSE(page.contains(QStringLiteral("colspan=\"0\"")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("page2.html"))));
}
