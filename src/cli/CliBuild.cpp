#include "cli/CliBuild.h"

#include "builder/BuildCommand.h"
#include "cli/CliSupport.h"
#include "cli/ConsoleBuildHost.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct TBuildArgs
{
    QString ProjectFile;
    enum { Gallery, Images, Thumbs, Shard, Pages } Stage = Gallery;
    int Jobs = 0;
    int ShardIndex = 0;
    int ShardCount = 0;
    bool Prune = false;
    std::optional<TExistingFiles> Existing;
    ConsoleBuildHost::TOptions Host;
};

TBuildArgs ParseBuildArgs(const QStringList &args)
{
    TBuildArgs result;
    bool stageGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw EUsageError(QStringLiteral("build: %1 needs a value").arg(arg));
            return args.at(++i);
        };
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            if (!result.ProjectFile.isEmpty())
                throw EUsageError(QStringLiteral("build: only one project file, not also '%1'").arg(arg));
            result.ProjectFile = arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--images") || arg == QLatin1String("--thumbs") ||
                   arg == QLatin1String("--pages")) {
            if (stageGiven)
                throw EUsageError(QStringLiteral("build: give one of --images, --thumbs, --shard and --pages"));
            stageGiven = true;
            result.Stage = arg == QLatin1String("--images")   ? TBuildArgs::Images
                           : arg == QLatin1String("--thumbs") ? TBuildArgs::Thumbs
                                                              : TBuildArgs::Pages;
        } else if (arg == QLatin1String("--shard")) {
            if (stageGiven)
                throw EUsageError(QStringLiteral("build: give one of --images, --thumbs, --shard and --pages"));
            stageGiven = true;
            const QString v = value();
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
        } else if (arg == QLatin1String("--prune")) {
            result.Prune = true;
        } else if (arg == QLatin1String("--jobs")) {
            const QString v = value();
            bool ok = false;
            result.Jobs = v.toInt(&ok);
            if (!ok || result.Jobs < 1 || result.Jobs > 256)
                throw EUsageError(QStringLiteral("build: --jobs takes a number from 1 to 256, not '%1'").arg(v));
        } else if (arg == QLatin1String("--existing")) {
            const QString v = value();
            // In the order of TExistingFiles.
            const QStringList choices = {QStringLiteral("overwrite"), QStringLiteral("ask"), QStringLiteral("skip"),
                                         QStringLiteral("update")};
            const qsizetype choice = choices.indexOf(v);
            if (choice < 0)
                throw EUsageError(
                    QStringLiteral("build: --existing takes overwrite, ask, skip or update, not '%1'").arg(v));
            result.Existing = TExistingFiles(choice);
        } else if (arg == QLatin1String("--yes")) {
            result.Host.AssumeYes = true;
        } else if (arg == QLatin1String("--open")) {
            result.Host.Open = true;
        } else if (arg == QLatin1String("--quiet")) {
            result.Host.Quiet = true;
        } else {
            throw EUsageError(QStringLiteral("build: unknown option '%1'").arg(arg));
        }
    }
    if (result.ProjectFile.isEmpty())
        throw EUsageError(QStringLiteral("build: which project? Usage: lumafold build PROJECT.lfp [options]"));
    return result;
}

QString Seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

void PrintSummary(const TConsole &console, const TBuildSummary &s, const TProject &project, bool gallery, bool done)
{
    QStringList parts;
    parts << QStringLiteral("%1 images built, %2 kept").arg(s.ImagesBuilt).arg(s.ImagesKept);
    if (s.ThumbsBuilt + s.ThumbsKept > 0)
        parts << QStringLiteral("%1 thumbnails built, %2 kept").arg(s.ThumbsBuilt).arg(s.ThumbsKept);
    parts << QStringLiteral("%1 failed").arg(s.FailedFiles.size() + s.FailedCopies.size());
    if (gallery)
        parts << QStringLiteral("%1 pages written").arg(s.PagesWritten);
    console.PrintLine(parts.join(QStringLiteral(", ")) + QStringLiteral(" in ") + Seconds(s.Milliseconds) + u'.');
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
        QString target = project.TargetDir;
        if (target.endsWith(QDir::separator()))
            target.chop(1);
        console.PrintLine(QStringLiteral("Gallery: ") + target + QDir::separator() + project.IndexFile +
                          project.HTMLExt);
    }
}

} // namespace

int BuildCommand(const QStringList &arguments, const TConsole &console, std::FILE *err)
{
    const TBuildArgs args = ParseBuildArgs(arguments);
    // Build Gallery saves the project before and after: nothing else may
    // save it in between.
    std::optional<TProjectLock> lock;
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
    options.Orphans = args.Prune ? TBuildRequest::TOrphans::Remove : TBuildRequest::TOrphans::List;
    options.Shard = args.ShardIndex;
    options.ShardCount = args.ShardCount;
    options.Jobs = args.Jobs;
    options.Cancel = &host.CancelFlag();
    const TBuildResult result = RunBuild(*document, command, host, options);
    if (!result.PageToOpen.isEmpty())
        host.OpenInBrowser(result.PageToOpen);

    if (!args.Host.Quiet && result.Outcome != TBuildOutcome::Cancelled)
        PrintSummary(console, result.Summary, document->Project(),
                     command == TBuildCommand::Gallery || command == TBuildCommand::Pages,
                     result.Outcome == TBuildOutcome::Done);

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
