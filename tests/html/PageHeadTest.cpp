/*
 * Tests the helpers that turn a project into page text and bytes: placeholder filling, encoding
 * pages to bytes per setting, writing files alone or many at once, the style sheet with its
 * background picture, and each part of a page head. Expected values are exact strings or raw
 * bytes, so the small file helpers read and write bytes unchanged. PlainProject clears the
 * optional head parts, which lets each head test switch on only the part it checks and compare
 * whole line lists. Every file lives in a QTemporaryDir, so the tests share no disk state.
 */
#include "html/PageHead.h"
#include "html/PageFormat.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Expected texts are written as UTF-8 literals; converting them to QString makes non-ASCII
// characters compare as characters rather than as bytes.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// with any non-empty expectation instead of stopping the test.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole buffer went out; callers wrap it in ASSERT_TRUE so a test stops before
// it relies on a file it failed to lay down.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A project with every optional head part switched off.
TProject PlainProject()
{
    // Starts from a default project and empties every meta value and the document title, so the
    // head holds only its fixed lines plus the title.
    TProject p;
    p.METATitle.clear();
    p.METAAbstract.clear();
    p.METADescription.clear();
    p.METAKeywords.clear();
    p.METAAuthor.clear();
    p.METAOwner.clear();
    p.DocTitle.clear();
    // With this off no script item is added; the right-click test turns it on and counts exactly
    // one extra item.
    p.DisableRightMouse = false;
    p.Encoding = 17;
    return p;
}

} // namespace

// Each %d or %s takes the next argument in turn, %% writes one percent sign, and a % followed by
// anything else is copied as it stands.
TEST(FormatLine, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(FormatLine("<td width=\"%d\">%s</td>", {80, U("x")}), U("<td width=\"80\">x</td>"));
    // Here 100%% becomes 100%, and in %d%% the 50 fills %d before %% adds the sign, giving 50%.
    EXPECT_EQ(FormatLine("width=\"100%%\" w=\"%d%%\"", {50}), U("width=\"100%\" w=\"50%\""));
    // Values are not scanned again.
    EXPECT_EQ(FormatLine("%s-%s", {U("%s%d"), U("b")}), U("%s%d-b"));
    // With no arguments at all, the lone % is still copied and not taken as a placeholder.
    EXPECT_EQ(FormatLine("plain % sign"), U("plain % sign"));
}

// Every line, the last one included, ends in CR LF, and the Unicode encodings start with their
// byte order mark. The UTF-16 arrays pass an explicit length because they hold zero bytes: 12 code
// units (a, three characters, then x, y and three CR LF pairs) make 24 bytes, plus 2 for the mark,
// giving 26.
TEST(EncodePage, BytesOfEveryEncoding)
{
    // "€" and "é" exist in Windows-1252, the snowman does not and becomes a
    // character reference there; the inner LF becomes CR LF like every line
    // end.
    const QStringList lines{U("a\u20AC\u00E9\u2603"), U("x\ny")};
    const struct
    {
        THTMLFilesEncoding encoding;
        QByteArray bytes;
    } cases[] = {
        {hfeANSI, QByteArray("a\x80\xE9&#9731;\r\nx\r\ny\r\n")},
        {hfeUTF8, QByteArray("a\xE2\x82\xAC\xC3\xA9\xE2\x98\x83\r\nx\r\ny\r\n")},
        {hfeUTF8BOM, QByteArray("\xEF\xBB\xBF"
                                "a\xE2\x82\xAC\xC3\xA9\xE2\x98\x83\r\nx\r\ny\r\n")},
        {hfeUnicode, QByteArray("\xFF\xFE"
                                "a\0\xAC\x20\xE9\0\x03\x26\r\0\n\0x\0\r\0\n\0y\0\r\0\n\0",
                                26)},
        {hfeUnicodeBE, QByteArray("\xFE\xFF"
                                  "\0a\x20\xAC\0\xE9\x26\x03\0\r\0\n\0x\0\r\0\n\0y\0\r\0\n",
                                  26)},
    };
    // toHex(' ') prints a failing case as a readable list of bytes, and the encoding number that
    // is streamed alongside tells which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(EncodePage(lines, c.encoding).toHex(' '), c.bytes.toHex(' ')) << int(c.encoding);
}

