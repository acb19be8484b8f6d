// When the output image just built may stand in for its source as the
// thumbnail is made: only where the thumbnail cannot be told from the one
// Build Thumbnails makes from the source.

#include "BuildTestHost.h"
#include "MediaSamples.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

using vips::VImage;

TEST(ThumbStandIn, Criterion)
{
    // The defaults of the cases: a full-size output image of 1200 x 900 at
    // JPEG quality 90, thumbnails in 140 x 140.
    auto project = [] {
        TProject p;
        p.ResizeImages = false;
        p.JPEGQuality = 90;
        p.ThumbWidth = 140;
        p.ThumbHeight = 140;
        p.AddWatermark = false;
        p.imImageFrames = false;
        p.imRedEyeRemoval = false;
        p.imUseMaxFileSize = false;
        p.RemoveEXIF = false;
        return p;
    };
    TOutputEntry output;
    output.ImageFound = true;
    output.ImageWidth = 1200;
    output.ImageHeight = 900;

    EXPECT_TRUE(OutputImageMakesThumbnail(project(), output, false));
    EXPECT_FALSE(OutputImageMakesThumbnail(project(), output, true)) << "a JPEG source";

    const struct
    {
        const char *what;
        void (*change)(TProject &);
    } refused[] = {
        {"resized", [](TProject &p) { p.ResizeImages = true; }},
        {"quality 89", [](TProject &p) { p.JPEGQuality = 89; }},
        {"watermark", [](TProject &p) { p.AddWatermark = true; }},
        {"frame", [](TProject &p) { p.imImageFrames = true; }},
        {"red eyes", [](TProject &p) { p.imRedEyeRemoval = true; }},
        {"size limit", [](TProject &p) { p.imUseMaxFileSize = true; }},
        {"metadata removed", [](TProject &p) { p.RemoveEXIF = true; }},
        {"thumbnail over half the width", [](TProject &p) { p.ThumbWidth = p.ThumbHeight = 601; }},
        {"stretched over half the height",
         [](TProject &p) {
             p.KeepThumbAspect = false;
             p.ThumbWidth = 100;
             p.ThumbHeight = 451;
         }},
    };
    for (const auto &c : refused) {
        TProject p = project();
        c.change(p);
        EXPECT_FALSE(OutputImageMakesThumbnail(p, output, false)) << c.what;
    }
    TProject p = project();
    p.ThumbWidth = p.ThumbHeight = 600;
    EXPECT_TRUE(OutputImageMakesThumbnail(p, output, false)) << "exactly half";
    output.ImageFound = false;
    EXPECT_FALSE(OutputImageMakesThumbnail(project(), output, false)) << "no image";
}

class ThumbStandInBuild : public ::testing::Test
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
        project.ThumbQuality = 100;
        project.DropShadow = false;
        project.ShowWhenReady = false;
        fDoc.Reset(project);
    }

    // A detailed picture: fine stripes and a gradient, saved as PNG.
    QString Source(int width, int height)
    {
        const QString path = fDir.filePath(QStringLiteral("src/detail.png"));
        const VImage xy = VImage::xyz(width, height);
        const VImage stripes = ((xy[0] + xy[1] * 3) % 7).linear(30.0, 20.0);
        const VImage gradient = xy[0].linear(200.0 / width, 0.0);
        VImage::bandjoin({stripes, gradient, (stripes + gradient).linear(0.5, 0.0)})
            .cast(VIPS_FORMAT_UCHAR)
            .write_to_file(path.toUtf8().constData());
        fDoc.ClearFiles();
        fDoc.InsertFiles(0, {path});
        return path;
    }

    void Set(const char *name, const QString &value) { fDoc.SetValue(QLatin1String(name), value); }

    // The thumbnail of Build Gallery, then of Build Thumbnails.
    std::pair<VImage, VImage> Thumbnails()
    {
        const QString thumb = fDir.filePath(QStringLiteral("out/thumbs/tn_detail.jpg"));
        TTestBuildHost gallery;
        gallery.YesNo = {true};
        EXPECT_EQ(RunBuild(fDoc, TBuildCommand::Gallery, gallery, {}).Outcome, TBuildOutcome::Done);
        const VImage fromGallery = Decoded(thumb);
        TTestBuildHost thumbs;
        TBuildOptions options;
        options.ExistingFiles = efOverwrite;
        EXPECT_EQ(RunBuild(fDoc, TBuildCommand::Thumbs, thumbs, options).Outcome, TBuildOutcome::Done);
        const VImage fromSource = Decoded(thumb);
        return {fromGallery, fromSource};
    }

    // The pixels of a JPEG file, read before the file changes.
    static VImage Decoded(const QString &path)
    {
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "").copy_memory();
    }

    QTemporaryDir fDir;
    TProjectDocument fDoc;
};

TEST_F(ThumbStandInBuild, ResizedImageGivesTheThumbnailTheSourceSize)
{
    // 800 x 643 into 600 x 600 gives 600 x 482; 140 wide that would be 112
    // high, while the source gives 112.5 rounded to 113.
    Source(800, 643);
    Set("ResizeImages", QStringLiteral("-1"));
    Set("ImageWidth", QStringLiteral("600"));
    Set("ImageHeight", QStringLiteral("600"));
    const auto [gallery, source] = Thumbnails();
    EXPECT_EQ(gallery.width(), 140);
    EXPECT_EQ(gallery.height(), 113);
    EXPECT_EQ(source.height(), 113);
}

TEST_F(ThumbStandInBuild, LowQualityImageLendsTheThumbnailNothing)
{
    Source(800, 600);
    Set("JPEGQuality", QStringLiteral("10"));
    for (const char *resize : {"-1", "0"}) {
        Set("ResizeImages", QLatin1String(resize));
        const auto [gallery, source] = Thumbnails();
        ASSERT_EQ(gallery.width(), source.width());
        ASSERT_EQ(gallery.height(), source.height());
        EXPECT_EQ(double((gallery - source).abs().max()), 0.0) << "ResizeImages " << resize;
    }
}

TEST_F(ThumbStandInBuild, WhereTheImageStandsInTheThumbnailCannotBeToldApart)
{
    // Full size at quality 90, a PNG source: the output image is used, and
    // its thumbnail is within a few levels of the source's everywhere.
    Source(640, 480);
    Set("JPEGQuality", QString::number(ThumbStandInQuality));
    const auto [gallery, source] = Thumbnails();
    ASSERT_EQ(gallery.width(), source.width());
    ASSERT_EQ(gallery.height(), source.height());
    const VImage difference = (gallery.cast(VIPS_FORMAT_INT) - source).abs();
    EXPECT_GT(difference.max(), 0.0) << "the output image did not stand in";
    EXPECT_LE(difference.max(), 8.0);
    EXPECT_LT(difference.avg(), 1.0);
}

} // namespace
