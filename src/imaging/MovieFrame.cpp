/*
 * Opens a movie with FFmpeg, picks its best video stream, and reads either its frame size and
 * duration or one decoded frame as an 8-bit sRGB vips image. OpenMovie checks the file and the
 * stream and refuses oversized frames. DurationOf converts the duration to 100-ns units.
 * ReadFrameAt seeks, decodes forward and keeps the frame just before the target, which
 * FrameToImage scales to packed RGB. Each FFmpeg object is held by a unique_ptr with its matching
 * free function, so a throw at any step releases what was made, and each public reader opens the
 * file anew.
 */
#include "imaging/MovieFrame.h"

#include "project/Errors.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

std::int64_t MovieFramePosition(std::int64_t duration, TSecondSettings settings, std::int64_t second)
{
    std::int64_t position = 0;
    switch (settings) {
    case ssFirst:
        position = 0;
        break;
    case ssMid:
        position = duration / 2;
        break;
    case ssLast:
        position = duration - MovieLastFrameOffset;
        break;
    case ssCustom: {
        // Seconds beyond what 64 bits can count in 100-ns units mean "the end".
        const std::int64_t limit = INT64_MAX / MovieUnitsPerSecond;
        // Comparing with limit before multiplying keeps second * MovieUnitsPerSecond from
        // overflowing; for example, second 5 gives 50,000,000, then capped at duration.
        if (second > limit)
            position = duration;
        else if (second < 0)
            position = 0;
        else
            position = std::min(duration, second * MovieUnitsPerSecond);
        break;
    }
    }
    // The upper bound is max(duration, 0), so an unknown or negative duration always yields 0; for
    // example, ssLast on a 2-second movie gives 20,000,000 - 30,000,000 = -10,000,000, clamped to
    // 0, the first frame.
    return std::clamp<std::int64_t>(position, 0, std::max<std::int64_t>(duration, 0));
}

namespace {

// Each deleter takes the pointer by value and passes its address, because these FFmpeg free
// functions want a pointer to the pointer and null it; only the local copy is nulled.
struct TFormatCloser
{
    void operator()(AVFormatContext *p) const { avformat_close_input(&p); }
};
struct TCodecFreer
{
    void operator()(AVCodecContext *p) const { avcodec_free_context(&p); }
};
struct TFrameFreer
{
    void operator()(AVFrame *p) const { av_frame_free(&p); }
};
struct TPacketFreer
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct TSwsFreer
{
    void operator()(SwsContext *p) const { sws_freeContext(p); }
};

using TFormat = std::unique_ptr<AVFormatContext, TFormatCloser>;
using TCodec = std::unique_ptr<AVCodecContext, TCodecFreer>;
using TFrame = std::unique_ptr<AVFrame, TFrameFreer>;
using TPacket = std::unique_ptr<AVPacket, TPacketFreer>;

// FFmpeg answers a failed allocation with a null object: each is owned the
// moment it exists, and a null one ends the read as any allocation failure.
TFrame NewFrame()
{
    TFrame frame(av_frame_alloc());
    if (!frame)
        throw std::bad_alloc();
    return frame;
}

TPacket NewPacket()
{
    TPacket packet(av_packet_alloc());
    if (!packet)
        throw std::bad_alloc();
    return packet;
}

// A picture larger than this is refused before any decoding.
constexpr std::int64_t MaxFramePixels = std::int64_t(16384) * 16384;

// Every opening or decoding failure becomes EFileError naming the file with native separators,
// followed by the cause.
[[noreturn]] void Fail(const QString &fileName, const QString &cause)
{
    throw EFileError(QStringLiteral("Cannot read movie ") + QDir::toNativeSeparators(fileName) + QStringLiteral(": ") +
                     cause);
}

QString AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Stream is the chosen video stream's index, -1 until found; Decoder comes from
// av_find_best_stream and is never freed here.
struct TOpenMovie
{
    TFormat Format;
    int Stream = -1;
    const AVCodec *Decoder = nullptr;
};

TOpenMovie OpenMovie(const QString &fileName)
{
    // Silences FFmpeg's logging once per process; call_once keeps concurrent first calls from
    // racing.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    TOpenMovie movie;
    AVFormatContext *raw = nullptr;
    // Only a regular file: a FIFO would hold the open for good. The "file:"
    // prefix keeps a name with a colon from being taken as another protocol.
    if (!IsRegularFile(fileName))
        Fail(fileName, QFileInfo::exists(fileName) ? QStringLiteral("it is not a regular file")
                                                   : QStringLiteral("the file does not exist"));
    const QByteArray path = "file:" + QFile::encodeName(fileName);
    int rc = avformat_open_input(&raw, path.constData(), nullptr, nullptr);
    if (rc < 0)
        Fail(fileName, AvError(rc));
    // Format takes raw only after a successful open; from here on each Fail closes the input
    // through TFormatCloser.
    movie.Format.reset(raw);
    // Reads ahead so the stream's codec parameters, including width and height, are filled before
    // they are checked below.
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0)
        Fail(fileName, AvError(rc));
    movie.Stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &movie.Decoder, 0);
    if (movie.Stream < 0 || !movie.Decoder)
        Fail(fileName, QStringLiteral("it holds no video that can be decoded"));
    const AVCodecParameters *par = raw->streams[movie.Stream]->codecpar;
    if (par->width <= 0 || par->height <= 0)
        Fail(fileName, QStringLiteral("the video has no frame size"));
    // Multiplied in 64 bits, so 65536 x 65536 cannot overflow int; the bound is 16384 x 16384 =
    // 268,435,456 pixels.
    if (std::int64_t(par->width) * par->height > MaxFramePixels)
        Fail(fileName, QStringLiteral("the frames are too large (%1 x %2 pixels)").arg(par->width).arg(par->height));
    return movie;
}

