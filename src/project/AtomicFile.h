#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

// The one way the program writes a file: the data goes to a temporary file
// in the same folder, every write, the flush to disk and the close are
// checked, and only then is the temporary file renamed over the old one. On
// any failure the old file stays as it was and the temporary file is
// removed. Errors are EFileError "Cannot write <file>: <the system's reason>".

// What happens to an existing file that has no write permission.
enum class TReadOnlyPolicy {
    // Keep it and fail: a read-only page or project is the user's way of
    // keeping it. A file without any write permission counts as read-only
    // even for a user whose rights would let the write through.
    Refuse,
    // Replace it: built pictures and copies are the program's own.
    Replace,
};

// What happens when the file is a symbolic link.
enum class TLinkPolicy {
    // The link is replaced by the new file: built pictures and pages are
    // the program's own and stay in their folder.
    Replace,
    // The file the link leads to is written (beside it, then renamed
    // there) and the link stays a link: a project or templates file the
    // user keeps elsewhere and opens through a link.
    Follow,
};

class TAtomicFile
{
public:
    // Creates the temporary file. Throws EFileError.
    TAtomicFile(const QString &fileName, TReadOnlyPolicy policy, TLinkPolicy links = TLinkPolicy::Replace);
    // Removes the temporary file unless Commit succeeded.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    // Appends data. Throws EFileError.
    void Write(const char *data, qint64 size);
    void Write(const QByteArray &data) { Write(data.constData(), data.size()); }
    // Flushes the data to disk, closes and renames the temporary file over
    // the target. Throws EFileError; the old file then stays whole.
    void Commit();

    const QString &FileName() const { return fFileName; }

private:
    [[noreturn]] void Fail(int systemError);
    void Discard() noexcept;

    QString fFileName;
    QByteArray fTarget;    // encoded path of the file
    QByteArray fTemporary; // encoded path of the temporary file
    int fDescriptor = -1;
    bool fCommitted = false;
};

// Writes the whole file in one go through TAtomicFile.
void WriteFileAtomically(const QString &fileName, const QByteArray &data, TReadOnlyPolicy policy,
                         TLinkPolicy links = TLinkPolicy::Replace);

// True for the names TAtomicFile gives its temporary files.
bool IsAtomicTemporaryName(const QString &fileName);

// Removes the temporary files that writes of the given files (plain names)
// left in folder when their process was killed, as far as they are older
// than olderThan: a file still being written by someone else is newer.
// Other files, and temporary files of other names, are left alone. Returns
// how many were removed.
int RemoveAtomicTemporaries(const QString &folder, const QSet<QString> &fileNames, const QDateTime &olderThan);
