#include "imaging/PictureSource.h"

#include "project/Errors.h"
#include "project/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include <libraw/libraw.h>
#include <sys/mman.h>

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &cause)
{
    throw EFileError(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fileName) + QStringLiteral(": ") +
                     cause);
}

QByteArray BlobOf(const vips::VImage &image, const char *field)
{
    if (image.get_typeof(field) != VIPS_TYPE_BLOB)
        return QByteArray();
    std::size_t length = 0;
    const void *data = image.get_blob(field, &length);
    return QByteArray(static_cast<const char *>(data), qsizetype(length));
}

vips::VOption *LoadOptions()
{
    // A truncated file is an error, not a picture with a grey bottom.
    return vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
}

// LibRaw's codes in the user's words. Its own texts say "Input/output
// error" for a file that ends too soon, and nothing at all for the system's
// errors, which it passes on as positive numbers.
QString RawError(int code)
{
    switch (code) {
    case LIBRAW_FILE_UNSUPPORTED:
        return QStringLiteral("it is no camera RAW file of a kind this program reads");
    case LIBRAW_IO_ERROR:
    case LIBRAW_DATA_ERROR:
        return QStringLiteral("the file is too short or too damaged to be a camera RAW file");
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_MEMPOOL_OVERFLOW:
        return QStringLiteral("not enough memory to develop the camera RAW file");
    case LIBRAW_TOO_BIG:
        return QStringLiteral("the camera RAW picture is too large");
    default:
        break;
    }
    if (code > 0)
        return QString::fromLocal8Bit(std::strerror(code));
    return QStringLiteral("the camera RAW file cannot be developed (%1)").arg(QString::fromUtf8(libraw_strerror(code)));
}

constexpr int MarkerCOM = 0xFE;

// The comments of a JPEG file, in file order, as far as they fit in
// MaxCommentBytes together. Other application markers stay behind: only
// what a viewer shows travels on with the pixels (the loader gives Exif,
// XMP and the colour profile). Reading stops at the first scan or at damage.
QList<TJpegMarker> ReadCopiedMarkers(QIODevice &file)
{
    QList<TJpegMarker> markers;
    qsizetype total = 0;
    if (file.read(2) != QByteArray("\xFF\xD8", 2))
        return markers;
    for (;;) {
        char byte = 0;
        if (!file.getChar(&byte) || quint8(byte) != 0xFF)
            break;
        // Any number of fill bytes may stand before the marker code.
        while (quint8(byte) == 0xFF) {
            if (!file.getChar(&byte))
                return markers;
        }
        const int code = quint8(byte);
        if (code == 0xDA || code == 0xD9) // start of scan, end of image
            break;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) // no length field
            continue;
        const QByteArray length = file.read(2);
        if (length.size() != 2)
            break;
        const qsizetype size = ((quint8(length[0]) << 8) | quint8(length[1])) - 2;
        if (size < 0)
            break;
        if (code == MarkerCOM && size <= MaxCommentBytes - total) {
            QByteArray data = file.read(size);
            if (data.size() != size)
                break;
            total += size;
            markers.append(TJpegMarker{code, std::move(data)});
        } else if (file.skip(size) != size) {
            break;
        }
    }
    return markers;
}

} // namespace

TPictureSource::TPictureSource(const QString &fileName, bool autoOrient, TFileBytes bytes)
    : fFileName(fileName)
    , fBytes(std::move(bytes))
{
    // Only a regular file is read: a FIFO or a device would hold the open
    // or the read for good. A caller that holds the bytes has checked that.
    QFile file(fileName);
    if (!fBytes) {
        if (!QFileInfo::exists(fileName))
            Fail(fileName, QStringLiteral("the file does not exist"));
        QString why;
        if (!OpenRegularFile(file, &why))
            Fail(fileName, why);
    }
    if (!fBytes && IsRawFileName(fileName)) {
        OpenRaw(autoOrient);
    } else {
        // JPEG, by far the most common, goes straight to its loader; the
        // library tells every other format by content.
        fIsJpeg = fBytes || StartsLikeJpeg(file);
        const QByteArray path = QFile::encodeName(fileName);
        try {
            fHeader = fIsJpeg ? LoadJpeg(LoadOptions()) : vips::VImage::new_from_file(path.constData(), LoadOptions());
        } catch (const vips::VError &e) {
            Fail(fileName, fIsJpeg ? DecodeFailureCause(QString::fromUtf8(e.what()))
                                   : QStringLiteral("it is not a picture that can be read"));
        }
        fWidth = fHeader.width();
        fHeight = fHeader.height();
        if (fHeader.get_typeof(VIPS_META_ORIENTATION) == G_TYPE_INT)
            fOrientation = std::clamp(fHeader.get_int(VIPS_META_ORIENTATION), 1, 8);
        fMetadata.Exif = BlobOf(fHeader, VIPS_META_EXIF_NAME);
        fMetadata.Xmp = BlobOf(fHeader, VIPS_META_XMP_NAME);
        fMetadata.Icc = BlobOf(fHeader, VIPS_META_ICC_NAME);
        if (fBytes) {
            QBuffer buffer;
            buffer.setData(QByteArray::fromRawData(fBytes.Data(), qsizetype(fBytes.Size())));
            buffer.open(QIODevice::ReadOnly);
            fMetadata.Markers = ReadCopiedMarkers(buffer);
        } else if (fIsJpeg) {
            fMetadata.Markers = ReadCopiedMarkers(file);
        }
        BoundMetadata(fMetadata);
    }
    if (std::int64_t(fWidth) * fHeight > MaxPicturePixels)
        Fail(fileName, QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(fWidth).arg(fHeight));
    if (fWidth <= 0 || fHeight <= 0)
        Fail(fileName, QStringLiteral("the picture is empty"));
}

