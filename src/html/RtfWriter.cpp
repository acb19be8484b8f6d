#include "html/RtfWriter.h"

#include <QList>

#include <algorithm>

namespace {

// Font names go between a control word and ";": braces and backslashes are
// escaped, the terminator cannot be and is dropped.
QString EscapeFontName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u';' || u < 0x20)
            continue;
        if (u == u'\\' || u == u'{' || u == u'}')
            out += u'\\';
        if (u >= 0x80)
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        else
            out += c;
    }
    return out;
}

QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tested before the other cases, so a line break is written as \line whatever its code
        // would match below.
        if (c == RichLineBreak) {
            // The trailing space ends the control word: without it "\line" followed by "a" would
            // read back as the unknown word \linea.
            out += QStringLiteral("\\line ");
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u < 0x20) {
            // Control characters have no place in a run.
        } else if (u < 0x80) {
            out += c;
        } else {
            // \uN takes a signed 16-bit number; surrogate pairs are written
            // as their two halves.
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

int HalfPoints(double size)
{
    // Rounds to the nearest half point with a floor of 1: 10.3 gives 21 (\fs21), and 0 gives 1
    // rather than a zero size.
    return std::max(1, int(size * 2 + 0.5));
}

} // namespace

QString WriteRtf(const TRichText &document)
{
    // Index 0 is the default font's name, which is what \deff0 in the header refers to. A font's
    // number is its index in this list.
    QStringList fonts{document.DefaultFont.Name};
    QList<TColor> colors;
    bool bullets = false;
    // Each name and colour is added once; later lookups by indexOf rely on that.
    auto noteFont = [&](const TRichFont &font) {
        if (!fonts.contains(font.Name))
            fonts.append(font.Name);
        if (font.Color && !colors.contains(*font.Color))
            colors.append(*font.Color);
    };
    noteFont(document.DefaultFont);
    for (const TRichParagraph &paragraph : document.Paragraphs) {
        bullets = bullets || paragraph.Bullet;
        for (const TRichRun &run : paragraph.Runs)
            noteFont(run.Font);
    }
    // The bullet sign is drawn in the Symbol font, after the document's own.
    const qsizetype symbolFont = fonts.size();

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(EscapeFontName(fonts.at(i)));
    if (bullets)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset2 Symbol;}").arg(symbolFont);
    // The colour table opens with an empty entry, so colours are numbered from 1 and \cf0 stays
    // the reader's automatic colour.
    rtf += QStringLiteral("}\r\n{\\colortbl ;");
    for (const TColor color : colors)
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(RedOf(color)).arg(GreenOf(color)).arg(BlueOf(color));
    rtf += QStringLiteral("}\r\n\\viewkind4\\uc1");

    auto fontCommands = [&](const TRichFont &font) -> QString {
        // \plain resets every character property first, so a style that a run turns off needs no
        // \b0 or \i0. indexOf always finds the name, because the first pass collected all of them.
        QString out = QStringLiteral("\\plain\\f%1\\fs%2").arg(fonts.indexOf(font.Name)).arg(HalfPoints(font.Size));
        if (font.Color)
            out += QStringLiteral("\\cf%1").arg(colors.indexOf(*font.Color) + 1);
        if (font.Style.Bold)
            out += QStringLiteral("\\b");
        if (font.Style.Italic)
            out += QStringLiteral("\\i");
        if (font.Style.Underline)
            out += QStringLiteral("\\ul");
        if (font.Style.StrikeOut)
            out += QStringLiteral("\\strike");
        return out + u' ';
    };

    // The default font comes first, so that an empty first paragraph (or an
    // empty document) reads back with it.
    rtf += fontCommands(document.DefaultFont);
    // Tracks the last font written; the default font's commands were just emitted, so it starts as
    // that font.
    TRichFont current = document.DefaultFont;
    for (const TRichParagraph &paragraph : document.Paragraphs) {
        rtf += QStringLiteral("\\pard");
        switch (paragraph.Alignment) {
        case paLeft:
            break;
        case paRight:
            rtf += QStringLiteral("\\qr");
            break;
        case paCenter:
            rtf += QStringLiteral("\\qc");
            break;
        case paJustify:
            rtf += QStringLiteral("\\qj");
            break;
        }
        if (paragraph.Bullet) {
            // The \pntext group carries the marker byte and a tab in the Symbol font for readers
            // that show it as text. The ignorable \pn destination describes the bullet to readers
            // that number paragraphs. \fi-360\li720 gives the hanging indent.
            rtf += QStringLiteral("{\\pntext\\f%1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'B7}}"
                                  "\\fi-360\\li720")
                       .arg(symbolFont);
        }
        // Ends the last control word (\pard, an alignment word or \li720) so the first character
        // of text is not read as part of it.
        rtf += u' ';
        for (const TRichRun &run : paragraph.Runs) {
            // Font commands are repeated only when the font changes, so neighbouring runs with
            // equal fonts merge when read back.
            if (run.Font != current) {
                rtf += fontCommands(run.Font);
                current = run.Font;
            }
            rtf += EscapeText(run.Text);
        }
        // Every paragraph, the last one included, ends with \par.
        rtf += QStringLiteral("\\par\r\n");
    }
    rtf += QStringLiteral("}\r\n");
    return rtf;
}
