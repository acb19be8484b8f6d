/*
 * Builds Exif blocks byte by byte in either byte order, writes them into small JPEGs through the
 * encoder, and checks what the location-removal and date functions leave behind. The checks run on
 * the raw bytes and on the files as the image library, and exiftool when installed, read them
 * back. ExifBlock is the shared input: its options bend one count or offset at a time, so the
 * damaged-block cases reuse the same layout. Each test writes a file first and then reads it
 * through ReadBack or ExifToolTags. LocationJobTest writes a photo carrying Exif and XMP location
 * in SetUp, then runs whole jobs over it for output images and thumbnails.
 */
#include "ImagingTestUtils.h"

#include "imaging/ExifTags.h"
#include "imaging/JpegWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace ImagingTest;

namespace {

// An Exif block as a camera writes one: make, model, the Exif directory with
// the date taken and, when asked, a GPS directory with a latitude.
struct TExifOptions
{
    // When true the block starts with "II" and every number goes low byte first; when false it
    // starts with "MM" and goes high byte first.
    bool Little = true;
    bool Gps = true;
    // A nonzero value redirects only the GPS pointer and leaves the directory where it is, so the
    // pointer can aim past the block's end (100000 in the damaged cases).
    std::uint32_t GpsOffset = 0;    // 0: where the directory is written
    std::uint16_t GpsEntries = 2;   // the GPS directory's entry count as written
    // Both counts are written as given, but only the real entries follow, so a larger count makes
    // a directory read past the bytes present. FirstEntries is used only when Gps is true; without
    // GPS the count is fixed at 3.
    std::uint16_t FirstEntries = 4; // the first directory's entry count as written
};

// The latitude 48° 51' 24.00": three rationals.
const std::uint32_t Latitude[] = {48, 1, 51, 1, 2400, 100};

// All offsets count from the "II"/"MM" header, not from the six-byte "Exif\0\0" prefix added on
// return, because Exif offsets are relative to the TIFF header.
QByteArray ExifBlock(const TExifOptions &o)
{
    QByteArray b;
    // Writes the low 16 bits in the chosen order. u32 emits the two halves low half first for
    // little-endian and high half first for big-endian, so 8 becomes 08 00 00 00 or 00 00 00 08.
    auto u16 = [&](std::uint32_t v) {
        const char hi = char(v >> 8), lo = char(v & 0xFF);
        b += o.Little ? lo : hi;
        b += o.Little ? hi : lo;
    };
    auto u32 = [&](std::uint32_t v) {
        if (o.Little) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        } else {
            u16(v >> 16);
            u16(v & 0xFFFF);
        }
    };
    // One 12-byte directory entry: tag, type, count, and either an offset or a value that fits in
    // four bytes.
    auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    const int entries = o.Gps ? 4 : 3;
    // Header 8, entry count 2, 12 per entry and a 4-byte link. With GPS that is 8 + 2 + 48 + 4 =
    // 62. So make is at 62, model at 71, the Exif directory at 79, the date at 97, the GPS
    // directory at 117 and the rationals at 147, giving 171 bytes after the prefix.
    const std::uint32_t make = 8 + 2 + entries * 12 + 4;
    const std::uint32_t model = make + 9;
    const std::uint32_t exifIfd = model + 8;
    // 18 is the Exif directory's count, its single entry and its link; the GPS directory's 30 is 2
    // + 2 * 12 + 4.
    const std::uint32_t date = exifIfd + 18;
    const std::uint32_t gpsIfd = date + 20;
    const std::uint32_t latitude = gpsIfd + 30;