TEST(EncodePage, NoCharacterHtmlForbidsAndEveryNameInEveryEncoding)
{
    // Control characters, an unpaired surrogate and a noncharacter become
    // U+FFFD; tab and form feed stay; a character beyond the BMP is one
    // reference, not two.
    const QString text = U("a\x01\t\f") + QChar(0xD800) + U("b\uFFFE\u0085\U0001F600\u0141");
    // In ANSI a replaced character has no byte of its own, so it is written as the reference
    // &#65533;. The character beyond the BMP, a surrogate pair inside QString, becomes the single
    // reference &#128512; (0x1F600), and U+0141 becomes &#321;.
    EXPECT_EQ(EncodePage({text}, hfeANSI), QByteArray("a&#65533;\t\f&#65533;b&#65533;&#65533;&#128512;&#321;\r\n"));
    EXPECT_EQ(EncodePage({text}, hfeUTF8), U("a\uFFFD\t\f\uFFFDb\uFFFD\uFFFD\U0001F600\u0141\r\n").toUtf8());
    const QString utf16 = U("a\uFFFD\t\f\uFFFDb\uFFFD\uFFFD\U0001F600\u0141\r\n");
    // mid(2) drops the two-byte order mark, so the rest can be compared with the code units of the
    // cleaned expected string.
    EXPECT_EQ(EncodePage({text}, hfeUnicode).mid(2),
              QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2));
}

