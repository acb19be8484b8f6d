/*
 * Tests watermark placement, opacity and drawing on libvips images. WatermarkArgs turns a TProject
 * into the arguments each call takes. WatermarkPlace gives the top-left corner for the chosen
 * position, and WatermarkOpacity maps a transparency level to an alpha. DrawWatermark composites a
 * picture or text watermark onto a photo. The fixture starts each test at bottom-right with
 * offsets of 5 and a transparent background. WatermarkPicture must run before DrawWatermark in
 * picture tests, since it writes the PNG and points the project at it.
 */
#include "ImagingTestUtils.h"

#include "imaging/Watermark.h"
#include "imaging/WatermarkText.h"
#include "project/Project.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <gtest/gtest.h>

using vips::VImage;

namespace {

// Every photo pixel starts Grey, so an exact Grey match means the watermark left that pixel alone.
const Rgb Grey{100, 100, 100};
const Rgb Red{255, 0, 0};

class WatermarkTest : public ::testing::Test
{
protected:
    // With these settings a 100 x 20 watermark on the 640 x 480 photo spans x 535 to 634 (640 -
    // 100 - 5 = 535) and y 455 to 474 (480 - 20 - 5 = 455).
    void SetUp() override
    {
        // WatermarkPicture writes into this directory, so a failed temporary directory must stop
        // the test.
        ASSERT_TRUE(dir.isValid());
        project.AddWatermark = true;
        project.WMPosition = tpBottomRight;
        project.WMOffsetX = 5;
        project.WMOffsetY = 5;
        project.WMTransparentBack = true;
    }

    // A 100 x 20 picture watermark, saved as PNG; returns its path.
    QString WatermarkPicture(const VImage &image)
    {
        const QString path = dir.filePath(QStringLiteral("wm.png"));
        SaveImage(image, path);
        // Only after WMType is set to wtImage does WMImageFile matter to the drawing.
        project.WMType = wtImage;
        project.WMImageFile = path;
        return path;
    }

    VImage Photo() const { return SolidImage(640, 480, Grey); }

    QTemporaryDir dir;
    TProject project;
};

// Worked values: a right edge gives 640 - 100 - 7 = 533, a centred x gives (640 - 100) / 2 = 270,
// a bottom edge gives 480 - 20 - 5 = 455 and a centred y gives (480 - 20) / 2 = 230.
TEST(WatermarkPlaceTest, NinePositions)
{
    struct Case
    {
        TPosition position;
        int x;
        int y;
    };
    // 640 x 480 picture, 100 x 20 watermark, offsets 7 and 5. An offset is
    // ignored on a centred axis.
    const Case cases[] = {
        {tpBottomLeft, 7, 455}, {tpBottom, 270, 455}, {tpBottomRight, 533, 455},
        {tpLeft, 7, 230},       {tpMiddle, 270, 230}, {tpRight, 533, 230},
        {tpTopLeft, 7, 5},      {tpTop, 270, 5},      {tpTopRight, 533, 5},
    };
    TProject project;
    project.WMOffsetX = 7;
    project.WMOffsetY = 5;
    for (const Case &c : cases) {
        project.WMPosition = c.position;
        const TWatermarkPlace at = WatermarkPlace(WatermarkArgs(project), 640, 480, 100, 20);
        EXPECT_EQ(at.X, c.x) << "position " << c.position;
        EXPECT_EQ(at.Y, c.y) << "position " << c.position;
    }
}

TEST(WatermarkPlaceTest, HalvesRoundTowardZero)
{
    TProject project;
    project.WMPosition = tpMiddle;
    // (101 - 10) / 2 = 45 and (51 - 10) / 2 = 20, the half pixel dropped on each axis.
    const TWatermarkPlace odd = WatermarkPlace(WatermarkArgs(project), 101, 51, 10, 10);
    EXPECT_EQ(odd.X, 45);
    EXPECT_EQ(odd.Y, 20);
    // Larger than the picture: -45 / 2 is -22, not -23.
    const TWatermarkPlace large = WatermarkPlace(WatermarkArgs(project), 55, 55, 100, 100);
    EXPECT_EQ(large.X, -22);
    EXPECT_EQ(large.Y, -22);
}

TEST(WatermarkPlaceTest, RandomPositionStaysInside)
{
    TProject project;
    project.WMRandomPos = true;
    project.WMOffsetX = 5;
    project.WMOffsetY = 3;
    // The starting values lie outside every possible result, so the first draw replaces all four.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int i = 0; i < 2000; ++i) {
        const TWatermarkPlace at = WatermarkPlace(WatermarkArgs(project), 40, 30, 20, 10);
        minX = std::min(minX, at.X);
        maxX = std::max(maxX, at.X);
        minY = std::min(minY, at.Y);
        maxY = std::max(maxY, at.Y);
    }
    // x from WMOffsetX to W - tw - 1, y likewise; 2000 draws reach both ends.
    EXPECT_EQ(minX, 5);
    // The far ends are 40 - 20 - 1 = 19 and 30 - 10 - 1 = 19.
    EXPECT_EQ(maxX, 19);
    EXPECT_EQ(minY, 3);
    EXPECT_EQ(maxY, 19);
}