vips::VImage TPictureSource::LoadJpeg(vips::VOption *options) const
{
    if (fBytes)
        return vips::VImage::jpegload_buffer(fBytes.Blob(), options);
    return vips::VImage::jpegload(QFile::encodeName(fFileName).constData(), options);
}

TPictureSource::~TPictureSource() = default;

void TPictureSource::OpenRaw(bool autoOrient)
{
    fRaw = std::make_unique<LibRaw>(0);
    auto &params = fRaw->imgdata.params;
    params.output_bps = 8;
    params.output_color = 1; // sRGB
    params.use_camera_wb = 1;
    params.user_flip = autoOrient ? -1 : 0;
    const int rc = fRaw->open_file(QFile::encodeName(fFileName).constData());
    if (rc != LIBRAW_SUCCESS)
        Fail(fFileName, RawError(rc));
    const auto &sizes = fRaw->imgdata.sizes;
    fWidth = sizes.width;
    fHeight = sizes.height;
    // LibRaw turns the picture upright while it develops it.
    if (autoOrient && (sizes.flip & 4))
        std::swap(fWidth, fHeight);
}

vips::VImage TPictureSource::LoadRaw(bool halfSize)
{
    fRaw->imgdata.params.half_size = halfSize ? 1 : 0;
    int rc = fRaw->unpack();
    if (rc == LIBRAW_SUCCESS)
        rc = fRaw->dcraw_process();
    if (rc != LIBRAW_SUCCESS)
        Fail(fFileName, RawError(rc));
    libraw_processed_image_t *developed = fRaw->dcraw_make_mem_image(&rc);
    if (!developed)
        Fail(fFileName, RawError(rc));
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t *)> guard(developed,
                                                                                          LibRaw::dcraw_clear_mem);
    if (developed->type != LIBRAW_IMAGE_BITMAP || developed->bits != 8 ||
        (developed->colors != 3 && developed->colors != 1))
        Fail(fFileName, QStringLiteral("the camera data cannot be developed"));
    VipsImage *image = vips_image_new_from_memory_copy(developed->data, developed->data_size, developed->width,
                                                       developed->height, developed->colors, VIPS_FORMAT_UCHAR);
    if (!image)
        throw vips::VError();
    fRaw->recycle();
    vips::VImage result(image);
    return result.copy(vips::VImage::option()->set("interpretation", developed->colors == 3 ? VIPS_INTERPRETATION_sRGB
                                                                                            : VIPS_INTERPRETATION_B_W));
}

vips::VImage TPictureSource::ToRgb(vips::VImage image, const std::vector<double> &background)
{
    VipsInterpretation space = image.interpretation();
    if (space == VIPS_INTERPRETATION_CMYK) {
        // Pixels leave CMYK here, so the source profile no longer fits them.
        image =
            image.icc_transform("srgb", vips::VImage::option()->set("input_profile", "cmyk")->set("embedded", true));
        fProfileValid = false;
        space = image.interpretation();
    }
    if (space != VIPS_INTERPRETATION_sRGB && space != VIPS_INTERPRETATION_RGB16) {
        if (image.bands() < 3)
            fProfileValid = false; // a grey profile does not describe RGB pixels
        space = vips_image_guess_interpretation(image.get_image());
    }
    if (space != VIPS_INTERPRETATION_sRGB || image.format() != VIPS_FORMAT_UCHAR)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB, vips::VImage::option()->set("source_space", space));
    if (image.bands() == 4 || image.bands() == 2)
        image = image.flatten(vips::VImage::option()->set("background", background));
    if (image.bands() > 3)
        image = image.extract_band(0, vips::VImage::option()->set("n", 3));
    else if (image.bands() < 3)
        image = vips::VImage::bandjoin({image, image, image}).extract_band(0, vips::VImage::option()->set("n", 3));
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    if (!fProfileValid)
        fMetadata.Icc.clear();
    return image;
}

