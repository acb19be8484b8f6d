#include "project/XmlFile.h"

#include "project/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

// ------------------------------------------------------------------ writing

namespace {

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Escapes text for element content (inAttribute false) or a double-quoted
// attribute value.
QString Escaped(const QString &text, bool inAttribute)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += inAttribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case u'\r':
            // A raw CR would be folded into the following LF by any reader.
            out += QLatin1String("&#13;");
            break;
        case u'\n':
            // Attribute values have their line breaks and tabs turned into
            // spaces by the reader unless they are references.
            out += inAttribute ? QLatin1String("&#10;") : QLatin1String("\n");
            break;
        case u'\t':
            out += inAttribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        default:
            out += IsXmlChar(c.unicode()) && !c.isSurrogate() ? c : QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

void WriteNode(QString &out, const TXmlNode &node, int level)
{
    const QString indent(level * 2, u' ');
    out += indent + u'<' + node.Name;
    for (const auto &[name, value] : node.Attributes)
        out += u' ' + name + QLatin1String("=\"") + Escaped(value, true) + u'"';
    if (!node.Children.empty()) {
        out += QLatin1String(">\n");
        for (const TXmlNode &child : node.Children)
            WriteNode(out, child, level + 1);
        out += indent + QLatin1String("</") + node.Name + QLatin1String(">\n");
    } else if (!node.Text.isEmpty()) {
        out += u'>' + Escaped(node.Text, false) + QLatin1String("</") + node.Name + QLatin1String(">\n");
    } else {
        out += QLatin1String("/>\n");
    }
}

} // namespace

QByteArray XmlDocumentBytes(const TXmlNode &root)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    WriteNode(out, root, 0);
    return out.toUtf8();
}

// ------------------------------------------------------------------ reading

QDomDocument ParseXml(const QByteArray &data)
{
    // QDomDocument::setContent drops text that is only white space, which
    // would turn a setting of " " into an empty one; build the tree here.
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    QDomDocument doc;
    QDomElement current; // null outside the root
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QDomElement element = doc.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                element.setAttribute(a.qualifiedName().toString(), a.value().toString());
            if (current.isNull())
                doc.appendChild(element);
            else
                current.appendChild(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode().toElement();
            break;
        case QXmlStreamReader::Characters:
            // Only the text inside elements matters; the prolog's white space
            // has no place in the tree.
            if (!current.isNull())
                current.appendChild(reader.isCDATA() ? QDomNode(doc.createCDATASection(reader.text().toString()))
                                                     : QDomNode(doc.createTextNode(reader.text().toString())));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw EError(QStringLiteral("line %1, column %2: %3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString()));
    if (doc.documentElement().isNull())
        throw EError(QStringLiteral("the file holds no XML element"));
    return doc;
}

QDomDocument ReadXmlFile(const QString &fileName)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir())
        throw EError(QStringLiteral("Is a folder"));
    if (!file.open(QIODevice::ReadOnly))
        throw EError(file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EError(file.errorString());
    return ParseXml(data);
}