TEST(WatermarkPlaceTest, RandomPositionWithoutRoomIsClamped)
{
    TProject project;
    project.WMRandomPos = true;
    project.WMOffsetX = 5;
    project.WMOffsetY = 5;
    // Fits, but not after the offset: flush with the far edge.
    TWatermarkPlace at = WatermarkPlace(WatermarkArgs(project), 40, 30, 37, 30);
    // The free room is 40 - 37 = 3, less than the offset of 5, so x becomes 3; y has no room at
    // all and is 0.
    EXPECT_EQ(at.X, 3);
    EXPECT_EQ(at.Y, 0);
    // Larger than the picture: at the near edge.
    at = WatermarkPlace(WatermarkArgs(project), 40, 30, 60, 45);
    EXPECT_EQ(at.X, 0);
    EXPECT_EQ(at.Y, 0);
}

TEST(WatermarkOpacityTest, RoundsHalvesToEven)
{
    // Opacity is 255 * (100 - level) / 100, rounded half to even: level 10 gives 229.5 and then
    // 230, level 30 gives 178.5 and then 178, and level 50 gives 127.5 and then 128.
    const std::pair<int, int> cases[] = {{0, 255}, {10, 230}, {30, 178}, {50, 128}, {70, 76}, {90, 26}, {100, 0}};
    for (auto [level, opacity] : cases)
        EXPECT_EQ(WatermarkOpacity(level), opacity) << "level " << level;
}

TEST_F(WatermarkTest, PictureAtBottomRightCorner)
{
    WatermarkPicture(SolidImage(100, 20, Red));
    const VImage out = DrawWatermark(Photo(), WatermarkArgs(project));
    // The watermark's alpha must not survive into the result: the photo keeps its size, its three
    // bands and its 8-bit format.
    ASSERT_EQ(out.width(), 640);
    ASSERT_EQ(out.height(), 480);
    ASSERT_EQ(out.bands(), 3);
    ASSERT_EQ(out.format(), VIPS_FORMAT_UCHAR);
    // Covered: (535, 455) to (634, 474).
    EXPECT_EQ(Pixel(out, 535, 455), Red);
    EXPECT_EQ(Pixel(out, 634, 474), Red);
    EXPECT_EQ(Pixel(out, 584, 465), Red);
    // Just outside on every side.
    EXPECT_EQ(Pixel(out, 534, 455), Grey);
    EXPECT_EQ(Pixel(out, 535, 454), Grey);
    EXPECT_EQ(Pixel(out, 635, 474), Grey);
    EXPECT_EQ(Pixel(out, 634, 475), Grey);
    EXPECT_EQ(Pixel(out, 0, 0), Grey);
}

