#include "imaging/ImageEffects.h"

#include "imaging/PictureSource.h"
#include "project/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

using vips::VImage;

VImage SolidColourImage(int width, int height, const std::vector<double> &colour)
{
    VImage black = VImage::black(std::max(1, width), std::max(1, height), VImage::option()->set("bands", 3));
    return (black + colour)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

bool SwapsSides(int degrees)
{
    return degrees % 90 == 0 && (degrees / 90) % 2 != 0;
}

bool OrientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

VImage RotateImage(const VImage &in, int degrees, const std::vector<double> &background)
{
    if (degrees % 90 == 0) {
        // Quarter turns counter-clockwise; the library counts clockwise.
        switch (((degrees / 90) % 4 + 4) % 4) {
        case 1:
            return in.rot(VIPS_ANGLE_D270);
        case 2:
            return in.rot(VIPS_ANGLE_D180);
        case 3:
            return in.rot(VIPS_ANGLE_D90);
        default:
            return in;
        }
    }
    // A whole number of turns changes nothing; taking them off keeps any
    // angle a project file holds within what the library takes.
    return in.rotate(-double(degrees % 360), VImage::option()
                                                 ->set("interpolate", vips::VInterpolate::new_from_name("nearest"))
                                                 ->set("background", background));
}

VImage TurnImage(VImage image, int orientation, int degrees, bool flipHorz, bool flipVert,
                 const std::vector<double> &background)
{
    if (orientation != 1)
        image = OrientImage(image, orientation);
    image = RotateImage(image, degrees, background);
    if (flipHorz)
        image = image.flip(VIPS_DIRECTION_HORIZONTAL);
    if (flipVert)
        image = image.flip(VIPS_DIRECTION_VERTICAL);
    return image;
}

VImage OrientImage(const VImage &in, int orientation)
{
    switch (orientation) {
    case 2:
        return in.flip(VIPS_DIRECTION_HORIZONTAL);
    case 3:
        return in.rot(VIPS_ANGLE_D180);
    case 4:
        return in.flip(VIPS_DIRECTION_VERTICAL);
    case 5: // mirrored about the main diagonal
        return in.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
    case 6:
        return in.rot(VIPS_ANGLE_D90);
    case 7:
        return in.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL);
    case 8:
        return in.rot(VIPS_ANGLE_D270);
    default:
        return in;
    }
}

VImage RemoveRedEyes(const VImage &in)
{
    const VImage r = in[0].cast(VIPS_FORMAT_INT);
    const VImage g = in[1].cast(VIPS_FORMAT_INT);
    const VImage b = in[2].cast(VIPS_FORMAT_INT);
    // Red at least twice as strong as green and as blue, and not dark.
    const VImage red = (r > 80) & (r > g * 2) & (r > b * 2);
    const VImage fixed = VImage::bandjoin({(g + b) / 2, g, b}).cast(VIPS_FORMAT_UCHAR);
    return red.ifthenelse(fixed, in).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

namespace {

// The soft edge of the shadow along one axis: a run of ones from first to
// first + length - 1, blurred with a Gaussian of the given sigma.
std::vector<float> BlurredRun(int size, int first, int length, double sigma)
{
    std::vector<float> run(static_cast<std::size_t>(size), 0.0f);
    for (int i = std::max(0, first); i < std::min(size, first + length); ++i)
        run[std::size_t(i)] = 1.0f;
    if (sigma <= 0)
        return run;
    const int reach = std::max(1, int(std::ceil(2.45 * sigma)));
    std::vector<double> kernel(std::size_t(2 * reach + 1));
    double sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += kernel[std::size_t(k + reach)] = std::exp(-(k * k) / (2 * sigma * sigma));
    std::vector<float> out(run.size(), 0.0f);
    for (int i = 0; i < size; ++i) {
        double v = 0;
        for (int k = -reach; k <= reach; ++k) {
            const int j = i + k;
            if (j >= 0 && j < size)
                v += kernel[std::size_t(k + reach)] * run[std::size_t(j)];
        }
        out[std::size_t(i)] = float(v / sum);
    }
    return out;
}

struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

} // namespace

VImage AddSoftShadow(const VImage &in, int radius, int offsetX, int offsetY, const std::vector<double> &shadow,
                     const std::vector<double> &background)
{
    radius = std::max(0, radius);
    const int w = in.width(), h = in.height();
    // Room for the picture and for the blurred, offset rectangle, counted
    // wide: settings from a project file have no upper bound.
    const std::int64_t r = radius, dx = offsetX, dy = offsetY;
    const std::int64_t wideW = w + std::max<std::int64_t>(0, r - dx) + std::max<std::int64_t>(0, dx + r);
    const std::int64_t wideH = h + std::max<std::int64_t>(0, r - dy) + std::max<std::int64_t>(0, dy + r);
    if (wideW > MaxJpegSide || wideH > MaxJpegSide || wideW * wideH > MaxPicturePixels)
        throw EError(
            QStringLiteral("the drop shadow would make the picture too large (%1 x %2 pixels)").arg(wideW).arg(wideH));
    const int left = std::max(0, radius - offsetX);
    const int top = std::max(0, radius - offsetY);
    const int right = std::max(0, offsetX + radius);
    const int bottom = std::max(0, offsetY + radius);
    const int canvasW = w + left + right, canvasH = h + top + bottom;

    // A blurred rectangle is the product of two blurred runs, so the shadow
    // costs one pass over the canvas whatever the radius.
    const double sigma = radius / 2.0;
    const std::vector<float> ax = BlurredRun(canvasW, left + offsetX, w, sigma);
    const std::vector<float> ay = BlurredRun(canvasH, top + offsetY, h, sigma);

    std::size_t size = 0;
    std::unique_ptr<std::uint8_t, TFreeG> picture(
        static_cast<std::uint8_t *>(in.cast(VIPS_FORMAT_UCHAR).write_to_memory(&size)));
    std::vector<std::uint8_t> canvas(std::size_t(canvasW) * std::size_t(canvasH) * 3);
    for (int y = 0; y < canvasH; ++y) {
        std::uint8_t *row = canvas.data() + std::size_t(y) * std::size_t(canvasW) * 3;
        // The picture covers its own rectangle: only the shadow around it is
        // computed.
        const bool covered = y >= top && y < top + h;
        for (int x = 0; x < canvasW; ++x) {
            if (covered && x == left && w > 0) {
                x += w - 1;
                continue;
            }
            const double a = double(ax[std::size_t(x)]) * double(ay[std::size_t(y)]);
            for (std::size_t b = 0; b < 3; ++b)
                row[std::size_t(x) * 3 + b] =
                    std::uint8_t(std::clamp(std::lround(background[b] + a * (shadow[b] - background[b])), 0L, 255L));
        }
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.get() + std::size_t(y) * std::size_t(w) * 3, std::size_t(w) * 3,
                    canvas.data() + (std::size_t(y + top) * std::size_t(canvasW) + std::size_t(left)) * 3);

    VipsImage *image =
        vips_image_new_from_memory_copy(canvas.data(), canvas.size(), canvasW, canvasH, 3, VIPS_FORMAT_UCHAR);
    if (!image)
        throw vips::VError();
    return VImage(image).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
