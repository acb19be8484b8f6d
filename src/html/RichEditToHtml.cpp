/*
 * Converts a TRichText document into HTML lines. ConvertToHtmlStrings walks every character of
 * every run. FontStartTag and ParaStartTag write the opening tags and leave the matching closing
 * tags in FEndSection and FEndPara, which the walk writes out before the next change. A tag is
 * written only when a run's font or a paragraph's kind differs from the current one. The two free
 * functions build a converter per call and return its lines, either as a list or joined on one
 * line.
 */
#include "html/RichEditToHtml.h"

#include "html/RtfReader.h"
#include "project/Texts.h"

namespace {

// One table row: the UTF-16 code unit and the entity text written in its place.
struct TEntity
{
    char16_t Char;
    const char *Name;
};

// Looked up in this order. "&circ;" and "&tilde;" stand for the ASCII "^"
// and "~"; the ampersand is deliberately missing and copied as it is.
constexpr TEntity kEntities[] = {
    {u'"', "&quot;"},     {u'<', "&lt;"},       {u'>', "&gt;"},       {u'^', "&circ;"},     {u'~', "&tilde;"},
    {0x00A3, "&pound;"},  {0x00A7, "&sect;"},   {0x00B0, "&deg;"},    {0x00B2, "&sup2;"},   {0x00B3, "&sup3;"},
    {0x00B5, "&micro;"},  {0x00B7, "&middot;"}, {0x00BC, "&frac14;"}, {0x00BD, "&frac12;"}, {0x00BF, "&iquest;"},
    {0x00C0, "&Agrave;"}, {0x00C1, "&Aacute;"}, {0x00C2, "&Acirc;"},  {0x00C3, "&Atilde;"}, {0x00C4, "&Auml;"},
    {0x00C5, "&Aring;"},  {0x00C6, "&AElig;"},  {0x00C7, "&Ccedil;"}, {0x00C8, "&Egrave;"}, {0x00C9, "&Eacute;"},
    {0x00CA, "&Ecirc;"},  {0x00CB, "&Euml;"},   {0x00CC, "&Igrave;"}, {0x00CD, "&Iacute;"}, {0x00CE, "&Icirc;"},
    {0x00CF, "&Iuml;"},   {0x00D1, "&Ntilde;"}, {0x00D2, "&Ograve;"}, {0x00D3, "&Oacute;"}, {0x00D4, "&Ocirc;"},
    {0x00D5, "&Otilde;"}, {0x00D6, "&Ouml;"},   {0x00D9, "&Ugrave;"}, {0x00DA, "&Uacute;"}, {0x00DB, "&Ucirc;"},
    {0x00DC, "&Uuml;"},   {0x00DD, "&Yacute;"}, {0x00DF, "&szlig;"},  {0x00E1, "&aacute;"}, {0x00E0, "&agrave;"},
    {0x00E2, "&acirc;"},  {0x00E3, "&atilde;"}, {0x00E4, "&auml;"},   {0x00E5, "&aring;"},  {0x00E6, "&aelig;"},
    {0x00E7, "&ccedil;"}, {0x00E9, "&eacute;"}, {0x00E8, "&egrave;"}, {0x00EA, "&ecirc;"},  {0x00EB, "&euml;"},
    {0x00EC, "&igrave;"}, {0x00ED, "&iacute;"}, {0x00EE, "&icirc;"},  {0x00EF, "&iuml;"},   {0x00F1, "&ntilde;"},
    {0x00F2, "&ograve;"}, {0x00F3, "&oacute;"}, {0x00F4, "&ocirc;"},  {0x00F5, "&otilde;"}, {0x00F6, "&ouml;"},
    {0x00F7, "&divide;"}, {0x00F9, "&ugrave;"}, {0x00FA, "&uacute;"}, {0x00FB, "&ucirc;"},  {0x00FC, "&uuml;"},
    {0x00FD, "&yacute;"}, {0x00FF, "&yuml;"},
};
// Keeps the table at 72 rows, so an entry that is added or removed must change this count too.
static_assert(std::size(kEntities) == 72);

// The automatic colour is the window's text colour, black.
constexpr TColor kAutoColor = 0x000000;

} // namespace

TRichEditToHtml::TRichEditToHtml()
    : FFooter{QStringLiteral("  </BODY>"), QStringLiteral("</HTML>")}
    , FHeader{QStringLiteral("<HTML>"), QStringLiteral("  <HEAD>"), QStringLiteral("    <TITLE><#TITLE></TITLE>"),
              QStringLiteral("  </HEAD>"), QStringLiteral("  <BODY>")}
{}

QString TRichEditToHtml::CharToEntity(QChar c)
{
    // A linear scan, so the first matching row wins. A character not in the table, the ampersand
    // among them, comes back unchanged as a one-character string.
    for (const TEntity &entity : kEntities) {
        if (entity.Char == c.unicode())
            return QString::fromLatin1(entity.Name);
    }
    return QString(c);
}

