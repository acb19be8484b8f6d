/*
 * Runs whole resize jobs through RunJob against real files in a source and a target temporary
 * directory, with project settings starting from DefaultSettings and changed per test. The jobs
 * cover output size in the box, enlargement rules, orientation, turns and flips, colour and
 * transparency, and metadata and JPEG segments. They also cover file size limits, watermarks and
 * frames, and failures that must leave no file behind. Outputs are loaded back and checked by
 * size, sampled colours and segment contents. Within one test, later cases see the settings
 * earlier cases changed.
 */
#include "ImagingTestUtils.h"

#include "imaging/JpegWriter.h"
#include "imaging/ResampleKernels.h"

#include <QFileInfo>

#include <climits>

#include <gtest/gtest.h>

#include <vips/vector.h>

using namespace ImagingTest;

namespace {

class ResizeImageThreadTest : public ::testing::Test
{
protected:
    QTemporaryDir fSourceDir;
    QTemporaryDir fTargetDir;
    // Each test gets fresh defaults: an 800 x 600 image box and a 140 x 140 thumbnail box, both
    // keeping aspect, as the expected sizes below show.
    std::shared_ptr<TProject> fProject = DefaultSettings();

    QString Source(const QString &name) const { return fSourceDir.filePath(name); }
    QString Dest(const QString &name = QStringLiteral("out.jpg")) const { return fTargetDir.filePath(name); }
    // Hidden files are listed too, so a temporary file left by a failed or replaced write shows
    // up.
    QStringList TargetFiles() const { return QDir(fTargetDir.path()).entryList(QDir::Files | QDir::Hidden); }
};

struct TSizeCase
{
    int SourceW, SourceH;
    int BoxW, BoxH;
    bool Keep;
    int ExpectW, ExpectH;
};

TEST_F(ResizeImageThreadTest, OutputImagesFitTheBox)
{
    // 4000 x 3000 into 800 x 600 is exactly a fifth. 1001 x 7 scales by 800 / 1001 to a height of
    // 5.59, rounded to 6. 5000 x 2 gives 0.32, raised to 1.
    const TSizeCase cases[] = {
        {100, 80, 640, 480, true, 600, 480},    // small pictures grow
        {100, 80, 640, 480, false, 640, 480},   // without keep-aspect: exactly the box
        {4000, 3000, 800, 600, true, 800, 600}, // shrink-on-load path
        {3000, 4000, 800, 600, true, 450, 600}, {1001, 7, 800, 600, true, 800, 6}, // rounded to the nearest pixel
        {5000, 2, 800, 600, true, 800, 1},                                         // never below one pixel
    };
    for (const TSizeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.SourceW << "x" << c.SourceH << " -> " << c.BoxW << "x" << c.BoxH);
        // Each case overwrites in.jpg and out.jpg, so the results checked are this case's own.
        Save(Photo(c.SourceW, c.SourceH), Source(QStringLiteral("in.jpg")));
        fProject->ImageWidth = c.BoxW;
        fProject->ImageHeight = c.BoxH;
        fProject->KeepImagesAspect = c.Keep;
        // The job's reported Width and Height must agree with the file it wrote.
        const TJobResult r = RunJob(Source(QStringLiteral("in.jpg")), Dest(), fProject);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        const vips::VImage out = Load(Dest());
        EXPECT_EQ(out.width(), c.ExpectW);
        EXPECT_EQ(out.height(), c.ExpectH);
        EXPECT_EQ(r.Width, c.ExpectW);
        EXPECT_EQ(r.Height, c.ExpectH);
    }
}

TEST_F(ResizeImageThreadTest, NeverEnlargeKeepsSmallPicturesTheirSize)
{
    // With NeverEnlarge each side is only ever shrunk. 500 x 700 in 800 x 600 takes 600 / 700,
    // giving 428.6, rounded to 429. Without keep-aspect, 1000 x 240 becomes 800 wide while the
    // height stays 240.
    const TSizeCase cases[] = {
        {320, 240, 800, 600, true, 320, 240},   // smaller than the box: kept
        {320, 240, 800, 600, false, 320, 240},  // without keep-aspect too
        {1000, 240, 800, 600, false, 800, 240}, // each side shrinks, none grows
        {500, 700, 800, 600, true, 429, 600},   // larger on one side: fitted
        {1600, 1200, 800, 600, true, 800, 600}, // larger: shrunk as always
    };
    fProject->NeverEnlarge = true;
    for (const TSizeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.SourceW << "x" << c.SourceH << " keep " << c.Keep);
        Save(Photo(c.SourceW, c.SourceH), Source(QStringLiteral("in.jpg")));
        fProject->ImageWidth = c.BoxW;
        fProject->ImageHeight = c.BoxH;
        fProject->KeepImagesAspect = c.Keep;
        const TJobResult r = RunJob(Source(QStringLiteral("in.jpg")), Dest(), fProject);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        EXPECT_EQ(r.Width, c.ExpectW);
        EXPECT_EQ(r.Height, c.ExpectH);
    }
    // Thumbnails are always made to their box.
    Save(Photo(100, 80), Source(QStringLiteral("small.png")));
    // The fourth argument makes a thumbnail job; 100 x 80 grows to the 140 box despite
    // NeverEnlarge.
    const TJobResult thumb = RunJob(Source(QStringLiteral("small.png")), Dest(), fProject, true);
    ASSERT_TRUE(thumb.Succeeded);
    EXPECT_EQ(thumb.Width, 140);
}