TEST(EncodePage, EveryLineBreakBecomesCrLf)
{
    // CR LF, a lone CR and a lone LF each become one CR LF, and the empty second item still adds
    // its own line end, which makes five in all.
    EXPECT_EQ(EncodePage({U("a\r\nb\rc\nd"), QString()}, hfeUTF8), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
}

// The old content is longer than the new line, so the exact result shows that the file was cut to
// the new length and no tail of the old text remains.
TEST(WriteLines, ReplacesAWritableFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.html"));
    ASSERT_TRUE(WriteFile(path, "old and longer content"));
    WriteLines(path, {U("new")}, hfeANSI);
    EXPECT_EQ(ReadFile(path), QByteArray("new\r\n"));
}

TEST(WriteLines, ReadOnlyFileRaisesFileErrorAndStaysWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.html"));
    ASSERT_TRUE(WriteFile(path, "kept"));
    // Owner read permission alone makes the write fail. The catch checks that the message names
    // the path, and the final read shows that the old bytes were not truncated before the error.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    try {
        WriteLines(path, {U("new")}, hfeUTF8);
        FAIL() << "no error";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
    EXPECT_EQ(ReadFile(path), QByteArray("kept"));
}

TEST(WriteLines, MissingFolderRaisesFileError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/main.css"));
    // A path whose folders do not exist raises EFileError rather than creating them or skipping
    // the page.
    EXPECT_THROW(WriteLines(path, {U("x")}, hfeANSI), EFileError);
}

TEST(WritePages, ManyAtOnceKeepTheOrderOfProgressAndFailures)
{
    // Enough pages to be written on several threads. Pages 5 and 30 go to a
    // folder that does not exist; the others are written whole, and a page
    // already on disk with the same bytes is left as it was.
    QTemporaryDir dir;
    const TProject project = PlainProject();
    const int count = 40;
    // Pages 5 and 30 point into a subfolder that is never made, so exactly two writes fail.
    auto path = [&](int i) {
        return dir.filePath((i == 5 || i == 30 ? QStringLiteral("missing/p%1.html") : QStringLiteral("p%1.html")).arg(i));
    };
    auto lines = [](int i) { return QStringList{QStringLiteral("<p>page %1</p>").arg(i)}; };
    // Page 7 is laid down beforehand with the very bytes the writer will produce, and its
    // modification time is then pushed back, so an unchanged year afterwards shows the file was
    // not rewritten.
    ASSERT_TRUE(WriteFile(path(7), "<p>page 7</p>\r\n"));
    {
        QFile old(path(7));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC),
                                    QFileDevice::FileModificationTime));
    }
    // PagesLeftAlone is a running total, so only the difference measured across this call is
    // checked.
    const std::int64_t leftAlone = PagesLeftAlone();

    TPageFailures pages;
    std::vector<int> progress;
    // Pages are built on demand from their index. The progress callback records indices, and they
    // must arrive as 0 to 39 in order even though the writes run on several threads.
    pages.WriteAll(
        project, count, [&](int i) { return TPageFailures::TPage{path(i), lines(i)}; },
        [&](int i) { progress.push_back(i); });
    std::vector<int> inOrder(count);
    for (int i = 0; i < count; ++i)
        inOrder[size_t(i)] = i;
    EXPECT_EQ(progress, inOrder);
    // 38 pages count as written, that is 40 less the two failures; page 7 counts too, even though
    // its file was left alone.
    EXPECT_EQ(pages.Written(), count - 2);
    EXPECT_EQ(PagesLeftAlone() - leftAlone, 1);
    for (int i = 0; i < count; ++i) {
        if (i != 5 && i != 30) {
            EXPECT_EQ(ReadFile(path(i)), QStringLiteral("<p>page %1</p>\r\n").arg(i).toUtf8()) << i;
        }
    }
    EXPECT_EQ(QFileInfo(path(7)).lastModified().date().year(), 2020);
    try {
        // Finish reports the collected failures as EPagesNotWritten, listed in page order (5
        // before 30) whatever the order in which the threads failed.
        pages.Finish();
        ADD_FAILURE() << "the failures were not reported";
    } catch (const EPagesNotWritten &e) {
        ASSERT_EQ(e.Failures().size(), 2);
        EXPECT_TRUE(e.Failures()[0].contains(QStringLiteral("p5.html"))) << e.Failures()[0].toStdString();
        EXPECT_TRUE(e.Failures()[1].contains(QStringLiteral("p30.html"))) << e.Failures()[1].toStdString();
    }

    // Any other failure of a page ends the stage once every thread is done.
    TPageFailures failing;
    // An exception thrown by the page callback itself is not collected as a failed page; WriteAll
    // lets it out. nullptr here means no progress callback.
    EXPECT_THROW(failing.WriteAll(
                     project, count,
                     [&](int i) {
                         if (i == 17)
                             throw std::runtime_error("no lines");
                         return TPageFailures::TPage{path(i), lines(i)};
                     },
                     nullptr),
                 std::runtime_error);
}

TEST(StyleSheet, BackgroundIsNamedUnderItsWebSafeName)
{
    QTemporaryDir source;
    QTemporaryDir target;
    // The bytes begin with a GIF signature under a .JPG name and are still taken as a picture. The
    // name is lowered and its space becomes an underscore, so "My Back.JPG" is named my_back.jpg.
    const QString picture = source.filePath(QStringLiteral("My Back.JPG"));
    ASSERT_TRUE(WriteFile(picture, "GIF89a picture bytes"));
    TProject p;
    p.TargetDir = target.path() + u'/';
    p.Background = picture;

    const QStringList css = GetCSSStrings(p);
    ASSERT_EQ(css.size(), 10);
    EXPECT_TRUE(css[5].contains(U("background-color: #FFFFFF; background: url(my_back.jpg); margin-left:")))
        << css[5].toStdString();
    // The build writes the copy, from the picture's pixels; the style sheet
    // only names it.
    EXPECT_FALSE(QFile::exists(target.filePath(QStringLiteral("my_back.jpg"))));
}

