#include "imaging/JpegWriter.h"

#include "project/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

const char ExifHeader[] = "Exif\0\0";
const char XmpHeader[] = "http://ns.adobe.com/xap/1.0/";
// A marker segment holds at most 65533 bytes after its length field.
constexpr std::size_t MaxMarkerData = 65533;

struct TErrorManager
{
    jpeg_error_mgr Public;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<TErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

void SilentMessage(j_common_ptr) {}

// Everything the encoder touches lives here, so nothing on the stack of a
// function that calls setjmp changes between setjmp and a longjmp. The job
// owns the library's state and the bytes written so far: whichever way it
// ends (finished, failed in the library, or dropped half-way, as when its
// constructor throws) they go with it.
struct TEncodeJob
{
    jpeg_compress_struct Info;
    TErrorManager Error;
    jpeg_destination_mgr Destination;
    bool Created = false;
    bool Failed = false;
    int Width = 0;
    int Height = 0;
    TJpegSettings Settings;
    const TJpegMetadata *Metadata = nullptr;
    // Exif and XMP as their markers hold them, made before the library runs.
    QByteArray ExifData;
    QByteArray XmpData;
    // The file as far as it is written; the encoder fills it from the front.
    QByteArray Output;
    qsizetype OutputSize = 0;
    // Rows handed to the current WriteRows call.
    const std::uint8_t *Rows = nullptr;
    int RowCount = 0;
    std::size_t Stride = 0;

    TEncodeJob() = default;
    TEncodeJob(const TEncodeJob &) = delete;
    TEncodeJob &operator=(const TEncodeJob &) = delete;
    ~TEncodeJob()
    {
        if (Created)
            jpeg_destroy_compress(&Info);
    }
};

constexpr qsizetype FirstOutputSize = 64 * 1024;

// Makes room for size bytes; false when memory runs out. Never throws: it
// runs inside the library, which can only be left through ErrorExit.
bool GrowOutput(TEncodeJob *job, qsizetype size) noexcept
{
    try {
        job->Output.resize(size);
        return true;
    } catch (...) {
        return false;
    }
}

void InitDestination(j_compress_ptr cinfo)
{
    auto *job = static_cast<TEncodeJob *>(cinfo->client_data);
    if (!GrowOutput(job, FirstOutputSize))
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    job->Destination.next_output_byte = reinterpret_cast<JOCTET *>(job->Output.data());
    job->Destination.free_in_buffer = std::size_t(job->Output.size());
}

// Called when the buffer is full: doubles it.
boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    auto *job = static_cast<TEncodeJob *>(cinfo->client_data);
    const qsizetype used = job->Output.size();
    if (!GrowOutput(job, used * 2))
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    job->Destination.next_output_byte = reinterpret_cast<JOCTET *>(job->Output.data()) + used;
    job->Destination.free_in_buffer = std::size_t(job->Output.size() - used);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto *job = static_cast<TEncodeJob *>(cinfo->client_data);
    job->OutputSize = job->Output.size() - qsizetype(job->Destination.free_in_buffer);
}

void WriteMarker(j_compress_ptr cinfo, int code, const QByteArray &data)
{
    if (std::size_t(data.size()) <= MaxMarkerData)
        jpeg_write_marker(cinfo, code, reinterpret_cast<const JOCTET *>(data.constData()), unsigned(data.size()));
}

// The application markers go by number, as cameras and editors write them,
// each number's known block first; the comments follow.
void WriteMarkers(TEncodeJob *job)
{
    j_compress_ptr cinfo = &job->Info;
    const TJpegMetadata &meta = *job->Metadata;
    auto writeCopied = [&](int code) {
        for (const TJpegMarker &marker : meta.Markers) {
            if (marker.Code == code)
                WriteMarker(cinfo, code, marker.Data);
        }
    };
    for (int code = JPEG_APP0; code <= JPEG_APP0 + 15; ++code) {
        if (code == JPEG_APP0 + 1 && !job->ExifData.isEmpty())
            WriteMarker(cinfo, code, job->ExifData);
        if (code == JPEG_APP0 + 1 && !job->XmpData.isEmpty())
            WriteMarker(cinfo, code, job->XmpData);
        if (code == JPEG_APP0 + 2 && !meta.Icc.isEmpty())
            jpeg_write_icc_profile(cinfo, reinterpret_cast<const JOCTET *>(meta.Icc.constData()),
                                   unsigned(meta.Icc.size()));
        if (code == JPEG_APP0 + 13 && !meta.Iptc.isEmpty())
            WriteMarker(cinfo, code, meta.Iptc);
        writeCopied(code);
    }
    writeCopied(JPEG_COM);
}

