/*
 * Tests the RTF reader and ReadRichText: decoding \'hh bytes through the document code page or the
 * font charset, escapes and special control words, how character and paragraph formatting follow
 * groups, list markers, plain-text input, damaged input and the flag that tells whether a document
 * is whole. The last test damages a real sample at random with a fixed seed and checks only that
 * reading finishes and yields no empty run.
 */
#include "html/RtfReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Only name and size are set; colour and styles keep their defaults, so comparisons with this font
// also check that no style leaked in.
TRichFont Font(const char *name, double size)
{
    TRichFont font;
    font.Name = QString::fromLatin1(name);
    font.Size = size;
    return font;
}

TEST(RtfReader, CodePagesDecodeBytes)
{
    // \'hh in the document's code page (\ansicpg), or in the font's charset.
    const struct
    {
        const char *rtf;
        const char *text; // UTF-8
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8\\'b9}", "\xC5\xA0\xC4\x8D\xC4\x85"},         // Š č ą
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c6\\'e8\\'b8}", "\xD0\x96\xD0\xB8\xD1\x91"},         // Ж и ё
        {"{\\rtf1\\ansi\\ansicpg1252 \\'80\\'e9\\'9c}", "\xE2\x82\xAC\xC3\xA9\xC5\x93"},     // € é œ
        {"{\\rtf1\\ansi\\ansicpg1253 \\'c1\\'e2\\'e3}", "\xCE\x91\xCE\xB2\xCE\xB3"},         // Α β γ
        {"{\\rtf1\\ansi\\ansicpg1254 \\'d0\\'fd\\'de}", "\xC4\x9E\xC4\xB1\xC5\x9E"},         // Ğ ı Ş
        {"{\\rtf1\\ansi\\ansicpg932 \\'e9}", "\xC3\xA9"},                                    // unknown: 1252
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}}\\f0\\'c6}", "\xD0\x96"},            // Cyrillic font
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 A;}}\\f0\\'e8}", "\xC4\x8D"},            // Central European
        {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}}\\f0\\'c6}", "\xC3\x86"}, // ANSI font wins
        {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 A;}}\\f0\\'c6}", "\xD0\x96"}, // default charset
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rtf);
        // PlainText joins the runs' text, so these cases check the decoded characters and not the
        // fonts.
        EXPECT_EQ(ReadRtf(QString::fromLatin1(test.rtf)).PlainText(), QString::fromUtf8(test.text));
    }
}

// The second case shows that \- leaves nothing behind. Line breaks in the source are dropped,
// \line stays within its paragraph, and text after the closing brace of the document is ignored.
TEST(RtfReader, EscapesAndSpecialCharacters)
{
    const struct
    {
        const char *rtf;
        const char *text; // UTF-8
    } cases[] = {
        {"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"{\\rtf1 a\\~b\\-c\\_d}", "a\xC2\xA0"
                                   "bc\xE2\x80\x91"
                                   "d"},
        {"{\\rtf1 line\r\nbreaks\r\n in source}", "linebreaks in source"},
        {"{\\rtf1 a\\tab b\\line c}", "a\tb\xE2\x80\xA8"
                                      "c"},
        {"{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
         "\xE2\x80\x94\xE2\x80\x93\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2"},
        {"{\\rtf1 \\u8364?\\uc2\\u8364??x{\\uc0\\u8364 y}\\u8364??z}", "\xE2\x82\xAC\xE2\x82\xAC"
                                                                       "x\xE2\x82\xAC"
                                                                       "y\xE2\x82\xAC"
                                                                       "z"},
        {"{\\rtf1 one\\par two\\par\\par}", "one\ntwo\n"},
        {"{\\rtf1 hidden \\v secret\\v0 shown}", "hidden shown"},
        {"{\\rtf1 a{\\*\\unknown skipped {\\b nested}}b{\\unknown kept}}", "abkept"},
        {"{\\rtf1 a}trailing text", "a"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rtf);
        EXPECT_EQ(ReadRtf(QString::fromLatin1(test.rtf)).PlainText(), QString::fromUtf8(test.text));
    }
}

