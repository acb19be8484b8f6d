#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Text in the bytes of a charset a page names (one of the names of
// TProject::GetEncoding, or utf-8), as browsers read that name: the Western
// names (iso-8859-1, windows-1252) as Windows-1252, gb2312 as GBK, euc-kr as
// the Korean Windows code page, Shift_JIS as the Japanese Windows code page.
// A name browsers do not know (x-mac-ce, x-mac-greek), which they read as
// their own default, gets ASCII alone, the one part every such default
// shares. A character the charset cannot hold becomes a numeric character
// reference, which every charset carries.
//
// Not to be shared between threads; every page makes its own.
class TCharsetEncoder
{
public:
    explicit TCharsetEncoder(const QString &charset);
    ~TCharsetEncoder();
    TCharsetEncoder(const TCharsetEncoder &) = delete;
    TCharsetEncoder &operator=(const TCharsetEncoder &) = delete;

    // True when the charset writes the character (a Unicode code point) as
    // itself, so that a browser reads it back as the same character.
    bool Holds(char32_t c);
    // The text's bytes; every character Holds refuses becomes "&#N;".
    QByteArray Encode(const QString &text);

private:
    enum class TKind { Utf8, Western, Ascii, Converter };

    // The bytes of a text whose every character the converter holds.
    QByteArray Convert(const QByteArray &utf8);
    bool ConverterHolds(char32_t c);

    TKind fKind = TKind::Ascii;
    // A character the converter holds that browsers read as another.
    char32_t fMisread = 0;
    void *fTo = reinterpret_cast<void *>(-1);
    void *fFrom = reinterpret_cast<void *>(-1);
    QHash<char32_t, bool> fHeld;
};
