#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TDialogs;
class TMostRecentFiles;
class TProjectDocument;

// How a save through the window ended.
enum class TSaveResult { Saved, Cancelled, Failed };

// The project commands of the window: New, Open, Reopen, Save, Save As and
// the unsaved-changes checks before a project is replaced or the window
// closes. Errors are shown in a box naming the file and the cause; a
// project is never dropped because saving it failed or was cancelled.
class TProjectCommands : public QObject
{
    Q_OBJECT

public:
    // writeProjectToControls fills the window from the document's project
    // (the commands clear the modified flag afterwards).
    TProjectCommands(TProjectDocument &document, TDialogs &dialogs, TMostRecentFiles &recent,
                     std::function<void()> writeProjectToControls, QObject *parent = nullptr);

    // The colour templates file every new or opened project loads.
    void SetTemplateFile(const QString &fileName) { fTemplateFile = fileName; }
    const QString &TemplateFile() const { return fTemplateFile; }

    // Start-up: a new project without asking; then fileName, when given, is
    // opened as Open Project opens it.
    void Start(const QString &fileName = QString());

    void NewProject();
    void OpenProject();
    // Open Project for a chosen file, without the unsaved-changes check.
    void OpenFile(const QString &fileName);
    // A click on a recent project whose file exists.
    void Reopen(const QString &fileName);
    // A click on a recent project whose file is gone.
    void RecentFileMissing(const QString &fileName);
    // Save Project: a project never saved asks for its file name.
    TSaveResult SaveProject();
    TSaveResult SaveProjectAs();

    // Before Open and Reopen: asks to save a modified project (Save, Don't
    // Save, Cancel). False when the project is to stay.
    bool CloseProject();
    // Before the window closes: the same question. False when the window is
    // to stay open.
    bool QueryClose();

Q_SIGNALS:
    // A project was opened (Open, Reopen, the command line): the window
    // selects and shows its first file.
    void projectOpened();
    // A new or opened project is shown, unmodified: undo starts afresh.
    void projectShown();

private:
    bool Open(const QString &fileName, bool addToRecent);
    // Asks the unsaved-changes question; true when the project may go
    // (saved, or the user chose not to save).
    bool AskToSave(const QString &question);
    void LoadTemplates();
    void ShowNewProject();
    // Asks for a file name (filled in with the project's) and saves there.
    TSaveResult SaveWithDialog();
    void Saved();

    TProjectDocument &fDocument;
    TDialogs &fDialogs;
    TMostRecentFiles &fRecent;
    std::function<void()> fWriteProjectToControls;
    QString fTemplateFile;
};

// "Lumafold Projects (*.lfp)", "All Files (*)" and the like.
QStringList ProjectFileFilters(bool open);
