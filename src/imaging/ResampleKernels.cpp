#include "imaging/ResampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

TPixelSize ResampleSize(int width, int height, int w, int h, bool keepAspect)
{
    if (width == w && height == h)
        return {w, h};
    if (!keepAspect || width <= 0 || height <= 0)
        return {w, h};
    // The side whose factor is smaller sets the scale; the other side is
    // rounded half up in integers so no floating error decides a pixel.
    const std::int64_t sw = width, sh = height, tw = w, th = h;
    if (tw * sh <= th * sw) {
        const std::int64_t other = (2 * sh * tw + sw) / (2 * sw);
        return {w, int(std::max<std::int64_t>(1, other))};
    }
    const std::int64_t other = (2 * sw * th + sh) / (2 * sh);
    return {int(std::max<std::int64_t>(1, other)), h};
}

namespace {

// The weights of one output sample along one axis.
struct TTaps
{
    int First = 0;
    std::vector<float> Weights;
};

using TKernel = double (*)(double);

double TriangleKernel(double x)
{
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}

double HermiteKernel(double x)
{
    x = std::fabs(x);
    return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}

double BellKernel(double x)
{
    x = std::fabs(x);
    if (x < 0.5)
        return 0.75 - x * x;
    if (x < 1.5)
        return 0.5 * (x - 1.5) * (x - 1.5);
    return 0.0;
}

double BSplineKernel(double x)
{
    x = std::fabs(x);
    if (x < 1.0)
        return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

// Filtered taps: the kernel is stretched by the reduction factor so every
// source pixel contributes when shrinking.
std::vector<TTaps> FilterTaps(int in, int out, TKernel kernel, double support)
{
    std::vector<TTaps> taps(static_cast<std::size_t>(out));
    const double scale = double(in) / out;
    const double stretch = std::max(scale, 1.0);
    const double reach = support * stretch;
    for (int x = 0; x < out; ++x) {
        const double centre = (x + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - reach)));
        const int last = std::min(in - 1, int(std::ceil(centre + reach)));
        TTaps &t = taps[std::size_t(x)];
        t.First = first;
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const double w = kernel((i + 0.5 - centre) / stretch);
            t.Weights.push_back(float(w));
            sum += w;
        }
        if (sum <= 0) {
            t.First = std::clamp(int(centre), 0, in - 1);
            t.Weights.assign(1, 1.0f);
            continue;
        }
        for (float &w : t.Weights)
            w = float(w / sum);
    }
    return taps;
}

// No filter: each output pixel copies the source pixel its top-left corner
// falls on.
std::vector<TTaps> PointTaps(int in, int out)
{
    std::vector<TTaps> taps(static_cast<std::size_t>(out));
    for (int x = 0; x < out; ++x) {
        taps[std::size_t(x)].First = int(std::int64_t(x) * in / out);
        taps[std::size_t(x)].Weights.assign(1, 1.0f);
    }
    return taps;
}

// Linear interpolation between the two nearest samples, with the first and
// last pixels of source and target lined up; cheap, and it aliases when
// shrinking a lot.
std::vector<TTaps> FastLinearTaps(int in, int out)
{
    std::vector<TTaps> taps(static_cast<std::size_t>(out));
    for (int x = 0; x < out; ++x) {
        const double pos = out > 1 ? double(x) * (in - 1) / (out - 1) : (in - 1) / 2.0;
        const int i0 = std::min(int(pos), in - 1);
        const float f = float(pos - i0);
        TTaps &t = taps[std::size_t(x)];
        t.First = i0;
        if (i0 + 1 < in && f > 0)
            t.Weights = {1.0f - f, f};
        else
            t.Weights = {1.0f};
    }
    return taps;
}

std::vector<TTaps> AxisTaps(int in, int out, int filter)
{
    switch (filter) {
    case rfNone:
        return PointTaps(in, out);
    case rfTriangle:
        return FilterTaps(in, out, TriangleKernel, 1.0);
    case rfHermite:
        return FilterTaps(in, out, HermiteKernel, 1.0);
    case rfBell:
        return FilterTaps(in, out, BellKernel, 1.5);
    case rfBSpline:
        return FilterTaps(in, out, BSplineKernel, 2.0);
    default:
        return FastLinearTaps(in, out);
    }
}

std::uint8_t ToByte(float v)
{
    return std::uint8_t(std::clamp(int(std::lround(v)), 0, 255));
}

struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

