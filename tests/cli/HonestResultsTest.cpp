// What the command line says about a build and the files it was given:
// nothing claimed that did not happen, nothing said under --quiet that
// needs no answer, no file passed over in silence.
#include "MediaSamples.h"
#include "cli/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(HonestResults, ABuildWithEveryFileMissingFailsAndLinksNothing)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    MakePicture(photo, 40, 30);
    ASSERT_EQ(RunProgram(dir.path(), {QStringLiteral("new"), project, QStringLiteral("--target"),
                                      dir.filePath(QStringLiteral("gallery")), photo})
                  .Status,
              0);
    // The only entry's photo is deleted after the project is made, so the build has nothing to
    // work on: it must exit with 1, claim no success, print no gallery line, name the missing path
    // and leave no index.html.
    QFile::remove(photo);
    const TRun run = RunProgram(dir.path(), {QStringLiteral("build"), project, QStringLiteral("--yes")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_FALSE(run.Err.contains(QStringLiteral("successfully"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains(QStringLiteral("Gallery: "))) << run.Out.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("The project's only file was not found"))) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(photo)) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gallery/index.html"))));
}

TEST(HonestResults, QuietAsksWithoutSayingSo)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    MakePicture(photo, 40, 30);
    // The target's parent folder "missing" does not exist, so the build would have to create it.
    ASSERT_EQ(RunProgram(dir.path(), {QStringLiteral("new"), project, QStringLiteral("--target"),
                                      dir.filePath(QStringLiteral("missing/gallery")), photo})
                  .Status,
              0);
    // No terminal: the create question takes the safe No, silently.
    const TRun run = RunProgram(dir.path(), {QStringLiteral("build"), project, QStringLiteral("--quiet")});
    // Status 3 is the answer for a build that was declined, and --quiet keeps both streams empty.
    EXPECT_EQ(run.Status, 3);
    EXPECT_EQ(run.Err, QString());
    EXPECT_EQ(run.Out, QString());
}

TEST(HonestResults, FilesWhoseNamesAreNotUtf8AreCountedAndNamed)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    MakePicture(folder + QStringLiteral("/good.jpg"), 40, 30);
    // The name is built from raw bytes because 0xE9 on its own is not valid UTF-8 and so cannot
    // come from a QString; POSIX open creates the file with exactly that byte.
    const QByteArray bad = QFile::encodeName(folder) + "/caf\xe9.jpg";
    const int fd = ::open(bad.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    const TRun run = RunProgram(dir.path(), {QStringLiteral("new"), project, folder});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // good.jpg is the one file added, and the skipped file is counted and named with its bad byte
    // written as \xe9.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("with 1 file (1 skipped, its name is not valid UTF-8: ") + folder +
                                 QStringLiteral("/caf\\xe9.jpg)")))
        << run.Out.toStdString();
}

TEST(HonestResults, MemoryTakesMegabytes)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    MakePicture(photo, 40, 30);
    ASSERT_EQ(RunProgram(dir.path(), {QStringLiteral("new"), project, QStringLiteral("--target"),
                                      dir.filePath(QStringLiteral("gallery")), photo})
                  .Status,
              0);
    // A value for --memory that is not a number is a usage error with status 2, and the message
    // names the range in megabytes.
    const TRun bad =
        RunProgram(dir.path(), {QStringLiteral("build"), project, QStringLiteral("--memory"), QStringLiteral("lots")});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("--memory takes megabytes from 16 to 1048576, not 'lots'")))
        << bad.Err.toStdString();
    // 64 lies within 16 to 1048576, so this build runs to the end.
    const TRun run = RunProgram(dir.path(), {QStringLiteral("build"), project, QStringLiteral("--yes"),
                                             QStringLiteral("--memory"), QStringLiteral("64")});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("gallery/index.html"))));
}

} // namespace
