/*
 * Tests the JPEG writer by encoding test pictures and decoding the result with libvips.
 * TPixelBuffer copies a picture into packed RGB bytes for the encoder, Decode reads a result back
 * fully into memory, and BlobOf pulls the metadata blocks out of it, while JpegSegments lists the
 * raw marker segments. The tests cover metadata round trips, the order in which copied markers are
 * written, memory left behind by failed or dropped encoders, resetting the Exif orientation, modes
 * and chroma subsampling, stepping quality down to meet a size limit, and the bounds that
 * BoundMetadata puts on metadata.
 */
#include "ImagingTestUtils.h"

#include "imaging/JpegWriter.h"
#include "project/Errors.h"

#include <QRandomGenerator>

#include <malloc.h>

#include <gtest/gtest.h>

using namespace ImagingTest;

namespace {

// Holds the pixels of a picture for the encoder.
struct TPixelBuffer
{
    // The pixels are copied out of the libvips allocation into Bytes, and the allocation is freed
    // at once, so the buffer owns its own copy.
    explicit TPixelBuffer(const vips::VImage &image)
        : Width(image.width())
        , Height(image.height())
    {
        std::size_t size = 0;
        void *data = image.write_to_memory(&size);
        Bytes.assign(static_cast<std::uint8_t *>(data), static_cast<std::uint8_t *>(data) + size);
        g_free(data);
    }
    // The row stride assumes three 8-bit bands, which is what Photo makes; a 120-pixel row is 360
    // bytes.
    TRgbPixels Pixels() const { return {Bytes.data(), Width, Height, std::size_t(Width) * 3}; }

    int Width, Height;
    std::vector<std::uint8_t> Bytes;
};

vips::VImage Decode(const QByteArray &jpeg)
{
    // The loader reads the buffer lazily: decode while it is alive.
    return vips::VImage::new_from_buffer(jpeg.constData(), std::size_t(jpeg.size()), "").copy_memory();
}

QByteArray BlobOf(const vips::VImage &image, const char *field)
{
    // A type of 0 means the field is absent; returning an empty array lets a missing block be
    // compared like an empty one.
    if (image.get_typeof(field) == 0)
        return QByteArray();
    std::size_t length = 0;
    const void *data = image.get_blob(field, &length);
    return QByteArray(static_cast<const char *>(data), qsizetype(length));
}

// A little-endian Exif block whose first directory holds only the orientation.
QByteArray ExifWithOrientation(int orientation)
{
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0", 14);
    exif += QByteArray("\x01\0", 2); // one entry
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation) + QByteArray(3, '\0');
    exif += QByteArray(4, '\0'); // no next directory
    return exif;
}

TEST(JpegWriterTest, MetadataMarkersRoundTrip)
{
    const TPixelBuffer px(Photo(120, 90));
    TJpegMetadata meta;
    meta.Exif = ExifWithOrientation(3);
    meta.Xmp = QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF/></x:xmpmeta>");
    static const char iptc[] = "Photoshop 3.0\0008BIM\x04\x04\0\0\0\0\0\x07\x1c\x02\x05\0\x02Hi\0";
    meta.Iptc = QByteArray(iptc, sizeof iptc - 1);
    // Larger than one marker: the profile goes out in chunks.
    meta.Icc.resize(100000);
    for (qsizetype i = 0; i < meta.Icc.size(); ++i)
        meta.Icc[i] = char(QRandomGenerator::global()->bounded(256));

    const vips::VImage back = Decode(EncodeJpeg(px.Pixels(), TJpegSettings{}, meta));
    // Reading orientation 3 back shows that the decoder parsed the Exif block the writer put out,
    // not just that some bytes were there.
    EXPECT_EQ(back.get_int(VIPS_META_ORIENTATION), 3);
    EXPECT_TRUE(BlobOf(back, VIPS_META_EXIF_NAME).startsWith(QByteArray("Exif\0\0", 6)));
    EXPECT_EQ(BlobOf(back, VIPS_META_XMP_NAME), meta.Xmp);
    EXPECT_EQ(BlobOf(back, VIPS_META_IPTC_NAME), meta.Iptc);
    EXPECT_EQ(BlobOf(back, VIPS_META_ICC_NAME), meta.Icc);

    // With empty metadata, none of the four blocks may appear in the file at all.
    const vips::VImage bare = Decode(EncodeJpeg(px.Pixels(), TJpegSettings{}, TJpegMetadata{}));
    for (const char *field : {VIPS_META_EXIF_NAME, VIPS_META_XMP_NAME, VIPS_META_IPTC_NAME, VIPS_META_ICC_NAME})
        EXPECT_EQ(bare.get_typeof(field), 0u) << field;
}

