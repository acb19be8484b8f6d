#include "project/XmlFile.h"

#include "project/RegularFile.h"

#include "project/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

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

const TXmlNode *TXmlNode::Child(QAnyStringView name) const
{
    for (const TXmlNode &child : Children) {
        if (QAnyStringView::equal(child.Name, name))
            return &child;
    }
    return nullptr;
}

bool TXmlNode::HasAttribute(QAnyStringView name) const
{
    return std::any_of(Attributes.begin(), Attributes.end(),
                       [&](const auto &a) { return QAnyStringView::equal(a.first, name); });
}

QString TXmlNode::Attribute(QAnyStringView name) const
{
    for (const auto &[key, value] : Attributes) {
        if (QAnyStringView::equal(key, name))
            return value;
    }
    return QString();
}

namespace {

QString TooLarge()
{
    return QStringLiteral("the file is larger than %1 MB, which no file of this kind is")
        .arg(MaxXmlFileSize / (1024 * 1024));
}

} // namespace

namespace {

// Reading from a device lets the reader decode a block at a time instead of
// the whole file at once.
TXmlNode Parse(QIODevice &device, const TXmlListReader &list)
{
    QXmlStreamReader reader(&device);
    reader.setNamespaceProcessing(false);
    auto failure = [&reader](const QString &cause) {
        return EError(
            QStringLiteral("line %1, column %2: %3").arg(reader.lineNumber()).arg(reader.columnNumber()).arg(cause));
    };

    // The open elements from the root down. Only the innermost one gains
    // children, so the pointers to the others stay valid.
    struct TOpen
    {
        TXmlNode *Node;
        // On the list's path: the root, and elements named as the path says
        // that are the first of their name in an element on the path.
        bool OnPath;
        QSet<QString> ChildNames; // kept for elements on the path only
    };
    std::optional<TXmlNode> root;
    std::vector<TOpen> open;
    const qsizetype listDepth = list.Take ? list.Path.size() : -1;
    // Element and attribute names repeat thousands of times; each is held
    // once and shared.
    QHash<QString, QString> names;
    auto shared = [&names](QStringView name) {
        auto it = names.constFind(name.toString());
        if (it == names.constEnd())
            it = names.insert(name.toString(), name.toString());
        return *it;
    };

    while (!reader.atEnd()) {
        // A device that keeps giving (a special file) ends here too.
        if (reader.characterOffset() > MaxXmlFileSize)
            throw EError(TooLarge());
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const qsizetype depth = qsizetype(open.size());
            if (depth >= MaxXmlDepth)
                throw failure(QStringLiteral("the elements nest more than %1 levels deep").arg(MaxXmlDepth));
            TXmlNode node(shared(reader.qualifiedName()));
            const QXmlStreamAttributes attributes = reader.attributes();
            node.Attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute &a : attributes)
                node.Attributes.append({shared(a.qualifiedName()), a.value().toString()});
            if (open.empty()) {
                root.emplace(std::move(node));
                open.push_back({&*root, true, {}});
                break;
            }
            TOpen &parent = open.back();
            bool onPath = false;
            if (parent.OnPath && depth <= listDepth) {
                onPath = node.Name == list.Path.at(depth - 1) && !parent.ChildNames.contains(node.Name);
                parent.ChildNames.insert(node.Name);
            }
            parent.Node->Children.push_back(std::move(node));
            open.push_back({&parent.Node->Children.back(), onPath, {}});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.empty())
                break;
            open.pop_back();
            if (!open.empty() && open.back().OnPath && qsizetype(open.size()) == listDepth + 1) {
                // An item of the list: handed over, then dropped.
                std::vector<TXmlNode> &items = open.back().Node->Children;
                list.Take(items.back());
                items.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            // Only the text inside elements matters; the prolog's white space
            // has no place in the tree.
            if (!open.empty())
                open.back().Node->Text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw failure(reader.errorString());
    if (!root)
        throw EError(QStringLiteral("the file holds no XML element"));
    return std::move(*root);
}

} // namespace

TXmlNode ParseXml(const QByteArray &data, const TXmlListReader &list)
{
    if (data.size() > MaxXmlFileSize)
        throw EError(TooLarge());
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return Parse(buffer, list);
}

TXmlNode ReadXmlFile(const QString &fileName, const TXmlListReader &list)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir())
        throw EError(QStringLiteral("Is a folder"));
    QString why;
    if (!OpenRegularFile(file, &why))
        throw EError(why);
    if (file.size() > MaxXmlFileSize)
        throw EError(TooLarge());
    try {
        TXmlNode root = Parse(file, list);
        if (file.error() == QFileDevice::NoError)
            return root;
    } catch (const EError &) {
        // A read error looks like the end of the file to the parser; say
        // what really happened.
        if (file.error() == QFileDevice::NoError)
            throw;
    }
    throw EError(file.errorString());
}
