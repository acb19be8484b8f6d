// The image and thumbnail stages of the build: one image job per file,
// run on a pool of workers, while progress, the cancel check and the
// overwrite questions stay in file order on the calling thread.

#include "builder/BuildDriver.h"

#include "builder/MemoryBudget.h"
#include "builder/WorkerPool.h"
#include "html/OutputNames.h"
#include "html/Utils.h"
#include "imaging/ExifTags.h"
#include "imaging/ImageHeader.h"
#include "imaging/MovieFrame.h"
#include "imaging/PictureSource.h"
#include "imaging/ResampleKernels.h"
#include "imaging/ResizeImageThread.h"
#include "project/Errors.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The Existing Files choice of one stage. Under "Ask me" it asks until the
// user says "to all" (or closes the question, which the host reports as
// NoToAll).
class TOverwriteQuestion
{
public:
    explicit TOverwriteQuestion(BuildHost &host)
        : fHost(host)
    {}

    // True when the existing file at dest is to be built again: always
    // under efOverwrite (the job replaces the file whole), never under
    // efSkip, as the user answers under efAsk.
    bool Rebuild(TExistingFiles choice, const QString &dest)
    {
        if (choice == efUpdate)
            return true; // the build record decided before
        if (choice == efSkip)
            return false;
        if (choice != efAsk)
            return true;
        if (!fAsked || fAnswer == TOverwriteAnswer::Yes || fAnswer == TOverwriteAnswer::No) {
            fAnswer = fHost.AskOverwrite(QFileInfo(dest).fileName());
            fAsked = true;
        }
        return fAnswer == TOverwriteAnswer::Yes || fAnswer == TOverwriteAnswer::YesToAll;
    }

private:
    BuildHost &fHost;
    bool fAsked = false;
    TOverwriteAnswer fAnswer = TOverwriteAnswer::No;
};

// A job with what the build record needs of it: the source's size, time
// and content hash before it is read (a hash already known for the same
// size and time is taken as it is).
struct TStageJob
{
    TResizeImageParams Params;
    TSourceStamp Known;
    // Where the outcome of the thumbnail goes when the job makes one too.
    TJobOutcome *ThumbSlot = nullptr;
    // The source's size and time, taken before its content is read.
    TSourceStamp Stamp;
};

// Each job leaves its outcome in its own slot; the slots are read only
// after the pool has finished.
using TOutcomes = std::vector<TJobOutcome>;

void Take(const TOutputResult &result, const QString &dest, const TSourceStamp &source, TJobOutcome &outcome)
{
    outcome.Ran = true;
    outcome.File = dest;
    outcome.Succeeded = result.Succeeded;
    outcome.ErrorText = result.ErrorText;
    outcome.Source = source;
    outcome.Width = result.Width;
    outcome.Height = result.Height;
    // The job knows what it wrote: only its time and size are asked for.
    if (outcome.Succeeded)
        outcome.Output = StatSource(dest);
}

void RunJob(const TStageJob &stageJob, TJobOutcome &outcome)
{
    TSourceStamp source = stageJob.Stamp;
    const TSourceStamp &known = stageJob.Known;
    const TFileBytes &bytes = stageJob.Params.SourceBytes;
    if (!known.Hash.isEmpty() && known.Size == source.Size && known.ModifiedMs == source.ModifiedMs)
        source.Hash = known.Hash;
    else if (bytes && stageJob.Params.SourceFile == source.Path)
        source.Hash = HashBytes(bytes.Data(), bytes.Size()); // what the job decodes is what it hashes
    else if (source.Size >= 0)
        source.Hash = HashFile(source.Path);
    TResizeImageThread job(stageJob.Params);
    job.Run();
    Take(job.Image(), stageJob.Params.DestFile, source, outcome);
    if (stageJob.ThumbSlot)
        Take(job.Thumb(), stageJob.Params.ThumbDestFile, source, *stageJob.ThumbSlot);
}

