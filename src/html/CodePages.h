#pragma once

#include <QChar>

// The single-byte Windows code pages RTF text may be written in: 1250
// (Central European), 1251 (Cyrillic), 1252 (Western), 1253 (Greek) and 1254
// (Turkish). Qt Core decodes these only when it is built with ICU, so the
// tables are carried here.

// The code page itself when it is one of the above, otherwise 1252.
int SupportedCodePage(int codePage);
// The code page of an RTF font's \fcharset; charsets we cannot decode (and
// DEFAULT_CHARSET) fall back to the document's code page.
int CodePageOfCharset(int charset, int documentCodePage);
// One byte of text in codePage (which should come from SupportedCodePage).
QChar DecodeCodePageByte(int codePage, unsigned char byte);
