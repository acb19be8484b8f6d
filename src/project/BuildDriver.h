#pragma once

#include "html/GalleryOutputs.h"
#include "project/BuildHost.h"
#include "project/Project.h"

#include <QElapsedTimer>
#include <QStringList>

#include <optional>
#include <vector>

// What one build command did, for the closing summary.
struct TBuildSummary
{
    int ImagesBuilt = 0;
    int ImagesKept = 0;
    int ThumbsBuilt = 0;
    int ThumbsKept = 0;
    int PagesWritten = 0;
    QStringList FailedFiles;  // sources that could not be turned into an image
    QStringList DroppedFiles; // sources that no longer existed and left the project
    qint64 Milliseconds = 0;
};

// The build commands and their stages over one project. The host answers
// questions and shows progress; the driver keeps the order, conditions,
// messages and flags of the build. One driver lives as long as its window
// (or command), so the built flags carry over from one command to the next.
class TGalleryBuilder
{
public:
    enum class TOutcome { Done, Cancelled, Failed };

    TGalleryBuilder(TProject &project, BuildHost &host);

    // Image jobs run on this many workers; 0 means one per core.
    void SetJobs(int jobs) { fJobs = jobs; }
    // Replaces OverwriteImages for the commands of this builder, without
    // touching the project.
    void SetExistingFiles(std::optional<int> choice) { fExistingFiles = choice; }

    // The three commands. Errors are shown through the host, never thrown.
    TOutcome BuildGallery();
    TOutcome BuildImagesCommand();
    TOutcome BuildThumbsCommand();

    // The stages, each beginning with the target folder check. They throw
    // EError when they cannot go on.
    void BuildImages();
    void BuildThumbs();
    void WriteStyleSheet();
    void BuildThumbPages();
    void BuildImagePages();

    // Trims TargetDir, ensures its final separator, and creates it (with
    // every missing parent) when the user agrees. Throws "Cannot create ".
    bool CheckTargetFolder();

    // A setting change that makes built images (and thumbnails) out of date.
    void ImagesChanged();
    void ThumbsChanged();

    bool ImagesBuilt = false;
    bool ThumbsBuilt = false;
    bool BuildCancelled = false;
    TGalleryOutputs Outputs;
    const TBuildSummary &Summary() const { return fSummary; }

private:
    class TRecordingHost;

    // Build Images and Build Thumbnails: the stage, then its message.
    TOutcome RunStageCommand(void (TGalleryBuilder::*stage)(), const QString &success);
    int ExistingFiles() const;
    int WorkerCount() const;
    // Refuses output settings that would put a file outside the target folder.
    void CheckOutputNames() const;
    void DropVanishedFiles();
    void SaveProject();
    void OpenIndexPage();
    void ReportFailures();
    bool ThumbFromOutputImage(int index) const;
    void AddFailure(const QString &source, const QString &why);

    TProject &fProject;
    BuildHost &fHost;
    int fJobs = 0;
    std::optional<int> fExistingFiles;
    TBuildSummary fSummary;
    // Output images written by the image stage of this run, by file index:
    // a thumbnail may be made from one of these instead of the source.
    std::vector<bool> fFreshImages;
    QStringList fFailedSources;
    // The last image or thumbnail stage ran to its end.
    bool fStageCompleted = false;
};
