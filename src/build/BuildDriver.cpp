/*
 * Turns a snapshot of a project into a built gallery and hands back a result the live document can
 * apply. A TBuildRequest carries the project copy and the target folder derived from it;
 * TGalleryBuilder keeps the project's file list, fWork and fOutputs.Entries aligned by index,
 * together with fSummary and the two built flags, which every stage reads and updates. Each
 * command calls Begin, runs its stages (each page stage checks the target folder before it
 * writes), and ends in Finish, which puts the per-file state back in request order.
 * ApplyBuildResult then carries the checked target folder and the built flags into the document.
 */
#include "build/BuildDriver.h"

#include "html/ImagePages.h"
#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "imaging/ImageHeader.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <thread>

// TargetDir is the folder path TargetFolderPath makes of the project's own TargetDir setting;
// CheckTargetFolder later compares the two and writes this one back into the project when they
// differ.
TBuildRequest::TBuildRequest(TProject project)
    : Project(std::move(project))
    , TargetDir(TargetFolderPath(Project.TargetDir))
{}

// fRequestCount keeps the number of files as requested, because DropVanishedFiles may shrink the
// file list and Finish must still return one entry per requested file.
TGalleryBuilder::TGalleryBuilder(TBuildRequest request, BuildHost &host)
    : fRequest(std::move(request))
    , fProject(fRequest.Project)
    , fHost(host)
    , fImagesBuilt(fRequest.ImagesBuilt)
    , fThumbsBuilt(fRequest.ThumbsBuilt)
    , fRequestCount(int(fProject.FilesList.size()))
{
    // fWork is sized to the file list so that index i names the same file in the list, in fWork
    // and in fOutputs.Entries; RequestIndex starts as that position, e.g. with files A, B, C and B
    // erased later, C moves to index 1 but keeps RequestIndex 2.
    fWork.resize(fProject.FilesList.size());
    for (size_t i = 0; i < fWork.size(); ++i)
        fWork[i].RequestIndex = int(i);
    fOutputs.Entries.resize(fProject.FilesList.size());
}

TExistingFiles TGalleryBuilder::ExistingFiles() const
{
    // An explicit choice in the request wins; without one, the project's OverwriteImages setting
    // decides how existing output files are treated.
    return fRequest.ExistingFiles.value_or(fProject.OverwriteImages);
}

