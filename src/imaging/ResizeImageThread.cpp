#include "imaging/ResizeImageThread.h"

#include "html/Utils.h"
#include "imaging/ImageEffects.h"
#include "imaging/ImageFrame.h"
#include "imaging/MovieFrame.h"
#include "imaging/PictureSource.h"
#include "imaging/ResampleKernels.h"
#include "imaging/Watermark.h"
#include "project/Errors.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <new>

using vips::VImage;

namespace {

std::vector<double> ColourOf(const QString &html)
{
    const TColor c = HtmlToColor(html);
    return {double(RedOf(c)), double(GreenOf(c)), double(BlueOf(c))};
}

// The library's message, on one line.
QString CauseOf(const char *what)
{
    QString cause = QString::fromUtf8(what).trimmed();
    cause.replace(u'\n', QStringLiteral("; "));
    return cause.isEmpty() ? QStringLiteral("the image library failed") : cause;
}

struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

} // namespace

std::shared_ptr<const TProject> SettingsSnapshot(const TProject &project)
{
    auto copy = std::make_shared<TProject>(project);
    copy->FilesList.clear();
    copy->OutputIFiles.clear();
    copy->OutputTFiles.clear();
    return copy;
}

TResizeImageThread::TResizeImageThread(TResizeImageParams params)
    : fParams(std::move(params))
{}

void TResizeImageThread::Run() noexcept
{
    fSucceeded = false;
    fErrorText.clear();
    fFailurePrefix = QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fParams.SourceFile);
    try {
        Execute();
        fSucceeded = true;
    } catch (const vips::VError &e) {
        // The one place where the image library's errors become ours.
        fErrorText = fFailurePrefix + QStringLiteral(": ") + CauseOf(e.what());
    } catch (const EError &e) {
        fErrorText = e.Message();
    } catch (const std::bad_alloc &) {
        fErrorText = fFailurePrefix + QStringLiteral(": not enough memory");
    } catch (const std::exception &e) {
        fErrorText = fFailurePrefix + QStringLiteral(": ") + CauseOf(e.what());
    } catch (...) {
        fErrorText = fFailurePrefix + QStringLiteral(": unexpected error");
    }
    if (!fSucceeded) {
        vips_error_clear();
        fOutputWidth = fOutputHeight = 0;
    }
}

void TResizeImageThread::Execute()
{
    if (!fParams.Project)
        throw EError(fFailurePrefix + QStringLiteral(": no settings were given"));
    const TProject &p = *fParams.Project;
    fBackColor = ColourOf(p.BackColor);
    fMetadata.Clear();

    VImage image = IsMovieFileName(fParams.SourceFile) ? LoadMediaFrame() : LoadPicture();
    image = fParams.IsThumb ? ThumbnailSteps(image) : OutputImageSteps(image);
    SaveJpeg(image);
}

VImage TResizeImageThread::LoadPicture()
{
    const TProject &p = *fParams.Project;
    const TFileInfo &entry = fParams.FileInfo;
    TPictureSource source(fParams.SourceFile, p.AutoOrient);
    const int orientation = p.AutoOrient ? source.Orientation() : 1;
    // Loading decides whether the colour profile still fits the pixels, so
    // the metadata is taken after it.
    auto load = [&](int minWidth, int minHeight) {
        VImage image = source.Load(minWidth, minHeight, fBackColor);
        fMetadata = source.Metadata();
        if (orientation != 1)
            SetExifOrientation(fMetadata.Exif, 1);
        return image;
    };

    const bool thumb = fParams.IsThumb;
    const bool resize = thumb || p.ResizeImages;
    const int boxW = thumb ? p.ThumbWidth : p.ImageWidth;
    const int boxH = thumb ? p.ThumbHeight : p.ImageHeight;
    const bool keep = thumb ? p.KeepThumbAspect : p.KeepImagesAspect;
    const int filter = thumb ? p.ThumbResizeMethod : p.ImageResizeMethod;
    const bool quarter = entry.Rotate % 90 == 0;
    const bool turns = orientation != 1 || entry.Rotate % 360 != 0 || entry.FlipHorz || entry.FlipVert;

    auto turn = [&](VImage image) {
        if (!turns)
            return image;
        // Turning reads the picture out of order: hold it in memory first.
        image = OrientImage(image.copy_memory(), orientation);
        image = RotateImage(image, entry.Rotate, fBackColor);
        if (entry.FlipHorz)
            image = image.flip(VIPS_DIRECTION_HORIZONTAL);
        if (entry.FlipVert)
            image = image.flip(VIPS_DIRECTION_VERTICAL);
        return image;
    };
    auto redEyes = [&](const VImage &image) { return !thumb && p.imRedEyeRemoval ? RemoveRedEyes(image) : image; };

    if (!quarter) {
        // Any other angle changes the size in ways only the turn itself
        // tells, so turn the whole picture first and resize after.
        VImage image = redEyes(turn(load(source.Width(), source.Height())));
        if (!resize)
            return image;
        const TPixelSize target = ResampleSize(image.width(), image.height(), boxW, boxH, keep);
        CheckOutputSize(target);
        return ResampleImage(image, target.Width, target.Height, filter);
    }

    // Quarter turns and flips commute with resizing, so resize first, on the
    // picture decoded at the smallest scale that still holds the target.
    const bool swap = OrientationSwapsSides(orientation) != SwapsSides(entry.Rotate);
    const int turnedW = swap ? source.Height() : source.Width();
    const int turnedH = swap ? source.Width() : source.Height();
    const TPixelSize target = resize ? ResampleSize(turnedW, turnedH, boxW, boxH, keep) : TPixelSize{turnedW, turnedH};
    CheckOutputSize(target);
    const TPixelSize unturned = swap ? TPixelSize{target.Height, target.Width} : target;
    VImage image = redEyes(load(unturned.Width, unturned.Height));
    image = ResampleImage(image, unturned.Width, unturned.Height, filter);
    return turn(image);
}

