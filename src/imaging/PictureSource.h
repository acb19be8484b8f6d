#pragma once

#include "imaging/JpegWriter.h"
#include "project/FileNames.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vips/vips8>

class LibRaw;

// What the image library's failure to decode a picture means, in words of
// our own. Its error texts are shared by every thread, so they may hold
// another picture's complaint: only the kind of failure is taken from them.
QString DecodeFailureCause(const QString &libraryText);

// True when the open file holds JPEG data (by content, whatever its name):
// the decoder shrinks such a picture while it loads. Reads nothing away.
bool StartsLikeJpeg(QIODevice &file);

// A file's bytes held in memory and shared, without a copy, between the
// steps that read them: the size, the content hash, the metadata and the
// decoder, which may still pull pixels from them after the step that read
// the file has ended. Copies share the bytes; empty when nothing is held.
class TFileBytes
{
public:
    TFileBytes() = default;
    ~TFileBytes();
    TFileBytes(const TFileBytes &other);
    TFileBytes &operator=(const TFileBytes &other);

    explicit operator bool() const { return fBlob != nullptr; }
    const char *Data() const;
    std::size_t Size() const;
    // For the image library's loaders from memory.
    VipsBlob *Blob() const { return fBlob; }

    // Reads the rest of an open file, which holds size bytes. Empty when it
    // cannot be read whole (the file shrank, or memory ran out).
    static TFileBytes ReadAll(QFile &file, qint64 size);

private:
    VipsBlob *fBlob = nullptr;
};

// The largest JPEG file held in memory while a picture is made from it;
// a larger one is read from its file as it decodes.
inline constexpr qint64 MaxHeldJpegBytes = qint64(64) << 20;

// A JPEG file read whole, with one open and one read, for everything a
// build asks of it. Empty when the file is no JPEG (by content), is larger
// than MaxHeldJpegBytes or cannot be read: opening the picture then says
// why.
TFileBytes ReadHeldJpeg(const QString &fileName);

// The stored size of a JPEG from its frame header; false when there is no
// frame header with a size before the first scan.
bool JpegFrameSize(const TFileBytes &jpeg, int &width, int &height);

// A picture larger than this many pixels is refused before it is decoded.
inline constexpr std::int64_t MaxPicturePixels = std::int64_t(16384) * 16384;
// The longest side a JPEG file can hold.
inline constexpr int MaxJpegSide = 65500;

// How many times a picture's pixels were decoded in this process (any
// scale, any thread): what a build costs, for the tests that count it.
std::int64_t PictureDecodeCount();

// A picture file opened for reading: the header is read, no pixel is decoded
// yet. Photographs go through the image library (which tells the format by
// content), camera RAW files through LibRaw.
class TPictureSource
{
public:
    // Throws EFileError naming the file when it cannot be read as a picture
    // or claims more than MaxPicturePixels pixels. autoOrient only matters
    // for RAW files, which the decoder turns upright itself. bytes are the
    // file's content when the caller has read it already (ReadHeldJpeg):
    // the file is then not opened again. Otherwise the file is read as far
    // as the header here, and the pixels when they are loaded.
    TPictureSource(const QString &fileName, bool autoOrient, TFileBytes bytes = TFileBytes());
    ~TPictureSource();
    TPictureSource(const TPictureSource &) = delete;
    TPictureSource &operator=(const TPictureSource &) = delete;

    // Size as stored, before any orientation.
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    // The Exif orientation (1..8) still to be applied to the loaded pixels.
    int Orientation() const { return fOrientation; }
    // Metadata that travels with the picture into the written JPEG. A JPEG
    // source also gives its comments and those application markers that
    // still hold for the pixels once they are encoded anew.
    const TJpegMetadata &Metadata() const { return fMetadata; }

    // The pixels, decoded lazily and top to bottom, at the largest
    // reduction the format allows that still leaves at least
    // minWidth x minHeight (pass the full size to get every pixel). The
    // result is 8-bit sRGB with three bands; transparency is laid over
    // background (R, G, B).
    vips::VImage Load(int minWidth, int minHeight, const std::vector<double> &background);
    // The reduction Load decodes at for that size: 1, or the factor the
    // picture shrinks by while it loads (2, 4 or 8 for a JPEG, 2 for a
    // camera RAW file developed at half size).
    int DecodeScale(int minWidth, int minHeight) const;

    // Whether the file is a JPEG, which decodes at 1/2, 1/4 or 1/8 of its
    // size for little more than the cost of the smaller picture.
    bool IsJpeg() const { return fIsJpeg; }
    // The pixels as Load gives them, a JPEG decoded at 1/shrink of its size
    // (shrink 1, 2, 4 or 8; the sides round up). Other formats ignore shrink.
    vips::VImage LoadShrunk(int shrink, const std::vector<double> &background);

private:
    QString fFileName;
    int fWidth = 0;
    int fHeight = 0;
    int fOrientation = 1;
    bool fIsJpeg = false;
    bool fProfileValid = true;
    TFileBytes fBytes;
    TJpegMetadata fMetadata;
    vips::VImage fHeader;
    std::unique_ptr<LibRaw> fRaw;

    void OpenRaw(bool autoOrient);
    vips::VImage LoadRaw(bool halfSize);
    vips::VImage ToRgb(vips::VImage image, const std::vector<double> &background);
    vips::VImage LoadJpeg(vips::VOption *options) const;
};
