/*
 * Builds a gallery from a snapshot of a project: images and thumbnails, the style sheet and
 * background, thumbnail and image pages, with a record written at the end of each command.
 * TGalleryBuilder keeps the file list, fWork and fOutputs.Entries aligned by index, along with
 * fSummary, the built flags and fBuildCancelled, which the stages read and update. Every command
 * calls Begin, which also clamps out-of-range settings, then runs its stages, whose checks (output
 * names, picture settings, target folder) throw EError before files are written, and ends with
 * WriteRecord and Finish. ApplyBuildResult then carries the checked folder and the built flags
 * into the document.
 */
#include "builder/BuildDriver.h"

#include "builder/ListEdits.h"
#include "builder/MemoryBudget.h"
#include "html/ImagePages.h"
#include "html/NavImages.h"
#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "html/Utils.h"
#include "imaging/ImageHeader.h"
#include "imaging/PictureCopy.h"
#include "project/AtomicFile.h"
#include "project/DataDir.h"
#include "project/Errors.h"
#include "project/PictureFiles.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"
#include "project/ProjectSettings.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <map>
#include <thread>

// TargetDir is the folder path TargetFolderPath makes of the project's TargetDir setting;
// CheckTargetFolder compares the two and writes this one back into the project when they differ.
TBuildRequest::TBuildRequest(TProject project)
    : Project(std::move(project))
    , TargetDir(TargetFolderPath(Project.TargetDir))
{}

// fStarted is taken once per builder; ClearTemporaries hands it to RemoveAtomicTemporaries along
// with the folder and names to clear.
TGalleryBuilder::TGalleryBuilder(TBuildRequest request, BuildHost &host)
    : fRequest(std::move(request))
    , fProject(fRequest.Project)
    , fHost(host)
    , fImagesBuilt(fRequest.ImagesBuilt)
    , fThumbsBuilt(fRequest.ThumbsBuilt)
    , fRequestCount(int(fProject.FilesList.size()))
    , fStarted(QDateTime::currentDateTime())
{
    // fWork and fOutputs.Entries are sized to the file list so index i names the same file in all
    // three; RequestIndex keeps the request position after vanished files are removed.
    fWork.resize(fProject.FilesList.size());
    for (size_t i = 0; i < fWork.size(); ++i)
        fWork[i].RequestIndex = int(i);
    fOutputs.Entries.resize(fProject.FilesList.size());
}

TExistingFiles TGalleryBuilder::ExistingFiles() const
{
    return fRequest.ExistingFiles.value_or(fProject.OverwriteImages);
}

int TGalleryBuilder::WorkerCount() const
{
    // Jobs of zero or less means automatic: e.g. 8 reported threads give 9 workers, and an unknown
    // count (0) gives 2.
    if (fRequest.Jobs > 0)
        return fRequest.Jobs;
    // One more worker than there are cores: a job also waits, on the disk
    // (its source read, its outputs flushed) and on the image library's
    // hand-overs between threads, and with one per core a core would stand
    // idle in those moments.
    return int(std::max(1u, std::thread::hardware_concurrency())) + 1;
}

std::int64_t TGalleryBuilder::MemoryBudget() const
{
    if (fRequest.MemoryBytes > 0)
        return fRequest.MemoryBytes;
    // MemoryLimit counts mebibytes: it is widened to 64 bits before the shift so large limits do
    // not overflow, e.g. 512 becomes 536870912 bytes. A request's byte count wins over it, and
    // with neither set the default budget applies.
    if (fProject.MemoryLimit > 0)
        return std::int64_t(fProject.MemoryLimit) << 20;
    return DefaultMemoryBudget();
}

bool TGalleryBuilder::CancelAsked()
{
    // A null Cancel pointer means no cancel can be asked for; exchange(false) consumes the
    // request, so one press asks the host once, and only its confirmation counts.
    return fRequest.Cancel && fRequest.Cancel->exchange(false) && fHost.AskCancel();
}

void TGalleryBuilder::ImagesChanged()
{
    // New images clear both flags, new thumbnails only fThumbsBuilt; the page stages look at them
    // and offer to build what is missing.
    fImagesBuilt = false;
    fThumbsBuilt = false;
}

void TGalleryBuilder::ThumbsChanged()
{
    fThumbsBuilt = false;
}

