/*
 * Keeps the build record that lets later builds skip unchanged work, and runs the commands that
 * depend on it. A shard build makes only the pictures whose request index falls in its share, and
 * writes a partial record. The page build merges every partial record and checks that they agree
 * with the project. It then takes picture sizes from them and writes the pages and the full
 * record. LoadRecord prepares the state the other methods read: the old record, the fresh record
 * and the settings ids; WriteRecord does nothing until it has run. Forecast uses the same checks,
 * through a host that shows nothing, to count what a build would remake.
 */
#include "builder/BuildDriver.h"

// The build's record and what rests on it: update builds, shards and the
// pages made from them, the forecast of what a build will do.

#include "builder/BuildRecord.h"
#include "html/OutputNames.h"
#include "imaging/ImageHeader.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/PictureFiles.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <map>

// ------------------------------------------------------------ shards, pages

TBuildResult TGalleryBuilder::BuildShardCommand()
{
    QElapsedTimer timer;
    timer.start();
    Begin();
    // Shard numbers are 1-based and must lie within the count: 0 of 3 or 4 of 3 is refused before
    // any work starts, while 3 of 3 passes.
    if (fRequest.ShardCount < 1 || fRequest.Shard < 1 || fRequest.Shard > fRequest.ShardCount) {
        fHost.ShowError(QStringLiteral("Shard %1 of %2 does not exist.").arg(fRequest.Shard).arg(fRequest.ShardCount));
        return Finish(TBuildOutcome::Failed);
    }
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return Finish(TBuildOutcome::Failed);
    }
    TBuildOutcome outcome = TBuildOutcome::Done;
    try {
        fHost.ClearProgress();
        // Reset before the picture stage, so a cancel left from an earlier command cannot end this
        // one at once.
        fBuildCancelled = false;
        BuildImagesAndThumbs();
        // A stage that stopped early without the cancel flag also counts as cancelled, so an
        // unfinished shard is never recorded as done.
        if (fBuildCancelled || !fStageCompleted)
            outcome = TBuildOutcome::Cancelled;
        else if (HasFailures()) {
            ReportFailures();
            outcome = TBuildOutcome::Failed;
        }
    } catch (const EError &e) {
        ReportFailures(e.Message());
        outcome = TBuildOutcome::Failed;
    }
    // A cancelled or failed shard leaves no partial record: the page build
    // then names it as missing instead of linking what it did not make.
    if (outcome == TBuildOutcome::Done)
        WriteRecord();
    // Taken after the record is written, so the reported time includes writing the record.
    fSummary.Milliseconds = timer.elapsed();
    return Finish(outcome);
}

