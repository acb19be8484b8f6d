// Build Gallery makes each photo's output image and thumbnail from one
// decode of the source. What it writes must be exactly what Build Images
// and Build Thumbnails write on their own, whatever the source, the turns
// and the sizes, so that an update build that remakes only thumbnails
// leaves the same gallery as a clean one.

#include "BuildTestHost.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "imaging/PictureSource.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

using vips::VImage;

// Reads a whole file into memory. A missing or unreadable file gives an empty array, and the test
// asserts that the Gallery outputs are not empty, so two missing files can never pass as equal.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary folder with a src subfolder. The project writes to out, makes
// 140-pixel thumbnails without a shadow and opens nothing when the build is done.
class PairedThumbnail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(fDir.filePath(QStringLiteral("src")));
        TProject project;
        project.TargetDir = fDir.filePath(QStringLiteral("out"));
        project.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        project.ThumbWidth = 140;
        project.ThumbHeight = 140;
        project.ShowWhenReady = false;
        project.DropShadow = false;
        // The document starts from this project; Source then replaces its file list with the
        // single picture under test.
        fDoc.Reset(project);
    }

    // A detailed picture (fine stripes and a gradient) of width x height,
    // saved under name; orientation, when not 1, is stored in its Exif.
    void Source(const QString &name, int width, int height, int orientation = 1)
    {
        const QString path = fDir.filePath(QStringLiteral("src/") + name);
        const VImage xy = VImage::xyz(width, height);
        // (x + 3y) % 7 gives 0..6, and the linear step maps that to 20..200. The gradient runs
        // from 0 to just under 200, and the third band is half their sum, so every band fits in a
        // byte before the cast.
        const VImage stripes = ((xy[0] + xy[1] * 3) % 7).linear(30.0, 20.0);
        const VImage gradient = xy[0].linear(200.0 / width, 0.0);
        VImage picture =
            VImage::bandjoin({stripes, gradient, (stripes + gradient).linear(0.5, 0.0)}).cast(VIPS_FORMAT_UCHAR);
        if (orientation != 1) {
            // The orientation tag is set on a fresh copy of the computed image, and write_to_file
            // then stores it in the file's Exif.
            picture = picture.copy();
            picture.set("orientation", orientation);
        }
        picture.write_to_file(path.toUtf8().constData());
        // The project holds only this picture afterwards, so File(0) and the expected output names
        // below refer to it.
        fDoc.ClearFiles();
        fDoc.InsertFiles(0, {path});
        // Outputs are always JPEG and named from the source's base name: for c.png they are
        // out/img/c.jpg and out/thumbs/tn_c.jpg.
        fImage = fDir.filePath(QStringLiteral("out/img/") + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg"));
        fThumb = fDir.filePath(QStringLiteral("out/thumbs/tn_") + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg"));
    }

    void Set(const char *name, const QString &value) { fDoc.SetValue(QLatin1String(name), value); }

    // The host answers yes to any question. Overwrite makes the later Images and Thumbs runs write
    // their files again instead of keeping the ones from the Gallery run.
    TBuildOutcome Run(TBuildCommand command)
    {
        TTestBuildHost host;
        host.YesNo = {true};
        TBuildOptions options;
        options.ExistingFiles = efOverwrite;
        return RunBuild(fDoc, command, host, options).Outcome;
    }

    QTemporaryDir fDir;
    TProjectDocument fDoc;
    QString fImage;
    QString fThumb;
};

TEST_F(PairedThumbnail, GalleryWritesWhatEachStageWritesAlone)
{
    const struct
    {
        const char *what;
        const char *name;
        int width, height, orientation, rotate;
        const char *resize, *imageWidth, *thumbWidth;
        // How many times the Gallery run is expected to decode the source.
        int decodes; // by Build Gallery
    } cases[] = {
        {"JPEG shrunk while it loads", "a.jpg", 1600, 1200, 1, 0, "-1", "800", "140", 1},
        {"JPEG at full size", "b.jpg", 1600, 1200, 1, 0, "0", "800", "140", 1},
        {"PNG resized", "c.png", 1000, 700, 1, 0, "-1", "600", "140", 1},
        {"Exif orientation 6", "d.jpg", 1600, 1200, 6, 0, "-1", "700", "140", 1},
        {"turned by the entry", "e.jpg", 1200, 1600, 1, 270, "-1", "700", "140", 1},
        {"turned by another angle", "f.jpg", 900, 600, 1, 30, "-1", "500", "140", 1},
        // A finer decode than its image's is the thumbnail's own.
        {"thumbnail larger than the image", "g.jpg", 1600, 1200, 1, 0, "-1", "100", "400", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Source(QLatin1String(c.name), c.width, c.height, c.orientation);
        TFileInfo entry = fDoc.File(0);
        entry.Rotate = c.rotate;
        fDoc.SetFile(0, entry, TChangeReport::Images);
        Set("ResizeImages", QLatin1String(c.resize));
        Set("ImageWidth", QLatin1String(c.imageWidth));
        // Width and height get the same value, so each picture fits a square box and its longer
        // side sets the size.
        Set("ImageHeight", QLatin1String(c.imageWidth));
        Set("ThumbWidth", QLatin1String(c.thumbWidth));
        Set("ThumbHeight", QLatin1String(c.thumbWidth));

        // PictureDecodeCount is a running total, so only the difference before and after measures
        // this build.
        const std::int64_t decodes = PictureDecodeCount();
        ASSERT_EQ(Run(TBuildCommand::Gallery), TBuildOutcome::Done);
        EXPECT_EQ(PictureDecodeCount() - decodes, c.decodes) << "decodes of the source";
        const QByteArray image = Bytes(fImage), thumb = Bytes(fThumb);
        ASSERT_FALSE(image.isEmpty());
        ASSERT_FALSE(thumb.isEmpty());
        // Each stage is run alone over the same output files; its bytes must equal what the
        // Gallery run wrote.
        ASSERT_EQ(Run(TBuildCommand::Images), TBuildOutcome::Done);
        EXPECT_TRUE(Bytes(fImage) == image) << "the output image differs";
        ASSERT_EQ(Run(TBuildCommand::Thumbs), TBuildOutcome::Done);
        EXPECT_TRUE(Bytes(fThumb) == thumb) << "the thumbnail differs";

        const VImage small = VImage::new_from_file(fThumb.toUtf8().constData());
        // The thumbnail's longer side must be the thumbnail setting. For case g that is 400,
        // larger than the 100-pixel image, so the thumbnail is not taken from the smaller image.
        EXPECT_EQ(std::max(small.width(), small.height()), QByteArray(c.thumbWidth).toInt());
    }
}

TEST_F(PairedThumbnail, ASourceThatCannotBeDecodedIsNamedOnce)
{
    Source(QStringLiteral("a.jpg"), 400, 300);
    QFile broken(fDoc.File(0).FileName);
    ASSERT_TRUE(broken.open(QIODevice::ReadWrite));
    // Keeps only the first third of the file, so the source can no longer be decoded.
    broken.resize(broken.size() / 3); // a truncated JPEG
    broken.close();
    TTestBuildHost host;
    host.YesNo = {true};
    const TBuildResult result = RunBuild(fDoc, TBuildCommand::Gallery, host, {});
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    // The image and the thumbnail both need this decode, yet the summary must list the file only
    // once.
    ASSERT_EQ(result.Summary.FailedFiles.size(), 1) << result.Summary.FailedFiles.join(u'\n').toStdString();
    EXPECT_TRUE(result.Summary.FailedFiles[0].contains(QStringLiteral("a.jpg")));
    // A failed decode leaves no thumbnail behind.
    EXPECT_FALSE(QFile::exists(fThumb));
}

} // namespace
