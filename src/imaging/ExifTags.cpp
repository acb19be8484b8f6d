/*
 * Strips location data from the metadata of a JPEG and reads the date a picture was taken. TTiff
 * gives bounds-checked reads and writes into the TIFF structure of an Exif block, and OpenTiff
 * finds that structure after an optional Exif header. RemoveGpsDirectory scans the first two
 * directories read-only, and only when one of them holds a GPS pointer does it edit the block in
 * place. RemoveLocationTags also prunes location properties from the XMP packet and drops
 * extended-XMP markers, clearing any block it cannot repair. PictureDateTaken falls back to the
 * file's modification time whenever no Exif date is found.
 */
#include "imaging/ExifTags.h"

#include "imaging/PictureSource.h"
#include "project/Errors.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// An Exif block may begin with this six-byte prefix; OpenTiff skips it when present, so TIFF
// offsets count from the byte after it.
const QByteArray ExifHeader("Exif\0\0", 6);

constexpr std::uint32_t TagExifIfd = 0x8769;
constexpr std::uint32_t TagGpsIfd = 0x8825;
constexpr std::uint32_t TagDateTimeOriginal = 0x9003;
constexpr std::uint32_t TagDateTimeDigitized = 0x9004;
// Each directory entry is 12 bytes: the tag (2), the type (2), the value count (4), and either the
// value itself or the offset of the value (4).
constexpr std::size_t EntrySize = 12;

// The TIFF structure inside an Exif block, with bounds-checked access.
struct TTiff
{
    unsigned char *Data = nullptr;
    std::size_t Size = 0;
    bool Little = false;

    // Compares count with Size - at only after at <= Size has held, so the sum never overflows;
    // with Size 100 and at 98, a count of 2 fits and a count of 3 does not.
    bool Has(std::uint64_t at, std::uint64_t count) const { return at <= Size && count <= Size - at; }
    // U16, U32 and Put16 do no bounds checks of their own; callers make sure the bytes fit first,
    // through Has or Entries.
    std::uint32_t U16(std::size_t at) const
    {
        const unsigned char *p = Data + at;
        return Little ? std::uint32_t(p[0] | (p[1] << 8)) : std::uint32_t((p[0] << 8) | p[1]);
    }
    std::uint32_t U32(std::size_t at) const
    {
        const unsigned char *p = Data + at;
        return Little ? std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                            (std::uint32_t(p[3]) << 24)
                      : (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
                            std::uint32_t(p[3]);
    }
    void Put16(std::size_t at, std::uint32_t value)
    {
        unsigned char *p = Data + at;
        const auto hi = static_cast<unsigned char>(value >> 8), lo = static_cast<unsigned char>(value & 0xFF);
        p[0] = Little ? lo : hi;
        p[1] = Little ? hi : lo;
    }
    // The directory at offset: its entry count, or nothing when the count,
    // the entries and the next directory's offset do not all fit.
    std::optional<std::uint32_t> Entries(std::uint64_t offset) const
    {
        if (!Has(offset, 2))
            return std::nullopt;
        const std::uint32_t count = U16(std::size_t(offset));
        // The table is the 2-byte count, the entries and a 4-byte next offset; with three entries
        // that is 2 + 36 + 4 = 42 bytes from offset.
        if (!Has(offset + 2, std::uint64_t(count) * EntrySize + 4))
            return std::nullopt;
        return count;
    }
    // Passing i equal to the entry count gives the position of the next-directory offset, and
    // callers rely on this.
    std::size_t Entry(std::size_t directory, std::uint32_t i) const { return directory + 2 + i * EntrySize; }
};

// The TIFF structure of an Exif block; data points into the block, which is
// detached for writing when writable is set.
std::optional<TTiff> OpenTiff(QByteArray &exif, bool writable)
{
    const qsizetype base = exif.startsWith(ExifHeader) ? ExifHeader.size() : 0;
    // The 8 bytes are the byte-order mark, the number 42 and the offset of the first directory.
    if (exif.size() - base < 8)
        return std::nullopt;
    TTiff tiff;
    // data() detaches a shared QByteArray so that edits touch only this block; the read-only path
    // uses constData and never writes through the pointer.
    tiff.Data = reinterpret_cast<unsigned char *>(writable ? exif.data() : const_cast<char *>(exif.constData())) + base;
    tiff.Size = std::size_t(exif.size() - base);
    if (tiff.Data[0] == 'I' && tiff.Data[1] == 'I')
        tiff.Little = true;
    else if (tiff.Data[0] != 'M' || tiff.Data[1] != 'M')
        return std::nullopt;
    if (tiff.U16(2) != 42)
        return std::nullopt;
    return tiff;
}

// Bytes per value of each TIFF field type. An unknown type gives 0, so its value has size 0 and is
// never zeroed.
std::uint64_t TypeSize(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1; // BYTE, ASCII, SBYTE, UNDEFINED
    case 3:
    case 8:
        return 2; // SHORT, SSHORT
    case 4:
    case 9:
    case 11:
    case 13:
        return 4; // LONG, SLONG, FLOAT, IFD
    case 5:
    case 10:
    case 12:
        return 8; // RATIONAL, SRATIONAL, DOUBLE
    default:
        return 0;
    }
}

