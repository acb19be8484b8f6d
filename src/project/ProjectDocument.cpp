/*
 * Holds the open project behind a document that every edit, save and build goes through. Each edit
 * runs inside a TEditScope: BeginEdit captures the state before, Changed() notes that something
 * happened, and EndEdit captures the state after and emits edited(). Replace swaps the whole
 * project and resets the disk state and the built flags. StateOf and fFileState let Save notice
 * another program's write. Restore plays a captured state back with fRestoring raised, so undo
 * itself is never recorded as an edit.
 */
#include "project/ProjectDocument.h"

#include "project/Errors.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>

TProjectDocument::TProjectDocument(QObject *parent)
    : QObject(parent)
    , fProject(std::make_unique<TProject>())
{
    // A fresh TProject starts with its modified flag set, so it is cleared here to make an empty
    // document count as unmodified.
    fProject->SetModified(false);
}

TProjectDocument::~TProjectDocument() = default;

TProjectDocument::TFileState TProjectDocument::StateOf(const QString &fileName)
{
    TFileState state;
    struct stat info = {};
    // An empty name or a failed stat leaves Known false, which ChangedOnDisk treats as nothing to
    // compare.
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return state;
    state.Known = true;
    state.Device = info.st_dev;
    state.Inode = info.st_ino;
    state.Size = info.st_size;
    // Nanoseconds since the epoch: 2 s and 500 ns give 2000000500.
    state.ModifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return state;
}

bool TProjectDocument::ChangedOnDisk() const
{
    if (!fFileState.Known)
        return false;
    const TFileState now = StateOf(fProject->FileName);
    // A file that has since vanished gives now.Known false, so it counts as unchanged rather than
    // changed.
    return now.Known && !(now == fFileState);
}

// The order matters: fFileState is cleared here, so callers that know the file's state must set it
// after this call. The signals follow once the new project is in place.
void TProjectDocument::Replace(std::unique_ptr<TProject> project)
{
    fProject = std::move(project);
    fFileState = TFileState();
    fImagesBuilt = false;
    fThumbsBuilt = false;
    Q_EMIT projectReplaced();
    Q_EMIT fileNameChanged(fProject->FileName);
    Q_EMIT builtChanged(false, false);
    Q_EMIT modifiedChanged(fProject->Modified());
}

void TProjectDocument::New()
{
    auto project = std::make_unique<TProject>();
    project->SetModified(false);
    Replace(std::move(project));
}

void TProjectDocument::Open(const QString &fileName)
{
    auto project = std::make_unique<TProject>();
    // On failure the document falls back to a default project, so it never keeps a half-read one.
    try {
        project->Open(fileName);
    } catch (const EError &) {
        // Never a half-read project.
        New();
        throw;
    }
    // Taken after the read: a change between the two is missed, as it
    // would be by any reader; one after it is seen.
    const TFileState state = StateOf(fileName);
    Replace(std::move(project));
    // Set after Replace, because Replace clears it.
    fFileState = state;
}

void TProjectDocument::Reset(TProject project)
{
    Replace(std::make_unique<TProject>(std::move(project)));
}

void TProjectDocument::Save(TOnChangedFile onChanged)
{
    // The check runs before anything is written, so a refusal leaves both the file and the
    // modified flag untouched.
    if (onChanged == TOnChangedFile::Refuse && ChangedOnDisk())
        throw EFileError(QStringLiteral("Cannot save project %1: another program changed the file since it was "
                                        "opened here; open it again to see that change.")
                             .arg(QDir::toNativeSeparators(fProject->FileName)));
    // Read before the write, so modifiedChanged(false) goes out only when the flag was set; saving
    // an unmodified project sends no signal.
    const bool wasModified = fProject->Modified();
    fProject->Save();
    // Refreshed after the project's own write, so this write is not later mistaken for another
    // program's change.
    fFileState = StateOf(fProject->FileName);
    if (wasModified)
        Q_EMIT modifiedChanged(false);
}