TEST_F(ResizeImageThreadTest, PictureOfTheBoxSizeKeepsItsPixels)
{
    const vips::VImage source = Quadrants(640, 480);
    Save(source, Source(QStringLiteral("in.png")));
    fProject->ImageWidth = 640;
    fProject->ImageHeight = 480;
    fProject->JPEGQuality = 100;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject).Succeeded);
    const vips::VImage out = Load(Dest());
    ASSERT_EQ(out.width(), 640);
    ASSERT_EQ(out.height(), 480);
    // Only the JPEG coding differs from the source: a resample would smear
    // the sharp quadrant edges.
    EXPECT_LT((out.cast(VIPS_FORMAT_INT) - source.cast(VIPS_FORMAT_INT)).abs().max(), 40);
    // The quadrant edge runs down x = 320, and 314 and 326 sit six pixels either side. That is
    // close enough that a blur from resampling would pull them off their colours.
    EXPECT_TRUE(Near(ColourAt(out, 314, 100), Red, 12));
    EXPECT_TRUE(Near(ColourAt(out, 326, 100), Green, 12));
}

TEST_F(ResizeImageThreadTest, ResizeImagesOffKeepsTheSizeButThumbnailsResize)
{
    Save(Photo(640, 480), Source(QStringLiteral("in.jpg")));
    fProject->ResizeImages = false;
    TJobResult image = RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("i.jpg")), fProject);
    ASSERT_TRUE(image.Succeeded);
    EXPECT_EQ(Load(Dest(QStringLiteral("i.jpg"))).width(), 640);

    // Thumbnails follow their own box even with resizing off: 640 x 480 becomes 140 x 105.
    TJobResult thumb = RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("t.jpg")), fProject, true);
    ASSERT_TRUE(thumb.Succeeded);
    const vips::VImage out = Load(Dest(QStringLiteral("t.jpg")));
    EXPECT_EQ(out.width(), 140);
    EXPECT_EQ(out.height(), 105);
}

TEST_F(ResizeImageThreadTest, DropShadowEnlargesTheThumbnailOverTheBackColour)
{
    Save(Solid(640, 480, Blue), Source(QStringLiteral("in.png")));
    fProject->DropShadow = true;
    fProject->BackColor = QStringLiteral("#00FF00");
    fProject->DropShadowColor = QStringLiteral("#000000");
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject, true).Succeeded);
    const vips::VImage out = Load(Dest());
    // Radius 5, offsets 4: one pixel more on the top left, nine on the bottom right.
    EXPECT_EQ(out.width(), 150);
    EXPECT_EQ(out.height(), 115);
    // The thumbnail starts one pixel in, so its middle lies near 70, 50. x = 143 is past its right
    // edge at 141 and inside the shadow shifted four pixels right.
    EXPECT_TRUE(Near(ColourAt(out, 70, 50), Blue));
    EXPECT_TRUE(Near(ColourAt(out, 2, 112), Green)); // background outside the shadow
    EXPECT_LT(ColourAt(out, 143, 60)[1], 130);       // darkened by the shadow
}

TEST_F(ResizeImageThreadTest, ExifIsKeptOrRemoved)
{
    vips::VImage photo = Photo(400, 300);
    photo.set("exif-ifd0-Make", "Lumafold");
    Save(photo, Source(QStringLiteral("in.jpg")));
    // get_typeof returns 0 when the field is absent, so a missing make reads as an empty string
    // and find fails.
    auto makeOf = [](const vips::VImage &image) -> std::string {
        if (image.get_typeof("exif-ifd0-Make") == 0)
            return std::string();
        return image.get_string("exif-ifd0-Make");
    };
    ASSERT_NE(makeOf(Load(Source(QStringLiteral("in.jpg")))).find("Lumafold"), std::string::npos);

    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("kept.jpg")), fProject).Succeeded);
    EXPECT_NE(makeOf(Load(Dest(QStringLiteral("kept.jpg")))).find("Lumafold"), std::string::npos);

    fProject->RemoveEXIF = true;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("removed.jpg")), fProject).Succeeded);
    // RemoveEXIF drops the whole Exif block, not only the make.
    EXPECT_EQ(Load(Dest(QStringLiteral("removed.jpg"))).get_typeof(VIPS_META_EXIF_NAME), 0u);

    // Thumbnails are cleaned as well.
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("thumb.jpg")), fProject, true).Succeeded);
    EXPECT_EQ(Load(Dest(QStringLiteral("thumb.jpg"))).get_typeof(VIPS_META_EXIF_NAME), 0u);
}