// Two passes over memory: rows first, then columns, through an 8-bit
// intermediate of the target width.
vips::VImage SeparableResample(const vips::VImage &source, int width, int height, int filter)
{
    const vips::VImage in = source.cast(VIPS_FORMAT_UCHAR);
    const int inW = in.width(), inH = in.height(), bands = in.bands();
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t, TFreeG> pixels(static_cast<std::uint8_t *>(in.write_to_memory(&size)));

    const std::vector<TTaps> xTaps = AxisTaps(inW, width, filter);
    const std::vector<TTaps> yTaps = AxisTaps(inH, height, filter);

    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(inH) * std::size_t(bands));
    std::vector<float> acc(static_cast<std::size_t>(bands));
    for (int y = 0; y < inH; ++y) {
        const std::uint8_t *src = pixels.get() + std::size_t(y) * std::size_t(inW) * std::size_t(bands);
        std::uint8_t *dst = rows.data() + std::size_t(y) * std::size_t(width) * std::size_t(bands);
        for (int x = 0; x < width; ++x) {
            const TTaps &t = xTaps[std::size_t(x)];
            std::fill(acc.begin(), acc.end(), 0.0f);
            const std::uint8_t *p = src + std::size_t(t.First) * std::size_t(bands);
            for (float w : t.Weights) {
                for (int b = 0; b < bands; ++b)
                    acc[std::size_t(b)] += w * float(p[b]);
                p += bands;
            }
            for (int b = 0; b < bands; ++b)
                dst[std::size_t(x) * std::size_t(bands) + std::size_t(b)] = ToByte(acc[std::size_t(b)]);
        }
    }
    pixels.reset();

    const std::size_t rowBytes = std::size_t(width) * std::size_t(bands);
    std::vector<std::uint8_t> out(rowBytes * std::size_t(height));
    std::vector<float> line(rowBytes);
    for (int y = 0; y < height; ++y) {
        const TTaps &t = yTaps[std::size_t(y)];
        std::fill(line.begin(), line.end(), 0.0f);
        for (std::size_t k = 0; k < t.Weights.size(); ++k) {
            const float w = t.Weights[k];
            const std::uint8_t *src = rows.data() + (std::size_t(t.First) + k) * rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i)
                line[i] += w * float(src[i]);
        }
        std::uint8_t *dst = out.data() + std::size_t(y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i)
            dst[i] = ToByte(line[i]);
    }

    VipsImage *image = vips_image_new_from_memory_copy(out.data(), out.size(), width, height, bands, VIPS_FORMAT_UCHAR);
    if (!image)
        throw vips::VError();
    vips::VImage result(image);
    return result.copy(vips::VImage::option()->set("interpretation", in.interpretation()));
}

// The library's own resize; ExactSize settles the last pixel of rounding.
vips::VImage KernelResample(const vips::VImage &in, int width, int height, VipsKernel kernel)
{
    const double hscale = double(width) / in.width();
    const double vscale = double(height) / in.height();
    return in.resize(hscale, vips::VImage::option()->set("vscale", vscale)->set("kernel", kernel));
}

vips::VImage BilinearResample(const vips::VImage &source, int width, int height)
{
    // The transform asks for its input in whatever order its threads reach
    // it, which a picture decoded top to bottom cannot serve ("out of order
    // read"): hold the pixels first, as the other unwidened filters do.
    const vips::VImage in = source.copy_memory();
    const double sx = double(width) / in.width();
    const double sy = double(height) / in.height();
    // Pixel centres line up: X + 0.5 = s * (x + 0.5).
    return in.affine({sx, 0, 0, sy}, vips::VImage::option()
                                         ->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))
                                         ->set("oarea", std::vector<int>{0, 0, width, height})
                                         ->set("odx", 0.5 * sx - 0.5)
                                         ->set("ody", 0.5 * sy - 0.5)
                                         ->set("extend", VIPS_EXTEND_COPY));
}

// The library rounds its output size its own way; crop or repeat the edge
// so the result is exactly width x height.
vips::VImage ExactSize(const vips::VImage &in, int width, int height)
{
    if (in.width() == width && in.height() == height)
        return in;
    vips::VImage out = in;
    if (out.width() > width || out.height() > height)
        out = out.crop(0, 0, std::min(width, out.width()), std::min(height, out.height()));
    if (out.width() < width || out.height() < height)
        out = out.embed(0, 0, width, height, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return out;
}

} // namespace

vips::VImage ResampleImage(const vips::VImage &in, int width, int height, int filter)
{
    if (in.width() == width && in.height() == height)
        return in;
    width = std::max(1, width);
    height = std::max(1, height);
    vips::VImage out;
    switch (filter) {
    case rfNone:
    case rfTriangle:
    case rfHermite:
    case rfBell:
    case rfBSpline:
    case rfFastLinear:
        out = SeparableResample(in, width, height, filter);
        break;
    case rfMitchell:
        out = KernelResample(in, width, height, VIPS_KERNEL_MITCHELL);
        break;
    case rfNearest:
        out = KernelResample(in, width, height, VIPS_KERNEL_NEAREST);
        break;
    case rfLinear:
        out = KernelResample(in, width, height, VIPS_KERNEL_LINEAR);
        break;
    case rfBilinear:
        out = BilinearResample(in, width, height);
        break;
    case rfBicubic:
        out = KernelResample(in, width, height, VIPS_KERNEL_CUBIC);
        break;
    default:
        out = KernelResample(in, width, height, VIPS_KERNEL_LANCZOS3);
        break;
    }
    return ExactSize(out.cast(VIPS_FORMAT_UCHAR), width, height);
}