void TGalleryBuilder::CountUnchangedPages(const std::function<void()> &stage)
{
    // Pages the stage counted as written but PagesLeftAlone counted as left alone are moved to
    // PagesUnchanged; the smaller of the two increases is moved, e.g. 10 pages reported and 3 left
    // alone give 7 written and 3 unchanged.
    const int made = fSummary.PagesWritten;
    const std::int64_t leftAlone = PagesLeftAlone();
    stage();
    const int same = int(std::min<std::int64_t>(fSummary.PagesWritten - made, PagesLeftAlone() - leftAlone));
    fSummary.PagesWritten -= same;
    fSummary.PagesUnchanged += same;
}

void TGalleryBuilder::ShowProgress(TProgressKind kind, int current, int total, bool done)
{
    // Only page stages feed PagesWritten, and only on their closing call, which adds the count
    // reached then.
    if (done && (kind == TProgressKind::ImagePages || kind == TProgressKind::ThumbPages))
        fSummary.PagesWritten += current;
    fHost.ShowProgress(kind, current, total, done);
}

// ------------------------------------------------------------------ commands

namespace {

QElapsedTimer StartTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

} // namespace

void TGalleryBuilder::Begin()
{
    // Begin resets the summary and per-file errors but not the built flags, which carry over from
    // the request.
    fSummary = TBuildSummary();
    for (TWork &w : fWork)
        w.Error.clear();
    // A project file may hold any number; the build takes what the window
    // would show, so that no setting can make it run out of time or memory.
    for (const QString &change : BringIntoRange(fProject))
        fHost.ShowWarning(QStringLiteral("The project's setting ") + change + u'.');
}

// fCheckedTarget stays empty unless CheckTargetFolder got past its empty-folder test, and an empty
// TargetDir leaves the document's folder unchanged.
TBuildResult TGalleryBuilder::Finish(TBuildOutcome outcome)
{
    TBuildResult result;
    result.Outcome = outcome;
    result.TargetDir = fCheckedTarget;
    result.ImagesBuilt = fImagesBuilt;
    result.ThumbsBuilt = fThumbsBuilt;
    result.MaxImageWidth = fMaxImageWidth;
    result.MaxImageHeight = fMaxImageHeight;
    result.Entries.resize(size_t(fRequestCount));
    // Entries are placed at their RequestIndex because vanished files may have shifted fWork; the
    // vanished ones are then filled in from fVanished at their own slots.
    for (size_t i = 0; i < fWork.size(); ++i) {
        TEntryResult &entry = result.Entries[size_t(fWork[i].RequestIndex)];
        entry.FileName = fProject.FilesList[i].FileName;
        entry.Output = fOutputs.Entries[i];
        entry.Image = fWork[i].Image;
        entry.Thumb = fWork[i].Thumb;
        entry.Error = fWork[i].Error;
    }
    for (const TGone &gone : fVanished)
        result.Entries[size_t(gone.RequestIndex)] = gone.Result;
    result.Summary = fSummary;
    return result;
}

TBuildResult TGalleryBuilder::BuildGallery()
{
    const QElapsedTimer timer = StartTimer();
    Begin();
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return Finish(TBuildOutcome::Failed);
    }

    bool failed = false;
    try {
        fHost.ClearProgress();
        fBuildCancelled = false;
        // The picture settings, page pictures included, are checked before any image is made, so a
        // bad one stops the build before it writes.
        CheckPictureSettings(true);
        if (fProject.imSlideShow)
            fThumbsBuilt = true;
        // Each stage runs only while none before it set fBuildCancelled, which CheckTargetFolder
        // sets when no folder is chosen or the user declines to create one.
        if (!fBuildCancelled)
            BuildImagesAndThumbs();
        if (!fBuildCancelled)
            WriteStyleSheet();
        if (!fBuildCancelled && fThumbsBuilt && !fProject.imSlideShow)
            BuildThumbPages();
        // Image pages exist for a slideshow, or when thumbnails do not link straight to the
        // images.
        if (!fBuildCancelled && fImagesBuilt && (fProject.imSlideShow || !fProject.thLinkToImages))
            BuildImagePages();
        // Orphans are handled only when existing files are updated and nothing failed in this run.
        if (!fBuildCancelled && ExistingFiles() == efUpdate && !HasFailures())
            HandleOrphans();
        if (!fBuildCancelled) {
            if (!HasFailures())
                fHost.ShowInfo(GallerySuccessText());
            else {
                ReportFailures();
                failed = true;
            }
        }
    } catch (const EError &e) {
        // The files that failed before are named too, not only the one that
        // stopped the build.
        ReportFailures(e.Message());
        failed = true;
    }

    const bool cancelled = fBuildCancelled;
    fBuildCancelled = false;
    // The record is written after success, failure and cancel alike, since the EError handler
    // above does not leave the method.
    WriteRecord();
    fSummary.Milliseconds = timer.elapsed();
    TBuildResult result =
        Finish(failed ? TBuildOutcome::Failed : (cancelled ? TBuildOutcome::Cancelled : TBuildOutcome::Done));
    // Without a checked folder the request's folder is used; trailing separators are chopped so
    // "web/" with IndexFile "index" and HTMLExt ".html" gives "web/index.html".
    if (!failed && fProject.ShowWhenReady) {
        QString target = fCheckedTarget.isEmpty() ? fRequest.TargetDir : fCheckedTarget;
        while (target.endsWith(QDir::separator()))
            target.chop(1);
        if (!target.isEmpty())
            result.PageToOpen = target + QDir::separator() + fProject.IndexFile + fProject.HTMLExt;
    }
    return result;
}

