#include "imaging/PreviewPicture.h"

#include "imaging/ImageArgs.h"
#include "imaging/ImageEffects.h"
#include "imaging/JpegWriter.h"
#include "imaging/MovieFrame.h"
#include "imaging/PictureSource.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

using vips::VImage;

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &cause)
{
    throw EFileError(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fileName) + QStringLiteral(": ") +
                     cause);
}

struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

// The image library's loaders by the start of their names, with the name
// of their format.
struct TFormatName
{
    const char *Loader;
    const char *Name;
};
constexpr TFormatName kFormats[] = {
    {"jpegload", "JPEG"}, {"pngload", "PNG"},        {"gifload", "GIF"},     {"tiffload", "TIFF"},
    {"webpload", "WebP"}, {"jp2kload", "JPEG 2000"}, {"jxlload", "JPEG XL"}, {"ppmload", "PPM"},
    {"radload", "HDR"},   {"fitsload", "FITS"},      {"vipsload", "VIPS"},   {"matload", "MATLAB"},
};

QString FormatName(const VImage &header, const QString &fileName)
{
    const QString loader =
        header.get_typeof("vips-loader") != 0 ? QString::fromUtf8(header.get_string("vips-loader")) : QString();
    for (const TFormatName &format : kFormats) {
        if (loader.startsWith(QLatin1String(format.Loader)))
            return QLatin1String(format.Name);
    }
    if (loader.startsWith(QLatin1String("heifload"))) {
        const bool av1 =
            header.get_typeof("heif-compression") != 0 && qstrcmp(header.get_string("heif-compression"), "av1") == 0;
        return av1 ? QStringLiteral("AVIF") : QStringLiteral("HEIF");
    }
    // The general loader (BMP, PCX, PSD, TGA, ...) names the format itself.
    if (header.get_typeof("magick-format") != 0)
        return QString::fromUtf8(header.get_string("magick-format"));
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    return suffix.isEmpty() ? loader : suffix;
}

int BitsOf(VipsBandFormat format)
{
    switch (format) {
    case VIPS_FORMAT_UCHAR:
    case VIPS_FORMAT_CHAR:
        return 8;
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT:
        return 16;
    case VIPS_FORMAT_DOUBLE:
    case VIPS_FORMAT_COMPLEX:
        return 64;
    case VIPS_FORMAT_DPCOMPLEX:
        return 128;
    default:
        return 32;
    }
}

// The picture made smaller, when need be, to fit width x height.
VImage FitInto(const VImage &image, int width, int height)
{
    const double scale = std::min(double(width) / image.width(), double(height) / image.height());
    return scale < 1 ? image.resize(scale) : image;
}

VImage Turned(VImage image, int orientation, const TFileInfo &entry, const std::vector<double> &background)
{
    image = TurnImage(image, orientation, entry.Rotate, entry.FlipHorz, entry.FlipVert, background);
    // Turning reads the picture out of order; the view wants it whole anyway.
    return image.copy_memory();
}

} // namespace

int PreviewJpegScale(int width, int height, int viewWidth, int viewHeight)
{
    const std::int64_t cw = std::max(1, viewWidth), ch = std::max(1, viewHeight);
    for (const int scale : {8, 4, 2}) {
        if (width >= 2 * scale * cw || height >= 2 * scale * ch)
            return scale;
    }
    return 1;
}