TEST_F(WatermarkTest, PictureKeepsItsSoftEdges)
{
    // Alpha rises from 0 at the left to 255 at the right.
    const VImage ramp = (VImage::xyz(100, 20)[0] * (255.0 / 99)).cast(VIPS_FORMAT_UCHAR);
    // Column 50 gets an alpha near 128 (50 * 255 / 99 is about 128.8). The 1.0 tolerance below
    // absorbs the rounding.
    WatermarkPicture(SolidImage(100, 20, Red).bandjoin(ramp));
    const VImage out = DrawWatermark(Photo(), WatermarkArgs(project));
    EXPECT_EQ(Pixel(out, 535, 460), Grey);
    EXPECT_EQ(Pixel(out, 634, 460), Red);
    const std::vector<double> half = Pixel(out, 535 + 50, 460); // alpha 128
    // Blend: photo + (watermark - photo) * alpha / 255, so red about 177.8 and green about 49.8.
    EXPECT_NEAR(half[0], 100 + (255 - 100) * 128 / 255.0, 1.0);
    EXPECT_NEAR(half[1], 100 * (1 - 128 / 255.0), 1.0);
}

TEST_F(WatermarkTest, TransparencyLevelBlends)
{
    WatermarkPicture(SolidImage(100, 20, Red));
    project.WMTransparent = true;
    project.WMTransparentLevel = 50; // opacity 128 of 255
    const VImage out = DrawWatermark(Photo(), WatermarkArgs(project));
    const std::vector<double> p = Pixel(out, 584, 465);
    // 128 parts red and 127 parts grey: (32640 + 12700) / 255 is about 177.8.
    EXPECT_NEAR(p[0], (255 * 128 + 100 * 127) / 255.0, 1.0);
    EXPECT_NEAR(p[1], 100 * 127 / 255.0, 1.0);
    EXPECT_EQ(Pixel(out, 534, 465), Grey);

    // Level 0 leaves the layer opaque.
    project.WMTransparentLevel = 0;
    EXPECT_EQ(Pixel(DrawWatermark(Photo(), WatermarkArgs(project)), 584, 465), Red);
}