    b += o.Little ? "II" : "MM";
    u16(42);
    u32(8);
    // Without GPS the count stays 3 and no fourth entry is written, which matches the offsets
    // computed from entries.
    u16(o.Gps ? o.FirstEntries : 3);
    entry(0x010F, 2, 9, make);
    entry(0x0110, 2, 8, model);
    entry(0x8769, 4, 1, exifIfd);
    // The fourth entry is the GPS pointer; GpsOffset replaces its target when set.
    if (o.Gps)
        entry(0x8825, 4, 1, o.GpsOffset ? o.GpsOffset : gpsIfd);
    // A zero link: no further directory follows the first.
    u32(0);
    b += QByteArray("Lumafold\0", 9);
    b += QByteArray("Model T\0", 8);
    u16(1);
    entry(0x9003, 2, 20, date);
    u32(0);
    b += QByteArray("2021:06:07 08:09:10\0", 20);
    if (o.Gps) {
        // The written count is GpsEntries, while exactly two entries follow.
        u16(o.GpsEntries);
        // The reference's two ASCII bytes "N\0" fit inside the value field, so 'N' must land in
        // the first byte. That is the low byte in little-endian and the value shifted to the top
        // byte in big-endian.
        entry(0x0001, 2, 2, o.Little ? 'N' : std::uint32_t('N') << 24);
        entry(0x0002, 5, 3, latitude);
        u32(0);
        for (std::uint32_t v : Latitude)
            u32(v);
    }
    return QByteArray("Exif\0\0", 6) + b;
}

// Meaningful only with GPS on, the default: the last 24 bytes are the six latitude rationals in
// the given byte order.
QByteArray LatitudeBytes(bool little)
{
    TExifOptions o;
    o.Little = little;
    return ExifBlock(o).right(24);
}

// What the image library reads from a JPEG written with these blocks.
struct TReadBack
{
    std::string Make, Date;
    bool Gps = false;
};

// Fields absent from the image come back as empty strings. Gps is set when either the latitude or
// its reference survives. In the library's keys, ifd2 holds the date and ifd3 the GPS tags.
TReadBack ReadBack(const QString &fileName)
{
    const vips::VImage image = Load(fileName);
    auto field = [&](const char *name) {
        return image.get_typeof(name) == 0 ? std::string() : std::string(image.get_string(name));
    };
    return {field("exif-ifd0-Make"), field("exif-ifd2-DateTimeOriginal"),
            image.get_typeof("exif-ifd3-GPSLatitude") != 0 || image.get_typeof("exif-ifd3-GPSLatitudeRef") != 0};
}

void WriteJpeg(const QString &fileName, const TJpegMetadata &metadata)
{
    // Cast to unsigned chars so the memory copy has one byte per sample, matching the 64 * 3 row
    // stride given to the encoder.
    const vips::VImage photo = Photo(64, 48).cast(VIPS_FORMAT_UCHAR);
    std::size_t size = 0;
    // The library allocates this buffer and it is released with g_free, only after EncodeJpeg has
    // read it.
    void *pixels = photo.write_to_memory(&size);
    const TRgbPixels rgb{static_cast<const std::uint8_t *>(pixels), 64, 48, 64 * 3};
    const QByteArray jpeg = EncodeJpeg(rgb, TJpegSettings(), metadata);
    g_free(pixels);
    QFile file(fileName);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on and fails
    // when it reads the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
}

// Location appears in two forms: GPSLatitude as an attribute and GPSLongitude as an element, plus
// City. The title and Credit are what must survive removal.
const char Xmp[] = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:exif="http://ns.adobe.com/exif/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/" exif:GPSLatitude="48,51.4N" photoshop:City="Paris"
 photoshop:Credit="Lumafold">
<exif:GPSLongitude>2,21.1E</exif:GPSLongitude>
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Evening walk</rdf:li></rdf:Alt></dc:title>
</rdf:Description></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>)";

class ExifTagsTest : public ::testing::Test
{
protected:
    // A fresh directory per test, so tests can reuse file names.
    QTemporaryDir fDir;
    QString Path(const char *name) const { return fDir.filePath(QLatin1String(name)); }
};

