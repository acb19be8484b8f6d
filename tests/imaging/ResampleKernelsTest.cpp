/*
 * Checks the resampling helpers. ResampleSize fits a picture into a box, either keeping its aspect
 * or filling the box exactly. ResampleImage resizes with each numbered filter. The image tests
 * cover the unchanged case, sizes and brightness for every filter, that no two filters give the
 * same result, and how smoothing and point filters treat one-pixel stripes.
 */
#include "ImagingTestUtils.h"

#include "imaging/ResampleKernels.h"

#include <gtest/gtest.h>

using namespace ImagingTest;

namespace {

TEST(ResampleSizeTest, FitsInsideTheBox)
{
    const struct
    {
        int W, H, BoxW, BoxH;
        bool Keep;
        TPixelSize Expect;
    } cases[] = {
        {100, 80, 640, 480, true, {600, 480}},    {100, 80, 640, 480, false, {640, 480}},
        {640, 480, 640, 480, true, {640, 480}},   {640, 480, 640, 480, false, {640, 480}},
        {4000, 3000, 800, 600, true, {800, 600}}, {3000, 4000, 800, 600, true, {450, 600}},
        {640, 480, 140, 140, true, {140, 105}},   {3, 2, 800, 600, true, {800, 533}},  // 533.33
        {2, 3, 800, 600, true, {400, 600}},       {1000, 3, 800, 600, true, {800, 2}}, // 2.4
        {1000, 5, 800, 600, true, {800, 4}},                                           // 4.0
        {1600, 5, 800, 600, true, {800, 3}},                                           // 2.5 rounds up
        {100000, 1, 800, 600, true, {800, 1}},                                         // never below one pixel
        {1, 100000, 800, 600, true, {1, 600}},
    };
    // With Keep the scale is the smaller of the two box ratios: 100 x 80 in 640 x 480 takes
    // min(6.4, 6) = 6, giving 600 x 480. The other side is rounded to the nearest pixel with
    // halves going up (1600 x 5 gives 2.5, so 3) and never drops below 1. Without Keep the box
    // itself is returned.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " in " << c.BoxW << "x" << c.BoxH);
        const TPixelSize s = ResampleSize(c.W, c.H, c.BoxW, c.BoxH, c.Keep);
        EXPECT_EQ(s.Width, c.Expect.Width);
        EXPECT_EQ(s.Height, c.Expect.Height);
    }
}

TEST(ResampleImageTest, EqualSizeIsNotResampled)
{
    const vips::VImage source = Photo(64, 48);
    for (int filter = 0; filter < ResizeFilterCount; ++filter) {
        SCOPED_TRACE(filter);
        const vips::VImage out = ResampleImage(source, 64, 48, filter);
        // Differences are taken as signed ints so that unsigned bytes cannot wrap and hide a
        // change; a maximum of 0 means every pixel is equal.
        EXPECT_EQ((out.cast(VIPS_FORMAT_INT) - source.cast(VIPS_FORMAT_INT)).abs().max(), 0);
    }
}

TEST(ResampleImageTest, EveryFilterGivesTheSizeAndKeepsTheMean)
{
    const vips::VImage source = Photo(301, 199);
    const double mean = source.avg();
    const TPixelSize sizes[] = {{80, 53}, {301, 40}, {700, 460}, {1, 1}};
    std::vector<vips::VImage> shrunk;
    for (int filter = 0; filter < ResizeFilterCount; ++filter) {
        for (const TPixelSize &size : sizes) {
            SCOPED_TRACE(testing::Message() << "filter " << filter << " to " << size.Width << "x" << size.Height);
            const vips::VImage out = ResampleImage(source, size.Width, size.Height, filter);
            ASSERT_EQ(out.width(), size.Width);
            ASSERT_EQ(out.height(), size.Height);
            ASSERT_EQ(out.bands(), 3);
            ASSERT_EQ(out.format(), VIPS_FORMAT_UCHAR);
            // A single pixel averages too few samples for the mean to hold, so the 1 x 1 size
            // checks only size, bands and format.
            if (size.Width > 1) {
                EXPECT_NEAR(out.avg(), mean, 6);
            }
        }
        // copy_memory renders each result into memory now, so the comparisons below work on
        // finished pixels.
        shrunk.push_back(ResampleImage(source, 80, 53, filter).copy_memory());
    }
    // Twelve filters, twelve different results.
    for (std::size_t a = 0; a < shrunk.size(); ++a)
        for (std::size_t b = a + 1; b < shrunk.size(); ++b)
            EXPECT_GT((shrunk[a].cast(VIPS_FORMAT_INT) - shrunk[b].cast(VIPS_FORMAT_INT)).abs().max(), 0)
                << "filters " << a << " and " << b;
}

TEST(ResampleImageTest, SmoothingFiltersAverageAndPointFiltersPick)
{
    // One-pixel stripes: averaging filters give grey, point sampling keeps
    // pure black or white.
    const vips::VImage x = vips::VImage::xyz(200, 10)[0];
    const vips::VImage stripes =
        vips::VImage::bandjoin({x, x, x}).boolean_const(VIPS_OPERATION_BOOLEAN_AND, {1}).cast(VIPS_FORMAT_UCHAR) * 255;
    for (int filter : {rfTriangle, rfHermite, rfBell, rfBSpline, rfLanczos3, rfMitchell, rfLinear}) {
        SCOPED_TRACE(filter);
        const vips::VImage out = ResampleImage(stripes.cast(VIPS_FORMAT_UCHAR), 50, 10, filter);
        // Shrinking 200 to 50 folds four columns, two of each colour, into each pixel, so
        // averaging gives mid grey. The 2-pixel margin keeps edge effects out of the mean and
        // deviation.
        EXPECT_NEAR(out.crop(2, 2, 46, 6).avg(), 127.5, 20);
        EXPECT_LT(out.crop(2, 2, 46, 6).deviate(), 25);
    }
    for (int filter : {rfNone, rfNearest}) {
        SCOPED_TRACE(filter);
        // 60 does not divide 200, so the point filters pick columns of both colours. out x (255 -
        // out) is zero only at 0 or 255, and a deviation above 100 proves both appear.
        const vips::VImage out = ResampleImage(stripes.cast(VIPS_FORMAT_UCHAR), 60, 10, filter).cast(VIPS_FORMAT_INT);
        // Every pixel is pure black or pure white, and both occur.
        EXPECT_EQ((out * (255 - out)).max(), 0);
        EXPECT_GT(out.deviate(), 100);
    }
}

} // namespace
