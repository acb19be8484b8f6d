// Reading and writing the project file (.lfp).

#include "project/AtomicFile.h"
#include "project/Base64.h"
#include "project/Errors.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"
#include "project/XmlFile.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

const QString kFilesGroup = QStringLiteral("Files");

// XML 1.0 cannot hold some characters a file name or a text may have
// (control characters other than tab and the line breaks, unpaired
// surrogates, U+FFFE, U+FFFF), not even as character references. A text
// holding one is written twice: as usual, where the XML writer puts U+FFFD in
// place of each (what a reader that knows nothing else sees), and exactly, in
// an attribute next to it: "<attribute>Escaped" for an attribute value,
// "Escaped" on the element for an element's text. There every such
// character and every "%" is "%" and the four hex digits of its UTF-16 code
// (so U+0001 is "%0001"); everything else is itself. Texts without such
// characters, all ordinary ones, are written as before.
const QString kEscaped = QStringLiteral("Escaped");

bool XmlCanHold(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

// The escaped form of the text, or an empty text when XML holds it as it is.
QString EscapedText(const QString &text)
{
    bool needed = false;
    for (qsizetype i = 0; i < text.size() && !needed; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else
            needed = !XmlCanHold(c.unicode());
    }
    if (!needed)
        return QString();
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c == u'%' || !XmlCanHold(c.unicode())) {
            out += QStringLiteral("%%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses EscapedText; throws EConvertError on a "%" without four hex
// digits.
QString UnescapedText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'%') {
            out += text.at(i);
            continue;
        }
        const QString digits = text.mid(i + 1, 4);
        const bool hex = digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](QChar d) {
                             return (d >= u'0' && d <= u'9') || (d >= u'A' && d <= u'F') || (d >= u'a' && d <= u'f');
                         });
        if (!hex)
            throw EConvertError(QStringLiteral("'%1' is not a valid escaped text").arg(text));
        out += QChar(char16_t(digits.toUInt(nullptr, 16)));
        i += 4;
    }
    return out;
}

void SetTextAttribute(TXmlNode &node, const QString &name, const QString &value)
{
    node.SetAttribute(name, value);
    if (const QString escaped = EscapedText(value); !escaped.isEmpty())
        node.SetAttribute(name + kEscaped, escaped);
}

// The text of an attribute (or, with an empty name, of the element): the
// exact escaped form when there is one.
QString ReadText(const TXmlNode &element, const QString &attribute)
{
    const QString escaped = attribute + kEscaped;
    if (element.HasAttribute(escaped))
        return UnescapedText(element.Attribute(escaped));
    return attribute.isEmpty() ? element.Text : element.Attribute(attribute);
}

// Runs a conversion; when it fails, the error names the element (the
// conversion itself names the value).
template<typename F> auto Converted(const QString &element, F convert)
{
    try {
        return convert();
    } catch (const EError &e) {
        throw EError(QStringLiteral("element %1: %2").arg(element, e.Message()));
    }
}

TXmlNode FileNode(const TFileInfo &info)
{
    TXmlNode node(QStringLiteral("ImageFile"));
    SetTextAttribute(node, QStringLiteral("FileName"), info.FileName);
    SetTextAttribute(node, QStringLiteral("Description"), info.Description);
    node.SetAttribute(QStringLiteral("Second"), QString::number(info.Second));
    node.SetAttribute(QStringLiteral("SS"), QString::number(int(info.SecondSettings)));
    node.SetAttribute(QStringLiteral("Rotate"), QString::number(info.Rotate));
    node.SetAttribute(QStringLiteral("FlipHorz"), info.FlipHorz ? QStringLiteral("1") : QStringLiteral("0"));
    node.SetAttribute(QStringLiteral("FlipVert"), info.FlipVert ? QStringLiteral("1") : QStringLiteral("0"));
    node.AddChild(QStringLiteral("RTFDescription"), StrToBase64(info.RTFDescription));
    return node;
}

TFileInfo ReadFileEntry(const TXmlNode &element)
{
    TFileInfo info;
    const auto attribute = [&](const char *name, auto convert) {
        const QString key = QLatin1String(name);
        if (!element.HasAttribute(key))
            return;
        try {
            convert(ReadText(element, key));
        } catch (const EError &e) {
            throw EError(QStringLiteral("attribute %1 of %2: %3").arg(key, element.Name, e.Message()));
        }
    };
    const auto toInt64 = [](const QString &value) {
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        return std::int64_t(n);
    };

    attribute("FileName", [&](const QString &v) { info.FileName = v; });
    attribute("Description", [&](const QString &v) { info.Description = v; });
    // Written with 64 bits, so read with 64 bits too: a second past 2^31 must
    // come back as it was written.
    attribute("Second", [&](const QString &v) { info.Second = toInt64(v); });
    attribute("SS", [&](const QString &v) { info.SecondSettings = TSecondSettings(StrToIntSetting(v)); });
    attribute("Rotate", [&](const QString &v) { info.Rotate = StrToIntSetting(v); });
    attribute("FlipHorz", [&](const QString &v) { info.FlipHorz = StrToIntSetting(v) != 0; });
    attribute("FlipVert", [&](const QString &v) { info.FlipVert = StrToIntSetting(v) != 0; });

    if (const TXmlNode *rtf = element.Child(u"RTFDescription")) {
        try {
            info.RTFDescription = Base64ToStr(rtf->Text);
        } catch (const EError &e) {
            throw EError(QStringLiteral("its long description (RTFDescription) is damaged: ") + e.Message());
        }
    }
    return info;
}

} // namespace

