/*
 * Checks that WriteFileAtomically and TAtomicFile replace a file as a whole or not at all, using
 * real files in a fresh QTemporaryDir per test. Each test writes under a TReadOnlyPolicy, and the
 * link tests also pass a TLinkPolicy. It then reads the result back with Read and lists the
 * folder, hidden entries included, so that a leftover temporary file shows up. Failures are caught
 * as EWriteError, and their Cause and Message are compared with fixed text. The last two tests go
 * through TProject to check that a project saved through a symbolic link updates the file the link
 * names and keeps the link.
 */
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file fails the content
// comparison in the test rather than here.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MakeReadOnly(const QString &path)
{
    // setPermissions sets the whole mask, so every write bit, the owner's included, is cleared.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

TEST(AtomicFileTest, ReplacesWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.jpg"));
    // The first content is longer, so an in-place overwrite without truncation would read "second
    // longer" instead of "second".
    WriteFileAtomically(name, QByteArray("first, longer"), TReadOnlyPolicy::Refuse);
    WriteFileAtomically(name, QByteArray("second"), TReadOnlyPolicy::Refuse);
    EXPECT_EQ(Read(name), QByteArray("second"));
    // QDir::Hidden is included so that a dot-named temporary file would also be listed; the folder
    // must hold exactly the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.jpg")});
}

TEST(AtomicFileTest, UncommittedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.html"));
    WriteFileAtomically(name, QByteArray("old"), TReadOnlyPolicy::Refuse);
    {
        // The object is destroyed after Write with nothing else called on it, and the old content
        // must survive with no extra entry left in the folder.
        TAtomicFile file(name, TReadOnlyPolicy::Refuse);
        file.Write(QByteArray("half of the new"));
    }
    EXPECT_EQ(Read(name), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.html")});
}

TEST(AtomicFileTest, ReadOnlyFilesFollowThePolicy)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QString image = dir.filePath(QStringLiteral("image.jpg"));
    WriteFileAtomically(page, QByteArray("kept"), TReadOnlyPolicy::Refuse);
    WriteFileAtomically(image, QByteArray("old"), TReadOnlyPolicy::Replace);
    MakeReadOnly(page);
    MakeReadOnly(image);

    try {
        // With Refuse a read-only file is not touched: the error gives a fixed cause and a message
        // naming the path.
        WriteFileAtomically(page, QByteArray("new"), TReadOnlyPolicy::Refuse);
        FAIL() << "a read-only page was replaced";
    } catch (const EWriteError &e) {
        EXPECT_EQ(e.Cause(), QStringLiteral("the file is read-only"));
        EXPECT_TRUE(e.Message().contains(page));
    }
    EXPECT_EQ(Read(page), QByteArray("kept"));

    // With Replace the read-only file is still replaced.
    WriteFileAtomically(image, QByteArray("new"), TReadOnlyPolicy::Replace);
    EXPECT_EQ(Read(image), QByteArray("new"));
    // The replaced file is the owner's to change again.
    EXPECT_TRUE(QFile::permissions(image) & QFileDevice::WriteOwner);
}

TEST(AtomicFileTest, FailuresNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    // The parent folder of the first path does not exist, which gives the system error text. The
    // second path is the folder itself, which gives the program's own text.
    const struct
    {
        QString path;
        QString cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("no/such/a.jpg")), QStringLiteral("No such file or directory")},
        {dir.path(), QStringLiteral("Is a folder")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            WriteFileAtomically(c.path, QByteArray("x"), TReadOnlyPolicy::Replace);
            FAIL() << "the write succeeded";
        } catch (const EWriteError &e) {
            EXPECT_EQ(e.Cause(), c.cause);
            // The message starts with "Cannot write " followed by the path exactly as passed.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot write ") + c.path));
        }
    }
}

TEST(AtomicFileTest, LongNamesGetAShortTemporaryName)
{
    QTemporaryDir dir;
    // The file name is 254 characters, so a temporary name made by adding even two characters to
    // it would pass the 255-byte limit that common file systems put on one name.
    const QString name = dir.filePath(QString(250, u'x') + QStringLiteral(".jpg"));
    WriteFileAtomically(name, QByteArray("data"), TReadOnlyPolicy::Replace);
    EXPECT_EQ(Read(name), QByteArray("data"));
}

TEST(AtomicFileTest, NewFilesFollowTheUmask)
{
    QTemporaryDir dir;
    // A mask of 027 removes group write and every bit for others. It is restored straight after
    // the write so that it does not reach later tests.
    const mode_t old = ::umask(027);
    const QString name = dir.filePath(QStringLiteral("p.lfp"));
    WriteFileAtomically(name, QByteArray("x"), TReadOnlyPolicy::Refuse);
    ::umask(old);
    EXPECT_EQ(QFile::permissions(name) & (QFileDevice::ReadOther | QFileDevice::WriteGroup), 0);
    EXPECT_TRUE(QFile::permissions(name) & QFileDevice::ReadGroup);
}

} // namespace

TEST(AtomicFileTest, AProjectSavedThroughALinkKeepsTheLink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real/p.lfp"));
    const QString link = dir.filePath(QStringLiteral("p.lfp"));
    QDir().mkpath(dir.filePath(QStringLiteral("real")));
    WriteFileAtomically(real, "old", TReadOnlyPolicy::Refuse);
    // The link target is relative, so it resolves against the link's own folder, dir.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/p.lfp"), link));

    // Follow makes the write land on the file the link names, with the temporary file created in
    // that file's folder.
    WriteFileAtomically(link, "new", TReadOnlyPolicy::Refuse, TLinkPolicy::Follow);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(real), QByteArray("new"));
    // The temporary file went beside the real one, and is gone.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p.lfp")});

    // Built files replace a link instead: what it leads to is not theirs.
    WriteFileAtomically(link, "page", TReadOnlyPolicy::Refuse);
    // Without Follow the link itself is replaced by a plain file, so the real file keeps the
    // project's "new".
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(real), QByteArray("new"));
}

TEST(AtomicFileTest, ProjectSavesGoThroughTheLink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.lfp"));
    const QString link = dir.filePath(QStringLiteral("link.lfp"));
    TProject project;
    project.SaveAs(real);
    // The link holds the absolute path of the saved project. Opening through it and calling Save
    // must write real.lfp and leave link.lfp a link.
    ASSERT_TRUE(QFile::link(real, link));
    TProject opened;
    opened.Open(link);
    opened.IndexFile = QStringLiteral("start");
    opened.Save();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    TProject again;
    again.Open(real);
    EXPECT_EQ(again.IndexFile, QStringLiteral("start"));
}