TBuildResult TGalleryBuilder::BuildPagesCommand()
{
    QElapsedTimer timer;
    timer.start();
    Begin();
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return Finish(TBuildOutcome::Failed);
    }
    bool failed = false;
    QStringList merged;
    try {
        fHost.ClearProgress();
        fBuildCancelled = false;
        // The argument and CheckTargetFolder's result gate all later work; when the target check
        // fails, nothing is loaded or written and the command still ends as done.
        CheckPictureSettings(true);
        if (CheckTargetFolder()) {
            LoadRecord();
            // Throws on any disagreement between the shard records, so no page is written from a
            // partial or mixed set.
            merged = MergeShardRecords();
            // Runs after the merge and before output names are computed, so entries and names are
            // built only from files still present.
            DropVanishedFiles();
            GetOutputFileNames(fProject, fOutputs);
            fOutputs.ImagesDir = ::ImagesDir(fProject);
            fOutputs.ThumbsDir = ::ThumbsDir(fProject);
            // Sizes come from the merged record when it has the file, which avoids opening each
            // picture; a picture the record does not name is measured on disk instead.
            for (TOutputEntry &entry : fOutputs.Entries) {
                const QString image = fOutputs.ImagesDir + entry.ImageName;
                const QString thumb = fOutputs.ThumbsDir + QFileInfo(entry.ThumbName).fileName();
                const auto i = fRecord.Outputs.constFind(RecordKey(image));
                if (i != fRecord.Outputs.cend()) {
                    entry.ImageFound = true;
                    entry.ImageWidth = i->Width;
                    entry.ImageHeight = i->Height;
                } else
                    entry.ImageFound = MeasurePicture(image, fProject.ImageWidth, fProject.ImageHeight,
                                                          entry.ImageWidth, entry.ImageHeight);
                const auto t = fRecord.Outputs.constFind(RecordKey(thumb));
                if (t != fRecord.Outputs.cend()) {
                    entry.ThumbWidth = t->Width;
                    entry.ThumbHeight = t->Height;
                } else
                    MeasurePicture(thumb, fProject.ThumbWidth, fProject.ThumbHeight, entry.ThumbWidth,
                                       entry.ThumbHeight);
                // The largest image size across all entries is kept for the page writers.
                fMaxImageWidth = std::max(fMaxImageWidth, entry.ImageWidth);
                fMaxImageHeight = std::max(fMaxImageHeight, entry.ImageHeight);
            }
            // Both picture stages are marked done, because the shards made the pictures and this
            // command only writes pages.
            fImagesBuilt = true;
            fThumbsBuilt = true;
            WriteStyleSheet();
            if (!fBuildCancelled && !fProject.imSlideShow)
                BuildThumbPages();
            // Image pages are needed in a slide show, or when thumbnails link to pages instead of
            // straight to the images.
            if (!fBuildCancelled && (fProject.imSlideShow || !fProject.thLinkToImages))
                BuildImagePages();
            if (!fBuildCancelled)
                fHost.ShowInfo(QStringLiteral("Gallery was build successfully!"));
        }
    } catch (const EError &e) {
        fHost.ShowError(e.Message());
        failed = true;
    }
    // The flag is read into a local and then cleared, so the outcome below still sees a cancel
    // that happened during this run.
    const bool cancelled = fBuildCancelled;
    fBuildCancelled = false;
    // fRecordLoaded is false when the target check failed, and then neither the record nor the
    // shard files are touched.
    if (!failed && !cancelled && fRecordLoaded) {
        WriteRecord();
        // Merged into the gallery's record, the partial records have done
        // their work; a new spread build starts from a clean slate.
        for (const QString &path : std::as_const(merged))
            QFile::remove(path);
    }
    fSummary.Milliseconds = timer.elapsed();
    return Finish(failed ? TBuildOutcome::Failed : (cancelled ? TBuildOutcome::Cancelled : TBuildOutcome::Done));
}

