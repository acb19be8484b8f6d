#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

// A marker segment copied as it is: a comment (code 0xFE) or an application
// marker (0xE0 + n for APPn), with the bytes that follow its length field.
struct TJpegMarker
{
    int Code = 0;
    QByteArray Data;

    friend bool operator==(const TJpegMarker &, const TJpegMarker &) = default;
};

// Metadata blocks written back into a JPEG, each as its loader gave it:
// Exif with or without its "Exif\0\0" header, the bare XMP packet, the
// Photoshop APP13 block holding IPTC, and an ICC profile of any size; then
// comments and other application markers, in the order of the source.
struct TJpegMetadata
{
    QByteArray Exif;
    QByteArray Xmp;
    QByteArray Iptc;
    QByteArray Icc;
    QList<TJpegMarker> Markers;

    bool IsEmpty() const
    {
        return Exif.isEmpty() && Xmp.isEmpty() && Iptc.isEmpty() && Icc.isEmpty() && Markers.isEmpty();
    }
    void Clear() { *this = TJpegMetadata(); }
};

// The most bytes of Exif, of XMP and of comments (all together) that go
// from a source into a written picture.
inline constexpr qsizetype MaxMetadataBlock = 64 * 1024;
inline constexpr qsizetype MaxCommentBytes = MaxMetadataBlock;
// The largest colour profile taken over.
inline constexpr qsizetype MaxIccProfile = 1024 * 1024;

// Keeps of a source's metadata only what a viewer uses, each within a sane
// size: Exif and XMP of at most MaxMetadataBlock bytes, a colour profile
// whose header gives its own size (at most MaxIccProfile), the comments up
// to MaxCommentBytes in all. Anything else (IPTC, other application
// markers, blocks past their bounds) is dropped.
void BoundMetadata(TJpegMetadata &metadata);

struct TJpegSettings
{
    int Quality = 75;  // 1..100
    int Smoothing = 0; // 0..100, the encoder's smoothing factor
    bool OptimizeCoding = true;
    bool Progressive = false;
};

// 8-bit RGB pixels, three bytes a pixel, rows Stride bytes apart.
struct TRgbPixels
{
    const std::uint8_t *Data = nullptr;
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0;
};

// Encodes a picture handed over in strips of rows, top to bottom, as a
// YCbCr JPEG (4:2:0, or 4:4:4 from quality 90 up) with the metadata markers:
// the encoder's JFIF header, then the application markers by number (the
// known blocks before the copied ones of the same number), then the
// comments. Copied markers other than comments and APPn are left out.
// Every step throws EError with the encoder's message when it fails; the
// encoder holds no memory once it is gone, whatever step failed.
class TJpegEncoder
{
public:
    TJpegEncoder(int width, int height, const TJpegSettings &settings, const TJpegMetadata &metadata);
    ~TJpegEncoder();
    TJpegEncoder(const TJpegEncoder &) = delete;
    TJpegEncoder &operator=(const TJpegEncoder &) = delete;

    // count rows of 8-bit RGB, stride bytes apart.
    void WriteRows(const std::uint8_t *rows, int count, std::size_t stride);
    // The file, once every row was written.
    QByteArray Finish();

private:
    struct TState;
    std::unique_ptr<TState> fState;
    [[noreturn]] void Fail();
};

// Encodes the pixels as a YCbCr JPEG (4:2:0, or 4:4:4 from quality 90 up)
// with the metadata markers. Throws EError with the encoder's message.
QByteArray EncodeJpeg(const TRgbPixels &pixels, const TJpegSettings &settings, const TJpegMetadata &metadata);

// Encodes once; while the result is larger than limit bytes, raises the
// smoothing by 5 (up to 95) and lowers the quality by 5 (while above 10) and
// encodes again, stopping once both have reached their ends. The metadata
// counts in the limit: when the steps end above it, the picture is encoded
// once more without metadata. The result may still be larger than the limit. A negative limit means none; a limit of 0
// gives the smallest file the steps reach. A quality above 100 starts at
// 100. settings receives the values of the returned encoding.
QByteArray EncodeJpegWithinLimit(const TRgbPixels &pixels, TJpegSettings &settings, const TJpegMetadata &metadata,
                                 std::int64_t limit);

// Sets the orientation tag of an Exif block (with or without its "Exif\0\0"
// header) in place. Returns false when the block holds no such tag.
bool SetExifOrientation(QByteArray &exif, int orientation);
