#include "html/CharsetEncoder.h"

#include "project/Texts.h"

#include <cerrno>
#include <iconv.h>

namespace {

// The charsets the C library converts, by the name a page gives them, with
// the converter that writes what browsers read under that name.
struct TConverterName
{
    const char *Charset;
    const char *Converter;
    // A character the converter holds at a byte browsers read as another
    // one (0 for none).
    char32_t Misread;
};
constexpr TConverterName kConverters[] = {
    {"iso-8859-2", "ISO-8859-2", 0},
    {"windows-1250", "WINDOWS-1250", 0},
    {"iso-8859-5", "ISO-8859-5", 0},
    {"koi8-r", "KOI8-R", 0},
    // Browsers read the last byte as the euro sign, the older table as the
    // currency sign.
    {"x-mac-cyrillic", "MAC-CYRILLIC", 0x00A4},
    {"windows-1251", "WINDOWS-1251", 0},
    {"iso-8859-7", "ISO-8859-7", 0},
    {"windows-1253", "WINDOWS-1253", 0},
    {"euc-jp", "EUC-JP", 0},
    {"iso-2022-jp", "ISO-2022-JP", 0},
    {"shift_jis", "CP932", 0},
    {"euc-kr", "CP949", 0},
    {"gb2312", "GBK", 0},
    {"big5", "BIG5", 0},
};

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

QString Reference(char32_t c)
{
    return QStringLiteral("&#") + QString::number(uint(c)) + u';';
}

// Calls f(code point, its text) for every character of text; a surrogate
// pair is one character.
template<typename F> void ForEachCharacter(const QString &text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text.at(i + 1)), QStringView(text).mid(i, 2));
            ++i;
        } else {
            f(char32_t(c.unicode()), QStringView(text).mid(i, 1));
        }
    }
}

// Runs the converter over input (nullptr to end in the initial state),
// appending to out. False when the input holds what it cannot convert.
bool RunConverter(iconv_t converter, const QByteArray *input, QByteArray &out)
{
    char *in = input ? const_cast<char *>(input->constData()) : nullptr;
    std::size_t inLeft = input ? std::size_t(input->size()) : 0;
    qsizetype used = out.size();
    out.resize(used + (input ? input->size() * 2 : 0) + 16);
    for (;;) {
        char *o = out.data() + used;
        std::size_t oLeft = std::size_t(out.size() - used);
        const std::size_t result =
            input ? iconv(converter, &in, &inLeft, &o, &oLeft) : iconv(converter, nullptr, nullptr, &o, &oLeft);
        used = o - out.data();
        if (result != std::size_t(-1)) {
            out.resize(used);
            return true;
        }
        if (errno != E2BIG) {
            out.resize(used);
            return false;
        }
        out.resize(out.size() * 2);
    }
}

} // namespace

TCharsetEncoder::TCharsetEncoder(const QString &charset)
{
    const QString name = charset.toLower();
    if (name == QLatin1String("utf-8")) {
        fKind = TKind::Utf8;
        return;
    }
    if (name == QLatin1String("iso-8859-1") || name == QLatin1String("windows-1252")) {
        fKind = TKind::Western;
        return;
    }
    for (const TConverterName &converter : kConverters) {
        if (name != QLatin1String(converter.Charset))
            continue;
        const iconv_t to = iconv_open(converter.Converter, "UTF-8");
        const iconv_t from = iconv_open("UTF-8", converter.Converter);
        // Without the converter the page still says everything, in ASCII.
        if (to == kNoConverter || from == kNoConverter) {
            if (to != kNoConverter)
                iconv_close(to);
            if (from != kNoConverter)
                iconv_close(from);
            return;
        }
        fKind = TKind::Converter;
        fMisread = converter.Misread;
        fTo = to;
        fFrom = from;
        return;
    }
}

TCharsetEncoder::~TCharsetEncoder()
{
    if (fTo != kNoConverter)
        iconv_close(iconv_t(fTo));
    if (fFrom != kNoConverter)
        iconv_close(iconv_t(fFrom));
}

bool TCharsetEncoder::Holds(char32_t c)
{
    if (c < 0x80)
        return true;
    switch (fKind) {
    case TKind::Utf8:
        return true;
    case TKind::Western:
        return AnsiHolds(c);
    case TKind::Ascii:
        return false;
    case TKind::Converter:
        break;
    }
    const auto known = fHeld.constFind(c);
    if (known != fHeld.constEnd())
        return *known;
    const bool held = ConverterHolds(c);
    fHeld.insert(c, held);
    return held;
}

bool TCharsetEncoder::ConverterHolds(char32_t c)
{
    if (c == fMisread)
        return false;
    // Held when it comes back as itself: a converter may write a character
    // it lacks as a look-alike (the yen sign as a backslash), which would
    // change the text.
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    QByteArray bytes;
    iconv(iconv_t(fTo), nullptr, nullptr, nullptr, nullptr);
    if (!RunConverter(iconv_t(fTo), &utf8, bytes) || !RunConverter(iconv_t(fTo), nullptr, bytes))
        return false;
    QByteArray back;
    iconv(iconv_t(fFrom), nullptr, nullptr, nullptr, nullptr);
    if (!RunConverter(iconv_t(fFrom), &bytes, back) || !RunConverter(iconv_t(fFrom), nullptr, back))
        return false;
    return back == utf8;
}

QByteArray TCharsetEncoder::Encode(const QString &text)
{
    if (fKind == TKind::Utf8)
        return text.toUtf8();
    QString held;
    held.reserve(text.size());
    ForEachCharacter(text, [&](char32_t c, QStringView characters) {
        if (Holds(c))
            held += characters;
        else
            held += Reference(c);
    });
    switch (fKind) {
    case TKind::Western:
        return ToAnsi(held);
    case TKind::Ascii:
        return held.toLatin1();
    case TKind::Utf8:
    case TKind::Converter:
        break;
    }
    return Convert(held.toUtf8());
}

QByteArray TCharsetEncoder::Convert(const QByteArray &utf8)
{
    QByteArray out;
    iconv(iconv_t(fTo), nullptr, nullptr, nullptr, nullptr);
    // Every character was found held, so the conversion goes through; the
    // stateful charsets (iso-2022-jp) end in their initial state.
    if (RunConverter(iconv_t(fTo), &utf8, out) && RunConverter(iconv_t(fTo), nullptr, out))
        return out;
    // Should the converter still refuse, the text goes out in ASCII, which
    // says the same in every charset a page may name.
    QString ascii;
    ForEachCharacter(QString::fromUtf8(utf8), [&](char32_t c, QStringView characters) {
        if (c < 0x80)
            ascii += characters;
        else
            ascii += Reference(c);
    });
    return ascii.toLatin1();
}
