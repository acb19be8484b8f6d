/*
 * Converts between the program's TRichText paragraphs and a QTextDocument in both directions.
 * RichTextToDocument clears the document and rebuilds it in one edit block: one text block per
 * paragraph with its alignment, and its runs as formatted fragments. Consecutive bullet paragraphs
 * are joined in one disc list. RichTextFromDocument walks the blocks and fragments back into
 * paragraphs and runs. It reads any format property a fragment lacks from the document's default
 * font and takes the text's default font from the first non-empty run.
 */
#include "app/editor/RichTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

QTextCharFormat CharFormatOf(const TRichFont &font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.Name});
    format.setFontPointSize(font.Size);
    format.setFontWeight(font.Style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Style.Italic);
    format.setFontUnderline(font.Style.Underline);
    format.setFontStrikeOut(font.Style.StrikeOut);
    // Without a colour of its own, the run gets no foreground of its own.
    if (font.Color)
        format.setForeground(QColor(RedOf(*font.Color), GreenOf(*font.Color), BlueOf(*font.Color)));
    return format;
}

TRichFont FontOf(const QTextCharFormat &format, const QFont &fallback)
{
    TRichFont font;
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    font.Name = families.isEmpty() ? fallback.family() : families.constFirst();
    // A missing size, or one of 0 or less, falls back to the default font's size.
    font.Size = format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0 ? format.fontPointSize()
                                                                                             : fallback.pointSizeF();
    // Pasted text may be semi-bold; the pages know bold or not.
    font.Style.Bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                                  : fallback.weight() >= QFont::DemiBold;
    font.Style.Italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : fallback.italic();
    // Either underline property counts as set; fontUnderline then reads whichever is there.
    font.Style.Underline =
        format.hasProperty(QTextFormat::FontUnderline) || format.hasProperty(QTextFormat::TextUnderlineStyle)
            ? format.fontUnderline()
            : fallback.underline();
    font.Style.StrikeOut =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : fallback.strikeOut();
    const QBrush brush = format.foreground();
    if (brush.style() != Qt::NoBrush) {
        const QColor colour = brush.color();
        // Packed with red in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
        font.Color = TColor(colour.red()) | TColor(colour.green()) << 8 | TColor(colour.blue()) << 16;
    }
    return font;
}

Qt::Alignment AlignmentOf(TParaAlignment alignment)
{
    switch (alignment) {
    case paRight:
        return Qt::AlignRight;
    case paCenter:
        return Qt::AlignHCenter;
    case paJustify:
        return Qt::AlignJustify;
    case paLeft:
        break;
    }
    return Qt::AlignLeft;
}

TParaAlignment ParaAlignmentOf(Qt::Alignment alignment)
{
    // Only the horizontal bits count; any other value, such as leading, trailing or a combination
    // of bits, becomes paLeft.
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        return paRight;
    case Qt::AlignHCenter:
        return paCenter;
    case Qt::AlignJustify:
        return paJustify;
    default:
        return paLeft;
    }
}

TRichFont WithoutStyles(TRichFont font)
{
    font.Style = TFontStyles();
    return font;
}

} // namespace

void RichTextToDocument(const TRichText &text, QTextDocument &document)
{
    document.clear();
    QFont defaultFont(text.DefaultFont.Name);
    // A default size of 0 or less becomes 10 points.
    defaultFont.setPointSizeF(text.DefaultFont.Size > 0 ? text.DefaultFont.Size : 10);
    document.setDefaultFont(defaultFont);

    QTextCursor cursor(&document);
    // One edit block makes the whole load a single undo step.
    cursor.beginEditBlock();
    QTextList *list = nullptr;
    bool first = true;
    for (const TRichParagraph &paragraph : text.Paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(AlignmentOf(paragraph.Alignment));
        // An empty paragraph keeps the font it was written in for what is
        // typed into it.
        const QTextCharFormat blockChars =
            CharFormatOf(paragraph.Runs.isEmpty() ? text.DefaultFont : paragraph.Runs.constFirst().Font);
        // clear leaves one empty block, which the first paragraph formats instead of inserting
        // another.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(block, blockChars);
        }
        // A bullet paragraph joins the list of the paragraph just before it, or starts a new disc
        // list. Any other paragraph ends the run, so the next bullet starts a fresh list.
        if (paragraph.Bullet) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        for (const TRichRun &run : paragraph.Runs)
            cursor.insertText(run.Text, CharFormatOf(run.Font));
        // After the runs, the cursor's format goes back to the paragraph's font.
        cursor.setCharFormat(blockChars);
    }
    // With no paragraphs, the single empty block still gets the default font.
    if (first)
        cursor.setBlockCharFormat(CharFormatOf(text.DefaultFont));
    cursor.endEditBlock();
    document.setModified(false);
}

TRichText RichTextFromDocument(const QTextDocument &document)
{
    TRichText text;
    const QFont fallback = document.defaultFont();
    bool defaultSet = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TRichParagraph paragraph;
        paragraph.Alignment = ParaAlignmentOf(block.blockFormat().alignment());
        // Every block becomes a paragraph, an empty one too, so blank lines are kept when the text
        // is converted back.
        paragraph.Bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString runText = fragment.text();
            // Pictures and other objects pasted in have no place in the text.
            runText.remove(QChar::ObjectReplacementCharacter);
            const TRichFont font = FontOf(fragment.charFormat(), fallback);
            if (!defaultSet && !runText.isEmpty()) {
                // The default font is the first non-empty run's font, with its styles dropped.
                text.DefaultFont = WithoutStyles(font);
                defaultSet = true;
            }
            paragraph.Append(runText, font);
        }
        text.Paragraphs.append(paragraph);
    }
    if (!defaultSet)
        text.DefaultFont = WithoutStyles(FontOf(document.begin().charFormat(), fallback));
    return text;
}
