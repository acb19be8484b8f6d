// Builds never harm the user's files: a source, the project file or its
// lock is never written over, whatever the folders and names say.
#include "BuildTestHost.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

// Hashes the whole file with SHA-256, or returns an empty array when it cannot be opened, so a
// file that vanished compares unequal to the digest taken before the build.
QByteArray Digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class UserFilesTest : public ::testing::Test
{
protected:
    // Every path in these tests lies under fDir, so nothing runs if the temporary folder could not
    // be made.
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    QString Path(const QString &rel) const { return fDir.filePath(rel); }

    // A project of two 80 x 60 photos in folder, saved as p.lfp.
    TProject MakeProject(const QString &folder)
    {
        // mkpath makes any missing parent folders too, so jpegsave below has a folder to write
        // into.
        QDir().mkpath(folder);
        TProject project;
        for (int i = 1; i <= 2; ++i) {
            const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i);
            // A three-band black image gives a colour JPEG the build can read as an ordinary
            // photo.
            vips::VImage::black(80, 60, vips::VImage::option()->set("bands", 3)).jpegsave(path.toUtf8().constData());
            project.FilesList.emplace_back(path);
        }
        // The project file always sits at the temporary root, whatever folder holds the photos, so
        // the second test can aim the build's outputs at it.
        project.FileName = Path(QStringLiteral("p.lfp"));
        project.ThumbWidth = 20;
        project.ThumbHeight = 15;
        project.ImageWidth = 20;
        project.ImageHeight = 15;
        project.ShowWhenReady = false;
        return project;
    }

    // The project is saved first and then read back through TProjectDocument, so the build runs on
    // what was written to disk; opening before saving would load no project or a stale one.
    TBuildResult Build(TProject project, TTestBuildHost &host)
    {
        project.SaveAs(project.FileName);
        TProjectDocument doc;
        doc.Open(project.FileName);
        return RunBuild(doc, TBuildCommand::Gallery, host);
    }

    QTemporaryDir fDir;
};

TEST_F(UserFilesTest, SourcesInTheImagesFolderAreNeverWrittenOver)
{
    // In the first case the images go to out/ plus img/, which is the photos' own folder; in the
    // second the images folder is empty, so images land straight in photos/. Either way a source
    // would be its own output.
    const struct
    {
        const char *name;
        QString photos;  // where the photos lie
        QString target;  // TargetDir
        QString iFolder; // the images folder
    } cases[] = {
        {"photos in target/img", Path(QStringLiteral("out/img")), Path(QStringLiteral("out/")), QStringLiteral("img/")},
        {"target is the photos' folder", Path(QStringLiteral("photos")), Path(QStringLiteral("photos/")), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TProject project = MakeProject(c.photos);
        project.TargetDir = c.target;
        project.iFolder = c.iFolder;
        const QString photo = project.FilesList.front().FileName;
        const QByteArray before = Digest(photo);
        TTestBuildHost host;
        const TBuildResult result = Build(project, host);
        // The refusal must be a single error naming the photo, the photo's bytes must be
        // unchanged, and no info lines may appear.
        EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
        ASSERT_EQ(host.Errors.size(), 1) << host.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(host.Errors.first().contains(photo)) << host.Errors.first().toStdString();
        EXPECT_TRUE(host.Errors.first().contains(QStringLiteral("its output "))) << host.Errors.first().toStdString();
        EXPECT_EQ(Digest(photo), before);
        EXPECT_TRUE(host.Infos.isEmpty());
        // Refused before any work: no thumbnail, no page.
        EXPECT_FALSE(QFileInfo::exists(c.target + QStringLiteral("index.html")));
        EXPECT_FALSE(QFileInfo::exists(c.target + QStringLiteral("thumbs")));
    }
}

TEST_F(UserFilesTest, TheProjectFileAndItsLockAreNeverWrittenOver)
{
    // Each case joins IndexFile and HTMLExt into the name of a file the build would write: p.lfp,
    // the project file itself, and .p.lfp.lock, the name the test takes for its lock.
    const struct
    {
        QString indexFile;
        QString htmlExt;
    } cases[] = {
        {QStringLiteral("p"), QStringLiteral(".lfp")},
        {QStringLiteral(".p.lfp"), QStringLiteral(".lock")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.indexFile + c.htmlExt).toStdString());
        TProject project = MakeProject(Path(QStringLiteral("photos")));
        // The target is the temporary root, where MakeProject put p.lfp.
        project.TargetDir = fDir.path() + u'/';
        project.IndexFile = c.indexFile;
        project.HTMLExt = c.htmlExt;
        TTestBuildHost host;
        const TBuildResult result = Build(project, host);
        EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
        ASSERT_EQ(host.Errors.size(), 1) << host.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(host.Errors.first().contains(QStringLiteral("over the project file")))
            << host.Errors.first().toStdString();
        // If the project file were written over, it would fail to open or would no longer list the
        // two photos.
        TProjectDocument again;
        EXPECT_NO_THROW(again.Open(project.FileName));
        EXPECT_EQ(again.Project().FilesList.size(), 2u);
    }
}

} // namespace
