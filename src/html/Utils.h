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
// Percent-encodes every character but - . 0-9 A-Z a-z _ by its UTF-16 code
// in upper-case hex with at least two digits.
QString UrlEncodeName(const QString &fileName);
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
