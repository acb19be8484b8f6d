#include "html/Utils.h"

#include "project/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

QString HtmlEscape(const QString &text)
{
    QString s = text;
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    s.replace(u'"', QLatin1String("&quot;"));
    s.replace(QLatin1String("\n\r"), QLatin1String("<br>"));
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(u'\n', QLatin1String("<br>"));
    s.replace(u'\r', QLatin1String("<br>"));
    return s;
}

QString EncodeEntities(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            result += QLatin1String("&quot;");
            break;
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString ColorToHtml(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor HtmlToColor(const QString &text)
{
    const qsizetype start = text.indexOf(u'#') + 1; // 0 when there is no "#"
    auto pair = [&](qsizetype offset) {
        const QString digits = text.mid(start + offset, 2);
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        // toUInt accepts a sign or a single digit; a colour pair does not.
        if (!ok || digits.size() != 2 || !digits.at(0).isLetterOrNumber() || !digits.at(1).isLetterOrNumber())
            throw EConvertError(QStringLiteral("'%1' is not a valid colour").arg(text));
        return value;
    };
    return pair(0) + 256 * pair(2) + 65536 * pair(4);
}

int StyleSetToCode(const TFontStyles &styles)
{
    return (styles.Bold ? 8 : 0) + (styles.Italic ? 4 : 0) + (styles.Underline ? 2 : 0) + (styles.StrikeOut ? 1 : 0);
}

TFontStyles StyleCodeToSet(int code)
{
    return TFontStyles{(code & 8) != 0, (code & 4) != 0, (code & 2) != 0, (code & 1) != 0};
}

QString WebSafeName(const QString &fileName)
{
    QString s = fileName;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
        else if (!((u >= u'0' && u <= u'9') || (u >= 95 && u <= 122) || u == u'.'))
            c = u'_';
    }
    const qsizetype dot = s.lastIndexOf(u'.');
    if (dot < 0)
        return s;
    QString base = s.left(dot);
    base.replace(u'.', u'_');
    return base + s.mid(dot);
}

QString UrlEncodeName(const QString &fileName)
{
    QString result;
    result.reserve(fileName.size());
    for (const QChar c : fileName) {
        const char16_t u = c.unicode();
        const bool plain = u == u'-' || u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') ||
                           (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (plain)
            result += c;
        else
            result += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
    }
    return result;
}

QString FileNameOf(const QString &path)
{
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

QString ToUrlPath(const QString &path)
{
    QString s = path;
    s.replace(u'\\', u'/');
    return s;
}

QString ServerUrl(const QString &serverPath)
{
    QString url = serverPath;
    if (!url.contains(QLatin1String("http://")) && !url.contains(QLatin1String("ftp://")) &&
        !url.contains(QLatin1String("https://")))
        url.prepend(QLatin1String("http://"));
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}

std::int64_t FileSizeOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return 0;
    return info.size();
}

void CopyFileOver(const QString &source, const QString &destination)
{
    if (!QFileInfo::exists(source))
        return;
    // Copying a file onto itself would truncate it before it is read: a movie
    // or picture that already lies in the target folder would be emptied.
    std::error_code error;
    if (std::filesystem::equivalent(QFile::encodeName(source).toStdString(),
                                    QFile::encodeName(destination).toStdString(), error))
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    if (QFileInfo::exists(destination)) {
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
    }
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw EFileError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw EFileError(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
    }
    if (!out.flush())
        throw EFileError(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
}

namespace {

// Windows-1252 characters 0x80-0x9F; 0 marks the five undefined codes.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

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
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = quint8(b);
        if (u >= 0x80 && u < 0xA0)
            text += QChar(kCp1252High[u - 0x80] != 0 ? kCp1252High[u - 0x80] : char16_t(u));
        else
            text += QChar(char16_t(u));
    }
    return text;
}
