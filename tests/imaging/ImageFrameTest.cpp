#include "ImagingTestUtils.h"

#include "imaging/ImageArgs.h"
#include "imaging/ImageFrame.h"
#include "project/DataDir.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vips::VImage;

namespace {

const Rgb Red{200, 30, 30};
const Rgb White{255, 255, 255};

// Frames with masks made here, in a data folder of their own.
class ImageFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("masks")));
        SetDataDir(dir.path());
        project.BackColor = QStringLiteral("#FFFFFF");
    }
    void TearDown() override { SetDataDir(QString()); }

    // Stores a grey-scale mask as PNG in the masks folder and selects it.
    void UseMask(const QString &name, const VImage &mask)
    {
        SaveImage(mask, MasksDir() + name);
        project.ImageFrameFile = name;
    }

    // 60 x 40, the given edge colour with a block of the middle colour.
    static VImage FramedMask(double edge, double middle)
    {
        return SolidImage(60, 40, {edge}).insert(SolidImage(30, 20, {middle}), 15, 10);
    }

    QTemporaryDir dir;
    TProject project;
};

TEST_F(ImageFrameTest, ShippedOvalKeepsMiddleAndFadesEdges)
{
    SetDataDir(QStringLiteral(LUMAFOLD_SOURCE_DIR "/resources"));
    project.ImageFrameFile = QStringLiteral("mask.jpg");
    project.BackColor = QStringLiteral("#00FF00");
    const VImage photo = SolidImage(320, 200, Red);
    const VImage out = ApplyImageFrame(photo, FrameArgs(project));
    ASSERT_EQ(out.width(), 320);
    ASSERT_EQ(out.height(), 200);
    ASSERT_EQ(out.bands(), 3);
    ASSERT_EQ(out.format(), VIPS_FORMAT_UCHAR);
    EXPECT_EQ(Pixel(out, 160, 100), Red);
    EXPECT_EQ(Pixel(out, 0, 0), Rgb({0, 255, 0}));
    EXPECT_EQ(Pixel(out, 319, 199), Rgb({0, 255, 0}));
    // Between them, a blend.
    const std::vector<double> soft = Pixel(out, 22, 100);
    EXPECT_GT(soft[1], 30.0);
    EXPECT_LT(soft[1], 255.0);
}

TEST_F(ImageFrameTest, EveryShippedMaskLeavesCornerCoveredAndMiddleShowing)
{
    SetDataDir(QStringLiteral(LUMAFOLD_SOURCE_DIR "/resources"));
    for (int i = 0; i < 8; ++i) {
        project.ImageFrameFile = i == 0 ? QStringLiteral("mask.jpg") : QStringLiteral("mask%1.jpg").arg(i);
        const std::optional<VImage> mask = PrepareMask(FrameArgs(project), 200, 150);
        ASSERT_TRUE(mask.has_value()) << project.ImageFrameFile.toStdString();
        EXPECT_EQ(mask->bands(), 1);
        EXPECT_EQ(Pixel(*mask, 0, 0)[0], 255.0) << project.ImageFrameFile.toStdString();
        EXPECT_LT(Pixel(*mask, 100, 75)[0], 30.0) << project.ImageFrameFile.toStdString();
    }
}

TEST_F(ImageFrameTest, BlackCornerIsInvertedAutomatically)
{
    const VImage photo = SolidImage(120, 80, Red);
    UseMask(QStringLiteral("white-edges.png"), FramedMask(255, 0));
    const VImage expected = ApplyImageFrame(photo, FrameArgs(project));
    EXPECT_EQ(Pixel(expected, 60, 40), Red);
    EXPECT_EQ(Pixel(expected, 2, 2), White);

    // Stored inverted, with a pure black corner: the same frame (give or
    // take the rounding of the stretched edge, which happens before the
    // inversion).
    UseMask(QStringLiteral("black-edges.png"), FramedMask(0, 255));
    const VImage out = ApplyImageFrame(photo, FrameArgs(project));
    EXPECT_LE((out.cast(VIPS_FORMAT_INT) - expected).abs().max(), 1.0);

    // A near-black corner is used as it is: the middle fades instead.
    UseMask(QStringLiteral("near-black-edges.png"), FramedMask(1, 255));
    const VImage near = ApplyImageFrame(photo, FrameArgs(project));
    EXPECT_EQ(Pixel(near, 60, 40), White);
    EXPECT_NEAR(Pixel(near, 2, 2)[0], 200, 1.0);
}

TEST_F(ImageFrameTest, CornerDecidesAlikeForImageAndThumbnail)
{
    // A soft mask stored inverted: black at the very corner, lighter
    // towards the middle. Shrunk for a thumbnail or grown for an image, its
    // corner stays pure black, so both are inverted and framed alike.
    const VImage distance = VImage::xyz(60, 40);
    const VImage soft = (distance[0] + distance[1]).linear(2.0, 0.0).cast(VIPS_FORMAT_UCHAR);
    UseMask(QStringLiteral("soft.png"), soft);
    for (auto [w, h] : {std::pair{30, 20}, {20, 13}, {600, 400}, {61, 41}}) {
        const std::optional<VImage> mask = PrepareMask(FrameArgs(project), w, h);
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(Pixel(*mask, 0, 0)[0], 255.0) << w << " x " << h;
        EXPECT_LT(Pixel(*mask, w - 1, h - 1)[0], 64.0) << w << " x " << h;
    }
}

