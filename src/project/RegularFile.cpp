/*
 * Opens a file only when it is a regular file, so a FIFO or device cannot block the caller.
 * IsRegularFile answers with one stat on the path. OpenRegularFile stats the path, opens it
 * without waiting, checks the opened descriptor again with fstat, clears the non-blocking flag and
 * hands the descriptor to the QFile, which then closes it. Each refusal fills why, when given,
 * with the cause.
 */
#include "project/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NotRegular()
{
    return QStringLiteral("it is not a regular file");
}

} // namespace

bool IsRegularFile(const QString &path)
{
    struct stat info = {};
    // An empty path is refused before any system call; stat follows links, so a link to a regular
    // file passes.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool OpenRegularFile(QFile &file, QString *why)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        if (why)
            *why = NotRegular();
        return false;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The path may have been replaced between stat and open, so the check is repeated on what was
    // actually opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (why)
            *why = NotRegular();
        return false;
    }
    // Reads of a regular file never wait on a writer; the flag goes for
    // good measure.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On failure the QFile has not taken the descriptor, so it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}
