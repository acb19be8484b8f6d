#pragma once

#include <QString>

#include <cstdint>

// Small stateless helpers of the page writers: escaping, safe names, link
// paths, files.

// & < > " and every line break (LF CR, CR LF, LF, CR) become entities / <br>.
QString HtmlEscape(const QString &text);
// " & < > become entities in one pass; everything else is copied.
QString EncodeEntities(const QString &text);

// Lower-cases A-Z, turns every character other than 0-9, a-z, "_", "`" and
// "." into "_", then every dot before the extension into "_".
QString WebSafeName(const QString &fileName);
// Percent-encodes every character but - . 0-9 A-Z a-z _ as the upper-case
// %XX escapes of its UTF-8 bytes (a space gives %20, the euro sign
// %E2%82%AC), as every server and browser decodes them.
QString UrlEncodeName(const QString &fileName);
// A file or folder name as a path segment of a link: the characters a link
// cannot carry as they are (control characters, the space, the double
// quote, "<", ">", the backquote, braces, everything beyond ASCII) and those
// that would change what it addresses ("%", "#", "?", ":", a backslash,
// which browsers read as "/", and "/" itself) become %XX escapes of their
// UTF-8 bytes; every other character stays as it is, so the link is the
// same in every page encoding.
QString UrlPathName(const QString &fileName);
// A relative folder path ("img/", "a\b") as a link path: "/" separators,
// each segment through UrlPathName.
QString UrlFolderPath(const QString &folder);

// True for the characters HTML allows nowhere in a page, not even as a
// character reference: control characters other than tab, line feed, form
// feed and carriage return, unpaired surrogates (code units D800 to DFFF
// given alone) and noncharacters.
bool IsHtmlForbidden(char32_t c);
// Backslashes become slashes.
QString ToUrlPath(const QString &path);
// Puts "http://" in front unless the text holds a scheme, and ensures a
// final "/".
QString ServerUrl(const QString &serverPath);

// Size in bytes of the file; 0 when there is none.
std::int64_t FileSizeOf(const QString &path);
// Copies source over destination, whole or not at all (a read-only
// destination is replaced). Does nothing when the source does not exist or
// is the destination itself; throws EFileError naming the file when the copy
// fails.
void CopyFileOver(const QString &source, const QString &destination);
