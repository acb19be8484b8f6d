#pragma once

#include "imaging/ResizeImageThread.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <vips/vips8>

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

// Helpers shared by the imaging tests: pictures made with the image library,
// read back and sampled by colour, and one-call image jobs.
namespace ImagingTest {

using TRgb = std::array<double, 3>;

inline const TRgb Red{255, 0, 0};
inline const TRgb Green{0, 255, 0};
inline const TRgb Blue{0, 0, 255};
inline const TRgb White{255, 255, 255};

inline QByteArray Path(const QString &fileName)
{
    return QFile::encodeName(fileName);
}

inline vips::VImage Solid(int width, int height, const TRgb &colour)
{
    vips::VImage black = vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3));
    return (black + std::vector<double>(colour.begin(), colour.end()))
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Top left red, top right green, bottom left blue, bottom right white.
inline vips::VImage Quadrants(int width, int height)
{
    const int hw = width / 2, hh = height / 2;
    return Solid(width, height, White)
        .insert(Solid(hw, hh, Red), 0, 0)
        .insert(Solid(width - hw, hh, Green), hw, 0)
        .insert(Solid(hw, height - hh, Blue), 0, hh);
}

// A smooth, photograph-like picture with a little noise.
inline vips::VImage Photo(int width, int height)
{
    vips::VImage x = vips::VImage::xyz(width, height);
    vips::VImage r = (x[0] * (255.0 / width));
    vips::VImage g = (x[1] * (255.0 / height));
    vips::VImage b = ((x[0] + x[1]) * (127.0 / (width + height))) + 60;
    vips::VImage noise = vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("sigma", 12.0));
    return (vips::VImage::bandjoin({r, g, b}) + noise)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

inline void Save(const vips::VImage &image, const QString &fileName, vips::VOption *options = nullptr)
{
    image.write_to_file(Path(fileName).constData(), options);
}

inline vips::VImage Load(const QString &fileName)
{
    return vips::VImage::new_from_file(Path(fileName).constData(),
                                       vips::VImage::option()->set("access", VIPS_ACCESS_RANDOM));
}

// Mean colour of the 5 x 5 block around (x, y).
inline TRgb ColourAt(const vips::VImage &image, int x, int y)
{
    const vips::VImage block = image.crop(std::max(0, x - 2), std::max(0, y - 2), 5, 5);
    TRgb result{};
    for (int b = 0; b < 3; ++b)
        result[std::size_t(b)] = block[b].avg();
    return result;
}

inline bool Near(const TRgb &a, const TRgb &b, double tolerance = 40)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

inline QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline constexpr int MarkerAPP0 = 0xE0;
inline constexpr int MarkerCOM = 0xFE;

// The marker segments of a JPEG file up to its first scan, in file order.
inline QList<TJpegMarker> JpegSegments(const QByteArray &jpeg)
{
    QList<TJpegMarker> segments;
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && quint8(jpeg[pos]) == 0xFF && quint8(jpeg[pos + 1]) != 0xDA) {
        const qsizetype length = (quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]);
        segments.append(TJpegMarker{quint8(jpeg[pos + 1]), jpeg.mid(pos + 4, length - 2)});
        pos += 2 + length;
    }
    return segments;
}

// The JPEG file with segments put in after its first segment.
inline QByteArray WithJpegSegments(const QByteArray &jpeg, const QList<TJpegMarker> &segments)
{
    const qsizetype first = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    QByteArray inserted;
    for (const TJpegMarker &segment : segments) {
        const qsizetype length = segment.Data.size() + 2;
        inserted += char(0xFF);
        inserted += char(segment.Code);
        inserted += char(length >> 8);
        inserted += char(length & 0xFF);
        inserted += segment.Data;
    }
    return jpeg.left(first) + inserted + jpeg.mid(first);
}

inline std::shared_ptr<TProject> DefaultSettings()
{
    auto project = std::make_shared<TProject>();
    project->DropShadow = false;
    project->ResizeImages = true;
    return project;
}

struct TJobResult
{
    bool Succeeded = false;
    QString ErrorText;
    int Width = 0;
    int Height = 0;
};

inline TJobResult RunJob(const QString &source, const QString &dest, const std::shared_ptr<TProject> &project,
                         bool isThumb = false, TFileInfo entry = TFileInfo(), bool preview = false)
{
    TResizeImageParams params;
    params.SourceFile = source;
    params.DestFile = dest;
    if (entry.FileName.isEmpty())
        entry.FileName = source;
    params.FileInfo = entry;
    TPictureArgs args = isThumb ? ThumbArgs(*project) : ImageArgs(*project);
    // A preview shows the picture without its watermark.
    if (preview)
        args.Watermark.reset();
    params.Args = std::make_shared<const TPictureArgs>(args);
    TResizeImageThread job(params);
    job.Run();
    return {job.Succeeded(), job.ErrorText(), job.OutputWidth(), job.OutputHeight()};
}

} // namespace ImagingTest
