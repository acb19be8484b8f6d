// The image and thumbnail stages of the build: one image job per file,
// run on a pool of workers, while progress, the cancel check and the
// overwrite questions stay in file order on the calling thread.

#include "html/OutputNames.h"
#include "html/Utils.h"
#include "imaging/ImageHeader.h"
#include "imaging/ResizeImageThread.h"
#include "imaging/WorkerPool.h"
#include "project/BuildDriver.h"
#include "project/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <vips/vips8>

#include <functional>
#include <memory>
#include <optional>

namespace {

using TAnswer = BuildHost::TOverwriteAnswer;

// The Existing Files choice of one stage. Under "Ask me" it asks until the
// user says "to all" (or closes the question, which the host reports as
// NoToAll).
class TOverwriteQuestion
{
public:
    explicit TOverwriteQuestion(BuildHost &host)
        : fHost(host)
    {}

    // True when the existing file at dest is to be built again under the
    // Existing Files choice: 0 "Overwrite" (the job replaces the file
    // whole), 1 "Ask me", 2 "Skip".
    bool Rebuild(int choice, const QString &dest)
    {
        if (choice == 2)
            return false;
        if (choice != 1)
            return true;
        if (!fAsked || fAnswer == TAnswer::Yes || fAnswer == TAnswer::No) {
            fAnswer = fHost.AskOverwrite(QFileInfo(dest).fileName());
            fAsked = true;
        }
        return fAnswer == TAnswer::Yes || fAnswer == TAnswer::YesToAll;
    }

private:
    BuildHost &fHost;
    bool fAsked = false;
    TAnswer fAnswer = TAnswer::No;
};

// Jobs of one stage share the machine's cores: with several workers each
// job's own image pipeline runs on one thread.
class TConcurrencyScope
{
public:
    explicit TConcurrencyScope(int workers)
        : fPrevious(vips_concurrency_get())
    {
        if (workers > 1)
            vips_concurrency_set(1);
    }
    ~TConcurrencyScope() { vips_concurrency_set(fPrevious); }

private:
    int fPrevious;
};

struct TJobOutcome
{
    bool Ran = false;
    bool Succeeded = false;
    QString Source;
    QString ErrorText;
};

// Each job leaves its outcome in its own slot; the slots are read only
// after the pool has finished.
using TOutcomes = std::vector<TJobOutcome>;

void RunJob(const TResizeImageParams &params, TJobOutcome &outcome)
{
    TResizeImageThread job(params);
    job.Run();
    outcome.Ran = true;
    outcome.Succeeded = job.Succeeded();
    outcome.Source = params.FileInfo.FileName;
    outcome.ErrorText = job.ErrorText();
}

// One file's job in a stage.
struct TStageJob
{
    TResizeImageParams Params;
};

// Runs the jobs of a stage on a pool while the user sees the files in order:
// progress before each file, the Escape poll, then prepare(i), which decides
// about an existing output and returns the job, or nothing when the file is
// kept. Returns false when the user cancelled; the jobs already started have
// ended by then.
bool RunStageJobs(BuildHost &host, int kind, int count, int workers,
                  const std::function<std::optional<TStageJob>(int)> &prepare, TOutcomes &outcomes)
{
    TConcurrencyScope concurrency(workers);
    TWorkerPool pool(workers);
    for (int i = 0; i < count; ++i) {
        host.ShowProgress(kind, i + 1, count, false);
        if (host.CancelRequested() && host.AskYesNo(QStringLiteral("Do you want to cancel the job?")))
            return false; // the pool waits for its jobs as it goes
        std::optional<TStageJob> job = prepare(i);
        if (!job)
            continue;
        pool.Submit([job = std::move(*job), slot = &outcomes[size_t(i)]] { RunJob(job.Params, *slot); });
    }
    pool.Wait();
    return true;
}

void RecordSize(const QString &path, int fallbackWidth, int fallbackHeight, QStringList &widths, QStringList &heights,
                int *maxWidth = nullptr, int *maxHeight = nullptr)
{
    int w = 0;
    int h = 0;
    // A file whose job failed is still linked by the pages, with the size
    // the settings ask for.
    if (!ReadImageSize(path, w, h)) {
        w = fallbackWidth;
        h = fallbackHeight;
    }
    widths << QString::number(w);
    heights << QString::number(h);
    if (maxWidth && w > *maxWidth)
        *maxWidth = w;
    if (maxHeight && h > *maxHeight)
        *maxHeight = h;
}

// Copies a movie into the target folder. This runs in file order on the
// stage's thread, not on the workers: two movies of one name must leave the
// later one, as a serial build does, not a mix of both.
void CopyMovie(const QString &source, const QString &destination)
{
    // A movie that already lies in the target folder is not copied onto
    // itself (that would empty it).
    if (QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return;
    try {
        CopyFileOver(source, destination);
    } catch (const EError &) {
        // The page links the movie by name; a missing copy shows as a
        // broken link, not as a failed build.
    }
}

QString MakeFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw EError(QStringLiteral("Cannot create ") + folder);
    return folder;
}

} // namespace