QString DecodeFailureCause(const QString &libraryText)
{
    if (libraryText.contains(QLatin1String("Premature end"), Qt::CaseInsensitive) ||
        libraryText.contains(QLatin1String("truncated"), Qt::CaseInsensitive))
        return QStringLiteral("the file is incomplete: it ends before the picture does");
    if (libraryText.contains(QLatin1String("out of memory"), Qt::CaseInsensitive))
        return QStringLiteral("not enough memory");
    return QStringLiteral("the picture cannot be decoded; the file may be damaged");
}

bool StartsLikeJpeg(QIODevice &file)
{
    return file.peek(3) == QByteArray("\xFF\xD8\xFF", 3);
}

TFileBytes::~TFileBytes()
{
    if (fBlob)
        vips_area_unref(VIPS_AREA(fBlob));
}

TFileBytes::TFileBytes(const TFileBytes &other)
    : fBlob(other.fBlob)
{
    if (fBlob)
        vips_area_copy(VIPS_AREA(fBlob));
}

TFileBytes &TFileBytes::operator=(const TFileBytes &other)
{
    if (other.fBlob)
        vips_area_copy(VIPS_AREA(other.fBlob));
    if (fBlob)
        vips_area_unref(VIPS_AREA(fBlob));
    fBlob = other.fBlob;
    return *this;
}

const char *TFileBytes::Data() const
{
    return fBlob ? static_cast<const char *>(VIPS_AREA(fBlob)->data) : nullptr;
}

std::size_t TFileBytes::Size() const
{
    return fBlob ? VIPS_AREA(fBlob)->length : 0;
}

