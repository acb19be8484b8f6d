#include "app/commands/TemplateCommands.h"

#include "app/dialogs/Dialogs.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"

#include <QComboBox>

namespace {

// A project holding only the colours and the templates: what saving and
// deleting a template work on, so a failed write changes nothing.
TProject ColoursOf(const TProject &p)
{
    TProject holder;
    holder.BorderColor = p.BorderColor;
    holder.TableHeaderBackColor = p.TableHeaderBackColor;
    holder.TableHeaderTextColor = p.TableHeaderTextColor;
    holder.LinkColor = p.LinkColor;
    holder.ActiveLinkColor = p.ActiveLinkColor;
    holder.VisitedLinkColor = p.VisitedLinkColor;
    holder.HoverColor = p.HoverColor;
    holder.BackColor = p.BackColor;
    holder.TextColor = p.TextColor;
    holder.DropShadowColor = p.DropShadowColor;
    holder.ColorTemplates = p.ColorTemplates;
    return holder;
}

int FindName(const QComboBox *combo, const QString &name)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

TTemplateCommands::TTemplateCommands(QComboBox *combo, TProjectDocument &document, TDialogs &dialogs,
                                     std::function<QString()> templateFile, QObject *parent)
    : QObject(parent)
    , fCombo(combo)
    , fDocument(document)
    , fDialogs(dialogs)
    , fTemplateFile(std::move(templateFile))
{
    // The user's choice only: filling and selecting from code applies
    // nothing.
    connect(fCombo, &QComboBox::activated, this, &TTemplateCommands::TemplateComboChange);
}

void TTemplateCommands::FillTemplateList()
{
    fCombo->clear();
    for (const TColorTemplate &t : fDocument.Project().ColorTemplates)
        fCombo->addItem(t.Name);
    if (fCombo->count() > 0)
        fCombo->setCurrentIndex(0);
}

void TTemplateCommands::TemplateComboChange(int index)
{
    if (index < 0 || index >= fCombo->count())
        return;
    // The colours that change are shown by their controls and the
    // thumbnail preview. The background and drop shadow colours are drawn
    // into the thumbnails, so a template always makes them out of date.
    fDocument.LoadTemplate(fCombo->itemText(index));
    fDocument.ThumbsChanged();
}

void TTemplateCommands::SaveTemplateButtonClick()
{
    const std::optional<QString> name =
        fDialogs.InputText(QStringLiteral("Save color template"), QStringLiteral("Enter template name:"), QString());
    if (!name)
        return;
    TProject holder = ColoursOf(fDocument.Project());
    if (!holder.SaveTemplate(*name, [this](const QString &question) { return fDialogs.AskYesNo(question); }))
        return;
    if (!StoreTemplates(holder))
        return;
    int index = FindName(fCombo, *name);
    if (index < 0) {
        fCombo->addItem(*name);
        index = fCombo->count() - 1;
    }
    fCombo->setCurrentIndex(index);
}

bool TTemplateCommands::StoreTemplates(TProject &holder)
{
    try {
        holder.SaveTemplates(fTemplateFile());
    } catch (const EError &e) {
        fDialogs.ShowError(e.Message());
        return false;
    }
    fDocument.SetColorTemplates(std::move(holder.ColorTemplates));
    return true;
}

void TTemplateCommands::DeleteTemplateButtonClick()
{
    const int index = fCombo->currentIndex();
    const std::vector<TColorTemplate> &templates = fDocument.Project().ColorTemplates;
    if (index < 0 || index >= int(templates.size()))
        return;
    if (!fDialogs.AskYesNo(QStringLiteral("Do you want to delete color template \"") + templates[size_t(index)].Name +
                           QStringLiteral("\" ?")))
        return;
    TProject holder = ColoursOf(fDocument.Project());
    holder.ColorTemplates.erase(holder.ColorTemplates.begin() + index);
    if (!StoreTemplates(holder))
        return;
    fCombo->removeItem(index);
    // The entry before it, else the new first one, else none.
    fCombo->setCurrentIndex(index > 0 ? index - 1 : (fCombo->count() > 0 ? 0 : -1));
}