// Reads what a job needs of its source before the job starts: its size and
// time, and a JPEG's whole content, from which the job then takes the
// hash, the header, the markers and the pixels (one open and one read of
// the file per build). Returns what the job holds in memory: the bytes and
// the decoded picture; a file whose header cannot be read (a camera RAW
// file) counts as a picture of 24 megapixels.
std::int64_t OpenSource(TStageJob &job)
{
    TResizeImageParams &params = job.Params;
    job.Stamp = StatSource(params.FileInfo.FileName);
    params.SourceBytes = ReadHeldJpeg(params.SourceFile);
    int width = 0, height = 0;
    const bool sized = (params.SourceBytes && JpegFrameSize(params.SourceBytes, width, height)) ||
                       ReadImageSize(params.SourceFile, width, height);
    if (!sized) {
        width = 6000;
        height = 4000;
    }
    return PictureMemory(width, height) + std::int64_t(params.SourceBytes.Size());
}

// Runs the jobs of a stage on a pool while the user sees the files in order:
// progress before each file, the cancel check, then prepare(i), which decides
// about an existing output and returns the job, or nothing when the file is
// kept. Returns false when the user cancelled; the jobs already started have
// ended by then. Jobs start while their pictures fit in the memory budget beside those in
// flight (TMemoryBudget); the others wait.
template<typename Progress, typename Cancel>
bool RunStageJobs(Progress progress, Cancel cancelAsked, int count, int workers, TMemoryBudget &budget,
                  const std::function<std::optional<TStageJob>(int)> &prepare, TOutcomes &outcomes)
{
    TWorkerPool pool(workers);
    for (int i = 0; i < count; ++i) {
        progress(i + 1, count);
        if (cancelAsked())
            return false; // the pool waits for its jobs as it goes
        std::optional<TStageJob> job = prepare(i);
        if (!job)
            continue;
        const std::int64_t memory = OpenSource(*job);
        budget.Acquire(memory);
        pool.Submit([job = std::move(*job), slot = &outcomes[size_t(i)], &budget, memory] {
            RunJob(job, *slot);
            budget.Release(memory);
        });
    }
    pool.Wait();
    return true;
}

// Copies a movie into the target folder. This runs in file order on the
// stage's thread, not on the workers: two movies of one name must leave the
// later one, as a serial build does, not a mix of both. Returns why the
// copy failed, or an empty text. The build goes on without it, but does
// not end as a success: the pages link a movie that is not there.
QString CopyMovie(const QString &source, const QString &destination)
{
    // Only a movie goes into the gallery as it is: a text file named
    // ".mp4", or a link to one, is refused, and so is anything that is not
    // a regular file.
    try {
        if (!IsRegularFile(source))
            return QStringLiteral("Cannot read movie %1: it is not a regular file")
                .arg(QDir::toNativeSeparators(source));
        ReadMovieInfo(source);
    } catch (const EError &e) {
        return e.Message();
    }
    // A movie that already lies in the target folder is not copied onto
    // itself (that would empty it).
    if (QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return QString();
    try {
        CopyFileOver(source, destination);
    } catch (const EError &e) {
        return e.Message();
    }
    return QString();
}

QString MakeFolder(const QString &folder)
{
    CreateTargetFolder(folder, true);
    return folder;
}

} // namespace

bool MeasurePicture(const QString &path, int fallbackWidth, int fallbackHeight, int &width, int &height)
{
    if (ReadImageSize(path, width, height))
        return true;
    width = fallbackWidth;
    height = fallbackHeight;
    return false;
}

void TGalleryBuilder::AddFailure(int index, const QString &why)
{
    // A source that cannot be read fails as an image and as a thumbnail
    // alike; it is named once. A thumbnail that cannot be written is named
    // beside its image: every file the build could not write is.
    TWork &work = fWork[size_t(index)];
    if (work.Error == why)
        return;
    if (work.Error.isEmpty()) {
        work.Error = why;
        ++fSummary.FailedEntries;
    }
    fSummary.FailedFiles << why;
}