// Treats both ranges as half-open and reports whether they share at least one byte.
bool Overlaps(std::uint64_t a, std::uint64_t aSize, std::uint64_t b, std::uint64_t bSize)
{
    return a < b + bSize && b < a + aSize;
}

// Zeroes the bytes of the GPS directory at offset and of the values it
// points to, sparing the directory [keep, keep + keepSize) that refers to
// it. A directory that does not fit is left alone: without its pointer no
// reader finds it.
void ZeroGpsDirectory(TTiff &tiff, std::uint64_t offset, std::uint64_t keep, std::uint64_t keepSize)
{
    const std::optional<std::uint32_t> count = tiff.Entries(offset);
    if (!count)
        return;
    const std::uint64_t tableSize = 2 + std::uint64_t(*count) * EntrySize + 4;
    // A GPS table lying across the directory that points to it is left as it is, since zeroing it
    // would wreck that directory.
    if (Overlaps(offset, tableSize, keep, keepSize))
        return;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::size_t entry = tiff.Entry(std::size_t(offset), i);
        // Values of 4 bytes or less sit inside the entry itself and are cleared with the table
        // below; only larger values are stored elsewhere.
        const std::uint64_t size = TypeSize(tiff.U16(entry + 2)) * tiff.U32(entry + 4);
        const std::uint64_t value = tiff.U32(entry + 8);
        if (size > 4 && tiff.Has(value, size) && !Overlaps(value, size, keep, keepSize))
            std::memset(tiff.Data + value, 0, std::size_t(size));
    }
    std::memset(tiff.Data + offset, 0, std::size_t(tableSize));
}

enum class TPruned { Untouched, Removed, Damaged };