// The box comes from settings without an upper bound; a picture too large
// for a JPEG is refused before any pixel of it is computed.
void TResizeImageThread::CheckOutputSize(const TPixelSize &size) const
{
    if (size.Width > MaxJpegSide || size.Height > MaxJpegSide ||
        std::int64_t(size.Width) * size.Height > MaxPicturePixels)
        throw EError(
            QStringLiteral("Cannot write ") + QDir::toNativeSeparators(fParams.DestFile) +
            QStringLiteral(": the picture would be too large (%1 x %2 pixels)").arg(size.Width).arg(size.Height));
}

VImage TResizeImageThread::LoadMediaFrame()
{
    const TProject &p = *fParams.Project;
    const TFileInfo &entry = fParams.FileInfo;
    const QString movie = entry.FileName.isEmpty() ? fParams.SourceFile : entry.FileName;
    fFailurePrefix = QStringLiteral("Cannot read movie ") + QDir::toNativeSeparators(movie);
    VImage image = ReadMovieFrame(movie, entry.SecondSettings, entry.Second);
    // A movie that opens but yields no frame shows the page colour.
    if (image.is_null()) {
        CheckOutputSize({p.ImageWidth, p.ImageHeight});
        image = SolidColourImage(p.ImageWidth, p.ImageHeight, fBackColor);
    }

    const bool thumb = fParams.IsThumb;
    if (entry.Rotate % 360 != 0 || entry.FlipHorz || entry.FlipVert) {
        image = RotateImage(image, entry.Rotate, fBackColor);
        if (entry.FlipHorz)
            image = image.flip(VIPS_DIRECTION_HORIZONTAL);
        if (entry.FlipVert)
            image = image.flip(VIPS_DIRECTION_VERTICAL);
    }
    if (!thumb && p.imRedEyeRemoval)
        image = RemoveRedEyes(image);
    if (!thumb && !p.ResizeImages)
        return image;
    const int boxW = thumb ? p.ThumbWidth : p.ImageWidth;
    const int boxH = thumb ? p.ThumbHeight : p.ImageHeight;
    const TPixelSize target =
        ResampleSize(image.width(), image.height(), boxW, boxH, thumb ? p.KeepThumbAspect : p.KeepImagesAspect);
    CheckOutputSize(target);
    return ResampleImage(image, target.Width, target.Height, thumb ? p.ThumbResizeMethod : p.ImageResizeMethod);
}

VImage TResizeImageThread::ThumbnailSteps(VImage image)
{
    const TProject &p = *fParams.Project;
    if (p.thImageFrames)
        image = ApplyImageFrame(image);
    if (p.DropShadow) {
        try {
            image = AddSoftShadow(image, p.DropShadowSize, p.DropShadowX, p.DropShadowY, ColourOf(p.DropShadowColor),
                                  fBackColor);
        } catch (const EError &e) {
            throw EError(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(fParams.DestFile) +
                         QStringLiteral(": ") + e.Message());
        }
    }
    return image;
}

