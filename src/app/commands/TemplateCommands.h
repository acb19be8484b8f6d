#pragma once

#include <QObject>

#include <functional>

class QComboBox;
class TDialogs;
class TProject;
class TProjectDocument;

// The colour templates on the "General" page: the list, applying the
// template chosen in it, saving the page colours under a name and deleting
// the selected template. The templates file is written through the atomic
// writer; when it cannot be written, an error names it and neither the
// file, the project's templates nor the list change.
class TTemplateCommands : public QObject
{
    Q_OBJECT

public:
    // templateFile gives the user's templates file.
    TTemplateCommands(QComboBox *combo, TProjectDocument &document, TDialogs &dialogs,
                      std::function<QString()> templateFile, QObject *parent = nullptr);

    // The list from the project's templates, the first selected (not
    // applied).
    void FillTemplateList();
    // The user chose the entry at index: its colours go into the project.
    void TemplateComboChange(int index);
    void SaveTemplateButtonClick();
    void DeleteTemplateButtonClick();

private:
    // Writes the holder's templates to the templates file and, when that
    // worked, gives them to the document; a failed write is reported and
    // changes nothing.
    bool StoreTemplates(TProject &holder);
    QComboBox *fCombo;
    TProjectDocument &fDocument;
    TDialogs &fDialogs;
    std::function<QString()> fTemplateFile;
};
