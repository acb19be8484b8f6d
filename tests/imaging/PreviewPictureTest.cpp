/*
 * Checks how a file entry becomes a preview: first the JPEG shrink factor chosen for a view size,
 * then ReadPreviewPicture over JPEGs, PNGs and a movie. Those reads apply the entry's turns and
 * flips and, optionally, the file's Exif orientation. Each result carries the decoded image, the
 * full picture size after turning, the shrink factor and header information, plus the untouched
 * frame for movies. The fixture keeps a temporary directory for the samples and builds entries
 * with rotation and flips set.
 */
#include "ImagingTestUtils.h"
#include "MediaSamples.h"

#include "imaging/PreviewPicture.h"
#include "project/Errors.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImagingTest;

namespace {

class PreviewPicture : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return fDir.filePath(name); }

    // Defaults leave the picture unturned and unflipped, so each test sets only what it checks.
    TFileInfo Entry(const QString &name, int rotate = 0, bool flipHorz = false, bool flipVert = false) const
    {
        TFileInfo entry(Path(name));
        entry.Rotate = rotate;
        entry.FlipHorz = flipHorz;
        entry.FlipVert = flipVert;
        return entry;
    }

private:
    QTemporaryDir fDir;
};

} // namespace

TEST(PreviewJpegScale, FollowsTheMultiplesOfTheView)
{
    const struct
    {
        int width, height, scale;
    } cases[] = {
        {4000, 3000, 8},                 // 16 x 250 wide
        {3999, 3199, 4}, {100, 3200, 8}, // 16 x 200 high is enough alone
        {2000, 100, 4},  {1999, 1599, 2}, {1000, 100, 2}, {999, 799, 1}, {250, 200, 1}, {1, 1, 1},
    };
    // A factor s is chosen when either side is at least 2s times the view's side, so the decoded
    // picture keeps at least twice the view on that side. For example, 3999 x 3199 misses 4000 and
    // 3200 for 8 but reaches 2000 wide for 4. 999 x 799 misses both 1000 and 800, so it stays at
    // 1.
    for (const auto &c : cases)
        EXPECT_EQ(PreviewJpegScale(c.width, c.height, 250, 200), c.scale) << c.width << " x " << c.height;
    // A view not laid out yet counts as one pixel, never as a division by 0.
    EXPECT_EQ(PreviewJpegScale(16, 1, 0, 0), 8);
}

TEST_F(PreviewPicture, ALargeJpegIsReadAtAnEighthAndReportedAtFullSize)
{
    Save(Photo(4000, 3000), Path(QStringLiteral("big.jpg")), vips::VImage::option()->set("Q", 80)->set("strip", true));
    // The JPEG is decoded at an eighth of each side, a sixty-fourth of the pixels, while Width and
    // Height still report the picture's full size.
    const TPreviewPicture p = ReadPreviewPicture(Entry(QStringLiteral("big.jpg")), 250, 200, 0xFFFFFF, true);
    EXPECT_EQ(p.Scale, 8);
    EXPECT_EQ(p.Width, 4000);
    EXPECT_EQ(p.Height, 3000);
    // Decoded at 500 x 375, which fits twice the view: kept as it is.
    EXPECT_EQ(p.Image.width(), 500);
    EXPECT_EQ(p.Image.height(), 375);
    EXPECT_EQ(p.Image.bands(), 3);
    EXPECT_EQ(p.Info.FileType, QStringLiteral("JPEG"));
    EXPECT_EQ(p.Info.Width, 4000);
    EXPECT_EQ(p.Info.Height, 3000);
    EXPECT_EQ(p.Info.BitsPerPixel, 24);
    EXPECT_EQ(p.Info.FileSize, QFileInfo(Path(QStringLiteral("big.jpg"))).size());
    // Only movies fill Frame.
    EXPECT_TRUE(p.Frame.is_null());
}