void TGalleryBuilder::AddFailure(const QString &source, const QString &why)
{
    // A source that failed as an image usually fails as a thumbnail too;
    // it is named once.
    if (fFailedSources.contains(source))
        return;
    fFailedSources << source;
    fSummary.FailedFiles << why;
}

bool TGalleryBuilder::ThumbFromOutputImage(int index) const
{
    // The output image may stand in for the source when it was written in
    // this run and carries nothing a thumbnail must not have: no watermark,
    // frame, red-eye fix, size-limit loss or stripped metadata, no stretch,
    // and it is at least as large as the thumbnail box.
    // A setting change since (ImagesChanged) makes every output image stale.
    if (!ImagesBuilt || index < 0 || size_t(index) >= fFreshImages.size() || !fFreshImages[size_t(index)])
        return false;
    const TProject &p = fProject;
    if (p.AddWatermark || p.imImageFrames || p.imRedEyeRemoval || p.imUseMaxFileSize || p.RemoveEXIF)
        return false;
    if (p.ResizeImages && !p.KeepImagesAspect)
        return false;
    if (!p.ResizeImages)
        return false; // a full-size output image saves nothing over the source
    bool ok = false;
    const int w = Outputs.ImageWidths.value(index).toInt(&ok);
    const int h = Outputs.ImageHeights.value(index).toInt();
    return ok && w >= p.ThumbWidth && h >= p.ThumbHeight;
}

void TGalleryBuilder::BuildImages()
{
    fStageCompleted = false;
    if (!CheckTargetFolder())
        return;
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return;
    }
    TOverwriteQuestion question(fHost);
    Outputs.ImagesDir = MakeFolder(::ImagesDir(fProject));
    fProject.MaxImageWidth = 0;
    fProject.MaxImageHeight = 0;
    Outputs.ImageWidths.clear();
    Outputs.ImageHeights.clear();
    fFreshImages.clear();
    DropVanishedFiles();
    // Named after the drop: numbered and de-duplicated names depend on the
    // position in the list, and the thumbnails and pages name them again
    // from the shorter list.
    fProject.GetOutputFileNames();

    const int count = int(fProject.FilesList.size());
    fHost.SetStatus(0, QStringLiteral("Status: Processing Image..."));
    TOutcomes outcomes(static_cast<size_t>(count));
    const std::shared_ptr<const TProject> settings = SettingsSnapshot(fProject);
    auto prepare = [&](int i) -> std::optional<TStageJob> {
        const TFileInfo &entry = fProject.FilesList[size_t(i)];
        const QString dest = Outputs.ImagesDir + fProject.OutputIFiles.at(i);
        fHost.SetStatus(1, QStringLiteral("File: ") + QFileInfo(entry.FileName).fileName());
        if (QFileInfo::exists(dest) && !question.Rebuild(ExistingFiles(), dest)) {
            ++fSummary.ImagesKept;
            return std::nullopt;
        }
        if (fProject.imCopyVideoFiles && fProject.IsMediaFile(i))
            CopyMovie(entry.FileName, fProject.TargetDir + QFileInfo(entry.FileName).fileName());
        return TStageJob{{entry.FileName, dest, false, false, entry, settings}};
    };
    if (!RunStageJobs(fHost, BuildHost::pkImages, count, WorkerCount(), prepare, outcomes)) {
        BuildCancelled = true;
        ImagesChanged();
        return;
    }

    fFreshImages.assign(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const TJobOutcome &o = outcomes[size_t(i)];
        if (o.Ran) {
            if (o.Succeeded) {
                ++fSummary.ImagesBuilt;
                fFreshImages[size_t(i)] = true;
            } else
                AddFailure(o.Source, o.ErrorText);
        }
        RecordSize(Outputs.ImagesDir + fProject.OutputIFiles.at(i), fProject.ImageWidth, fProject.ImageHeight,
                   Outputs.ImageWidths, Outputs.ImageHeights, &fProject.MaxImageWidth, &fProject.MaxImageHeight);
    }
    fHost.ShowProgress(BuildHost::pkImages, 0, count, true);
    fHost.SetStatus(0, QStringLiteral("Status: Ready"));
    fHost.SetStatus(1, QString());
    ImagesBuilt = true;
    fStageCompleted = true;
}

