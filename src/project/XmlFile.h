#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// Reading and writing the program's XML files (projects, colour templates).
//
// Documents are read into and written from a tree of TXmlNode: reading it
// takes time and memory in proportion to the file, and writing keeps the
// attributes in the order the files give them.

// An element. When read, Text is the character data directly inside it (the
// text of child elements is theirs); when written it holds either text or
// child elements.
struct TXmlNode
{
    QString Name;
    QList<std::pair<QString, QString>> Attributes; // written in this order
    QString Text;
    std::vector<TXmlNode> Children;

    explicit TXmlNode(QString name, QString text = QString())
        : Name(std::move(name))
        , Text(std::move(text))
    {}

    TXmlNode &AddChild(const QString &name, const QString &text = QString())
    {
        return Children.emplace_back(name, text);
    }
    void SetAttribute(const QString &name, const QString &value) { Attributes.append({name, value}); }

    // The first child element of that name, or nullptr.
    const TXmlNode *Child(QAnyStringView name) const;
    bool HasAttribute(QAnyStringView name) const;
    // The value of the attribute, or an empty text when there is none.
    QString Attribute(QAnyStringView name) const;
};

// The whole document: the declaration <?xml version="1.0" encoding="UTF-8"?>,
// then the root, each element on its own line, indented by two spaces per
// level. Tabs and line breaks in values are written as character references
// so they come back as they were; characters XML 1.0 cannot hold at all
// (control characters, unpaired surrogates, U+FFFE, U+FFFF) become U+FFFD, so
// the file always stays readable.
QByteArray XmlDocumentBytes(const TXmlNode &root);

// The program's files nest a few levels and stay far below this size; a file
// beyond either is refused before it can cost much time or memory.
inline constexpr int MaxXmlDepth = 64;
inline constexpr qint64 MaxXmlFileSize = qint64(256) * 1024 * 1024;

// A long list read one item at a time, so that it never stands in memory
// twice: the child elements of the element at Path (element names below the
// root, each the first of its name in its parent) are handed to Take as each
// one ends and are left out of the tree. What Take throws ends the reading.
struct TXmlListReader
{
    QStringList Path;
    std::function<void(const TXmlNode &item)> Take;
};

// Reads and parses a whole file into its root element. White space is kept
// as it is, also in elements that hold nothing else. Throws EError with the
// cause (the file error, the parser's message with line and column, a file
// larger than MaxXmlFileSize or nested deeper than MaxXmlDepth); the caller
// adds the file name.
TXmlNode ReadXmlFile(const QString &fileName, const TXmlListReader &list = {});
TXmlNode ParseXml(const QByteArray &data, const TXmlListReader &list = {});
