// The colour templates file (templates.dat) and applying templates.

#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/Project.h"
#include "project/XmlFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The elements of one template and the field each attribute carries, in the
// order they are written.
struct TColorAttribute
{
    // The child element a template keeps this colour in; two rows may share one element.
    const char *Element;
    const char *Attribute;
    // A pointer to member, so ReadTemplate and TemplateNode reach the same QString of a
    // TColorTemplate through this one table with t.*Field.
    QString TColorTemplate::*Field;
};

// The two TableHeader rows must stay next to each other: TemplateNode merges only consecutive rows
// with the same element into one element.
const TColorAttribute kColorAttributes[] = {
    {"Background", "Color", &TColorTemplate::BackColor},
    {"Text", "Color", &TColorTemplate::TextColor},
    {"Link", "Color", &TColorTemplate::LinkColor},
    {"ActiveLink", "Color", &TColorTemplate::ActiveLinkColor},
    {"VisitedLink", "Color", &TColorTemplate::VisitedLinkColor},
    {"Hover", "Color", &TColorTemplate::HoverColor},
    {"DropShadow", "Color", &TColorTemplate::DropShadowColor},
    {"TableBorder", "Color", &TColorTemplate::BorderColor},
    {"TableHeader", "Color", &TColorTemplate::TableHeaderTextColor},
    {"TableHeader", "BackColor", &TColorTemplate::TableHeaderBackColor},
};

// A missing child element or attribute leaves that colour as a default-constructed TColorTemplate
// has it, and the other colours are still read.
TColorTemplate ReadTemplate(const TXmlNode &element)
{
    TColorTemplate t;
    t.Name = element.Attribute(u"Name");
    for (const TColorAttribute &a : kColorAttributes) {
        if (const TXmlNode *child = element.Child(QLatin1String(a.Element)))
            t.*a.Field = child->Attribute(QLatin1String(a.Attribute));
    }
    return t;
}

TXmlNode TemplateNode(const TColorTemplate &t)
{
    TXmlNode node(QStringLiteral("Template"));
    node.SetAttribute(QStringLiteral("Name"), t.Name);
    for (const TColorAttribute &a : kColorAttributes) {
        const QString element = QLatin1String(a.Element);
        // A new element is started only when the name differs from the last child's, so the second
        // TableHeader row adds BackColor to the element the first row made: <TableHeader
        // Color=".." BackColor=".."/>.
        if (node.Children.empty() || node.Children.back().Name != element)
            node.AddChild(element);
        node.Children.back().SetAttribute(QLatin1String(a.Attribute), t.*a.Field);
    }
    return node;
}

} // namespace

// The list is cleared first, so a missing file leaves no templates rather than the old ones.
void TProject::LoadTemplates(const QString &fileName)
{
    ColorTemplates.clear();
    if (!QFileInfo::exists(fileName))
        return;
    try {
        const TXmlNode root = ReadXmlFile(fileName);
        for (const TXmlNode &e : root.Children) {
            // Elements other than Template, and templates without child elements, are skipped.
            if (e.Name == QLatin1String("Template") && !e.Children.empty())
                ColorTemplates.push_back(ReadTemplate(e));
        }
    } catch (const EError &e) {
        // Any EError from reading or parsing is thrown again as an EFileError whose message names
        // the file.
        throw EFileError(
            QStringLiteral("Cannot read color templates %1: %2").arg(QDir::toNativeSeparators(fileName), e.Message()));
    }
}

// The save depends on reading the existing file first; its root name and attributes are kept, and
// all of its old children are dropped.
void TProject::SaveTemplates(const QString &fileName) const
{
    try {
        // The file is rewritten, not created: it keeps its root element with
        // the root's attributes, and only the templates are replaced.
        const TXmlNode oldRoot = ReadXmlFile(fileName);
        TXmlNode root(oldRoot.Name);
        root.Attributes = oldRoot.Attributes;
        for (const TColorTemplate &t : ColorTemplates)
            root.Children.push_back(TemplateNode(t));
        WriteFileAtomically(fileName, XmlDocumentBytes(root), TReadOnlyPolicy::Refuse, TLinkPolicy::Follow);
    } catch (const EWriteError &e) {
        throw EFileError(
            QStringLiteral("Cannot save color templates %1: %2").arg(QDir::toNativeSeparators(fileName), e.Cause()));
    } catch (const EError &e) {
        throw EFileError(
            QStringLiteral("Cannot save color templates %1: %2").arg(QDir::toNativeSeparators(fileName), e.Message()));
    }
}

// The first template whose name matches regardless of case wins; with no match the project's
// colours stay as they are.
void TProject::LoadTemplate(const QString &templateName)
{
    const auto it = std::find_if(ColorTemplates.begin(), ColorTemplates.end(), [&](const TColorTemplate &t) {
        return t.Name.compare(templateName, Qt::CaseInsensitive) == 0;
    });
    if (it == ColorTemplates.end())
        return;
    BorderColor = it->BorderColor;
    TableHeaderBackColor = it->TableHeaderBackColor;
    TableHeaderTextColor = it->TableHeaderTextColor;
    LinkColor = it->LinkColor;
    ActiveLinkColor = it->ActiveLinkColor;
    VisitedLinkColor = it->VisitedLinkColor;
    HoverColor = it->HoverColor;
    BackColor = it->BackColor;
    TextColor = it->TextColor;
    DropShadowColor = it->DropShadowColor;
}
