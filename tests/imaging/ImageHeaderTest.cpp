#include "imaging/ImageHeader.h"

#include "MediaSamples.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ImageHeader, ReadsPictureSizes)
{
    QTemporaryDir dir;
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
    for (const QString &path :
         {junk, junkMovie, dir.filePath(QStringLiteral("missing.png")), dir.filePath(QStringLiteral("missing.mov"))}) {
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
    ASSERT_TRUE(ReadImageSize(path, width, height));
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 20);
}