// Removes the GPS directory from the Exif block: its entry in the first two
// directories (the picture's and its thumbnail's) and its bytes.
TPruned RemoveGpsDirectory(QByteArray &exif)
{
    // An empty block carries no location and counts as untouched, not damaged.
    if (exif.isEmpty())
        return TPruned::Untouched;
    // Looked at read-only first: a block without GPS stays shared, untouched.
    bool hasGps = false;
    {
        std::optional<TTiff> tiff = OpenTiff(exif, false);
        if (!tiff)
            return TPruned::Damaged;
        std::uint64_t directory = tiff->U32(4);
        for (int d = 0; d < 2 && directory != 0; ++d) {
            const std::optional<std::uint32_t> count = tiff->Entries(directory);
            if (!count) {
                // An unreadable first directory makes the block damaged; an unreadable second one
                // only ends the scan.
                if (d == 0)
                    return TPruned::Damaged;
                break;
            }
            for (std::uint32_t i = 0; i < *count; ++i)
                hasGps = hasGps || tiff->U16(tiff->Entry(std::size_t(directory), i)) == TagGpsIfd;
            // Reads the offset of the following directory, which sits just after the last entry.
            directory = tiff->U32(tiff->Entry(std::size_t(directory), *count));
        }
    }
    if (!hasGps)
        return TPruned::Untouched;

    // This cannot be empty: the read-only open has already accepted the same bytes.
    TTiff tiff = *OpenTiff(exif, true);
    std::uint64_t directory = tiff.U32(4);
    for (int d = 0; d < 2 && directory != 0; ++d) {
        const std::optional<std::uint32_t> found = tiff.Entries(directory);
        if (!found)
            break;
        std::uint32_t count = *found;
        const std::size_t at = std::size_t(directory);
        const std::uint64_t tableSize = 2 + std::uint64_t(count) * EntrySize + 4;
        // Read before any edit, because removing an entry moves the slot holding this offset up by
        // 12 bytes.
        const std::uint64_t next = tiff.U32(tiff.Entry(at, count));
        // i stays the same after a removal, because the next entry has moved into slot i.
        for (std::uint32_t i = 0; i < count;) {
            const std::size_t entry = tiff.Entry(at, i);
            if (tiff.U16(entry) != TagGpsIfd) {
                ++i;
                continue;
            }
            ZeroGpsDirectory(tiff, tiff.U32(entry + 8), directory, tableSize);
            // The entries after it and the next directory's offset move up
            // one place; the place freed at the end is zeroed.
            const std::size_t end = tiff.Entry(at, count) + 4;
            // With a count of 3 and a removal at i = 1, entry is directory + 14 and end is
            // directory + 42, so 16 bytes (entry 2 and the next offset) move down to directory +
            // 14.
            std::memmove(tiff.Data + entry, tiff.Data + entry + EntrySize, end - entry - EntrySize);
            std::memset(tiff.Data + end - EntrySize, 0, EntrySize);
            --count;
            // Writes the smaller count back in the block's own byte order, so that readers see the
            // shorter table.
            tiff.Put16(at, count);
        }
        directory = next;
    }
    return TPruned::Removed;
}

// Location properties are the GPS properties of the Exif schema, city, state and country in the
// Photoshop schema, and the location fields of the two IPTC schemas.
bool IsLocationProperty(const QString &ns, const QString &name)
{
    if (ns == QLatin1String("http://ns.adobe.com/exif/1.0/"))
        return name.startsWith(QLatin1String("GPS"));
    if (ns == QLatin1String("http://ns.adobe.com/photoshop/1.0/"))
        return name == QLatin1String("City") || name == QLatin1String("State") || name == QLatin1String("Country");
    if (ns == QLatin1String("http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"))
        return name == QLatin1String("Location") || name == QLatin1String("CountryCode");
    if (ns == QLatin1String("http://iptc.org/std/Iptc4xmpExt/2008-02-29/"))
        return name == QLatin1String("LocationCreated") || name == QLatin1String("LocationShown");
    return false;
}

void PruneElement(QDomElement element, bool &removed)
{
    // Doomed attributes are collected first and removed afterwards, so that removing them does not
    // disturb the walk over the attribute map.
    const QDomNamedNodeMap attributes = element.attributes();
    QList<QDomAttr> doomed;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (IsLocationProperty(attribute.namespaceURI(), attribute.localName()))
            doomed.append(attribute);
    }
    for (const QDomAttr &attribute : doomed)
        element.removeAttributeNode(attribute);
    removed = removed || !doomed.isEmpty();

    QDomElement child = element.firstChildElement();
    while (!child.isNull()) {
        // The next sibling is taken before child may be removed, because a removed node no longer
        // leads to its siblings.
        const QDomElement next = child.nextSiblingElement();
        if (IsLocationProperty(child.namespaceURI(), child.localName())) {
            element.removeChild(child);
            removed = true;
        } else {
            PruneElement(child, removed);
        }
        child = next;
    }
}

TPruned RemoveXmpLocation(QByteArray &xmp)
{
    if (xmp.isEmpty())
        return TPruned::Untouched;
    QDomDocument document;
    // Parsed with namespaces turned on, so that namespaceURI and localName are filled in for
    // IsLocationProperty.
    if (!document.setContent(xmp, true)) {
        // A packet that does not read may still hold a location in words.
        static const QRegularExpression location(QStringLiteral("GPS|City|State|Country|Location"));
        // Any match makes the packet count as damaged, and RemoveLocationTags then drops the whole
        // packet.
        return location.match(QString::fromUtf8(xmp)).hasMatch() ? TPruned::Damaged : TPruned::Untouched;
    }
    bool removed = false;
    PruneElement(document.documentElement(), removed);
    if (!removed)
        return TPruned::Untouched;
    // An indent of -1 writes the document back without added indentation.
    xmp = document.toByteArray(-1);
    return TPruned::Removed;
}

} // namespace

