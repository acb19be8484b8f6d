#pragma once

#include <QString>

// The Base64 form of the long descriptions in the project file.
//
// The text is taken character by character as bytes: characters up to U+00FF
// give one byte each (RTF is 7-bit text, so that is all it should hold);
// anything above is written as its UTF-8 bytes, which are all above 0x7F and
// so can never turn into RTF syntax characters such as "\" or "{".
//
// An input shorter than three characters is padded with zero bytes to three
// and every padding byte is marked with "=", so an empty text gives "A===";
// every other input gives the standard encoding (RFC 4648, one line).
QString StrToBase64(const QString &text);

// Reverses StrToBase64; each byte becomes one character (Latin-1). Throws
// EError "Base64ToStr: illegal input length!" unless the text is longer than
// three characters and a multiple of four long, and "Base64ToStr: illegal
// character in input!" for anything outside the alphabet or a "=" that is not
// part of the trailing padding.
QString Base64ToStr(const QString &text);
