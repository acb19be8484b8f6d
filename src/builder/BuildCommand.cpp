/*
 * Wraps a builder run with the live document's side of it. MakeBuildRequest copies the document's
 * snapshot, its built flags and the caller's options into a request; BeginBuildCommand saves
 * before a gallery build, RunBuildCommand runs the chosen command on a TGalleryBuilder on the
 * calling thread, and EndBuildCommand applies the result and saves again. RunBuild chains the
 * three, and a failed first save skips the build altogether.
 */
#include "builder/BuildCommand.h"

#include "project/Errors.h"
#include "project/ProjectDocument.h"

TBuildRequest MakeBuildRequest(TProjectDocument &document, const TBuildOptions &options)
{
    // The build works on a snapshot, so edits to the document while it runs do not reach the
    // builder.
    TBuildRequest request(document.Snapshot());
    request.ExistingFiles = options.ExistingFiles;
    request.Jobs = options.Jobs;
    request.MemoryBytes = options.MemoryBytes;
    request.Cancel = options.Cancel;
    request.Orphans = options.Orphans;
    request.Shard = options.Shard;
    request.ShardCount = options.ShardCount;
    request.ImagesBuilt = document.ImagesBuilt();
    request.ThumbsBuilt = document.ThumbsBuilt();
    return request;
}

namespace {

bool SavesAround(const TProjectDocument &document, TBuildCommand command)
{
    // Only Build Gallery of a project that has files and a name saves around the build; e.g. an
    // untitled project, or the Images command, never saves here.
    return command == TBuildCommand::Gallery && document.FileCount() > 0 && !document.IsUntitled();
}

} // namespace

bool BeginBuildCommand(TProjectDocument &document, TBuildCommand command, BuildHost &host)
{
    if (!SavesAround(document, command))
        return true;
    try {
        document.Save();
        return true;
    } catch (const EError &e) {
        host.ShowError(e.Message());
        return false;
    }
}

void EndBuildCommand(TProjectDocument &document, TBuildCommand command, TBuildResult &result, BuildHost &host)
{
    // The folder is read before the result is applied, so it can be compared with the one in the
    // file another program saved.
    const QString targetBefore = document.Project().TargetDir;
    ApplyBuildResult(document, result);
    if (!SavesAround(document, command))
        return;
    try {
        if (!document.ChangedOnDisk()) {
            document.Save();
            return;
        }
        // Another program saved the project while the build ran on its
        // snapshot: the build saves only what it changed (the target
        // folder's form), on top of that
        // program's file. The document keeps what it has; it no longer
        // matches the file, so its next save asks first.
        TProjectDocument onDisk;
        onDisk.Open(document.FileName());
        TBuildResult own = result;
        // When the file on disk names another target folder, that program chose it, so the build's
        // folder is not written over it; the built flags are still applied.
        if (onDisk.Project().TargetDir != targetBefore)
            own.TargetDir.clear(); // their folder, not the one built
        ApplyBuildResult(onDisk, own);
        onDisk.Save();
    } catch (const EError &e) {
        host.ShowError(e.Message());
        // A save that fails after a successful build still fails the command, and no page is
        // opened for it.
        result.Outcome = TBuildOutcome::Failed;
        result.PageToOpen.clear();
    }
}

TBuildResult RunBuildCommand(TBuildRequest request, TBuildCommand command, BuildHost &host)
{
    TGalleryBuilder builder(std::move(request), host);
    switch (command) {
    case TBuildCommand::Images:
        return builder.BuildImagesCommand();
    case TBuildCommand::Thumbs:
        return builder.BuildThumbsCommand();
    case TBuildCommand::Shard:
        return builder.BuildShardCommand();
    case TBuildCommand::Pages:
        return builder.BuildPagesCommand();
    case TBuildCommand::Gallery:
        break;
    }
    // The Gallery case leaves the switch to reach this call, which also serves any value the
    // switch does not name.
    return builder.BuildGallery();
}

TBuildResult RunBuild(TProjectDocument &document, TBuildCommand command, BuildHost &host, const TBuildOptions &options)
{
    if (!BeginBuildCommand(document, command, host)) {
        // The failed result keeps the document's own built flags, so a caller applying it changes
        // nothing.
        TBuildResult failed;
        failed.Outcome = TBuildOutcome::Failed;
        failed.ImagesBuilt = document.ImagesBuilt();
        failed.ThumbsBuilt = document.ThumbsBuilt();
        return failed;
    }
    TBuildResult result = RunBuildCommand(MakeBuildRequest(document, options), command, host);
    EndBuildCommand(document, command, result, host);
    return result;
}
