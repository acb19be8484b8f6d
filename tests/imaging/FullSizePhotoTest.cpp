// Photographs of a camera's size through every setting that touches pixels.
// A decoder reads a photo in strips, top to bottom; an operation that reads
// it out of order fails only on pictures taller than the decoder keeps, so
// the small pictures of the other tests cannot show it.

#include "ImagingTestUtils.h"
#include "MediaSamples.h"

#include "project/DataDir.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace ImagingTest;
using vips::VImage;

namespace {

// The stored size of every photo; a portrait's displayed size swaps the two.
constexpr int LongSide = 4000;
constexpr int ShortSide = 3000;

// Each photo is stored as 4000 x 3000; the portraits carry Exif orientation
// 6 and show as 3000 x 4000.
struct TPhoto
{
    const char *Name;
    int Orientation;
};
// Indexes 1, 3 and 5 are portraits, so photo % PhotoCount in the loops alternates landscape and
// portrait across all three formats.
const TPhoto kPhotos[] = {
    {"landscape.jpg", 1}, {"portrait.jpg", 6},  {"landscape.png", 1},
    {"portrait.png", 6},  {"landscape.tif", 1}, {"portrait.tif", 6},
};
constexpr int PhotoCount = int(std::size(kPhotos));

using TSetup = std::function<void(TProject &, TFileInfo &)>;

struct TCase
{
    const char *Name;
    int Photo; // index into kPhotos
    // Called on a fresh project from Settings and on a file entry naming the source, before the
    // job runs.
    TSetup Setup;
    // The expected size after orientation, turns and resizing, e.g. 3000 x 4000 for an upright
    // portrait.
    int Width; // of the written picture
    int Height;
    // True runs the thumbnail job instead of the output image job.
    bool Thumb = false;
};

class FullSizePhotos : public ::testing::Test
{
protected:
    // The directory lives for the whole suite, so each 4000 x 3000 photo is made once and reused
    // by every test. The data directory points at the source tree's resources until
    // TearDownTestSuite clears it.
    static void SetUpTestSuite()
    {
        fDir = new QTemporaryDir;
        SetDataDir(QStringLiteral(LUMAFOLD_SOURCE_DIR "/resources"));
    }
    static void TearDownTestSuite()
    {
        SetDataDir(QString());
        delete fDir;
        fDir = nullptr;
    }

    // The photo, made the first time a test asks for it.
    static QString PhotoPath(int index)
    {
        const TPhoto &photo = kPhotos[index];
        const QString path = fDir->filePath(QLatin1String(photo.Name));
        // The photo is made only when missing, which needs fDir from SetUpTestSuite.
        if (!QFileInfo::exists(path))
            MakePhoto(path, LongSide, ShortSide, photo.Orientation);
        return path;
    }

    // A small picture with soft, transparent edges for picture watermarks.
    static QString WatermarkPicture()
    {
        const QString path = fDir->filePath(QStringLiteral("mark.png"));
        if (!QFileInfo::exists(path)) {
            // A white 200 x 80 block placed at 20, 20 in a black 240 x 120 image and blurred with
            // sigma 6 gives an alpha that fades at the edges. Joined to the three solid colour
            // bands, it makes an RGBA PNG.
            const VImage alpha = (VImage::black(200, 80) + 255).embed(20, 20, 240, 120).gaussblur(6);
            Save(Solid(240, 120, {250, 240, 20}).bandjoin(alpha.cast(VIPS_FORMAT_UCHAR)), path);
        }
        return path;
    }

    // Every option the cases do not switch on is off. The 1024 x 768 box takes a landscape to 1024
    // x 768 (scale 0.256) and a portrait to 576 x 768; the 160 x 120 thumbnail box gives a
    // portrait 90 x 120.
    static std::shared_ptr<TProject> Settings()
    {
        auto project = std::make_shared<TProject>();
        project->ResizeImages = false;
        project->AddWatermark = false;
        project->DropShadow = false;
        project->ImageWidth = 1024;
        project->ImageHeight = 768;
        project->ThumbWidth = 160;
        project->ThumbHeight = 120;
        return project;
    }

    // Runs the case's job and checks the written picture's size.
    static void Build(const TCase &c, const QString &source, const QString &dest)
    {
        auto project = Settings();
        TFileInfo entry;
        entry.FileName = source;
        c.Setup(*project, entry);
        // The entry goes to the job too, so per-file turns and flips set by Setup apply.
        const TJobResult r = RunJob(source, dest, project, c.Thumb, entry);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        const VImage out = Load(dest);
        EXPECT_EQ(out.width(), c.Width);
        EXPECT_EQ(out.height(), c.Height);
    }

    // Builds every case, one photo after the other in turn, and checks
    // that the image library said nothing on standard error.
    static void BuildAll(const std::vector<TCase> &cases)
    {
        // One capture spans all cases, so any library message fails the test once at the end,
        // without naming which case printed it.
        testing::internal::CaptureStderr();
        for (const TCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << " on " << kPhotos[c.Photo].Name);
            // Every case writes the same out.jpg, overwriting the previous one after its size has
            // been checked.
            Build(c, PhotoPath(c.Photo), fDir->filePath(QStringLiteral("out.jpg")));
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }

    static inline QTemporaryDir *fDir = nullptr;
};

void AddWatermark(TProject &p, TPosition position, bool random = false)
{
    p.AddWatermark = true;
    p.WMPosition = position;
    p.WMRandomPos = random;
}

// Captures by value, so the returned setup stays usable after this call returns.
TSetup Watermark(TPosition position, bool random = false)
{
    return [=](TProject &p, TFileInfo &) { AddWatermark(p, position, random); };
}

bool IsPortrait(int photo)
{
    return kPhotos[photo].Orientation == 6;
}

TEST_F(FullSizePhotos, EveryWatermarkPlaceAndKindBuildsItsImage)
{
    std::vector<TCase> cases;
    const char *names[] = {"bottom left", "bottom",   "bottom right", "left",     "center",
                           "right",       "top left", "top",          "top right"};
    // Assumes the positions from tpBottomLeft to tpTopRight are consecutive, start at 0 and follow
    // the order of names; position % 6 spreads them over all six photos.
    for (int position = tpBottomLeft; position <= tpTopRight; ++position) {
        const int photo = position % PhotoCount;
        // Without resizing, the expected size is the photo's displayed size.
        cases.push_back({names[position], photo, Watermark(TPosition(position)),
                         IsPortrait(photo) ? ShortSide : LongSide, IsPortrait(photo) ? LongSide : ShortSide});
    }
    // Photo 3 is the portrait PNG, hence 3000 x 4000.
    cases.push_back({"random place", 3, Watermark(tpTopLeft, true), ShortSide, LongSide});

    const QString mark = WatermarkPicture();
    // One builder gives both the text and the picture watermark, with shadow, transparency level
    // 40 and a background colour all switched on.
    auto layered = [mark](bool picture, TPosition position) {
        return [=](TProject &p, TFileInfo &) {
            AddWatermark(p, position);
            p.WMType = picture ? wtImage : wtText;
            p.WMImageFile = mark;
            p.WMAddDropShadow = true;
            p.WMTransparent = true;
            p.WMTransparentLevel = 40;
            p.WMTransparentBack = false;
            p.WMBackColor = QStringLiteral("#203040");
            p.DropShadowSize = 8;
        };
    };
    cases.push_back({"text with shadow, transparency and background", 4, layered(false, tpTop), LongSide, ShortSide});
    cases.push_back(
        {"picture with shadow, transparency and background", 5, layered(true, tpMiddle), ShortSide, LongSide});
    cases.push_back({"picture, plain", 0,
                     [mark](TProject &p, TFileInfo &) {
                         AddWatermark(p, tpTopLeft);
                         p.WMType = wtImage;
                         p.WMImageFile = mark;
                     },
                     LongSide, ShortSide});
    BuildAll(cases);
}

TEST_F(FullSizePhotos, EveryResizeFilterBuildsItsImage)
{
    std::vector<TCase> cases;
    // Assumes the filters from rfNone to rfBicubic are consecutive; each filter runs on photo
    // filter % 6.
    for (int filter = rfNone; filter <= rfBicubic; ++filter) {
        const int photo = filter % PhotoCount;
        cases.push_back({"resize", photo,
                         [filter](TProject &p, TFileInfo &) {
                             p.ResizeImages = true;
                             p.ImageResizeMethod = TResizeFilter(filter);
                             // Half of them with a watermark over the resized picture.
                             if (filter % 2 == 0)
                                 AddWatermark(p, tpTopRight);
                         },
                         IsPortrait(photo) ? 576 : 1024, 768});
    }
    BuildAll(cases);
}

TEST_F(FullSizePhotos, TurnsFramesEffectsAndOutputSettingsBuildTheirImages)
{
    auto turned = [](int rotate, bool flipHorz, bool flipVert) {
        // Puts the turns and flips in the file entry, with a top-left watermark over the result.
        return [=](TProject &p, TFileInfo &e) {
            AddWatermark(p, tpTopLeft);
            e.Rotate = rotate;
            e.FlipHorz = flipHorz;
            e.FlipVert = flipVert;
        };
    };
    auto framed = [](bool invert, bool resize) {
        // The frame mask is named without a directory; invert and resize switch independently.
        return [=](TProject &p, TFileInfo &) {
            p.imImageFrames = true;
            p.ImageFrameFile = QStringLiteral("mask.jpg");
            p.imNegativeMask = invert;
            p.ResizeImages = resize;
        };
    };
    // A quarter turn swaps the sides, so landscape 0 turned 90 becomes 3000 x 4000; half turns and
    // flips keep the photo's own shape.
    const std::vector<TCase> cases{
        {"rotated 90", 0, turned(90, false, false), ShortSide, LongSide},
        {"rotated 180", 1, turned(180, false, false), ShortSide, LongSide},
        {"rotated 270", 4, turned(270, false, false), ShortSide, LongSide},
        {"flipped left to right", 5, turned(0, true, false), ShortSide, LongSide},
        {"flipped top to bottom", 2, turned(0, false, true), LongSide, ShortSide},
        {"frame", 3, framed(false, false), ShortSide, LongSide},
        {"inverted frame", 1, framed(true, true), 576, 768},
        {"red-eye removal", 4,
         [](TProject &p, TFileInfo &) {
             AddWatermark(p, tpBottomRight);
             p.imRedEyeRemoval = true;
         },
         LongSide, ShortSide},
        {"file size limit", 2,
         [](TProject &p, TFileInfo &) {
             p.ResizeImages = true;
             p.imUseMaxFileSize = true;
             // With resizing on, the test expects the 40 size limit to leave the 1024 x 768 pixel
             // size unchanged.
             p.imMaxFileSize = 40;
         },
         1024, 768},
        {"progressive", 3,
         [](TProject &p, TFileInfo &) {
             AddWatermark(p, tpLeft);
             p.ProgressiveImage = true;
         },
         ShortSide, LongSide},
        {"without metadata", 1,
         [](TProject &p, TFileInfo &) {
             AddWatermark(p, tpTop);
             p.RemoveEXIF = true;
         },
         ShortSide, LongSide},
        {"not turned upright", 5,
         [](TProject &p, TFileInfo &) {
             AddWatermark(p, tpTopLeft);
             // With AutoOrient off, the portrait keeps its stored 4000 x 3000.
             p.AutoOrient = false;
         },
         LongSide, ShortSide},
        {"thumbnail with frame and drop shadow", 0,
         [](TProject &p, TFileInfo &) {
             p.thImageFrames = true;
             p.ImageFrameFile = QStringLiteral("mask3.jpg");
             // With a frame and a shadow, the thumbnail is expected to be 10 pixels larger each
             // way than the 160 x 120 box.
             p.DropShadow = true;
         },
         160 + 10, 120 + 10, true},
        {"thumbnail of a portrait", 3, [](TProject &, TFileInfo &) {}, 90, 120, true},
    };
    BuildAll(cases);
}

// The same picture comes out whether the photo is decoded top to bottom
// (as the build reads it) or held whole for random access (a VIPS file,
// which the library maps into memory).
TEST_F(FullSizePhotos, SequentialReadingGivesThePictureOfRandomAccess)
{
    const QString mark = WatermarkPicture();
    const std::vector<TCase> cases{
        {"watermark top left", 0, Watermark(tpTopLeft), LongSide, ShortSide},
        {"portrait with red-eye removal, picture watermark and frame", 5,
         [mark](TProject &p, TFileInfo &) {
             AddWatermark(p, tpMiddle);
             p.WMType = wtImage;
             p.WMImageFile = mark;
             p.WMAddDropShadow = true;
             p.WMTransparent = true;
             p.imRedEyeRemoval = true;
             p.imImageFrames = true;
             p.ImageFrameFile = QStringLiteral("mask2.jpg");
         },
         ShortSide, LongSide},
        {"resized, turned and watermarked", 3,
         [](TProject &p, TFileInfo &e) {
             AddWatermark(p, tpTop);
             p.ResizeImages = true;
             e.Rotate = 90;
             e.FlipHorz = true;
         },
         1024, 768},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString photo = PhotoPath(c.Photo);
        const QString whole = fDir->filePath(QStringLiteral("whole.v"));
        // Random access decodes the whole photo before writing it as a VIPS file, so the second
        // build reads a source with no strip order.
        VImage::new_from_file(Path(photo).constData(), VImage::option()->set("access", VIPS_ACCESS_RANDOM))
            .write_to_file(Path(whole).constData());
        const QString sequential = fDir->filePath(QStringLiteral("sequential.jpg"));
        const QString random = fDir->filePath(QStringLiteral("random.jpg"));
        Build(c, photo, sequential);
        Build(c, whole, random);
        // Both images are cast to signed ints before subtracting, so differences keep their sign;
        // a largest absolute difference of 0 means every pixel matches.
        EXPECT_EQ((Load(sequential).cast(VIPS_FORMAT_INT) - Load(random).cast(VIPS_FORMAT_INT)).abs().max(), 0);
    }
}

// A photo that cannot be read fails its job alone, named with the cause in
// words of our own, and the library prints nothing of its own.
TEST_F(FullSizePhotos, DamagedPhotoIsNamedWithTheCause)
{
    const QByteArray whole = FileBytes(PhotoPath(0));
    const QString damaged = fDir->filePath(QStringLiteral("damaged.jpg"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the first third is kept, so the decoder runs out of data partway through the picture.
    file.write(whole.left(whole.size() / 3));
    file.close();

    // The capture covers only this job, so any text the library prints while failing breaks the
    // test.
    testing::internal::CaptureStderr();
    auto project = Settings();
    project->AddWatermark = true;
    const TJobResult r = RunJob(damaged, fDir->filePath(QStringLiteral("out.jpg")), project);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(r.Succeeded);
    // The message must match exactly, with the path in native separators.
    EXPECT_EQ(r.ErrorText, QStringLiteral("Cannot read ") + QDir::toNativeSeparators(damaged) +
                               QStringLiteral(": the file is incomplete: it ends before the picture does"));
}

} // namespace