TEST(JpegWriterTest, CopiedMarkersFollowTheKnownOnesByNumber)
{
    TJpegMetadata meta;
    meta.Exif = ExifWithOrientation(1);
    const TJpegMarker first{MarkerCOM, QByteArray("first")};
    const TJpegMarker ducky{MarkerAPP0 + 12, QByteArray("Ducky")};
    const TJpegMarker extension{MarkerAPP0 + 1, QByteArray("http://ns.adobe.com/xmp/extension/\0", 35)};
    const TJpegMarker second{MarkerCOM, QByteArray("second")};
    // Only comments and application markers are copied; the encoder writes
    // the tables itself.
    const TJpegMarker table{0xC4, QByteArray("not a table")};
    // They are given in the order first, ducky, extension, table, second.
    meta.Markers = {first, ducky, extension, table, second};

    QList<TJpegMarker> written;
    for (const TJpegMarker &segment :
         JpegSegments(EncodeJpeg(TPixelBuffer(Photo(16, 16)).Pixels(), TJpegSettings{}, meta))) {
        EXPECT_NE(segment, table);
        // Only comment and APP0 to APP15 segments are collected, which leaves out the tables the
        // encoder writes.
        if (segment.Code == MarkerCOM || (segment.Code >= MarkerAPP0 && segment.Code <= MarkerAPP0 + 15))
            written.append(segment);
    }
    // Six is the JFIF and Exif segments the encoder writes plus the four copied markers; the table
    // is dropped.
    ASSERT_EQ(written.size(), 6);
    EXPECT_TRUE(written[0].Data.startsWith("JFIF"));
    EXPECT_TRUE(written[1].Data.startsWith("Exif"));
    // The copied markers come out by code, APP1 (0xE1) then APP12 (0xEC) then COM (0xFE), and the
    // two comments keep the order they were given in.
    EXPECT_EQ(written.mid(2), (QList<TJpegMarker>{extension, ducky, first, second}));
}

// Whichever way an encoder ends, it leaves no memory behind: set up with a
// size the library refuses, or dropped before Finish (its source failed
// half-way) after its headers alone outgrew the first output buffer.
TEST(JpegWriterTest, EncodersLeaveNoMemoryBehind)
{
    // Heap bytes in use plus bytes in mapped blocks give the process's allocated memory from
    // glibc.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return std::int64_t(info.uordblks + info.hblkhd);
    };
    TJpegMetadata large;
    large.Icc = QByteArray(200000, 'p');
    const std::int64_t before = inUse();
    for (int i = 0; i < 1000; ++i) {
        // The width is one the library refuses, so the constructor throws half-built, a thousand
        // times.
        EXPECT_THROW(TJpegEncoder(70000, 16, TJpegSettings{}, TJpegMetadata{}), EError);
        // Leaving scope without Finish destroys the encoder while its 200000-byte profile is
        // already in its output.
        TJpegEncoder dropped(16, 16, TJpegSettings{}, large);
    }
    // Over 1000 rounds, a leak of more than about 1050 bytes each would pass the 1 MB margin.
    EXPECT_LT(inUse() - before, 1024 * 1024);
}

TEST(JpegWriterTest, OrientationCanBeReset)
{
    // The second case drops the six-byte "Exif\0\0" prefix, so the orientation must be set both
    // with and without it.
    for (QByteArray exif : {ExifWithOrientation(6), ExifWithOrientation(6).mid(6)}) {
        ASSERT_TRUE(SetExifOrientation(exif, 1));
        TJpegMetadata meta;
        meta.Exif = exif;
        const vips::VImage back = Decode(EncodeJpeg(TPixelBuffer(Photo(16, 16)).Pixels(), TJpegSettings{}, meta));
        EXPECT_EQ(back.get_int(VIPS_META_ORIENTATION), 1);
    }
    // Nothing readable follows the prefix, so there is no orientation to set and the call fails.
    QByteArray junk("Exif\0\0nothing", 13);
    EXPECT_FALSE(SetExifOrientation(junk, 1));
}

TEST(JpegWriterTest, ModesAndSubsampling)
{
    const TPixelBuffer px(Photo(64, 64));
    TJpegSettings s;
    s.Quality = 85;
    vips::VImage back = Decode(EncodeJpeg(px.Pixels(), s, TJpegMetadata{}));
    // At quality 85 the output is baseline with 4:2:0; at 95 with Progressive it is multiscan with
    // 4:4:4, so the subsampling changes somewhere above 85 and no higher than 95.
    EXPECT_EQ(back.get_int("jpeg-multiscan"), 0);
    EXPECT_STREQ(back.get_string("jpeg-chroma-subsample"), "4:2:0");
    s.Progressive = true;
    s.Quality = 95;
    back = Decode(EncodeJpeg(px.Pixels(), s, TJpegMetadata{}));
    EXPECT_EQ(back.get_int("jpeg-multiscan"), 1);
    EXPECT_STREQ(back.get_string("jpeg-chroma-subsample"), "4:4:4");
    // The 5 x 5 mean colour must stay within 20 per band of the source's, so a high-quality
    // progressive encode still holds the picture.
    EXPECT_TRUE(Near(ColourAt(back, 32, 32), ColourAt(Photo(64, 64), 32, 32), 20));
}

