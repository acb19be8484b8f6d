/*
 * Writes a picture anew in the format named by the destination's extension. JPEG names go through
 * EncodeJpeg at quality 90, optionally with the source's metadata. Other names are saved by
 * libvips as GIF or WebP when that saver exists, else as PNG, keeping alpha and stripping
 * metadata. The source must be a regular file whose first bytes look like a picture. The result is
 * written through WriteFileAtomically, and decoding and memory failures become EFileError.
 */
#include "imaging/PictureCopy.h"

#include "imaging/JpegWriter.h"
#include "imaging/PictureSource.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/PictureFiles.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using vips::VImage;

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &cause)
{
    throw EFileError(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fileName) + QStringLiteral(": ") +
                     cause);
}

// Frees the buffers libvips returns from write_to_memory and write_to_buffer.
struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

QByteArray SaveJpeg(const QString &source, bool keepMetadata)
{
    TPictureSource picture(source, true);
    const VImage rgb = picture.Load(picture.Width(), picture.Height(), {255.0, 255.0, 255.0});
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t, TFreeG> pixels(static_cast<std::uint8_t *>(rgb.write_to_memory(&size)));
    // The stride of width * 3 relies on Load returning three uchar bands, packed by
    // write_to_memory.
    const TRgbPixels rgbPixels{pixels.get(), rgb.width(), rgb.height(), std::size_t(rgb.width()) * 3};
    TJpegSettings settings;
    settings.Quality = 90;
    // The pixels stay as stored, so the orientation tag still holds.
    const TJpegMetadata metadata = keepMetadata ? picture.Metadata() : TJpegMetadata();
    return EncodeJpeg(rgbPixels, settings, metadata);
}

bool CanSave(const char *operation)
{
    // True only when this libvips build has the named saver.
    return vips_type_find("VipsOperation", operation) != 0;
}

QByteArray SaveWithAlpha(const QString &source, const QString &extension)
{
    VImage image;
    try {
        // fail_on truncated makes a cut-off file throw instead of loading in part.
        image = VImage::new_from_file(QFile::encodeName(source).constData(),
                                      VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
    } catch (const vips::VError &e) {
        vips_error_clear();
        Fail(source, DecodeFailureCause(QString::fromUtf8(e.what())));
    }
    // The size check comes before any pixel work.
    if (std::int64_t(image.width()) * image.height() > MaxPicturePixels)
        Fail(source,
             QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(image.width()).arg(image.height()));
    const bool alpha = image.has_alpha();
    VImage colour = alpha ? image.extract_band(0, VImage::option()->set("n", image.bands() - 1)) : image;
    const VImage opacity = alpha ? image.extract_band(image.bands() - 1) : VImage();
    // The colour bands are converted from their guessed space whenever they are not uchar sRGB.
    const VipsInterpretation space = vips_image_guess_interpretation(colour.get_image());
    if (space != VIPS_INTERPRETATION_sRGB || colour.format() != VIPS_FORMAT_UCHAR)
        colour = colour.colourspace(VIPS_INTERPRETATION_sRGB, VImage::option()->set("source_space", space));
    if (colour.bands() > 3)
        colour = colour.extract_band(0, VImage::option()->set("n", 3));
    if (colour.format() != VIPS_FORMAT_UCHAR)
        colour = colour.cast(VIPS_FORMAT_UCHAR);
    VImage out = colour;
    if (alpha) {
        VImage a = opacity;
        if (a.format() != VIPS_FORMAT_UCHAR)
            a = (a * (image.format() == VIPS_FORMAT_USHORT ? 255.0 / 65535.0 : 255.0)).cast(VIPS_FORMAT_UCHAR);
        out = colour.bandjoin(a);
    }
    // A new image of the pixels alone: none of the source's fields goes along.
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t, TFreeG> pixels(static_cast<std::uint8_t *>(out.write_to_memory(&size)));
    // new_from_memory keeps using pixels, which is declared earlier and so outlives fresh.
    VImage fresh =
        VImage::new_from_memory(pixels.get(), size, out.width(), out.height(), out.bands(), VIPS_FORMAT_UCHAR)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    void *buffer = nullptr;
    std::size_t length = 0;
    // Any other extension, or a missing GIF or WebP saver, gives PNG.
    const char *suffix = ".png";
    if (extension == QLatin1String(".gif") && CanSave("gifsave_buffer"))
        suffix = ".gif";
    else if (extension == QLatin1String(".webp") && CanSave("webpsave_buffer"))
        suffix = ".webp";
    if (vips_image_write_to_buffer(fresh.get_image(), suffix, &buffer, &length, "strip", TRUE, nullptr) != 0)
        throw vips::VError();
    // Frees libvips' buffer after it is copied into the QByteArray.
    std::unique_ptr<void, TFreeG> owner(buffer);
    return QByteArray(static_cast<const char *>(buffer), qsizetype(length));
}

} // namespace

void WritePictureAnew(const QString &source, const QString &destination, bool keepMetadata)
{
    QFile file(source);
    QString why;
    if (!OpenRegularFile(file, &why))
        Fail(source, why);
    // The format is judged from the first 128 bytes.
    if (PictureFormatOf(file.read(128)).isEmpty())
        Fail(source, QStringLiteral("it is not a picture"));
    file.close();
    // Lower-cased with a leading dot; for example, "a.JPG" gives ".jpg".
    const QString extension = QLatin1Char('.') + QFileInfo(destination).suffix().toLower();
    QByteArray data;
    try {
        if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg") ||
            extension == QLatin1String(".jpe") || extension == QLatin1String(".jfif"))
            data = SaveJpeg(source, keepMetadata);
        else
            data = SaveWithAlpha(source, extension);
    } catch (const vips::VError &e) {
        // Clears libvips' error so it does not carry into later calls.
        vips_error_clear();
        Fail(source, DecodeFailureCause(QString::fromUtf8(e.what())));
    } catch (const std::bad_alloc &) {
        Fail(source, QStringLiteral("not enough memory"));
    }
    // Reached only when encoding succeeded; every failure above throws first.
    WriteFileAtomically(destination, data, TReadOnlyPolicy::Replace);
}
