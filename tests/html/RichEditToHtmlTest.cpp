/*
 * Tests the conversion of long descriptions to HTML: golden fragments read from data folders, the
 * flattened single-string form with its FONT wrapper, the table of characters to entities, and the
 * converter's default header and footer. RTF inputs are read byte-wise, so each byte reaches the
 * reader as one character.
 */
#include "html/RichEditToHtml.h"
#include "Golden.h"
#include "html/RtfReader.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString DataDir()
{
    return QStringLiteral(LUMAFOLD_TEST_DATA "/rtf");
}

// RTF is stored byte-wise, one character per byte.
QString ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // fromLatin1 maps every byte to one character and leaves \'hh escapes and code pages to the
    // RTF reader; a file that cannot be opened gives an empty string.
    return QString::fromLatin1(file.readAll());
}

// Each folder of tests/data/rtf holds input.rtf and expected/fragment.html,
// the fragment's lines one per line (see Golden.h).
TEST(RichEditToHtml, GoldenFiles)
{
    const QDir dir(DataDir());
    const std::vector<std::string> cases = GoldenCases(DataDir());
    // Without this check, a missing data folder would pass with zero cases.
    ASSERT_FALSE(cases.empty());
    for (const std::string &name : cases) {
        SCOPED_TRACE(name);
        const QString caseDir = dir.filePath(QString::fromStdString(name));
        const QString input = ReadBytes(caseDir + QStringLiteral("/input.rtf"));
        // The fragment's lines are joined with LF, a final LF is added, and the result is compared
        // as UTF-8 bytes.
        const QString actual = LongDescriptionHtmlLines(input).join(u'\n') + u'\n';
        ExpectGoldenBytes(caseDir, QStringLiteral("fragment.html"), actual.toUtf8());
    }
}

TEST(RichEditToHtml, LongDescriptionHtmlFlattensLines)
{
    EXPECT_EQ(LongDescriptionHtml(QStringLiteral(
                  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Hello\\par World\\par}")),
              QStringLiteral("<FONT COLOR=\"#000000\" SIZE=\"2\" FACE=\"Arial\"><br><BR>Hello<br><BR>World<br><br><br>"
                             "</FONT>"));
    // Blank or empty input gives an empty string, with no FONT wrapper at all.
    EXPECT_EQ(LongDescriptionHtml(QStringLiteral(" \r\n\t ")), QString());
    // Text that does not start as RTF is read as plain text: it is escaped and gets Tahoma as its
    // face.
    EXPECT_EQ(LongDescriptionHtml(QStringLiteral("plain <text>")),
              QStringLiteral("<FONT COLOR=\"#000000\" SIZE=\"2\" FACE=\"Tahoma\"><br><BR>plain &lt;text&gt;<br><br><br>"
                             "</FONT>"));
    EXPECT_EQ(LongDescriptionHtml(QString()), QString());
}

// The slideshow's descriptions go through the same conversion: a bold
// heading stays the only bold text.
TEST(RichEditToHtml, LongDescriptionHtmlKeepsALeadingStyleToItsRun)
{
    EXPECT_EQ(
        LongDescriptionHtml(QStringLiteral(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\b Title\\b0\\par Text\\par}")),
        QStringLiteral("<FONT COLOR=\"#000000\" SIZE=\"2\" FACE=\"Arial\"><br><BR><FONT COLOR=\"#000000\" SIZE=\"2\" "
                       "FACE=\"Arial\"><B>Title<br><BR></B></FONT><FONT COLOR=\"#000000\" SIZE=\"2\" "
                       "FACE=\"Arial\">Text<br></FONT><br><br></FONT>"));
}

TEST(RichEditToHtml, EntityTable)
{
    const struct
    {
        char16_t c;
        const char *html;
    } cases[] = {
        {u'"', "&quot;"},     {u'<', "&lt;"},       {u'>', "&gt;"},       {u'^', "&circ;"},     {u'~', "&tilde;"},
        {u'&', "&"},          {0x00E9, "&eacute;"}, {0x00FF, "&yuml;"},   {0x00F7, "&divide;"}, {0x00DF, "&szlig;"},
        {0x00D0, "\xC3\x90"}, {0x0416, "\xD0\x96"}, {0x00A0, "\xC2\xA0"},
    };
    // & and the characters whose expected text is their own UTF-8 come back unchanged rather than
    // as named references.
    for (const auto &test : cases)
        EXPECT_EQ(TRichEditToHtml::CharToEntity(QChar(test.c)), QString::fromUtf8(test.html)) << int(test.c);
}

TEST(RichEditToHtml, HeaderAndFooterDefaults)
{
    TRichEditToHtml converter;
    // <#TITLE> stays a literal placeholder in the default header.
    EXPECT_EQ(converter.Header(), QStringList({QStringLiteral("<HTML>"), QStringLiteral("  <HEAD>"),
                                               QStringLiteral("    <TITLE><#TITLE></TITLE>"),
                                               QStringLiteral("  </HEAD>"), QStringLiteral("  <BODY>")}));
    EXPECT_EQ(converter.Footer(), QStringList({QStringLiteral("  </BODY>"), QStringLiteral("</HTML>")}));
}

} // namespace
