/*
 * Runs the lumafold command-line program as a separate process and checks its exit status, its
 * stderr (progress, questions, errors) and its stdout (the summary). RunProgram is given the
 * temporary folder, and the relative names g.lfp, pics and out used in the commands are later
 * found under that folder. SetUp writes three small JPEGs into pics, creates g.lfp with "new"
 * aimed at out, and uses "set" to ask for 120 x 90 images. Each test then runs Build with its own
 * options and checks the result. The tests see status 0 for success, 1 for a failed build or a
 * missing project, 2 for bad usage and 3 for a declined question.
 */
#include "MediaSamples.h"
#include "cli/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

class BuildCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(Path(QStringLiteral("pics")));
        for (int i = 1; i <= 3; ++i) {
            const QString file = Path(QStringLiteral("pics/p%1.jpg").arg(i));
            // Each photo is one solid colour: for i = 1 the bands are 60, 100, 150, and for i = 3
            // they are 180, 100, 50. The cast to unsigned char gives values a JPEG can hold.
            vips::VImage::black(300, 200)
                .new_from_image({60.0 * i, 100.0, 200.0 - 50 * i})
                .cast(VIPS_FORMAT_UCHAR)
                .jpegsave(file.toUtf8().constData());
        }
        const TRun made = Lumafold({QStringLiteral("new"), QStringLiteral("g.lfp"), QStringLiteral("--target"),
                                    QStringLiteral("out"), QStringLiteral("pics")});
        ASSERT_EQ(made.Status, 0) << made.Err.toStdString();
        // With resizing on and a size of 120 x 90, every 300 x 200 photo is built anew instead of
        // copied.
        const TRun set = Lumafold({QStringLiteral("set"), QStringLiteral("g.lfp"), QStringLiteral("ResizeImages=-1"),
                                   QStringLiteral("ImageWidth=120"), QStringLiteral("ImageHeight=90")});
        ASSERT_EQ(set.Status, 0) << set.Err.toStdString();
    }

    QString Path(const QString &name) const { return fDir.filePath(name); }
    TRun Lumafold(const QStringList &args) const { return RunProgram(fDir.path(), args); }
    // Every build names g.lfp, and the options are appended after it.
    TRun Build(QStringList options = {}) const
    {
        return Lumafold(QStringList{QStringLiteral("build"), QStringLiteral("g.lfp")} + options);
    }

    QTemporaryDir fDir;
};

TEST_F(BuildCommand, BuildsTheGalleryAndSummarises)
{
    // Without a terminal and without --yes the missing target folder is not
    // created: the safe answer, reported as a cancel.
    const TRun declined = Build();
    // Off a terminal the question is answered No and the answer is echoed to stderr. The run ends
    // with status 3 and the folder is not made.
    EXPECT_EQ(declined.Status, 3) << declined.Err.toStdString();
    EXPECT_TRUE(declined.Err.contains(QStringLiteral("Do you want to create it? No")));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out"))));

    // --yes answers the create question, and --jobs 2 builds on two workers.
    const TRun run = Build({QStringLiteral("--yes"), QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // The build writes one page per photo (p2.html), resized images under img, and thumbnails
    // named with a tn_ prefix under thumbs.
    for (const char *f : {"out/index.html", "out/main.css", "out/p2.html", "out/img/p3.jpg", "out/thumbs/tn_p1.jpg"})
        EXPECT_TRUE(QFileInfo::exists(Path(QLatin1String(f)))) << f;
    // Plain progress lines off a terminal, with the build's own wording.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Creating Image - 2/3 ...\n")));
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Created 3/3 Images.\n")));
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Gallery was built successfully!")));
    // Four pages are the index plus one page for each of the three photos.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("3 images built, 0 kept, 3 thumbnails built, 0 kept, 0 failed, "
                                                "4 pages written")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Gallery: ")));

    // Existing outputs: skipped for this build only, asked (and answered No
    // off a terminal), or rebuilt.
    const TRun skip = Build({QStringLiteral("--existing"), QStringLiteral("skip"), QStringLiteral("--quiet")});
    EXPECT_EQ(skip.Status, 0) << skip.Err.toStdString();
    EXPECT_TRUE(skip.Out.isEmpty());
    // --images limits the build to images. The overwrite question is answered No to All off a
    // terminal, so all three images are kept.
    const TRun ask = Build({QStringLiteral("--existing"), QStringLiteral("ask"), QStringLiteral("--images")});
    EXPECT_EQ(ask.Status, 0) << ask.Err.toStdString();
    EXPECT_TRUE(
        ask.Err.contains(QStringLiteral("File p1.jpg already exists. Do you want to overwrite it ? No to All")));
    EXPECT_TRUE(ask.Out.contains(QStringLiteral("0 images built, 3 kept")));
    // Without --existing, thumbnails are rebuilt without a question: three built, none kept.
    const TRun again = Build({QStringLiteral("--thumbs")});
    EXPECT_TRUE(again.Out.contains(QStringLiteral("3 thumbnails built, 0 kept"))) << again.Out.toStdString();
}

TEST_F(BuildCommand, UnreadableSourceFailsTheBuildNamingIt)
{
    // p2.jpg still has its name, but its content is now plain text.
    QFile broken(Path(QStringLiteral("pics/p2.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();

    const TRun run = Build({QStringLiteral("--yes")});
    // A single unreadable source makes the status 1 and removes both the success line and the
    // Gallery line, but the summary counts it as one failure.
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("p2.jpg"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("Gallery was built successfully!")));
    EXPECT_TRUE(run.Out.contains(QStringLiteral("1 failed")));
    EXPECT_FALSE(run.Out.contains(QStringLiteral("Gallery: "))) << run.Out.toStdString();
    // Everything else is built.
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out/index.html"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out/img/p3.jpg"))));
}