void TProjectDocument::SaveAs(const QString &fileName)
{
    const QString previous = fProject->FileName;
    // The caller chose the file and what to do about one lying there.
    fProject->FileName = fileName;
    try {
        Save(TOnChangedFile::Overwrite);
    } catch (const EError &) {
        // Rolled back on failure, so the document still names the file it last read or saved.
        fProject->FileName = previous;
        throw;
    }
    if (previous != fileName)
        Q_EMIT fileNameChanged(fileName);
}

void TProjectDocument::SetModified(bool modified)
{
    const bool changed = fProject->Modified() != modified;
    fProject->SetModified(modified);
    // The window title follows every report, not only the first.
    if (changed || modified)
        Q_EMIT modifiedChanged(modified);
}

void TProjectDocument::SetBuilt(bool imagesBuilt, bool thumbsBuilt)
{
    // Setting the same pair again sends no builtChanged.
    if (imagesBuilt == fImagesBuilt && thumbsBuilt == fThumbsBuilt)
        return;
    fImagesBuilt = imagesBuilt;
    fThumbsBuilt = thumbsBuilt;
    Q_EMIT builtChanged(fImagesBuilt, fThumbsBuilt);
}

void TProjectDocument::ThumbsChanged()
{
    // The images stay as built; only the thumbnails are marked stale.
    SetBuilt(fImagesBuilt, false);
    MarkModified();
}

void TProjectDocument::ImagesChanged()
{
    SetBuilt(false, false);
    MarkModified();
}

void TProjectDocument::Report(TChangeReport report)
{
    switch (report) {
    case TChangeReport::None:
        break;
    case TChangeReport::Modified:
        MarkModified();
        break;
    case TChangeReport::Thumbs:
        ThumbsChanged();
        break;
    case TChangeReport::Images:
        ImagesChanged();
        break;
    }
}

// ------------------------------------------------------------------ settings

bool TProjectDocument::SetValue(const TSetting &setting, const QString &value)
{
    const QString normalised = NormalisedSettingValue(setting, value);
    // The comparison is made in normalised, stored form, so a value that only differs in how it
    // was written counts as no change and starts no edit. NormalisedSettingValue may throw first,
    // before anything changes.
    if (setting.Get(*fProject) == normalised)
        return false;
    // Typing in a box, or stepping a number, is one edit per setting.
    const bool merges = setting.Kind == TSettingKind::Text || setting.Kind == TSettingKind::Integer;
    // The merge key is the setting's index in the table (the third setting gives 2). This requires
    // setting to be an element of ProjectSettings(). Other kinds get -1 and never merge.
    const TEditScope edit(*this, QStringLiteral("Change %1").arg(setting.NameText()),
                          merges ? int(&setting - ProjectSettings().data()) : -1);
    Changed();
    TProject &p = *fProject;
    setting.Set(p, normalised);
    // A title set now is in the current scrambled form, whatever form the
    // file it came from used.
    if (setting.Flags & sfScrambled)
        p.Version = 1;
    Q_EMIT settingChanged(&setting);
    Report(setting.Report);
    return true;
}

bool TProjectDocument::SetValue(const QString &name, const QString &value)
{
    const TSetting *setting = FindSetting(name);
    if (!setting)
        throw EConvertError(QStringLiteral("unknown setting '%1'").arg(name));
    return SetValue(*setting, value);
}

void TProjectDocument::LoadTemplate(const QString &templateName)
{
    const TEditScope edit(*this, QStringLiteral("Colour Template"));
    TProject changed = *fProject;
    changed.LoadTemplate(templateName);
    for (const TSetting &setting : ProjectSettings()) {
        // Each colour goes through SetValue for normalisation, its signal and its report. Their
        // nested scopes fold into the outer "Colour Template" edit, so undo sees a single step.
        if (setting.Kind == TSettingKind::Colour && setting.Get(changed) != setting.Get(*fProject))
            SetValue(setting, setting.Get(changed));
    }
}