TEST_F(ResizeImageThreadTest, CommentsAreKeptOrRemovedAndOtherApplicationMarkersDropped)
{
    // Two application markers and a comment are added to the source; the checks compare their
    // bytes whole, without parsing them.
    const TJpegMarker ducky{MarkerAPP0 + 12, QByteArray("Ducky\0\x01\0\x04\0\0\0\x50\0\0", 15)};
    // Says the source's data is YCbCr; the new file says so in its own way.
    const TJpegMarker adobe{MarkerAPP0 + 14, QByteArray("Adobe\0\x64\0\0\0\0\x01", 12)};
    const TJpegMarker comment{MarkerCOM, QByteArray("Taken on the way home")};
    Save(Photo(400, 300), Source(QStringLiteral("plain.jpg")));
    QFile source(Source(QStringLiteral("in.jpg")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(WithJpegSegments(FileBytes(Source(QStringLiteral("plain.jpg"))), {ducky, adobe, comment}));
    source.close();

    // The source's segments that reach the file, in file order, and how many
    // JFIF headers it has.
    auto copied = [&](const QString &fileName) {
        QList<TJpegMarker> found;
        int jfif = 0;
        for (const TJpegMarker &segment : JpegSegments(FileBytes(fileName))) {
            if (segment == ducky || segment == adobe || segment == comment)
                found.append(segment);
            // Exactly one JFIF header is expected, so copying segments must not add a second one
            // beside the one the writer makes.
            jfif += segment.Code == MarkerAPP0 && segment.Data.startsWith("JFIF") ? 1 : 0;
        }
        EXPECT_EQ(jfif, 1) << fileName.toStdString();
        return found;
    };

    ASSERT_TRUE(RunJob(source.fileName(), Dest(QStringLiteral("kept.jpg")), fProject).Succeeded);
    // Only what a viewer shows travels on: the comment, not the Ducky block.
    EXPECT_EQ(copied(Dest(QStringLiteral("kept.jpg"))), (QList<TJpegMarker>{comment}));
    ASSERT_TRUE(RunJob(source.fileName(), Dest(QStringLiteral("thumb.jpg")), fProject, true).Succeeded);
    EXPECT_EQ(copied(Dest(QStringLiteral("thumb.jpg"))), (QList<TJpegMarker>{comment}));

    fProject->RemoveEXIF = true;
    ASSERT_TRUE(RunJob(source.fileName(), Dest(QStringLiteral("removed.jpg")), fProject).Succeeded);
    // RemoveEXIF removes the comment too.
    EXPECT_TRUE(copied(Dest(QStringLiteral("removed.jpg"))).isEmpty());
}

TEST_F(ResizeImageThreadTest, MetadataIsBoundedAndCountsInTheSizeLimit)
{
    // Megabytes of comments and application markers around a small picture.
    Save(Photo(400, 200), Source(QStringLiteral("plain.jpg")));
    QList<TJpegMarker> blocks;
    // Forty of each 60000-byte block, 4.8 MB in all, each under a JPEG segment's size limit.
    for (int i = 0; i < 40; ++i) {
        blocks.append(TJpegMarker{MarkerCOM, QByteArray(60000, 'c')});
        blocks.append(TJpegMarker{MarkerAPP0 + 3, QByteArray(60000, 'a')});
    }
    QFile source(Source(QStringLiteral("in.jpg")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(WithJpegSegments(FileBytes(Source(QStringLiteral("plain.jpg"))), blocks));
    source.close();
    ASSERT_GT(source.size(), 4'000'000);

    auto metadataBytes = [](const QString &fileName) {
        qsizetype total = 0;
        for (const TJpegMarker &segment : JpegSegments(FileBytes(fileName)))
            total += segment.Code == MarkerAPP0 + 3 || segment.Code == MarkerCOM ? segment.Data.size() : 0;
        return total;
    };
    for (const bool thumb : {false, true}) {
        SCOPED_TRACE(thumb ? "thumbnail" : "image");
        ASSERT_TRUE(RunJob(source.fileName(), Dest(QStringLiteral("out.jpg")), fProject, thumb).Succeeded);
        // At most 64 KiB of these blocks may reach the output, for images and thumbnails alike.
        EXPECT_LE(metadataBytes(Dest(QStringLiteral("out.jpg"))), 64 * 1024);
        EXPECT_LT(QFileInfo(Dest(QStringLiteral("out.jpg"))).size(), 200 * 1024);
    }
    // The size limit holds the metadata too.
    fProject->imUseMaxFileSize = true;
    // The limit counts kilobytes of 1024 bytes, as the check below shows, and must hold with the
    // copied metadata included.
    fProject->imMaxFileSize = 10;
    ASSERT_TRUE(RunJob(source.fileName(), Dest(QStringLiteral("limited.jpg")), fProject).Succeeded);
    EXPECT_LE(QFileInfo(Dest(QStringLiteral("limited.jpg"))).size(), 10 * 1024);
}

TEST_F(ResizeImageThreadTest, SizeLimitLeavesASmallerFile)
{
    Save(Photo(1600, 1200), Source(QStringLiteral("in.png")));
    fProject->ResizeImages = false;
    fProject->JPEGQuality = 95;
    fProject->imUseMaxFileSize = true;
    // With resizing off the limit must be met by coding alone, since the width stays 1600.
    fProject->imMaxFileSize = 150;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject).Succeeded);
    EXPECT_LE(QFileInfo(Dest()).size(), 150 * 1024);
    EXPECT_EQ(Load(Dest()).width(), 1600);

    // A limit that cannot be met still leaves a picture.
    fProject->imMaxFileSize = 1;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("tiny.jpg")), fProject).Succeeded);
    // A file over 1 KiB shows the job kept its smallest attempt rather than writing nothing.
    EXPECT_GT(QFileInfo(Dest(QStringLiteral("tiny.jpg"))).size(), 1024);
    EXPECT_EQ(Load(Dest(QStringLiteral("tiny.jpg"))).width(), 1600);
}

