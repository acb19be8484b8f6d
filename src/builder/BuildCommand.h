#pragma once

#include "builder/BuildDriver.h"

#include <atomic>
#include <optional>

class TProjectDocument;

// The three build commands, and the owner's side of them: what happens to
// the live project before and after the build runs on its snapshot.
// Shard builds one share of the images and thumbnails of a spread build,
// Pages the pages from the shards' records; neither saves the project.
enum class TBuildCommand { Gallery, Images, Thumbs, Shard, Pages };

struct TBuildOptions
{
    std::optional<TExistingFiles> ExistingFiles;
    int Jobs = 0;
    std::int64_t MemoryBytes = 0; // 0: the project's MemoryLimit
    std::atomic<bool> *Cancel = nullptr;
    TBuildRequest::TOrphans Orphans = TBuildRequest::TOrphans::List;
    int Shard = 0;
    int ShardCount = 0;
};

// The request for a build of the document as it is now.
TBuildRequest MakeBuildRequest(TProjectDocument &document, const TBuildOptions &options);

// Before the build: Build Gallery saves the project (a never saved one is
// left to its owner, who asks for a name). Returns false, after showing the
// error through the host, when the project cannot be saved; the build is not
// to run then.
bool BeginBuildCommand(TProjectDocument &document, TBuildCommand command, BuildHost &host);

// After the build: applies the result to the document and, for Build
// Gallery, saves it again. When another program saved the project file
// meanwhile, only the build's own changes are saved, on top of that file.
// A save that fails is shown and turns the outcome into Failed.
void EndBuildCommand(TProjectDocument &document, TBuildCommand command, TBuildResult &result, BuildHost &host);

// Runs the one builder command on the calling thread.
TBuildResult RunBuildCommand(TBuildRequest request, TBuildCommand command, BuildHost &host);

// A whole command on the calling thread: begin, build, end.
TBuildResult RunBuild(TProjectDocument &document, TBuildCommand command, BuildHost &host,
                      const TBuildOptions &options = {});
