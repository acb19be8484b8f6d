#pragma once

#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The project as undo keeps it: everything the user edits, the built flags
// as they were, and which build came last when it was taken.
struct TProjectState
{
    TProject Project;
    bool ImagesBuilt = false;
    bool ThumbsBuilt = false;
    quint64 Builds = 0;
};

// One change the user made, as one step of undo: the project before and
// after it. Steps with the same merge key made one after another are one
// step (typing in one box); -1 never merges.
struct TProjectEdit
{
    QString Text;
    int MergeKey = -1;
    std::shared_ptr<const TProjectState> Before;
    std::shared_ptr<const TProjectState> After;
};

// The open project and everything known about it: its file, whether it has
// unsaved changes, and whether the built images and thumbnails still match
// it. Every change goes through the document, which normalises settings as
// the settings table says, keeps the modified and built flags, and signals
// what changed, so views listen instead of polling. Lives on one thread.
class TProjectDocument : public QObject
{
    Q_OBJECT

public:
    explicit TProjectDocument(QObject *parent = nullptr);
    ~TProjectDocument() override;

    const TProject &Project() const { return *fProject; }

    // --- the project as a whole; each signals projectReplaced ---
    // A new project with every default; not modified, nothing built.
    void New();
    // Reads fileName. Throws EFileError naming the file and the cause; the
    // document then holds a new default project.
    void Open(const QString &fileName);
    // Takes over a project made elsewhere, as it is.
    void Reset(TProject project);
    // What Save does when the file was changed by someone else since the
    // document read or saved it.
    enum class TOnChangedFile { Refuse, Overwrite };
    // Throw EFileError; the project then stays modified. A file changed on
    // disk since the document read or last saved it is not saved over
    // unless asked: the other program's change would be lost.
    void Save(TOnChangedFile onChanged = TOnChangedFile::Refuse);
    // Writes whatever lies there: the caller chose the file (and asked
    // about replacing it).
    void SaveAs(const QString &fileName);
    // Whether the file on disk is no longer the one the document read or
    // last saved (another program saved it meanwhile). False for a project
    // never read or saved, and for a file that is gone.
    bool ChangedOnDisk() const;

    const QString &FileName() const { return fProject->FileName; }
    bool IsUntitled() const { return fProject->FileName == UntitledProjectName; }

    // --- change reports ---
    bool Modified() const { return fProject->Modified(); }
    // Marks the project as changed (or, after a save, as saved).
    void SetModified(bool modified);
    void MarkModified() { SetModified(true); }
    // Built thumbnails (ThumbsChanged) or images and thumbnails
    // (ImagesChanged) no longer match the project; both mark it modified.
    void ThumbsChanged();
    void ImagesChanged();
    // Reports a change as the settings table words it.
    void Report(TChangeReport report);

    bool ImagesBuilt() const { return fImagesBuilt; }
    bool ThumbsBuilt() const { return fThumbsBuilt; }
    void SetBuilt(bool imagesBuilt, bool thumbsBuilt);

    // --- settings ---
    QString Value(const TSetting &setting) const { return setting.Get(*fProject); }
    // Stores a value given in stored form, normalised as the table says
    // (NormalisedSettingValue), and reports the change the table names.
    // Returns false, reporting nothing, when the stored value is the same.
    // Throws EConvertError when the value does not convert or the table
    // refuses it (a blank index file name); nothing changes then.
    bool SetValue(const TSetting &setting, const QString &value);
    // By field name; throws EConvertError for a name that is no setting.
    bool SetValue(const QString &name, const QString &value);
    // Applies a colour template by name (nothing when there is none);
    // reports the colours that changed.
    void LoadTemplate(const QString &templateName);
    // The colour templates, kept with the project.
    void SetColorTemplates(std::vector<TColorTemplate> templates);