TEST(StyleSheet, MissingBackgroundIsIgnored)
{
    QTemporaryDir target;
    TProject p;
    p.TargetDir = target.path() + u'/';
    p.Background = target.filePath(QStringLiteral("gone.png"));
    // A background path that does not exist yields an empty name, a body rule with no url(), and
    // nothing written to the target.
    EXPECT_TRUE(GetBackground(p).isEmpty());
    const QStringList css = GetCSSStrings(p);
    ASSERT_EQ(css.size(), 10);
    EXPECT_TRUE(css[5].startsWith(U("body {")));
    EXPECT_FALSE(css[5].contains(U("url(")));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 0);
}

TEST(StyleSheet, BackgroundThatIsNoPictureIsRefusedAndNotCopied)
{
    // A project from elsewhere must not publish any readable file.
    QTemporaryDir source;
    QTemporaryDir target;
    const QString secret = source.filePath(QStringLiteral("passwd"));
    ASSERT_TRUE(WriteFile(secret, "root:x:0:0:root:/root:/bin/bash\n"));
    TProject p;
    p.TargetDir = target.path() + u'/';
    p.Background = secret;
    // Bytes that are not a picture raise EFileError whose message starts with the setting name and
    // the path, and nothing is written to the target.
    try {
        GetCSSStrings(p);
        FAIL() << "the file was taken as a background";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(U("The setting Background names ") + secret)) << e.what();
    }
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 0);
}

TEST(StyleSheet, BackgroundAlreadyInTargetIsNotEmptied)
{
    QTemporaryDir target;
    const QString picture = target.filePath(QStringLiteral("back.png"));
    ASSERT_TRUE(WriteFile(picture, "GIF89a picture bytes"));
    TProject p;
    p.TargetDir = target.path() + u'/';
    p.Background = picture;
    // When the background already sits in the target folder, only its bare name is used, and the
    // file keeps its bytes instead of being emptied.
    EXPECT_EQ(GetBackground(p), U("back.png"));
    EXPECT_EQ(ReadFile(picture), QByteArray("GIF89a picture bytes"));
}

TEST(StyleSheet, WrittenInAnsiWhateverThePageEncoding)
{
    QTemporaryDir target;
    TProject p;
    // Unlike the other tests, TargetDir has no trailing slash here, yet main.css is still expected
    // inside the folder.
    p.TargetDir = target.path();
    p.HTMLFilesEncoding = hfeUnicodeBE;
    p.TextColor = QStringLiteral("#123456");
    WriteStyleSheet(p, nullptr);
    const QByteArray css = ReadFile(target.filePath(QStringLiteral("main.css")));
    // The @charset rule comes first, at the very first byte, or browsers
    // read the sheet in the encoding of the page that links it.
    EXPECT_TRUE(css.startsWith("@charset \"windows-1252\";\r\na:link { font-family: "));
    EXPECT_TRUE(css.endsWith("; }\r\n"));
    // Ten CR LF pairs, with the last at the very end, match the ten lines the other style sheet
    // tests count.
    EXPECT_EQ(css.count("\r\n"), 10);
    EXPECT_TRUE(css.contains("td { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 12px; color: "
                             "#123456; }\r\n"));
}

// All three kinds share the first four lines. Thumb pages close the head and open the body in one
// line, image pages put <body> on a line of its own, and the slideshow head stops before the style
// sheet link.
TEST(PageHead, PlainHeadOfEachPageKind)
{
    const TProject p = PlainProject();
    const QStringList start{
        U("<!DOCTYPE html><html lang=\"en\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
          "charset=utf-8\">"),
        U("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"),
        U("<meta name=\"robots\" content=\"index, follow\">"), U("<title>Page 1</title>")};
    EXPECT_EQ(PageHead(p, TPageKind::Thumb, U("Page 1")),
              start + QStringList{U("<link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\"></head><body>")});
    const QStringList imageClose{U("<link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\"></head>"),
                                 U("<body>")};
    EXPECT_EQ(PageHead(p, TPageKind::Image, U("Page 1")), start + imageClose);
    EXPECT_EQ(PageHead(p, TPageKind::SlideShow, U("Page 1")), start);
}

