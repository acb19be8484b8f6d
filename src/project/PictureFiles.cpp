/*
 * Identifies pictures by their opening bytes, not by their names. PictureFormatOf checks the
 * signatures one after another and returns the first format that matches; PictureFileFormat and
 * CheckPictureSetting read at most the first 128 bytes of a file through OpenRegularFile and pass
 * them to it. The helpers read bytes through Byte, which gives 0 past the end, so a short file
 * makes a check fail instead of reading out of range.
 */
#include "project/PictureFiles.h"

#include "project/Errors.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// The length is passed explicitly, so signatures with NUL bytes, such as "II*\0", are compared in
// full rather than stopping at the first NUL.
bool StartsWith(const QByteArray &head, const char *signature, qsizetype length, qsizetype at = 0)
{
    return head.size() >= at + length && head.mid(at, length) == QByteArray::fromRawData(signature, length);
}

quint8 Byte(const QByteArray &head, qsizetype at)
{
    return at < head.size() ? quint8(head.at(at)) : 0;
}

bool IsBmp(const QByteArray &head)
{
    if (!StartsWith(head, "BM", 2) || head.size() < 18)
        return false;
    // The size of the header that follows tells the known versions apart
    // from a text that happens to begin with "BM".
    const quint32 size = Byte(head, 14) | Byte(head, 15) << 8 | Byte(head, 16) << 16 | quint32(Byte(head, 17)) << 24;
    for (const quint32 known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        if (size == known)
            return true;
    }
    return false;
}

bool IsHeif(const QByteArray &head)
{
    // The "ftyp" box name sits at offset 4, after the box length, and the brand takes the four
    // bytes from offset 8.
    if (!StartsWith(head, "ftyp", 4, 4))
        return false;
    // A head shorter than 12 bytes gives a shorter brand, which matches none of the four-byte
    // brands.
    const QByteArray brand = head.mid(8, 4);
    static const std::array<const char *, 12> brands = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                                        "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    for (const char *b : brands) {
        if (brand == QByteArray::fromRawData(b, 4))
            return true;
    }
    return false;
}

bool IsPcx(const QByteArray &head)
{
    // Manufacturer 10, a known version, run-length encoding, a known depth.
    const quint8 version = Byte(head, 1);
    const quint8 bits = Byte(head, 3);
    // The whole 128-byte header must be present, so a shorter file is never taken for PCX.
    return head.size() >= 128 && Byte(head, 0) == 0x0A && (version == 0 || (version >= 2 && version <= 5)) &&
           Byte(head, 2) == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

} // namespace

// The checks run in order and the first match wins; PCX, the least distinctive, is tried last.
QString PictureFormatOf(const QByteArray &head)
{
    if (StartsWith(head, "\xFF\xD8\xFF", 3))
        return QStringLiteral("JPEG");
    if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral("PNG");
    if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6))
        return QStringLiteral("GIF");
    if (IsBmp(head))
        return QStringLiteral("BMP");
    if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4) || StartsWith(head, "II+\0", 4) ||
        StartsWith(head, "MM\0+", 4))
        return QStringLiteral("TIFF");
    if (StartsWith(head, "RIFF", 4) && StartsWith(head, "WEBP", 4, 8))
        return QStringLiteral("WebP");
    if (IsHeif(head))
        return QStringLiteral("HEIF");
    if (StartsWith(head, "\0\0\0\x0CjP  \r\n\x87\n", 12) || StartsWith(head, "\xFF\x4F\xFF\x51", 4))
        return QStringLiteral("JPEG 2000");
    if (StartsWith(head, "8BPS\0\x01", 6) || StartsWith(head, "8BPS\0\x02", 6))
        return QStringLiteral("PSD");
    if (IsPcx(head))
        return QStringLiteral("PCX");
    return QString();
}

// A file that cannot be opened and a file of an unknown format both give an empty text, so callers
// cannot tell them apart.
QString PictureFileFormat(const QString &fileName)
{
    QFile file(fileName);
    if (!OpenRegularFile(file))
        return QString();
    // At most 128 bytes are read; PictureFormatOf needs no more.
    return PictureFormatOf(file.read(128));
}

void CheckPictureSetting(const char *settingName, const QString &fileName)
{
    // Existence is checked before anything else, so a blank or missing name returns without an
    // error.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    const QString setting = QLatin1String(settingName);
    const QString file = QDir::toNativeSeparators(fileName);
    QFile in(fileName);
    QString why;
    // A folder is never opened; the reason is set here instead, and the isOpen test below catches
    // it along with a failed open.
    if (QFileInfo(fileName).isDir())
        why = QStringLiteral("it is a folder");
    else
        OpenRegularFile(in, &why);
    if (!in.isOpen())
        throw EFileError(QStringLiteral("The setting %1 names %2, which cannot be read: %3").arg(setting, file, why));
    // Only the first 128 bytes are checked: a file that starts like a picture passes even if the
    // rest is not valid.
    if (PictureFormatOf(in.read(128)).isEmpty())
        throw EFileError(QStringLiteral("The setting %1 names %2, which is not a picture of a kind this program "
                                        "reads (JPEG, PNG, GIF, BMP, TIFF, WebP, HEIF, JPEG 2000, PSD or PCX); it is "
                                        "not put into the gallery.")
                             .arg(setting, file));
}
