#pragma once

#include "builder/BuildHost.h"
#include "builder/BuildRecord.h"
#include "html/GalleryOutputs.h"
#include "project/Project.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

class TProjectDocument;

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// What a build is asked to do. The project is a snapshot taken when the
// build began (TProjectDocument::Snapshot): the build never reads or changes
// the live project, so the window stays free to show it meanwhile.
struct TBuildRequest
{
    explicit TBuildRequest(TProject project = TProject());

    TProject Project;
    // The target folder as the build takes it (TargetFolderPath): absolute,
    // with a final separator; empty when the setting is blank.
    QString TargetDir;
    // Replaces the project's Existing Files choice for this build only.
    std::optional<TExistingFiles> ExistingFiles;
    // Image jobs at a time; 0 means one more than there are cores.
    int Jobs = 0;
    // Bytes of decoded pixels the image jobs may hold at once; 0 takes the
    // project's MemoryLimit (which, at 0, leaves DefaultMemoryBudget).
    std::int64_t MemoryBytes = 0;
    // What an update build does with files of the target folder that no
    // entry makes any more (they come from the build record): name them,
    // remove them, or ask whether to remove them.
    enum class TOrphans { List, Remove, Ask };
    TOrphans Orphans = TOrphans::List;
    // A shard of a build spread over several processes: the images and
    // thumbnails of every ShardCount-th entry from Shard (counted from 1)
    // only, with a partial record of its own; 0 for a whole build.
    int Shard = 0;
    int ShardCount = 0;
    // Whether the built images and thumbnails already match the project, as
    // the owner knows it.
    bool ImagesBuilt = false;
    bool ThumbsBuilt = false;
    // Set by the host to ask for a cancel before the next file; the build
    // clears it when it asks. May be null.
    std::atomic<bool> *Cancel = nullptr;
};

enum class TBuildOutcome { Done, Cancelled, Failed };

// What became of one entry of the request's file list.
enum class TEntryState { NotRun, Built, Kept, Failed };

struct TEntryResult
{
    QString FileName;
    // The source was gone: the entry was left out of the gallery.
    bool Vanished = false;
    TOutputEntry Output; // names and sizes as the pages use them
    TEntryState Image = TEntryState::NotRun;
    TEntryState Thumb = TEntryState::NotRun;
    QString Error; // why the entry failed
};

// What one build command did, for the closing summary.
struct TBuildSummary
{
    int ImagesBuilt = 0;
    int ImagesKept = 0;
    int ThumbsBuilt = 0;
    int ThumbsKept = 0;
    int PagesWritten = 0;
    // Pages made that held the same bytes as the files already there, which
    // were left alone (not counted as written).
    int PagesUnchanged = 0;
    // Files of the target folder that no entry makes any more, relative to
    // it, and how many of them were removed.
    QStringList Orphans;
    int OrphansRemoved = 0;
    QStringList FailedFiles;  // sources that could not be turned into an image, with why
    QStringList FailedCopies; // movie copies that could not be written, with why
    QStringList FailedPages;  // pages that could not be written, with why
    int FailedEntries = 0;    // entries of the file list among FailedFiles
    QStringList DroppedFiles; // sources not found, left out of the gallery (they stay in the project)
    qint64 Milliseconds = 0;
};

// What a build gives back to its owner, who applies it to the live project
// (ApplyBuildResult) and saves.
struct TBuildResult
{
    TBuildOutcome Outcome = TBuildOutcome::Done;
    // The target folder as the build used it; the owner stores it (it gains
    // its final separator). Empty when the build never checked it.
    QString TargetDir;
    // The built flags after the build.
    bool ImagesBuilt = false;
    bool ThumbsBuilt = false;
    // One per entry of the request's file list, in its order.
    std::vector<TEntryResult> Entries;
    // The largest output image of the last image stage.
    int MaxImageWidth = 0;
    int MaxImageHeight = 0;
    TBuildSummary Summary;
    // The gallery's first page, when it is to be shown now (ShowWhenReady
    // after a gallery build that did not fail).
    QString PageToOpen;
};