TEST_F(ResizeImageThreadTest, SizeLimitOfZeroGivesTheSmallestFile)
{
    Save(Photo(400, 300), Source(QStringLiteral("in.png")));
    fProject->imUseMaxFileSize = true;
    fProject->ResizeImages = false;
    qint64 sizes[2] = {};
    // sizes is indexed by the limit itself, 1 then 0. A limit of 0 must give the same file as 1
    // KiB, which the 400 x 300 picture cannot meet, and both must be smaller than the unlimited
    // file written below.
    for (int kb : {1, 0}) {
        fProject->imMaxFileSize = kb;
        ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject).Succeeded);
        sizes[kb] = QFileInfo(Dest()).size();
    }
    fProject->imUseMaxFileSize = false;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject).Succeeded);
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_LT(sizes[0], QFileInfo(Dest()).size());
}

TEST_F(ResizeImageThreadTest, DegenerateSettingsStillGiveAPicture)
{
    Save(Photo(300, 200), Source(QStringLiteral("in.jpg")));
    Save(Photo(1, 1), Source(QStringLiteral("dot.png")));
    Save(Photo(400, 1), Source(QStringLiteral("strip.png")));
    // Box sides of 0 or below become 1, and qualities of 0 or 150 are accepted. The 1 x 1 dot in
    // 640 x 480 takes the smaller ratio, 480, giving 480 x 480. 400 x 1 into 120 x 120 gives 120 x
    // 0.3, raised to 1.
    const struct
    {
        const char *Source;
        bool Thumb;
        int BoxW, BoxH;
        int Quality;
        int ExpectW, ExpectH;
    } cases[] = {
        {"in.jpg", false, 0, 0, 0, 1, 1},        {"in.jpg", true, -5, -5, 150, 1, 1},
        {"in.jpg", false, -5, 100, 75, 1, 1},    {"dot.png", false, 640, 480, 75, 480, 480},
        {"dot.png", true, 1, 1, 75, 1, 1},       {"strip.png", true, 120, 120, 75, 120, 1},
        {"strip.png", false, 1, 300, 100, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source << " " << c.BoxW << "x" << c.BoxH << " q" << c.Quality);
        // Image and thumbnail settings are set alike, so the case's Thumb flag alone picks which
        // box and quality apply.
        fProject->ImageWidth = fProject->ThumbWidth = c.BoxW;
        fProject->ImageHeight = fProject->ThumbHeight = c.BoxH;
        fProject->JPEGQuality = fProject->ThumbQuality = c.Quality;
        const TJobResult r = RunJob(Source(QString::fromLatin1(c.Source)), Dest(), fProject, c.Thumb);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        const vips::VImage out = Load(Dest());
        EXPECT_EQ(out.width(), c.ExpectW);
        EXPECT_EQ(out.height(), c.ExpectH);
    }
}

TEST_F(ResizeImageThreadTest, PicturesTooLargeForAJpegAreRefusedWithoutOutput)
{
    Save(Photo(300, 200), Source(QStringLiteral("in.jpg")));
    // A 100000 box scales the picture beyond the 65535-pixel side a JPEG can hold, so the job must
    // fail before writing, naming the output.
    fProject->ImageWidth = 100000;
    fProject->ImageHeight = 100000;
    TJobResult r = RunJob(Source(QStringLiteral("in.jpg")), Dest(), fProject);
    EXPECT_FALSE(r.Succeeded);
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("out.jpg"))) << r.ErrorText.toStdString();
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("too large"))) << r.ErrorText.toStdString();

    // Wider than a JPEG can be, kept at its size.
    Save(Photo(70000, 1), Source(QStringLiteral("wide.png")));
    fProject->ResizeImages = false;
    r = RunJob(Source(QStringLiteral("wide.png")), Dest(), fProject);
    EXPECT_FALSE(r.Succeeded);
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("too large"))) << r.ErrorText.toStdString();

    fProject->DropShadow = true;
    // Shadow sizes and offsets at the int limits, or a million pixels, must be refused as too
    // large rather than overflow the enlarged thumbnail size.
    for (const auto &[size, offset] : {std::pair{INT_MAX, 4}, {5, INT_MIN}, {1000000, 0}}) {
        fProject->DropShadowSize = size;
        fProject->DropShadowX = fProject->DropShadowY = offset;
        r = RunJob(Source(QStringLiteral("in.jpg")), Dest(), fProject, true);
        EXPECT_FALSE(r.Succeeded);
        EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("too large"))) << r.ErrorText.toStdString();
    }
    // None of the failures may leave a file or a temporary behind in the target.
    EXPECT_TRUE(TargetFiles().isEmpty()) << TargetFiles().join(u' ').toStdString();
}

TEST_F(ResizeImageThreadTest, EveryFilterShrinksAPictureReadTopToBottom)
{
    // A PNG is decoded strictly top to bottom; a filter that reads out of
    // order fails on it now and then when much is shrunk away.
    Save(Photo(4000, 3000), Source(QStringLiteral("big.png")));
    // 4000 x 3000 into 100 x 100, keeping aspect, gives 100 x 75, a shrink of 40.
    fProject->ThumbWidth = fProject->ThumbHeight = 100;
    fProject->KeepThumbAspect = true;
    for (int filter = 0; filter < ResizeFilterCount; ++filter) {
        SCOPED_TRACE(filter);
        fProject->ThumbResizeMethod = TResizeFilter(filter);
        const TJobResult r = RunJob(Source(QStringLiteral("big.png")), Dest(), fProject, true);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        EXPECT_EQ(r.Width, 100);
        EXPECT_EQ(r.Height, 75);
    }
}

