/*
 * Checks the shared conversion helpers against fixed values and round trips: colours to and from
 * HTML text, font style flags to and from a four-bit code, text to and from a single-byte code
 * page, blank trimming, and file kinds chosen by extension.
 */
#include "QtPrinters.h"
#include "project/Colours.h"
#include "project/Errors.h"
#include "project/FileNames.h"
#include "project/FontStyles.h"
#include "project/Texts.h"

#include <gtest/gtest.h>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(SharedHelpers, ColourConversions)
{
    // ColorToHtml swaps the low and high bytes, so 0x0000FF, with red in its low byte, gives
    // "#FF0000", and 0xFF8000 gives "#0080FF".
    EXPECT_EQ(ColorToHtml(0x0000FF), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHtml(0xFF8000), QStringLiteral("#0080FF"));
    EXPECT_EQ(ColorToHtml(0xABCDEF), QStringLiteral("#EFCDAB"));

    // 16744448 is 0xFF8000. The '#' is optional, hex letters may be in either case, and text in
    // front of the '#' is accepted.
    EXPECT_EQ(HtmlToColor(QStringLiteral("#0080FF")), 16744448u);
    EXPECT_EQ(HtmlToColor(QStringLiteral("FF8000")), 0x0080FFu);
    EXPECT_EQ(HtmlToColor(QStringLiteral("#ff8000")), 0x0080FFu);
    EXPECT_EQ(HtmlToColor(QStringLiteral("color: #0080FF")), 16744448u);

    for (TColor c : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF0080u})
        EXPECT_EQ(HtmlToColor(ColorToHtml(c)), c);

    // Each malformed string must throw EConvertError: empty, too short, a non-hex digit, an inner
    // space, a sign or a 0x prefix.
    for (const char *bad : {"", "#", "#12345", "#GG0000", "#12 456", "#+12345", "#-10000", "#0x1234"})
        EXPECT_THROW(HtmlToColor(U(bad)), EConvertError) << bad;
}

TEST(SharedHelpers, StyleCodeRoundTrip)
{
    // Codes 0 to 15 cover every combination of the four flags. The first flag is worth 8 and the
    // last 1, so {false,true,false,true} is 4+1=5, and code 2 sets only the third flag.
    for (int code = 0; code <= 15; ++code)
        EXPECT_EQ(StyleSetToCode(StyleCodeToSet(code)), code);
    EXPECT_EQ(StyleSetToCode(TFontStyles{true, false, false, false}), 8);
    EXPECT_EQ(StyleSetToCode(TFontStyles{false, true, false, true}), 5);
    EXPECT_EQ(StyleCodeToSet(2), (TFontStyles{false, false, true, false}));
}

TEST(SharedHelpers, AnsiRoundTrip)
{
    EXPECT_EQ(ToAnsi(QStringLiteral("abc")), QByteArray("abc"));
    // The euro sign maps to byte 0x80. A character the code page lacks becomes one '?', and a
    // surrogate pair also gives a single '?'.
    EXPECT_EQ(ToAnsi(U("€")), QByteArray("\x80"));
    EXPECT_EQ(ToAnsi(U("é…")), QByteArray("\xE9\x85"));
    EXPECT_EQ(ToAnsi(U("日本")), QByteArray("??"));
    EXPECT_EQ(ToAnsi(U("😀")), QByteArray("?")); // one character, two UTF-16 units

    EXPECT_EQ(FromAnsi(QByteArray("\x80\xE9\x9F")), U("€éŸ"));

    // Every byte survives the way there and back, the five unassigned ones included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

TEST(SharedHelpers, BlanksAreCodesUpToTheSpace)
{
    const struct
    {
        const char16_t *text;
        const char16_t *trimmed;
    } cases[] = {
        {u"", u""},
        {u" \t\r\n ", u""},
        {u"\x01"
         u"a b\x1F",
         u"a b"},
        // A no-break space is text, not a blank.
        {u"\u00A0", u"\u00A0"},
        {u" x\u00A0 ", u"x\u00A0"},
    };
    for (const auto &c : cases) {
        // Blanks are the code points up to and including U+0020. They are trimmed from both ends
        // only, and IsBlank must agree with trimming down to nothing.
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TrimBlanks(text), QString::fromUtf16(c.trimmed)) << text.toStdString();
        EXPECT_EQ(IsBlank(text), QString::fromUtf16(c.trimmed).isEmpty()) << text.toStdString();
    }
}

TEST(SharedHelpers, FileKindsByExtension)
{
    // Either kind of separator ends the directory part, and extensions match in any case. A name
    // with no dot, such as "jpg", is not supported.
    EXPECT_EQ(FileNameOf(U("C:\\pics\\a.jpg")), U("a.jpg"));
    EXPECT_EQ(FileNameOf(U("/pics/b.png")), U("b.png"));
    EXPECT_TRUE(IsMovieFileName(U("/v/clip.MP4")));
    EXPECT_TRUE(IsRawFileName(U("/r/shot.Cr2")));
    EXPECT_FALSE(IsRawFileName(U("/r/shot.jpg")));
    EXPECT_TRUE(IsSupportedFileName(U("/r/shot.NEF")));
    EXPECT_TRUE(IsSupportedFileName(U("/v/clip.mkv")));
    EXPECT_FALSE(IsSupportedFileName(U("/d/notes.txt")));
    EXPECT_FALSE(IsSupportedFileName(U("/d/jpg")));
}