TEST_F(ExifTagsTest, GpsDirectoryGoesTheRestStays)
{
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        TExifOptions o;
        o.Little = little;
        TJpegMetadata metadata;
        metadata.Exif = ExifBlock(o);
        WriteJpeg(Path("with.jpg"), metadata);
        // Confirms the library reads the GPS tags before removal, so a false Gps later shows the
        // removal worked rather than an unreadable block.
        ASSERT_TRUE(ReadBack(Path("with.jpg")).Gps);

        EXPECT_TRUE(RemoveLocationTags(metadata));
        // Removal must keep the block's length, while the latitude bytes must no longer appear
        // anywhere in it.
        EXPECT_EQ(metadata.Exif.size(), ExifBlock(o).size());
        EXPECT_FALSE(metadata.Exif.contains(LatitudeBytes(little)));
        WriteJpeg(Path("without.jpg"), metadata);
        const TReadBack back = ReadBack(Path("without.jpg"));
        EXPECT_FALSE(back.Gps);
        EXPECT_NE(back.Make.find("Lumafold"), std::string::npos);
        EXPECT_NE(back.Date.find("2021:06:07 08:09:10"), std::string::npos);
        // The date must still be readable from the edited bytes.
        EXPECT_EQ(ExifDateTaken(metadata.Exif), QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));
    }
}

TEST_F(ExifTagsTest, BlocksWithoutLocationAreNotTouched)
{
    TExifOptions o;
    o.Gps = false;
    TJpegMetadata metadata;
    metadata.Exif = ExifBlock(o);
    metadata.Xmp = QByteArray(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF )"
                              R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"/></x:xmpmeta>)");
    metadata.Icc = QByteArray("profile");
    metadata.Markers = {TJpegMarker{MarkerCOM, QByteArray("Taken on the way home")}};
    const TJpegMetadata before = metadata;
    // Without a GPS directory or location XMP, the function reports no change and leaves Exif,
    // XMP, ICC profile and markers byte for byte.
    EXPECT_FALSE(RemoveLocationTags(metadata));
    EXPECT_EQ(metadata.Exif, before.Exif);
    EXPECT_EQ(metadata.Xmp, before.Xmp);
    EXPECT_EQ(metadata.Icc, before.Icc);
    EXPECT_EQ(metadata.Markers, before.Markers);
}