TEST_F(ResizeImageThreadTest, AutoOrientTurnsTheStoredPictureUpright)
{
    // Stored turned a quarter to the left; orientation 6 asks to turn it right.
    vips::VImage stored = Quadrants(200, 100).rot(VIPS_ANGLE_D270);
    stored.set(VIPS_META_ORIENTATION, 6);
    Save(stored, Source(QStringLiteral("in.jpg")), vips::VImage::option()->set("Q", 95));
    fProject->ImageWidth = 200;
    fProject->ImageHeight = 200;

    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("upright.jpg")), fProject).Succeeded);
    vips::VImage out = Load(Dest(QStringLiteral("upright.jpg")));
    ASSERT_EQ(out.width(), 200);
    ASSERT_EQ(out.height(), 100);
    EXPECT_TRUE(Near(ColourAt(out, 50, 25), Red));
    EXPECT_TRUE(Near(ColourAt(out, 150, 25), Green));
    EXPECT_TRUE(Near(ColourAt(out, 50, 75), Blue));
    // The written Exif says the pixels need no more turning.
    EXPECT_EQ(out.get_typeof(VIPS_META_ORIENTATION) ? out.get_int(VIPS_META_ORIENTATION) : 1, 1);

    fProject->AutoOrient = false;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(QStringLiteral("stored.jpg")), fProject).Succeeded);
    out = Load(Dest(QStringLiteral("stored.jpg")));
    // With AutoOrient off, the stored pixels and their orientation tag pass through unchanged.
    EXPECT_EQ(out.width(), 100);
    EXPECT_EQ(out.height(), 200);
    EXPECT_EQ(out.get_int(VIPS_META_ORIENTATION), 6);
}

struct TTurnCase
{
    int Rotate;
    bool FlipHorz, FlipVert;
    TRgb TopLeft, TopRight, BottomLeft, BottomRight;
};

TEST_F(ResizeImageThreadTest, RotationAndFlipsFollowTheEntry)
{
    Save(Quadrants(200, 100), Source(QStringLiteral("in.png")));
    fProject->ResizeImages = false;
    // Quadrants are red, green, blue and white from the top left, and 450 acts as 90. With a turn
    // and a flip, the turn comes first: 90 brings green to the top left, then the mirror puts
    // white there.
    const TTurnCase cases[] = {
        {90, false, false, Green, White, Red, Blue}, // counter-clockwise
        {-90, false, false, Blue, Red, White, Green},
        {360, false, false, Red, Green, Blue, White},
        {450, false, false, Green, White, Red, Blue},
        {0, true, false, Green, Red, White, Blue},
        {0, false, true, Blue, White, Red, Green},
        {90, true, false, White, Green, Blue, Red}, // turned, then mirrored
    };
    for (const TTurnCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "Rotate " << c.Rotate << " H " << c.FlipHorz << " V " << c.FlipVert);
        TFileInfo entry(Source(QStringLiteral("in.png")));
        entry.Rotate = c.Rotate;
        entry.FlipHorz = c.FlipHorz;
        entry.FlipVert = c.FlipVert;
        ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject, false, entry).Succeeded);
        const vips::VImage out = Load(Dest());
        // A turn by an odd multiple of 90 swaps the sides. C++ division and remainder keep the
        // sign, so -90 gives -1, which is still nonzero.
        const bool swapped = (c.Rotate / 90) % 2 != 0;
        ASSERT_EQ(out.width(), swapped ? 100 : 200);
        const int w = out.width(), h = out.height();
        // Sampling at the quarter points lands in the middle of each quadrant, whatever the turned
        // size.
        EXPECT_TRUE(Near(ColourAt(out, w / 4, h / 4), c.TopLeft));
        EXPECT_TRUE(Near(ColourAt(out, 3 * w / 4, h / 4), c.TopRight));
        EXPECT_TRUE(Near(ColourAt(out, w / 4, 3 * h / 4), c.BottomLeft));
        EXPECT_TRUE(Near(ColourAt(out, 3 * w / 4, 3 * h / 4), c.BottomRight));
    }
}

TEST_F(ResizeImageThreadTest, OtherAnglesTurnOntoTheBackColour)
{
    Save(Solid(200, 100, Red), Source(QStringLiteral("in.png")));
    fProject->ResizeImages = false;
    fProject->BackColor = QStringLiteral("#0000FF");
    TFileInfo entry(Source(QStringLiteral("in.png")));
    entry.Rotate = 45;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject, false, entry).Succeeded);
    const vips::VImage out = Load(Dest());
    // The whole turned rectangle fits: (200 + 100) / sqrt(2) on each side.
    EXPECT_NEAR(out.width(), 212, 3);
    EXPECT_NEAR(out.height(), 212, 3);
    // The corners of the enlarged canvas fall outside the turned rectangle and show the back
    // colour.
    EXPECT_TRUE(Near(ColourAt(out, out.width() / 2, out.height() / 2), Red));
    EXPECT_TRUE(Near(ColourAt(out, 4, 4), Blue));
}

TEST_F(ResizeImageThreadTest, RotationAppliesBeforeTheThumbnailBox)
{
    Save(Quadrants(400, 200), Source(QStringLiteral("in.jpg")));
    TFileInfo entry(Source(QStringLiteral("in.jpg")));
    entry.Rotate = 90;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(), fProject, true, entry).Succeeded);
    const vips::VImage out = Load(Dest());
    // The entry's turn makes the source 200 x 400 before fitting, so the 140 box gives 70 x 140,
    // not the 140 x 70 of the unturned picture. Green, top right before the turn, is now top left.
    EXPECT_EQ(out.width(), 70);
    EXPECT_EQ(out.height(), 140);
    EXPECT_TRUE(Near(ColourAt(out, 17, 35), Green));
}

