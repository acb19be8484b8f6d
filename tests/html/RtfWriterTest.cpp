/*
 * Checks the RTF writer against the RTF reader. Each golden input is read, written back out and
 * read again, and the second reading must equal the first. A hand-built document uses a font name
 * with RTF-special characters, a colour, all four style flags, line breaks, tabs, non-Latin and
 * astral characters, alignments and a bullet; it must come out as seven-bit text with the expected
 * header, bullet group and Unicode escape, and read back equal. An empty document must still be
 * valid RTF that reads back unchanged.
 */
#include "html/RtfWriter.h"
#include "html/RtfReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// True when every UTF-16 unit is at most 0x7F. Any character above that must be escaped by the
// writer, and a surrogate pair fails here as well.
bool IsSevenBit(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// Every golden input read, written and read again gives the same document.
TEST(RtfWriter, ReadWriteReadKeepsTheDocument)
{
    const QDir dir(QStringLiteral(LUMAFOLD_TEST_DATA "/rtf"));
    // Each subfolder of the golden data is one case holding input.rtf, and sorting by name keeps
    // the order of failures stable. With no subfolders the loop would prove nothing, hence the
    // assertion below.
    const QStringList cases = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(cases.isEmpty());
    for (const QString &name : cases) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name + QStringLiteral("/input.rtf")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte to one character unchanged, so decoding the code page is left to
        // the reader.
        const TRichText first = ReadRichText(QString::fromLatin1(file.readAll()));
        const QString written = WriteRtf(first);
        EXPECT_TRUE(IsSevenBit(written));
        EXPECT_TRUE(IsRtf(written));
        // The comparison is with the first reading, not the input text, so the writer may choose
        // its own markup as long as the document model survives.
        EXPECT_EQ(ReadRtf(written), first) << written.toStdString();
    }
}

TEST(RtfWriter, WritesEveryFeature)
{
    TRichText doc;
    doc.DefaultFont.Name = QStringLiteral("Tahoma");
    doc.DefaultFont.Size = 10;
    TRichFont fancy;
    // Braces and backslash in a font name must be escaped inside the font table, or the group
    // nesting breaks.
    fancy.Name = QStringLiteral("Times {New} \\Roman");
    fancy.Size = 15.5;
    fancy.Color = 0x336699;
    fancy.Style = TFontStyles{true, true, true, true};
    TRichParagraph p1;
    p1.Append(QStringLiteral("plain "), doc.DefaultFont);
    // Covers escaped braces and backslash in text, a line break, a tab, a Latin-1 letter, a
    // Cyrillic letter and a character outside the BMP that needs a surrogate pair.
    p1.Append(QStringLiteral("{fancy}\\") + RichLineBreak + QStringLiteral("\tcaf\u00e9 \u0416 \U0001F600"), fancy);
    TRichParagraph p2;
    p2.Alignment = paCenter;
    p2.Bullet = true;
    p2.Append(QStringLiteral("item"), doc.DefaultFont);
    TRichParagraph p3;
    p3.Alignment = paJustify;
    // The last paragraph has no runs but is right-aligned, so paragraph properties must survive
    // without any text.
    doc.Paragraphs = {p1, p2, p3, TRichParagraph{{}, paRight, false}};

    const QString rtf = WriteRtf(doc);
    EXPECT_TRUE(IsSevenBit(rtf));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("caf\\u233?")));
    EXPECT_EQ(ReadRtf(rtf), doc) << rtf.toStdString();
}

TEST(RtfWriter, EmptyDocumentIsAMinimalRtfDocument)
{
    TRichText doc;
    doc.DefaultFont = EditorDefaultFont();
    const QString rtf = WriteRtf(doc);
    EXPECT_TRUE(IsRtf(rtf));
    EXPECT_EQ(ReadRtf(rtf), doc);
}

} // namespace
