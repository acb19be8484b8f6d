/*
 * Carries out the window's project commands on a TProjectDocument, asking the user through
 * TDialogs and recording files in the recent list. Every path that makes or reads a project ends
 * in ShowNewProject, which loads the colour templates, refills the controls through the callback
 * and then clears the modified flag. Commands that would replace a modified project first ask the
 * save question, and a save that is cancelled or fails leaves the project where it is. The folder
 * projects were last opened from is kept in the user settings and offered by both the open and the
 * save dialog.
 */
#include "app/commands/ProjectCommands.h"

#include "app/dialogs/Dialogs.h"
#include "app/UserSettings.h"
#include "controls/MostRecentFiles.h"
#include "project/Errors.h"
#include "project/FileNames.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Settings key holding the last project folder, always stored with a trailing separator by
// WithSeparator.
const QString kLastOpenProjectDir = QStringLiteral("LastOpenProjectDir");

// An empty stored value, as on a first run, counts as missing, so the dialogs keep their own start
// folder.
bool FolderExists(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Adds the separator only when it is missing: "/home/u/photos" becomes "/home/u/photos/", while
// "/home/u/photos/" comes back unchanged.
QString WithSeparator(QString folder)
{
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

// The open dialog names the type in the plural and the save dialog in the singular; FileFilter
// drops the bracketed part of "All Files (*.*)" and turns "*.*" into "*", giving "All Files (*)".
QStringList ProjectFileFilters(bool open)
{
    return {FileFilter(open ? QStringLiteral("Lumafold Projects") : QStringLiteral("Lumafold Project"),
                       QStringLiteral("*.lfp")),
            FileFilter(QStringLiteral("All Files (*.*)"), QStringLiteral("*.*"))};
}

TProjectCommands::TProjectCommands(TProjectDocument &document, TDialogs &dialogs, TMostRecentFiles &recent,
                                   std::function<void()> writeProjectToControls, QObject *parent)
    : QObject(parent)
    , fDocument(document)
    , fDialogs(dialogs)
    , fRecent(recent)
    , fWriteProjectToControls(std::move(writeProjectToControls))
{}

// The templates are read into a scratch project, so a bad file only shows an error; the document
// then gets whatever templates the holder has after the attempt.
void TProjectCommands::LoadTemplates()
{
    TProject holder;
    try {
        holder.LoadTemplates(fTemplateFile);
    } catch (const EError &e) {
        fDialogs.ShowError(e.Message());
    }
    fDocument.SetColorTemplates(std::move(holder.ColorTemplates));
}

void TProjectCommands::ShowNewProject()
{
    LoadTemplates();
    // With no callback, only the templates are loaded and the flag is cleared.
    if (fWriteProjectToControls)
        fWriteProjectToControls();
    // Filling the controls reports changes; the project as shown is the one
    // just made or read.
    fDocument.SetModified(false);
    Q_EMIT projectShown();
}

// A start-up file that fails to open leaves the fresh default project shown behind the error box;
// a relative command-line path is made absolute first.
void TProjectCommands::Start(const QString &fileName)
{
    fDocument.New();
    ShowNewProject();
    if (!fileName.isEmpty())
        OpenFile(QFileInfo(fileName).absoluteFilePath());
}

void TProjectCommands::NewProject()
{
    if (fDocument.Modified()) {
        switch (fDialogs.AskSaveChanges(QStringLiteral("Current project is not saved. Do you want to save it?"))) {
        case TMessageButton::Save:
            // Cancelling the save dialog, or a save that fails, keeps the
            // project: the user asked for it to be saved, not dropped.
            if (SaveWithDialog() != TSaveResult::Saved)
                return;
            break;
        case TMessageButton::DontSave:
            break;
        // Cancel, or closing the box (which AskSaveChanges turns into Cancel), keeps the current
        // project.
        default:
            return;
        }
    }
    fDocument.New();
    ShowNewProject();
}

bool TProjectCommands::CloseProject()
{
    if (!fDocument.Modified())
        return true;
    // CloseProject and QueryClose differ only in their wording, and both answer true at once for
    // an unmodified project.
    return AskToSave(QStringLiteral("Current project is modified. Do you want to save it?"));
}

bool TProjectCommands::QueryClose()
{
    if (!fDocument.Modified())
        return true;
    return AskToSave(QStringLiteral("Project is modified. Do you want to save it?"));
}

bool TProjectCommands::AskToSave(const QString &question)
{
    switch (fDialogs.AskSaveChanges(question)) {
    case TMessageButton::Save:
        // SaveProject writes a titled project to its own file without asking and shows the dialog
        // only for an untitled one; only Saved lets the project go.
        return SaveProject() == TSaveResult::Saved;
    case TMessageButton::DontSave:
        return true;
    default:
        return false;
    }
}

void TProjectCommands::OpenProject()
{
    TFileDialogArgs args;
    args.Title = QStringLiteral("Open Project");
    args.Filters = ProjectFileFilters(true);
    args.DefaultSuffix = QStringLiteral("lfp");
    const QString last = ReadRegString(QString(), kLastOpenProjectDir, QString());
    if (FolderExists(last))
        args.Folder = last;
    // Each folder the user enters is stored at once, even when the dialog is then cancelled.
    args.FolderChanged = [](const QString &folder) {
        WriteRegString(QString(), kLastOpenProjectDir, WithSeparator(folder));
    };
    const QString fileName = fDialogs.OpenFileName(args);
    // A cancelled dialog gives an empty name; the isFile check also turns away a folder or a file
    // removed in the meantime.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // The save question comes only after a file has been chosen, so cancelling the file dialog
    // never asks it.
    if (!CloseProject())
        return;
    Open(fileName, true);
}

void TProjectCommands::OpenFile(const QString &fileName)
{
    Open(fileName, true);
}

// On failure, neither the recent list nor the stored folder changes.
bool TProjectCommands::Open(const QString &fileName, bool addToRecent)
{
    try {
        fDocument.Open(fileName);
    } catch (const EError &e) {
        // The document now holds a new default project.
        ShowNewProject();
        fDialogs.ShowError(e.Message());
        return false;
    }
    if (addToRecent)
        fRecent.AddFile(fileName);
    ShowNewProject();
    // The opened file's folder becomes the start of the next Open dialog: "/home/u/p/trip.lfp"
    // stores "/home/u/p/".
    WriteRegString(QString(), kLastOpenProjectDir, WithSeparator(QFileInfo(fileName).absolutePath()));
    Q_EMIT projectOpened();
    return true;
}

void TProjectCommands::Reopen(const QString &fileName)
{
    if (!CloseProject())
        return;
    // addToRecent is false, so reopening from the recent list does not add the file to it again.
    Open(fileName, false);
}

void TProjectCommands::RecentFileMissing(const QString &fileName)
{
    fDialogs.ShowError(QStringLiteral("File ") + QDir::toNativeSeparators(fileName) +
                       QStringLiteral(" doesn't exist!"));
}

TSaveResult TProjectCommands::SaveProject()
{
    // A project without a file name takes the Save As path, dialog included.
    if (fDocument.IsUntitled())
        return SaveWithDialog();
    try {
        fDocument.Save();
    } catch (const EError &e) {
        fDialogs.ShowError(e.Message());
        return TSaveResult::Failed;
    }
    Saved();
    return TSaveResult::Saved;
}

TSaveResult TProjectCommands::SaveProjectAs()
{
    return SaveWithDialog();
}

TSaveResult TProjectCommands::SaveWithDialog()
{
    TFileDialogArgs args;
    args.Title = fDocument.IsUntitled() ? QStringLiteral("Save Project") : QStringLiteral("Save Project As");
    args.Filters = ProjectFileFilters(false);
    args.DefaultSuffix = QStringLiteral("lfp");
    // Only a titled project is filled in with its own folder and full path; the title above is the
    // one difference between Save and Save As.
    if (fDocument.IsUntitled()) {
        // A never saved project has no folder of its own: offer the one
        // projects were last opened from, or the documents folder.
        const QString last = ReadRegString(QString(), kLastOpenProjectDir, QString());
        args.Folder = FolderExists(last) ? last : DocumentsFolder();
        args.FileName = UntitledProjectName;
    } else {
        args.Folder = QFileInfo(fDocument.FileName()).absolutePath();
        args.FileName = fDocument.FileName();
    }
    const QString fileName = fDialogs.SaveFileName(args);
    if (fileName.isEmpty())
        return TSaveResult::Cancelled;
    try {
        // The chosen name is made absolute before SaveAs, so the document is given a full path.
        fDocument.SaveAs(QFileInfo(fileName).absoluteFilePath());
    } catch (const EError &e) {
        fDialogs.ShowError(e.Message());
        return TSaveResult::Failed;
    }
    Saved();
    return TSaveResult::Saved;
}

// Every successful save, with or without the dialog, puts the document's file name into the recent
// list.
void TProjectCommands::Saved()
{
    fRecent.AddFile(fDocument.FileName());
}