TEST_F(ResizeImageThreadTest, RedEyesLoseTheirRedOnOutputImagesOnly)
{
    // A 20 x 20 strong red patch is placed at 90, 90 on grey, so the sampled point 100, 100 is its
    // centre.
    vips::VImage picture = Solid(200, 200, TRgb{120, 120, 120}).insert(Solid(20, 20, TRgb{220, 30, 40}), 90, 90);
    Save(picture, Source(QStringLiteral("in.png")));
    fProject->ResizeImages = false;
    fProject->imRedEyeRemoval = true;
    const TJobResult r = RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("i.jpg")), fProject);
    ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
    const TRgb eye = ColourAt(Load(Dest(QStringLiteral("i.jpg"))), 100, 100);
    EXPECT_LT(eye[0], 80);
    // Grey away from the patch must stay within 6 of its value.
    EXPECT_TRUE(Near(ColourAt(Load(Dest(QStringLiteral("i.jpg"))), 20, 20), TRgb{120, 120, 120}, 6));

    fProject->ThumbWidth = 200;
    fProject->ThumbHeight = 200;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("t.jpg")), fProject, true).Succeeded);
    // Thumbnails are built without red-eye removal, so the patch keeps its red.
    EXPECT_GT(ColourAt(Load(Dest(QStringLiteral("t.jpg"))), 100, 100)[0], 180);
}

TEST_F(ResizeImageThreadTest, ReadOnlyDestinationIsReplaced)
{
    Save(Photo(100, 80), Source(QStringLiteral("in.jpg")));
    QFile old(Dest());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The file is readable by its owner only, so the job must replace it rather than write into
    // it, and only out.jpg may remain.
    old.setPermissions(QFileDevice::ReadOwner);
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.jpg")), Dest(), fProject).Succeeded);
    // 100 x 80 in the default 800 x 600 box scales by 7.5, giving 750 x 600.
    EXPECT_EQ(Load(Dest()).width(), 750);
    EXPECT_EQ(TargetFiles(), QStringList{QStringLiteral("out.jpg")});
}

TEST_F(ResizeImageThreadTest, TransparencyIsLaidOverTheBackColour)
{
    // A zero alpha band makes every pixel fully transparent, so the output shows only the back
    // colour.
    vips::VImage rgba = Solid(100, 100, Red).bandjoin(vips::VImage::black(100, 100).cast(VIPS_FORMAT_UCHAR));
    Save(rgba.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)),
         Source(QStringLiteral("in.png")));
    fProject->BackColor = QStringLiteral("#0000FF");
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(), fProject).Succeeded);
    // 100 x 100 becomes 600 x 600 in the default box, and 300, 300 is its middle.
    EXPECT_TRUE(Near(ColourAt(Load(Dest()), 300, 300), Blue));
}

TEST_F(ResizeImageThreadTest, WatermarkAndFrameFollowTheJobKind)
{
    Save(Solid(400, 300, Blue), Source(QStringLiteral("in.png")));
    Save(Solid(40, 30, Red), Source(QStringLiteral("mark.png")));
    fProject->ResizeImages = false;
    fProject->AddWatermark = true;
    fProject->WMType = wtImage;
    fProject->WMImageFile = Source(QStringLiteral("mark.png"));
    fProject->ThumbWidth = 400;
    fProject->ThumbHeight = 300;
    // The source is pure blue, so a red band above 200 anywhere can only come from the red
    // watermark.
    auto hasRed = [this](const QString &name) { return Load(Dest(name))[0].max() > 200; };

    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("i.jpg")), fProject).Succeeded);
    EXPECT_TRUE(hasRed(QStringLiteral("i.jpg")));
    // A sixth argument of true, with a default entry, gives a job that must not draw the
    // watermark, like the thumbnail below.
    ASSERT_TRUE(
        RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("p.jpg")), fProject, false, TFileInfo(), true)
            .Succeeded);
    EXPECT_FALSE(hasRed(QStringLiteral("p.jpg")));
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("t.jpg")), fProject, true).Succeeded);
    EXPECT_FALSE(hasRed(QStringLiteral("t.jpg")));

    // The shipped mask covers the corners with the page colour.
    fProject->AddWatermark = false;
    // imImageFrames frames images only; thumbnails also need thImageFrames, as the t1 and t2
    // outputs show.
    fProject->ImageFrameFile = QStringLiteral("mask.jpg");
    fProject->BackColor = QStringLiteral("#00FF00");
    fProject->imImageFrames = true;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("f.jpg")), fProject).Succeeded);
    EXPECT_TRUE(Near(ColourAt(Load(Dest(QStringLiteral("f.jpg"))), 2, 2), Green));
    // 2, 2 lies in a corner the mask covers, and 200, 150 in the open middle.
    EXPECT_TRUE(Near(ColourAt(Load(Dest(QStringLiteral("f.jpg"))), 200, 150), Blue));
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("t1.jpg")), fProject, true).Succeeded);
    EXPECT_TRUE(Near(ColourAt(Load(Dest(QStringLiteral("t1.jpg"))), 2, 2), Blue));
    fProject->thImageFrames = true;
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("t2.jpg")), fProject, true).Succeeded);
    EXPECT_TRUE(Near(ColourAt(Load(Dest(QStringLiteral("t2.jpg"))), 2, 2), Green));

    // A watermark picture that is gone draws nothing and breaks nothing.
    fProject->imImageFrames = false;
    fProject->AddWatermark = true;
    fProject->WMImageFile = Source(QStringLiteral("gone.png"));
    ASSERT_TRUE(RunJob(Source(QStringLiteral("in.png")), Dest(QStringLiteral("g.jpg")), fProject).Succeeded);
    EXPECT_FALSE(hasRed(QStringLiteral("g.jpg")));
}