TEST_F(ImageFrameTest, ExplicitInversionHappensOnce)
{
    const VImage photo = SolidImage(120, 80, Red);
    project.imNegativeMask = true;
    for (double edge : {0.0, 1.0}) {
        // Inverted by choice, never again for the black corner.
        UseMask(QStringLiteral("dark-edges.png"), FramedMask(edge, 255));
        const VImage out = ApplyImageFrame(photo, FrameArgs(project));
        EXPECT_EQ(Pixel(out, 60, 40), Red) << "edge " << edge;
        EXPECT_NEAR(Pixel(out, 2, 2)[1], 255 - edge * (255 - 30) / 255.0, 1.0) << "edge " << edge;
    }
    UseMask(QStringLiteral("white-edges.png"), FramedMask(255, 0));
    const VImage out = ApplyImageFrame(photo, FrameArgs(project));
    EXPECT_EQ(Pixel(out, 60, 40), White);
    EXPECT_EQ(Pixel(out, 2, 2), Red);
}

TEST_F(ImageFrameTest, RotationTurnsMaskBeforeStretching)
{
    // Landscape 60 x 40: white left third, mid grey elsewhere (so that no
    // corner is ever black).
    UseMask(QStringLiteral("left.png"), SolidImage(60, 40, {128}).insert(SolidImage(20, 40, {255}), 0, 0));
    struct Case
    {
        bool rotate;
        int degrees;
        int coveredX, coveredY; // a point the white third covers
        int greyX, greyY;       // a point only the grey covers
    };
    // Positive angles turn counter-clockwise: the left edge goes down.
    const Case cases[] = {
        {false, 90, 10, 50, 150, 50}, {true, 0, 10, 50, 150, 50},  {true, 90, 80, 90, 80, 10},
        {true, -270, 80, 90, 80, 10}, {true, 450, 80, 90, 80, 10}, {true, 270, 80, 10, 80, 90},
        {true, 180, 150, 50, 10, 50}, {true, -90, 80, 10, 80, 90},
    };
    for (const Case &c : cases) {
        project.imRotateMask = c.rotate;
        project.imRotateMaskDeg = c.degrees;
        const std::optional<VImage> mask = PrepareMask(FrameArgs(project), 160, 100);
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(mask->width(), 160);
        EXPECT_EQ(mask->height(), 100);
        EXPECT_EQ(Pixel(*mask, c.coveredX, c.coveredY)[0], 255.0) << c.rotate << " " << c.degrees;
        EXPECT_NEAR(Pixel(*mask, c.greyX, c.greyY)[0], 128.0, 1.0) << c.rotate << " " << c.degrees;
    }
}

TEST_F(ImageFrameTest, MaskOfAnySizeIsStretchedExactly)
{
    UseMask(QStringLiteral("tiny.png"), FramedMask(255, 0).crop(10, 5, 40, 30));
    for (auto [w, h] : {std::pair{1, 1}, {640, 480}, {333, 17}, {17, 999}}) {
        const std::optional<VImage> mask = PrepareMask(FrameArgs(project), w, h);
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(mask->width(), w);
        EXPECT_EQ(mask->height(), h);
    }
}

TEST_F(ImageFrameTest, NoMaskLeavesPictureUnchanged)
{
    const VImage photo = GradientImage(90, 60);
    project.ImageFrameFile = QString();
    EXPECT_FALSE(PrepareMask(FrameArgs(project), 90, 60).has_value());
    const VImage out = ApplyImageFrame(photo, FrameArgs(project));
    EXPECT_EQ(double((out != photo).bandor().max()), 0.0);
}

TEST_F(ImageFrameTest, MasksComeFromTheMasksFolderOnly)
{
    // A picture elsewhere on the disk, reachable by a path from the folder.
    const QString outside = QDir(MasksDir()).relativeFilePath(QStringLiteral("/tmp"));
    const struct
    {
        QString name;
        const char *says;
    } cases[] = {
        {QStringLiteral("none.jpg"), "does not exist"},
        {QStringLiteral("../../private.png"), "is not a file name in the masks folder"},
        {outside + QStringLiteral("/private.png"), "is not a file name in the masks folder"},
        {QStringLiteral(".."), "is not a file name in the masks folder"},
        {QStringLiteral("sub\\mask.bmp"), "is not a file name in the masks folder"},
    };
    const VImage photo = GradientImage(90, 60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        project.ImageFrameFile = c.name;
        try {
            ApplyImageFrame(photo, FrameArgs(project));
            ADD_FAILURE() << "no error";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.says))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.name)) << e.Message().toStdString();
        }
    }
}

} // namespace
