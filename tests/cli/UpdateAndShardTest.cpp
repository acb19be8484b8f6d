/*
 * Checks the build's update and shard modes against a gallery of seven generated photos, comparing
 * the output folders byte for byte. Every run of the program happens in the test's own folder
 * through RunProgram, and SetUp makes the project g.lfp with a 2 by 2 table. ReadTree turns a
 * folder into a sorted map from relative path to contents, leaving out the build records, so that
 * two builds compare with one equality. SingleBuild makes the reference tree by building once into
 * another folder and then pointing TargetDir back at out, so it must run before anything is built
 * into out.
 */
#include "cli/RunProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

#include <map>

namespace {

// Every file below folder with its bytes, the build records left out.
std::map<QString, QByteArray> ReadTree(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden files are included so that dot files are compared too, while a file that cannot be
    // opened is left out of the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.startsWith(QLatin1String(".lumafold-build")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[rel] = f.readAll();
    }
    return files;
}

class UpdateAndShard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(Path(QStringLiteral("pics")));
        // The photos differ in width, from 310 to 370 pixels, and in colour, so no two output
        // files are the same.
        for (int i = 1; i <= 7; ++i) {
            const QString file = Path(QStringLiteral("pics/p%1.jpg").arg(i));
            vips::VImage::black(300 + 10 * i, 200)
                .new_from_image({30.0 * i, 100.0, 220.0 - 25 * i})
                .cast(VIPS_FORMAT_UCHAR)
                .jpegsave(file.toUtf8().constData());
        }
        ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("g.lfp"), QStringLiteral("--target"),
                            QStringLiteral("out"), QStringLiteral("pics")})
                      .Status,
                  0);
        // Four thumbnails fit on each index page, so 7 photos need 2 index pages, which with one
        // page per photo make the 9 pages counted later.
        ASSERT_EQ(
            Lumafold({QStringLiteral("set"), QStringLiteral("g.lfp"), QStringLiteral("ResizeImages=-1"),
                      QStringLiteral("ImageWidth=120"), QStringLiteral("ImageHeight=90"), QStringLiteral("TableCols=2"),
                      QStringLiteral("TableRows=2"), QStringLiteral("ShowWhenReady=0")})
                .Status,
            0);
    }

    QString Path(const QString &name) const { return fDir.filePath(name); }
    TRun Lumafold(const QStringList &args) const { return RunProgram(fDir.path(), args); }
    // Prepends "build g.lfp" to the given options.
    TRun Build(const QStringList &options) const
    {
        return Lumafold(QStringList{QStringLiteral("build"), QStringLiteral("g.lfp")} + options);
    }
    // The same gallery built in one go into another folder.
    std::map<QString, QByteArray> SingleBuild() const
    {
        const TRun r = Lumafold({QStringLiteral("set"), QStringLiteral("g.lfp"), QStringLiteral("TargetDir=single")});
        EXPECT_EQ(r.Status, 0);
        // --yes lets the build create the single folder without asking.
        const TRun b = Build({QStringLiteral("--yes")});
        EXPECT_EQ(b.Status, 0) << b.Err.toStdString();
        EXPECT_EQ(Lumafold({QStringLiteral("set"), QStringLiteral("g.lfp"), QStringLiteral("TargetDir=out")}).Status,
                  0);
        return ReadTree(Path(QStringLiteral("single")));
    }

    QTemporaryDir fDir;
};