// A small real picture whose header is rewritten to claim 20000 x 20000.
QByteArray HeaderBomb(const QString &kind)
{
    size_t size = 0;
    void *data = nullptr;
    // An 8 x 8 picture is coded in the chosen format, and its header is then patched in place.
    Solid(8, 8, Red).write_to_buffer(kind == QLatin1String("png") ? ".png" : ".jpg", &data, &size);
    QByteArray bytes(static_cast<const char *>(data), qsizetype(size));
    g_free(data);
    // Writes v as two big-endian bytes, the byte order of both PNG and JPEG headers.
    auto put16 = [&](qsizetype at, int v) {
        bytes[at] = char((v >> 8) & 0xFF);
        bytes[at + 1] = char(v & 0xFF);
    };
    // After the 8-byte PNG signature and the IHDR length and type, width and height are 4-byte
    // big-endian values at 16 and 20. The high two bytes of each are zeroed and the low two set.
    if (kind == QLatin1String("png")) {
        // IHDR data starts at 16: width and height as 32-bit big-endian.
        for (qsizetype at : {16, 20}) {
            bytes[at] = 0;
            bytes[at + 1] = 0;
            put16(at + 2, 20000);
        }
        // The chunk's CRC-32 covers its type and data, bytes 12 to 28, and is stored big-endian at
        // 29. It is recomputed bit by bit so the decoder sees a well-formed header claiming 400
        // million pixels.
        quint32 crc = 0xFFFFFFFFu;
        for (qsizetype i = 12; i < 29; ++i) {
            crc ^= quint8(bytes[i]);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int k = 0; k < 4; ++k)
            bytes[29 + k] = char((crc >> (24 - 8 * k)) & 0xFF);
    } else {
        // In a baseline frame header, the two-byte length and one-byte precision follow the
        // marker, so the height sits at +5 and the width at +7.
        const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        put16(sof + 5, 20000);
        put16(sof + 7, 20000);
    }
    return bytes;
}

TEST_F(ResizeImageThreadTest, BadSourcesFailWithoutOutput)
{
    size_t size = 0;
    void *data = nullptr;
    // A valid JPEG, of which the truncated case keeps only the first half.
    Photo(600, 400).write_to_buffer(".jpg", &data, &size);
    const QByteArray jpeg(static_cast<const char *>(data), qsizetype(size));
    g_free(data);

    const struct
    {
        const char *Name;
        QByteArray Content;
    } cases[] = {
        {"empty.jpg", QByteArray()},
        {"truncated.jpg", jpeg.left(jpeg.size() / 2)},
        {"notes.jpg", QByteArray("These are notes, not a picture.\n")},
        {"bomb.png", HeaderBomb(QStringLiteral("png"))},
        {"bomb.jpg", HeaderBomb(QStringLiteral("jpg"))},
        {"clip.avi", QByteArray("RIFF....AVI LIST garbage")},
        {"camera.nef", QByteArray("II*\0 not really a camera file")},
        // Vector drawings are never opened, whatever their name says.
        {"drawing.jpg", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString source = Source(QString::fromLatin1(c.Name));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Content);
        file.close();
        // Image and thumbnail jobs alike must fail, name the source and leave the target directory
        // empty.
        for (bool thumb : {false, true}) {
            const TJobResult r = RunJob(source, Dest(), fProject, thumb);
            EXPECT_FALSE(r.Succeeded);
            EXPECT_TRUE(r.ErrorText.contains(QString::fromLatin1(c.Name))) << r.ErrorText.toStdString();
            EXPECT_TRUE(TargetFiles().isEmpty()) << TargetFiles().join(u' ').toStdString();
        }
    }
    // The header that claims 20000 x 20000 must be refused with a message saying too large.
    const TJobResult bomb = RunJob(Source(QStringLiteral("bomb.png")), Dest(), fProject);
    EXPECT_TRUE(bomb.ErrorText.contains(QStringLiteral("too large"))) << bomb.ErrorText.toStdString();

    const TJobResult missing = RunJob(Source(QStringLiteral("gone.jpg")), Dest(), fProject);
    EXPECT_FALSE(missing.Succeeded);
    EXPECT_TRUE(missing.ErrorText.contains(QStringLiteral("gone.jpg")));
}

TEST_F(ResizeImageThreadTest, UnwritableDestinationFailsCleanly)
{
    Save(Photo(100, 80), Source(QStringLiteral("in.jpg")));
    // The directory named missing does not exist, so the write fails and the message must begin
    // with Cannot write.
    const QString dest = fTargetDir.filePath(QStringLiteral("missing/out.jpg"));
    const TJobResult r = RunJob(Source(QStringLiteral("in.jpg")), dest, fProject);
    EXPECT_FALSE(r.Succeeded);
    EXPECT_TRUE(r.ErrorText.startsWith(QStringLiteral("Cannot write"))) << r.ErrorText.toStdString();
}

} // namespace

