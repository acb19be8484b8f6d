// Image jobs with the numbers a project file can hold but no window would
// store: each job either makes its picture or fails naming the file, in
// the user's words, never with the image library's inner messages.
#include "ImagingTestUtils.h"
#include "QtPrinters.h"

#include <QRegularExpression>

#include <climits>

#include <gtest/gtest.h>

using namespace ImagingTest;

namespace {

class HostileSettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir fDir;
    QString Path(const QString &name) const { return fDir.filePath(name); }
};

// Words of the image library's own messages that mean nothing to a user.
bool LeaksInternals(const QString &message)
{
    // Built once on the first call; a match on any of these words anywhere in the message counts
    // as a leak.
    static const QRegularExpression inner(QStringLiteral("parameter|not set|vips_|gaussblur|rotate:|similarity:|"
                                                         "Input/output error|Unknown error"));
    return inner.match(message).hasMatch();
}

TEST_F(HostileSettingsTest, ExtremeNumbersGiveAPictureOrAPlainMessage)
{
    Save(Photo(120, 90), Path(QStringLiteral("in.jpg")));
    const QString mark = Path(QStringLiteral("mark.png"));
    Save(Solid(20, 10, Red), mark);
    // Each case sets one or more extremes in the project or the file entry; thumb chooses the
    // thumbnail job.
    const struct
    {
        const char *name;
        std::function<void(TProject &, TFileInfo &)> set;
        bool thumb;
    } cases[] = {
        {"rotation of INT_MAX degrees", [](TProject &, TFileInfo &f) { f.Rotate = INT_MAX; }, false},
        {"rotation of INT_MIN degrees", [](TProject &, TFileInfo &f) { f.Rotate = INT_MIN; }, false},
        {"rotation of INT_MIN + 45 degrees", [](TProject &, TFileInfo &f) { f.Rotate = INT_MIN + 45; }, true},
        {"watermark shadow of INT_MAX",
         [&](TProject &p, TFileInfo &) {
             p.AddWatermark = true;
             p.WMType = wtImage;
             p.WMImageFile = mark;
             p.WMAddDropShadow = true;
             // Shadow size and offsets at both ends of int at once.
             p.DropShadowSize = INT_MAX;
             p.DropShadowX = INT_MIN;
             p.DropShadowY = INT_MAX;
         },
         false},
        {"watermark offsets at the ends of int",
         [](TProject &p, TFileInfo &) {
             p.AddWatermark = true;
             p.WMOffsetX = INT_MIN;
             p.WMOffsetY = INT_MAX;
             p.WMRandomPos = true;
         },
         false},
        {"thumbnail shadow of INT_MAX",
         [](TProject &p, TFileInfo &) {
             p.DropShadow = true;
             p.DropShadowSize = INT_MAX;
         },
         true},
        {"frame mask turned INT_MIN degrees",
         [](TProject &p, TFileInfo &) {
             p.imImageFrames = true;
             p.ImageFrameFile = QStringLiteral("mask1.jpg");
             p.imRotateMask = true;
             // Near INT_MIN, so the mask's turn can overflow if negated or scaled.
             p.imRotateMaskDeg = INT_MIN + 1;
         },
         false},
        {"size limit of INT_MIN kilobytes",
         [](TProject &p, TFileInfo &) {
             p.imUseMaxFileSize = true;
             p.imMaxFileSize = INT_MIN;
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto project = DefaultSettings();
        TFileInfo entry(Path(QStringLiteral("in.jpg")));
        c.set(*project, entry);
        const QString out = Path(QStringLiteral("out.jpg"));
        // Removed first, so the existence check cannot pass on the previous case's output.
        QFile::remove(out);
        const TJobResult r = RunJob(entry.FileName, out, project, c.thumb, entry);
        // Either outcome is accepted. Success needs a positive width and a written file; failure
        // needs a message that names the output or the input and holds none of the inner words.
        if (r.Succeeded) {
            EXPECT_GT(r.Width, 0);
            EXPECT_TRUE(QFileInfo::exists(out));
        } else {
            EXPECT_TRUE(r.ErrorText.contains(out) || r.ErrorText.contains(entry.FileName)) << r.ErrorText.toStdString();
            EXPECT_FALSE(LeaksInternals(r.ErrorText)) << r.ErrorText.toStdString();
        }
    }
}

TEST_F(HostileSettingsTest, BrokenCameraFilesAreNamedInPlainWords)
{
    // Three short or non-image inputs share one message, while 4096 bytes of one repeated value
    // get the other.
    const struct
    {
        const char *name;
        QByteArray content;
        const char *cause;
    } cases[] = {
        {"cut.nef", QByteArray("II*\0 not really a camera file", 30),
         "the file is too short or too damaged to be a camera RAW file"},
        {"text.cr2", QByteArray("These are notes.\n"), "the file is too short or too damaged to be a camera RAW file"},
        {"empty.dng", QByteArray(), "the file is too short or too damaged to be a camera RAW file"},
        {"noise.arw", QByteArray(4096, '\x5A'), "it is no camera RAW file of a kind this program reads"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = Path(QLatin1String(c.name));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const TJobResult r = RunJob(source, Path(QStringLiteral("out.jpg")), DefaultSettings());
        EXPECT_FALSE(r.Succeeded);
        // The exact message, with the source path exactly as written here.
        EXPECT_EQ(r.ErrorText, QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + QLatin1String(c.cause));
    }
}

} // namespace