TEST_F(UpdateAndShard, UpdateOptionsAndTheirMistakes)
{
    const struct
    {
        QStringList args;
        const char *error;
    } bad[] = {
        {{QStringLiteral("--existing"), QStringLiteral("newer")}, "--existing takes overwrite, ask, skip or update"},
        {{QStringLiteral("--shard"), QStringLiteral("3/2")}, "--shard takes I/N with 1 <= I <= N"},
        {{QStringLiteral("--shard"), QStringLiteral("0/2")}, "--shard takes I/N"},
        {{QStringLiteral("--shard"), QStringLiteral("1")}, "--shard takes I/N"},
        {{QStringLiteral("--shard"), QStringLiteral("1/2"), QStringLiteral("--pages")}, "give one of"},
        {{QStringLiteral("--images"), QStringLiteral("--pages")}, "give one of"},
    };
    // Each mistake must exit with 2 and name the rule it broke.
    for (const auto &c : bad) {
        const TRun r = Build(c.args);
        EXPECT_EQ(r.Status, 2) << c.error;
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.error))) << r.Err.toStdString();
    }

    // --yes is needed on this first build so that it may create out.
    ASSERT_EQ(Build({QStringLiteral("--yes"), QStringLiteral("--existing"), QStringLiteral("update")}).Status, 0);
    const TRun again = Build({QStringLiteral("--existing"), QStringLiteral("update")});
    ASSERT_EQ(again.Status, 0) << again.Err.toStdString();
    // The second update finds all 7 images and thumbnails up to date and keeps them.
    EXPECT_TRUE(again.Out.contains(QLatin1String("0 images built, 7 kept, 0 thumbnails built, 7 kept")))
        << again.Out.toStdString();
    // Pages that came out the same were left alone, and are not called written.
    EXPECT_TRUE(again.Out.contains(QLatin1String("0 failed, 0 pages written, 9 unchanged in ")))
        << again.Out.toStdString();

    // A file leaves the list: its files are named, and removed with --prune.
    QFile::remove(Path(QStringLiteral("pics/p7.jpg")));
    // Without --prune the stale files are only listed, so out/img/p7.jpg is still there.
    const TRun listed = Build({QStringLiteral("--existing"), QStringLiteral("update")});
    EXPECT_TRUE(listed.Out.contains(QLatin1String("files that no entry makes any more (--prune removes them)")))
        << listed.Out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out/img/p7.jpg"))));
    const TRun pruned = Build({QStringLiteral("--existing"), QStringLiteral("update"), QStringLiteral("--prune")});
    // Three files go with p7, among them its image and its page.
    EXPECT_TRUE(pruned.Out.contains(QLatin1String("Removed 3 files"))) << pruned.Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/img/p7.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/p7.html"))));
}

TEST_F(UpdateAndShard, KilledBuildThenUpdateGivesTheCleanGallery)
{
    const auto single = SingleBuild();
    // Making out beforehand lets the build run without --yes, since it has no folder to ask about.
    QDir().mkpath(Path(QStringLiteral("out")));
    // Killed as soon as it has begun its images; wherever it stopped, an
    // update build then gives the gallery a build from nothing gives.
    QProcess build;
    build.setWorkingDirectory(fDir.path());
    // --jobs 1 builds the images one at a time, so the progress line shows how far the build got.
    build.start(QStringLiteral(LUMAFOLD_EXE),
                {QStringLiteral("build"), QStringLiteral("g.lfp"), QStringLiteral("--jobs"), QStringLiteral("1")});
    ASSERT_TRUE(build.waitForStarted());
    QByteArray seen;
    // Waits for the progress line of the second image on standard error; the loop also ends when
    // nothing arrives for 20 seconds.
    while (!seen.contains("Creating Image - 2/") && build.waitForReadyRead(20000))
        seen += build.readAllStandardError();
    build.kill();
    build.waitForFinished();

    const TRun update = Build({QStringLiteral("--existing"), QStringLiteral("update")});
    ASSERT_EQ(update.Status, 0) << update.Err.toStdString();
    EXPECT_EQ(ReadTree(Path(QStringLiteral("out"))), single);
}

TEST_F(UpdateAndShard, GnuParallelShardsGiveTheSingleBuildByteForByte)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty())
        GTEST_SKIP() << "GNU parallel is not installed";
    const auto single = SingleBuild();
    QDir().mkpath(Path(QStringLiteral("out")));
    // The README's recipe with this machine as every "machine" (-S :).
    const TRun shards = RunProgram(
        fDir.path(),
        {QStringLiteral("--will-cite"), QStringLiteral("-S"), QStringLiteral(":"), QStringLiteral("--jobs"),
         QStringLiteral("3"), QStringLiteral("--halt"), QStringLiteral("now,fail=1"), QStringLiteral("--workdir"),
         fDir.path(), QStringLiteral(LUMAFOLD_EXE) + QStringLiteral(" build g.lfp --shard {}/3"), QStringLiteral(":::"),
         QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
        parallel);
    // Status 0 means all three shards succeeded: --halt now,fail=1 stops every job at the first
    // failure, and {} takes 1, 2 and 3 from the list after :::.
    ASSERT_EQ(shards.Status, 0) << shards.Err.toStdString() << shards.Out.toStdString();
    // A final --pages build writes the pages, after which out must equal the single build.
    const TRun pages = Build({QStringLiteral("--pages")});
    ASSERT_EQ(pages.Status, 0) << pages.Err.toStdString();
    EXPECT_EQ(ReadTree(Path(QStringLiteral("out"))), single);
}

} // namespace
