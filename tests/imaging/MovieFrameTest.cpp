/*
 * Checks how a movie entry's frame is chosen and read. It tests the position arithmetic alone,
 * then frames decoded from small movies that the ffmpeg command line builds from seven
 * solid-colour PNGs, then whole image jobs over a movie, then failure paths. An interposed
 * av_frame_alloc, switched by a shared atomic flag, lets one test make the reader's own frame
 * allocations fail while the libraries keep working. That test must clear the flag again before
 * later tests read movies.
 */
#include "ImagingTestUtils.h"

#include "imaging/MovieFrame.h"
#include "project/Errors.h"

#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <new>

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace ImagingTest;

// Declared only, so the replacement below can match FFmpeg's signature without including its
// headers.
struct AVFrame;

namespace {

// While set, the frames the movie reader allocates itself come back null,
// as when memory runs out; the libraries' own allocations go on as usual.
std::atomic<bool> gRefuseFrames{false};

// True when the address lies in the same loaded module as this function. dladdr gives each address
// the base of the object that holds it, and equal bases mean the same module. If either lookup
// fails the answer is false, so the allocation goes through as usual.
bool CalledFromThisProgram(const void *address)
{
    Dl_info self{}, caller{};
    return dladdr(reinterpret_cast<const void *>(&CalledFromThisProgram), &self) != 0 &&
           dladdr(address, &caller) != 0 && self.dli_fbase == caller.dli_fbase;
}

} // namespace

// Stands in for FFmpeg's own in this test program.
extern "C" AVFrame *av_frame_alloc()
{
    using TAlloc = AVFrame *(*)();
    // RTLD_NEXT finds the next definition after this one in lookup order, which is the library's
    // own function. The function-local static is resolved once, on the first call.
    static const auto real = reinterpret_cast<TAlloc>(dlsym(RTLD_NEXT, "av_frame_alloc"));
    // The return address identifies the caller, so only calls made from code in this module are
    // refused. Allocations the FFmpeg libraries make among themselves still succeed.
    if (gRefuseFrames && CalledFromThisProgram(__builtin_return_address(0)))
        return nullptr;
    return real();
}

namespace {

TEST(MovieFramePositionTest, ChoosesTheFrameOfTheEntry)
{
    const std::int64_t second = MovieUnitsPerSecond;
    // Expected positions are in movie units. ssMid halves the duration, so 7 units give 3, rounded
    // down. ssLast goes three seconds back from the end but never before 0. ssCustom converts
    // seconds and clamps to the range 0 to the duration, even for INT64_MAX. An unknown setting or
    // an empty movie gives 0.
    const struct
    {
        std::int64_t Duration;
        TSecondSettings Settings;
        std::int64_t Second;
        std::int64_t Expect;
    } cases[] = {
        {7 * second, ssFirst, 5, 0},
        {7 * second, ssMid, 0, 35000000},
        {7, ssMid, 0, 3},
        {7 * second, ssLast, 0, 4 * second}, // three seconds before the end
        {3 * second, ssLast, 0, 0},
        {250, ssLast, 0, 0}, // shorter than three seconds: the start
        {7 * second, ssCustom, 2, 2 * second},
        {100, ssCustom, 2, 100}, // past the end: the end
        {7 * second, ssCustom, -3, 0},
        {7 * second, ssCustom, INT64_MAX, 7 * second},
        {0, ssMid, 0, 0},
        {7 * second, TSecondSettings(9), 4, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Duration << " " << int(c.Settings) << " " << c.Second);
        EXPECT_EQ(MovieFramePosition(c.Duration, c.Settings, c.Second), c.Expect);
    }
}

// Seven one-colour frames: red, green, blue, yellow, magenta, cyan, white.
const TRgb FrameColours[7] = {Red, Green, Blue, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, White};

class MovieFrameTest : public ::testing::Test
{
protected:
    QTemporaryDir fDir;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        // Files named f0.png to f6.png match the f%d.png pattern that ffmpeg reads, in order, as
        // an image sequence.
        for (int i = 0; i < 7; ++i)
            Save(Solid(64, 48, FrameColours[i]), fDir.filePath(QStringLiteral("f%1.png").arg(i)));
    }