TEST_F(ExifTagsTest, DamagedBlocksAreRemovedNotCopied)
{
    struct TCase
    {
        const char *Name;
        TExifOptions Options;
        bool ExifKept;
    };
    TExifOptions beyond, longGps, longFirst;
    beyond.GpsOffset = 100000;     // the GPS directory's offset points past the block
    longGps.GpsEntries = 5000;     // the GPS directory runs past the block
    longFirst.FirstEntries = 5000; // the first directory runs past the block
    // A bad GPS offset or GPS count still counts as a change and leaves the rest of the block
    // readable. A first directory running past the end makes the whole block dropped.
    const TCase cases[] = {
        {"GPS offset past the end", beyond, true},
        {"GPS directory past the end", longGps, true},
        {"first directory past the end", longFirst, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TJpegMetadata metadata;
        metadata.Exif = ExifBlock(c.Options);
        EXPECT_TRUE(RemoveLocationTags(metadata));
        EXPECT_EQ(!metadata.Exif.isEmpty(), c.ExifKept);
        if (c.ExifKept) {
            WriteJpeg(Path("pruned.jpg"), metadata);
            const TReadBack back = ReadBack(Path("pruned.jpg"));
            EXPECT_FALSE(back.Gps);
            EXPECT_NE(back.Make.find("Lumafold"), std::string::npos);
        }
    }

    TJpegMetadata garbage;
    // 16 bytes: the prefix followed by text with no TIFF header, so the whole block is dropped.
    garbage.Exif = QByteArray("Exif\0\0GPS 48N 2E", 16);
    EXPECT_TRUE(RemoveLocationTags(garbage));
    EXPECT_TRUE(garbage.Exif.isEmpty());
}

TEST_F(ExifTagsTest, XmpLosesItsLocationOnly)
{
    TJpegMetadata metadata;
    metadata.Xmp = QByteArray(Xmp);
    // An APP1 marker with the extended-XMP namespace; it is expected to go entirely, along with
    // the packet's location.
    metadata.Markers = {TJpegMarker{0xE1, QByteArray("http://ns.adobe.com/xmp/extension/\0GUID", 39)}};
    EXPECT_TRUE(RemoveLocationTags(metadata));
    const QString xmp = QString::fromUtf8(metadata.Xmp);
    // The absence of "GPS" covers both the attribute and the element form.
    EXPECT_FALSE(xmp.contains(QLatin1String("GPS"))) << xmp.toStdString();
    EXPECT_FALSE(xmp.contains(QLatin1String("Paris")));
    EXPECT_TRUE(xmp.contains(QLatin1String("Evening walk")));
    EXPECT_TRUE(xmp.contains(QLatin1String("Credit=\"Lumafold\"")));
    EXPECT_TRUE(metadata.Markers.isEmpty());

    // A packet that does not read is removed when it speaks of a place.
    TJpegMetadata broken;
    // Unterminated, so it cannot be parsed; it mentions GPSLatitude, so it is dropped whole.
    broken.Xmp = QByteArray("<x:xmpmeta><exif:GPSLatitude>48N</x:xmpmeta");
    EXPECT_TRUE(RemoveLocationTags(broken));
    EXPECT_TRUE(broken.Xmp.isEmpty());
}

TEST_F(ExifTagsTest, DateTakenNeedsAReadableDate)
{
    TExifOptions o;
    EXPECT_EQ(ExifDateTaken(ExifBlock(o)), QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));
    EXPECT_FALSE(ExifDateTaken(QByteArray()).isValid());
    QByteArray noDate = ExifBlock(o);
    // The zero date has the same length, so every offset stays valid and only the text makes the
    // date unreadable.
    noDate.replace(QByteArray("2021:06:07 08:09:10"), QByteArray("0000:00:00 00:00:00"));
    EXPECT_FALSE(ExifDateTaken(noDate).isValid());
    // 40 bytes are the 6-byte prefix and 34 TIFF bytes. The TIFF data stops at 10 + 2 * 12 = 34,
    // where the third entry would begin, so the Exif pointer and the date are cut off.
    EXPECT_FALSE(ExifDateTaken(ExifBlock(o).left(40)).isValid());
}

TEST_F(ExifTagsTest, PictureDateTakenFallsBackToTheFileTime)
{
    TJpegMetadata metadata;
    metadata.Exif = ExifBlock(TExifOptions());
    WriteJpeg(Path("dated.jpg"), metadata);
    EXPECT_EQ(PictureDateTaken(Path("dated.jpg")), QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));

    const QDateTime fileTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    // Three files without a readable date: a JPEG without Exif, and two empty files, one with a
    // video name. Each must give back its modification time.
    for (const char *name : {"plain.jpg", "clip.mp4", "broken.jpg"}) {
        SCOPED_TRACE(name);
        // Opening a temporary QFile for writing is enough to create the empty file.
        if (QLatin1String(name) == QLatin1String("plain.jpg"))
            WriteJpeg(Path(name), TJpegMetadata());
        else
            QFile(Path(name)).open(QIODevice::WriteOnly);
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Sets a fixed modification time that the fallback must return exactly.
        ASSERT_TRUE(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
        file.close();
        EXPECT_EQ(PictureDateTaken(Path(name)), fileTime);
    }
    // A missing file has neither a date nor a file time, so the result is invalid.
    EXPECT_FALSE(PictureDateTaken(Path("missing.jpg")).isValid());
}

// Output images and thumbnails of a photo that carries its position.
class LocationJobTest : public ExifTagsTest
{
protected:
    // Made anew for each test, so changes to RemoveGPS or RemoveEXIF do not carry over.
    std::shared_ptr<TProject> fProject = DefaultSettings();

    void SetUp() override
    {
        TJpegMetadata metadata;
        metadata.Exif = ExifBlock(TExifOptions());
        metadata.Xmp = QByteArray(Xmp);
        WriteJpeg(Path("in.jpg"), metadata);
        ASSERT_TRUE(ReadBack(Path("in.jpg")).Gps);
        fProject->ImageWidth = 32;
        fProject->ImageHeight = 32;
    }
};