TEST(RtfReader, CharacterFormattingFollowsGroups)
{
    const TRichText doc = ReadRtf(
        QStringLiteral("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Courier;}{\\f1 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                       "\\fs20 a{\\b\\i\\ul\\strike\\cf1\\f0\\fs31 b}c\\b d\\b0\\ul e\\ulnone\\strike f\\plain g}"));
    // \fs counts half points, so fs20 gives 10 and fs31 gives 15.5. \plain brings back size 12 and
    // not the document's 10, as run g shows. \deff1 makes Arial the default face.
    ASSERT_EQ(doc.Paragraphs.size(), 1);
    const QList<TRichRun> &runs = doc.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 7);
    EXPECT_EQ(doc.DefaultFont, Font("Arial", 10));
    EXPECT_EQ(runs[0], (TRichRun{QStringLiteral("a"), Font("Arial", 10)}));
    TRichFont b = Font("Courier", 15.5);
    // cf1 refers to the entry after the empty first colortbl entry, and red 1, green 2, blue 3 are
    // packed with blue in the high byte as 0x030201.
    b.Color = 0x030201;
    b.Style = TFontStyles{true, true, true, true};
    EXPECT_EQ(runs[1], (TRichRun{QStringLiteral("b"), b}));
    EXPECT_EQ(runs[2], (TRichRun{QStringLiteral("c"), Font("Arial", 10)}));
    EXPECT_TRUE(runs[3].Font.Style.Bold);
    // Runs e and f show that the third style flag is underline and the fourth is strike.
    EXPECT_EQ(runs[4].Font.Style, (TFontStyles{false, false, true, false}));
    EXPECT_EQ(runs[5].Font.Style, (TFontStyles{false, false, false, true}));
    EXPECT_EQ(runs[6], (TRichRun{QStringLiteral("g"), Font("Arial", 12)}));

    // The default font is the first character's face, size and colour; its
    // styles belong to that character alone.
    const TRichText heading = ReadRtf(QStringLiteral(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}\\f0\\fs20\\cf1\\b\\i\\ul\\strike "
        "Title\\plain\\par}"));
    TRichFont expected = Font("Arial", 10);
    expected.Color = 0x030201;
    EXPECT_EQ(heading.DefaultFont, expected);
    EXPECT_EQ(heading.Paragraphs[0].Runs[0].Font.Style, (TFontStyles{true, true, true, true}));
}

TEST(RtfReader, ParagraphProperties)
{
    const TRichText doc = ReadRtf(QStringLiteral(
        "{\\rtf1 \\qc a\\par b\\par\\pard\\qr c\\par\\pard\\qj d\\par\\pard\\ls1 e\\par\\pard{\\listtext x}f\\par"
        "\\pard{\\*\\pn\\pnlvlblt}g\\par h\\par\\pard i}"));
    const struct
    {
        TParaAlignment alignment;
        bool bullet;
    } expected[] = {{paCenter, false}, {paCenter, false}, {paRight, false}, {paJustify, false}, {paLeft, true},
                    {paLeft, true},    {paLeft, true},    {paLeft, true},   {paLeft, false}};
    // Only \pard resets paragraph properties, so \qc carries over to b and the \pn bullet carries
    // over to h. \ls1, \listtext and \pn each mark a bullet, and the unended i is still a ninth
    // paragraph.
    ASSERT_EQ(doc.Paragraphs.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.Paragraphs[qsizetype(i)].Alignment, expected[i].alignment);
        EXPECT_EQ(doc.Paragraphs[qsizetype(i)].Bullet, expected[i].bullet);
    }
    EXPECT_EQ(doc.PlainText(), QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni"));
}

// A list marker (\listtext, \pntext) makes the paragraph it stands before
// a list item; its own text is never the item's, and a \pard after it
// starts a paragraph that is no item unless it says so.
TEST(RtfReader, ListTextMarksOnlyItsItem)
{
    const struct
    {
        const char *rtf;
        const char *text;
        std::vector<bool> bullets;
    } cases[] = {
        // Word: the marker group, then the item's own \pard and \ls.
        {"{\\rtf1 One\\par{\\listtext\\pard\\plain\\'b7\\tab}\\pard\\ls1 X\\par\\pard Two\\par}",
         "One\nX\nTwo",
         {false, true, false}},
        // AbiWord left the marker group open around the item.
        {"{\\rtf1 One\\par{\\listtext\\pard X\\par}\\pard Two\\par}", "One\nX\nTwo", {false, true, false}},
        // A marker without an item of its own: the next paragraph is none.
        {"{\\rtf1 One\\par{\\listtext\\pard\\bullet\\tab}\\pard Two\\par}", "One\nTwo", {false, false}},
        // A marker left open at the end of the document is still a marker.
        {"{\\rtf1 One\\par{\\listtext\\bullet\\tab", "One", {false}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rtf);
        const TRichText doc = ReadRtf(QString::fromLatin1(test.rtf));
        EXPECT_EQ(doc.PlainText().toStdString(), test.text);
        std::vector<bool> bullets;
        for (const TRichParagraph &paragraph : doc.Paragraphs)
            bullets.push_back(paragraph.Bullet);
        EXPECT_EQ(bullets, test.bullets);
    }
}

