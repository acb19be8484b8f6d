// Two commands on one project: the lock that keeps them apart, and the
// document that will not save over a change another program made.
#include "project/ProjectLock.h"
#include "ProjectTestUtil.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

TEST(ProjectLock, ASecondCommandIsRefusedByNameUntilTheFirstEnds)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    std::optional<TProjectLock> first(std::in_place, project);
    EXPECT_TRUE(QFileInfo::exists(TProjectLock::LockFileName(project)));
    try {
        TProjectLock second(project, 100ms);
        FAIL() << "two commands held the lock";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The project ") + project + QStringLiteral(" is in use")))
            << e.what();
    }
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(TProjectLock::LockFileName(project)));
    EXPECT_NO_THROW(TProjectLock(project, 0ms));
    // Nothing is left beside the project.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(ProjectLock, ALockFileLeftByAKilledCommandHoldsNothing)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    WriteAll(TProjectLock::LockFileName(project), QByteArray());
    EXPECT_NO_THROW(TProjectLock(project, 0ms));
    EXPECT_FALSE(QFileInfo::exists(TProjectLock::LockFileName(project)));
}

TEST(ProjectLock, WithoutAFolderToLockInTheCommandGoesOn)
{
    // The save will name the real trouble (a missing or read-only folder).
    QTemporaryDir dir;
    EXPECT_NO_THROW(TProjectLock(dir.filePath(QStringLiteral("no/such/p.lfp")), 0ms));
}

TEST(ProjectDocument, ASaveNeverOverwritesAChangeMadeSinceTheRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.lfp"));
    TProjectDocument mine;
    mine.SaveAs(path);
    EXPECT_FALSE(mine.ChangedOnDisk());

    TProjectDocument theirs;
    theirs.Open(path);
    theirs.SetValue(QStringLiteral("DocTitle"), QStringLiteral("theirs"));
    theirs.Save();
    EXPECT_TRUE(mine.ChangedOnDisk());

    mine.SetValue(QStringLiteral("TopTitle"), QStringLiteral("mine"));
    try {
        mine.Save();
        FAIL() << "saved over another program's change";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot save project ") + path)) << e.what();
    }
    EXPECT_TRUE(mine.Modified());
    TProject onDisk;
    onDisk.Open(path);
    EXPECT_EQ(onDisk.DocTitle, QStringLiteral("theirs"));

    // Asked to, it does; then the file is its own again.
    mine.Save(TProjectDocument::TOnChangedFile::Overwrite);
    EXPECT_FALSE(mine.ChangedOnDisk());
    mine.SetValue(QStringLiteral("TopTitle"), QStringLiteral("mine again"));
    EXPECT_NO_THROW(mine.Save());
    // A file that is gone is simply written again.
    QFile::remove(path);
    EXPECT_FALSE(mine.ChangedOnDisk());
    EXPECT_NO_THROW(mine.Save());
}

} // namespace
