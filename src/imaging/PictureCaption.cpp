/*
 * Pulls a caption out of a picture's metadata. libvips loads the file sequentially and hands over
 * the Exif, IPTC and XMP blobs, which are tried in that order until one gives non-empty text. Each
 * reader checks bounds before it reads and returns an empty string on damaged input. MetadataText
 * turns the chosen bytes into trimmed text.
 */
#include "imaging/PictureCaption.h"

#include "project/FileNames.h"

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <vips/vips.h>

namespace {

// Metadata text is meant to be ASCII (Exif) or of a declared character set
// (IPTC), but is UTF-8 in practice; what is not UTF-8 is read as Latin-1.
QString MetadataText(QByteArray bytes)
{
    // Cuts at the first NUL, as ASCII Exif values end with one; for example, "Sunset\0\0" becomes
    // "Sunset".
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // Stateless decoding, so hasError covers only these bytes; on any invalid sequence the whole
    // text falls back to Latin-1, which maps every byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text.trimmed();
}

// Reads TIFF-structured bytes in the byte order set by the first two bytes. fData is a reference,
// so the array must outlive the reader.
class TTiffReader
{
public:
    explicit TTiffReader(const QByteArray &data)
        : fData(data)
    {}
    bool BigEndian() const { return fData.startsWith("MM"); }
    bool Valid() const { return fData.size() >= 8 && (fData.startsWith("II*") || fData.startsWith("MM\0*")); }
    // Done in qint64, so offsets and lengths read from 32-bit fields cannot overflow the sum.
    bool Has(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && offset + length <= fData.size(); }
    // Get checks no bounds itself; callers check Has first. Bytes are taken most significant
    // first, so in "II" order the bytes 0E 01 give 0x010E.
    quint32 Get(qint64 offset, int bytes) const
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = quint8(fData.at(offset + (BigEndian() ? i : bytes - 1 - i)));
            value = (value << 8) | byte;
        }
        return value;
    }
    QByteArray Mid(qint64 offset, qint64 length) const { return fData.mid(offset, length); }

private:
    const QByteArray &fData;
};

} // namespace

QString CaptionFromExif(const QByteArray &exif)
{
    const QByteArray tiff = exif.startsWith(QByteArray("Exif\0\0", 6)) ? exif.mid(6) : exif;
    const TTiffReader r(tiff);
    if (!r.Valid())
        return QString();
    // Only the first IFD is searched.
    const qint64 ifd = r.Get(4, 4);
    if (!r.Has(ifd, 2))
        return QString();
    const int count = int(r.Get(ifd, 2));
    for (int i = 0; i < count; ++i) {
        // Entries are 12 bytes each and follow the 2-byte count.
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        if (!r.Has(entry, 12))
            break;
        // ImageDescription, ASCII.
        if (r.Get(entry, 2) != 0x010E || r.Get(entry + 2, 2) != 2)
            continue;
        const qint64 length = r.Get(entry + 4, 4);
        // A value of up to 4 bytes sits in the entry itself; a longer one, such as a 20-byte text,
        // lies at the offset stored there.
        const qint64 at = length <= 4 ? entry + 8 : qint64(r.Get(entry + 8, 4));
        if (!r.Has(at, length))
            return QString();
        return MetadataText(r.Mid(at, length));
    }
    return QString();
}

QString CaptionFromIptc(const QByteArray &iptc)
{
    // IIM records: 0x1C, record 2 (application), dataset 120
    // (Caption-Abstract), a two-byte length (an extended length is not used
    // for captions, which hold at most 2000 bytes).
    static const QByteArray marker("\x1C\x02\x78", 3);
    // A hit with a bad length moves on to the next occurrence. A length with 0x8000 set is an
    // extended length and is skipped.
    for (qsizetype at = iptc.indexOf(marker); at >= 0; at = iptc.indexOf(marker, at + 1)) {
        if (at + 5 > iptc.size())
            break;
        const int length = (quint8(iptc.at(at + 3)) << 8) | quint8(iptc.at(at + 4));
        if (length & 0x8000 || at + 5 + length > iptc.size())
            continue;
        const QString text = MetadataText(iptc.mid(at + 5, length));
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

QString CaptionFromXmp(const QByteArray &xmp)
{
    static const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    static const QString rdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    // Bytes before the first '<' (such as a packet wrapper) are skipped so the XML reader starts
    // at markup.
    const qsizetype start = xmp.indexOf('<');
    if (start < 0)
        return QString();
    QXmlStreamReader xml(xmp.mid(start));
    int depthInDescription = 0;
    QString first;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depthInDescription > 0) {
                ++depthInDescription;
                // readElementText consumes the closing tag of li, so the depth is lowered again to
                // stay balanced.
                if (xml.namespaceUri() == rdf && xml.name() == QLatin1String("li")) {
                    const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
                    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                    --depthInDescription;
                    // An x-default entry wins at once. Otherwise the first li text is returned
                    // when dc:description closes, or at the end of input.
                    if (lang == QLatin1String("x-default") && !text.isEmpty())
                        return text;
                    if (first.isEmpty())
                        first = text;
                }
            } else if (xml.namespaceUri() == dc && xml.name() == QLatin1String("description")) {
                depthInDescription = 1;
            }
        } else if (xml.isEndElement() && depthInDescription > 0) {
            if (--depthInDescription == 0 && !first.isEmpty())
                return first;
        }
    }
    return first;
}

QString ReadPictureCaption(const QString &path)
{
    // Movies are refused before libvips tries to load them.
    if (IsMovieFileName(path))
        return QString();
    VipsImage *image = vips_image_new_from_file(QFile::encodeName(path).constData(), "access",
                                                VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (!image) {
        vips_error_clear();
        return QString();
    }
    auto blob = [&](const char *name) {
        const void *data = nullptr;
        size_t length = 0;
        // A missing or unreadable blob gives an empty array, and every reader answers that with
        // empty text.
        if (vips_image_get_typeof(image, name) == 0 || vips_image_get_blob(image, name, &data, &length) != 0)
            return QByteArray();
        // The blob belongs to image, so it is copied before the g_object_unref below.
        return QByteArray(static_cast<const char *>(data), qsizetype(length));
    };
    QString caption = CaptionFromExif(blob(VIPS_META_EXIF_NAME));
    if (caption.isEmpty())
        caption = CaptionFromIptc(blob(VIPS_META_IPTC_NAME));
    if (caption.isEmpty())
        caption = CaptionFromXmp(blob(VIPS_META_XMP_NAME));
    g_object_unref(image);
    // Clears any error libvips recorded, so none is left for later callers.
    vips_error_clear();
    return caption;
}
