/*
 * Tests the caption text of each thumbnail for every numbered kind: dimensions, file names with
 * and without extension, sizes in bytes, KB and MB, file dates, dates taken and the short
 * description, both as plain text and as HTML. The fixture builds a four-entry gallery with its
 * target in one temporary folder and its sources in another, and creates only some of the output
 * images. Each query measures the outputs afresh through MeasureGalleryOutputs, so a file changed
 * inside a test is seen by the next call. Expected numbers and dates are formatted with the system
 * locale.
 */
#include "html/ThumbText.h"
#include "builder/BuildDriver.h"
#include "html/OutputNames.h"
#include "project/Project.h"

#include "MediaSamples.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void SetModified(const QString &path, const QDateTime &time)
{
    QFile f(path);
    // Opening for read-write keeps the contents, so only the modification time changes.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

void WriteBytes(const QString &path, qint64 count)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize grows the file to count bytes without writing them out, so large sizes cost little.
    ASSERT_TRUE(f.resize(count));
}

// A gallery in a temporary folder: entry 0 a picture with its 40 x 30 output
// image, entry 1 a 64 x 48 movie with its 32 x 24 output frame, entry 2 a
// picture whose output image is 1234567 bytes of nothing, entry 3 a picture
// never built.
class ThumbText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fTarget.isValid() && fSources.isValid());
        fProject.TargetDir = fTarget.path() + u'/';
        fProject.iFolder = QStringLiteral("img/");
        ASSERT_TRUE(QDir(fTarget.path()).mkpath(QStringLiteral("img")));
        fMovie = fSources.filePath(QStringLiteral("clip.mp4"));
        // MakeMovie fails where ffmpeg cannot produce a sample, and the tests that need the real
        // movie skip in that case.
        fHaveMovie = MakeMovie(fMovie, 64, 48);
        // The source files are not created here; only the output images exist until a test writes
        // a source.
        for (const QString &name : {U("Photo One.png"), U("clip.mp4"), U("big.tif"), U("R&B <live>.gif")})
            fProject.FilesList.emplace_back(fSources.filePath(name));
        fProject.FilesList[0].Description = U("<b>bold</b>");
        // A description of whitespace only, which must count as no description.
        fProject.FilesList[2].Description = U(" \t ");
        // Names are assigned once, and the output images below are created under them.
        GetOutputFileNames(fProject, fNames);
        MakePicture(OutputImage(0), 40, 30);
        MakePicture(OutputImage(1), 32, 24);
        WriteBytes(OutputImage(2), 1234567);
    }

    QString OutputImage(int i) const
    {
        return fTarget.filePath(QStringLiteral("img/") + fNames.Entries[size_t(i)].ImageName);
    }
    // The text as the build gives it, from the outputs as it measures them.
    QString Text(int i, int kind) const
    {
        // kind is cast from int, so tests can pass values outside the enum, as the out-of-range
        // test does.
        return GetThumbText(fProject, MeasureGalleryOutputs(fProject), i, TThumbText(kind));
    }
    QString Html(int i, int kind) const
    {
        return GetThumbTextHtml(fProject, MeasureGalleryOutputs(fProject), i, TThumbText(kind));
    }

    QTemporaryDir fTarget;
    QTemporaryDir fSources;
    TProject fProject;
    TGalleryOutputs fNames;
    QString fMovie;
    bool fHaveMovie = false;
};

QString Decimal(const char *number)
{
    // Swaps the point for the locale's decimal separator, so 1234.57 reads 1234,57 where a comma
    // is used.
    return U(number).replace(u'.', QLocale::system().decimalPoint());
}

} // namespace

TEST_F(ThumbText, DimensionsOfTheOutputImageOrTheMovie)
{
    // Kind 0 gives the output image's dimensions; entry 3 has no output, which gives zeros.
    EXPECT_EQ(Text(0, 0), U("40 x 30"));
    EXPECT_EQ(Text(1, 0), U("32 x 24")); // the movie's output frame
    EXPECT_EQ(Text(3, 0), U("0 x 0"));   // never built
    if (!fHaveMovie)
        GTEST_SKIP() << "ffmpeg cannot make a sample movie";
    fProject.thLinkToVideos = true;
    // With links to videos, the movie's own frame size is reported instead of its output frame's.
    EXPECT_EQ(Text(1, 0), U("64 x 48"));
}

TEST_F(ThumbText, FileNames)
{
    // Kind 1 names the output file, so pictures end in .jpg while the movie keeps its own name;
    // kind 2 drops the extension.
    EXPECT_EQ(Text(0, 1), U("Photo One.jpg"));
    EXPECT_EQ(Text(0, 2), U("Photo One"));
    EXPECT_EQ(Text(1, 1), U("clip.mp4"));
    EXPECT_EQ(Text(1, 2), U("clip"));
    EXPECT_EQ(Text(3, 1), U("R&B <live>.jpg"));
    // The HTML form escapes the ampersand and the angle brackets.
    EXPECT_EQ(Html(3, 1), U("R&amp;B &lt;live&gt;.jpg"));
    EXPECT_EQ(Html(3, 2), U("R&amp;B &lt;live&gt;"));
}

