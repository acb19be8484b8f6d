#include "imaging/Watermark.h"

#include "imaging/WatermarkText.h"
#include "project/PictureFiles.h"
#include "project/RegularFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>

using vips::VImage;

namespace {

// A watermark layer over the whole picture: colour (three float bands) and
// coverage (one float band, 0 to 1).
struct TLayer
{
    VImage Colour;
    VImage Alpha;
};

TColor Inverted(TColor c)
{
    return ~c & 0xFFFFFF;
}

VImage Solid(int width, int height, const std::vector<double> &values)
{
    return VImage::black(width, height, VImage::option()->set("bands", int(values.size()))) + values;
}

TLayer Plain(int width, int height, TColor colour, const VImage &alpha)
{
    return {Solid(width, height, ColourBands(colour)), alpha};
}

// Porter-Duff "over"; where both are empty the colour is 0 (the library
// divides by zero to zero).
TLayer Over(const TLayer &src, const TLayer &dst)
{
    const VImage rest = dst.Alpha * (1.0 - src.Alpha);
    const VImage alpha = src.Alpha + rest;
    return {(src.Colour * src.Alpha + dst.Colour * rest) / alpha, alpha};
}

// 8-bit sRGB with three bands, or four when the picture has an alpha channel.
VImage ToRgb8(VImage image)
{
    const VipsInterpretation source = vips_image_guess_interpretation(image.get_image());
    if (source != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB, VImage::option()->set("source_space", source));
    const bool alpha = image.has_alpha();
    if (image.bands() > (alpha ? 4 : 3))
        image = alpha ? image.extract_band(0, VImage::option()->set("n", 3)).bandjoin(image[image.bands() - 1])
                      : image.extract_band(0, VImage::option()->set("n", 3));
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    return image;
}

// The watermark picture, fully decoded so that a damaged file fails here;
// nothing when it is missing, cannot be read or is no picture (the image
// library would read some other files as pictures too).
std::optional<VImage> LoadWatermarkPicture(const QString &fileName)
{
    if (fileName.isEmpty() || !IsRegularFile(fileName) || PictureFileFormat(fileName).isEmpty())
        return std::nullopt;
    try {
        return ToRgb8(VImage::new_from_file(fileName.toUtf8().constData())).copy_memory();
    } catch (const vips::VError &) {
        return std::nullopt;
    }
}

int Half(int value)
{
    return value / 2; // rounds toward zero, also for negative values
}

// R(n) of the placement rule: 0 to n - 1; a range that is empty keeps the
// watermark inside the picture where it fits, else at the near edge.
int RandomAlong(std::int64_t offset, std::int64_t room, int size, int extent)
{
    if (room > 0)
        return int(offset + std::int64_t(QRandomGenerator::global()->bounded(quint64(room))));
    return int(std::max<std::int64_t>(0, std::min<std::int64_t>(offset, std::int64_t(extent) - size)));
}

// Offsets have no bounds; a place far outside the picture stays far outside
// without wrapping round into it.
int Coordinate(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, -(std::int64_t(1) << 30), std::int64_t(1) << 30));
}

// The image placed at (x, y) on a black width x height canvas. The library
// refuses to place an image that misses the canvas entirely; that happens
// when a shadow or a watermark lies outside the picture.
VImage Placed(const VImage &image, int x, int y, int width, int height)
{
    if (x >= width || y >= height || std::int64_t(x) + image.width() <= 0 || std::int64_t(y) + image.height() <= 0)
        return VImage::black(width, height, VImage::option()->set("bands", image.bands())).cast(image.format());
    return image.embed(x, y, width, height);
}

// The soft shadow of the layer's opaque shape: alpha of 128 or more casts
// a black shadow, moved by the offsets and blurred over the radius (a
// Gaussian of half the radius, which fades out well within twice the
// radius). The layer keeps its size.
TLayer WithShadow(const TLayer &layer, int radius, int dx, int dy)
{
    const int width = layer.Alpha.width();
    const int height = layer.Alpha.height();
    VImage shape = Placed(layer.Alpha >= 128 / 255.0, dx, dy, width, height);
    // A shadow blurred wider than the watermark's canvas is as flat as it
    // gets; a project file's radius has no upper bound, the blur has.
    radius = std::min({radius, std::max(width, height), 2000});
    if (radius > 0)
        shape = shape.gaussblur(radius / 2.0);
    return Over(layer, {Solid(width, height, {0, 0, 0}), shape / 255.0});
}

} // namespace

int WatermarkOpacity(int level)
{
    // 255 - level * 2.55 in hundredths, so that halves are exact.
    const int hundredths = 25500 - 255 * level;
    int opacity = hundredths / 100;
    const int rest = hundredths % 100;
    if (rest > 50 || (rest == 50 && opacity % 2 != 0))
        ++opacity;
    else if (rest < -50 || (rest == -50 && opacity % 2 != 0))
        --opacity;
    return std::clamp(opacity, 0, 255);
}

TWatermarkPlace WatermarkPlace(const TWatermarkArgs &watermark, int width, int height, int tw, int th)
{
    const std::int64_t ox = watermark.OffsetX;
    const std::int64_t oy = watermark.OffsetY;
    if (watermark.RandomPos)
        return {RandomAlong(ox, width - tw - ox, tw, width), RandomAlong(oy, height - th - oy, th, height)};

    const int left = Coordinate(ox);
    const int centre = Half(width - tw);
    const int right = Coordinate(width - tw - ox);
    const int top = Coordinate(oy);
    const int middle = Half(height - th);
    const int bottom = Coordinate(height - th - oy);
    switch (watermark.Position) {
    case tpBottomLeft:
        return {left, bottom};
    case tpBottom:
        return {centre, bottom};
    case tpBottomRight:
        return {right, bottom};
    case tpLeft:
        return {left, middle};
    case tpMiddle:
        return {centre, middle};
    case tpRight:
        return {right, middle};
    case tpTopLeft:
        return {left, top};
    case tpTop:
        return {centre, top};
    case tpTopRight:
        return {right, top};
    }
    return {left, top};
}

