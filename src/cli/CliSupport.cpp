/*
 * Provides the helpers the command-line commands share. These write to the two console streams,
 * making control characters visible on a terminal, and turn user paths into absolute ones. They
 * gather the files to add, word the reports of what was gathered, open a project with messages
 * that name the file, and escape or shorten values shown to the user. Gathering runs CollectFiles,
 * which calls AddSupportedFilesIn for each folder. That function lists the folder through Qt and
 * then through readdir, to find names Qt cannot represent. Both fill one TCollectedFiles that
 * FileCountText and SkippedText later describe.
 */
#include "cli/CliSupport.h"

#include "project/FileNames.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

QString TerminalText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Each such code unit becomes a backslash, x and two lowercase hex digits, so the bell
        // 0x07 shows as "\x07". Characters above 0x9F, line breaks and tabs pass unchanged.
        if ((u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u <= 0x9F))
            result += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

bool IsTerminal(std::FILE *stream)
{
    return stream != nullptr && isatty(fileno(stream)) != 0;
}

void TConsole::Print(const QString &text) const
{
    // Only terminal output is escaped, so redirected output keeps the exact text. Each call
    // flushes, so output and error lines appear in the order they were written.
    const QByteArray bytes = (fOutTerminal ? TerminalText(text) : text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fOut);
    std::fflush(fOut);
}

void TConsole::Error(const QString &text) const
{
    const QByteArray bytes =
        (QStringLiteral("lumafold: ") + (fErrTerminal ? TerminalText(text) : text) + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fErr);
    std::fflush(fErr);
}