TEST_F(WatermarkTest, MissingOrUnreadablePictureLeavesPictureUnchanged)
{
    // A gradient rather than a flat photo, so a shifted or redrawn pixel would also show as a
    // difference.
    const VImage photo = GradientImage(64, 48);
    const QString garbage = dir.filePath(QStringLiteral("broken.png"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A PNG header followed by text that is not image data.
    file.write("\x89PNG\r\n\x1a\nnot really");
    file.close();

    project.WMType = wtImage;
    project.WMPosition = tpTopLeft;
    // An absent file, a corrupt file and an empty path.
    for (const QString &path : {dir.filePath(QStringLiteral("none.png")), garbage, QString()}) {
        project.WMImageFile = path;
        for (bool layered : {false, true}) {
            // A box and a shadow would show if the picture had any size.
            project.WMTransparentBack = false;
            project.WMAddDropShadow = layered;
            project.WMTransparent = layered;
            const VImage out = DrawWatermark(photo, WatermarkArgs(project));
            // != gives 255 per band wherever the images differ, and bandor merges the bands, so a
            // maximum of 0 means identical.
            EXPECT_EQ(double((out != photo).bandor().max()), 0.0) << path.toStdString() << " layered " << layered;
        }
    }
}

TEST_F(WatermarkTest, KeyColourRemovesMatchingBoxInLayeredMode)
{
    // The picture is wholly transparent, so only the box behind it can show.
    WatermarkPicture(SolidImage(100, 20, Red).bandjoin(SolidImage(100, 20, {0}))); // fully transparent
    project.WMTransparentBack = false;
    project.WMFontColor = QStringLiteral("#FFFF00");
    project.WMBackColor = QStringLiteral("#0000FF"); // the inverted font colour: the key colour
    // Drawn straight onto the picture, the box shows.
    EXPECT_EQ(Pixel(DrawWatermark(Photo(), WatermarkArgs(project)), 584, 465), Rgb({0, 0, 255}));
    // Layered, every pixel of the key colour goes.
    project.WMTransparent = true;
    project.WMTransparentLevel = 0;
    // At level 0 the layer is fully opaque, so Grey here can only mean the blue box was keyed out.
    EXPECT_EQ(Pixel(DrawWatermark(Photo(), WatermarkArgs(project)), 584, 465), Grey);
    // Another box colour stays.
    project.WMBackColor = QStringLiteral("#00FF00");
    EXPECT_EQ(Pixel(DrawWatermark(Photo(), WatermarkArgs(project)), 584, 465), Rgb({0, 255, 0}));
}

TEST_F(WatermarkTest, WhiteOfPictureIsKeyedOutWithTransparentBackground)
{
    // Left half white, right half red.
    WatermarkPicture(SolidImage(50, 20, {255, 255, 255}).join(SolidImage(50, 20, Red), VIPS_DIRECTION_HORIZONTAL));
    // Drawn directly, the white half stays white.
    EXPECT_EQ(Pixel(DrawWatermark(Photo(), WatermarkArgs(project)), 540, 465), Rgb({255, 255, 255}));
    project.WMTransparent = true;
    project.WMTransparentLevel = 0;
    const VImage out = DrawWatermark(Photo(), WatermarkArgs(project));
    EXPECT_EQ(Pixel(out, 540, 465), Grey);
    EXPECT_EQ(Pixel(out, 630, 465), Red);
}

TEST_F(WatermarkTest, DropShadowFallsBelowRight)
{
    WatermarkPicture(SolidImage(100, 20, Red));
    project.WMPosition = tpTopLeft;
    project.WMAddDropShadow = true;
    project.DropShadowSize = 4;
    project.DropShadowX = 6;
    project.DropShadowY = 6;
    const VImage out = DrawWatermark(Photo(), WatermarkArgs(project));
    // At top-left with offset 5 the watermark covers x 5 to 104 and y 5 to 24. The shadow, shifted
    // by 6, reaches y 30 and x 110.
    EXPECT_EQ(Pixel(out, 50, 15), Red);
    // Below and right of the watermark the picture darkens; above-left not.
    EXPECT_LT(Pixel(out, 60, 28)[0], 60.0);
    EXPECT_LT(Pixel(out, 108, 15)[0], 60.0);
    // This pixel lies above and left of the watermark's corner at (5, 5), where no shadow falls.
    EXPECT_EQ(Pixel(out, 2, 2), Grey);
    EXPECT_EQ(Pixel(out, 300, 300), Grey);
}

TEST_F(WatermarkTest, ShadowOrWatermarkOutsideThePictureIsNoError)
{
    WatermarkPicture(SolidImage(20, 20, Red));
    project.WMAddDropShadow = true;
    const struct
    {
        TPosition Position;
        int Offset;
        int ShadowSize, ShadowOffset;
    } cases[] = {
        {tpTopLeft, 5, 0, -50},           // the shadow falls off the top left edge
        {tpBottomRight, 5, 0, 60},        // and off the bottom right
        {tpBottomRight, 5, 3, 60},        // blurred
        {tpTopLeft, -100, 0, 120},        // the watermark outside, its shadow inside
        {tpTopLeft, INT_MIN, 5, INT_MAX}, // no bounds on either
        {tpBottomRight, INT_MIN, 0, INT_MIN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Offset << " " << c.ShadowSize << " " << c.ShadowOffset);
        project.WMPosition = c.Position;
        project.WMOffsetX = project.WMOffsetY = c.Offset;
        project.DropShadowSize = c.ShadowSize;
        project.DropShadowX = project.DropShadowY = c.ShadowOffset;
        // copy_memory forces libvips to compute the whole image now, so any failure in the shadow
        // or crop pipeline surfaces inside this test.
        const VImage out = DrawWatermark(Photo(), WatermarkArgs(project)).copy_memory();
        EXPECT_EQ(out.width(), 640);
        EXPECT_EQ(out.height(), 480);
        // Only an offset of 5 keeps the 20 x 20 red square inside. At top-left it spans 5 to 24;
        // at bottom-right it spans x 615 to 634 and y 455 to 474.
        if (c.Offset == 5) {
            const int x = c.Position == tpTopLeft ? 15 : 624;
            const int y = c.Position == tpTopLeft ? 15 : 464;
            EXPECT_EQ(Pixel(out, x, y), Red);
        }
    }
}

TEST_F(WatermarkTest, TextWithBoxFillsItsLineBox)
{
    project.WMType = wtText;
    project.WMText = QStringLiteral("Lumafold <&> 'q'");
    project.WMFontName = QStringLiteral("DejaVu Sans");
    project.WMFontSize = 12;
    project.WMFontStyle = 8 + 2; // bold, underlined
    project.WMFontColor = QStringLiteral("#FFFFFF");
    project.WMBackColor = QStringLiteral("#0000FF");
    project.WMTransparentBack = false;
    // The same text is laid out on its own to learn the box size the drawing should use.
    const TWatermarkText text = LayoutWatermarkText(project.WMText, {project.WMFontName, 12, true, false, true, false});
    ASSERT_TRUE(text.Ink.has_value());
    // 12 points at 96 dpi are 16 pixels: the line is a little higher.
    EXPECT_GE(text.Height, 16);
    EXPECT_LE(text.Height, 24);
    EXPECT_GT(text.Width, 100);

    const VImage black = SolidImage(640, 480, {0, 0, 0});
    const VImage out = DrawWatermark(black, WatermarkArgs(project));
    // Top-left corner of the box at bottom-right with offset 5.
    const int x = 640 - text.Width - 5;
    const int y = 480 - text.Height - 5;
    // Everything drawn lies inside the box, and the box's corners are blue.
    const VImage drawn = (out != Rgb({0, 0, 0})).bandor();
    const VImage rows = drawn.crop(x, y, text.Width, text.Height);
    // The mask average times the area is 255 times the count of drawn pixels. Equal totals for the
    // whole image and the box mean nothing was drawn outside the box.
    EXPECT_NEAR(drawn.avg() * 640 * 480, rows.avg() * text.Width * text.Height, 0.5);
    EXPECT_EQ(Pixel(out, x, y), Rgb({0, 0, 255}));
    EXPECT_EQ(Pixel(out, x + text.Width - 1, y), Rgb({0, 0, 255}));
    // The pixel just left of the box is still black.
    EXPECT_EQ(Pixel(out, x - 1, y), Rgb({0, 0, 0}));
    // Some white text is in it.
    EXPECT_EQ(out.crop(x, y, text.Width, text.Height)[1].max(), 255.0);
}

TEST_F(WatermarkTest, TextWithTransparentBackgroundHasNoBox)
{
    project.WMType = wtText;
    project.WMText = QStringLiteral("W");
    project.WMFontName = QStringLiteral("DejaVu Sans");
    project.WMFontSize = 30;
    project.WMFontStyle = 0;
    project.WMFontColor = QStringLiteral("#FF0000");
    project.WMBackColor = QStringLiteral("#0000FF");
    project.WMPosition = tpMiddle;
    const VImage out = DrawWatermark(Photo(), WatermarkArgs(project));
    // Red text, no blue anywhere, and the picture untouched around it.
    EXPECT_EQ(out[0].max(), 255.0);
    // Grey has blue 100, so a blue maximum of 100 means no blue box was drawn.
    EXPECT_EQ(out[2].max(), 100.0);
    EXPECT_EQ(Pixel(out, 0, 0), Grey);
}

TEST_F(WatermarkTest, EmptyTextWithTransparentBackgroundDrawsNothing)
{
    project.WMType = wtText;
    project.WMText.clear();
    // Empty text with a transparent background must leave every pixel as it was.
    EXPECT_EQ(double((DrawWatermark(Photo(), WatermarkArgs(project)) != Photo()).bandor().max()), 0.0);
}

} // namespace

TEST(DrawnFontFamilyTest, NamesTheFamilyFontconfigReallyDraws)
{
    // An installed family is drawn as itself, in any style.
    EXPECT_EQ(DrawnFontFamily({QStringLiteral("DejaVu Sans"), 24, true, true, false, false}),
              QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(DrawnFontFamily({QStringLiteral("Liberation Serif"), 12}), QStringLiteral("Liberation Serif"));
    // A family that is not installed is drawn in another one, which is named.
    const QString drawn = DrawnFontFamily({QStringLiteral("No Such Family Lumafold"), 24});
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_NE(drawn, QStringLiteral("No Such Family Lumafold"));
    // Asking for the substitute by name gives it back unchanged.
    EXPECT_EQ(DrawnFontFamily({drawn, 24}), drawn);
}
