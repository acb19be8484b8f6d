/*
 * Runs the gallery build commands over one project: each command resets the summary, refuses an
 * empty file list and then calls the stages in turn. Each stage first checks and enters the target
 * folder. The built flags and BuildCancelled decide which later stages still run. Page writers
 * report through a recording host that adds their page counts to the summary. Errors thrown as
 * EError are caught in the commands and shown through the host.
 */
#include "project/BuildDriver.h"

#include "html/ImagePages.h"
#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "project/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <thread>

// Forwards everything to the real host and counts the pages the writers
// report as done.
class TGalleryBuilder::TRecordingHost : public BuildHost
{
public:
    TRecordingHost(BuildHost &host, TBuildSummary &summary)
        : fHost(host)
        , fSummary(summary)
    {}

    // A finished report for image or thumbnail pages adds its total to PagesWritten; the other
    // progress kinds pass through uncounted.
    void ShowProgress(int kind, int current, int total, bool done) override
    {
        if (done && (kind == pkImagePages || kind == pkThumbPages))
            fSummary.PagesWritten += total;
        fHost.ShowProgress(kind, current, total, done);
    }
    void SetStatus(int panel, const QString &text) override { fHost.SetStatus(panel, text); }
    bool AskYesNo(const QString &text) override { return fHost.AskYesNo(text); }
    TOverwriteAnswer AskOverwrite(const QString &fileName) override { return fHost.AskOverwrite(fileName); }
    void ShowInfo(const QString &text) override { fHost.ShowInfo(text); }
    void ShowError(const QString &text) override { fHost.ShowError(text); }
    bool CancelRequested() override { return fHost.CancelRequested(); }
    void ImagesChanged() override { fHost.ImagesChanged(); }
    void ThumbsChanged() override { fHost.ThumbsChanged(); }
    void OpenInBrowser(const QString &path) override { fHost.OpenInBrowser(path); }

private:
    BuildHost &fHost;
    TBuildSummary &fSummary;
};

TGalleryBuilder::TGalleryBuilder(TProject &project, BuildHost &host)
    : fProject(project)
    , fHost(host)
{}

int TGalleryBuilder::ExistingFiles() const
{
    // The builder's own choice, when one was set, wins over the project's OverwriteImages.
    return fExistingFiles.value_or(fProject.OverwriteImages);
}

