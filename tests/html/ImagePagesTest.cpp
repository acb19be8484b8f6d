/*
 * Unit tests for the image-page writer and the slideshow page: how FillMediaCode fills markers,
 * how BuildImagePages reports progress and links each page back to its thumbnail page, how a
 * slideshow takes the place of the image pages, how JavaScriptEscape depends on the page charset,
 * and which filter text each transition number gives. The page tests build a TProject whose
 * TargetDir is a QTemporaryDir, name the outputs with NamedOutputs, run BuildImagePages and then
 * read the files it wrote. FilesList and TargetDir are filled before NamedOutputs is called,
 * because it derives the names from the project.
 */
#include "html/ImagePages.h"
#include "html/CharsetEncoder.h"
#include "html/GalleryOutputs.h"
#include "html/OutputNames.h"
#include "html/SlideShow.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Names every entry; each output image is 10 x 10.
TGalleryOutputs NamedOutputs(const TProject &project)
{
    // ImagesDir is set from the project before GetOutputFileNames fills Entries, one entry for
    // each file in FilesList.
    TGalleryOutputs outputs;
    outputs.ImagesDir = ImagesDir(project);
    GetOutputFileNames(project, outputs);
    for (TOutputEntry &e : outputs.Entries)
        e.ImageWidth = e.ImageHeight = 10;
    return outputs;
}

} // namespace

