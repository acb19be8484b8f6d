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

// Bits per sample times samples per pixel as a PNG's header states them
// (a palette picture has one sample of its index); 0 when it is no PNG.
int PngBitsPerPixel(const QByteArray &head)
{
    if (!head.startsWith("\x89PNG\r\n\x1A\n") || head.size() < 26 || head.mid(12, 4) != "IHDR")
        return 0;
    const int depth = quint8(head.at(24));
    switch (quint8(head.at(25))) {
    case 0: // grey
    case 3: // palette
        return depth;
    case 2: // RGB
        return depth * 3;
    case 4: // grey and alpha
        return depth * 2;
    case 6: // RGB and alpha
        return depth * 4;
    default:
        return 0;
    }
}

// The same from the first directory of a TIFF file: BitsPerSample (1 when
// not stated) times SamplesPerPixel (1 when not stated); 0 when it is no
// TIFF or the directory cannot be read.
int TiffBitsPerPixel(QFile &file, const QByteArray &head)
{
    const bool little = head.startsWith("II*\0");
    if (!little && !head.startsWith("MM\0*"))
        return 0;
    auto number = [little](const QByteArray &bytes, qsizetype at, int size) {
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const quint32 byte = quint8(bytes.at(at + (little ? size - 1 - i : i)));
            value = value << 8 | byte;
        }
        return value;
    };
    const quint32 directory = number(head, 4, 4);
    if (!file.seek(directory))
        return 0;
    const QByteArray count = file.read(2);
    if (count.size() != 2)
        return 0;
    const quint32 entries = number(count, 0, 2);
    const QByteArray table = file.read(qint64(entries) * 12);
    if (table.size() != qsizetype(entries) * 12)
        return 0;
    quint32 bits = 1, samples = 1;
    for (quint32 i = 0; i < entries; ++i) {
        const qsizetype at = qsizetype(i) * 12;
        const quint32 tag = number(table, at, 2);
        const quint32 type = number(table, at + 2, 2);
        const quint32 values = number(table, at + 4, 4);
        // Every sample has the same depth in the pictures we read: the
        // first value is enough, inline when two or fewer SHORTs.
        if (tag == 258 && type == 3) {
            if (values <= 2) {
                bits = number(table, at + 8, 2);
            } else {
                if (!file.seek(number(table, at + 8, 4)))
                    return 0;
                const QByteArray first = file.read(2);
                if (first.size() != 2)
                    return 0;
                bits = number(first, 0, 2);
            }
        } else if (tag == 277 && type == 3) {
            samples = number(table, at + 8, 2);
        }
    }
    return bits > 0 && bits <= 64 && samples > 0 && samples <= 16 ? int(bits * samples) : 0;
}

// Bits per sample times samples per pixel of the file itself, where its
// header says more than the decoded picture does (a palette or a 1-bit PNG
// or TIFF decodes to 8-bit samples); 0 for other files.
int StoredBitsPerPixel(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(32);
    if (const int png = PngBitsPerPixel(head))
        return png;
    return TiffBitsPerPixel(file, head);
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
    if (const int stored = StoredBitsPerPixel(fileName))
        info.BitsPerPixel = stored;
    else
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
