#pragma once

#include "html/RichText.h"

class QTextDocument;

// The long description editor shows a rich-text document in a QTextDocument;
// these carry it across, both ways. One paragraph is one block: its runs
// become fragments with their font (face, size, colour or the automatic
// one, bold, italic, underline, strike-out), its alignment the block's, and
// neighbouring bullet paragraphs one disc list. Line breaks inside a
// paragraph are U+2028 on both sides.

// Replaces the document's content; its default font becomes the rich
// text's.
void RichTextToDocument(const TRichText &text, QTextDocument &document);

// The document as rich text: every block a paragraph (an empty document is
// one empty paragraph, as the editor shows it), embedded objects left out.
// The default font is that of the first character (or, with no text, of the
// first block), without styles, as the RTF reader gives it, so writing the
// result as RTF and reading it back gives the same rich text.
TRichText RichTextFromDocument(const QTextDocument &document);