TEST(PageHead, EveryPageDeclaresTheCharsetOfItsBytes)
{
    // Unicode pages name their own encoding; ANSI pages and the slideshow,
    // which is always ANSI, name the Encoding setting's charset they are
    // written in.
    TProject p = PlainProject();
    p.Encoding = 18;
    const struct
    {
        THTMLFilesEncoding encoding;
        TPageKind kind;
        const char *charset;
    } cases[] = {
        {hfeANSI, TPageKind::Thumb, "iso-8859-1"},    {hfeUTF8, TPageKind::Thumb, "utf-8"},
        {hfeUTF8, TPageKind::Image, "utf-8"},         {hfeUTF8, TPageKind::SlideShow, "iso-8859-1"},
        {hfeUTF8BOM, TPageKind::Image, "utf-8"},      {hfeUnicode, TPageKind::Image, "utf-16le"},
        {hfeUnicodeBE, TPageKind::Thumb, "utf-16be"}, {hfeUnicodeBE, TPageKind::SlideShow, "iso-8859-1"},
    };
    for (const auto &c : cases) {
        p.HTMLFilesEncoding = c.encoding;
        // Only the first item, the Content-Type meta, is checked, and it must end in the charset
        // of that case.
        EXPECT_TRUE(PageHead(p, c.kind, U("x")).first().endsWith(U("charset=") + U(c.charset) + U("\">")))
            << int(c.encoding) << " " << int(c.kind);
    }
}

TEST(PageHead, MetaTagsSkipEmptyValuesAndEscape)
{
    TProject p = PlainProject();
    p.METAAbstract = U("  ");
    p.METAKeywords = U("a, b");
    p.METAOwner = U("me@example.org");
    p.METADescription = U("1 < 2 & \"3\"\nnext");
    p.METAAuthor = U("\u00A0"); // text, not a blank
    // The blank abstract and the emptied title and owner fields write no line, which leaves eight
    // items: charset, viewport, description, keywords, author, owner, robots and title.
    const QStringList head = PageHead(p, TPageKind::SlideShow, U("x"));
    ASSERT_EQ(head.size(), 8);
    // Quotes, < and & become entities, and the line break becomes a space so that the meta stays
    // on one line.
    EXPECT_EQ(head[2], U("<META NAME=\"DESCRIPTION\" CONTENT=\"1 &lt; 2 &amp; &quot;3&quot; next\">"));
    EXPECT_EQ(head[3], U("<META NAME=\"KEYWORDS\" CONTENT=\"a, b\">"));
    EXPECT_EQ(head[4], U("<meta name=\"author\" content=\"\u00A0\">"));
    EXPECT_EQ(head[5], U("<meta name=\"owner\" content=\"me@example.org\">"));
    EXPECT_EQ(head[6], U("<meta name=\"robots\" content=\"index, follow\">"));
}

TEST(PageHead, EveryPageHasATitleOnOneLine)
{
    // The document title escaped untrimmed, else the top title, else the
    // page's own name; a no-break space is text, not a blank.
    const struct
    {
        const char *docTitle, *topTitle, *pageName, *title;
    } cases[] = {
        {" A&B ", "Top", "Page 1", " A&amp;B "},
        {"   ", "  Sun & Sea ", "Page 1", "Sun &amp; Sea"},
        {"", "\t", "Page 2", "Page 2"},
        {"", "", "\u0141\u00F3d\u017A <1>.jpg", "\u0141\u00F3d\u017A &lt;1&gt;.jpg"},
        {"\u00A0", "Top", "Page 1", "\u00A0"},
        {" ", "\u00A0", "Page 1", "\u00A0"},
        {"Line one\r\nline two\nthree\n\rfour", "", "x", "Line one line two three four"},
    };
    // A fresh project for each case keeps a title from one case out of the next.
    for (const auto &c : cases) {
        TProject p = PlainProject();
        p.DocTitle = U(c.docTitle);
        p.TopTitle = U(c.topTitle);
        // In the second case the top title is trimmed, while the blank document title is skipped.
        // In the last case CR LF, LF and LF CR each become one space.
        const QStringList head = PageHead(p, TPageKind::Image, U(c.pageName));
        EXPECT_TRUE(head.contains(U("<title>") + U(c.title) + U("</title>"))) << head.join(u'\n').toStdString();
    }
}