QStringList TGalleryBuilder::MergeShardRecords()
{
    const QString target = fProject.TargetDir;
    // Each path found here is also returned, so the caller can remove exactly the files it merged.
    const QStringList paths = ShardRecordPaths(target);
    if (paths.isEmpty())
        throw EError(QStringLiteral("There are no shard records in %1: build the shards first (build --shard I/N).")
                         .arg(QDir::toNativeSeparators(target)));
    const QString fileList = FileListId(fProject);
    std::map<int, TBuildRecord> shards;
    int count = 0;
    QStringList problems;
    const auto name = [](const QString &path) { return QFileInfo(path).fileName(); };
    for (const QString &path : paths) {
        QString note;
        std::optional<TBuildRecord> record = TBuildRecord::Read(path, note);
        if (!record) {
            problems << note;
            continue;
        }
        if (record->ShardCount < 1 || record->Shard < 1 || record->Shard > record->ShardCount) {
            problems << QStringLiteral("%1 is no shard record.").arg(name(path));
            continue;
        }
        // The first valid record fixes the shard count; every later record must match it or is
        // left out.
        if (count == 0)
            count = record->ShardCount;
        if (record->ShardCount != count) {
            problems << QStringLiteral("%1 was made for %2 shards, %3 for %4.")
                            .arg(name(path))
                            .arg(record->ShardCount)
                            .arg(name(paths.first()))
                            .arg(count);
            continue;
        }
        // This is reported but the record is still checked and kept; the thrown error at the end
        // stops the pages anyway.
        if (record->FileList != fileList)
            problems << QStringLiteral("%1 was made from another file list than the project's.").arg(name(path));
        int missing = 0;
        for (auto it = record->Outputs.cbegin(); it != record->Outputs.cend(); ++it) {
            const TOutputRecord &o = it.value();
            // At the first output made with other settings, the current values are compared with
            // the set the record stored, to name the keys that differ. The break limits each
            // record to one settings message. "unknown" covers a set the record lacks, where every
            // key compares as changed, or one whose values all match.
            if (o.Settings != fSettingsId[o.Kind]) {
                const TSettingValues now = PictureSettingValues(fProject, o.Kind);
                const TSettingValues then = record->SettingSets.value(o.Settings);
                QStringList differ;
                for (auto v = now.cbegin(); v != now.cend(); ++v) {
                    if (then.value(v.key()) != v.value())
                        differ << v.key();
                }
                problems << QStringLiteral("%1 was made from different settings (%2).")
                                .arg(name(path), differ.isEmpty() ? QStringLiteral("unknown") : differ.join(u", "));
                break;
            }
            if (StatSource(target + it.key()).Size != o.Bytes && ++missing <= 5)
                problems << QStringLiteral("%1 names %2, which is not on disk as it says.")
                                .arg(name(path), QDir::toNativeSeparators(target + it.key()));
        }
        if (missing > 5)
            problems << QStringLiteral("%1 names %2 more files that are not on disk.").arg(name(path)).arg(missing - 5);
        // Keyed by shard number, so two files for the same shard keep only the later one read.
        shards[record->Shard] = std::move(*record);
    }
    QStringList absent;
    // Every number from 1 to the count must have a record: with count 3 and shards 1 and 3 read,
    // "2/3" is reported missing.
    for (int i = 1; i <= count; ++i) {
        if (!shards.count(i))
            absent << QStringLiteral("%1/%2").arg(i).arg(count);
    }
    if (!absent.isEmpty())
        problems << QStringLiteral("The shard records do not cover the project; missing: %1 (build --shard for each).")
                        .arg(absent.join(QStringLiteral(", ")));
    if (!problems.isEmpty())
        throw EError(QStringLiteral("The pages were not written:\n") + problems.join(u'\n'));

    // Random names are gathered in a separate record because ApplyRandomNames reads them from one.
    TBuildRecord names;
    // The map iterates in shard order, and insert replaces an existing key, so on a shared key the
    // higher shard's entry wins.
    for (auto &[shard, record] : shards) {
        for (auto it = record.Outputs.cbegin(); it != record.Outputs.cend(); ++it)
            fRecord.Outputs.insert(it.key(), it.value());
        for (auto it = record.SettingSets.cbegin(); it != record.SettingSets.cend(); ++it)
            fRecord.SettingSets.insert(it.key(), it.value());
        for (auto it = record.RandomNames.cbegin(); it != record.RandomNames.cend(); ++it)
            names.RandomNames.insert(it.key(), it.value());
    }
    ApplyRandomNames(names, fProject, false);
    return paths;
}

// ------------------------------------------------------------------ record

bool TGalleryBuilder::InShard(int index) const
{
    // Without shards every entry belongs to this build.
    if (fRequest.ShardCount <= 0)
        return true;
    // Entries are dealt round-robin by request index: with 3 shards, shard 2 takes indexes 1, 4, 7
    // and so on.
    return fWork[size_t(index)].RequestIndex % fRequest.ShardCount == fRequest.Shard - 1;
}

