#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// An advisory lock on a project for the length of a command that reads the
// project, changes it and saves it (set, add, new, Build Gallery), so that
// two such commands never save over each other's change. The lock is taken
// on a hidden file beside the project (".NAME.lock"), which the lock
// removes again when it ends. Programs that do not take it are not held
// back; TProjectDocument notices their changes before it saves.
class TProjectLock
{
public:
    // Takes the lock, waiting up to wait while another command holds it.
    // Throws EFileError naming the project when it is still held then. Where
    // no lock can be taken (a folder without write permission, a file system
    // without locks), the command goes on without one: its save will say
    // what is wrong.
    explicit TProjectLock(const QString &projectFile, std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
    ~TProjectLock();
    TProjectLock(const TProjectLock &) = delete;
    TProjectLock &operator=(const TProjectLock &) = delete;

    // The lock file of a project.
    static QString LockFileName(const QString &projectFile);

private:
    QByteArray fPath;
    int fDescriptor = -1;
};