void TProjectDocument::SetColorTemplates(std::vector<TColorTemplate> templates)
{
    // No edit, no modified flag and no signal are produced here.
    fProject->ColorTemplates = std::move(templates);
}

// ----------------------------------------------------------------- file list

void TProjectDocument::InsertFiles(int row, const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    const TEditScope edit(*this, QStringLiteral("Add Files"));
    Changed();
    // An out-of-range row is clamped: row 10 with 4 entries becomes 4, an append. Three names
    // inserted at 4 give last = 6.
    row = std::clamp(row, 0, FileCount());
    const int last = row + int(fileNames.size()) - 1;
    Q_EMIT filesAboutToBeInserted(row, last);
    auto &list = fProject->FilesList;
    std::vector<TFileInfo> entries;
    entries.reserve(size_t(fileNames.size()));
    for (const QString &name : fileNames)
        entries.emplace_back(name);
    list.insert(list.begin() + row, std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    Q_EMIT filesInserted(row, last);
    ImagesChanged();
}

void TProjectDocument::RemoveFiles(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // After sorting and removing duplicates, out-of-range rows are dropped; if none are left, no
    // edit is made.
    rows.removeIf([this](int row) { return row < 0 || row >= FileCount(); });
    if (rows.isEmpty())
        return;
    const TEditScope edit(*this, QStringLiteral("Remove Files"));
    Changed();
    auto &list = fProject->FilesList;
    // From the end, one run of neighbouring rows at a time, so every signal
    // names rows as they are at that moment.
    qsizetype i = rows.size() - 1;
    while (i >= 0) {
        const int last = rows.at(i);
        int first = last;
        // Rows {1,2,3,7} first remove 7..7, then 1..3. Working from the end keeps the lower rows'
        // numbers valid.
        while (i > 0 && rows.at(i - 1) == first - 1)
            first = rows.at(--i);
        --i;
        Q_EMIT filesAboutToBeRemoved(first, last);
        list.erase(list.begin() + first, list.begin() + last + 1);
        Q_EMIT filesRemoved(first, last);
    }
    ImagesChanged();
}

void TProjectDocument::MoveFile(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= FileCount() || to >= FileCount())
        return;
    const TEditScope edit(*this, QStringLiteral("Move Files"));
    Changed();
    Q_EMIT fileAboutToBeMoved(from, to);
    auto &list = fProject->FilesList;
    // From 1 to 3, [a,b,c,d] becomes [a,c,d,b]; from 3 to 1 it becomes [a,d,b,c]. The built flags
    // are kept, and only the modified flag is set.
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    Q_EMIT fileMoved(from, to);
    MarkModified();
}

void TProjectDocument::SortFiles()
{
    if (fProject->FilesList.empty())
        return;
    const TEditScope edit(*this, QStringLiteral("Sort List"));
    Changed();
    Q_EMIT filesAboutToBeReset();
    fProject->SortFilesList();
    Q_EMIT filesReset();
    MarkModified();
}

void TProjectDocument::ClearFiles()
{
    const TEditScope edit(*this, QStringLiteral("Clear List"));
    // An empty list opens the scope but records no edit. The reset signals and ImagesChanged still
    // follow.
    if (!fProject->FilesList.empty())
        Changed();
    Q_EMIT filesAboutToBeReset();
    fProject->FilesList.clear();
    Q_EMIT filesReset();
    ImagesChanged();
}

void TProjectDocument::SetFile(int row, const TFileInfo &info, TChangeReport report)
{
    // An out-of-range row is ignored without an edit or a signal.
    if (row < 0 || row >= FileCount())
        return;
    const TEditScope edit(*this, QStringLiteral("Change File"));
    Changed();
    fProject->FilesList[size_t(row)] = info;
    Q_EMIT fileChanged(row);
    Report(report);
}

// ------------------------------------------------------------------ building