namespace {

TEST_F(ResizeImageThreadTest, ReadsTheFormatsOfTheFileFilter)
{
    // A format this libvips build cannot write is skipped, but at least five must be exercised.
    const char *formats[] = {".jpg", ".png", ".gif", ".tif", ".webp", ".jp2", ".heic", ".avif", ".bmp", ".pcx", ".psd"};
    fProject->ImageWidth = 200;
    fProject->ImageHeight = 200;
    int tried = 0;
    for (const char *suffix : formats) {
        SCOPED_TRACE(suffix);
        const QString source = Source(QStringLiteral("in") + QString::fromLatin1(suffix));
        try {
            vips::VOption *options = vips::VImage::option();
            // HEIF files take a compression choice: AV1 for .avif, HEVC for .heic.
            if (QByteArray(suffix) == ".heic" || QByteArray(suffix) == ".avif")
                options->set("compression", QByteArray(suffix) == ".avif" ? VIPS_FOREIGN_HEIF_COMPRESSION_AV1
                                                                          : VIPS_FOREIGN_HEIF_COMPRESSION_HEVC);
            Save(Quadrants(100, 50), source, options);
        } catch (const vips::VError &) {
            continue; // this library build cannot write the format; nothing to read then
        }
        ++tried;
        const TJobResult r = RunJob(source, Dest(), fProject);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        const vips::VImage out = Load(Dest());
        EXPECT_EQ(out.width(), 200);
        EXPECT_EQ(out.height(), 100);
        // The tolerance of 60 allows for lossy coders; 50, 25 and 150, 75 are the middles of the
        // red and white quadrants at 200 x 100.
        EXPECT_TRUE(Near(ColourAt(out, 50, 25), Red, 60));
        EXPECT_TRUE(Near(ColourAt(out, 150, 75), White, 60));
    }
    EXPECT_GE(tried, 5);
}

TEST_F(ResizeImageThreadTest, OtherPixelFormatsBecomeRgb)
{
    const vips::VImage quadrants = Quadrants(100, 50);
    // Pure green converted to grey has the value 182, which is what the grey sources must show
    // where the source was green.
    const struct
    {
        const char *Name;
        vips::VImage Picture;
        TRgb TopRight; // where the source is green
    } cases[] = {
        {"grey.jpg", quadrants.colourspace(VIPS_INTERPRETATION_B_W), {182, 182, 182}},
        {"wide.png", quadrants.colourspace(VIPS_INTERPRETATION_RGB16), Green},
        {"grey-alpha.png",
         quadrants.colourspace(VIPS_INTERPRETATION_B_W)
             .bandjoin_const({255})
             .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W)),
         {182, 182, 182}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString source = Source(QString::fromLatin1(c.Name));
        Save(c.Picture, source);
        const TJobResult r = RunJob(source, Dest(), fProject);
        ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
        const vips::VImage out = Load(Dest());
        EXPECT_EQ(out.bands(), 3);
        EXPECT_EQ(out.width(), 800);
        // The 100 x 50 source grows eightfold to 800 x 400, so 600, 100 lies in the top-right
        // quadrant.
        EXPECT_TRUE(Near(ColourAt(out, 600, 100), c.TopRight, 40));
    }

    // Print colours do not hold pure green; what counts is that the pixels
    // go through the file's profile.
    Save(quadrants.colourspace(VIPS_INTERPRETATION_CMYK), Source(QStringLiteral("cmyk.jpg")));
    // The reference turns the stored CMYK pixels into sRGB through the file's own embedded
    // profile. Its points 75, 12 and 25, 12 match output points 600, 100 and 200, 100 at an eighth
    // of the scale.
    const vips::VImage expected = Load(Source(QStringLiteral("cmyk.jpg")))
                                      .icc_transform("srgb", vips::VImage::option()->set("embedded", true))
                                      .cast(VIPS_FORMAT_UCHAR);
    const TJobResult r = RunJob(Source(QStringLiteral("cmyk.jpg")), Dest(), fProject);
    ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
    const vips::VImage out = Load(Dest());
    EXPECT_EQ(out.bands(), 3);
    EXPECT_TRUE(Near(ColourAt(out, 600, 100), ColourAt(expected, 75, 12), 12));
    EXPECT_TRUE(Near(ColourAt(out, 200, 100), ColourAt(expected, 25, 12), 12));
    EXPECT_EQ(out.get_typeof(VIPS_META_ICC_NAME), 0u); // the print profile no longer fits the pixels
}

TEST_F(ResizeImageThreadTest, FileNamedForAnotherFormatIsReadByContent)
{
    Save(Quadrants(100, 50), Source(QStringLiteral("x.png")));
    // The name says JPEG but the bytes are PNG, so the job must pick the decoder by content; 100 x
    // 50 then gives 800 wide.
    ASSERT_TRUE(QFile::rename(Source(QStringLiteral("x.png")), Source(QStringLiteral("really-a-png.jpg"))));
    const TJobResult r = RunJob(Source(QStringLiteral("really-a-png.jpg")), Dest(), fProject);
    ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
    EXPECT_EQ(Load(Dest()).width(), 800);
}

} // namespace

// vips_vector_isenabled reports a process-wide switch, so the check covers every job the other
// tests run.
TEST(Imaging, RunTimeCompiledVectorCodeStaysOff)
{
    // liborc frees its compiled code without a lock, and builds free
    // operations on several threads at once: it crashed a build now and then.
    EXPECT_FALSE(vips_vector_isenabled());
}