TEST(PageHead, RightClickScriptIsOneLineOfFivePhysicalLines)
{
    TProject p = PlainProject();
    p.DisableRightMouse = true;
    const QStringList head = PageHead(p, TPageKind::SlideShow, U("x"));
    // The script counts as a single item even though it spans five physical lines, so four plain
    // slideshow lines plus the script give five.
    ASSERT_EQ(head.size(), 5);
    const QStringList parts = head[4].split(U("\r\n"));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0], U("<script language=\"JavaScript\" type=\"text/JavaScript\">"));
    EXPECT_EQ(parts[1], U("<!--"));
    EXPECT_TRUE(parts[2].startsWith(U("var message=\"Right-mouse click has been disabled.\";function click(e){  if")));
    EXPECT_TRUE(
        parts[2].endsWith(U("}if (document.all){ document.onmousedown=click; }else{ document.onclick=click; }")));
    EXPECT_EQ(parts[3], U("// -->"));
    EXPECT_EQ(parts[4], U("</script>"));
}

// The table shows a header or footer written only when the page switch is on, the text is not
// empty and the switch for that page kind is on; the image switches also cover the slideshow. Text
// is trimmed, so " <b>x</b>\n" comes out as "<b>x</b>".
TEST(PageHead, HeaderAndFooterFollowTheirSwitches)
{
    const struct
    {
        bool add, thumb, image;
        const char *text;
        TPageKind kind;
        bool written;
    } cases[] = {
        {true, true, false, " <b>x</b>\n", TPageKind::Thumb, true},
        {true, true, false, "<b>x</b>", TPageKind::Image, false},
        {true, false, true, "<b>x</b>", TPageKind::Image, true},
        {true, false, true, "<b>x</b>", TPageKind::SlideShow, true},
        {true, false, true, "<b>x</b>", TPageKind::Thumb, false},
        {false, true, true, "<b>x</b>", TPageKind::Thumb, false},
        {true, true, true, "", TPageKind::Thumb, false},
    };
    for (const auto &c : cases) {
        TProject p;
        p.AddPageHeader = p.AddPageFooter = c.add;
        p.AddThumbHeader = p.AddThumbFooter = c.thumb;
        p.AddImageHeader = p.AddImageFooter = c.image;
        p.PageHeader = p.PageFooter = U(c.text);
        QStringList header, footer;
        AppendPageHeader(header, p, c.kind);
        AppendPageFooter(footer, p, c.kind);
        const QStringList want = c.written ? QStringList{U("<b>x</b>")} : QStringList{};
        EXPECT_EQ(header, want) << c.text << int(c.kind);
        EXPECT_EQ(footer, want) << c.text << int(c.kind);
    }

    // Blanks only: an empty line; a no-break space is kept.
    TProject p;
    p.AddPageHeader = p.AddThumbHeader = true;
    p.PageHeader = U("   ");
    QStringList lines;
    AppendPageHeader(lines, p, TPageKind::Thumb);
    EXPECT_EQ(lines, QStringList{QString()});
    p.PageHeader = U(" \u00A0 ");
    lines.clear();
    AppendPageHeader(lines, p, TPageKind::Thumb);
    EXPECT_EQ(lines, QStringList{U("\u00A0")});
}