// What an update build of the project would do, from the build record:
// the pictures and pages it would make and the entries that are up to date.
struct TBuildForecast
{
    bool HasRecord = false;
    int Images = 0;
    int Thumbs = 0;
    int Pages = 0;
    int UpToDate = 0;
    // "12 images, 12 thumbnails, 3 pages to make; 488 up to date"
    QString Text() const;
};

// What one image job left of one output it made.
struct TJobOutcome
{
    bool Ran = false;
    bool Succeeded = false;
    QString ErrorText;
    QString File; // the output
    // The source as it was before the job read it, and what the job wrote.
    TSourceStamp Source;
    int Width = 0;
    int Height = 0;
    TSourceStamp Output;
};

// The build commands and their stages over one snapshot. The host answers
// questions and shows progress; the driver keeps the order, conditions,
// messages and flags of the build. A driver runs one command; a build runs
// on any thread and changes no process-wide state.
class TGalleryBuilder
{
public:
    TGalleryBuilder(TBuildRequest request, BuildHost &host);

    // The three commands. Errors are shown through the host, never thrown.
    // Build Gallery leaves saving the project to its owner, before and
    // after.
    TBuildResult BuildGallery();
    TBuildResult BuildImagesCommand();
    TBuildResult BuildThumbsCommand();
    // One shard of a spread build (the request's Shard and ShardCount): its
    // images and thumbnails and its partial record, no page.
    TBuildResult BuildShardCommand();
    // The pages and the style sheet from the partial records of a spread
    // build, merged into the build record; no image is touched. Refuses
    // records that do not cover the file list, differ in their settings or
    // name pictures that are not on disk.
    TBuildResult BuildPagesCommand();
    // What an update build would do; builds nothing.
    TBuildForecast Forecast();

private:
    // What the build keeps to itself about an entry of fProject.FilesList.
    struct TWork
    {
        int RequestIndex = 0;
        TEntryState Image = TEntryState::NotRun;
        TEntryState Thumb = TEntryState::NotRun;
        // Its image was found up to date by the build record.
        bool ImageCurrent = false;
        // Its thumbnail, when the image job made it too, from the same
        // decode of the source: the thumbnail stage takes it as its own.
        TJobOutcome PairedThumb;
        QString Error;
    };
    struct TGone
    {
        int RequestIndex;
        TEntryResult Result;
    };

    // The stages, each beginning with the target folder check. They throw
    // EError when they cannot go on.
    void BuildImages();
    void BuildThumbs();
    // Both, for a whole build or a shard.
    void BuildImagesAndThumbs();
    void WriteStyleSheet();
    void BuildThumbPages();
    void BuildImagePages();

    // Checks the target folder, creating it (with every missing parent) when
    // the user agrees. Throws "Cannot create " + folder + cause.
    bool CheckTargetFolder();
    // Refuses output settings that would put a file outside the target folder.
    void CheckOutputNames() const;
    // Refuses picture settings (the watermark; with pages, the background
    // and navigation pictures in use) that name a file which is no picture.
    void CheckPictureSettings(bool pages) const;
    // Refuses a build that would write one of its files over a file of the
    // project: a source (an entry, a background, navigation, watermark or
    // frame picture), the project file or its lock. Checked once the output
    // names are known and before anything is written.
    void RefuseOverwritingSources() const;
    void ImagesChanged();
    void ThumbsChanged();
    // Build Images and Build Thumbnails: the stage, then its message.
    TBuildResult RunStageCommand(void (TGalleryBuilder::*stage)(), const QString &success);
    void Begin();
    TBuildResult Finish(TBuildOutcome outcome);
    TExistingFiles ExistingFiles() const;
    int WorkerCount() const;
    std::int64_t MemoryBudget() const;
    bool CancelAsked();
    void DropVanishedFiles();
    // Removes what writes of names into folder left behind when an earlier
    // build was killed (temporary files older than this build).
    void ClearTemporaries(const QString &folder, const QSet<QString> &names) const;
    // Every file the page stages write into the target folder.
    QSet<QString> TargetFolderNames() const;
    // The files of the target folder the page stages make for this gallery.
    QSet<QString> PageFiles() const;
    void MeasureMovies();
    // How the page stages write the user's pictures, and the background's
    // copy written that way.
    TPictureWriter PictureWriter() const;
    void PublishBackground();
    bool HasFailures() const;
    // "Gallery was built successfully!", or what was not made when every
    // image and thumbnail was kept.
    QString GallerySuccessText() const;
    // Shows, in one message, what stopped the build (when something did)
    // and every file the build could not make before that.
    void ReportFailures(const QString &stoppedBy = QString());
    // Whether the image job of an entry makes its thumbnail too, and where.
    QString PairedThumbFile(int index);
    // The thumbnail names this build writes (a shard's own).
    QSet<QString> ShardThumbNames() const;
    void AddFailure(int index, const QString &why);
    void ShowProgress(TProgressKind kind, int current, int total, bool done);

