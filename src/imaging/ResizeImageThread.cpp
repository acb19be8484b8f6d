#include "imaging/ResizeImageThread.h"

#include "imaging/PictureErrors.h"

#include "imaging/PictureSource.h"
#include "imaging/RenderPicture.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <new>

using vips::VImage;

namespace {

struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

} // namespace

TResizeImageThread::TResizeImageThread(TResizeImageParams params)
    : fParams(std::move(params))
{}

QString TResizeImageThread::WriteFailure() const
{
    return QStringLiteral("Cannot write ") + QDir::toNativeSeparators(fParams.DestFile);
}

void TResizeImageThread::Run() noexcept
{
    fSucceeded = false;
    fErrorText.clear();
    fFailurePrefix = QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fParams.SourceFile);
    try {
        Execute();
        fSucceeded = true;
    } catch (...) {
        fErrorText = PictureErrorText(fFailurePrefix, std::current_exception());
    }
    if (!fSucceeded) {
        vips_error_clear();
        fOutputWidth = fOutputHeight = 0;
    }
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

void TResizeImageThread::Execute()
{
    if (!fParams.Args)
        throw EError(fFailurePrefix + QStringLiteral(": no settings were given"));
    const TPictureArgs &args = *fParams.Args;
    if (IsMovieFileName(fParams.SourceFile)) {
        const QString movie = fParams.FileInfo.FileName.isEmpty() ? fParams.SourceFile : fParams.FileInfo.FileName;
        fFailurePrefix = QStringLiteral("Cannot read movie ") + QDir::toNativeSeparators(movie);
    }
    TRenderedPicture picture;
    try {
        picture = RenderPicture(fParams.SourceFile, fParams.FileInfo, args);
    } catch (const EPictureError &e) {
        throw EError(WriteFailure() + QStringLiteral(": ") + e.Message());
    }

    const VImage rgb = picture.Image.cast(VIPS_FORMAT_UCHAR);
    const int width = rgb.width(), height = rgb.height();
    try {
        CheckPictureSize(width, height);
    } catch (const EPictureError &e) {
        throw EError(WriteFailure() + QStringLiteral(": ") + e.Message());
    }
    if (rgb.bands() != 3)
        throw EError(fFailurePrefix + QStringLiteral(": the picture is not RGB"));

    TJpegSettings settings = args.Jpeg;
    const std::int64_t limit = args.MaxFileSize;
    const TJpegMetadata &metadata = picture.Metadata;

    QByteArray data;
    // Small pictures (thumbnails) are cheaper to compute in one go than to
    // hand over strip by strip between threads.
    const bool small = std::int64_t(width) * height <= 512 * 512;
    if (limit >= 0 || small) {
        // The size limit may encode several times: hold the pixels.
        std::size_t size = 0;
        std::unique_ptr<std::uint8_t, TFreeG> pixels(static_cast<std::uint8_t *>(rgb.write_to_memory(&size)));
        fFailurePrefix = WriteFailure();
        const TRgbPixels rgbPixels{pixels.get(), width, height, std::size_t(width) * 3};
        try {
            data = EncodeJpegWithinLimit(rgbPixels, settings, metadata, limit);
        } catch (const EError &e) {
            throw EError(fFailurePrefix + QStringLiteral(": ") + e.Message());
        }
    } else {
        // One pass: the encoder takes each strip as soon as it is computed.
        TJpegEncoder encoder(width, height, settings, metadata);
        TStripSink sink{&encoder, QString()};
        if (vips_sink_disc(rgb.get_image(), WriteStrip, &sink) != 0) {
            if (sink.Error.isEmpty())
                throw vips::VError();
            throw EError(WriteFailure() + QStringLiteral(": ") + sink.Error);
        }
        fFailurePrefix = WriteFailure();
        try {
            data = encoder.Finish();
        } catch (const EError &e) {
            throw EError(fFailurePrefix + QStringLiteral(": ") + e.Message());
        }
    }
    WriteFileAtomically(fParams.DestFile, data, TReadOnlyPolicy::Replace);
    fOutputWidth = width;
    fOutputHeight = height;
}