TEST_F(ThumbText, SizesInBytesKilobytesAndMegabytes)
{
    // 1234567 bytes gives 1234.57 KB and 1.23 MB, so KB and MB here are steps of 1000, shown with
    // two decimals.
    EXPECT_EQ(Text(2, 3), U("1234567 bytes"));
    EXPECT_EQ(Text(2, 4), Decimal("1234.57 KB"));
    EXPECT_EQ(Text(2, 5), Decimal("1.23 MB"));
    // A missing file counts as zero bytes.
    EXPECT_EQ(Text(3, 3), U("0 bytes"));
    EXPECT_EQ(Text(3, 4), Decimal("0.00 KB"));
}

TEST_F(ThumbText, MovieSizeIsThatOfItsCopyBesideThePages)
{
    // A movie's size comes from its copy in the target folder, not from its source, and is zero
    // with no copy; 2500 bytes gives 2.50 KB.
    EXPECT_EQ(Text(1, 3), U("0 bytes"));
    WriteBytes(fTarget.filePath(QStringLiteral("clip.mp4")), 2500);
    EXPECT_EQ(Text(1, 3), U("2500 bytes"));
    EXPECT_EQ(Text(1, 4), Decimal("2.50 KB"));
}

TEST_F(ThumbText, DatesInTheSystemFormats)
{
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7));
    SetModified(OutputImage(2), when);
    // Kind 6 is the short date in the system format; kind 7 is that date, a space, then the long
    // time.
    const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat);
    EXPECT_EQ(Text(2, 6), date);
    const QString dateTime = Text(2, 7);
    EXPECT_TRUE(dateTime.startsWith(date + u' ')) << dateTime.toStdString();
    // The long time format shows the seconds, whatever its separators.
    EXPECT_TRUE(dateTime.mid(date.size()).contains(U("07"))) << dateTime.toStdString();
    // Without an output file there is no date.
    EXPECT_EQ(Text(3, 6), QString()); // never built
}

TEST_F(ThumbText, MovieDatesComeFromItsCopyOrElseItsSource)
{
    if (!fHaveMovie)
        GTEST_SKIP() << "ffmpeg cannot make a sample movie";
    const QDateTime sourceTime(QDate(2019, 1, 2), QTime(3, 4, 5));
    const QDateTime copyTime(QDate(2020, 6, 7), QTime(8, 9, 10));
    SetModified(fMovie, sourceTime);
    const QLocale locale = QLocale::system();
    // With no copy beside the pages the source's date is used; once a copy exists, its date wins.
    EXPECT_EQ(Text(1, 6), locale.toString(sourceTime.date(), QLocale::ShortFormat));
    const QString copy = fTarget.filePath(QStringLiteral("clip.mp4"));
    WriteBytes(copy, 10);
    SetModified(copy, copyTime);
    EXPECT_EQ(Text(1, 6), locale.toString(copyTime.date(), QLocale::ShortFormat));
}

TEST_F(ThumbText, DateTakenFromTheCameraElseTheSourceFile)
{
    const QDateTime fileTime(QDate(2022, 8, 9), QTime(10, 11, 12));
    for (int i : {0, 1}) {
        // Writing both sources gives them a known modification time, while entry 3 keeps no source
        // at all.
        WriteBytes(fProject.FilesList[size_t(i)].FileName, 10);
        SetModified(fProject.FilesList[size_t(i)].FileName, fileTime);
    }
    const QLocale locale = QLocale::system();
    const QString fileDate = locale.toString(fileTime.date(), QLocale::ShortFormat);
    // No Exif date: the source's own time, not the day the output was made.
    EXPECT_EQ(Text(0, ttDateTaken), fileDate);
    EXPECT_TRUE(Text(0, ttDateTimeTaken).startsWith(fileDate + u' ')) << Text(0, ttDateTimeTaken).toStdString();
    EXPECT_EQ(Text(3, ttDateTaken), QString()); // no source

    // The date the build read from the camera wins.
    TGalleryOutputs outputs = MeasureGalleryOutputs(fProject);
    const QDateTime taken(QDate(2015, 4, 5), QTime(6, 7, 8));
    // A DateTaken set on the measured entry is preferred over the file's own time.
    outputs.Entries[0].DateTaken = taken;
    EXPECT_EQ(GetThumbText(fProject, outputs, 0, ttDateTaken), locale.toString(taken.date(), QLocale::ShortFormat));
    EXPECT_TRUE(IsThumbTextShown(ttDateTaken) && IsThumbTextShown(ttDateTimeTaken) && !IsThumbTextShown(ttNone));
}

TEST_F(ThumbText, ShortDescriptionAndOutOfRangeKinds)
{
    // Kind 8 is the description exactly as given, unescaped even in HTML; a blank or missing
    // description gives &nbsp;.
    EXPECT_EQ(Text(0, 8), U("<b>bold</b>"));
    EXPECT_EQ(Html(0, 8), U("<b>bold</b>")); // the user's HTML
    EXPECT_EQ(Text(2, 8), U("&nbsp;"));
    EXPECT_EQ(Text(3, 8), U("&nbsp;"));
    // Kinds out of range fall back to dimensions, and an index past the list gives an empty
    // string.
    EXPECT_EQ(Text(0, 9), U("40 x 30"));
    EXPECT_EQ(Text(0, -1), U("40 x 30"));
    EXPECT_EQ(Text(4, 1), QString()); // no such entry
}