QSet<QString> TGalleryBuilder::ShardThumbNames() const
{
    QSet<QString> names;
    for (size_t i = 0; i < fOutputs.Entries.size(); ++i) {
        // A shard clears only its own: another shard may be writing the rest.
        if (InShard(int(i)))
            names.insert(QFileInfo(fOutputs.Entries[i].ThumbName).fileName());
    }
    return names;
}

QString TGalleryBuilder::PairedThumbFile(int index)
{
    // A movie's thumbnail is made from its output image, once that is
    // written; an existing thumbnail under "Ask me" is left to its own
    // question.
    if (!fThumbsFollow || fProject.IsMediaFile(index))
        return QString();
    const QString dest = fOutputs.ThumbsDir + QFileInfo(fOutputs.Entries[size_t(index)].ThumbName).fileName();
    switch (ExistingFiles()) {
    case efUpdate:
        return UpToDate(index, TOutputRecord::Thumb, dest) ? QString() : dest;
    case efOverwrite:
        return dest;
    default:
        return QFileInfo::exists(dest) ? QString() : dest;
    }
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
    CheckPictureSettings(false);
    LoadRecord();
    TOverwriteQuestion question(fHost);
    fOutputs.ImagesDir = MakeFolder(::ImagesDir(fProject));
    fMaxImageWidth = 0;
    fMaxImageHeight = 0;
    for (TWork &w : fWork) {
        w.ImageCurrent = false;
        w.PairedThumb = TJobOutcome();
    }
    DropVanishedFiles();
    // Named after the drop: numbered and de-duplicated names depend on the
    // position in the list, and the thumbnails and pages name them again
    // from the shorter list.
    GetOutputFileNames(fProject, fOutputs);
    RefuseOverwritingSources();
    QSet<QString> imageNames, movieNames;
    for (size_t i = 0; i < fOutputs.Entries.size(); ++i) {
        // A shard clears only its own: another shard may be writing the rest.
        if (!InShard(int(i)))
            continue;
        imageNames.insert(fOutputs.Entries[i].ImageName);
        if (fProject.imCopyVideoFiles && fProject.IsMediaFile(int(i)))
            movieNames.insert(FileNameOf(fProject.FilesList[i].FileName));
    }
    ClearTemporaries(fOutputs.ImagesDir, imageNames);
    ClearTemporaries(fProject.TargetDir, movieNames);
    std::shared_ptr<const TPictureArgs> thumbArgs;
    if (fThumbsFollow) {
        fOutputs.ThumbsDir = MakeFolder(::ThumbsDir(fProject));
        ClearTemporaries(fOutputs.ThumbsDir, ShardThumbNames());
        thumbArgs = std::make_shared<const TPictureArgs>(ThumbArgs(fProject));
    }

    const int count = int(fProject.FilesList.size());
    fHost.ShowStatus(TBuildStatus::ProcessingImage);
    TOutcomes outcomes(static_cast<size_t>(count));
    const auto args = std::make_shared<const TPictureArgs>(ImageArgs(fProject));
    TMemoryBudget budget(MemoryBudget());
    const bool update = ExistingFiles() == efUpdate;
    auto prepare = [&](int i) -> std::optional<TStageJob> {
        if (!InShard(i))
            return std::nullopt;
        const TFileInfo &entry = fProject.FilesList[size_t(i)];
        const QString dest = fOutputs.ImagesDir + fOutputs.Entries[size_t(i)].ImageName;
        fHost.ShowCurrentFile(FileNameOf(entry.FileName));
        if (update ? UpToDate(i, TOutputRecord::Image, dest)
                   : QFileInfo::exists(dest) && !question.Rebuild(ExistingFiles(), dest)) {
            ++fSummary.ImagesKept;
            fWork[size_t(i)].Image = TEntryState::Kept;
            fWork[size_t(i)].ImageCurrent = update;
            return std::nullopt;
        }
        if (fProject.imCopyVideoFiles && fProject.IsMediaFile(i)) {
            const QString copy = fProject.TargetDir + FileNameOf(entry.FileName);
            // An update leaves a copy alone that has the movie's size and time.
            const TSourceStamp had = StatSource(copy);
            const TSourceStamp &movie = SourceStamp(i);
            if (!update || had.Size != movie.Size || had.ModifiedMs != movie.ModifiedMs) {
                const QString failure = CopyMovie(entry.FileName, copy);
                if (failure.startsWith(QLatin1String("Cannot read movie "))) {
                    // No movie: its frame cannot be read either. Named once.
                    fWork[size_t(i)].Image = TEntryState::Failed;
                    AddFailure(i, failure);
                    return std::nullopt;
                }
                if (!failure.isEmpty())
                    fSummary.FailedCopies << failure;
            }
        }
        TStageJob job;
        job.Params = TResizeImageParams{entry.FileName, dest, entry, args, QString(), nullptr, TFileBytes()};
        job.Known = fSources.value(entry.FileName, TSourceStamp());
        // The thumbnail that is due comes from the same decode.
        job.Params.ThumbDestFile = PairedThumbFile(i);
        if (!job.Params.ThumbDestFile.isEmpty()) {
            job.Params.ThumbArgs = thumbArgs;
            job.ThumbSlot = &fWork[size_t(i)].PairedThumb;
        }
        return job;
    };
    const bool ran =
        RunStageJobs([this](int current, int total) { ShowProgress(TProgressKind::Images, current, total, false); },
                     [this] { return CancelAsked(); }, count, WorkerCount(), budget, prepare, outcomes);

    int built = 0;
    for (int i = 0; i < count; ++i) {
        const TJobOutcome &o = outcomes[size_t(i)];
        TWork &work = fWork[size_t(i)];
        TOutputEntry &entry = fOutputs.Entries[size_t(i)];
        const QString dest = fOutputs.ImagesDir + entry.ImageName;
        if (o.Ran) {
            work.Image = o.Succeeded ? TEntryState::Built : TEntryState::Failed;
            if (o.Succeeded) {
                ++built;
                ++fSummary.ImagesBuilt;
            } else
                AddFailure(i, o.ErrorText);
            if (o.Succeeded)
                fSources.insert(o.Source.Path, o.Source);
            RecordOutput(i, TOutputRecord::Image, dest, work.Image, o.Source, o.Width, o.Height, o.Output);
        } else if (work.Image == TEntryState::Kept)
            RecordOutput(i, TOutputRecord::Image, dest, work.Image, TSourceStamp(), 0, 0, TSourceStamp());
        if (!ran || !InShard(i))
            continue;
        // The job and the record know the size; only a picture this build
        // knows nothing of is read back.
        const TOutputRecord *known = fRecord.Outputs.contains(RecordKey(dest)) && (o.Ran || work.ImageCurrent)
                                         ? &fRecord.Outputs[RecordKey(dest)]
                                         : nullptr;
        if (known) {
            entry.ImageFound = true;
            entry.ImageWidth = known->Width;
            entry.ImageHeight = known->Height;
        } else
            entry.ImageFound =
                MeasurePicture(dest, fProject.ImageWidth, fProject.ImageHeight, entry.ImageWidth, entry.ImageHeight);
        fMaxImageWidth = std::max(fMaxImageWidth, entry.ImageWidth);
        fMaxImageHeight = std::max(fMaxImageHeight, entry.ImageHeight);
    }
    if (!ran) {
        // The thumbnails made beside their images are kept in the record:
        // the next update build need not make them again.
        for (int i = 0; i < count; ++i) {
            const TJobOutcome &t = fWork[size_t(i)].PairedThumb;
            if (t.Ran && t.Succeeded)
                RecordOutput(i, TOutputRecord::Thumb, t.File, TEntryState::Built, t.Source, t.Width, t.Height,
                             t.Output);
        }
        fBuildCancelled = true;
        ImagesChanged();
        return;
    }
    ShowProgress(TProgressKind::Images, built, count, true);
    fHost.ShowStatus(TBuildStatus::Ready);
    fHost.ShowCurrentFile(QString());
    fImagesBuilt = true;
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
    LoadRecord();
    TOverwriteQuestion question(fHost);
    fOutputs.ThumbsDir = MakeFolder(::ThumbsDir(fProject));
    DropVanishedFiles();
    GetOutputFileNames(fProject, fOutputs); // after the drop, as in BuildImages
    RefuseOverwritingSources();
    ClearTemporaries(fOutputs.ThumbsDir, ShardThumbNames());

    const int count = int(fProject.FilesList.size());
    const QString imagesFolder = ::ImagesDir(fProject);
    TOutcomes outcomes(static_cast<size_t>(count));
    const auto args = std::make_shared<const TPictureArgs>(ThumbArgs(fProject));
    TMemoryBudget budget(MemoryBudget());
    // A movie's thumbnail is made from its output image, which holds
    // nothing more than the thumbnail needs.
    TPictureArgs fromImage = *args;
    fromImage.ImageTarget.reset();
    const auto movieArgs = std::make_shared<const TPictureArgs>(fromImage);
    const bool update = ExistingFiles() == efUpdate;
    std::vector<bool> upToDate(size_t(count), false);
    // Made by the image job from the same decode (under the same name: a
    // source gone since may have renumbered the names).
    auto paired = [&](int i, const QString &dest) {
        const TJobOutcome &o = fWork[size_t(i)].PairedThumb;
        return o.Ran && o.File == dest;
    };
    auto prepare = [&](int i) -> std::optional<TStageJob> {
        if (!InShard(i))
            return std::nullopt;
        const TFileInfo &entry = fProject.FilesList[size_t(i)];
        const TOutputEntry &names = fOutputs.Entries[size_t(i)];
        const QString dest = fOutputs.ThumbsDir + QFileInfo(names.ThumbName).fileName();
        if (paired(i, dest))
            return std::nullopt;
        if (update ? UpToDate(i, TOutputRecord::Thumb, dest)
                   : QFileInfo::exists(dest) && !question.Rebuild(ExistingFiles(), dest)) {
            ++fSummary.ThumbsKept;
            fWork[size_t(i)].Thumb = TEntryState::Kept;
            upToDate[size_t(i)] = update;
            return std::nullopt;
        }
        fHost.ShowStatus(TBuildStatus::CreatingThumbnail);
        fHost.ShowCurrentFile(QFileInfo(dest).fileName());
        TStageJob job;
        job.Params = TResizeImageParams{entry.FileName, dest, entry, args, QString(), nullptr, TFileBytes()};
        job.Known = fSources.value(entry.FileName, TSourceStamp());
        const bool movie = fImagesBuilt && fProject.IsMediaFile(i);
        if (movie && fWork[size_t(i)].Image == TEntryState::Failed) {
            // Its thumbnail is made from the image that could not be: the
            // failure is named once, with the image.
            fWork[size_t(i)].Thumb = TEntryState::Failed;
            return std::nullopt;
        }
        if (movie) {
            job.Params.SourceFile = imagesFolder + names.ImageName;
            job.Params.Args = movieArgs;
            // The output image is already turned, flipped and upright.
            job.Params.FileInfo.Rotate = 0;
            job.Params.FileInfo.FlipHorz = false;
            job.Params.FileInfo.FlipVert = false;
        }
        return job;
    };
    const bool ran =
        RunStageJobs([this](int current, int total) { ShowProgress(TProgressKind::Thumbs, current, total, false); },
                     [this] { return CancelAsked(); }, count, WorkerCount(), budget, prepare, outcomes);

    int built = 0;
    for (int i = 0; i < count; ++i) {
        TWork &work = fWork[size_t(i)];
        TOutputEntry &entry = fOutputs.Entries[size_t(i)];
        const QString dest = fOutputs.ThumbsDir + QFileInfo(entry.ThumbName).fileName();
        const TJobOutcome &o = InShard(i) && paired(i, dest) ? work.PairedThumb : outcomes[size_t(i)];
        if (o.Ran) {
            work.Thumb = o.Succeeded ? TEntryState::Built : TEntryState::Failed;
            if (o.Succeeded) {
                ++built;
                ++fSummary.ThumbsBuilt;
            } else
                AddFailure(i, o.ErrorText);
            RecordOutput(i, TOutputRecord::Thumb, dest, work.Thumb, o.Source, o.Width, o.Height, o.Output);
        } else if (work.Thumb == TEntryState::Kept)
            RecordOutput(i, TOutputRecord::Thumb, dest, work.Thumb, TSourceStamp(), 0, 0, TSourceStamp());
        if (!ran || !InShard(i))
            continue;
        const TOutputRecord *known = fRecord.Outputs.contains(RecordKey(dest)) && (o.Ran || upToDate[size_t(i)])
                                         ? &fRecord.Outputs[RecordKey(dest)]
                                         : nullptr;
        if (known) {
            entry.ThumbWidth = known->Width;
            entry.ThumbHeight = known->Height;
        } else
            MeasurePicture(dest, fProject.ThumbWidth, fProject.ThumbHeight, entry.ThumbWidth, entry.ThumbHeight);
    }
    for (TWork &w : fWork)
        w.PairedThumb = TJobOutcome();
    if (!ran) {
        fBuildCancelled = true;
        ThumbsChanged();
        return;
    }
    ShowProgress(TProgressKind::Thumbs, built, count, true);
    fThumbsBuilt = true;
    fStageCompleted = true;
    fHost.ShowStatus(TBuildStatus::Ready);
    fHost.ShowCurrentFile(QString());
}

