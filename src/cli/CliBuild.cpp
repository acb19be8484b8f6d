/*
 * Implements lumafold build. BuildArgs turns the parsed command table into a checked TBuildArgs,
 * and BuildCommand maps that onto TBuildOptions and a TBuildCommand and runs RunBuild with a
 * console host. PrintSummary then reports the counts. The host's cancel flag reaches the build
 * through the options, and the outcome picks the exit status. Bad options throw EUsageError before
 * the project is locked or opened.
 */
#include "cli/CliBuild.h"

#include "builder/BuildCommand.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/ConsoleBuildHost.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Jobs, MemoryBytes and the shard fields stay 0 when their option is absent. Any value that is set
// is at least 1, or at least 16 MB for memory; an empty Existing means no --existing was taken.
struct TBuildArgs
{
    QString ProjectFile;
    enum { Gallery, Images, Thumbs, Shard, Pages } Stage = Gallery;
    int Jobs = 0;
    std::int64_t MemoryBytes = 0;
    int ShardIndex = 0;
    int ShardCount = 0;
    bool Prune = false;
    std::optional<TExistingFiles> Existing;
    ConsoleBuildHost::TOptions Host;
};

// The build's options, as the command table parsed them, checked.
TBuildArgs BuildArgs(const TCommandArgs &args)
{
    TBuildArgs result;
    if (args.Positional.isEmpty())
        throw EUsageError(QStringLiteral("build: which project? Usage: lumafold build PROJECT.lfp [options]"));
    if (args.Positional.size() > 1)
        throw EUsageError(QStringLiteral("build: only one project file, not also '%1'").arg(args.Positional.at(1)));
    result.ProjectFile = args.Positional.first();
    // Counting the stage flags lets one check reject any pair, such as --images with --pages. With
    // no stage flag, Stage stays Gallery.
    const int stages = int(args.Has("--images")) + int(args.Has("--thumbs")) + int(args.Has("--shard")) +
                       int(args.Has("--pages"));
    if (stages > 1)
        throw EUsageError(QStringLiteral("build: give one of --images, --thumbs, --shard and --pages"));
    if (args.Has("--images"))
        result.Stage = TBuildArgs::Images;
    else if (args.Has("--thumbs"))
        result.Stage = TBuildArgs::Thumbs;
    else if (args.Has("--pages"))
        result.Stage = TBuildArgs::Pages;
    else if (args.Has("--shard")) {
        // Example: '3/8' gives ShardIndex 3 and ShardCount 8. '0/8', '9/8', '3' and '3/8/1' are
        // all rejected, because the ok flags stay false unless exactly two parts parse.
        const QString v = args.Value("--shard");
        const QStringList parts = v.split(u'/');
        bool okShard = false, okCount = false;
        if (parts.size() == 2) {
            result.ShardIndex = parts.at(0).toInt(&okShard);
            result.ShardCount = parts.at(1).toInt(&okCount);
        }
        if (!okShard || !okCount || result.ShardCount < 1 || result.ShardCount > 100000 || result.ShardIndex < 1 ||
            result.ShardIndex > result.ShardCount)
            throw EUsageError(
                QStringLiteral("build: --shard takes I/N with 1 <= I <= N (shard I of N), not '%1'").arg(v));
        result.Stage = TBuildArgs::Shard;
    }
    result.Prune = args.Has("--prune");
    if (args.Has("--jobs")) {
        const QString v = args.Value("--jobs");
        bool ok = false;
        result.Jobs = v.toInt(&ok);
        if (!ok || result.Jobs < 1 || result.Jobs > 256)
            throw EUsageError(QStringLiteral("build: --jobs takes a number from 1 to 256, not '%1'").arg(v));
    }
    // The value is widened to 64 bits before the shift by 20, so the largest value, 1048576 MB
    // (2^40 bytes), does not overflow an int.
    if (args.Has("--memory")) {
        const QString v = args.Value("--memory");
        bool ok = false;
        const int megabytes = v.toInt(&ok);
        if (!ok || megabytes < 16 || megabytes > 1048576)
            throw EUsageError(QStringLiteral("build: --memory takes megabytes from 16 to 1048576, not '%1'").arg(v));
        result.MemoryBytes = std::int64_t(megabytes) << 20;
    }
    // The table took only these four.
    if (const QString existing = args.Value("--existing"); existing == QLatin1String("overwrite"))
        result.Existing = efOverwrite;
    else if (existing == QLatin1String("ask"))
        result.Existing = efAsk;
    else if (existing == QLatin1String("skip"))
        result.Existing = efSkip;
    else if (existing == QLatin1String("update"))
        result.Existing = efUpdate;
    result.Host.AssumeYes = args.Has("--yes");
    result.Host.Open = args.Has("--open");
    result.Host.Quiet = args.Has("--quiet");
    return result;
}

