#pragma once

#include "html/RichText.h"

#include <QString>

// Writes a rich-text document as RTF that RtfReader and other RTF readers
// (WordPad, Word, LibreOffice) load: font and colour tables, one \pard
// paragraph per paragraph with its alignment, bullets in the \pntext / \pn
// form, and every character beyond ASCII as \uN with "?" as the fallback.
// The result is 7-bit text, as the project file stores it byte-wise.
//
// Reading the result gives back an equal document when the document's
// default font is the font of its first character (as RtfReader makes it)
// and no two neighbouring runs share a font.
QString WriteRtf(const TRichText &document);