// Markers match in any case and each occurrence is replaced. With height 480, %HEIGHTMP% gives
// 552. Text that is not an exact marker, such as %WIDTHS% or a lone %, is left as it is.
TEST(ImagePages, FillMediaCodeReplacesMarkersInAnyCase)
{
    const struct
    {
        const char *code;
        const char *expected;
    } cases[] = {
        {"w=%WIDTH% h=%HEIGHT% mp=%HEIGHTMP% f=%FILENAME%", "w=640 h=480 mp=552 f=clip.mp4"},
        {"%width%x%Height% %heightmp% %fileName%", "640x480 552 clip.mp4"},
        {"%WIDTH%%WIDTH%", "640640"},
        {"100% sure %WIDTHS% %", "100% sure %WIDTHS% %"},
        {"no markers", "no markers"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillMediaCode(QString::fromLatin1(c.code), QStringLiteral("640"), QStringLiteral("480"),
                                QStringLiteral("clip.mp4"))
                      .toStdString(),
                  c.expected)
            << c.code;
}

// The substituted file name is not scanned again: its own %width% survives, while the code's
// %WIDTH% becomes 1.
TEST(ImagePages, FillMediaCodeLeavesMarkersInsideTheFileName)
{
    EXPECT_EQ(FillMediaCode(QStringLiteral("%FILENAME% %WIDTH%"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("%width%.avi")),
              QStringLiteral("%width%.avi 1"));
}

// Three files give one report per page, with current counting 1 to 3, total 3 and done false, then
// a final report of (3, 3, true).
TEST(ImagePages, ReportsOneProgressStepPerPageThenDone)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    TProject project;
    project.TargetDir = target.path() + u'/';
    for (const char *name : {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"})
        project.FilesList.emplace_back(QString::fromLatin1(name));
    const TGalleryOutputs outputs = NamedOutputs(project);

    std::vector<std::tuple<int, int, bool>> progress;
    BuildImagePages(project, outputs,
                    [&](int current, int total, bool done) { progress.emplace_back(current, total, done); });

    const std::vector<std::tuple<int, int, bool>> expected{{1, 3, false}, {2, 3, false}, {3, 3, false}, {3, 3, true}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(QFile::exists(target.filePath(QStringLiteral("b.html"))));
}

// The entry's thumbnail page is entry / (cols * rows). Page 0 is index.html and page n is
// page(n+1).html. For 3 x 3, entry 8 gives 0 (index.html) and entry 9 gives 1 (page2.html). For 3
// x 0 the rows count as 1, so entry 3 / 3 gives page2. For -1 x -3, one entry per page, so entry 3
// gives page4.
TEST(ImagePages, GalleryLinkAddressesTheThumbnailPageShowingTheEntry)
{
    const struct
    {
        int cols, rows, entry;
        const char *page;
    } cases[] = {
        {3, 3, 8, "index.html"},
        {3, 3, 9, "page2.html"},
        {1, 1, 2, "page3.html"},
        // Sizes below 1 count as 1, as on the thumbnail pages themselves.
        {3, 0, 3, "page2.html"},
        {-1, -3, 3, "page4.html"},
    };
    for (const auto &c : cases) {
        QTemporaryDir target;
        ASSERT_TRUE(target.isValid());
        TProject project;
        project.TargetDir = target.path() + u'/';
        project.TableCols = c.cols;
        project.TableRows = c.rows;
        // With text links on, the gallery link is the anchor text "Gallery", which is what the
        // check below searches for.
        project.imTextLinks = true;
        project.imGalleryText = QStringLiteral("Gallery");
        for (int i = 0; i < 10; ++i)
            project.FilesList.emplace_back(QStringLiteral("/p/f%1.jpg").arg(i));
        const TGalleryOutputs outputs = NamedOutputs(project);
        BuildImagePages(project, outputs);

        // ImagePageNames maps each entry index to the file name of its page.
        QFile page(target.filePath(ImagePageNames(project, outputs).at(c.entry)));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString want = QStringLiteral("<a href=\"%1\">Gallery</a>").arg(QLatin1String(c.page));
        EXPECT_TRUE(QString::fromLatin1(page.readAll()).contains(want))
            << c.cols << "x" << c.rows << " entry " << c.entry << ": " << want.toStdString();
    }
}

// With imSlideShow set, one page named after IndexFile is the only HTML file written, and the
// progress callback is never called.
TEST(SlideShow, ReplacesImagePagesAndReportsNoProgress)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    TProject project;
    project.TargetDir = target.path() + u'/';
    project.imSlideShow = true;
    project.IndexFile = QStringLiteral("show");
    project.FilesList.emplace_back(QStringLiteral("/p/a.jpg"));

    int reports = 0;
    BuildImagePages(project, NamedOutputs(project), [&](int, int, bool) { ++reports; });

    EXPECT_EQ(reports, 0);
    EXPECT_EQ(QDir(target.path()).entryList({QStringLiteral("*.html")}, QDir::Files),
              QStringList{QStringLiteral("show.html")});
}

TEST(SlideShow, JavaScriptEscapeKeepsStringsAndScriptClosed)
{
    const struct
    {
        const char16_t *text;
        const char *expected;
    } cases[] = {
        {u"plain text", "plain text"},
        {u"say \"hi\"", "say \\\"hi\\\""},
        {u"it's", "it\\'s"},
        {u"back\\slash", "back\\\\slash"},
        {u"one\r\ntwo\nthree", "one\\r\\ntwo\\nthree"},
        {u"</script><b>", "\\x3C/script>\\x3Cb>"},
        {u"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {u"caf\u00e9 &amp;", "caf\xe9 &amp;"},
        {u"\u0141\u00f3d\u017a", "\\u0141\xf3"
                                 "d\\u017a"},
    };
    TCharsetEncoder western(QStringLiteral("windows-1252"));
    for (const auto &c : cases)
        EXPECT_EQ(JavaScriptEscape(QString::fromUtf16(c.text), western), QString::fromLatin1(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(SlideShow, JavaScriptEscapeKeepsWhatThePageCharsetHolds)
{
    // A reference means nothing in a script: what the charset lacks is a
    // \u escape, what it holds stays itself; a pair is escaped as two halves.
    const QString text = QString::fromUtf16(u"\u0141\u00f3d\u017a \u041c \u5bcc \U0001F600");
    const struct
    {
        const char *charset;
        const char16_t *expected;
    } cases[] = {
        {"utf-8", u"\u0141\u00f3d\u017a \u041c \u5bcc \\ud83d\\ude00"},
        {"iso-8859-2", u"\u0141\u00f3d\u017a \\u041c \\u5bcc \\ud83d\\ude00"},
        {"windows-1251", u"\\u0141\\u00f3d\\u017a \u041c \\u5bcc \\ud83d\\ude00"},
        // JIS X 0212 has the Polish letters.
        {"EUC-JP", u"\u0141\u00f3d\u017a \u041c \u5bcc \\ud83d\\ude00"},
        {"Shift_JIS", u"\\u0141\\u00f3d\\u017a \u041c \u5bcc \\ud83d\\ude00"},
        {"x-mac-ce", u"\\u0141\\u00f3d\\u017a \\u041c \\u5bcc \\ud83d\\ude00"},
    };
    for (const auto &c : cases) {
        TCharsetEncoder charset(QString::fromLatin1(c.charset));
        EXPECT_EQ(JavaScriptEscape(text, charset), QString::fromUtf16(c.expected)) << c.charset;
    }
    // Without a charset, for a page of any: ASCII alone.
    EXPECT_EQ(JavaScriptEscape(text), QString::fromUtf16(u"\\u0141\\u00f3d\\u017a \\u041c \\u5bcc \\ud83d\\ude00"));
}

// The second argument, 3, is the duration. Kinds 0 and 32 give no filter. Kind 1 is blendTrans,
// with the duration written as 3.0. Kinds 2 to 25 are revealTrans with Transition = kind - 2, so
// 13 gives 11. Kinds 26 to 31 each name one DXImageTransform filter with its fixed parameters.
TEST(SlideShow, TransitionFilterForEveryKind)
{
    const struct
    {
        int transition;
        const char *expected;
    } cases[] = {
        {0, ""},
        {1, "blendTrans(Duration=3.0)"},
        {2, "revealTrans(Duration=3, Transition=0)"},
        {13, "revealTrans(Duration=3, Transition=11)"},
        {25, "revealTrans(Duration=3, Transition=23)"},
        {26, "progid:DXImageTransform.Microsoft.Pixelate(duration=3)"},
        {27, "progid:DXImageTransform.Microsoft.gradientWipe(duration=3)"},
        {28, "progid:DXImageTransform.Microsoft.Spiral(duration=3, GridSizeX=200, GridSizeY=200)"},
        {29, "progid:DXImageTransform.Microsoft.Wheel(duration=3, spokes=10)"},
        {30, "progid:DXImageTransform.Microsoft.RadialWipe(duration=3)"},
        {31, "progid:DXImageTransform.Microsoft.Iris(duration=3)"},
        {32, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TransitionFilter(c.transition, 3).toStdString(), c.expected) << c.transition;
}