// The result has one decimal place: 1234 ms prints '1.2 s'.
QString Seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// Builds one line such as '12 images built, 3 kept, 0 failed, 5 pages written in 1.2 s.'.
// Thumbnails appear only when any were built or kept, and the pages part only when gallery is set.
// The failed count adds failed entries and failed copies.
void PrintSummary(const TConsole &console, const TBuildSummary &s, const TProject &project, bool gallery, bool done)
{
    QStringList parts;
    parts << QStringLiteral("%1 images built, %2 kept").arg(s.ImagesBuilt).arg(s.ImagesKept);
    if (s.ThumbsBuilt + s.ThumbsKept > 0)
        parts << QStringLiteral("%1 thumbnails built, %2 kept").arg(s.ThumbsBuilt).arg(s.ThumbsKept);
    parts << QStringLiteral("%1 failed").arg(s.FailedEntries + s.FailedCopies.size());
    if (gallery) {
        QString pages = QStringLiteral("%1 pages written").arg(s.PagesWritten);
        if (s.PagesUnchanged > 0)
            pages += QStringLiteral(", %1 unchanged").arg(s.PagesUnchanged);
        if (!s.FailedPages.isEmpty())
            pages += QStringLiteral(", %1 not").arg(s.FailedPages.size());
        parts << pages;
    }
    console.PrintLine(parts.join(QStringLiteral(", ")) + QStringLiteral(" in ") + Seconds(s.Milliseconds) + u'.');
    // When any orphan was removed, the heading gives the removed count. Otherwise it gives the
    // listed count and names --prune.
    if (!s.Orphans.isEmpty()) {
        console.PrintLine(s.OrphansRemoved > 0
                              ? QStringLiteral("Removed %1 files that no entry makes any more:").arg(s.OrphansRemoved)
                              : QStringLiteral("%1 files that no entry makes any more (--prune removes them):")
                                    .arg(s.Orphans.size()));
        for (const QString &f : s.Orphans)
            console.PrintLine(QStringLiteral("  ") + QDir::toNativeSeparators(f));
    }
    for (const QString &f : s.DroppedFiles)
        console.PrintLine(QStringLiteral("Not found, left out of the gallery: ") + QDir::toNativeSeparators(f));
    // Only a gallery this build finished is pointed to.
    if (gallery && done) {
        // A trailing separator is chopped so the joined path has no doubled separator: 'out/' with
        // 'index' and '.html' prints 'out/index.html'.
        QString target = project.TargetDir;
        if (target.endsWith(QDir::separator()))
            target.chop(1);
        console.PrintLine(QStringLiteral("Gallery: ") + target + QDir::separator() + project.IndexFile +
                          project.HTMLExt);
    }
}

} // namespace

int BuildCommand(const TCommandArgs &arguments, const TConsole &console)
{
    const TBuildArgs args = BuildArgs(arguments);
    std::FILE *err = console.ErrorStream();
    // Build Gallery saves the project before and after: nothing else may
    // save it in between.
    std::optional<TProjectLock> lock;
    // Only a full gallery build takes the project lock; image, thumbnail, shard and pages builds
    // run without it.
    if (args.Stage == TBuildArgs::Gallery)
        lock.emplace(AbsolutePath(args.ProjectFile));
    const auto document = OpenDocument(AbsolutePath(args.ProjectFile));

    ConsoleBuildHost host(err, args.Host);
    const TBuildCommand command = args.Stage == TBuildArgs::Images   ? TBuildCommand::Images
                                  : args.Stage == TBuildArgs::Thumbs ? TBuildCommand::Thumbs
                                  : args.Stage == TBuildArgs::Shard  ? TBuildCommand::Shard
                                  : args.Stage == TBuildArgs::Pages  ? TBuildCommand::Pages
                                                                     : TBuildCommand::Gallery;
    TBuildOptions options;
    options.ExistingFiles = args.Existing;
    // Without --prune, orphans are only listed, and PrintSummary adds the hint.
    options.Orphans = args.Prune ? TBuildRequest::TOrphans::Remove : TBuildRequest::TOrphans::List;
    options.Shard = args.ShardIndex;
    options.ShardCount = args.ShardCount;
    options.Jobs = args.Jobs;
    options.MemoryBytes = args.MemoryBytes;
    // host lives until BuildCommand returns, so the pointer stays valid for the whole of RunBuild.
    options.Cancel = &host.CancelFlag();
    const TBuildResult result = RunBuild(*document, command, host, options);
    if (!result.PageToOpen.isEmpty())
        host.OpenInBrowser(result.PageToOpen);

    // There is no summary after a cancel or with --quiet. A failed build still prints one, but
    // without the gallery path.
    if (!args.Host.Quiet && result.Outcome != TBuildOutcome::Cancelled)
        PrintSummary(console, result.Summary, document->Project(),
                     command == TBuildCommand::Gallery || command == TBuildCommand::Pages,
                     result.Outcome == TBuildOutcome::Done);

    // Failed breaks out of the switch, so the return after it covers Failed and any other outcome
    // value.
    switch (result.Outcome) {
    case TBuildOutcome::Done:
        return ExitOk;
    case TBuildOutcome::Cancelled:
        return ExitCancelled;
    case TBuildOutcome::Failed:
        break;
    }
    return ExitFailed;
}