QString AbsolutePath(const QString &path)
{
    // cleanPath removes "." and ".." parts and doubled slashes, so "a/../b//c" given in /home/u
    // gives "/home/u/b/c". Symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

namespace {

// A file name's bytes as text: printable ASCII as it is, every other byte
// as "\xHH".
QString EscapedBytes(const QByteArray &name)
{
    QString text;
    for (const char byte : name) {
        const auto b = quint8(byte);
        // The backslash is escaped too, as "\x5c", so a "\x" inside a real name cannot be read as
        // an escape. A byte 0xE9 shows as "\xe9".
        if (b >= 0x20 && b < 0x7F && b != '\\')
            text += QLatin1Char(char(b));
        else
            text += QStringLiteral("\\x%1").arg(int(b), 2, 16, QLatin1Char('0'));
    }
    return text;
}

// The files of the folder whose names do not survive decoding.
QStringList UndecodableNames(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const QString prefix = QDir::toNativeSeparators(QDir::cleanPath(folder)) + QDir::separator();
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        // A name that QFile decodes and encodes back to the same bytes is reachable through Qt and
        // was handled by the caller's listing. Only names that change are kept, so "." and ".."
        // are skipped here.
        if (QFile::encodeName(QFile::decodeName(raw)) == raw)
            continue;
        struct stat info = {};
        const QByteArray path = QFile::encodeName(folder) + '/' + raw;
        // stat follows links, and only regular files are named. Entries that stat cannot read are
        // left out.
        if (::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            names << prefix + EscapedBytes(raw);
    }
    ::closedir(dir);
    // The names are returned sorted. A folder that cannot be opened gives an empty list rather
    // than an error.
    names.sort();
    return names;
}

void AddSupportedFilesIn(const QString &folder, TCollectedFiles &collected)
{
    const QDir dir(folder);
    // errno is cleared first: when access succeeds but QDir still reports the folder unreadable,
    // errno stays 0 and EACCES is reported instead. Execute permission is required as well as
    // read, since the files inside must be reachable, not only listed.
    errno = 0;
    if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0 || !dir.isReadable()) {
        const int error = errno;
        throw EError(QStringLiteral("Cannot read the folder %1: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(error != 0 ? error : EACCES))));
    }
    QStringList files;
    // QDir::Files lists no folders, so sub-folders are not entered. Without QDir::Hidden, hidden
    // files are neither taken nor counted as skipped.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::NoSort)) {
        // A name that is not valid UTF-8 comes back changed and leads
        // nowhere; such files are named below.
        if (!QFileInfo::exists(info.filePath()))
            continue;
        if (IsSupportedFileName(info.fileName()))
            files << AbsolutePath(info.filePath());
        else
            ++collected.Skipped;
    }
    // In the order of the file list's Sort command.
    std::sort(files.begin(), files.end(), FileNameSortLess);
    // Each folder's files are sorted on their own and then appended, so the overall order follows
    // the order of the paths given.
    collected.Files += files;
    collected.BadNames += UndecodableNames(folder);
}

} // namespace

TCollectedFiles CollectFiles(const QStringList &paths)
{
    TCollectedFiles collected;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A missing path or an unsupported single file stops collection at once with a usage
        // error. Unsupported files inside a folder are only counted.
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
    // Zero gives "0 files".
    return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
}

QString SkippedText(const TCollectedFiles &collected)
{
    QStringList parts;
    // With Skipped at 2 and one bad name, the result is " (2 skipped: not a supported picture or
    // movie; 1 skipped, its name is not valid UTF-8: /p/a\xe9.jpg)". With neither, it is empty, so
    // callers append it straight after the count.
    if (collected.Skipped > 0)
        parts << QStringLiteral("%1 skipped: not a supported picture or movie").arg(collected.Skipped);
    if (!collected.BadNames.isEmpty())
        parts
            << (collected.BadNames.size() == 1
                    ? QStringLiteral("1 skipped, its name is not valid UTF-8: ")
                    : QStringLiteral("%1 skipped, their names are not valid UTF-8: ").arg(collected.BadNames.size())) +
                   collected.BadNames.join(QStringLiteral(", "));
    if (parts.isEmpty())
        return QString();
    return QStringLiteral(" (") + parts.join(QStringLiteral("; ")) + u')';
}

std::unique_ptr<TProjectDocument> OpenDocument(const QString &path)
{
    const QFileInfo info(path);
    // Missing paths and folders are caught before Open, so their messages say so plainly.
    if (!info.exists())
        throw EError(QStringLiteral("Cannot open project %1: no such file").arg(path));
    if (info.isDir())
        throw EError(QStringLiteral("Cannot open project %1: it is a folder").arg(path));
    auto document = std::make_unique<TProjectDocument>();
    const QString absolute = AbsolutePath(path);
    // A reader message that already names the file, in either form, is rethrown unchanged. Any
    // other is wrapped with "Cannot open project PATH:", so the error always names the project.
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
    // Backslashes are doubled in the same pass, so a literal backslash followed by n becomes "\\n"
    // and stays distinct from an escaped line break "\n".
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

QString ShortDescription(const QString &text, bool *cut)
{
    QString result;
    result.reserve(text.size());
    // CR and LF each become a space, so "a\r\nb" gives "a  b" with two spaces. Other control
    // characters are dropped.
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            result += u' ';
        else if (c.category() != QChar::Other_Control)
            result += c;
    }
    // The limit counts UTF-16 code units. When unit 40 is the first half of a surrogate pair, the
    // cut falls at 39, so no half character is left.
    const bool tooLong = result.size() > kShortDescriptionLength;
    if (tooLong) {
        qsizetype n = kShortDescriptionLength;
        if (result.at(n - 1).isHighSurrogate())
            --n;
        result.truncate(n);
    }
    if (cut)
        *cut = tooLong;
    return result;
}

QString SettingSummary(const TSetting &s)
{
    // The default project is built once, on first use, and shared by all later calls.
    static const TProject defaults;
    QString line = QLatin1String(s.Meaning) + u'.';
    const QString range = SettingRangeText(s);
    if (!range.isEmpty())
        line += (s.IsEnumerated() ? QStringLiteral(" Values: ") : QStringLiteral(" Range: ")) + range + u'.';
    QString value = EscapeValue(ShownSettingValue(defaults, s));
    if (s.IsEnumerated())
        value += u' ' + s.Values().value(value.toInt());
    line += QStringLiteral(" Default: ") + (value.isEmpty() ? QStringLiteral("(empty)") : value);
    return line;
}