void TGalleryBuilder::LoadRecord()
{
    // Loading only once keeps a second call from discarding outputs already recorded in this run.
    if (fRecordLoaded)
        return;
    fRecordLoaded = true;
    const bool shard = fRequest.ShardCount > 0;
    QString note;
    fOldRecord = TBuildRecord::Read(fProject.TargetDir + QLatin1String(BuildRecordName), note);
    // A partial shard record in the main record's place is not used as a base for skipping work.
    if (fOldRecord && fOldRecord->ShardCount > 0)
        fOldRecord.reset();
    // A read problem is shown only in update mode, the one mode whose decisions depend on the old
    // record.
    if (!note.isEmpty() && ExistingFiles() == efUpdate)
        fHost.ShowWarning(note);

    fRecord = TBuildRecord();
    fRecord.Program = QStringLiteral("Lumafold ") + QLatin1String(LUMAFOLD_VERSION);
    fRecord.Started = fStarted.toUTC();
    // A shard starts from an empty record, so its partial record lists only what this shard made
    // or kept.
    if (fOldRecord && !shard) {
        fRecord.Outputs = fOldRecord->Outputs;
        fRecord.Files = fOldRecord->Files;
        fRecord.SettingSets = fOldRecord->SettingSets;
        fRecord.RandomNames = fOldRecord->RandomNames;
        fRecord.PagesInput = fOldRecord->PagesInput;
    }
    // Each kind's current settings are stored once in the record, and the returned id is what
    // outputs are compared and stamped with.
    fSettingsId[TOutputRecord::Image] = fRecord.AddSettings(PictureSettingValues(fProject, TOutputRecord::Image));
    fSettingsId[TOutputRecord::Thumb] = fRecord.AddSettings(PictureSettingValues(fProject, TOutputRecord::Thumb));
    // Shards of a first build must agree on random names without a record
    // to read them from: they take letters made from each entry's source.
    ApplyRandomNames(fOldRecord ? *fOldRecord : TBuildRecord(), fProject, shard);
    if (shard) {
        fRecord.Shard = fRequest.Shard;
        fRecord.ShardCount = fRequest.ShardCount;
        fRecord.FileList = FileListId(fProject);
        // The same round-robin stride as InShard: with Shard 2 of 3 and 7 requests, entries 1 and
        // 4 are listed.
        for (int i = fRequest.Shard - 1; i < fRequestCount; i += fRequest.ShardCount)
            fRecord.ShardEntries << i;
    }
}

// Turns an absolute output path into the record's key, the path relative to the target folder.
// With target "C:/g/" and path "C:/g/images/a.jpg", the key is "images/a.jpg". An empty key means
// the path is not inside the target, and callers skip recording it.
QString TGalleryBuilder::RecordKey(const QString &path) const
{
    const QString &target = fProject.TargetDir;
    if (target.isEmpty() || !path.startsWith(target))
        return QString();
    const QString relative = QDir::cleanPath(QDir::fromNativeSeparators(path.mid(target.size())));
    return IsInsideTarget(relative) ? relative : QString();
}

// Stats each source file at most once per build; the cached stamp is returned by reference, so a
// hash filled in later is reused by the next call for the same path.
TSourceStamp &TGalleryBuilder::SourceStamp(int index)
{
    const QString &path = fProject.FilesList[size_t(index)].FileName;
    auto it = fSources.find(path);
    if (it == fSources.end())
        it = fSources.insert(path, StatSource(path));
    return *it;
}

// A source counts as unchanged only if it is the same path with the same size; after that, a
// trusted modification time or an equal content hash decides.
bool TGalleryBuilder::SourceUnchanged(int index, const TSourceStamp &recorded)
{
    if (recorded.Path != fProject.FilesList[size_t(index)].FileName)
        return false;
    TSourceStamp &now = SourceStamp(index);
    // A negative size means the file could not be found.
    if (now.Size < 0 || now.Size != recorded.Size)
        return false;
    // A file changed within the same moment as the build that recorded it
    // may keep its size and time: such a time is not trusted, nor one that
    // differs (a file copied or touched again), and the content decides.
    const qint64 recordedAt =
        fOldRecord && fOldRecord->Started.isValid() ? fOldRecord->Started.toMSecsSinceEpoch() : LLONG_MAX;
    // Times within two seconds before the old build started are not trusted. With a start at
    // 10,000 ms, a time of 9,000 is not trusted and its hash is compared; 7,000 is trusted.
    // Without an old record's start time, every time is trusted.
    const bool trusted = recorded.ModifiedMs < recordedAt - 2000;
    if (now.ModifiedMs == recorded.ModifiedMs && trusted) {
        // The recorded hash is carried into the cache, so a record written later still has it
        // without reading the file.
        if (now.Hash.isEmpty())
            now.Hash = recorded.Hash;
        return true;
    }
    // With no recorded hash and no trusted time, nothing can prove the content is the same.
    if (recorded.Hash.isEmpty())
        return false;
    if (now.Hash.isEmpty())
        now.Hash = HashFile(now.Path);
    return now.Hash == recorded.Hash;
}