QString TRichEditToHtml::FontStartTag(const TRichFont &font)
{
    FEndSection = QStringLiteral("</FONT>");
    // The size is the point size modulo 8, not a scaled HTML size.
    const int points = int(font.Size);
    // A missing colour falls back to kAutoColor. Example: Size 12.5 gives points 12 and SIZE="4".
    QString tag = QStringLiteral("<FONT COLOR=\"%1\" SIZE=\"%2\" FACE=\"%3\">")
                      .arg(ColorToHtml(font.Color.value_or(kAutoColor)))
                      .arg(points % 8)
                      .arg(font.Name);
    if (font.Style.Bold) {
        tag += QStringLiteral("<B>");
        // Each close is prepended, so tags close in reverse order: bold and italic give <B><I> and
        // FEndSection "</I></B></FONT>".
        FEndSection.prepend(QStringLiteral("</B>"));
    }
    if (font.Style.Italic) {
        tag += QStringLiteral("<I>");
        FEndSection.prepend(QStringLiteral("</I>"));
    }
    if (font.Style.StrikeOut) {
        tag += QStringLiteral("<STRIKE>");
        FEndSection.prepend(QStringLiteral("</STRIKE>"));
    }
    if (font.Style.Underline) {
        tag += QStringLiteral("<U>");
        FEndSection.prepend(QStringLiteral("</U>"));
    }
    return tag;
}

QString TRichEditToHtml::ParaStartTag(const TParaKind &kind)
{
    FEndPara = QStringLiteral("</P>");
    QString tag;
    switch (kind.Alignment) {
    case paLeft:
        tag = QStringLiteral("<P ALIGN=\"LEFT\">");
        break;
    case paRight:
        tag = QStringLiteral("<P ALIGN=\"RIGHT\">");
        break;
    case paCenter:
        tag = QStringLiteral("<P ALIGN=\"CENTER\">");
        break;
    case paJustify:
        tag = QStringLiteral("<P ALIGN=\"JUSTIFY\">");
        break;
    }
    if (kind.Bullet) {
        tag.prepend(QStringLiteral("<LI>"));
        // </LI> goes after </P>, closing <LI><P ...> in reverse order.
        FEndPara += QStringLiteral("</LI>");
    }
    return tag;
}

bool TRichEditToHtml::FontsDiffer(const TRichFont &a, const TRichFont &b)
{
    // Sizes count in whole points, as the editor reports them.
    return a.Color != b.Color || a.Style != b.Style || a.Name != b.Name || int(a.Size) != int(b.Size);
}

void TRichEditToHtml::ConvertToHtmlStrings(const TRichText &Value, QStringList &Strings)
{
    Strings.clear();
    // Cleared so that no closing tag left from an earlier conversion is written at the first
    // paragraph change.
    FEndPara.clear();

    Strings.append(FontStartTag(Value.DefaultFont));
    // The default font's closing tags are kept for the very end, and FEndSection is cleared.
    // Without this, the first font change would close the default font, which must stay open until
    // the last line.
    const QString documentEnd = FEndSection;
    TRichFont currentFont = Value.DefaultFont;
    FEndSection.clear();
    // Starts as left-aligned and unbulleted, so a first paragraph of that kind gets no P tag, and
    // FEndPara stays empty until a paragraph of another kind comes.
    TParaKind currentKind;

    for (const TRichParagraph &paragraph : Value.Paragraphs) {
        const TParaKind kind{paragraph.Bullet, paragraph.Alignment};
        QString line;
        for (const TRichRun &run : paragraph.Runs) {
            for (const QChar c : run.Text) {
                // A line break inside a paragraph ends the document line.
                if (c == RichLineBreak) {
                    // The text gathered so far becomes a line of its own: "ab", a break, then "cd"
                    // give "<BR>ab" here and "<BR>cd" at the paragraph's end.
                    Strings.append(QStringLiteral("<BR>") + line);
                    line.clear();
                    continue;
                }
                // Checked per character, so a run without text writes no tags, and neither does a
                // run in the current font. Sizes 10 and 10.5 count as the same font.
                if (FontsDiffer(run.Font, currentFont)) {
                    line += FEndSection;
                    currentFont = run.Font;
                    line += FontStartTag(currentFont);
                }
                if (kind != currentKind) {
                    line += FEndPara;
                    line += ParaStartTag(kind);
                    currentKind = kind;
                }
                line += CharToEntity(c);
            }
        }
        Strings.append(QStringLiteral("<BR>") + line);
    }

    // Closes the last font, then the last paragraph, then the default font; an entry is empty when
    // its tag was never opened.
    Strings.append(FEndSection);
    Strings.append(FEndPara);
    Strings.append(documentEnd);
}

QStringList LongDescriptionHtmlLines(const QString &rtfDescription)
{
    QStringList lines;
    // A new converter per call, because FEndSection and FEndPara carry state between its methods.
    TRichEditToHtml converter;
    converter.ConvertToHtmlStrings(ReadRichText(rtfDescription), lines);
    return lines;
}

QString LongDescriptionHtml(const QString &rtfDescription)
{
    if (IsBlank(rtfDescription))
        return QString();
    QString html;
    for (const QString &line : LongDescriptionHtmlLines(rtfDescription))
        html += line + QLatin1String("\r\n");
    // The lines are joined first so that TrimBlanks works on the whole text; the CR LFs left after
    // trimming then become <br>, putting the fragment on one line.
    html = TrimBlanks(html);
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return html;
}
