/*
 * Checks the header readers against sample files written into a temporary folder. ReadImageSize is
 * tested on pictures and on a movie, on junk and missing files, and on a file rewritten under the
 * same name. ReadHeldJpeg loads a whole JPEG into a TFileBytes, and JpegFrameSize reads the width
 * and height from those bytes. A TPictureSource built from held bytes must take its size and
 * pixels from them, not from the file on disk.
 */
#include "imaging/ImageHeader.h"
#include "imaging/PictureSource.h"

#include "MediaSamples.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ImageHeader, ReadsPictureSizes)
{
    QTemporaryDir dir;
    // One odd, unequal size, 41 x 29, goes through each of three formats, so a swapped width and
    // height or a reader that handles only some formats shows up.
    for (const char *name : {"a.jpg", "b.png", "c.tif"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        MakePicture(path, 41, 29);
        int width = 0, height = 0;
        ASSERT_TRUE(ReadImageSize(path, width, height)) << name;
        EXPECT_EQ(width, 41) << name;
        EXPECT_EQ(height, 29) << name;
    }
}

TEST(ImageHeader, ReadsMovieFrameSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    // Making the movie needs ffmpeg, so the test is skipped rather than failed where no sample can
    // be made.
    if (!MakeMovie(path, 64, 48))
        GTEST_SKIP() << "ffmpeg cannot make a sample movie";
    int width = 0, height = 0;
    ASSERT_TRUE(ReadImageSize(path, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
}

TEST(ImageHeader, UnreadableFilesLeaveTheSizeAlone)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    const QString junkMovie = dir.filePath(QStringLiteral("junk.avi"));
    for (const QString &path : {junk, junkMovie}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    // Both content that is not a picture and a path that does not exist are tried, each under a
    // picture extension and under a movie extension.
    for (const QString &path :
         {junk, junkMovie, dir.filePath(QStringLiteral("missing.png")), dir.filePath(QStringLiteral("missing.mov"))}) {
        // The sizes start at 7 and 9 so that a failed read which writes zeros, or anything else,
        // into them is caught.
        int width = 7, height = 9;
        EXPECT_FALSE(ReadImageSize(path, width, height)) << path.toStdString();
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 9);
    }
}

TEST(ImageHeader, SeesAFileRewrittenUnderTheSameName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.jpg"));
    MakePicture(path, 40, 30);
    int width = 0, height = 0;
    ASSERT_TRUE(ReadImageSize(path, width, height));
    EXPECT_EQ(width, 40);
    // A later build writes the same name with another size.
    MakePicture(path, 50, 20);
    // The second read must report 50 x 20; a result remembered by path from the first read would
    // still say 40 wide.
    ASSERT_TRUE(ReadImageSize(path, width, height));
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 20);
}

TEST(ImageHeader, JpegFrameSizeFromTheFileInMemory)
{
    QTemporaryDir dir;
    const QString baseline = dir.filePath(QStringLiteral("baseline.jpg"));
    MakePhoto(baseline, 641, 479, 6);
    const QString progressive = dir.filePath(QStringLiteral("progressive.jpg"));
    // A progressive JPEG, taller than wide at 33 x 65, checks that the frame size is found in an
    // interlaced file as well as in a baseline one.
    vips::VImage::black(33, 65, vips::VImage::option()->set("bands", 3))
        .jpegsave(progressive.toUtf8().constData(), vips::VImage::option()->set("interlace", true));
    struct TCase
    {
        QString Path;
        int Width, Height; // 0: no size to be had
    } cases[] = {{baseline, 641, 479}, {progressive, 33, 65}};
    for (const TCase &c : cases) {
        const TFileBytes bytes = ReadHeldJpeg(c.Path);
        ASSERT_TRUE(bytes) << c.Path.toStdString();
        // The held bytes are the whole file, not just its header.
        EXPECT_EQ(bytes.Size(), std::size_t(QFileInfo(c.Path).size()));
        int width = 0, height = 0;
        ASSERT_TRUE(JpegFrameSize(bytes, width, height)) << c.Path.toStdString();
        EXPECT_EQ(width, c.Width);
        EXPECT_EQ(height, c.Height);
    }

    // Cut before its frame header, the file gives no size (the picture's
    // opening then says what is wrong).
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    {
        QFile in(baseline), out(cut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(40));
    }
    int width = 7, height = 9;
    const TFileBytes cutBytes = ReadHeldJpeg(cut);
    // The cut file is still held as JPEG content; only the size lookup fails on it.
    ASSERT_TRUE(cutBytes);
    EXPECT_FALSE(JpegFrameSize(cutBytes, width, height));

    // Only JPEG content is held, and never a camera RAW file or a movie.
    const QString png = dir.filePath(QStringLiteral("p.png"));
    MakePicture(png, 8, 8);
    const QString raw = dir.filePath(QStringLiteral("r.nef"));
    // Its bytes are a real JPEG, so refusing it shows that content alone does not decide what is
    // held.
    QFile::copy(baseline, raw);
    for (const QString &path : {png, raw, dir.filePath(QStringLiteral("missing.jpg"))})
        EXPECT_FALSE(ReadHeldJpeg(path)) << path.toStdString();
}

TEST(ImageHeader, APictureOpenedFromHeldBytesReadsNothingMoreFromItsFile)
{
    // The build reads a source once; the hash, the header and the pixels all
    // come from those bytes, even if the file changes afterwards.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    vips::VImage::black(40, 30, vips::VImage::option()->set("bands", 3))
        .linear({1, 1, 1}, {200, 30, 30})
        .cast(VIPS_FORMAT_UCHAR)
        .write_to_file(path.toUtf8().constData());
    const TFileBytes bytes = ReadHeldJpeg(path);
    ASSERT_TRUE(bytes);
    // The file is overwritten with a 60 x 20 picture after its bytes are read; the source below
    // must still report 40 x 30 and give the red of the first picture.
    MakePicture(path, 60, 20);

    TPictureSource source(path, true, bytes);
    EXPECT_EQ(source.Width(), 40);
    EXPECT_EQ(source.Height(), 30);
    const vips::VImage pixels = source.Load(10, 7, {255, 255, 255}).copy_memory();
    EXPECT_EQ(pixels.width(), 10); // shrunk by 4 while it loads, from memory too
    EXPECT_GT(pixels.getpoint(5, 5)[0], 150);
}