bool TGalleryBuilder::UpToDate(int index, TOutputRecord::TKind kind, const QString &dest)
{
    if (!fOldRecord)
        return false;
    const auto it = fOldRecord->Outputs.constFind(RecordKey(dest));
    if (it == fOldRecord->Outputs.cend())
        return false;
    const TOutputRecord &r = *it;
    // The old output must be of the same kind, made with the current settings and from an
    // unchanged project entry; otherwise it is remade.
    if (r.Kind != kind || r.Settings != fSettingsId[kind] || r.Entry != EntryStamp(fProject.FilesList[size_t(index)]))
        return false;
    // A movie's thumbnail is made from its output image: a new image, a new
    // thumbnail.
    if (kind == TOutputRecord::Thumb && fProject.IsMediaFile(index) && fWork[size_t(index)].Image == TEntryState::Built)
        return false;
    const TSourceStamp out = StatSource(dest);
    // The output file itself must still match what was recorded, or it was replaced or edited
    // since.
    if (out.Size < 0 || out.Size != r.Bytes || out.ModifiedMs != r.ModifiedMs)
        return false;
    return SourceUnchanged(index, r.Source);
}

void TGalleryBuilder::RecordOutput(int index, TOutputRecord::TKind kind, const QString &dest, TEntryState state,
                                   const TSourceStamp &source, int width, int height, const TSourceStamp &written)
{
    // Outputs outside the target folder are never recorded.
    const QString key = RecordKey(dest);
    if (key.isEmpty())
        return;
    switch (state) {
    case TEntryState::Built: {
        TOutputRecord r;
        r.Kind = kind;
        r.Source = source;
        r.Entry = EntryStamp(fProject.FilesList[size_t(index)]);
        r.Settings = fSettingsId[kind];
        r.Width = width;
        r.Height = height;
        r.Bytes = written.Size;
        r.ModifiedMs = written.ModifiedMs;
        fRecord.Outputs.insert(key, r);
        break;
    }
    case TEntryState::Kept: {
        // A kept picture keeps what the record knew of it, as long as it is
        // still the file the record describes; under Skip and Ask its
        // settings may be older ones, and the record says which.
        const auto old =
            fOldRecord ? fOldRecord->Outputs.constFind(key) : QHash<QString, TOutputRecord>::const_iterator();
        // A kept file the old record does not describe is dropped from the new record, so the next
        // update rebuilds it.
        if (!fOldRecord || old == fOldRecord->Outputs.cend()) {
            fRecord.Outputs.remove(key);
            break;
        }
        const TSourceStamp out = StatSource(dest);
        if (out.Size != old->Bytes || out.ModifiedMs != old->ModifiedMs) {
            fRecord.Outputs.remove(key);
            break;
        }
        TOutputRecord r = *old;
        // In update mode a kept picture was checked against its source, so the stamp is refreshed
        // to the current one.
        if (ExistingFiles() == efUpdate)
            r.Source = SourceStamp(index); // checked against the record: same content
        // The old settings set is carried along, so the kept output's settings id still resolves
        // in the new record.
        fRecord.SettingSets.insert(r.Settings, fOldRecord->SettingSets.value(r.Settings));
        fRecord.Outputs.insert(key, r);
        break;
    }
    // A failed output loses its entry, so the next update makes it again.
    case TEntryState::Failed:
        fRecord.Outputs.remove(key);
        break;
    // An output not handled in this run keeps whatever the record already holds for it.
    case TEntryState::NotRun:
        break;
    }
}