TBuildResult TGalleryBuilder::BuildImagesCommand()
{
    return RunStageCommand(&TGalleryBuilder::BuildImages, QStringLiteral("Images were built successfully!"));
}

TBuildResult TGalleryBuilder::BuildThumbsCommand()
{
    return RunStageCommand(&TGalleryBuilder::BuildThumbs, QStringLiteral("Thumbnails were built successfully!"));
}

// Runs one stage as a whole command; fStageCompleted, left by the stage, tells a stage that ran to
// its end from one that was cancelled, which shows no message.
TBuildResult TGalleryBuilder::RunStageCommand(void (TGalleryBuilder::*stage)(), const QString &success)
{
    const QElapsedTimer timer = StartTimer();
    Begin();
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return Finish(TBuildOutcome::Failed);
    }
    TBuildOutcome outcome = TBuildOutcome::Done;
    try {
        fHost.ClearProgress();
        (this->*stage)();
        // The messages are chosen in order: cancel, failures, then a stage that built nothing
        // because every output was kept, and only then the success text.
        if (!fStageCompleted)
            outcome = TBuildOutcome::Cancelled;
        else if (HasFailures()) {
            ReportFailures();
            outcome = TBuildOutcome::Failed;
        } else if (stage == &TGalleryBuilder::BuildImages && fSummary.ImagesBuilt == 0)
            fHost.ShowInfo(QStringLiteral("No image was built: every image was kept as it was."));
        else if (stage == &TGalleryBuilder::BuildThumbs && fSummary.ThumbsBuilt == 0)
            fHost.ShowInfo(QStringLiteral("No thumbnail was built: every thumbnail was kept as it was."));
        else
            fHost.ShowInfo(success);
    } catch (const EError &e) {
        ReportFailures(e.Message());
        outcome = TBuildOutcome::Failed;
    }
    WriteRecord();
    fSummary.Milliseconds = timer.elapsed();
    return Finish(outcome);
}

// E.g. a slideshow with no image built gets the "kept" text whatever ThumbsBuilt says, since it
// makes no thumbnails.
QString TGalleryBuilder::GallerySuccessText() const
{
    // A gallery whose images and thumbnails were all kept still has its
    // pages written; the message says what was not made.
    if (fSummary.ImagesBuilt == 0 && (fProject.imSlideShow || fSummary.ThumbsBuilt == 0))
        return QStringLiteral(
            "Gallery pages were written. No image or thumbnail was built: every one was kept as it was.");
    return QStringLiteral("Gallery was built successfully!");
}

bool TGalleryBuilder::HasFailures() const
{
    // Failures of images, movie copies and pages all count; any of them turns the gallery's
    // outcome into Failed.
    return !fSummary.FailedFiles.isEmpty() || !fSummary.FailedCopies.isEmpty() || !fSummary.FailedPages.isEmpty();
}

