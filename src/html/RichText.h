#pragma once

#include "project/Colours.h"
#include "project/FontStyles.h"

#include <QList>
#include <QString>

#include <optional>

// The rich-text document a long description holds: paragraphs of formatted
// runs. RtfReader fills it from an RTF document (or plain text), RtfWriter
// stores it as RTF, TRichEditToHtml turns it into HTML and the description
// editor shows and edits it.

// A line break inside a paragraph (RTF \line), kept in run text. Qt's text
// documents use the same character for soft line breaks.
inline constexpr QChar RichLineBreak = QChar(QChar::LineSeparator);

// Character formatting of a run.
struct TRichFont
{
    QString Name;
    // Points; RTF holds half points, so x.5 values occur.
    double Size = 12;
    // No value: the automatic text colour (the window's text colour).
    std::optional<TColor> Color;
    TFontStyles Style;

    friend bool operator==(const TRichFont &, const TRichFont &) = default;
};

// Text in one font. Text holds no paragraph breaks; line breaks are
// RichLineBreak, tabs are "\t".
struct TRichRun
{
    QString Text;
    TRichFont Font;

    friend bool operator==(const TRichRun &, const TRichRun &) = default;
};

// Paragraph alignment; the first three keep the editor's alignment tags
// (0 left, 1 right, 2 centre).
enum TParaAlignment : int { paLeft, paRight, paCenter, paJustify };

struct TRichParagraph
{
    QList<TRichRun> Runs;
    TParaAlignment Alignment = paLeft;
    // A list item. Numbered lists are read as bullets too: the pages know
    // no other kind.
    bool Bullet = false;

    QString Text() const;
    // Appends text in font, extending the last run when its font is the same.
    void Append(const QString &text, const TRichFont &font);

    friend bool operator==(const TRichParagraph &, const TRichParagraph &) = default;
};

struct TRichText
{
    // What the document starts with: the face, size and colour of its first
    // character, or of its first (empty) paragraph, without styles.
    TRichFont DefaultFont;
    QList<TRichParagraph> Paragraphs;

    bool IsEmpty() const { return Paragraphs.isEmpty(); }
    // The text with "\n" between paragraphs.
    QString PlainText() const;

    friend bool operator==(const TRichText &, const TRichText &) = default;
};

// The font of the description editor, which plain-text descriptions get:
// Tahoma 10 pt, automatic colour.
TRichFont EditorDefaultFont();

// One paragraph per line of text (CR LF, LF or CR end a line; a final line
// break does not start another paragraph), all in EditorDefaultFont.
TRichText RichTextFromPlainText(const QString &text);