TEST_F(BuildCommand, FullSizePhotosWithAWatermarkBuildAndFailuresAreNamedOnce)
{
    // Two full-size photos, one of them cut short, and a text named as a
    // picture, built on two workers with the watermark's default settings.
    MakePhoto(Path(QStringLiteral("pics/p1.jpg")), 4000, 3000);
    MakePhoto(Path(QStringLiteral("pics/p2.jpg")), 4000, 3000, 6);
    QFile photo(Path(QStringLiteral("pics/p2.jpg")));
    ASSERT_TRUE(photo.open(QIODevice::ReadWrite));
    // Halving the file leaves a JPEG whose data stops partway through the picture.
    ASSERT_TRUE(photo.resize(photo.size() / 2));
    photo.close();
    QFile text(Path(QStringLiteral("pics/p3.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
    text.write("not a picture");
    text.close();
    // Resizing is turned off, so the built image keeps the photo's full 4000 x 3000 size, as
    // checked at the end.
    ASSERT_EQ(Lumafold({QStringLiteral("set"), QStringLiteral("g.lfp"), QStringLiteral("ResizeImages=0"),
                        QStringLiteral("AddWatermark=-1")})
                  .Status,
              0);

    const TRun run = Build({QStringLiteral("--yes"), QStringLiteral("--jobs"), QStringLiteral("2")});
    EXPECT_EQ(run.Status, 1);
    // Messages name the sources with native separators, so the expected paths are converted the
    // same way.
    const QString p2 = QDir::toNativeSeparators(Path(QStringLiteral("pics/p2.jpg")));
    const QString p3 = QDir::toNativeSeparators(Path(QStringLiteral("pics/p3.jpg")));
    // Even with two workers, each failure must be reported exactly once, each with its own cause,
    // and no library name may leak into the wording.
    EXPECT_EQ(run.Err.count(QStringLiteral("Cannot read ") + p2 +
                            QStringLiteral(": the file is incomplete: it ends before the picture does\n")),
              1)
        << run.Err.toStdString();
    EXPECT_EQ(
        run.Err.count(QStringLiteral("Cannot read ") + p3 + QStringLiteral(": it is not a picture that can be read\n")),
        1);
    EXPECT_EQ(run.Err.count(QStringLiteral("Cannot read")), 2);
    EXPECT_FALSE(run.Err.contains(QStringLiteral("VIPS"), Qt::CaseInsensitive)) << run.Err.toStdString();
    // Only p1 builds, so there is one image and one thumbnail, and two failures.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("1 images built, 0 kept, 1 thumbnails built, 0 kept, 2 failed")))
        << run.Out.toStdString();
    const vips::VImage built = vips::VImage::new_from_file(Path(QStringLiteral("out/img/p1.jpg")).toUtf8().constData());
    EXPECT_EQ(built.width(), 4000);
    EXPECT_EQ(built.height(), 3000);
}

TEST_F(BuildCommand, TargetThatIsAFileFailsWithTheCause)
{
    // An empty file named out sits where the target folder should be made.
    QFile file(Path(QStringLiteral("out")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const TRun run = Build({QStringLiteral("--yes")});
    EXPECT_EQ(run.Status, 1);
    // The message shows the target with its trailing slash and gives the real cause, not a claim
    // that the folder is missing.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Cannot create ") + Path(QStringLiteral("out")) +
                                 QStringLiteral("/: a file of that name is in the way")))
        << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("does not exist"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains(QStringLiteral("Gallery: "))) << run.Out.toStdString();
}

TEST_F(BuildCommand, FileNotFoundIsNamedAndStaysInTheProject)
{
    // A missing source is not a failure: the status stays 0 and stdout names the file.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("pics/p2.jpg"))));
    const TRun run = Build({QStringLiteral("--yes")});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Not found, left out of the gallery: ") +
                                 Path(QStringLiteral("pics/p2.jpg")) + u'\n'))
        << run.Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/p2.html"))));
    QFile project(Path(QStringLiteral("g.lfp")));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    // The project file still holds the missing photo's path, which is stored as a quoted string
    // ending in /pics/p2.jpg.
    EXPECT_TRUE(project.readAll().contains("/pics/p2.jpg\""));
}

TEST_F(BuildCommand, BarOnATerminalNamesTheFileOfItsReport)
{
    // The test is skipped where script(1) cannot be found.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "no script(1) to give the build a terminal";
    // script(1) runs the build on a pseudo-terminal: the bar is drawn.
    const QString command = QStringLiteral("'%1' build g.lfp --images --yes --jobs 1").arg(QLatin1String(LUMAFOLD_EXE));
    // -q silences script, -e passes on the command's exit status, -c runs the command, and
    // /dev/null discards the typescript. The program path is single-quoted for the shell, and the
    // pseudo-terminal's output arrives on stdout.
    const TRun run = RunProgram(fDir.path(), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")},
                                QStringLiteral("script"));
    ASSERT_EQ(run.Status, 0) << run.Out.toStdString();
    // With --jobs 1 the images are made in order, so the bar at 2/3 names p2.jpg and never p1.jpg.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Creating Image - 2/3 ... p2.jpg"))) << run.Out.toStdString();
    EXPECT_FALSE(run.Out.contains(QStringLiteral("Creating Image - 2/3 ... p1.jpg")));
}

TEST_F(BuildCommand, RefusesBadUsage)
{
    // The cases are: no project named, an unknown option, zero jobs, an unknown --existing value,
    // and --images together with --thumbs.
    const QStringList bad[] = {
        {QStringLiteral("build")},
        {QStringLiteral("build"), QStringLiteral("g.lfp"), QStringLiteral("--frobnicate")},
        {QStringLiteral("build"), QStringLiteral("g.lfp"), QStringLiteral("--jobs"), QStringLiteral("0")},
        {QStringLiteral("build"), QStringLiteral("g.lfp"), QStringLiteral("--existing"), QStringLiteral("maybe")},
        {QStringLiteral("build"), QStringLiteral("g.lfp"), QStringLiteral("--images"), QStringLiteral("--thumbs")},
    };
    for (const QStringList &args : bad) {
        const TRun run = Lumafold(args);
        // Every usage error gives status 2 and a message starting with the program's name.
        EXPECT_EQ(run.Status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("lumafold: "))) << run.Err.toStdString();
    }
    // None of the refused runs may create the target folder.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out"))));

    // A project file that does not exist is a failure (status 1), not a usage error, and its name
    // appears in the message.
    const TRun missing = Lumafold({QStringLiteral("build"), QStringLiteral("nope.lfp")});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("nope.lfp")));
}

} // namespace