void TGalleryBuilder::ReportFailures(const QString &stoppedBy)
{
    // The message that stopped the build comes first, then one block per failing kind, joined into
    // a single error; with nothing to say no error is shown.
    QStringList parts;
    if (!stoppedBy.isEmpty())
        parts << stoppedBy;
    // Each block has a count line, singular for one, and then the names; e.g. two pages give "2
    // pages could not be written:" and the two names on their own lines.
    const auto listed = [&parts](const QStringList &files, const QString &one, const QString &many, qsizetype count) {
        if (files.isEmpty())
            return;
        QString text = count == 1 ? one : many.arg(count);
        for (const QString &f : files)
            text += u'\n' + f;
        parts << text;
    };
    // Files are counted as entries: a thumbnail that failed beside its
    // image is the same file.
    listed(fSummary.FailedFiles, QStringLiteral("1 file could not be turned into an image:"),
           QStringLiteral("%1 files could not be turned into images:"), fSummary.FailedEntries);
    listed(fSummary.FailedCopies, QStringLiteral("1 movie could not be copied into the gallery:"),
           QStringLiteral("%1 movies could not be copied into the gallery:"), fSummary.FailedCopies.size());
    listed(fSummary.FailedPages, QStringLiteral("1 page could not be written:"),
           QStringLiteral("%1 pages could not be written:"), fSummary.FailedPages.size());
    if (!parts.isEmpty())
        fHost.ShowError(parts.join(u'\n'));
}

// ------------------------------------------------------------- target folder

bool TGalleryBuilder::CheckTargetFolder()
{
    // An empty target folder shows an error and cancels the build instead of throwing, so the
    // remaining stages are skipped quietly.
    const QString target = fRequest.TargetDir;
    if (target.isEmpty()) {
        fHost.ShowError(QStringLiteral("Please choose target directory first."));
        fBuildCancelled = true;
        return false;
    }
    // A different folder means the images already built lie elsewhere, so both flags are cleared
    // and the images are built again there.
    if (target != fProject.TargetDir) {
        fProject.TargetDir = target;
        ImagesChanged();
    }
    // The folder is recorded before the names are checked, so the result names it even when
    // CheckOutputNames throws.
    fCheckedTarget = target;
    CheckOutputNames();

    if (TargetFolderExists(target))
        return true;
    RefuseNonFolder(target);
    // Declining to create the folder cancels the build and makes the calling stage return without
    // writing.
    if (!fHost.AskYesNo(QStringLiteral("Target directory does not exist. Do you want to create it?"))) {
        fBuildCancelled = true;
        return false;
    }
    CreateTargetFolder(target, true);
    return true;
}

void TGalleryBuilder::CheckOutputNames() const
{
    // Every generated file goes into the target folder or one of its two
    // subfolders. A project from elsewhere must not be able to aim the
    // build at other places through a folder or a name setting.
    auto escapes = [](const QString &part) {
        // Backslashes become slashes so "..\x" is caught on any platform; only a whole ".." piece
        // escapes, e.g. "a/../b" throws while "a..b" does not.
        QString p = part;
        p.replace(u'\\', u'/');
        if (QDir::isAbsolutePath(p))
            return true;
        const QStringList pieces = p.split(u'/');
        return pieces.contains(QStringLiteral(".."));
    };
    // Plain names may hold no separator at all, so an iPrefix of "sub/" throws.
    auto hasSeparator = [](const QString &part) { return part.contains(u'/') || part.contains(u'\\'); };
    // The table holds references into fProject, valid only for this call, and the setting's name
    // for the error text.
    const struct
    {
        const char *name;
        const QString &value;
        bool folder;
    } checks[] = {
        {"iFolder", fProject.iFolder, true},      {"thFolder", fProject.thFolder, true},
        {"IndexFile", fProject.IndexFile, false}, {"HTMLExt", fProject.HTMLExt, false},
        {"iPrefix", fProject.iPrefix, false},     {"iSuffix", fProject.iSuffix, false},
        {"thPrefix", fProject.thPrefix, false},   {"thSuffix", fProject.thSuffix, false},
    };
    for (const auto &c : checks) {
        if (c.folder ? escapes(c.value) : hasSeparator(c.value))
            throw EError(QStringLiteral("The setting %1 (\"%2\") would put files outside the target folder %3.")
                             .arg(QLatin1String(c.name), c.value, fProject.TargetDir));
    }
}

