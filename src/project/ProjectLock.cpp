#include "project/ProjectLock.h"

#include "project/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString TProjectLock::LockFileName(const QString &projectFile)
{
    // One lock for one file, whatever link or path leads to it.
    const QString canonical = QFileInfo(projectFile).canonicalFilePath();
    const QFileInfo info(canonical.isEmpty() ? projectFile : canonical);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

TProjectLock::TProjectLock(const QString &projectFile, std::chrono::milliseconds wait)
    : fPath(QFile::encodeName(LockFileName(projectFile)))
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const int fd = ::open(fPath.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return; // no lock to be had here; the save reports the folder's trouble
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The command that held the lock removes the file as it ends; a
            // lock on a file no longer at the path locks nothing.
            struct stat held = {}, current = {};
            if (::fstat(fd, &held) == 0 && ::stat(fPath.constData(), &current) == 0 && held.st_dev == current.st_dev &&
                held.st_ino == current.st_ino) {
                fDescriptor = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            return; // a file system without locks
        if (Clock::now() >= deadline)
            throw EFileError(QStringLiteral("The project %1 is in use by another command (a build, or a change of "
                                            "its settings or files); try again when that has finished.")
                                 .arg(QDir::toNativeSeparators(projectFile)));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TProjectLock::~TProjectLock()
{
    if (fDescriptor < 0)
        return;
    // Removed while still locked: whoever waits on this file finds it gone
    // and locks the next one.
    ::unlink(fPath.constData());
    ::close(fDescriptor);
}
