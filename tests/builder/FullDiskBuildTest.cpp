// Builds onto a full disk: nothing the build replaces is left shorter or
// older, no temporary file stays behind, and the build names every file it
// could not write and why.
#include "BuildTestHost.h"
#include "MediaSamples.h"
#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "builder/BuildCommand.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

class FullDiskBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fDisk.IsMounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        ASSERT_TRUE(fSources.isValid());
        TProject project;
        for (int i = 1; i <= 3; ++i) {
            const QString path = fSources.filePath(QStringLiteral("photo%1.jpg").arg(i));
            MakePicture(path, 300, 200);
            project.FilesList.emplace_back(path);
        }
        fHasMovie = MakeMovie(fSources.filePath(QStringLiteral("clip.mp4")), 64, 48);
        if (fHasMovie) {
            project.FilesList.emplace_back(fSources.filePath(QStringLiteral("clip.mp4")));
            project.imCopyVideoFiles = true;
        }
        project.TargetDir = fDisk.Path(QStringLiteral("gallery/"));
        project.ShowWhenReady = false;
        project.FileName = fSources.filePath(QStringLiteral("p.lfp"));
        fDoc.Reset(project);
    }

    // Every file of the small disk with its bytes.
    std::map<QString, QByteArray> Contents() const
    {
        std::map<QString, QByteArray> contents;
        for (const QString &name : fDisk.Files()) {
            QFile file(fDisk.Path(name));
            contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        }
        return contents;
    }

    TSmallFileSystem fDisk;
    QTemporaryDir fSources;
    TProjectDocument fDoc;
    bool fHasMovie = false;
};

TEST_F(FullDiskBuild, EveryFileIsKeptWholeAndEveryFailureNamed)
{
    {
        TTestBuildHost host;
        host.YesNo = {true}; // create the target folder
        ASSERT_EQ(RunBuild(fDoc, TBuildCommand::Gallery, host).Outcome, TBuildOutcome::Done)
            << host.Errors.join(u'\n').toStdString();
    }
    const auto before = Contents();
    fDisk.Fill();

    // Everything is to be written again (pages whose bytes stay the same
    // are left alone, so the style sheet changes too).
    fDoc.SetValue(QStringLiteral("DocTitle"), QStringLiteral("Rebuilt"));
    fDoc.SetValue(QStringLiteral("LinkColor"), QStringLiteral("#123456"));
    fDoc.SetValue(QStringLiteral("JPEGQuality"), QStringLiteral("50"));
    TTestBuildHost host;
    const TBuildResult result = RunBuild(fDoc, TBuildCommand::Gallery, host);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    ASSERT_EQ(host.Errors.size(), 1) << host.Errors.join(u"\n---\n").toStdString();
    const QString message = host.Errors.first();
    // What stopped the build comes first, then every file that failed
    // before it, each with the system's reason.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write ") + fDisk.Path(QStringLiteral("gallery/main.css")) +
                                   QStringLiteral(": ") + kNoSpace))
        << message.toStdString();
    for (int i = 1; i <= 3; ++i) {
        for (const QString &file :
             {QStringLiteral("gallery/img/photo%1.jpg"), QStringLiteral("gallery/thumbs/tn_photo%1.jpg")})
            EXPECT_TRUE(message.contains(QStringLiteral("Cannot write ") + fDisk.Path(file.arg(i)) +
                                         QStringLiteral(": ") + kNoSpace))
                << message.toStdString();
    }
    if (fHasMovie) {
        EXPECT_TRUE(message.contains(QStringLiteral("1 movie could not be copied into the gallery:\nCannot write ") +
                                     fDisk.Path(QStringLiteral("gallery/clip.mp4"))))
            << message.toStdString();
    }
    EXPECT_FALSE(message.contains(QStringLiteral("Unknown error")));
    // Not one file shorter, older or added, no temporary file left.
    EXPECT_TRUE(Contents() == before);
    EXPECT_EQ(result.Summary.PagesWritten, 0);
}

TEST_F(FullDiskBuild, AProjectOnAFullDiskIsNotBuiltAndKeptWhole)
{
    fDoc.SaveAs(fDisk.Path(QStringLiteral("p.lfp")));
    const auto before = Contents();
    fDisk.Fill();
    fDoc.SetValue(QStringLiteral("DocTitle"), QStringLiteral("Changed"));
    TTestBuildHost host;
    host.YesNo = {true};
    EXPECT_EQ(RunBuild(fDoc, TBuildCommand::Gallery, host).Outcome, TBuildOutcome::Failed);
    EXPECT_EQ(host.Errors, QStringList{QStringLiteral("Cannot save project ") + fDisk.Path(QStringLiteral("p.lfp")) +
                                       QStringLiteral(": ") + kNoSpace});
    EXPECT_TRUE(Contents() == before);
    EXPECT_TRUE(fDoc.Modified());
}

} // namespace