void TGalleryBuilder::CheckPictureSettings(bool pages) const
{
    // Checked before any work, so that a project from elsewhere cannot put
    // a file that is no picture into the gallery, and the user learns of a
    // mistyped picture before the images are built rather than after.
    const TProject &p = fProject;
    // The watermark picture is checked only when an image watermark is used.
    if (p.AddWatermark && p.WMType == wtImage)
        CheckPictureSetting("WMImageFile", p.WMImageFile);
    if ((p.imImageFrames || p.thImageFrames) && !p.ImageFrameFile.isEmpty()) {
        // The frame mask must resolve to a file in the masks folder: an empty path from
        // MaskFilePath means the name leads elsewhere, and a path to no regular file means the
        // mask is missing.
        const QString mask = MaskFilePath(p.ImageFrameFile);
        if (mask.isEmpty())
            throw EFileError(QStringLiteral("The setting ImageFrameFile (\"%1\") is not a file name in the masks "
                                            "folder %2; a frame mask comes from that folder only.")
                                 .arg(p.ImageFrameFile, QDir::toNativeSeparators(MasksDir())));
        if (!IsRegularFile(mask))
            throw EFileError(QStringLiteral("The setting ImageFrameFile names the frame mask %1, which does not exist.")
                                 .arg(QDir::toNativeSeparators(mask)));
    }
    // A command that builds no pages checks only the pictures its images use.
    if (!pages)
        return;
    CheckPictureSetting("Background", p.Background);
    // Navigation pictures are checked only where the links are drawn with the user's pictures, not
    // with text or internal images.
    if (!p.imTextLinks && !p.imInternalImages) {
        CheckPictureSetting("imFirstFile", p.imFirstFile);
        CheckPictureSetting("imPreviousFile", p.imPreviousFile);
        CheckPictureSetting("imGalleryFile", p.imGalleryFile);
        CheckPictureSetting("imNextFile", p.imNextFile);
        CheckPictureSetting("imLastFile", p.imLastFile);
    }
    if (!p.thTextLinks && !p.thInternalImages) {
        CheckPictureSetting("thFirstFile", p.thFirstFile);
        CheckPictureSetting("thPreviousFile", p.thPreviousFile);
        CheckPictureSetting("thNextFile", p.thNextFile);
        CheckPictureSetting("thLastFile", p.thLastFile);
    }
}

namespace {

// The user's navigation pictures and the names their copies take.
std::vector<std::pair<QString, QString>> NavPictures(const TProject &p)
{
    // Each pair is the user's picture and the base name its copy takes in the target folder;
    // NavImageExtension adds the extension.
    return {
        {p.imFirstFile, QStringLiteral("navfirst")},     {p.imPreviousFile, QStringLiteral("navprev")},
        {p.imGalleryFile, QStringLiteral("navhome")},    {p.imNextFile, QStringLiteral("navnext")},
        {p.imLastFile, QStringLiteral("navlast")},       {p.thFirstFile, QStringLiteral("thnavfirst")},
        {p.thPreviousFile, QStringLiteral("thnavprev")}, {p.thNextFile, QStringLiteral("thnavnext")},
        {p.thLastFile, QStringLiteral("thnavlast")},
    };
}

// Where a path leads, its folder resolved through any links and its own
// name kept: a file written there replaces what that name holds.
QString PlaceOf(const QString &path)
{
    // canonicalFilePath is empty for a folder that does not exist, so the absolute path is used
    // then; e.g. "web/link/x.jpg" with link leading to "/data" gives "/data/x.jpg".
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName());
}

} // namespace