    // The build record: read once per build (an update build needs it, and
    // every build keeps the random names it holds), written at the end.
    void LoadRecord();
    // The path of an output relative to the target folder, as the record
    // names it.
    QString RecordKey(const QString &path) const;
    // Whether the picture at dest of entry index is what the record says
    // and was made from the entry's source, entry fields and settings as
    // they are now.
    bool UpToDate(int index, TOutputRecord::TKind kind, const QString &dest);
    bool SourceUnchanged(int index, const TSourceStamp &recorded);
    // The size and time of entry index's source, read once per build.
    TSourceStamp &SourceStamp(int index);
    // Keeps what a stage decided about dest in the new record.
    void RecordOutput(int index, TOutputRecord::TKind kind, const QString &dest, TEntryState state,
                      const TSourceStamp &source, int width, int height, const TSourceStamp &written);
    void HandleOrphans();
    // Merges the partial records of a spread build into fRecord and returns
    // their paths. Throws EError naming every problem.
    QStringList MergeShardRecords();
    void WriteRecord();
    bool InShard(int index) const;

    TBuildRequest fRequest;
    TProject &fProject; // the request's snapshot, which the stages narrow
    BuildHost &fHost;
    bool fImagesBuilt;
    bool fThumbsBuilt;
    // The thumbnail stage follows the image stage in this build: the image
    // jobs make the thumbnails that are due as well.
    bool fThumbsFollow = false;
    bool fBuildCancelled = false;
    // The last image or thumbnail stage ran to its end.
    bool fStageCompleted = false;
    bool fMoviesMeasured = false;
    TGalleryOutputs fOutputs; // one entry per entry of fProject.FilesList
    std::vector<TWork> fWork; // the same, for what the build keeps to itself
    const int fRequestCount;
    std::vector<TGone> fVanished;
    TBuildSummary fSummary;
    int fMaxImageWidth = 0;
    int fMaxImageHeight = 0;
    QString fCheckedTarget;
    QDateTime fStarted;

    bool fRecordLoaded = false;
    std::optional<TBuildRecord> fOldRecord;
    TBuildRecord fRecord;                  // what this build leaves behind
    QString fSettingsId[2];                // of the image and the thumbnail settings
    QHash<QString, TSourceStamp> fSources; // by source path
    bool fPagesWritten = false;

    // Runs a page stage and moves the pages it left alone from the written
    // to the unchanged count.
    void CountUnchangedPages(const std::function<void()> &stage);
};

// Measures outputs as the stages leave them: names every entry and reads the
// sizes of the output images and thumbnails already in the target folder
// (the size the settings ask for where there is none), and of the movies
// when thumbnails link to them. What the page writers need to run without
// building a single image.
TGalleryOutputs MeasureGalleryOutputs(const TProject &project);

// The pixel size of a written picture, read from its header. A file that
// cannot be read (its job failed, or it is gone) is still linked by the
// pages, with the size the settings ask for: false, and the fallback size.
bool MeasurePicture(const QString &path, int fallbackWidth, int fallbackHeight, int &width, int &height);
// Fills in when each photo was taken, once, when a caption or ALT text shows
// it.
void ReadDatesTaken(const TProject &project, TGalleryOutputs &outputs);

// The forecast of an update build of project (its TargetDir), read from the
// build record without building anything.
TBuildForecast ForecastBuild(const TProject &project);

// Applies what a build did to the live project: the target folder as the
// build took it (which reports the images out of date when it changed),
// then the built flags. Entries whose files were not found stay in the
// list with everything they hold.
void ApplyBuildResult(TProjectDocument &document, const TBuildResult &result);