TEST_F(PreviewPicture, TurnsAsTheEntrySays)
{
    // Red top left, green top right, blue bottom left, white bottom right.
    Save(Quadrants(80, 60), Path(QStringLiteral("q.png")));
    const struct
    {
        int rotate;
        bool flipHorz, flipVert;
        TRgb topLeft;
        int width, height;
    } cases[] = {
        {0, false, false, Red, 80, 60},    {90, false, false, Green, 60, 80}, // counter-clockwise
        {-90, false, false, Blue, 60, 80}, {180, false, false, White, 80, 60}, {360, false, false, Red, 80, 60},
        {0, true, false, Green, 80, 60},   {0, false, true, Blue, 80, 60},     {90, true, false, White, 60, 80},
    };
    // Positive angles turn counter-clockwise, so 90 brings the top-right green to the top left,
    // and 360 is the same as 0. With a turn and a flip together, the turn comes first.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotate << " " << c.flipHorz << " " << c.flipVert);
        const TPreviewPicture p =
            ReadPreviewPicture(Entry(QStringLiteral("q.png"), c.rotate, c.flipHorz, c.flipVert), 250, 200, 0, true);
        // A non-JPEG is decoded at full size, so the factor stays 1.
        EXPECT_EQ(p.Scale, 1);
        EXPECT_EQ(p.Width, c.width);
        EXPECT_EQ(p.Height, c.height);
        EXPECT_EQ(p.Image.width(), c.width);
        EXPECT_TRUE(Near(ColourAt(p.Image, 3, 3), c.topLeft));
    }
}

TEST_F(PreviewPicture, LargePicturesOfOtherFormatsAreMadeToFitTwiceTheView)
{
    Save(Quadrants(2000, 1000), Path(QStringLiteral("wide.png")));
    const TPreviewPicture p = ReadPreviewPicture(Entry(QStringLiteral("wide.png"), 90), 250, 200, 0, true);
    // Turned upright it is 1000 x 2000; twice the view is 500 x 400.
    EXPECT_EQ(p.Width, 1000);
    EXPECT_EQ(p.Height, 2000);
    // Height limits the fit: 400 / 2000 is a fifth, so the width becomes 1000 / 5 = 200. Width and
    // Height keep the unscaled, turned size.
    EXPECT_EQ(p.Image.height(), 400);
    EXPECT_EQ(p.Image.width(), 200);
    EXPECT_EQ(p.Info.FileType, QStringLiteral("PNG"));
}

TEST_F(PreviewPicture, ExifOrientationIsAppliedAsTheBuildAppliesIt)
{
    // Stored 80 x 60, to be shown turned a quarter clockwise (orientation 6).
    vips::VImage stored = Quadrants(80, 60).copy();
    stored.set("orientation", 6);
    Save(stored, Path(QStringLiteral("turned.jpg")));
    // The last argument applies the file's Exif orientation. Orientation 6 turns clockwise, which
    // moves the bottom-left blue to the top left and swaps the reported size, while Info keeps the
    // stored width of 80.
    const TPreviewPicture p = ReadPreviewPicture(Entry(QStringLiteral("turned.jpg")), 250, 200, 0, true);
    EXPECT_EQ(p.Width, 60);
    EXPECT_EQ(p.Height, 80);
    EXPECT_EQ(p.Info.Width, 80);
    EXPECT_TRUE(Near(ColourAt(p.Image, 3, 3), Blue));
}

TEST_F(PreviewPicture, ExifOrientationIsLeftAloneWhenTheBuildLeavesIt)
{
    // A project without AutoOrient builds the picture as stored: so the
    // preview shows it, with the stored size.
    vips::VImage stored = Solid(400, 200, Red).copy();
    stored.set("orientation", 6);
    Save(stored, Path(QStringLiteral("stored.jpg")));
    const TPreviewPicture p = ReadPreviewPicture(Entry(QStringLiteral("stored.jpg")), 250, 200, 0, false);
    EXPECT_EQ(p.Width, 400);
    EXPECT_EQ(p.Height, 200);
    EXPECT_GT(p.Image.width(), p.Image.height());
    // A quarter turn of the entry's own still applies.
    const TPreviewPicture turned = ReadPreviewPicture(Entry(QStringLiteral("stored.jpg"), 90), 250, 200, 0, false);
    EXPECT_EQ(turned.Width, 200);
    EXPECT_EQ(turned.Height, 400);
}