int TGalleryBuilder::WorkerCount() const
{
    // Jobs of zero or less means automatic. hardware_concurrency may return 0 when the count is
    // unknown, so the max with 1 guarantees at least one worker; e.g. 8 reported threads give 8
    // workers.
    if (fRequest.Jobs > 0)
        return fRequest.Jobs;
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool TGalleryBuilder::CancelAsked()
{
    // The order matters: a null Cancel pointer means no cancel can be asked for; exchange(false)
    // consumes a pending request, so one press asks the host only once, and only the host's
    // confirmation counts as a cancel.
    return fRequest.Cancel && fRequest.Cancel->exchange(false) && fHost.AskCancel();
}

void TGalleryBuilder::ImagesChanged()
{
    // New images clear both flags, new thumbnails only fThumbsBuilt; the page stages look at these
    // flags and offer to build what is missing before writing pages.
    fImagesBuilt = false;
    fThumbsBuilt = false;
}

void TGalleryBuilder::ThumbsChanged()
{
    fThumbsBuilt = false;
}

void TGalleryBuilder::ShowProgress(TProgressKind kind, int current, int total, bool done)
{
    // Only page stages feed PagesWritten, and only on their closing call, so each stage adds its
    // total once; e.g. a thumbnail-page stage ending with total 4 adds 4.
    if (done && (kind == TProgressKind::ImagePages || kind == TProgressKind::ThumbPages))
        fSummary.PagesWritten += total;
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
    // Begin resets only the summary and the per-file errors; the built flags carry over from the
    // request, so a stage skipped in this run still reports what earlier runs built.
    fSummary = TBuildSummary();
    for (TWork &w : fWork)
        w.Error.clear();
}

TBuildResult TGalleryBuilder::Finish(TBuildOutcome outcome)
{
    TBuildResult result;
    result.Outcome = outcome;
    // fCheckedTarget stays empty unless CheckTargetFolder got past its empty-folder test, and an
    // empty TargetDir makes ApplyBuildResult leave the document's folder alone.
    result.TargetDir = fCheckedTarget;
    result.ImagesBuilt = fImagesBuilt;
    result.ThumbsBuilt = fThumbsBuilt;
    result.MaxImageWidth = fMaxImageWidth;
    result.MaxImageHeight = fMaxImageHeight;
    result.Entries.resize(size_t(fRequestCount));
    // After vanished files were erased, fWork[i] may not be request entry i, so each entry is
    // written at its RequestIndex; the vanished ones are then filled in from fVanished at their
    // own request slots.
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
    // With no files there is nothing to build; the failed result still carries the built flags and
    // an entry list of fRequestCount (zero) entries.
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return Finish(TBuildOutcome::Failed);
    }

    bool failed = false;
    try {
        fHost.ClearProgress();
        fBuildCancelled = false;
        // A slideshow makes no thumbnails, so the flag is set up front; thumbnail building and
        // thumbnail pages are skipped for it below.
        if (fProject.imSlideShow)
            fThumbsBuilt = true;
        // Each later stage runs only while no earlier one set fBuildCancelled, which
        // CheckTargetFolder does when no folder is chosen or the user declines to create it.
        if (!fBuildCancelled)
            BuildImages();
        if (!fBuildCancelled && !fProject.imSlideShow)
            BuildThumbs();
        if (!fBuildCancelled)
            WriteStyleSheet();
        if (!fBuildCancelled && fThumbsBuilt && !fProject.imSlideShow)
            BuildThumbPages();
        // Image pages exist for a slideshow, or when thumbnails do not link straight to the
        // images; they are written only once images are built.
        if (!fBuildCancelled && fImagesBuilt && (fProject.imSlideShow || !fProject.thLinkToImages))
            BuildImagePages();
        if (!fBuildCancelled) {
            // Files that failed do not stop the stages; they are listed once at the end and turn
            // the outcome into Failed.
            if (fSummary.FailedFiles.isEmpty())
                fHost.ShowInfo(QStringLiteral("Gallery was build successfully!"));
            else {
                ReportFailures();
                failed = true;
            }
        }
    } catch (const EError &e) {
        fHost.ShowError(e.Message());
        failed = true;
    }

    // The cancel flag is read, then reset, so the builder can run another command; failure
    // outranks cancel, which outranks Done.
    const bool cancelled = fBuildCancelled;
    fBuildCancelled = false;
    fSummary.Milliseconds = timer.elapsed();
    TBuildResult result =
        Finish(failed ? TBuildOutcome::Failed : (cancelled ? TBuildOutcome::Cancelled : TBuildOutcome::Done));
    if (!failed && fProject.ShowWhenReady) {
        // Without a checked folder the request's folder is used; trailing separators are chopped
        // so that e.g. "web/" with IndexFile "index" and HTMLExt ".html" gives "web/index.html"
        // rather than a doubled separator.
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
    return RunStageCommand(&TGalleryBuilder::BuildImages, QStringLiteral("Images were build successfully!"));
}

TBuildResult TGalleryBuilder::BuildThumbsCommand()
{
    return RunStageCommand(&TGalleryBuilder::BuildThumbs, QStringLiteral("Thumbnails were build successfully!"));
}

// Runs one stage as a whole command: Begin, the stage through its member pointer, then a message.
// fStageCompleted, left by the stage, tells a stage that ran to its end from one that was
// cancelled.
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
        // A cancelled stage shows neither failures nor the success message.
        if (!fStageCompleted)
            outcome = TBuildOutcome::Cancelled;
        else if (!fSummary.FailedFiles.isEmpty()) {
            ReportFailures();
            outcome = TBuildOutcome::Failed;
        } else
            fHost.ShowInfo(success);
    } catch (const EError &e) {
        fHost.ShowError(e.Message());
        outcome = TBuildOutcome::Failed;
    }
    fSummary.Milliseconds = timer.elapsed();
    return Finish(outcome);
}