TEST(PageHead, TopTitleByPageKind)
{
    TProject p;
    p.TopTitle = U("  Sun & Sea ");
    // With size 2 both page kinds write h3. The title is trimmed and escaped in both.
    p.TopTitleSize = 2;
    QStringList thumb, image, slide;
    AppendTopTitle(thumb, p, TPageKind::Thumb);
    AppendTopTitle(image, p, TPageKind::Image);
    AppendTopTitle(slide, p, TPageKind::SlideShow);
    // Thumb pages centre the title between breaks, image pages put it in a table row spanning five
    // columns, and the slideshow gets nothing.
    EXPECT_EQ(thumb, QStringList{U("<br><h3 align=\"center\">Sun &amp; Sea</h3><br>")});
    EXPECT_EQ(image, QStringList{U("<tr><td colspan=\"5\" valign=\"middle\" align=\"center\"><h3>Sun &amp; "
                                   "Sea</h3></td></tr>")});
    EXPECT_TRUE(slide.isEmpty());

    p.TopTitle = U(" \t\r\n");
    QStringList none;
    AppendTopTitle(none, p, TPageKind::Thumb);
    EXPECT_TRUE(none.isEmpty());

    // A no-break space is text, as everywhere the blank rule applies.
    p.TopTitle = U("\u00A0");
    QStringList kept;
    AppendTopTitle(kept, p, TPageKind::Thumb);
    EXPECT_EQ(kept, QStringList{U("<br><h3 align=\"center\">\u00A0</h3><br>")});
}

TEST(PageHead, BottomTitleWrappingByPageKind)
{
    TProject p;
    // The title is stored through EncBottomTitle and comes out as raw HTML (the <i> stays), and
    // the & in the link is not escaped either; only the wrapping differs by page kind.
    p.BottomTitle = EncBottomTitle(U("By <i>me</i>"));
    p.BottomTitleLink = U("http://x.org/?a=1&b=2");
    const QString link =
        U("<a style=\"font-size: 11px; color: #777777;\" href=\"http://x.org/?a=1&b=2\" target=\"_blank\">By "
          "<i>me</i></a>");
    EXPECT_EQ(BottomTitleLine(p, TPageKind::Thumb), U("<br><p align=\"center\">") + link + U("</p><br>"));
    EXPECT_EQ(BottomTitleLine(p, TPageKind::Image),
              U("<tr><td align=\"center\" colspan=\"5\"><br>") + link + U("</td></tr></table>"));
    EXPECT_EQ(BottomTitleLine(p, TPageKind::SlideShow), U("<br>") + link);
}

TEST(PageHead, BlankBottomTitleWritesNoLink)
{
    TProject p;
    p.BottomTitleLink = U("http://x.org/");
    for (const char *title : {"", " \t "}) {
        p.BottomTitle = EncBottomTitle(U(title));
        // A blank or empty title drops only the link; the wrapping markup of each kind is still
        // written.
        EXPECT_EQ(BottomTitleLine(p, TPageKind::Thumb), U("<br><p align=\"center\"></p><br>")) << title;
        EXPECT_EQ(BottomTitleLine(p, TPageKind::Image),
                  U("<tr><td align=\"center\" colspan=\"5\"><br></td></tr></table>"))
            << title;
        EXPECT_EQ(BottomTitleLine(p, TPageKind::SlideShow), U("<br>")) << title;
    }
}

TEST(PageHead, TableAlignmentCentresBothWays)
{
    TProject p;
    // SetTableAlignment sets both directions at once: middle gives center and middle, and
    // top-right gives right and top.
    p.SetTableAlignment(tpMiddle);
    EXPECT_EQ(TableAlignmentLine(p), U("<tr><td align=\"center\" valign=\"middle\">"));
    p.SetTableAlignment(tpTopRight);
    EXPECT_EQ(TableAlignmentLine(p), U("<tr><td align=\"right\" valign=\"top\">"));
}