TEST_F(PreviewPicture, InformationOfTheHeader)
{
    // libvips keeps resolution in pixels per millimetre, so 300 / 25.4 is 300 dpi.
    Save(Solid(40, 30, Red).copy(vips::VImage::option()->set("xres", 300 / 25.4)->set("yres", 300 / 25.4)),
         Path(QStringLiteral("dpi.jpg")));
    Save(SolidImage(40, 30, {128}), Path(QStringLiteral("grey.jpg")));
    Save(SolidImage(40, 30, {1, 2, 3, 255}), Path(QStringLiteral("alpha.png")));
    Save(Solid(40, 30, Red), Path(QStringLiteral("plain.png")));
    Save(Solid(40, 30, Red), Path(QStringLiteral("pic.tif")));
    Save(Solid(40, 30, Red), Path(QStringLiteral("pic.bmp")));
    // The depth of the file, not of the decoded picture: a palette PNG and
    // 1-bit pictures decode to 8-bit samples.
    const auto write = [this](const vips::VImage &image, const char *name, vips::VOption *options) {
        image.write_to_file(QFile::encodeName(Path(QLatin1String(name))).constData(), options);
    };
    write(Solid(40, 30, Red), "palette.png", vips::VImage::option()->set("palette", true));
    write(SolidImage(40, 30, {255}), "one.png", vips::VImage::option()->set("bitdepth", 1));
    write(SolidImage(40, 30, {255}), "one.tif", vips::VImage::option()->set("bitdepth", 1));
    write(Solid(40, 30, Red).cast(VIPS_FORMAT_USHORT), "deep.png", vips::VImage::option()->set("bitdepth", 16));
    // Bits are bands times sample depth: 3 x 8 = 24 for RGB, 4 x 8 = 32 with alpha, 3 x 16 = 48
    // for the 16-bit PNG.
    const struct
    {
        const char *name;
        const char *type;
        int bits;
        int dpi;
    } cases[] = {
        {"dpi.jpg", "JPEG", 24, 300}, {"grey.jpg", "JPEG", 8, 25}, {"alpha.png", "PNG", 32, 0},
        {"plain.png", "PNG", 24, 0},  {"pic.tif", "TIFF", 24, 25}, {"pic.bmp", "BMP", 24, 0},
        {"palette.png", "PNG", 8, 0}, {"one.png", "PNG", 1, 0},    {"one.tif", "TIFF", 1, 25},
        {"deep.png", "PNG", 48, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureInfo info = ReadPictureInfo(Path(QLatin1String(c.name)));
        EXPECT_EQ(info.FileType, QLatin1String(c.type));
        EXPECT_EQ(info.BitsPerPixel, c.bits);
        EXPECT_EQ(info.Dpi, c.dpi);
        EXPECT_EQ(info.Width, 40);
        EXPECT_EQ(info.Height, 30);
    }
}

TEST_F(PreviewPicture, AMovieShowsItsChosenFrame)
{
    const QString movie = Path(QStringLiteral("clip.mp4"));
    // MakeMovie returns false when ffmpeg cannot build the clip, and the test is then skipped
    // rather than failed.
    if (!MakeMovie(movie, 64, 48))
        GTEST_SKIP() << "ffmpeg cannot make a sample movie";
    TFileInfo entry(movie);
    entry.SecondSettings = ssMid;
    entry.Rotate = 90;
    // The frame comes back as decoded, 64 x 48, while Image, Width and Height carry the entry's
    // quarter turn.
    const TPreviewPicture p = ReadPreviewPicture(entry, 250, 200, 0, true);
    EXPECT_EQ(p.Frame.width(), 64);
    EXPECT_EQ(p.Frame.height(), 48);
    EXPECT_EQ(p.Image.width(), 48);
    EXPECT_EQ(p.Width, 48);
    EXPECT_EQ(p.Height, 64);

    // The frame as read goes to the file the thumbnail preview reads.
    const QString frameFile = Path(QStringLiteral("mv.tmp"));
    WritePreviewFile(p.Frame, frameFile);
    // Reading the file back shows the frame was written unturned.
    const vips::VImage written = Load(frameFile);
    EXPECT_EQ(written.width(), 64);
    EXPECT_EQ(written.height(), 48);
}

TEST_F(PreviewPicture, FilesThatCannotBeReadThrowNamingTheFile)
{
    QFile junk(Path(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    QFile junkMovie(Path(QStringLiteral("junk.avi")));
    ASSERT_TRUE(junkMovie.open(QIODevice::WriteOnly));
    junkMovie.write("not a movie either");
    junkMovie.close();
    // A missing and a corrupt file of each kind, picture and movie, must each end in an EFileError
    // whose message names the file. ADD_FAILURE, unlike FAIL, lets the loop go on to the next
    // name.
    for (const char *name : {"missing.jpg", "junk.jpg", "junk.avi", "missing.mov"}) {
        SCOPED_TRACE(name);
        try {
            ReadPreviewPicture(Entry(QLatin1String(name)), 250, 200, 0, true);
            ADD_FAILURE() << "no error";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(name))) << e.Message().toStdString();
        }
    }
}
