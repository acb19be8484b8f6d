/*
 * Converts between text and Windows-1252 bytes and trims blanks, where a blank is any code at or
 * below the space. Codes below 0x80 and 0xA0–0xFF map to the same byte. Bytes 0x80–0x9F go through
 * the 32-entry table, and a zero entry means the byte stands for its own code. AnsiHolds, ToAnsi
 * and FromAnsi share this rule, so any character ToAnsi writes as itself comes back unchanged
 * through FromAnsi.
 */
#include "project/Texts.h"

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    // The input is returned as it is when nothing was cut. For example, "  ab\t" gives first 2 and
    // last 4, so the result is "ab". An all-blank text ends with first equal to last and becomes
    // empty.
    return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

bool IsBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > u' ')
            return false;
    }
    // An empty text counts as blank.
    return true;
}

namespace {

// Windows-1252 characters 0x80-0x9F; 0 marks the five undefined codes.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

bool AnsiHolds(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // This is a linear search over the 32 table entries for the code, or for an unassigned slot
    // that matches its own byte.
    for (int k = 0; k < 32; ++k) {
        // The five unassigned codes stand for themselves, as FromAnsi reads them.
        if (kCp1252High[k] == c || (kCp1252High[k] == 0 && c == char32_t(0x80 + k)))
            return true;
    }
    return false;
}

QByteArray ToAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        // A character found neither in the direct ranges nor in the table, such as U+0100, falls
        // back to "?".
        char out = '?';
        for (int k = 0; k < 32; ++k) {
            // The five unassigned codes stand for themselves, as FromAnsi reads them.
            if (kCp1252High[k] == u || (kCp1252High[k] == 0 && u == 0x80 + k)) {
                out = char(0x80 + k);
                break;
            }
        }
        // A surrogate pair is one character and becomes one "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes += out;
    }
    return bytes;
}

QString FromAnsi(const QByteArray &bytes)
{
    QString text;
    // Each byte yields exactly one UTF-16 unit, so the reserve is exact.
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = quint8(b);
        // Only 0x80–0x9F need the table; a byte such as 0x41 becomes U+0041 directly.
        if (u >= 0x80 && u < 0xA0)
            text += QChar(kCp1252High[u - 0x80] != 0 ? kCp1252High[u - 0x80] : char16_t(u));
        else
            text += QChar(char16_t(u));
    }
    return text;
}
