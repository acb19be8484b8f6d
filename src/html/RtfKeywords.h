#pragma once

#include <QHash>
#include <QString>

// The RTF control words the reader acts on. Every other word is read and
// passed over; an unknown destination ("\*") is skipped whole.
enum class Kw {
    // character formatting
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    StrikeDouble,
    FontSize,
    ColorIndex,
    Font,
    Hidden,
    // document
    DefaultFont,
    AnsiCodePage,
    Ansi,
    OtherCharset,
    Uc,
    Unicode,
    Bin,
    // font and colour tables
    Charset,
    CodePage,
    Red,
    Green,
    Blue,
    // paragraphs
    Par,
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    ListIndex,
    // special characters
    Line,
    Tab,
    Cell,
    Row,
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    // destinations
    FontTableDest,
    ColorTableDest,
    ListTextDest,
    PnDest,
    SkipDest,
};

// The control words by their text ("b", "fonttbl", ...).
const QHash<QString, Kw> &RtfKeywords();