TEST(JpegWriterTest, SizeLimitSteps)
{
    const TPixelBuffer px(Photo(400, 300));
    const struct
    {
        int Quality;
        int EndQuality;
        // A 1-byte limit is never met, so each case runs through every step, and EndQuality
        // records where the quality comes to rest for that start.
        std::int64_t Limit = 1;
    } unreachable[] = {{85, 10},
                       {12, 7},
                       {10, 10},
                       {100, 10},
                       // Above the encoder's range the steps start at 100.
                       {150, 10},
                       {2000000000, 10},
                       // No file is that small: the smallest reached is kept.
                       {85, 10, 0}};
    for (const auto &c : unreachable) {
        SCOPED_TRACE(testing::Message() << c.Quality << " " << c.Limit);
        TJpegSettings s;
        s.Quality = c.Quality;
        const QByteArray data = EncodeJpegWithinLimit(px.Pixels(), s, TJpegMetadata{}, c.Limit);
        EXPECT_FALSE(data.isEmpty());
        // Whatever the start, smoothing ends at 95 when the limit is never met.
        EXPECT_EQ(s.Smoothing, 95);
        EXPECT_EQ(s.Quality, c.EndQuality);
    }

    TJpegSettings s;
    s.Quality = 95;
    const qsizetype full = EncodeJpeg(px.Pixels(), s, TJpegMetadata{}).size();
    const QByteArray limited = EncodeJpegWithinLimit(px.Pixels(), s, TJpegMetadata{}, full / 2);
    EXPECT_LE(limited.size(), full / 2);
    EXPECT_LT(s.Quality, 95);
    // For example, if the quality ends at 90 after five rounds, the smoothing is 5.
    EXPECT_EQ(s.Smoothing, (95 - s.Quality)); // one step of each per round

    // A limit ten times the full size is met on the first try, and -1 sets no limit; either way
    // the caller's settings stay at their defaults.
    for (std::int64_t none : {std::int64_t(full) * 10, std::int64_t(-1)}) {
        TJpegSettings untouched;
        EncodeJpegWithinLimit(px.Pixels(), untouched, TJpegMetadata{}, none);
        EXPECT_EQ(untouched.Quality, 75);
        EXPECT_EQ(untouched.Smoothing, 0);
    }
}

TEST(JpegWriterTest, BoundMetadataKeepsWhatViewersUseWithinBounds)
{
    // The first four bytes hold the size the profile states, big-endian, and "acsp" at offset 36
    // is the ICC signature.
    auto profile = [](qsizetype size, quint32 says) {
        QByteArray icc(size, '\0');
        for (int i = 0; i < 4; ++i)
            icc[i] = char((says >> (24 - 8 * i)) & 0xFF);
        icc.replace(36, 4, "acsp");
        return icc;
    };
    const struct
    {
        const char *name;
        QByteArray icc;
        bool kept;
    } profiles[] = {
        {"a profile of its own size", profile(600, 600), true},
        {"a profile that says another size", profile(600, 100000), false},
        {"no profile at all", QByteArray(600, 'x'), false},
        {"a profile past the bound", profile(MaxIccProfile + 4, quint32(MaxIccProfile + 4)), false},
    };
    for (const auto &p : profiles) {
        SCOPED_TRACE(p.name);
        TJpegMetadata meta;
        meta.Icc = p.icc;
        BoundMetadata(meta);
        EXPECT_EQ(meta.Icc.isEmpty(), !p.kept);
    }

    TJpegMetadata meta;
    // The Exif is one byte over MaxMetadataBlock and is dropped whole, not cut short.
    meta.Exif = QByteArray(MaxMetadataBlock + 1, 'e');
    meta.Xmp = QByteArray(1000, 'x');
    meta.Iptc = QByteArray(100, 'i');
    // By these numbers, a and c (60000 bytes) fit together while a and b (80000) do not, so b is
    // skipped and the list goes on to c instead of stopping there.
    meta.Markers = {{0xFE, QByteArray(40000, 'a')},
                    {0xE0 + 12, QByteArray(10, 'd')},
                    {0xFE, QByteArray(40000, 'b')},
                    {0xFE, QByteArray(20000, 'c')}};
    BoundMetadata(meta);
    EXPECT_TRUE(meta.Exif.isEmpty());
    EXPECT_EQ(meta.Xmp.size(), 1000);
    EXPECT_TRUE(meta.Iptc.isEmpty());
    // Comments in order as far as they fit together; no other marker.
    ASSERT_EQ(meta.Markers.size(), 2);
    EXPECT_EQ(meta.Markers[0].Data.at(0), 'a');
    EXPECT_EQ(meta.Markers[1].Data.at(0), 'c');
}

} // namespace
