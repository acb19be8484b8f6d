/*
 * Renders a picture or movie frame and writes it as JPEG, optionally alongside a thumbnail. Run
 * picks one shared decode for image and thumbnail, or separate renders, and hands each output to
 * Make. Make is the error boundary: it turns any exception into ErrorText and clears the image
 * library's error state. Write renders, checks size and bands, encodes, then replaces the
 * destination file. Write can change Make's failurePrefix, so failures name the source until
 * pixels exist and the destination afterwards.
 */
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
#include <optional>

using vips::VImage;

namespace {

// Deleter for the buffer returned by write_to_memory, which must be released with g_free.
struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

} // namespace

TResizeImageThread::TResizeImageThread(TResizeImageParams params)
    : fParams(std::move(params))
{}

void TResizeImageThread::Run() noexcept
{
    // Clears both results so a repeated Run never reports an outcome from an earlier run.
    fImage = fThumb = TOutputResult();
    if (!fParams.Args) {
        fImage.ErrorText = QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fParams.SourceFile) +
                           QStringLiteral(": no settings were given");
        return;
    }
    const TPictureArgs &args = *fParams.Args;
    // The shared decode is used only when both a thumbnail destination and thumbnail arguments are
    // given.
    const bool pair = !fParams.ThumbDestFile.isEmpty() && fParams.ThumbArgs;
    if (pair) {
        std::optional<TRenderedPair> pictures;
        try {
            pictures = RenderImageAndThumb(fParams.SourceFile, fParams.FileInfo, args, *fParams.ThumbArgs,
                                           fParams.SourceBytes);
        } catch (...) {
            // The pair failure is dropped here; the separate renders below repeat the work and
            // each reports its own reason.
            vips_error_clear();
        }
        if (pictures) {
            // These lambdas only hand over the pictures already made, so Make's boundary covers
            // encoding and writing.
            fImage = Make(fParams.DestFile, args, [&] { return pictures->Image; });
            fThumb = Make(fParams.ThumbDestFile, *fParams.ThumbArgs, [&] { return pictures->Thumb; });
            return;
        }
        // The pair cannot be made: each output alone tells why it cannot be.
    }
    fImage = Make(fParams.DestFile, args,
                  [&] { return RenderPicture(fParams.SourceFile, fParams.FileInfo, args, fParams.SourceBytes); });
    // In the fallback the thumbnail gets a second decode of the source.
    if (pair)
        fThumb = Make(fParams.ThumbDestFile, *fParams.ThumbArgs,
                      [&] {
                          return RenderPicture(fParams.SourceFile, fParams.FileInfo, *fParams.ThumbArgs,
                                               fParams.SourceBytes);
                      });
}

TOutputResult TResizeImageThread::Make(const QString &dest, const TPictureArgs &args,
                                       const TRender &render) const noexcept
{
    TOutputResult result;
    QString failurePrefix = QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fParams.SourceFile);
    // Movies are named by FileInfo.FileName when it is set, otherwise by SourceFile.
    if (IsMovieFileName(fParams.SourceFile)) {
        const QString movie = fParams.FileInfo.FileName.isEmpty() ? fParams.SourceFile : fParams.FileInfo.FileName;
        failurePrefix = QStringLiteral("Cannot read movie ") + QDir::toNativeSeparators(movie);
    }
    try {
        Write(dest, args, render, failurePrefix, result);
        result.Succeeded = true;
    } catch (...) {
        // Discards any partial result, so a failed output never reports a width or height.
        result = TOutputResult();
        result.ErrorText = PictureErrorText(failurePrefix, std::current_exception());
        vips_error_clear();
    }
    return result;
}

namespace {

// Feeds the strips the image library computes to the encoder; it runs on the
// library's writer thread while its workers compute the next strip.
struct TStripSink
{
    TJpegEncoder *Encoder = nullptr;
    QString Error;
};

// Returns 0 to let the library go on and -1 to stop it. The error text stays in the sink, since
// exceptions cannot pass back through the library's C callback.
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

void TResizeImageThread::Write(const QString &dest, const TPictureArgs &args, const TRender &render,
                               QString &failurePrefix, TOutputResult &result) const
{
    const QString writeFailure = QStringLiteral("Cannot write ") + QDir::toNativeSeparators(dest);
    TRenderedPicture picture;
    try {
        picture = render();
    } catch (const EPictureError &e) {
        throw EError(writeFailure + QStringLiteral(": ") + e.Message());
    }

    // The cast keeps the size, so the checks below see the final output dimensions.
    const VImage rgb = picture.Image.cast(VIPS_FORMAT_UCHAR);
    const int width = rgb.width(), height = rgb.height();
    try {
        CheckPictureSize(width, height);
    } catch (const EPictureError &e) {
        throw EError(writeFailure + QStringLiteral(": ") + e.Message());
    }
    if (rgb.bands() != 3)
        throw EError(failurePrefix + QStringLiteral(": the picture is not RGB"));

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
        // From here, failures are blamed on the destination rather than the source.
        failurePrefix = writeFailure;
        const TRgbPixels rgbPixels{pixels.get(), width, height, std::size_t(width) * 3};
        try {
            data = EncodeJpegWithinLimit(rgbPixels, settings, metadata, limit);
        } catch (const EError &e) {
            throw EError(failurePrefix + QStringLiteral(": ") + e.Message());
        }
    } else {
        // One pass: the encoder takes each strip as soon as it is computed.
        TJpegEncoder encoder(width, height, settings, metadata);
        TStripSink sink{&encoder, QString()};
        // An empty sink error means the library itself failed while computing pixels. That failure
        // is rethrown as VError, and Make reports it under the source prefix.
        if (vips_sink_disc(rgb.get_image(), WriteStrip, &sink) != 0) {
            if (sink.Error.isEmpty())
                throw vips::VError();
            throw EError(writeFailure + QStringLiteral(": ") + sink.Error);
        }
        failurePrefix = writeFailure;
        try {
            data = encoder.Finish();
        } catch (const EError &e) {
            throw EError(failurePrefix + QStringLiteral(": ") + e.Message());
        }
    }
    // The size is recorded only after the file is written, so a write failure leaves both fields
    // at zero.
    WriteFileAtomically(dest, data, TReadOnlyPolicy::Replace);
    result.Width = width;
    result.Height = height;
}