// Each step sets its own landing point: libjpeg leaves through ErrorExit,
// which jumps back here, and the job is marked failed and torn down.
bool StartEncoder(TEncodeJob *job)
{
    j_compress_ptr cinfo = &job->Info;
    cinfo->err = jpeg_std_error(&job->Error.Public);
    job->Error.Public.error_exit = ErrorExit;
    job->Error.Public.output_message = SilentMessage;
    if (setjmp(job->Error.Jump)) {
        if (job->Created)
            jpeg_destroy_compress(cinfo);
        job->Created = false;
        job->Failed = true;
        return false;
    }
    jpeg_create_compress(cinfo);
    job->Created = true;
    cinfo->client_data = job;
    job->Destination.init_destination = InitDestination;
    job->Destination.empty_output_buffer = EmptyOutputBuffer;
    job->Destination.term_destination = TermDestination;
    cinfo->dest = &job->Destination;

    const TJpegSettings &s = job->Settings;
    cinfo->image_width = JDIMENSION(job->Width);
    cinfo->image_height = JDIMENSION(job->Height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_colorspace(cinfo, JCS_YCbCr);
    jpeg_set_quality(cinfo, s.Quality, TRUE);
    cinfo->optimize_coding = s.OptimizeCoding ? TRUE : FALSE;
    cinfo->smoothing_factor = s.Smoothing;
    // Fine detail in colour survives at high qualities, as users expect.
    const int chroma = s.Quality >= 90 ? 1 : 2;
    cinfo->comp_info[0].h_samp_factor = chroma;
    cinfo->comp_info[0].v_samp_factor = chroma;
    if (s.Progressive)
        jpeg_simple_progression(cinfo);

    jpeg_start_compress(cinfo, TRUE);
    WriteMarkers(job);
    return true;
}

bool WriteEncoderRows(TEncodeJob *job)
{
    j_compress_ptr cinfo = &job->Info;
    if (setjmp(job->Error.Jump)) {
        jpeg_destroy_compress(cinfo);
        job->Created = false;
        job->Failed = true;
        return false;
    }
    for (int i = 0; i < job->RowCount && cinfo->next_scanline < cinfo->image_height; ++i) {
        JSAMPROW row = const_cast<JSAMPROW>(job->Rows + std::size_t(i) * job->Stride);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    return true;
}

bool FinishEncoder(TEncodeJob *job)
{
    j_compress_ptr cinfo = &job->Info;
    if (setjmp(job->Error.Jump)) {
        jpeg_destroy_compress(cinfo);
        job->Created = false;
        job->Failed = true;
        return false;
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    job->Created = false;
    return true;
}

} // namespace

struct TJpegEncoder::TState : TEncodeJob
{
};

TJpegEncoder::TJpegEncoder(int width, int height, const TJpegSettings &settings, const TJpegMetadata &metadata)
    : fState(new TState)
{
    if (width <= 0 || height <= 0)
        throw EError(QStringLiteral("the picture is empty"));
    fState->Width = width;
    fState->Height = height;
    fState->Settings = settings;
    fState->Settings.Quality = std::clamp(settings.Quality, 1, 100);
    fState->Settings.Smoothing = std::clamp(settings.Smoothing, 0, 100);
    fState->Metadata = &metadata;
    if (!metadata.Exif.isEmpty()) {
        const bool hasHeader = metadata.Exif.startsWith(QByteArray(ExifHeader, 6));
        fState->ExifData = hasHeader ? metadata.Exif : QByteArray(ExifHeader, 6) + metadata.Exif;
    }
    if (!metadata.Xmp.isEmpty())
        fState->XmpData = QByteArray(XmpHeader, sizeof(XmpHeader)) + metadata.Xmp;
    if (!StartEncoder(fState.get()))
        Fail();
    fState->Metadata = nullptr;
}

TJpegEncoder::~TJpegEncoder() = default;

void TJpegEncoder::Fail()
{
    throw EError(QStringLiteral("JPEG encoding failed: ") + QString::fromLocal8Bit(fState->Error.Message));
}

void TJpegEncoder::WriteRows(const std::uint8_t *rows, int count, std::size_t stride)
{
    if (fState->Failed)
        Fail();
    fState->Rows = rows;
    fState->RowCount = count;
    fState->Stride = stride;
    if (!WriteEncoderRows(fState.get()))
        Fail();
}

QByteArray TJpegEncoder::Finish()
{
    if (fState->Failed)
        Fail();
    if (fState->Info.next_scanline < fState->Info.image_height)
        throw EError(QStringLiteral("JPEG encoding failed: the picture ended early"));
    if (!FinishEncoder(fState.get()))
        Fail();
    QByteArray data = std::move(fState->Output);
    data.truncate(fState->OutputSize);
    return data;
}

QByteArray EncodeJpeg(const TRgbPixels &pixels, const TJpegSettings &settings, const TJpegMetadata &metadata)
{
    if (!pixels.Data)
        throw EError(QStringLiteral("the picture is empty"));
    TJpegEncoder encoder(pixels.Width, pixels.Height, settings, metadata);
    encoder.WriteRows(pixels.Data, pixels.Height, pixels.Stride);
    return encoder.Finish();
}

QByteArray EncodeJpegWithinLimit(const TRgbPixels &pixels, TJpegSettings &settings, const TJpegMetadata &metadata,
                                 std::int64_t limit)
{
    // The encoder cannot go above 100; starting higher would only add rounds
    // that change nothing (billions of them for a value from a damaged file).
    settings.Quality = std::min(settings.Quality, 100);
    const TJpegSettings start = settings;
    QByteArray data = EncodeJpeg(pixels, settings, metadata);
    if (limit < 0)
        return data;
    while (data.size() > limit) {
        if (settings.Smoothing < 95)
            settings.Smoothing += 5;
        if (settings.Quality > 10)
            settings.Quality -= 5;
        data = EncodeJpeg(pixels, settings, metadata);
        if (settings.Smoothing >= 95 && settings.Quality <= 10)
            break;
    }
    if (data.size() > limit && !metadata.IsEmpty()) {
        // The metadata alone keeps the file above the limit: the limit wins.
        settings = start;
        return EncodeJpegWithinLimit(pixels, settings, TJpegMetadata(), limit);
    }
    return data;
}

void BoundMetadata(TJpegMetadata &metadata)
{
    if (metadata.Exif.size() > MaxMetadataBlock)
        metadata.Exif.clear();
    if (metadata.Xmp.size() > MaxMetadataBlock)
        metadata.Xmp.clear();
    metadata.Iptc.clear();
    // A profile says its own size in its first four bytes and carries its
    // signature "acsp" at 36; anything else is no profile.
    const QByteArray &icc = metadata.Icc;
    if (!icc.isEmpty()) {
        const bool valid = icc.size() >= 128 && icc.size() <= MaxIccProfile && icc.mid(36, 4) == "acsp" &&
                           ((quint32(quint8(icc[0])) << 24) | (quint32(quint8(icc[1])) << 16) |
                            (quint32(quint8(icc[2])) << 8) | quint32(quint8(icc[3]))) == quint32(icc.size());
        if (!valid)
            metadata.Icc.clear();
    }
    QList<TJpegMarker> comments;
    qsizetype total = 0;
    for (TJpegMarker &marker : metadata.Markers) {
        if (marker.Code != 0xFE || marker.Data.size() > MaxCommentBytes - total)
            continue;
        total += marker.Data.size();
        comments.append(std::move(marker));
    }
    metadata.Markers = std::move(comments);
}

namespace {

std::uint32_t Read16(const unsigned char *p, bool little)
{
    return little ? std::uint32_t(p[0] | (p[1] << 8)) : std::uint32_t((p[0] << 8) | p[1]);
}

std::uint32_t Read32(const unsigned char *p, bool little)
{
    return little ? std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24)
                  : (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
                        std::uint32_t(p[3]);
}

} // namespace

bool SetExifOrientation(QByteArray &exif, int orientation)
{
    const qsizetype base = exif.startsWith(QByteArray(ExifHeader, 6)) ? 6 : 0;
    auto *data = reinterpret_cast<unsigned char *>(exif.data()) + base;
    const std::size_t size = std::size_t(exif.size() - base);
    if (size < 8)
        return false;
    bool little;
    if (data[0] == 'I' && data[1] == 'I')
        little = true;
    else if (data[0] == 'M' && data[1] == 'M')
        little = false;
    else
        return false;
    const std::uint32_t ifd = Read32(data + 4, little);
    if (ifd + 2 > size)
        return false;
    const std::uint32_t count = Read16(data + ifd, little);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        if (entry + 12 > size)
            return false;
        // Tag 0x0112, type SHORT, one value stored in the entry itself.
        if (Read16(data + entry, little) == 0x0112 && Read16(data + entry + 2, little) == 3) {
            unsigned char *value = data + entry + 8;
            if (little) {
                value[0] = static_cast<unsigned char>(orientation & 0xFF);
                value[1] = static_cast<unsigned char>(orientation >> 8);
            } else {
                value[0] = static_cast<unsigned char>(orientation >> 8);
                value[1] = static_cast<unsigned char>(orientation & 0xFF);
            }
            return true;
        }
    }
    return false;
}