void TProject::Save()
{
    // A project read from a file without a version holds its bottom title in
    // the older scrambled form; turn it into the current form before the file
    // says version 1, or the title would not read back.
    if (Version == 0) {
        try {
            BottomTitle = EncBottomTitle(DecBottomTitle());
        } catch (const EError &) {
            // Not a scrambled title at all: keep it as it is.
        }
    }
    Version = 1;

    TXmlNode root(QStringLiteral("Project"));
    root.AddChild(QStringLiteral("Version"), QString::number(Version));
    TXmlNode *group = nullptr;
    for (const TSetting &s : ProjectSettings()) {
        const QString groupName = QLatin1String(s.Group);
        if (group == nullptr || group->Name != groupName)
            group = &root.AddChild(groupName);
        const QString value = s.Get(*this);
        TXmlNode &element = group->AddChild(QLatin1String(s.Element), value);
        if (const QString escaped = EscapedText(value); !escaped.isEmpty())
            element.SetAttribute(kEscaped, escaped);
        if (groupName == kFilesGroup && qstrcmp(s.Name, "LastDir") == 0) {
            TXmlNode &list = group->AddChild(QStringLiteral("FilesList"));
            for (const TFileInfo &info : FilesList)
                list.Children.push_back(FileNode(info));
        }
    }

    try {
        WriteFileAtomically(FileName, XmlDocumentBytes(root), TReadOnlyPolicy::Refuse);
    } catch (const EWriteError &e) {
        throw EFileError(
            QStringLiteral("Cannot save project %1: %2").arg(QDir::toNativeSeparators(FileName), e.Cause()));
    }
    fModified = false;
}

void TProject::SaveAs(const QString &fileName)
{
    FileName = fileName;
    Save();
}

void TProject::Open(const QString &fileName)
{
    FilesList.clear();
    FileName = fileName;

    try {
        // The file list is read entry by entry as the file is parsed, so a
        // project of many thousand files is not held twice.
        TXmlListReader list;
        list.Path = QStringList{kFilesGroup, QStringLiteral("FilesList")};
        list.Take = [this](const TXmlNode &entry) {
            try {
                FilesList.push_back(ReadFileEntry(entry));
            } catch (const EError &error) {
                // Which of thousands of entries, and which file it is.
                throw EError(
                    QStringLiteral("file entry %1 (%2): %3")
                        .arg(QString::number(FilesList.size() + 1), entry.Attribute(u"FileName"), error.Message()));
            }
        };
        const TXmlNode root = ReadXmlFile(fileName, list);

        // The first element of each name counts, looked up once.
        auto firstChildren = [](const TXmlNode &node) {
            QHash<QString, const TXmlNode *> children;
            for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
                children[it->Name] = &*it;
            return children;
        };
        const QHash<QString, const TXmlNode *> groups = firstChildren(root);

        const TXmlNode *version = groups.value(QStringLiteral("Version"));
        Version = version ? Converted(QStringLiteral("Version"), [&] { return StrToIntSetting(version->Text); }) : 0;

        // Projects from before automatic orientation keep their look: only an
        // explicit element turns it on.
        AutoOrient = false;
        // Photos keep their owner's whereabouts private unless the file says
        // otherwise, projects from before the setting too.
        RemoveGPS = true;

        QHash<QString, QHash<QString, const TXmlNode *>> elements;
        for (const TSetting &s : ProjectSettings()) {
            const QString groupName = QLatin1String(s.Group);
            const TXmlNode *group = groups.value(groupName);
            if (!group)
                continue;
            auto it = elements.find(groupName);
            if (it == elements.end())
                it = elements.insert(groupName, firstChildren(*group));
            const QString elementName = QLatin1String(s.Element);
            const TXmlNode *element = it->value(elementName);
            if (!element)
                continue;
            QString value = Converted(elementName, [&] { return ReadText(*element, QString()); });
            if (s.Flags & sfFolder)
                value.replace(u'\\', QDir::separator());
            Converted(elementName, [&] { s.Set(*this, value); });
        }
    } catch (const EError &e) {
        throw EFileError(
            QStringLiteral("Cannot open project %1: %2").arg(QDir::toNativeSeparators(fileName), e.Message()));
    }
    fModified = false;
}