TPictureInfo ReadPictureInfo(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        Fail(fileName, QStringLiteral("the file does not exist"));
    TPictureInfo info;
    info.FileSize = file.size();
    if (IsRawFileName(fileName)) {
        const TPictureSource source(fileName, false);
        info.FileType = QStringLiteral("Camera RAW");
        info.Width = source.Width();
        info.Height = source.Height();
        // What the camera data is developed into.
        info.BitsPerPixel = 24;
        return info;
    }
    VImage header;
    try {
        // Opening is lazy: only the header is read.
        header = VImage::new_from_file(QFile::encodeName(fileName).constData(),
                                       VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    } catch (const vips::VError &) {
        vips_error_clear();
        Fail(fileName, QStringLiteral("it is not a picture that can be read"));
    }
    info.FileType = FormatName(header, fileName);
    info.Width = header.width();
    info.Height = header.height();
    // The library holds pixels per millimetre, and one (25.4 dpi) for a
    // file that states no resolution, unless it states its unit.
    const double perMillimetre = header.xres();
    const bool stated = perMillimetre > 1.0 || header.get_typeof("resolution-unit") != 0;
    info.Dpi = stated && perMillimetre > 0 ? int(std::lround(perMillimetre * 25.4)) : 0;
    info.BitsPerPixel = info.FileType == QLatin1String("GIF") ? 8 : header.bands() * BitsOf(header.format());
    return info;
}

TPreviewPicture ReadPreviewPicture(const TFileInfo &entry, int viewWidth, int viewHeight, TColor background,
                                   bool autoOrient)
{
    const std::vector<double> fill = ColourBands(background);
    // Twice the view: sharp on a screen of twice the density, and no larger.
    const int boxW = 2 * std::max(1, viewWidth);
    const int boxH = 2 * std::max(1, viewHeight);
    const bool quarter = entry.Rotate % 90 == 0;
    TPreviewPicture result;

    // The full size as shown: exact for quarter turns, else the turned
    // canvas scaled back by the factor the picture was read smaller.
    auto setFullSize = [&](int storedW, int storedH, bool swap, double factor) {
        result.Width = quarter ? (swap ? storedH : storedW) : int(std::lround(result.Image.width() * factor));
        result.Height = quarter ? (swap ? storedW : storedH) : int(std::lround(result.Image.height() * factor));
    };

    if (IsMovieFileName(entry.FileName)) {
        const VImage frame = ReadMovieFrame(entry.FileName, entry.SecondSettings, entry.Second);
        if (frame.is_null())
            Fail(entry.FileName, QStringLiteral("no frame of the movie can be decoded"));
        result.Frame = frame.copy_memory();
        const bool swap = quarter && SwapsSides(entry.Rotate);
        const VImage fitted = FitInto(result.Frame, swap ? boxH : boxW, swap ? boxW : boxH);
        result.Image = Turned(fitted, 1, entry, fill);
        setFullSize(frame.width(), frame.height(), swap, double(frame.width()) / fitted.width());
        return result;
    }

    result.Info = ReadPictureInfo(entry.FileName);
    TPictureSource source(entry.FileName, autoOrient);
    // As the build turns it: upright only when the project says so.
    const int orientation = autoOrient ? source.Orientation() : 1;
    const bool swap = OrientationSwapsSides(orientation) != (quarter && SwapsSides(entry.Rotate));
    // The box in the picture's stored orientation.
    const int fitW = swap ? boxH : boxW;
    const int fitH = swap ? boxW : boxH;
    VImage image;
    if (source.IsJpeg()) {
        result.Scale = PreviewJpegScale(source.Width(), source.Height(), viewWidth, viewHeight);
        image = source.LoadShrunk(result.Scale, fill);
    } else {
        image = source.Load(std::min(fitW, source.Width()), std::min(fitH, source.Height()), fill);
    }
    image = FitInto(image, fitW, fitH);
    result.Image = Turned(image, orientation, entry, fill);
    setFullSize(source.Width(), source.Height(), swap, double(source.Width()) / image.width());
    return result;
}

void WritePreviewFile(const VImage &picture, const QString &fileName)
{
    std::size_t size = 0;
    const std::unique_ptr<std::uint8_t, TFreeG> pixels(static_cast<std::uint8_t *>(picture.write_to_memory(&size)));
    const TRgbPixels rgb{pixels.get(), picture.width(), picture.height(), std::size_t(picture.width()) * 3};
    TJpegSettings settings;
    settings.Quality = 90;
    WriteFileAtomically(fileName, EncodeJpeg(rgb, settings, TJpegMetadata()), TReadOnlyPolicy::Replace);
}