void TGalleryBuilder::HandleOrphans()
{
    if (!fOldRecord || fCheckedTarget.isEmpty())
        return;
    // Everything this build writes, pages and expected pictures, is exempt; thumbnails are
    // expected only outside slide shows.
    QSet<QString> made = PageFiles();
    for (const TOutputEntry &entry : fOutputs.Entries) {
        made.insert(RecordKey(::ImagesDir(fProject) + entry.ImageName));
        if (!fProject.imSlideShow)
            made.insert(RecordKey(::ThumbsDir(fProject) + QFileInfo(entry.ThumbName).fileName()));
    }
    // Candidates are files the old record knew of, so files the program never wrote are never
    // offered for removal.
    QStringList candidates = fOldRecord->Outputs.keys() + fOldRecord->Files;
    candidates.sort();
    candidates.removeDuplicates();
    const QString target = fProject.TargetDir;
    const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
    QStringList orphans;
    for (const QString &key : std::as_const(candidates)) {
        if (made.contains(key) || !IsInsideTarget(key))
            continue;
        const QFileInfo info(target + key);
        // Only a file whose folder really lies in the target folder: a
        // folder that became a link elsewhere does not take the removal
        // with it.
        const QString folder = info.absoluteDir().canonicalPath();
        // An empty canonical target means it could not be resolved, and then nothing is removed.
        if (!info.exists() || info.isDir() || canonicalTarget.isEmpty() ||
            (folder != canonicalTarget && !folder.startsWith(canonicalTarget + u'/')))
            continue;
        orphans << key;
    }
    fSummary.Orphans = orphans;
    if (orphans.isEmpty())
        return;
    // Any choice other than Remove or Ask keeps the files.
    bool remove = fRequest.Orphans == TBuildRequest::TOrphans::Remove;
    if (fRequest.Orphans == TBuildRequest::TOrphans::Ask) {
        // At most 20 names are listed: with 25 orphans, 20 are shown and "... and 5 more" is
        // added.
        QStringList shown = orphans.mid(0, 20);
        if (orphans.size() > shown.size())
            shown << QStringLiteral("... and %1 more").arg(orphans.size() - shown.size());
        remove = fHost.AskYesNo(
            QStringLiteral(
                "%1 files in the target folder are made by no entry any more:\n%2\nDo you want to remove them?")
                .arg(orphans.size())
                .arg(shown.join(u'\n')));
    }
    if (!remove)
        return;
    for (const QString &key : std::as_const(orphans)) {
        // Only files actually removed leave the record; one that could not be removed stays
        // recorded.
        if (!QFile::remove(target + key)) {
            fHost.ShowWarning(QStringLiteral("Cannot remove %1.").arg(QDir::toNativeSeparators(target + key)));
            continue;
        }
        ++fSummary.OrphansRemoved;
        fRecord.Outputs.remove(key);
        fRecord.Files.removeAll(key);
    }
}

void TGalleryBuilder::WriteRecord()
{
    if (!fRecordLoaded || fCheckedTarget.isEmpty())
        return;
    const bool shard = fRecord.ShardCount > 0;
    // Random names are saved so later builds, and shards, reuse the same names instead of drawing
    // new ones.
    if (fProject.iRenameIndex == rmRandom || fProject.thRenameIndex == rmRandom) {
        const QHash<QString, QStringList> names = RandomNamesOf(fProject);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            fRecord.RandomNames.insert(it.key(), it.value());
    }
    if (fPagesWritten) {
        for (const QString &name : PageFiles())
            fRecord.Files << name;
        fRecord.PagesInput = PagesInputId(fProject);
    }
    QStringList files;
    // Files are kept in the record only while they still exist as regular files in the target.
    for (const QString &name : std::as_const(fRecord.Files)) {
        if (QFileInfo(fProject.TargetDir + name).isFile())
            files << name;
    }
    fRecord.Files = files;
    // Keep only what is still on disk, and the setting sets still named.
    QSet<QString> sets;
    for (auto it = fRecord.Outputs.begin(); it != fRecord.Outputs.end();) {
        if (StatSource(fProject.TargetDir + it.key()).Size < 0) {
            it = fRecord.Outputs.erase(it);
            continue;
        }
        sets.insert(it->Settings);
        ++it;
    }
    // Settings sets no remaining output names are dropped, so the record does not grow with old
    // sets.
    for (auto it = fRecord.SettingSets.begin(); it != fRecord.SettingSets.end();)
        it = sets.contains(it.key()) ? std::next(it) : fRecord.SettingSets.erase(it);
    // A shard writes its own partial record file, so shards building into the same target do not
    // overwrite each other.
    const QString path = shard ? ShardRecordPath(fProject.TargetDir, fRecord.Shard, fRecord.ShardCount)
                               : fProject.TargetDir + QLatin1String(BuildRecordName);
    try {
        fRecord.Write(path);
    } catch (const EError &e) {
        // The gallery is whole; the next update build makes every file.
        fHost.ShowWarning(e.Message());
    }
}