// Collects where every source file of the project lies, lists every output the build may write,
// and throws on the first output that lands on the project file, its lock file or a source; since
// it throws before writing, a refused build leaves the target folder as it was.
void TGalleryBuilder::RefuseOverwritingSources() const
{
    const TProject &p = fProject;
    // Every file of the project, under the place its name takes and the one
    // its links lead to: an output at either would replace it.
    QHash<QString, QString> sources;
    auto addSource = [&sources](const QString &file) {
        if (file.isEmpty() || !QFileInfo::exists(file))
            return;
        // Each source is keyed by both the place its name takes and its canonical path, so an
        // output reaching it through either is caught.
        sources.insert(PlaceOf(file), file);
        const QString real = QFileInfo(file).canonicalFilePath();
        if (!real.isEmpty())
            sources.insert(real, file);
    };
    for (const TFileInfo &entry : p.FilesList)
        addSource(entry.FileName);
    for (const QString *file :
         {&p.Background, &p.WMImageFile, &p.imFirstFile, &p.imPreviousFile, &p.imGalleryFile, &p.imNextFile,
          &p.imLastFile, &p.thFirstFile, &p.thPreviousFile, &p.thNextFile, &p.thLastFile})
        addSource(*file);
    if (!p.ImageFrameFile.isEmpty())
        addSource(MasksDir() + p.ImageFrameFile);
    // Empty for an unsaved project, which has no project or lock file to protect.
    const QString projectFile = p.FileName.isEmpty() ? QString() : PlaceOf(p.FileName);
    const QString lockFile = p.FileName.isEmpty() ? QString() : PlaceOf(TProjectLock::LockFileName(p.FileName));

    // Every file the build may write, with the source it copies, if any: a
    // movie or background that already lies where its copy goes is left as
    // it is, not written.
    std::vector<std::pair<QString, QString>> outputs;
    const QString imagesDir = ::ImagesDir(p), thumbsDir = ::ThumbsDir(p);
    for (const TOutputEntry &entry : fOutputs.Entries) {
        outputs.emplace_back(imagesDir + entry.ImageName, QString());
        // Only the file name of ThumbName is used, joined to the thumbnail folder.
        outputs.emplace_back(thumbsDir + QFileInfo(entry.ThumbName).fileName(), QString());
    }
    // Movie names are gathered so the target-folder loop below skips them; movies were already
    // listed with their own source.
    const QSet<QString> movieNames = [&p] {
        QSet<QString> names;
        for (const TFileInfo &entry : p.FilesList) {
            if (IsMovieFileName(entry.FileName))
                names.insert(FileNameOf(entry.FileName));
        }
        return names;
    }();
    for (const TFileInfo &entry : p.FilesList) {
        if (IsMovieFileName(entry.FileName))
            outputs.emplace_back(p.TargetDir + FileNameOf(entry.FileName), entry.FileName);
    }
    // Maps a target-folder name to the project picture copied there, so an output that is that
    // very picture is not refused.
    QHash<QString, QString> copies; // the target folder's copies of the project's pictures
    if (!p.Background.isEmpty())
        copies.insert(WebSafeName(FileNameOf(p.Background)), p.Background);
    for (const auto &[file, name] : NavPictures(p))
        copies.insert(name + NavImageExtension(file), file);
    for (const QString &name : TargetFolderNames()) {
        if (!movieNames.contains(name))
            outputs.emplace_back(p.TargetDir + name, copies.value(name));
    }

    for (const auto &[output, ownSource] : outputs) {
        const QString place = PlaceOf(output);
        // Writing over the project or its lock file is refused whatever the output's source.
        if (!projectFile.isEmpty() && (place == projectFile || place == lockFile))
            throw EError(QStringLiteral("The build would write %1 over the project file %2; nothing was written. "
                                        "Choose other output names or another target folder.")
                             .arg(QDir::toNativeSeparators(output),
                                  QDir::toNativeSeparators(
                                      place == projectFile ? p.FileName : TProjectLock::LockFileName(p.FileName))));
        const auto source = sources.constFind(place);
        if (source == sources.constEnd())
            continue;
        // An output whose own source already lies at that place is left as it is, e.g. a movie
        // that sits in the target folder already.
        if (!ownSource.isEmpty() && PlaceOf(ownSource) == place)
            continue;
        throw EError(QStringLiteral("The build would replace %1, a file of the project, with its output %2; nothing "
                                    "was written. Choose another target folder or images folder.")
                         .arg(QDir::toNativeSeparators(*source), QDir::toNativeSeparators(output)));
    }
}

void TGalleryBuilder::DropVanishedFiles()
{
    // Files are first marked, then the three arrays are compacted with the same marks, so they
    // stay aligned.
    std::vector<bool> keep(fProject.FilesList.size(), true);
    bool anyGone = false;
    for (size_t i = 0; i < fProject.FilesList.size(); ++i) {
        const QString &name = fProject.FilesList[i].FileName;
        // Whatever is there stays, a FIFO or a folder too: its job says what
        // is wrong with it. Only what is gone is left out.
        if (QFileInfo::exists(name))
            continue;
        keep[i] = false;
        anyGone = true;
        fSummary.DroppedFiles << name;
        TGone gone{fWork[i].RequestIndex, TEntryResult()};
        gone.Result.FileName = name;
        gone.Result.Vanished = true;
        gone.Result.Image = fWork[i].Image;
        gone.Result.Thumb = fWork[i].Thumb;
        fVanished.push_back(gone);
    }
    if (!anyGone)
        return;
    KeepMarked(fProject.FilesList, keep);
    KeepMarked(fOutputs.Entries, keep);
    KeepMarked(fWork, keep);
    if (!fProject.FilesList.empty())
        return;
    // Nothing left to build a gallery of: that is no success.
    const QStringList &gone = fSummary.DroppedFiles;
    // E.g. 13 missing files show the first 10 names and "... and 3 more".
    QString text =
        gone.size() == 1
            ? QStringLiteral("The project's only file was not found; nothing was built:")
            : QStringLiteral("None of the project's %1 files was found; nothing was built:").arg(gone.size());
    const qsizetype shown = std::min<qsizetype>(gone.size(), 10);
    for (qsizetype i = 0; i < shown; ++i)
        text += u'\n' + QDir::toNativeSeparators(gone.at(i));
    if (gone.size() > shown)
        text += QStringLiteral("\n... and %1 more").arg(gone.size() - shown);
    throw EError(text);
}