TGalleryOutputs MeasureGalleryOutputs(const TProject &project)
{
    TGalleryOutputs outputs;
    outputs.ImagesDir = ::ImagesDir(project);
    outputs.ThumbsDir = ::ThumbsDir(project);
    GetOutputFileNames(project, outputs);
    for (size_t i = 0; i < outputs.Entries.size(); ++i) {
        TOutputEntry &entry = outputs.Entries[i];
        entry.ImageFound = MeasurePicture(outputs.ImagesDir + entry.ImageName, project.ImageWidth, project.ImageHeight,
                                          entry.ImageWidth, entry.ImageHeight);
        MeasurePicture(outputs.ThumbsDir + QFileInfo(entry.ThumbName).fileName(), project.ThumbWidth,
                       project.ThumbHeight, entry.ThumbWidth, entry.ThumbHeight);
        const QString &source = project.FilesList[i].FileName;
        if (project.thLinkToVideos && IsMovieFileName(source) &&
            !ReadMovieSize(source, entry.MovieWidth, entry.MovieHeight))
            entry.MovieWidth = entry.MovieHeight = 0;
    }
    ReadDatesTaken(project, outputs);
    return outputs;
}

void ReadDatesTaken(const TProject &project, TGalleryOutputs &outputs)
{
    auto shown = [](TThumbText kind) { return kind == ttDateTaken || kind == ttDateTimeTaken; };
    if (!shown(project.ThumbDescription) && !shown(project.ThumbALT))
        return;
    const size_t count = std::min(project.FilesList.size(), outputs.Entries.size());
    for (size_t i = 0; i < count; ++i) {
        TOutputEntry &entry = outputs.Entries[i];
        if (!entry.DateTaken.isValid())
            entry.DateTaken = PictureDateTaken(project.FilesList[i].FileName);
    }
}
