#include "html/Utils.h"

#include "project/AtomicFile.h"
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
    TAtomicFile out(destination, TReadOnlyPolicy::Replace);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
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