TEST_F(LocationJobTest, NewProjectsRemoveTheLocationFromImagesAndThumbnails)
{
    // New projects must have RemoveGPS on. The loop runs the same input first as an output image,
    // then as a thumbnail.
    ASSERT_TRUE(fProject->RemoveGPS);
    for (bool thumb : {false, true}) {
        SCOPED_TRACE(thumb ? "thumbnail" : "output image");
        ASSERT_TRUE(RunJob(Path("in.jpg"), Path("out.jpg"), fProject, thumb).Succeeded);
        const TReadBack back = ReadBack(Path("out.jpg"));
        EXPECT_FALSE(back.Gps);
        EXPECT_NE(back.Make.find("Lumafold"), std::string::npos);
        // Longitude exists only in the XMP packet, so this byte search checks the XMP side, which
        // ReadBack does not look at.
        EXPECT_FALSE(FileBytes(Path("out.jpg")).contains("GPSLongitude"));
    }

    fProject->RemoveGPS = false;
    ASSERT_TRUE(RunJob(Path("in.jpg"), Path("kept.jpg"), fProject).Succeeded);
    EXPECT_TRUE(ReadBack(Path("kept.jpg")).Gps);
}

TEST_F(LocationJobTest, RemoveExifCleansThumbnailsToo)
{
    fProject->RemoveGPS = false;
    // With RemoveGPS off, this shows RemoveEXIF alone clears both Exif and XMP from both kinds of
    // output.
    fProject->RemoveEXIF = true;
    for (bool thumb : {false, true}) {
        ASSERT_TRUE(RunJob(Path("in.jpg"), Path("out.jpg"), fProject, thumb).Succeeded);
        const vips::VImage out = Load(Path("out.jpg"));
        EXPECT_EQ(out.get_typeof(VIPS_META_EXIF_NAME), 0u) << thumb;
        EXPECT_EQ(out.get_typeof(VIPS_META_XMP_NAME), 0u) << thumb;
    }
}

// The tags as exiftool reads them, by name, or an empty object.
QJsonObject ExifToolTags(const QString &exiftool, const QString &fileName)
{
    QProcess process;
    // -j asks for JSON, -a keeps duplicate tags and -G1 prefixes each name with its group, such as
    // "IFD0:". The output is an array with one object per file.
    process.start(exiftool, {QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"), fileName});
    // After 60 seconds without finishing, or without a parsable array, an empty object comes back,
    // which the caller's isEmpty assertion catches.
    if (!process.waitForFinished(60000))
        return {};
    const QJsonArray files = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

TEST_F(LocationJobTest, ExifToolFindsNoPositionButTheCamera)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    // Any key containing "GPS" or ending in ":City" counts as location.
    auto gpsTags = [](const QJsonObject &tags) {
        QStringList found;
        for (auto it = tags.begin(); it != tags.end(); ++it) {
            if (it.key().contains(QLatin1String("GPS")) || it.key().endsWith(QLatin1String(":City")))
                found << it.key();
        }
        return found;
    };
    // The input must show location tags, so an empty list after the job means the job removed
    // them.
    ASSERT_FALSE(gpsTags(ExifToolTags(exiftool, Path("in.jpg"))).isEmpty());
    for (bool thumb : {false, true}) {
        SCOPED_TRACE(thumb ? "thumbnail" : "output image");
        ASSERT_TRUE(RunJob(Path("in.jpg"), Path("out.jpg"), fProject, thumb).Succeeded);
        const QJsonObject tags = ExifToolTags(exiftool, Path("out.jpg"));
        ASSERT_FALSE(tags.isEmpty());
        EXPECT_EQ(gpsTags(tags), QStringList());
        EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Lumafold"));
        EXPECT_EQ(tags.value(QStringLiteral("IFD0:Model")).toString(), QStringLiteral("Model T"));
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
                  QStringLiteral("2021:06:07 08:09:10"));
    }
}

} // namespace