TEST(RtfReader, PlainTextIsOneParagraphPerLine)
{
    const TRichText doc = ReadRichText(QStringLiteral("one\r\ntwo\rthree\n\nfive\n"));
    // CR LF, CR and LF each end a paragraph, the empty line between three and five stays as an
    // empty paragraph, and the final LF adds no empty paragraph.
    EXPECT_EQ(doc.PlainText(), QStringLiteral("one\ntwo\nthree\n\nfive"));
    EXPECT_EQ(doc.DefaultFont, EditorDefaultFont());
    EXPECT_EQ(doc.Paragraphs[0].Runs[0].Font, EditorDefaultFont());
    EXPECT_TRUE(ReadRichText(QString()).IsEmpty());
    // Only a document that starts with the RTF signature is RTF.
    EXPECT_EQ(ReadRichText(QStringLiteral(" {\\rtf1 x}")).PlainText(), QStringLiteral(" {\\rtf1 x}"));
}

TEST(RtfReader, DamagedInputKeepsWhatWasRead)
{
    const struct
    {
        QString rtf;
        const char *text;
    } cases[] = {
        {QStringLiteral("{\\rtf1 truncated \\b bold"), "truncated bold"},
        {QStringLiteral("{\\rtf1 a\\'4"), "a"},
        {QStringLiteral("{\\rtf1 a\\'zzb}"), "azzb"},
        {QStringLiteral("{\\rtf1 a\\"), "a"},
        {QStringLiteral("{\\rtf1 a}}}}b"), "a"},
        {QStringLiteral("{\\rtf1 a\\bin999999999"), "a"},
        {QStringLiteral("{\\rtf1 a\\fs-5 b\\fs999999999999999 c\\cf99 d\\f77 e\\uc-3\\u65 f}"), "abcdeAf"},
        {QStringLiteral("{\\rtf1 ") + QString(100000, u'{') + QStringLiteral("deep") + QString(100000, u'}') +
             QStringLiteral(" after}"),
         "deep after"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rtf.left(60).toStdString());
        EXPECT_EQ(ReadRtf(test.rtf).PlainText(), QString::fromUtf8(test.text));
    }
}

TEST(RtfReader, ToldWhetherTheDocumentIsWhole)
{
    const struct
    {
        QString rtf;
        bool whole;
    } cases[] = {
        {QStringLiteral("{\\rtf1 a}"), true},
        {QStringLiteral("{\\rtf1 {\\b a}\\par b}\r\n"), true},
        {QStringLiteral("{\\rtf1 a}") + QChar(0), true},
        {QStringLiteral("{\\rtf1 a \\} b}"), true},
        {QStringLiteral("{\\rtf1 truncated"), false},
        {QStringLiteral("{\\rtf1 {\\b a}"), false},
        {QStringLiteral("{\\rtf1 a}}}}b"), false},
        {QStringLiteral("{\\rtf1 a}b"), false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rtf.toStdString());
        // whole starts as the opposite of the expected value, so a pass shows that ReadRtf wrote
        // it. A trailing CR LF or NUL still counts as whole; extra braces or text after the last
        // brace do not.
        bool whole = !test.whole;
        ReadRtf(test.rtf, &whole);
        EXPECT_EQ(whole, test.whole);
    }
}

// Random damage to a real document must never crash or hang the reader.
TEST(RtfReader, SurvivesRandomMutations)
{
    QFile file(QStringLiteral(LUMAFOLD_TEST_DATA "/rtf/bullets_word_lists/input.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sample = file.readAll();
    // sizeof alphabet - 1 leaves out the terminating NUL, so only the listed bytes are ever
    // inserted.
    const char alphabet[] = "{}\\'*;0123456789-abuplfsqrc \r\n\x80\xff";
    // A fixed seed makes every run apply the same edits, so a failure can be replayed.
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        QByteArray mutated = sample;
        const int edits = 1 + int(random() % 12);
        for (int e = 0; e < edits; ++e) {
            // mutated is never empty here, because the check below puts back "{", so the modulo
            // never divides by zero.
            const qsizetype pos = qsizetype(random() % std::uint32_t(mutated.size()));
            switch (random() % 4) {
            case 0:
                mutated[pos] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            case 1:
                mutated.insert(pos, alphabet[random() % (sizeof alphabet - 1)]);
                break;
            case 2:
                mutated.remove(pos, 1 + qsizetype(random() % 40));
                break;
            default:
                mutated.truncate(pos);
                break;
            }
            if (mutated.isEmpty())
                mutated = "{";
        }
        // ReadRichText treats the input as RTF only if it begins with the signature, so edits near
        // the start can send a sample down the plain-text path instead.
        const TRichText doc = ReadRichText(QString::fromLatin1(mutated));
        for (const TRichParagraph &paragraph : doc.Paragraphs)
            for (const TRichRun &run : paragraph.Runs)
                ASSERT_FALSE(run.Text.isEmpty());
    }
}

} // namespace