void TGalleryBuilder::ClearTemporaries(const QString &folder, const QSet<QString> &names) const
{
    // fStarted is passed along with the folder and the names to clear.
    RemoveAtomicTemporaries(folder, names, fStarted);
}

QSet<QString> TGalleryBuilder::TargetFolderNames() const
{
    const TProject &p = fProject;
    // The names the build may write into the target folder itself; RefuseOverwritingSources,
    // WriteStyleSheet's clearing of temporaries and PageFiles all start from this set.
    QSet<QString> names = {QStringLiteral("main.css"),  QStringLiteral("first.gif"), QStringLiteral("prev.gif"),
                           QStringLiteral("home.gif"),  QStringLiteral("next.gif"),  QStringLiteral("last.gif"),
                           QStringLiteral("pause.gif"), QStringLiteral("play.gif"),  p.IndexFile + p.HTMLExt};
    if (!p.Background.isEmpty())
        names.insert(WebSafeName(FileNameOf(p.Background)));
    for (const auto &[file, name] : NavPictures(p))
        names.insert(name + NavImageExtension(file));
    for (int page = 1; page <= GalleryPageCount(p); ++page)
        names.insert(ThumbPageName(p, page));
    for (const QString &page : ImagePageNames(p, fOutputs))
        names.insert(page);
    for (const TFileInfo &entry : p.FilesList) {
        if (IsMovieFileName(entry.FileName))
            names.insert(FileNameOf(entry.FileName));
    }
    return names;
}

QSet<QString> TGalleryBuilder::PageFiles() const
{
    // The names the page stages may write, less the pages this gallery does
    // not have: a slideshow has one page, thumbnails that link straight to
    // the images have no image pages.
    const TProject &p = fProject;
    QSet<QString> names = TargetFolderNames();
    // Thumbnails that link straight to images, or a slideshow, have no image pages.
    if (p.imSlideShow || p.thLinkToImages) {
        for (const QString &page : ImagePageNames(p, fOutputs))
            names.remove(page);
    }
    if (p.imSlideShow) {
        for (int page = 1; page <= GalleryPageCount(p); ++page)
            names.remove(ThumbPageName(p, page));
        // The index page is put back after the thumbnail pages are removed, since a slideshow's
        // one page is the index.
        names.insert(p.IndexFile + p.HTMLExt);
    }
    return names;
}

void TGalleryBuilder::MeasureMovies()
{
    // Runs once per builder, and only when thumbnails link to videos; a movie whose size cannot be
    // read gets 0 by 0.
    if (fMoviesMeasured || !fProject.thLinkToVideos)
        return;
    fMoviesMeasured = true;
    for (size_t i = 0; i < fProject.FilesList.size(); ++i) {
        if (!IsMovieFileName(fProject.FilesList[i].FileName))
            continue;
        TOutputEntry &entry = fOutputs.Entries[i];
        if (!ReadMovieSize(fProject.FilesList[i].FileName, entry.MovieWidth, entry.MovieHeight))
            entry.MovieWidth = entry.MovieHeight = 0;
    }
}

// --------------------------------------------------------------- page stages

TPictureWriter TGalleryBuilder::PictureWriter() const
{
    // Written anew from the pixels, never copied: a file that only starts
    // like a picture publishes nothing else.
    const bool keepMetadata = !fProject.RemoveEXIF;
    // keepMetadata is captured by value, so the writer keeps the setting it was made with.
    return [keepMetadata](const QString &source, const QString &destination) {
        WritePictureAnew(source, destination, keepMetadata);
    };
}

