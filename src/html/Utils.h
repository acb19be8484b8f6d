#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Small stateless helpers shared by the page writers, the image jobs and the
// window: escaping, colours, font styles, safe names, link paths, files.

// & < > " and every line break (LF CR, CR LF, LF, CR) become entities / <br>.
QString HtmlEscape(const QString &text);
// " & < > become entities in one pass; everything else is copied.
QString EncodeEntities(const QString &text);

// A colour value: red in bits 0-7, green 8-15, blue 16-23.
using TColor = std::uint32_t;
// "#RRGGBB", upper-case hex.
QString ColorToHtml(TColor color);
// Reads the three hex pairs after the first "#" (or from the start when there
// is none). Throws EConvertError on text that is not hexadecimal.
TColor HtmlToColor(const QString &text);
// Red, green and blue (0-255) of a colour value.
inline int RedOf(TColor c)
{
    return int(c & 0xFF);
}
inline int GreenOf(TColor c)
{
    return int((c >> 8) & 0xFF);
}
inline int BlueOf(TColor c)
{
    return int((c >> 16) & 0xFF);
}

// A set of font styles, and its stored number: bold 8, italic 4,
// underline 2, strike-out 1.
struct TFontStyles
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const TFontStyles &, const TFontStyles &) = default;
};
int StyleSetToCode(const TFontStyles &styles);
TFontStyles StyleCodeToSet(int code);

// Lower-cases A-Z, turns every character other than 0-9, a-z, "_", "`" and
// "." into "_", then every dot before the extension into "_".
QString WebSafeName(const QString &fileName);
// Percent-encodes every character but - . 0-9 A-Z a-z _ by its UTF-16 code
// in upper-case hex with at least two digits.
QString UrlEncodeName(const QString &fileName);
// The file name of a path, without its folder. Projects written on Windows
// hold backslashes, so both separators count.
QString FileNameOf(const QString &path);
// Backslashes become slashes.
QString ToUrlPath(const QString &path);
// Puts "http://" in front unless the text holds a scheme, and ensures a
// final "/".
QString ServerUrl(const QString &serverPath);

// Size in bytes of the file; 0 when there is none.
std::int64_t FileSizeOf(const QString &path);
// Copies source over destination (clearing a read-only destination). Does
// nothing when the source does not exist or is the destination itself;
// throws EFileError naming the file when the copy fails.
void CopyFileOver(const QString &source, const QString &destination);

// Windows-1252 ("ANSI"): characters it cannot hold become "?".
QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);
