#include "imaging/ImageEffects.h"

#include <algorithm>
#include <cmath>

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
    return in.rotate(-double(degrees), VImage::option()
                                           ->set("interpolate", vips::VInterpolate::new_from_name("nearest"))
                                           ->set("background", background));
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

VImage AddSoftShadow(const VImage &in, int radius, int offsetX, int offsetY, const std::vector<double> &shadow,
                     const std::vector<double> &background)
{
    radius = std::max(0, radius);
    const int w = in.width(), h = in.height();
    // Room for the picture and for the blurred, offset rectangle.
    const int left = std::max(0, radius - offsetX);
    const int top = std::max(0, radius - offsetY);
    const int right = std::max(0, offsetX + radius);
    const int bottom = std::max(0, offsetY + radius);
    const int canvasW = w + left + right, canvasH = h + top + bottom;

    VImage mask = (VImage::black(w, h) + 255).cast(VIPS_FORMAT_UCHAR);
    mask = mask.embed(left + offsetX, top + offsetY, canvasW, canvasH);
    if (radius > 0)
        mask = mask.gaussblur(radius / 2.0, VImage::option()->set("min_ampl", 0.05));
    const VImage alpha = mask.cast(VIPS_FORMAT_FLOAT) / 255.0;
    const VImage back = VImage::black(canvasW, canvasH, VImage::option()->set("bands", 3)) + background;
    std::vector<double> delta(3);
    for (std::size_t i = 0; i < 3; ++i)
        delta[i] = shadow[i] - background[i];
    const VImage shaded = (back + alpha * delta).cast(VIPS_FORMAT_UCHAR);
    return shaded.insert(in, left, top).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
