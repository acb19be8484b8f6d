#pragma once

// A small file system of a test's own, to be filled to the brim: a tmpfs
// mounted on a temporary folder. Mounting needs the right to (root, or the
// capability); without it IsMounted() is false and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TSmallFileSystem
{
public:
    explicit TSmallFileSystem(qint64 size = 4 * 1024 * 1024)
    {
        if (!fDir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
        fMounted = ::mount("tmpfs", QFile::encodeName(fDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TSmallFileSystem()
    {
        if (fMounted)
            ::umount2(QFile::encodeName(fDir.path()).constData(), MNT_DETACH);
    }
    TSmallFileSystem(const TSmallFileSystem &) = delete;
    TSmallFileSystem &operator=(const TSmallFileSystem &) = delete;

    bool IsMounted() const { return fMounted; }
    QString Path() const { return fDir.path(); }
    QString Path(const QString &name) const { return fDir.filePath(name); }

    // Fills the file system until a write fails, then gives back spare
    // bytes (rounded up to whole pages by the file system).
    void Fill(qint64 spare = 0)
    {
        QFile filler(Path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.constData(), 1) == 1) {
        }
        filler.resize(std::max<qint64>(0, filler.size() - spare));
    }
    void Empty() { QFile::remove(Path(QStringLiteral(".filler"))); }
    qint64 Free() const
    {
        struct statvfs info = {};
        if (::statvfs(QFile::encodeName(fDir.path()).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    // Every file below the root but the filler, with its folder.
    QStringList Files() const
    {
        QStringList files;
        Collect(QString(), files);
        files.removeAll(QStringLiteral(".filler"));
        return files;
    }

private:
    void Collect(const QString &sub, QStringList &files) const
    {
        const QDir dir(sub.isEmpty() ? Path() : Path(sub));
        for (const QFileInfo &info :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString name = sub.isEmpty() ? info.fileName() : sub + u'/' + info.fileName();
            if (info.isDir())
                Collect(name, files);
            else
                files << name;
        }
    }

    QTemporaryDir fDir;
    bool fMounted = false;
};
