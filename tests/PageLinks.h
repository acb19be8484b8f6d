#pragma once

// Reading generated pages as a browser does: their text by the page's own
// encoding, and the links they hold, checked against the gallery folder.

#include "project/Texts.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

// The text of a page as a browser reads it: by its byte-order mark, else by
// the charset it declares (utf-8, or Windows-1252 for the Western names);
// CR LF and CR are line feeds.
inline QString DecodedPage(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else if (bytes.contains("charset=utf-8"))
        text = QString::fromUtf8(bytes);
    else
        text = FromAnsi(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// An attribute value with its character references decoded.
inline QString WithoutReferences(const QString &value)
{
    static const QRegularExpression reference(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|amp|lt|gt|quot);"));
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += value.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1String("#x")))
            result += QString::fromUcs4(std::u32string(1, char32_t(name.mid(2).toUInt(nullptr, 16))).data(), 1);
        else if (name.startsWith(u'#'))
            result += QString::fromUcs4(std::u32string(1, char32_t(name.mid(1).toUInt())).data(), 1);
        else
            result += name == QLatin1String("amp")  ? QStringLiteral("&")
                      : name == QLatin1String("lt") ? QStringLiteral("<")
                      : name == QLatin1String("gt") ? QStringLiteral(">")
                                                    : QStringLiteral("\"");
        last = m.capturedEnd();
    }
    return result + value.mid(last);
}

// The links of a page as written: every href and src attribute, and the
// addresses of a slideshow's script list. Addresses elsewhere (with a
// scheme), script links and empty ones are left out.
inline QStringList PageLinks(const QString &text)
{
    QStringList links;
    static const QRegularExpression attribute(QStringLiteral("(?:href|src|value)=\"([^\"]*)\""));
    for (auto it = attribute.globalMatch(text); it.hasNext();)
        links << WithoutReferences(it.next().captured(1));
    const qsizetype list = text.indexOf(QLatin1String("src = ["));
    if (list >= 0) {
        const QString script = text.mid(list, text.indexOf(QLatin1String("];"), list) - list);
        static const QRegularExpression item(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        for (auto it = item.globalMatch(script); it.hasNext();) {
            QString link = it.next().captured(1);
            link.replace(QLatin1String("\\'"), QLatin1String("'"));
            link.replace(QLatin1String("\\\""), QLatin1String("\""));
            link.replace(QLatin1String("\\\\"), QLatin1String("\\"));
            links << link;
        }
    }
    QStringList result;
    for (const QString &link : std::as_const(links)) {
        if (link.isEmpty() || link.contains(QLatin1String("://")) || link.startsWith(QLatin1String("javascript:")) ||
            link == QLatin1String("True") || link == QLatin1String("5"))
            continue;
        result << link;
    }
    return result;
}

// What is wrong with a relative link of a page in folder, or an empty text:
// it must be a valid URL path that names an existing file once decoded as
// UTF-8.
inline QString LinkProblem(const QString &link, const QString &folder)
{
    // Printable ASCII but for "#", "%", ":", "?" and "\\" (which browsers
    // read as "/"), and escapes.
    static const QRegularExpression valid(
        QStringLiteral("^(?:[!\"$&'()*+,\\-./0-9;<=>@A-Z\\[\\]^_`a-z{|}~]|%[0-9A-F]{2})*$"));
    if (!valid.match(link).hasMatch())
        return QStringLiteral("not a valid link: ") + link;
    const QString path = QUrl::fromPercentEncoding(link.toLatin1());
    if (!QFileInfo::exists(QDir(folder).filePath(path)))
        return QStringLiteral("names no file: ") + link + QStringLiteral(" (") + path + u')';
    return {};
}