// The container duration is in AV_TIME_BASE units (microseconds): 2,500,000 becomes 25,000,000.
// Otherwise it falls back to the stream duration in the stream's time base, and 0 when neither is
// positive.
std::int64_t DurationOf(const TOpenMovie &movie)
{
    const AVFormatContext *fmt = movie.Format.get();
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        return av_rescale_q(fmt->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, int(MovieUnitsPerSecond)});
    const AVStream *st = fmt->streams[movie.Stream];
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        return av_rescale_q(st->duration, st->time_base, AVRational{1, int(MovieUnitsPerSecond)});
    return 0;
}

// Returns an empty image when no scaler can be made for the frame's pixel format.
vips::VImage FrameToImage(const AVFrame *frame)
{
    const int w = frame->width, h = frame->height;
    std::unique_ptr<SwsContext, TSwsFreer> sws(sws_getContext(
        w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!sws)
        return vips::VImage();
    // The scaler's vector code writes whole blocks of pixels: rows of a
    // width that is no multiple of the block run past their end. Each row
    // gets room to spare, and the rows are packed afterwards.
    const int row = w * 3;
    // For example, w = 101 gives row 303 and stride (303 + 63) / 64 * 64 + 64 = 384, which leaves
    // 81 spare bytes per row.
    const int stride = (row + 63) / 64 * 64 + 64;
    std::vector<std::uint8_t> scaled(std::size_t(stride) * std::size_t(h) + 64);
    std::uint8_t *planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(sws.get(), frame->data, frame->linesize, 0, h, planes, strides);
    // Packs the rows to exactly row bytes, so vips receives a contiguous w x h x 3 buffer.
    std::vector<std::uint8_t> rgb(std::size_t(row) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(scaled.data() + std::size_t(y) * std::size_t(stride), row,
                    rgb.data() + std::size_t(y) * std::size_t(row));
    VipsImage *image = vips_image_new_from_memory_copy(rgb.data(), rgb.size(), w, h, 3, VIPS_FORMAT_UCHAR);
    if (!image)
        throw vips::VError();
    vips::VImage result(image);
    // Retags the three bands as sRGB without changing any pixel.
    return result.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

} // namespace

// The size comes from the codec parameters and the duration from DurationOf; the file closes when
// movie goes out of scope.
TMovieInfo ReadMovieInfo(const QString &fileName)
{
    const TOpenMovie movie = OpenMovie(fileName);
    const AVCodecParameters *par = movie.Format->streams[movie.Stream]->codecpar;
    return {par->width, par->height, DurationOf(movie)};
}

namespace {

vips::VImage ReadFrameAt(const QString &fileName, TOpenMovie &movie, std::int64_t position)
{
    AVFormatContext *fmt = movie.Format.get();
    AVStream *st = fmt->streams[movie.Stream];

    // A fresh decoder context per call, filled from the stream's parameters before it is opened.
    TCodec codec(avcodec_alloc_context3(movie.Decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), st->codecpar) < 0)
        Fail(fileName, QStringLiteral("the decoder cannot be set up"));
    codec->thread_count = 1;
    int rc = avcodec_open2(codec.get(), movie.Decoder, nullptr);
    if (rc < 0)
        Fail(fileName, AvError(rc));

    // The target is in the stream's time base, offset by its start time and rounded down; for
    // example, 1.5 s (15,000,000) at a 1/90000 time base and start 0 gives 135,000.
    const std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    const std::int64_t target =
        start + av_rescale_q_rnd(std::max<std::int64_t>(position, 0), AVRational{1, int(MovieUnitsPerSecond)},
                                 st->time_base, AV_ROUND_DOWN);
    // Land on the key frame at or before the target; decode forward from it.
    if (position > 0 && av_seek_frame(fmt, movie.Stream, target, AVSEEK_FLAG_BACKWARD) >= 0)
        avcodec_flush_buffers(codec.get());

    const TFrame best = NewFrame();
    const TFrame frame = NewFrame();
    const TPacket packet = NewPacket();
    bool haveBest = false;
    bool done = false;

    // Keeps the last frame that starts at or before the target; the first
    // decoded frame stands in when even that one starts later.
    auto drain = [&] {
        while (!done && avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            const std::int64_t pts = frame->best_effort_timestamp;
            const bool early = pts == AV_NOPTS_VALUE || pts <= target;
            if (!haveBest || early) {
                av_frame_unref(best.get());
                av_frame_move_ref(best.get(), frame.get());
                haveBest = true;
                if (!early)
                    done = true;
            } else {
                done = true;
            }
            av_frame_unref(frame.get());
        }
    };

    // Packets of other streams, and packets the decoder refuses, are skipped.
    while (!done && av_read_frame(fmt, packet.get()) >= 0) {
        if (packet->stream_index == movie.Stream && avcodec_send_packet(codec.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    // At end of file, a null packet puts the decoder into draining, so buffered frames still
    // arrive; this is how a position past the end yields the last frame.
    if (!done) {
        avcodec_send_packet(codec.get(), nullptr);
        drain();
    }
    // When nothing decoded, or the frame has no size, the result is an empty image rather than an
    // error.
    if (!haveBest || best->width <= 0 || best->height <= 0)
        return vips::VImage();
    return FrameToImage(best.get());
}

} // namespace

vips::VImage ReadMovieFrame(const QString &fileName, std::int64_t position)
{
    TOpenMovie movie = OpenMovie(fileName);
    return ReadFrameAt(fileName, movie, position);
}

// Opens once and takes the duration from that same open before reading the frame.
vips::VImage ReadMovieFrame(const QString &fileName, TSecondSettings settings, std::int64_t second)
{
    TOpenMovie movie = OpenMovie(fileName);
    return ReadFrameAt(fileName, movie, MovieFramePosition(DurationOf(movie), settings, second));
}