    // Makes a movie of the seven frames at fps frames a second.
    QString MakeMovie(const QString &name, int fps, const QStringList &codec)
    {
        const QString movie = fDir.filePath(name);
        QProcess ffmpeg;
        // -y overwrites an existing output and -framerate sets how long each PNG lasts. The pixel
        // format is appended after the codec options, so every codec gets yuv420p.
        QStringList args = {QStringLiteral("-v"),
                            QStringLiteral("error"),
                            QStringLiteral("-y"),
                            QStringLiteral("-framerate"),
                            QString::number(fps),
                            QStringLiteral("-i"),
                            fDir.filePath(QStringLiteral("f%d.png"))};
        args += codec;
        args += {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), movie};
        ffmpeg.start(QStringLiteral("ffmpeg"), args);
        // Waits up to 60 seconds; a nonzero exit prints ffmpeg's error output with the failure.
        EXPECT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return movie;
    }

    QString Mpeg4Avi()
    {
        // At one frame a second, second n of the movie shows frame n, so the frame indices in the
        // tests equal seconds.
        return MakeMovie(
            QStringLiteral("clip.avi"), 1,
            {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2")});
    }
};

TEST_F(MovieFrameTest, ReadsTheChosenFrame)
{
    const QString movie = Mpeg4Avi();
    const TMovieInfo info = ReadMovieInfo(movie);
    EXPECT_EQ(info.Width, 64);
    EXPECT_EQ(info.Height, 48);
    EXPECT_NEAR(double(info.Duration), 7.0 * MovieUnitsPerSecond, 0.2 * MovieUnitsPerSecond);

    // The movie is seven seconds long at one frame a second. The middle, 3.5 s, shows frame 3, and
    // three seconds before the end, 4 s, shows frame 4. Second 100 is clamped to the end and shows
    // the last frame, 6, while a negative second is clamped to the first.
    const struct
    {
        TSecondSettings Settings;
        std::int64_t Second;
        int Frame;
    } cases[] = {
        {ssFirst, 0, 0}, {ssMid, 0, 3}, {ssLast, 0, 4}, {ssCustom, 2, 2}, {ssCustom, 100, 6}, {ssCustom, -4, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Settings) << " " << c.Second);
        const vips::VImage frame = ReadMovieFrame(movie, c.Settings, c.Second);
        ASSERT_FALSE(frame.is_null());
        EXPECT_EQ(frame.width(), 64);
        EXPECT_TRUE(Near(ColourAt(frame, 32, 24), FrameColours[c.Frame]));
    }
}

TEST_F(MovieFrameTest, DecodesForwardPastReorderedFrames)
{
    // A group length of 100 puts all seven frames after a single keyframe, so reaching a later
    // frame means decoding forward from the start. At ten frames a second the movie lasts 0.7 s.
    // Its middle, 0.35 s, is frame 3, and second 5 lies past the end, giving frame 6.
    const QString movie =
        MakeMovie(QStringLiteral("clip.mp4"), 10,
                  {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"), QStringLiteral("100")});
    EXPECT_TRUE(Near(ColourAt(ReadMovieFrame(movie, ssMid, 0), 32, 24), FrameColours[3]));
    EXPECT_TRUE(Near(ColourAt(ReadMovieFrame(movie, ssCustom, 5), 32, 24), FrameColours[6]));
}

TEST_F(MovieFrameTest, ImageJobsUseTheFrame)
{
    const QString movie = Mpeg4Avi();
    // The default project's boxes are 800 x 600 for images and 140 x 140 for thumbnails. The 64 x
    // 48 frame is 4:3, so it grows to fill the first exactly and becomes 140 x 105 in the second.
    auto project = DefaultSettings();
    TFileInfo entry(movie);
    entry.SecondSettings = ssMid;
    QTemporaryDir target;
    const QString image = target.filePath(QStringLiteral("movie.jpg"));
    TJobResult r = RunJob(movie, image, project, false, entry);
    ASSERT_TRUE(r.Succeeded) << r.ErrorText.toStdString();
    vips::VImage out = Load(image);
    EXPECT_EQ(out.width(), 800);
    EXPECT_EQ(out.height(), 600);
    EXPECT_TRUE(Near(ColourAt(out, 400, 300), FrameColours[3]));

    const QString thumb = target.filePath(QStringLiteral("thumb.jpg"));
    ASSERT_TRUE(RunJob(movie, thumb, project, true, entry).Succeeded);
    out = Load(thumb);
    EXPECT_EQ(out.width(), 140);
    EXPECT_EQ(out.height(), 105);
}

TEST_F(MovieFrameTest, RefusedAllocationsEndTheRead)
{
    const QString movie = Mpeg4Avi();
    // The flag is cleared by a plain store after a non-fatal check, so it is reset even when the
    // check fails and later tests read movies normally. The second read shows the failed one left
    // nothing behind that stops the next.
    gRefuseFrames = true;
    EXPECT_THROW(ReadMovieFrame(movie, ssFirst, 0), std::bad_alloc);
    gRefuseFrames = false;
    EXPECT_FALSE(ReadMovieFrame(movie, ssFirst, 0).is_null());
}

TEST(MovieFrameFailureTest, UnreadableMoviesThrowNamingTheFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("broken.mkv"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie at all");
    file.close();
    try {
        // FAIL returns from the test, so the catch checks the message only when the read threw an
        // EFileError; an exception of another type escapes and fails the test.
        ReadMovieFrame(name, ssFirst, 0);
        FAIL() << "no error";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("broken.mkv")));
    }
    EXPECT_THROW(ReadMovieInfo(dir.filePath(QStringLiteral("missing.mp4"))), EFileError);
}

} // namespace