// ------------------------------------------------------------------ forecast

QString TBuildForecast::Text() const
{
    return QStringLiteral("%1 images, %2 thumbnails, %3 pages to make; %4 up to date")
        .arg(Images)
        .arg(Thumbs)
        .arg(Pages)
        .arg(UpToDate);
}

TBuildForecast TGalleryBuilder::Forecast()
{
    TBuildForecast f;
    if (fRequest.TargetDir.isEmpty() || fProject.FilesList.empty())
        return f;
    // The target comes from the request, because the record and every output path are read
    // relative to it.
    fProject.TargetDir = fRequest.TargetDir;
    LoadRecord();
    f.HasRecord = fOldRecord.has_value();
    // Sources no longer on disk are removed from the file list and the work list together, keeping
    // their indexes aligned for UpToDate.
    for (size_t i = 0; i < fProject.FilesList.size();) {
        if (QFileInfo(fProject.FilesList[i].FileName).isFile()) {
            ++i;
            continue;
        }
        fProject.FilesList.erase(fProject.FilesList.begin() + qsizetype(i));
        fWork.erase(fWork.begin() + qsizetype(i));
    }
    GetOutputFileNames(fProject, fOutputs);
    const bool thumbs = !fProject.imSlideShow;
    for (int i = 0; i < int(fProject.FilesList.size()); ++i) {
        const TOutputEntry &names = fOutputs.Entries[size_t(i)];
        const bool image = UpToDate(i, TOutputRecord::Image, ::ImagesDir(fProject) + names.ImageName);
        // A slide show makes no thumbnails, so each entry's thumbnail counts as up to date.
        const bool thumb =
            !thumbs || UpToDate(i, TOutputRecord::Thumb, ::ThumbsDir(fProject) + QFileInfo(names.ThumbName).fileName());
        f.Images += image ? 0 : 1;
        f.Thumbs += thumb ? 0 : 1;
        // An entry is up to date only when neither its image nor its thumbnail needs making.
        f.UpToDate += image && thumb ? 1 : 0;
    }
    // Pages are written only when their bytes change; they can change when
    // a picture does or when anything they are written from did.
    const bool pagesChanged =
        f.Images + f.Thumbs > 0 || !fOldRecord || fOldRecord->PagesInput != PagesInputId(fProject);
    for (const QString &name : PageFiles()) {
        // Only HTML pages and the style sheet are counted; other page files are left out.
        if (!name.endsWith(fProject.HTMLExt) && name != QLatin1String("main.css"))
            continue;
        // A page that does not exist yet is always made, even when nothing else changed.
        if (pagesChanged || !QFileInfo::exists(fProject.TargetDir + name))
            ++f.Pages;
    }
    return f;
}

namespace {

// A host for a forecast: it shows nothing and answers nothing.
class TSilentHost : public BuildHost
{
public:
    void ClearProgress() override {}
    void ShowProgress(TProgressKind, int, int, bool) override {}
    void ShowStatus(TBuildStatus) override {}
    void ShowCurrentFile(const QString &) override {}
    // A forecast asks nothing of a user, so every yes/no question gets the answer no.
    bool AskYesNo(const QString &) override { return false; }
    bool AskCancel() override { return false; }
    // Any overwrite question is answered NoToAll, so a forecast never agrees to replace a file.
    TOverwriteAnswer AskOverwrite(const QString &) override { return TOverwriteAnswer::NoToAll; }
    void ShowInfo(const QString &) override {}
    void ShowError(const QString &) override {}
};

} // namespace

TBuildForecast ForecastBuild(const TProject &project)
{
    TSilentHost host;
    TBuildRequest request(project);
    // Update mode makes the forecast judge each output against the record, as an update build
    // would.
    request.ExistingFiles = efUpdate;
    TGalleryBuilder builder(std::move(request), host);
    return builder.Forecast();
}
