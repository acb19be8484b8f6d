#include "project/AtomicFile.h"

#include "project/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest file name a folder takes (bytes); the temporary name adds a dot
// and a suffix of seven to the file's own.
constexpr int kNameMax = 255;
const QByteArray kSuffix = QByteArrayLiteral(".XXXXXX");
const QByteArray kShortName = QByteArrayLiteral(".lumafold");

QString Reason(int systemError)
{
    return QString::fromLocal8Bit(std::strerror(systemError));
}

} // namespace

EWriteError::EWriteError(const QString &fileName, const QString &cause)
    : EFileError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), cause))
    , fCause(cause)
{}

bool IsAtomicTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

int RemoveAtomicTemporaries(const QString &folder, const QSet<QString> &fileNames, const QDateTime &olderThan)
{
    // A name too long for its temporary form shares the short one.
    const bool anyLong = std::any_of(fileNames.begin(), fileNames.end(), [](const QString &name) {
        return QFile::encodeName(name).size() + 1 + kSuffix.size() > kNameMax;
    });
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        const QString name = info.fileName();
        if (!IsAtomicTemporaryName(name) || info.lastModified() >= olderThan)
            continue;
        const QString target = name.mid(1, name.size() - 1 - kSuffix.size());
        const bool ours = fileNames.contains(target) || (anyLong && name.size() == kShortName.size() + kSuffix.size() &&
                                                         name.startsWith(QLatin1String(kShortName)));
        if (ours && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

namespace {

// The file a chain of links ends at (the path itself when it is no link).
// A dangling link gives the path it names, which the write then creates.
QString LinkedFile(const QString &fileName)
{
    QString path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return path;
}

} // namespace

TAtomicFile::TAtomicFile(const QString &fileName, TReadOnlyPolicy policy, TLinkPolicy links)
    : fFileName(fileName)
    , fTarget(QFile::encodeName(links == TLinkPolicy::Follow ? LinkedFile(fileName) : fileName))
{
    const QFileInfo info(QFile::decodeName(fTarget));
    if (info.isDir())
        throw EWriteError(fileName, QStringLiteral("Is a folder"));

    mode_t mode = 0666;
    struct stat existing = {};
    const bool exists = ::stat(fTarget.constData(), &existing) == 0;
    if (exists) {
        const bool anyWrite = (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
        if (policy == TReadOnlyPolicy::Refuse && (!anyWrite || ::access(fTarget.constData(), W_OK) != 0))
            throw EWriteError(fileName, QStringLiteral("the file is read-only"));
        // The new file keeps the old one's permissions; a replaced read-only
        // file becomes the owner's to change again.
        mode = existing.st_mode & 07777;
        if (policy == TReadOnlyPolicy::Replace)
            mode |= S_IWUSR;
    }

    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray base = name.size() + 1 + kSuffix.size() <= kNameMax ? QByteArray('.' + name) : kShortName;
    QByteArray temporary = folder + '/' + base + kSuffix;
    errno = 0;
    fDescriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fDescriptor < 0)
        Fail(errno);
    fTemporary = temporary;
    if (exists) {
        if (::fchmod(fDescriptor, mode) != 0)
            Fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fDescriptor, mode & ~mask) != 0)
            Fail(errno);
    }
}

TAtomicFile::~TAtomicFile()
{
    if (!fCommitted)
        Discard();
}

void TAtomicFile::Discard() noexcept
{
    if (fDescriptor >= 0) {
        ::close(fDescriptor);
        fDescriptor = -1;
    }
    if (!fTemporary.isEmpty()) {
        ::unlink(fTemporary.constData());
        fTemporary.clear();
    }
}

void TAtomicFile::Fail(int systemError)
{
    Discard();
    throw EWriteError(fFileName, Reason(systemError != 0 ? systemError : EIO));
}

void TAtomicFile::Write(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fDescriptor, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (n == 0)
            Fail(ENOSPC);
        data += n;
        size -= n;
    }
}

void TAtomicFile::Commit()
{
    // A disk that fills up may only say so when the data is flushed or the
    // file closed; nothing replaces the old file before both succeeded.
    if (::fdatasync(fDescriptor) != 0 && errno != EINVAL && errno != EROFS)
        Fail(errno);
    const int descriptor = fDescriptor;
    fDescriptor = -1;
    if (::close(descriptor) != 0)
        Fail(errno);
    if (std::rename(fTemporary.constData(), fTarget.constData()) != 0)
        Fail(errno);
    fTemporary.clear();
    fCommitted = true;
}

void WriteFileAtomically(const QString &fileName, const QByteArray &data, TReadOnlyPolicy policy, TLinkPolicy links)
{
    TAtomicFile file(fileName, policy, links);
    file.Write(data);
    file.Commit();
}
