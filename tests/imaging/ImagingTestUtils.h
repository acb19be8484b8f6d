#pragma once

#include <vips/vips8>

#include <QString>

#include <vector>

// Small pictures for imaging tests.

// A w x h picture of one colour, 8-bit, bands as many as values.
inline vips::VImage SolidImage(int w, int h, const std::vector<double> &values)
{
    using vips::VImage;
    const VipsInterpretation kind = values.size() >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W;
    return (VImage::black(w, h, VImage::option()->set("bands", int(values.size()))) + values)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", kind));
}

// A picture whose pixels differ: red and blue follow x, green follows y.
inline vips::VImage GradientImage(int w, int h)
{
    using vips::VImage;
    const VImage xy = VImage::xyz(w, h);
    return (xy[0] * (255.0 / w))
        .bandjoin(xy[1] * (255.0 / h))
        .bandjoin(255 - xy[0] * (255.0 / w))
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

inline std::vector<double> Pixel(const vips::VImage &image, int x, int y)
{
    return image.getpoint(x, y);
}

using Rgb = std::vector<double>;

inline void SaveImage(const vips::VImage &image, const QString &fileName)
{
    image.write_to_file(fileName.toUtf8().constData());
}