int TGalleryBuilder::WorkerCount() const
{
    if (fJobs > 0)
        return fJobs;
    // hardware_concurrency may report 0 when it cannot tell, so at least one worker is used.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void TGalleryBuilder::ImagesChanged()
{
    // Thumbnails are cleared as well, since a thumbnail may be made from an output image.
    ImagesBuilt = false;
    ThumbsBuilt = false;
    fProject.SetModified(true);
    fHost.ImagesChanged();
}

void TGalleryBuilder::ThumbsChanged()
{
    ThumbsBuilt = false;
    fProject.SetModified(true);
    fHost.ThumbsChanged();
}

// ------------------------------------------------------------------ commands

TGalleryBuilder::TOutcome TGalleryBuilder::BuildGallery()
{
    QElapsedTimer timer;
    timer.start();
    fSummary = TBuildSummary();
    fFailedSources.clear();
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return TOutcome::Failed;
    }

    bool failed = false;
    try {
        // The project is saved before the build and saved again after it, even when a stage threw.
        SaveProject();
        BuildCancelled = false;
        // A slideshow has no thumbnail stage; marking thumbnails as built lets the rest of the run
        // treat them as present.
        if (fProject.imSlideShow)
            ThumbsBuilt = true;
        if (!BuildCancelled)
            BuildImages();
        if (!BuildCancelled && !fProject.imSlideShow)
            BuildThumbs();
        if (!BuildCancelled)
            WriteStyleSheet();
        if (!BuildCancelled && ThumbsBuilt && !fProject.imSlideShow)
            BuildThumbPages();
        // Image pages are written only for a slideshow or when thumbnails do not link straight to
        // the images.
        if (!BuildCancelled && ImagesBuilt && (fProject.imSlideShow || !fProject.thLinkToImages))
            BuildImagePages();
        if (!BuildCancelled) {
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

    // The cancel state is read before it is reset, so the result still reports a cancel. A failure
    // or an error in the second save returns Failed and keeps the browser closed.
    const bool cancelled = BuildCancelled;
    BuildCancelled = false;
    try {
        SaveProject();
    } catch (const EError &e) {
        fHost.ShowError(e.Message());
        failed = true;
    }
    fSummary.Milliseconds = timer.elapsed();
    if (failed)
        return TOutcome::Failed;
    if (fProject.ShowWhenReady)
        OpenIndexPage();
    return cancelled ? TOutcome::Cancelled : TOutcome::Done;
}

TGalleryBuilder::TOutcome TGalleryBuilder::BuildImagesCommand()
{
    return RunStageCommand(&TGalleryBuilder::BuildImages, QStringLiteral("Images were build successfully!"));
}

TGalleryBuilder::TOutcome TGalleryBuilder::BuildThumbsCommand()
{
    return RunStageCommand(&TGalleryBuilder::BuildThumbs, QStringLiteral("Thumbnails were build successfully!"));
}

TGalleryBuilder::TOutcome TGalleryBuilder::RunStageCommand(void (TGalleryBuilder::*stage)(), const QString &success)
{
    QElapsedTimer timer;
    timer.start();
    fSummary = TBuildSummary();
    fFailedSources.clear();
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return TOutcome::Failed;
    }
    // fStageCompleted is left false by a stage that stopped early, which gives Cancelled even when
    // some files have already failed.
    TOutcome outcome = TOutcome::Done;
    try {
        (this->*stage)();
        if (!fStageCompleted)
            outcome = TOutcome::Cancelled;
        else if (!fSummary.FailedFiles.isEmpty()) {
            ReportFailures();
            outcome = TOutcome::Failed;
        } else
            fHost.ShowInfo(success);
    } catch (const EError &e) {
        fHost.ShowError(e.Message());
        outcome = TOutcome::Failed;
    }
    fSummary.Milliseconds = timer.elapsed();
    return outcome;
}

void TGalleryBuilder::ReportFailures()
{
    // Each failed source follows the heading on a line of its own.
    QString text = fSummary.FailedFiles.size() == 1
                       ? QStringLiteral("1 file could not be turned into an image:")
                       : QStringLiteral("%1 files could not be turned into images:").arg(fSummary.FailedFiles.size());
    for (const QString &f : fSummary.FailedFiles)
        text += u'\n' + f;
    fHost.ShowError(text);
}

void TGalleryBuilder::SaveProject()
{
    // A never saved project has no place to go; the window asks for one
    // before it starts a build.
    if (fProject.FileName != UntitledProjectName)
        fProject.Save();
}

void TGalleryBuilder::OpenIndexPage()
{
    QString target = fProject.TargetDir;
    // Trailing separators of either kind are stripped, so the index path has exactly one separator
    // before the file name.
    while (target.endsWith(QDir::separator()) || target.endsWith(u'\\'))
        target.chop(1);
    fHost.OpenInBrowser(target + QDir::separator() + fProject.IndexFile + fProject.HTMLExt);
}

// ------------------------------------------------------------- target folder

bool TGalleryBuilder::CheckTargetFolder()
{
    QString target = fProject.TargetDir.trimmed();
    if (target.isEmpty()) {
        fHost.ShowError(QStringLiteral("Please choose target directory first."));
        BuildCancelled = true;
        return false;
    }
    // A relative folder is taken from the current folder once: the check
    // makes the target current, after which the same text would name a
    // folder inside it.
    if (QDir::isRelativePath(target))
        target = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    if (!target.endsWith(QDir::separator()))
        target += QDir::separator();
    // A changed target folder makes earlier images out of date, because they were written
    // elsewhere.
    if (target != fProject.TargetDir) {
        fProject.TargetDir = target;
        ImagesChanged();
    }
    CheckOutputNames();

    // An existing folder is made current at once; otherwise the user is asked, and a refusal
    // cancels the build.
    if (QFileInfo(target).isDir() && QDir::setCurrent(target))
        return true;
    if (!fHost.AskYesNo(QStringLiteral("Target directory does not exist. Do you want to create it?"))) {
        BuildCancelled = true;
        return false;
    }
    // mkpath creates every missing parent; if creating or entering the folder fails, the build
    // stops with an error.
    if (!QDir().mkpath(target) || !QDir::setCurrent(target))
        throw EError(QStringLiteral("Cannot create ") + target);
    return true;
}

void TGalleryBuilder::CheckOutputNames() const
{
    // Every generated file goes into the target folder or one of its two
    // subfolders. A project from elsewhere must not be able to aim the
    // build at other places through a folder or a name setting.
    auto escapes = [](const QString &part) {
        // Folder settings may hold subfolders but no absolute path or ".." piece: "img/big"
        // passes, while "../img", "a/../../b" or "C:\x" are refused. Name settings may hold no
        // separator at all.
        QString p = part;
        p.replace(u'\\', u'/');
        if (QDir::isAbsolutePath(p))
            return true;
        const QStringList pieces = p.split(u'/');
        return pieces.contains(QStringLiteral(".."));
    };
    auto hasSeparator = [](const QString &part) { return part.contains(u'/') || part.contains(u'\\'); };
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
    // Entries are removed from FilesList and the lists that run parallel to it at the same index,
    // and i stays put so the next entry, moved into that slot, is checked too.
    for (size_t i = 0; i < fProject.FilesList.size();) {
        const QString name = fProject.FilesList[i].FileName;
        if (QFileInfo(name).isFile()) {
            ++i;
            continue;
        }
        fSummary.DroppedFiles << name;
        fProject.FilesList.erase(fProject.FilesList.begin() + qsizetype(i));
        if (qsizetype(i) < fProject.OutputIFiles.size())
            fProject.OutputIFiles.removeAt(qsizetype(i));
        if (qsizetype(i) < fProject.OutputTFiles.size())
            fProject.OutputTFiles.removeAt(qsizetype(i));
        if (i < fFreshImages.size())
            fFreshImages.erase(fFreshImages.begin() + qsizetype(i));
        // Sizes of images built before the drop stay with their files.
        if (qsizetype(i) < Outputs.ImageWidths.size())
            Outputs.ImageWidths.removeAt(qsizetype(i));
        if (qsizetype(i) < Outputs.ImageHeights.size())
            Outputs.ImageHeights.removeAt(qsizetype(i));
        fProject.SetModified(true);
    }
}

// --------------------------------------------------------------- page stages

void TGalleryBuilder::WriteStyleSheet()
{
    // Every stage first checks the target folder; a cancel there ends the stage without writing
    // anything.
    if (!CheckTargetFolder())
        return;
    ::WriteStyleSheet(fProject, &fHost);
}

void TGalleryBuilder::BuildThumbPages()
{
    if (!CheckTargetFolder())
        return;
    // When the user agrees, missing thumbnails are built first; the pages are skipped if the
    // thumbnails still did not come about.
    if (!ThumbsBuilt) {
        if (!fHost.AskYesNo(QStringLiteral("Thumbnails have to be created first. Click Yes to proceed.")))
            return;
        BuildThumbs();
        if (!ThumbsBuilt)
            return;
    }
    TRecordingHost host(fHost, fSummary);
    ::BuildThumbPages(fProject, Outputs, &host, [this] { return BuildCancelled; });
}

void TGalleryBuilder::BuildImagePages()
{
    if (!CheckTargetFolder())
        return;
    if (!ImagesBuilt) {
        if (!fHost.AskYesNo(QStringLiteral("Images have to be created first. Click Yes to proceed.")))
            return;
        // This goes through the Build Images command, so its success or failure message is shown
        // before the pages are written.
        BuildImagesCommand();
        if (!ImagesBuilt)
            return;
    }
    // The background settings are read into the project before the image pages are written.
    GetBackground(fProject);
    TRecordingHost host(fHost, fSummary);
    ::BuildImagePages(fProject, Outputs, &host);
    if (fProject.imSlideShow)
        ++fSummary.PagesWritten; // the slideshow page reports no progress
}