VImage DrawWatermark(const VImage &picture, const TWatermarkArgs &watermark)
{
    // The job hands over 8-bit RGB; anything else is brought to it first.
    VImage base = picture;
    if (base.bands() != 3 || base.format() != VIPS_FORMAT_UCHAR) {
        base = ToRgb8(base);
        if (base.has_alpha())
            base = base.flatten(VImage::option()->set("background", 255.0));
    }
    const int width = base.width();
    const int height = base.height();
    const bool layered = watermark.DropShadow || watermark.Transparent;
    const bool isText = watermark.Type == wtText;
    const TColor textColour = watermark.FontColor;
    const TColor backColour = watermark.BackColor;

    // Measure: the text's line box, or the picture at its own size. A picture
    // that cannot be read measures 0 x 0 and so leaves no trace.
    TWatermarkText text;
    std::optional<VImage> image;
    int tw = 0;
    int th = 0;
    if (isText) {
        const TFontStyles &style = watermark.Style;
        text = LayoutWatermarkText(watermark.Text, {watermark.FontName, watermark.FontSize, style.Bold, style.Italic,
                                                    style.Underline, style.StrikeOut});
        tw = text.Width;
        th = text.Height;
    } else if ((image = LoadWatermarkPicture(watermark.ImageFile))) {
        tw = image->width();
        th = image->height();
    }
    const TWatermarkPlace at = WatermarkPlace(watermark, width, height, tw, th);

    // The key colour: in layered mode every layer pixel of exactly this
    // colour becomes transparent. Layers start out white, so a picture with
    // a transparent background loses its white.
    TColor key = Inverted(textColour);
    if (watermark.TransparentBack)
        key = isText ? backColour : 0xFFFFFF;
    auto visible = [&](TColor c) { return !layered || c != key; };

    // Only the part of the picture the watermark and its shadow can reach is
    // worked on; the rest is passed through untouched.
    // Counted wide: shadow settings have no upper bound.
    const std::int64_t blur = watermark.ShadowSize > 0 ? std::int64_t(watermark.ShadowSize) * 2 + 2 : 0;
    std::int64_t wideLeft = at.X, wideTop = at.Y, wideRight = std::int64_t(at.X) + tw,
                 wideBottom = std::int64_t(at.Y) + th;
    if (layered && watermark.DropShadow) {
        wideLeft = std::min(wideLeft, wideLeft + watermark.ShadowX) - blur;
        wideTop = std::min(wideTop, wideTop + watermark.ShadowY) - blur;
        wideRight = std::max(wideRight, wideRight + watermark.ShadowX) + blur;
        wideBottom = std::max(wideBottom, wideBottom + watermark.ShadowY) + blur;
    }
    const int left = int(std::clamp<std::int64_t>(wideLeft, 0, width));
    const int top = int(std::clamp<std::int64_t>(wideTop, 0, height));
    const int right = int(std::clamp<std::int64_t>(wideRight, 0, width));
    const int bottom = int(std::clamp<std::int64_t>(wideBottom, 0, height));
    if (tw <= 0 || th <= 0 || right <= left || bottom <= top)
        return base;
    const int w = right - left;
    const int h = bottom - top;
    const int x = at.X - left;
    const int y = at.Y - top;

    TLayer layer = Plain(w, h, 0, VImage::black(w, h).cast(VIPS_FORMAT_FLOAT));
    bool drawn = false;
    if (!watermark.TransparentBack && visible(backColour)) {
        layer = Plain(w, h, backColour, Placed(VImage::black(tw, th) + 1.0, x, y, w, h));
        drawn = true;
    }

    if (isText && text.Ink && visible(textColour)) {
        const VImage coverage = Placed(*text.Ink / 255.0, x + text.InkX, y + text.InkY, w, h);
        layer = Over(Plain(w, h, textColour, coverage), layer);
        drawn = true;
    } else if (image) {
        VImage colour = image->extract_band(0, VImage::option()->set("n", 3));
        VImage alpha = image->bands() == 4 ? (*image)[3] / 255.0 : VImage::black(tw, th) + 1.0;
        if (layered)
            alpha = alpha * ((colour != ColourBands(key)).bandor() / 255.0);
        layer = Over({Placed(colour, x, y, w, h), Placed(alpha, x, y, w, h)}, layer);
        drawn = true;
    }
    if (!drawn)
        return base;

    if (layered && watermark.DropShadow)
        layer = WithShadow(layer, watermark.ShadowSize, watermark.ShadowX, watermark.ShadowY);
    if (layered && watermark.Transparent && watermark.TransparentLevel > 0)
        layer.Alpha = layer.Alpha * (WatermarkOpacity(watermark.TransparentLevel) / 255.0);

    // The layer is blended in on a canvas of the picture's size, so the
    // picture is read once, top to bottom, as a photo decodes. Pasting a
    // blended crop of the picture back into it would read the covered rows
    // a second time, after the decoder has moved on: a photo loaded for
    // sequential access then fails with an out of order read.
    const VImage coverage = (layer.Alpha * 255.0 + 0.5).cast(VIPS_FORMAT_UCHAR).embed(left, top, width, height);
    const VImage colour = (layer.Colour + 0.5).cast(VIPS_FORMAT_UCHAR).embed(left, top, width, height);
    return coverage.ifthenelse(colour, base, VImage::option()->set("blend", true))
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