    // --- the file list ---
    int FileCount() const { return int(fProject->FilesList.size()); }
    const TFileInfo &File(int row) const { return fProject->FilesList.at(size_t(row)); }
    // Inserts entries for the files before row (FileCount() appends);
    // ImagesChanged.
    void InsertFiles(int row, const QStringList &fileNames);
    // Removes the rows (any order, duplicates ignored); ImagesChanged.
    void RemoveFiles(QList<int> rows);
    // Moves one row to another position; MarkModified.
    void MoveFile(int from, int to);
    // Sorts by full path as TProject::SortFilesList does; MarkModified.
    void SortFiles();
    // Removes every entry; ImagesChanged.
    void ClearFiles();
    // Replaces an entry and reports as asked (editing a short description
    // reports nothing, a long description marks the project modified).
    void SetFile(int row, const TFileInfo &info, TChangeReport report);

    // --- edits, as undo sees them ---
    // Every change of the settings or the file list is one edit, reported
    // by edited() once it is complete. BeginEdit and EndEdit make the
    // changes between them one edit (nested pairs belong to the outermost);
    // TEditScope pairs them. Changes that are no edit of the user's (the
    // build's result, the modified flag) are not reported.
    void BeginEdit(const QString &text, int mergeKey = -1);
    void EndEdit();
    // The merge keys of edits that are not a setting's.
    enum : int { DescriptionMergeKey = 1 << 20, MovieSecondMergeKey = 2 << 20 };
    // Puts the settings and the file list back as a state held them,
    // signalling what differs, and reports no edit. The built flags come
    // back as they were only when no build has begun since the state was
    // taken: what a later build wrote matches another state.
    void Restore(const TProjectState &state);
    std::shared_ptr<const TProjectState> CaptureState() const;

    // --- building ---
    // The project as a build takes it: a copy, settings and file list as
    // they are now. The names drawn for random naming are drawn here first
    // and kept in the entries, so every build of the same list agrees.
    TProject Snapshot();

Q_SIGNALS:
    // The whole project was replaced (New, Open, Reset): refill every view.
    void projectReplaced();
    void fileNameChanged(const QString &fileName);
    void modifiedChanged(bool modified);
    void builtChanged(bool imagesBuilt, bool thumbsBuilt);
    void settingChanged(const TSetting *setting);
    void filesAboutToBeInserted(int first, int last);
    void filesInserted(int first, int last);
    void filesAboutToBeRemoved(int first, int last);
    void filesRemoved(int first, int last);
    void fileAboutToBeMoved(int from, int to);
    void fileMoved(int from, int to);
    // Sort and clear change every row at once.
    void filesAboutToBeReset();
    void filesReset();
    void fileChanged(int row);
    // An edit is complete.
    void edited(const TProjectEdit &edit);

private:
    // What identifies the file as the document last saw it.
    struct TFileState
    {
        bool Known = false;
        quint64 Device = 0, Inode = 0;
        qint64 Size = 0, ModifiedNs = 0;
        friend bool operator==(const TFileState &, const TFileState &) = default;
    };
    static TFileState StateOf(const QString &fileName);

    void Replace(std::unique_ptr<TProject> project);

    void Changed() { fEditChanged = true; }

    std::unique_ptr<TProject> fProject;
    TFileState fFileState;
    // The edit under way: its depth, what it is, the state before it.
    int fEditDepth = 0;
    bool fEditChanged = false;
    int fRestoring = 0;
    TProjectEdit fEdit;
    // Builds begun (snapshots taken) so far.
    quint64 fBuilds = 0;
    bool fImagesBuilt = false;
    bool fThumbsBuilt = false;
};

// Makes the changes of its lifetime one edit of the document.
class TEditScope
{
public:
    TEditScope(TProjectDocument &document, const QString &text, int mergeKey = -1)
        : fDocument(document)
    {
        fDocument.BeginEdit(text, mergeKey);
    }
    ~TEditScope() { fDocument.EndEdit(); }
    TEditScope(const TEditScope &) = delete;
    TEditScope &operator=(const TEditScope &) = delete;

private:
    TProjectDocument &fDocument;
};
