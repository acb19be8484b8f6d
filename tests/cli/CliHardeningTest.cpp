// The commands that save a project, on a full disk and while another
// command holds the project; and a project received from elsewhere.
#include "MediaSamples.h"
#include "SmallFileSystem.h"
#include "cli/RunProgram.h"
#include "project/Project.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliFullDisk, CommandsThatSaveKeepTheProjectWholeAndSayWhy)
{
    TSmallFileSystem disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    QTemporaryDir pictures;
    MakePicture(pictures.filePath(QStringLiteral("a.jpg")), 40, 30);
    const QString project = disk.Path(QStringLiteral("p.lfp"));
    ASSERT_EQ(
        RunProgram(disk.Path(), {QStringLiteral("new"), project, QStringLiteral("--target"),
                                 disk.Path(QStringLiteral("gallery")), pictures.filePath(QStringLiteral("a.jpg"))})
            .Status,
        0);
    const QByteArray before = ReadAll(project);
    disk.Fill();

    const QStringList commands[] = {
        {QStringLiteral("set"), project, QStringLiteral("DocTitle=x")},
        {QStringLiteral("add"), project, pictures.filePath(QStringLiteral("a.jpg"))},
        {QStringLiteral("build"), project, QStringLiteral("--yes")},
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        const TRun run = RunProgram(disk.Path(), args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(
            run.Err.contains(QStringLiteral("Cannot save project ") + project + QStringLiteral(": ") + kNoSpace))
            << run.Err.toStdString();
        EXPECT_EQ(ReadAll(project), before);
        EXPECT_EQ(disk.Files(), QStringList{QStringLiteral("p.lfp")});
    }
    const QString other = disk.Path(QStringLiteral("q.lfp"));
    const TRun created = RunProgram(disk.Path(), {QStringLiteral("new"), other});
    EXPECT_EQ(created.Status, 1);
    EXPECT_TRUE(created.Err.contains(QStringLiteral("Cannot save project ") + other + QStringLiteral(": ") + kNoSpace))
        << created.Err.toStdString();
    EXPECT_EQ(disk.Files(), QStringList{QStringLiteral("p.lfp")});
}

TEST(CliLock, ASetWaitsForTheCommandThatHoldsTheProject)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    ASSERT_EQ(RunProgram(dir.path(), {QStringLiteral("new"), project}).Status, 0);

    // Another command holds the project for a moment, then ends.
    std::optional<TProjectLock> held(std::in_place, project);
    QProcess set;
    set.start(QStringLiteral(LUMAFOLD_EXE), {QStringLiteral("set"), project, QStringLiteral("DocTitle=after")});
    ASSERT_TRUE(set.waitForStarted());
    QThread::msleep(300);
    TProject meanwhile;
    meanwhile.Open(project);
    EXPECT_EQ(meanwhile.DocTitle, QString());
    held.reset();
    ASSERT_TRUE(set.waitForFinished(30000));
    EXPECT_EQ(set.exitCode(), 0) << set.readAllStandardError().toStdString();
    TProject after;
    after.Open(project);
    EXPECT_EQ(after.DocTitle, QStringLiteral("after"));
}

TEST(CliLock, ACommandThatCannotGetTheProjectIsRefusedByName)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    ASSERT_EQ(RunProgram(dir.path(), {QStringLiteral("new"), project}).Status, 0);
    const QByteArray before = ReadAll(project);
    const TProjectLock held(project);
    const TRun run = RunProgram(dir.path(), {QStringLiteral("set"), project, QStringLiteral("DocTitle=lost")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("The project ") + project + QStringLiteral(" is in use")))
        << run.Err.toStdString();
    EXPECT_EQ(ReadAll(project), before);
}

TEST(CliMail, AProjectFromElsewherePublishesNoOtherFile)
{
    QTemporaryDir dir;
    MakePicture(dir.filePath(QStringLiteral("a.jpg")), 40, 30);
    const QString secret = dir.filePath(QStringLiteral("id_rsa"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("-----BEGIN OPENSSH PRIVATE KEY-----\n");
    }
    const QString project = dir.filePath(QStringLiteral("p.lfp"));
    const QString gallery = dir.filePath(QStringLiteral("gallery"));
    ASSERT_EQ(RunProgram(dir.path(), {QStringLiteral("new"), project, QStringLiteral("--target"), gallery,
                                      dir.filePath(QStringLiteral("a.jpg"))})
                  .Status,
              0);
    // What the mail brought, written into the file as it is.
    TProject received;
    received.Open(project);
    received.TableCols = 2147483647;
    received.ShowWhenReady = false;
    received.imTextLinks = false;
    received.imInternalImages = false;
    received.imNextFile = secret;
    received.Save();

    const TRun run = RunProgram(dir.path(), {QStringLiteral("build"), project, QStringLiteral("--yes")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("lumafold: warning: The project's setting TableCols: 2147483647 is "
                                                "outside 1..99; 99 is used.")))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("The setting imNextFile names ") + secret)) << run.Err.toStdString();
    // Nothing of the key anywhere in the gallery.
    for (const QString &name : QDir(gallery).entryList(QDir::Files))
        EXPECT_FALSE(ReadAll(gallery + u'/' + name).contains("PRIVATE KEY")) << name.toStdString();
}

} // namespace
