/*
 * Builds and reads the rich-text model: Append merges text in the same font into the last run,
 * Text and PlainText join runs and paragraphs, and RichTextFromPlainText makes one paragraph per
 * text line in the editor font.
 */
#include "html/RichText.h"

QString TRichParagraph::Text() const
{
    QString text;
    for (const TRichRun &run : Runs)
        text += run.Text;
    return text;
}

void TRichParagraph::Append(const QString &text, const TRichFont &font)
{
    // Empty text adds no run, so an empty line yields a paragraph with no runs.
    if (text.isEmpty())
        return;
    if (!Runs.isEmpty() && Runs.last().Font == font)
        Runs.last().Text += text;
    else
        Runs.append(TRichRun{text, font});
}

QString TRichText::PlainText() const
{
    QStringList lines;
    lines.reserve(Paragraphs.size());
    for (const TRichParagraph &paragraph : Paragraphs)
        lines.append(paragraph.Text());
    return lines.join(u'\n');
}

TRichFont EditorDefaultFont()
{
    TRichFont font;
    font.Name = QStringLiteral("Tahoma");
    font.Size = 10;
    return font;
}

TRichText RichTextFromPlainText(const QString &text)
{
    TRichText document;
    document.DefaultFont = EditorDefaultFont();
    QString normalized = text;
    // CR LF is replaced before lone CR, or it would become two breaks. Example: "a\r\nb\r\n"
    // becomes "a\nb\n", which splits into "a", "b" and "", and the last entry is dropped.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    // Empty text gives a document without paragraphs, so IsEmpty is true.
    if (normalized.isEmpty())
        return document;
    QStringList lines = normalized.split(u'\n');
    // The size check keeps "\n" alone as one empty paragraph rather than none.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        TRichParagraph paragraph;
        paragraph.Append(line, document.DefaultFont);
        document.Paragraphs.append(paragraph);
    }
    return document;
}
