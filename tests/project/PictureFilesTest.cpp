/*
 * Tests how picture formats are told from content. PictureFormatOf names a format from a file's
 * leading bytes and returns an empty string for anything it does not read. PictureFileFormat
 * applies the same test to a file on disk. CheckPictureSetting turns a setting whose file is not a
 * picture into an EFileError naming both the setting and the file. File names and extensions play
 * no part: a text file called .png is refused, while a GIF called .dat passes. Blank values and
 * missing files pass through unchecked.
 */
#include "project/PictureFiles.h"
#include "ProjectTestUtil.h"
#include "project/Errors.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Exactly size bytes are copied, so embedded zeros survive, then the result is padded with zeros
// up to padTo. A padTo at or below size changes nothing. Example: four bytes with padTo 128 give
// 128 bytes.
QByteArray Bytes(const char *data, qsizetype size, qsizetype padTo = 0)
{
    QByteArray bytes(data, size);
    if (bytes.size() < padTo)
        bytes.append(padTo - bytes.size(), '\0');
    return bytes;
}

TEST(PictureFiles, FormatsAreToldByTheirFirstBytes)
{
    // An empty format means not recognised. The PCX case appears twice with the same lead bytes:
    // padded to 128 bytes it is a PCX, and at four bytes it is nothing. Length counts as well as
    // the first bytes.
    const struct
    {
        QByteArray head;
        const char *format;
    } cases[] = {
        {Bytes("\xFF\xD8\xFF\xE0", 4), "JPEG"},
        {Bytes("\x89PNG\r\n\x1A\n", 8), "PNG"},
        {Bytes("GIF89a", 6), "GIF"},
        {Bytes("GIF87a", 6), "GIF"},
        {Bytes("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18), "BMP"},
        {Bytes("II*\0", 4), "TIFF"},
        {Bytes("MM\0*", 4), "TIFF"},
        {Bytes("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP"},
        {Bytes("\0\0\0\x18"
               "ftypheic",
               12),
         "HEIF"},
        {Bytes("\0\0\0\x1C"
               "ftypavif",
               12),
         "HEIF"},
        {Bytes("\0\0\0\x0CjP  \r\n\x87\n", 12), "JPEG 2000"},
        {Bytes("\xFF\x4F\xFF\x51", 4), "JPEG 2000"},
        {Bytes("8BPS\0\x01", 6), "PSD"},
        {Bytes("\x0A\x05\x01\x08", 4, 128), "PCX"},
        // Not pictures, or not of a kind the program reads, whatever
        // their names would say.
        {QByteArray("root:x:0:0:root:/root:/bin/bash\n"), ""},
        {QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), ""},
        {QByteArray("<html><script>alert(1)</script></html>"), ""},
        {QByteArray("%PDF-1.7\n"), ""},
        {Bytes("\x7F"
               "ELF\x02\x01\x01",
               7),
         ""},
        {QByteArray("BM is not a bitmap without its header"), ""},
        {Bytes("RIFF\0\0\0\0AVI ", 12), ""},
        {Bytes("\0\0\0\x18"
               "ftypisom",
               12),
         ""},
        {Bytes("\x0A\x05\x01\x08", 4), ""}, // too short for a PCX header
        {Bytes("\xFF\xD8", 2), ""},
        {QByteArray(), ""},
    };
    // The cases have no names, so the hex of the head identifies the one that failed.
    for (const auto &c : cases)
        EXPECT_EQ(PictureFormatOf(c.head), QLatin1String(c.format)) << c.head.toHex().toStdString();
}

TEST(PictureFiles, SettingsThatNameNoPictureAreRefusedByNameAndFile)
{
    QTemporaryDir dir;
    // Text content saved under a picture's extension.
    const QString text = dir.filePath(QStringLiteral("passwd.png"));
    WriteAll(text, "root:x:0:0:root:/root:/bin/bash\n");
    const QString picture = dir.filePath(QStringLiteral("back.dat"));
    // A GIF header saved under a name that says nothing of pictures.
    WriteAll(picture, Bytes("GIF89a\x01\0\x01\0", 10));

    try {
        CheckPictureSetting("Background", text);
        FAIL() << "a text file passed as a picture";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The setting Background names ") + text +
                                           QStringLiteral(", which is not a picture")))
            << e.Message().toStdString();
    }
    try {
        // A directory named as a picture is refused too, and the message still names the setting.
        CheckPictureSetting("imNextFile", dir.path());
        FAIL() << "a folder passed as a picture";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("imNextFile"))) << e.Message().toStdString();
    }
    // Pictures pass whatever their names; blank settings and missing files
    // are the caller's to skip.
    EXPECT_NO_THROW(CheckPictureSetting("Background", picture));
    EXPECT_NO_THROW(CheckPictureSetting("Background", QString()));
    EXPECT_NO_THROW(CheckPictureSetting("Background", dir.filePath(QStringLiteral("missing.png"))));
    // For a file on disk, an unrecognised content gives an empty string rather than an exception.
    EXPECT_EQ(PictureFileFormat(picture), QStringLiteral("GIF"));
    EXPECT_EQ(PictureFileFormat(text), QString());
}

} // namespace