// Returns true when anything was removed or cleared from the Exif block, the XMP packet or the
// markers.
bool RemoveLocationTags(TJpegMetadata &metadata)
{
    bool removed = false;
    switch (RemoveGpsDirectory(metadata.Exif)) {
    case TPruned::Damaged:
        // The location cannot be cut out of a damaged block, so the whole block goes.
        metadata.Exif.clear();
        [[fallthrough]];
    case TPruned::Removed:
        removed = true;
        break;
    case TPruned::Untouched:
        break;
    }
    switch (RemoveXmpLocation(metadata.Xmp)) {
    case TPruned::Damaged:
        metadata.Xmp.clear();
        [[fallthrough]];
    case TPruned::Removed:
        removed = true;
        break;
    case TPruned::Untouched:
        break;
    }
    const qsizetype before = metadata.Markers.size();
    // Extended-XMP packets in APP1 markers are not parsed, so they are dropped whole.
    metadata.Markers.removeIf([](const TJpegMarker &marker) {
        return marker.Code == 0xE1 && marker.Data.startsWith(QByteArray("http://ns.adobe.com/xmp/extension/\0", 35));
    });
    return removed || metadata.Markers.size() != before;
}

QDateTime ExifDateTaken(const QByteArray &exif)
{
    // A copy, because OpenTiff takes a non-const reference; the read-only open does not write to
    // it.
    QByteArray block = exif;
    const std::optional<TTiff> tiff = OpenTiff(block, false);
    if (!tiff)
        return {};
    auto find = [&](std::uint64_t directory, std::uint32_t tag) -> std::optional<std::size_t> {
        const std::optional<std::uint32_t> count = tiff->Entries(directory);
        // When the directory does not fit, count is empty and the loop does not run, so the result
        // is nothing.
        for (std::uint32_t i = 0; count && i < *count; ++i) {
            const std::size_t entry = tiff->Entry(std::size_t(directory), i);
            if (tiff->U16(entry) == tag)
                return entry;
        }
        return std::nullopt;
    };
    const std::optional<std::size_t> exifIfd = find(tiff->U32(4), TagExifIfd);
    if (!exifIfd)
        return {};
    const std::uint32_t directory = tiff->U32(*exifIfd + 8);
    // The original date is tried first and the digitized date second.
    for (std::uint32_t tag : {TagDateTimeOriginal, TagDateTimeDigitized}) {
        const std::optional<std::size_t> entry = find(directory, tag);
        // Only ASCII values (type 2) are read.
        if (!entry || tiff->U16(*entry + 2) != 2)
            continue;
        // "YYYY:MM:DD HH:MM:SS" and its terminating zero: 20 bytes, stored
        // elsewhere in the block.
        const std::uint32_t count = tiff->U32(*entry + 4);
        const std::uint32_t offset = count <= 4 ? std::uint32_t(*entry + 8) : tiff->U32(*entry + 8);
        if (count < 19 || !tiff->Has(offset, 19))
            continue;
        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(tiff->Data + offset), 19);
        // A text that does not match the format, or a date that does not exist, gives an invalid
        // value, and the next tag is tried.
        const QDateTime taken = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (taken.isValid())
            return taken;
    }
    return {};
}

QDateTime PictureDateTaken(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return {};
    // Movies are not opened as pictures; they are dated by the file.
    if (!IsMovieFileName(fileName)) {
        try {
            const TPictureSource source(fileName, false);
            const QDateTime taken = ExifDateTaken(source.Metadata().Exif);
            if (taken.isValid())
                return taken;
        } catch (const EError &) {
            // Dated by the file, as a picture without Exif.
        } catch (const vips::VError &) {
        }
        // Reached when no Exif date was found or the picture failed to load; clears any error text
        // libvips may have recorded.
        vips_error_clear();
    }
    return file.lastModified();
}
