#include "cli/CliSupport.h"

#include "project/FileNames.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

void TConsole::Print(const QString &text) const
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fOut);
    std::fflush(fOut);
}

void TConsole::Error(const QString &text) const
{
    const QByteArray bytes = (QStringLiteral("lumafold: ") + text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fErr);
    std::fflush(fErr);
}

TCommandArgs ParseCommandArgs(const QStringList &args, const QStringList &valueOptions)
{
    TCommandArgs result;
    result.Values.resize(valueOptions.size());
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            result.Positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq < 0 ? arg : arg.left(eq);
        const qsizetype option = valueOptions.indexOf(name);
        if (option < 0)
            throw EUsageError(QStringLiteral("unknown option '%1'").arg(arg));
        if (eq >= 0) {
            result.Values[option] = arg.mid(eq + 1);
        } else {
            if (i + 1 >= args.size())
                throw EUsageError(QStringLiteral("option '%1' needs a value").arg(arg));
            result.Values[option] = args.at(++i);
        }
        if (result.Values[option].isEmpty())
            throw EUsageError(QStringLiteral("option '%1' needs a value").arg(name));
    }
    return result;
}

QString AbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

namespace {

void AddSupportedFilesIn(const QString &folder, TCollectedFiles &collected)
{
    const QDir dir(folder);
    errno = 0;
    if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0 || !dir.isReadable()) {
        const int error = errno;
        throw EError(QStringLiteral("Cannot read the folder %1: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(error != 0 ? error : EACCES))));
    }
    QStringList files;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::NoSort)) {
        if (IsSupportedFileName(info.fileName()))
            files << AbsolutePath(info.filePath());
        else
            ++collected.Skipped;
    }
    // In the order of the file list's Sort command.
    std::sort(files.begin(), files.end(), FileNameSortLess);
    collected.Files += files;
}

} // namespace

TCollectedFiles CollectFiles(const QStringList &paths)
{
    TCollectedFiles collected;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            throw EUsageError(QStringLiteral("%1: no such file or folder").arg(path));
        if (info.isDir())
            AddSupportedFilesIn(path, collected);
        else if (IsSupportedFileName(path))
            collected.Files << AbsolutePath(path);
        else
            throw EUsageError(QStringLiteral("%1: not a supported picture or movie file").arg(path));
    }
    return collected;
}

QString FileCountText(const TCollectedFiles &collected)
{
    const qsizetype n = collected.Files.size();
    return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
}

QString SkippedText(const TCollectedFiles &collected)
{
    if (collected.Skipped == 0)
        return QString();
    return QStringLiteral(" (%1 skipped: not a supported picture or movie)").arg(collected.Skipped);
}

std::unique_ptr<TProjectDocument> OpenDocument(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EError(QStringLiteral("Cannot open project %1: no such file").arg(path));
    if (info.isDir())
        throw EError(QStringLiteral("Cannot open project %1: it is a folder").arg(path));
    auto document = std::make_unique<TProjectDocument>();
    const QString absolute = AbsolutePath(path);
    try {
        document->Open(absolute);
    } catch (const EError &e) {
        // Reader errors (a bad number, broken XML) need not say which file.
        if (e.Message().contains(absolute) || e.Message().contains(path))
            throw;
        throw EError(QStringLiteral("Cannot open project %1: %2").arg(path, e.Message()));
    }
    return document;
}

QString EscapeValue(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            result += QLatin1String("\\\\");
        else if (c == u'\n')
            result += QLatin1String("\\n");
        else if (c == u'\r')
            result += QLatin1String("\\r");
        else
            result += c;
    }
    return result;
}