namespace {

// Large files are read into buffers of whole pages that a pool keeps for
// the next file once the last reader lets go of them: fresh pages would cost
// the system a fault and a clearing for every 4 KiB of every photo, and the
// allocator, left to itself, would keep such blocks anyway, scattered over
// its arenas. Each buffer starts with a header that holds its capacity.
constexpr qint64 PooledFromBytes = qint64(256) << 10;
constexpr std::size_t PoolHeader = 64;
constexpr std::size_t PooledBuffers = 4;
// A buffer for a rare large file goes back to the system at once, so that
// the pool never holds more than a few photos' worth.
constexpr std::size_t MaxPooledBytes = std::size_t(16) << 20;

class TBufferPool
{
public:
    // A buffer for size bytes, or null when the system has no memory left.
    char *Take(std::size_t size)
    {
        {
            const std::lock_guard lock(fMutex);
            // The smallest free buffer that holds the file.
            auto fits = fFree.end();
            for (auto it = fFree.begin(); it != fFree.end(); ++it) {
                if (Capacity(*it) >= size && (fits == fFree.end() || Capacity(*it) < Capacity(*fits)))
                    fits = it;
            }
            if (fits != fFree.end()) {
                char *base = *fits;
                fFree.erase(fits);
                return base + PoolHeader;
            }
        }
        // Rounded up to a whole MiB, so that photos of about one size share
        // their buffers.
        const std::size_t capacity = (size + (std::size_t(1) << 20) - 1) & ~((std::size_t(1) << 20) - 1);
        void *pages = ::mmap(nullptr, capacity + PoolHeader, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            return nullptr;
        char *base = static_cast<char *>(pages);
        std::memcpy(base, &capacity, sizeof capacity);
        return base + PoolHeader;
    }

    void Give(char *data)
    {
        char *base = data - PoolHeader;
        {
            const std::lock_guard lock(fMutex);
            if (fFree.size() < PooledBuffers && Capacity(base) <= MaxPooledBytes) {
                fFree.push_back(base);
                return;
            }
        }
        ::munmap(base, Capacity(base) + PoolHeader);
    }

private:
    static std::size_t Capacity(const char *base)
    {
        std::size_t capacity = 0;
        std::memcpy(&capacity, base, sizeof capacity);
        return capacity;
    }

    std::mutex fMutex;
    std::vector<char *> fFree;
};

TBufferPool &Buffers()
{
    static TBufferPool pool; // lives as long as the process: loaders may free late
    return pool;
}

int GiveBack(void *data, VipsArea *)
{
    Buffers().Give(static_cast<char *>(data));
    return 0;
}

} // namespace

TFileBytes TFileBytes::ReadAll(QFile &file, qint64 size)
{
    TFileBytes bytes;
    if (size <= 0)
        return bytes;
    const bool pooled = size >= PooledFromBytes;
    char *data = pooled ? Buffers().Take(std::size_t(size)) : static_cast<char *>(g_try_malloc(gsize(size)));
    if (!data)
        return bytes;
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(data + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got != size) {
        if (pooled)
            Buffers().Give(data);
        else
            g_free(data);
        return bytes;
    }
    // The library calls the free function once the last loader and copy
    // have let go of the bytes.
    bytes.fBlob = vips_blob_new(reinterpret_cast<VipsCallbackFn>(pooled ? GiveBack : vips_area_free_cb), data,
                                std::size_t(size));
    return bytes;
}

TFileBytes ReadHeldJpeg(const QString &fileName)
{
    // A camera RAW file or a movie goes to its own reader, whatever it holds.
    if (IsRawFileName(fileName) || IsMovieFileName(fileName))
        return TFileBytes();
    QFile file(fileName);
    if (!OpenRegularFile(file) || file.size() > MaxHeldJpegBytes || !StartsLikeJpeg(file))
        return TFileBytes();
    return TFileBytes::ReadAll(file, file.size());
}

bool JpegFrameSize(const TFileBytes &jpeg, int &width, int &height)
{
    const auto *p = reinterpret_cast<const quint8 *>(jpeg.Data());
    const std::size_t n = jpeg.Size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    std::size_t at = 2;
    while (at + 4 <= n) {
        if (p[at] != 0xFF)
            return false;
        while (at < n && p[at] == 0xFF) // fill bytes
            ++at;
        if (at + 3 > n)
            return false;
        const int code = p[at++];
        if (code == 0xDA || code == 0xD9) // start of scan, end of image
            return false;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) // no length field
            continue;
        const std::size_t length = (std::size_t(p[at]) << 8) | p[at + 1];
        if (length < 2 || at + length > n)
            return false;
        // Every start of frame but the Huffman and arithmetic tables that
        // share its range of codes.
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            if (length < 7)
                return false;
            height = (int(p[at + 3]) << 8) | p[at + 4];
            width = (int(p[at + 5]) << 8) | p[at + 6];
            return width > 0 && height > 0;
        }
        at += length;
    }
    return false;
}

namespace {
std::atomic<std::int64_t> DecodeCount{0};
} // namespace

std::int64_t PictureDecodeCount()
{
    return DecodeCount.load();
}

int TPictureSource::DecodeScale(int minWidth, int minHeight) const
{
    if (fRaw) {
        // Half size develops every 2 x 2 Bayer block into one pixel: fast,
        // and sharp enough whenever the target is at most half the sensor.
        const int bigTarget = std::max(minWidth, minHeight), smallTarget = std::min(minWidth, minHeight);
        const int bigSensor = std::max(fWidth, fHeight), smallSensor = std::min(fWidth, fHeight);
        return 2 * bigTarget <= bigSensor && 2 * smallTarget <= smallSensor ? 2 : 1;
    }
    // The decoder scales in the DCT domain, which filters as it shrinks; the
    // smallest scale that still holds the target saves most of the
    // decoding, and the resampler only has the last step left to do.
    if (fIsJpeg) {
        for (int s : {8, 4, 2}) {
            // Rounded down: the loader's own size for a side of a few pixels
            // can come out below what the decoder delivers.
            if (fWidth / s >= std::max(1, minWidth) && fHeight / s >= std::max(1, minHeight))
                return s;
        }
    }
    return 1;
}

vips::VImage TPictureSource::Load(int minWidth, int minHeight, const std::vector<double> &background)
{
    const int scale = DecodeScale(minWidth, minHeight);
    if (fRaw) {
        ++DecodeCount;
        return ToRgb(LoadRaw(scale == 2), background);
    }
    return LoadShrunk(scale, background);
}

vips::VImage TPictureSource::LoadShrunk(int shrink, const std::vector<double> &background)
{
    ++DecodeCount;
    if (fRaw)
        return ToRgb(LoadRaw(false), background);
    vips::VImage image = fHeader;
    if (fIsJpeg && (shrink == 2 || shrink == 4 || shrink == 8))
        image = LoadJpeg(LoadOptions()->set("shrink", shrink));
    return ToRgb(image, background);
}