void TGalleryBuilder::BuildThumbs()
{
    fStageCompleted = false;
    if (!CheckTargetFolder())
        return;
    if (fProject.FilesList.empty()) {
        fHost.ShowError(QStringLiteral("Please select files first."));
        return;
    }
    TOverwriteQuestion question(fHost);
    Outputs.ThumbsDir = MakeFolder(::ThumbsDir(fProject));
    DropVanishedFiles();
    fProject.GetOutputFileNames(); // after the drop, as in BuildImages
    Outputs.ThumbWidths.clear();
    Outputs.ThumbHeights.clear();

    const int count = int(fProject.FilesList.size());
    const QString imagesFolder = ::ImagesDir(fProject);
    TOutcomes outcomes(static_cast<size_t>(count));
    const std::shared_ptr<const TProject> settings = SettingsSnapshot(fProject);
    auto prepare = [&](int i) -> std::optional<TStageJob> {
        const TFileInfo &entry = fProject.FilesList[size_t(i)];
        const QString dest = Outputs.ThumbsDir + QFileInfo(fProject.OutputTFiles.at(i)).fileName();
        if (QFileInfo::exists(dest) && !question.Rebuild(ExistingFiles(), dest)) {
            ++fSummary.ThumbsKept;
            return std::nullopt;
        }
        fHost.SetStatus(0, QStringLiteral("Status: Creating Thumbnail"));
        fHost.SetStatus(1, QStringLiteral("File: ") + QFileInfo(dest).fileName());
        TStageJob job{{entry.FileName, dest, true, false, entry, settings}};
        if ((ImagesBuilt && fProject.IsMediaFile(i)) || ThumbFromOutputImage(i)) {
            job.Params.SourceFile = imagesFolder + fProject.OutputIFiles.at(i);
            // The output image is already turned, flipped and upright.
            job.Params.FileInfo.Rotate = 0;
            job.Params.FileInfo.FlipHorz = false;
            job.Params.FileInfo.FlipVert = false;
        }
        return job;
    };
    if (!RunStageJobs(fHost, BuildHost::pkThumbs, count, WorkerCount(), prepare, outcomes)) {
        BuildCancelled = true;
        ThumbsChanged();
        return;
    }

    for (int i = 0; i < count; ++i) {
        const TJobOutcome &o = outcomes[size_t(i)];
        if (o.Ran) {
            if (o.Succeeded)
                ++fSummary.ThumbsBuilt;
            else
                AddFailure(o.Source, o.ErrorText);
        }
        RecordSize(Outputs.ThumbsDir + QFileInfo(fProject.OutputTFiles.at(i)).fileName(), fProject.ThumbWidth,
                   fProject.ThumbHeight, Outputs.ThumbWidths, Outputs.ThumbHeights);
    }
    fHost.ShowProgress(BuildHost::pkThumbs, 0, count, true);
    ThumbsBuilt = true;
    fStageCompleted = true;
    fHost.SetStatus(0, QStringLiteral("Status: Ready"));
    fHost.SetStatus(1, QString());
}
