#pragma once

#include "html/RichText.h"

#include <QString>

// Reading rich text as RTF editors write it (WordPad, Word, LibreOffice,
// TextEdit): fonts, colours, bold/italic/underline/strike-out, sizes,
// alignment, bullets and list paragraphs, code-page and Unicode text.
// Pictures, headers, footers, style sheets and other destinations are
// skipped.

// True when text is an RTF document (starts with "{\rtf").
bool IsRtf(const QString &text);

// Never fails: truncated, unbalanced or garbage input gives whatever text
// could be read before the damage, and nesting is bounded. wellFormed, when
// given, tells whether the document's group closed at the end of the text
// (false for a truncated document, or one that closes early with text after
// it, whose reading lost some of the text).
TRichText ReadRtf(const QString &rtf, bool *wellFormed = nullptr);

// An RTF document is parsed; any other text is plain text, one paragraph per
// line (RichTextFromPlainText).
TRichText ReadRichText(const QString &text);