void TGalleryBuilder::PublishBackground()
{
    // An empty name means the project has no background to publish.
    const QString name = GetBackground(fProject);
    if (name.isEmpty())
        return;
    const QString destination = TargetFilePath(fProject, name);
    // A background that already lies in the target folder under that name
    // is the gallery's already.
    if (QFileInfo(destination).canonicalFilePath() != QFileInfo(fProject.Background).canonicalFilePath())
        PictureWriter()(fProject.Background, destination);
}

void TGalleryBuilder::WriteStyleSheet()
{
    if (!CheckTargetFolder())
        return;
    // Leftover temporaries under the target folder's names are cleared before anything is written
    // there.
    ClearTemporaries(fProject.TargetDir, TargetFolderNames());
    PublishBackground();
    // Set before the style sheet is written, so it is already set if that write throws.
    fPagesWritten = true;
    ::WriteStyleSheet(fProject, [this](int current, int total, bool done) {
        ShowProgress(TProgressKind::StyleSheet, current, total, done);
    });
}

void TGalleryBuilder::BuildImagesAndThumbs()
{
    // The image jobs make the thumbnails that are due as well, from the
    // same decode; the thumbnail stage then makes the rest.
    fThumbsFollow = !fProject.imSlideShow;
    BuildImages();
    fThumbsFollow = false;
    // The thumbnail stage runs after the images, unless cancelled or a slideshow.
    if (!fBuildCancelled && !fProject.imSlideShow)
        BuildThumbs();
}

void TGalleryBuilder::BuildThumbPages()
{
    if (!CheckTargetFolder())
        return;
    // Without built thumbnails the user may build them now; if the flag is still false afterwards,
    // the thumbnail pages are not written.
    if (!fThumbsBuilt) {
        if (!fHost.AskYesNo(QStringLiteral("Thumbnails have to be created first. Click Yes to proceed.")))
            return;
        BuildThumbs();
        if (!fThumbsBuilt)
            return;
    }
    MeasureMovies();
    // Dates and the picture writer are set into fOutputs before the pages are written, since the
    // page code takes them from there.
    ReadDatesTaken(fProject, fOutputs);
    fOutputs.WritePicture = PictureWriter();
    CountUnchangedPages([this] {
        try {
            ::BuildThumbPages(
                fProject, fOutputs,
                [this](int current, int total, bool done) {
                    ShowProgress(TProgressKind::ThumbPages, current, total, done);
                },
                [this] { return fBuildCancelled; });
        } catch (const EPagesNotWritten &e) {
            // The other pages are written; the build names these at its end.
            fSummary.FailedPages += e.Failures();
        }
    });
}

void TGalleryBuilder::BuildImagePages()
{
    if (!CheckTargetFolder())
        return;
    if (!fImagesBuilt) {
        if (!fHost.AskYesNo(QStringLiteral("Images have to be created first. Click Yes to proceed.")))
            return;
        // The images are built through the stage command, which shows its own message.
        RunStageCommand(&TGalleryBuilder::BuildImages, QStringLiteral("Images were built successfully!"));
        if (!fImagesBuilt)
            return;
    }
    PublishBackground();
    MeasureMovies();
    ReadDatesTaken(fProject, fOutputs);
    fOutputs.WritePicture = PictureWriter();
    CountUnchangedPages([this] {
        try {
            ::BuildImagePages(fProject, fOutputs, [this](int current, int total, bool done) {
                ShowProgress(TProgressKind::ImagePages, current, total, done);
            });
            // Pages are counted here, not through ShowProgress, so without this the summary would
            // omit the slideshow page.
            if (fProject.imSlideShow)
                ++fSummary.PagesWritten; // the slideshow page reports no progress
        } catch (const EPagesNotWritten &e) {
            fSummary.FailedPages += e.Failures();
        }
    });
}

// ------------------------------------------------------------------ results

void ApplyBuildResult(TProjectDocument &document, const TBuildResult &result)
{
    // An empty TargetDir means no folder was checked, and the document keeps the folder it has.
    if (!result.TargetDir.isEmpty())
        document.SetValue(QStringLiteral("TargetDir"), result.TargetDir);
    // Entries whose files were not found stay: a folder on a drive that is
    // not plugged in must not cost its photos their descriptions. The
    // gallery alone left them out, and the summary names them.
    document.SetBuilt(result.ImagesBuilt, result.ThumbsBuilt);
}

// -------------------------------------------------------------- build record
