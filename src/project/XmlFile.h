#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

// Reading and writing the program's XML files (projects, colour templates).
//
// Documents are read into a QDomDocument. They are written from a tree of
// TXmlNode instead, because QDom writes attributes in hash order and the
// files give theirs in a fixed order.

// An element to be written. It holds either text or child elements.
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
};

// The whole document: the declaration <?xml version="1.0" encoding="UTF-8"?>,
// then the root, each element on its own line, indented by two spaces per
// level. Tabs and line breaks in values are written as character references
// so they come back as they were; characters XML 1.0 cannot hold at all
// (control characters, unpaired surrogates, U+FFFE, U+FFFF) become U+FFFD, so
// the file always stays readable.
QByteArray XmlDocumentBytes(const TXmlNode &root);

// Reads and parses a whole file. White space is kept as it is, also in
// elements that hold nothing else. Throws EError with the cause (the file
// error, or the parser's message with line and column); the caller adds the
// file name.
QDomDocument ReadXmlFile(const QString &fileName);
QDomDocument ParseXml(const QByteArray &data);