VImage TResizeImageThread::OutputImageSteps(VImage image)
{
    const TProject &p = *fParams.Project;
    if (p.RemoveEXIF)
        fMetadata.Clear();
    if (!fParams.Preview && p.AddWatermark)
        image = ApplyWatermark(image);
    if (p.imImageFrames)
        image = ApplyImageFrame(image);
    return image;
}

VImage TResizeImageThread::ApplyWatermark(const VImage &image)
{
    return DrawWatermark(image, *fParams.Project);
}

VImage TResizeImageThread::ApplyImageFrame(const VImage &image)
{
    return ::ApplyImageFrame(image, *fParams.Project);
}

namespace {

// Feeds the strips the image library computes to the encoder; it runs on the
// library's writer thread while its workers compute the next strip.
struct TStripSink
{
    TJpegEncoder *Encoder = nullptr;
    QString Error;
};

int WriteStrip(VipsRegion *region, VipsRect *area, void *user)
{
    auto *sink = static_cast<TStripSink *>(user);
    try {
        sink->Encoder->WriteRows(
            reinterpret_cast<const std::uint8_t *>(VIPS_REGION_ADDR(region, area->left, area->top)), area->height,
            std::size_t(VIPS_REGION_LSKIP(region)));
        return 0;
    } catch (const EError &e) {
        sink->Error = e.Message();
    } catch (const std::exception &e) {
        sink->Error = QString::fromUtf8(e.what());
    }
    return -1;
}

} // namespace

void TResizeImageThread::SaveJpeg(const VImage &image)
{
    const TProject &p = *fParams.Project;
    const VImage rgb = image.cast(VIPS_FORMAT_UCHAR);
    const int width = rgb.width(), height = rgb.height();
    CheckOutputSize({width, height});
    if (rgb.bands() != 3)
        throw EError(fFailurePrefix + QStringLiteral(": the picture is not RGB"));

    TJpegSettings settings;
    settings.Quality = fParams.IsThumb ? p.ThumbQuality : p.JPEGQuality;
    settings.OptimizeCoding = true;
    settings.Progressive = fParams.IsThumb ? p.ThumbProgressive : p.ProgressiveImage;
    // A limit of 0 KB (or less) is a limit no file meets: the smallest the
    // steps reach is written.
    const std::int64_t limit = !fParams.IsThumb && p.imUseMaxFileSize
                                   ? std::max<std::int64_t>(0, std::int64_t(p.imMaxFileSize) * 1024)
                                   : std::int64_t(-1);

    QByteArray data;
    // Small pictures (thumbnails) are cheaper to compute in one go than to
    // hand over strip by strip between threads.
    const bool small = std::int64_t(width) * height <= 512 * 512;
    if (limit >= 0 || small) {
        // The size limit may encode several times: hold the pixels.
        std::size_t size = 0;
        std::unique_ptr<std::uint8_t, TFreeG> pixels(static_cast<std::uint8_t *>(rgb.write_to_memory(&size)));
        fFailurePrefix = QStringLiteral("Cannot write ") + QDir::toNativeSeparators(fParams.DestFile);
        const TRgbPixels rgbPixels{pixels.get(), width, height, std::size_t(width) * 3};
        try {
            data = EncodeJpegWithinLimit(rgbPixels, settings, fMetadata, limit);
        } catch (const EError &e) {
            throw EError(fFailurePrefix + QStringLiteral(": ") + e.Message());
        }
    } else {
        // One pass: the encoder takes each strip as soon as it is computed.
        TJpegEncoder encoder(width, height, settings, fMetadata);
        TStripSink sink{&encoder, QString()};
        if (vips_sink_disc(rgb.get_image(), WriteStrip, &sink) != 0) {
            if (sink.Error.isEmpty())
                throw vips::VError();
            throw EError(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(fParams.DestFile) +
                         QStringLiteral(": ") + sink.Error);
        }
        fFailurePrefix = QStringLiteral("Cannot write ") + QDir::toNativeSeparators(fParams.DestFile);
        try {
            data = encoder.Finish();
        } catch (const EError &e) {
            throw EError(fFailurePrefix + QStringLiteral(": ") + e.Message());
        }
    }
    WriteFileReplacing(fParams.DestFile, data);
    fOutputWidth = width;
    fOutputHeight = height;
}