TProject TProjectDocument::Snapshot()
{
    // What is built from now on matches this project: a state taken
    // before no longer knows what the target folder holds.
    ++fBuilds;
    // The names are drawn into the document's own entries before the copy is taken. They are left
    // out of SameEntry and the modified flag.
    DrawRandomNames(*fProject);
    return *fProject;
}

// -------------------------------------------------------------------- edits

std::shared_ptr<const TProjectState> TProjectDocument::CaptureState() const
{
    auto state = std::make_shared<TProjectState>();
    state->Project = *fProject;
    state->ImagesBuilt = fImagesBuilt;
    state->ThumbsBuilt = fThumbsBuilt;
    state->Builds = fBuilds;
    return state;
}

void TProjectDocument::BeginEdit(const QString &text, int mergeKey)
{
    // Only the outermost call starts a new edit; nested calls just raise the depth.
    if (fEditDepth++ > 0)
        return;
    fEditChanged = false;
    fEdit = TProjectEdit();
    // While restoring, Before stays empty, so EndEdit reports nothing for the restore.
    if (fRestoring > 0)
        return;
    fEdit.Text = text;
    fEdit.MergeKey = mergeKey;
    fEdit.Before = CaptureState();
}

void TProjectDocument::EndEdit()
{
    // A call with no open edit is ignored, and only the outermost EndEdit can complete an edit.
    if (fEditDepth == 0 || --fEditDepth > 0)
        return;
    // Scopes that changed nothing send no edited().
    if (!fEditChanged || !fEdit.Before)
        return;
    fEditChanged = false;
    TProjectEdit edit = std::move(fEdit);
    fEdit = TProjectEdit();
    edit.After = CaptureState();
    Q_EMIT edited(edit);
}

namespace {

bool SameEntry(const TFileInfo &a, const TFileInfo &b)
{
    // RandomName is left out, so names drawn by Snapshot never count as a difference.
    return a.FileName == b.FileName && a.Description == b.Description && a.RTFDescription == b.RTFDescription &&
           a.Second == b.Second && a.SecondSettings == b.SecondSettings && a.Rotate == b.Rotate &&
           a.FlipHorz == b.FlipHorz && a.FlipVert == b.FlipVert;
}

} // namespace

void TProjectDocument::Restore(const TProjectState &state)
{
    ++fRestoring;
    // The quiet scope together with fRestoring keeps this restore from becoming an undo step. No
    // Report runs, so the modified flag is left alone.
    const TEditScope quiet(*this, QString());
    TProject &p = *fProject;
    const TProject &from = state.Project;
    p.Version = from.Version;
    for (const TSetting &setting : ProjectSettings()) {
        const QString value = setting.Get(from);
        if (setting.Get(p) != value) {
            setting.Set(p, value);
            Q_EMIT settingChanged(&setting);
        }
    }

    auto &list = p.FilesList;
    const auto &wanted = from.FilesList;
    bool sameFiles = list.size() == wanted.size();
    for (size_t i = 0; sameFiles && i < list.size(); ++i)
        sameFiles = list[i].FileName == wanted[i].FileName;
    // Per-row updates apply only when the same files are in the same order; anything else resets
    // the whole list.
    if (sameFiles) {
        // The rows stay; only the entries that differ change, so a view
        // keeps its selection.
        for (size_t i = 0; i < list.size(); ++i) {
            if (!SameEntry(list[i], wanted[i])) {
                list[i] = wanted[i];
                Q_EMIT fileChanged(int(i));
            }
        }
    } else {
        Q_EMIT filesAboutToBeReset();
        list = wanted;
        Q_EMIT filesReset();
    }

    // A state taken before the latest Snapshot cannot vouch for what is in the target folder, so
    // it clears both flags.
    if (state.Builds == fBuilds)
        SetBuilt(state.ImagesBuilt, state.ThumbsBuilt);
    else
        SetBuilt(false, false);
    --fRestoring;
}
