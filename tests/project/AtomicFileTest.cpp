#include "project/AtomicFile.h"
#include "project/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MakeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

TEST(AtomicFileTest, ReplacesWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.jpg"));
    WriteFileAtomically(name, QByteArray("first, longer"), TReadOnlyPolicy::Refuse);
    WriteFileAtomically(name, QByteArray("second"), TReadOnlyPolicy::Refuse);
    EXPECT_EQ(Read(name), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.jpg")});
}

TEST(AtomicFileTest, UncommittedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.html"));
    WriteFileAtomically(name, QByteArray("old"), TReadOnlyPolicy::Refuse);
    {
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
        WriteFileAtomically(page, QByteArray("new"), TReadOnlyPolicy::Refuse);
        FAIL() << "a read-only page was replaced";
    } catch (const EWriteError &e) {
        EXPECT_EQ(e.Cause(), QStringLiteral("the file is read-only"));
        EXPECT_TRUE(e.Message().contains(page));
    }
    EXPECT_EQ(Read(page), QByteArray("kept"));

    WriteFileAtomically(image, QByteArray("new"), TReadOnlyPolicy::Replace);
    EXPECT_EQ(Read(image), QByteArray("new"));
    // The replaced file is the owner's to change again.
    EXPECT_TRUE(QFile::permissions(image) & QFileDevice::WriteOwner);
}

TEST(AtomicFileTest, FailuresNameTheFileAndTheCause)
{
    QTemporaryDir dir;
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
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot write ") + c.path));
        }
    }
}

TEST(AtomicFileTest, LongNamesGetAShortTemporaryName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QString(250, u'x') + QStringLiteral(".jpg"));
    WriteFileAtomically(name, QByteArray("data"), TReadOnlyPolicy::Replace);
    EXPECT_EQ(Read(name), QByteArray("data"));
}

TEST(AtomicFileTest, NewFilesFollowTheUmask)
{
    QTemporaryDir dir;
    const mode_t old = ::umask(027);
    const QString name = dir.filePath(QStringLiteral("p.lfp"));
    WriteFileAtomically(name, QByteArray("x"), TReadOnlyPolicy::Refuse);
    ::umask(old);
    EXPECT_EQ(QFile::permissions(name) & (QFileDevice::ReadOther | QFileDevice::WriteGroup), 0);
    EXPECT_TRUE(QFile::permissions(name) & QFileDevice::ReadGroup);
}

} // namespace
