/*
 * Shared helpers for page building: two HTML escapers, a percent-encoding core used by two URL
 * name encoders and a folder-path encoder, and a file-name normalizer. It also tests whether a
 * character may appear in HTML, completes server URLs, reads file sizes and copies files.
 * HtmlEscape is for display text and turns line breaks into <br>; EncodeEntities only replaces the
 * four markup characters, for attribute values. CopyFileOver writes through a TAtomicFile,
 * committing only after the whole source has been read.
 */
#include "html/Utils.h"

#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

QString HtmlEscape(const QString &text)
{
    QString s = text;
    // "&" must be replaced first; otherwise the "&" of the entities added below would be escaped
    // again.
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    s.replace(u'"', QLatin1String("&quot;"));
    // The two-character pairs are replaced before the single characters, so that each pair gives
    // one <br>. For example, "a\r\nb" becomes "a<br>b", while "a\n\nb" becomes "a<br><br>b".
    s.replace(QLatin1String("\n\r"), QLatin1String("<br>"));
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(u'\n', QLatin1String("<br>"));
    s.replace(u'\r', QLatin1String("<br>"));
    return s;
}

// All replacements happen in one pass, so their order does not matter. Line breaks and the
// apostrophe pass through unchanged.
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

// A–Z is lowercased; digits, code points 95–122 (the underscore, the backquote and a–z) and dots
// are kept; every other UTF-16 unit becomes "_". Then every dot except the last becomes "_". For
// example, "My Photo.v2.JPG" becomes "my_photo_v2.jpg".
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

namespace {

// Appends the %XX escapes of the UTF-8 bytes of text.
void AppendPercentEscapes(QString &out, QStringView text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Each UTF-8 byte becomes one uppercase %XX. For example, "é" becomes "%C3%A9".
    for (const char byte : text.toUtf8()) {
        const auto b = quint8(byte);
        out += u'%';
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 15]);
    }
}

// Escapes every character for which escape(c) holds; a surrogate pair is
// one character.
template<typename Escape> QString PercentEncoded(const QString &text, Escape escape)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid surrogate pair is always escaped, as the four bytes of its one code point,
        // whatever escape says. A lone surrogate is passed to escape like any other unit.
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (length == 1 && !escape(text.at(i).unicode()))
            result += text.at(i);
        else
            AppendPercentEscapes(result, QStringView(text).mid(i, length));
        i += length - 1;
    }
    return result;
}

} // namespace

QString UrlEncodeName(const QString &fileName)
{
    // Only letters, digits, "-", "." and "_" are kept, so a space becomes %20 and "~" becomes %7E.
    return PercentEncoded(fileName, [](char16_t u) {
        const bool plain = u == u'-' || u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') ||
                           (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        return !plain;
    });
}

QString UrlPathName(const QString &fileName)
{
    return PercentEncoded(fileName, [](char16_t u) {
        // Besides, the characters a browser escapes itself in a path (the
        // quote, angle brackets, backquote and braces), so the link is valid
        // as written and a quote cannot end its attribute.
        return u <= u' ' || u >= 0x7F || u == u'%' || u == u'#' || u == u'?' || u == u':' || u == u'\\' || u == u'/' ||
               u == u'"' || u == u'<' || u == u'>' || u == u'`' || u == u'{' || u == u'}';
    });
}

QString UrlFolderPath(const QString &folder)
{
    // The separators are kept while each segment is encoded, so "sub\\my pics" becomes
    // "sub/my%20pics". Empty segments, such as the one before a leading slash, stay empty.
    QStringList segments = ToUrlPath(folder).split(u'/');
    for (QString &segment : segments)
        segment = UrlPathName(segment);
    return segments.join(u'/');
}

bool IsHtmlForbidden(char32_t c)
{
    // Control characters are forbidden except tab, LF, FF and CR. Also forbidden are DEL and the
    // C1 controls, surrogates, U+FDD0–U+FDEF, and any code point ending in FFFE or FFFF in any
    // plane.
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\f' && c != u'\r';
    if (c >= 0x7F && c <= 0x9F)
        return true;
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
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
    // The scheme check looks anywhere in the text, not only at its start.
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
    // A missing path and a directory both give 0, just as an empty file does.
    if (!info.exists() || !info.isFile())
        return 0;
    return info.size();
}

void CopyFileOver(const QString &source, const QString &destination)
{
    // A missing source is skipped silently, with no error.
    if (!QFileInfo::exists(source))
        return;
    // Copying a file onto itself would truncate it before it is read: a movie
    // or picture that already lies in the target folder would be emptied.
    std::error_code error;
    // If the destination does not exist yet, equivalent reports an error through error instead of
    // throwing, returns false, and the copy goes ahead.
    if (std::filesystem::equivalent(QFile::encodeName(source).toStdString(),
                                    QFile::encodeName(destination).toStdString(), error))
        return;
    QFile in(source);
    QString why;
    if (!OpenRegularFile(in, &why))
        throw EFileError(QStringLiteral("Cannot read %1: %2").arg(source, why));
    TAtomicFile out(destination, TReadOnlyPolicy::Replace);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // The source is read in 256 KiB chunks. A read error throws with the source's name before
    // Commit is reached.
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            throw EFileError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        out.Write(buffer.constData(), n);
    }
    out.Commit();
}
