/*
 * Turns text into bytes, one per character up to U+00FF and UTF-8 for anything above, then packs
 * each three bytes into four alphabet characters; decoding reverses the groups and gives each byte
 * back as one Latin-1 character. Text above U+00FF therefore comes back as its UTF-8 bytes, not as
 * the original character.
 */
#include "project/Base64.h"

#include "project/Errors.h"

#include <QByteArray>

#include <algorithm>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

QByteArray TextToBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Every character up to U+00FF, including Latin-1 letters, becomes its own single byte
        // rather than its UTF-8 form.
        if (c <= 0xFF) {
            bytes += char(c);
        } else {
            // A surrogate pair stays together so it becomes one UTF-8 sequence.
            const qsizetype n =
                text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            bytes += QStringView(text).mid(i, n).toUtf8();
            i += n - 1;
        }
    }
    return bytes;
}

} // namespace

QString StrToBase64(const QString &text)
{
    QByteArray bytes = TextToBytes(text);
    qsizetype padding = 0;
    // The padding bytes count as part of the input, so the loop below writes a full group and the
    // trailing characters are overwritten afterwards. For "A": bytes 41 00 00 give "QQAA", then
    // the two padding slots become "QQ==". For an empty text, "AAAA" becomes "A===".
    if (bytes.size() < 3) {
        padding = 3 - bytes.size();
        bytes.append(padding, '\0');
    }

    QString result;
    result.reserve((bytes.size() + 2) / 3 * 4);
    const auto byteAt = [&](qsizetype i) { return i < bytes.size() ? quint32(quint8(bytes[i])) : 0u; };
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const quint32 group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        // In a final group of one or two real bytes only available+1 characters carry data and the
        // rest are "=", as in the standard encoding.
        const qsizetype available = std::min<qsizetype>(3, bytes.size() - i);
        for (int k = 0; k < 4; ++k)
            result += k <= available ? QLatin1Char(kAlphabet[(group >> (18 - 6 * k)) & 0x3F]) : QLatin1Char('=');
    }
    // The short-input rule: the zero bytes added above are marked as padding.
    for (qsizetype k = 0; k < padding; ++k)
        result[result.size() - 1 - k] = u'=';
    return result;
}

QString Base64ToStr(const QString &text)
{
    if (text.size() <= 3 || text.size() % 4 != 0)
        throw EError(QStringLiteral("Base64ToStr: illegal input length!"));

    // The trailing "=" run is counted first, so an "=" anywhere else reaches SextetOf and is
    // rejected there.
    qsizetype padding = 0;
    while (padding < text.size() && text.at(text.size() - 1 - padding) == u'=')
        ++padding;
    // At most three padding characters, and never a whole group.
    if (padding > 3)
        throw EError(QStringLiteral("Base64ToStr: illegal character in input!"));

    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        quint32 group = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const qsizetype at = i + k;
            int sextet = 0;
            // Padding positions add zero bits, so "QQ==" gives the bytes 41 00 00 and the chop
            // below leaves "A"; "A===" gives three zero bytes and chops all of them.
            if (at < text.size() - padding) {
                sextet = SextetOf(text.at(at).unicode());
                if (sextet < 0)
                    throw EError(QStringLiteral("Base64ToStr: illegal character in input!"));
            }
            group = group << 6 | quint32(sextet);
        }
        bytes += char(group >> 16);
        bytes += char(group >> 8);
        bytes += char(group);
    }
    bytes.chop(padding);
    return QString::fromLatin1(bytes);
}