void TGalleryBuilder::ReportFailures()
{
    // One failure gets the singular text; e.g. 3 failures give "3 files could not be turned into
    // images:" followed by each file name on its own line.
    QString text = fSummary.FailedFiles.size() == 1
                       ? QStringLiteral("1 file could not be turned into an image:")
                       : QStringLiteral("%1 files could not be turned into images:").arg(fSummary.FailedFiles.size());
    for (const QString &f : fSummary.FailedFiles)
        text += u'\n' + f;
    fHost.ShowError(text);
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
    // A different folder means the images already built lie elsewhere, so both built flags are
    // cleared and the images are built again there.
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
    // Declining to create the folder cancels the build; the stage that asked returns false.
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
        // Backslashes become slashes so that a name like "..\x" is caught on any platform; only a
        // whole ".." piece escapes, e.g. "a/../b" throws while "a..b" does not.
        QString p = part;
        p.replace(u'\\', u'/');
        if (QDir::isAbsolutePath(p))
            return true;
        const QStringList pieces = p.split(u'/');
        return pieces.contains(QStringLiteral(".."));
    };
    // Plain names (file name, extension, prefixes, suffixes) may hold no separator at all, so an
    // iPrefix of "sub/" throws.
    auto hasSeparator = [](const QString &part) { return part.contains(u'/') || part.contains(u'\\'); };
    // The table holds references into fProject and the setting's name for the error text; it lives
    // only for this call.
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

void TGalleryBuilder::DropVanishedFiles()
{
    // The index advances only past a file that is still there; after an erase the next file moves
    // into slot i, so it is checked next.
    for (size_t i = 0; i < fProject.FilesList.size();) {
        const QString name = fProject.FilesList[i].FileName;
        if (QFileInfo(name).isFile()) {
            ++i;
            continue;
        }
        fSummary.DroppedFiles << name;
        TGone gone{fWork[i].RequestIndex, TEntryResult()};
        gone.Result.FileName = name;
        gone.Result.Vanished = true;
        gone.Result.Image = fWork[i].Image;
        gone.Result.Thumb = fWork[i].Thumb;
        fVanished.push_back(gone);
        // The file list, fOutputs.Entries and fWork are erased at the same index, so they stay
        // aligned for Finish and the stages.
        fProject.FilesList.erase(fProject.FilesList.begin() + qsizetype(i));
        fOutputs.Entries.erase(fOutputs.Entries.begin() + qsizetype(i));
        fWork.erase(fWork.begin() + qsizetype(i));
    }
}

void TGalleryBuilder::MeasureMovies()
{
    // Runs once per builder, and only when thumbnails link to videos; a movie whose size cannot be
    // read gets 0 by 0 rather than a partly written size.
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

void TGalleryBuilder::WriteStyleSheet()
{
    // Each page stage checks the target folder first; false means the build was cancelled, and the
    // stage returns without writing.
    if (!CheckTargetFolder())
        return;
    ::WriteStyleSheet(fProject, [this](int current, int total, bool done) {
        ShowProgress(TProgressKind::StyleSheet, current, total, done);
    });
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
    ::BuildThumbPages(
        fProject, fOutputs,
        [this](int current, int total, bool done) { ShowProgress(TProgressKind::ThumbPages, current, total, done); },
        [this] { return fBuildCancelled; });
}

void TGalleryBuilder::BuildImagePages()
{
    if (!CheckTargetFolder())
        return;
    if (!fImagesBuilt) {
        if (!fHost.AskYesNo(QStringLiteral("Images have to be created first. Click Yes to proceed.")))
            return;
        // The images are built through the stage command, which shows its own success or failure
        // message.
        RunStageCommand(&TGalleryBuilder::BuildImages, QStringLiteral("Images were build successfully!"));
        if (!fImagesBuilt)
            return;
    }
    GetBackground(fProject);
    MeasureMovies();
    ::BuildImagePages(fProject, fOutputs, [this](int current, int total, bool done) {
        ShowProgress(TProgressKind::ImagePages, current, total, done);
    });
    if (fProject.imSlideShow)
        ++fSummary.PagesWritten; // the slideshow page reports no progress
}

// ------------------------------------------------------------------ results

void ApplyBuildResult(TProjectDocument &document, const TBuildResult &result)
{
    // An empty TargetDir in the result means no folder was checked, and the document keeps the
    // folder it has.
    if (!result.TargetDir.isEmpty())
        document.SetValue(QStringLiteral("TargetDir"), result.TargetDir);
    // Entries whose files were not found stay: a folder on a drive that is
    // not plugged in must not cost its photos their descriptions. The
    // gallery alone left them out, and the summary names them.
    document.SetBuilt(result.ImagesBuilt, result.ThumbsBuilt);
}
