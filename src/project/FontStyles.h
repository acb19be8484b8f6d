#pragma once

// A set of font styles, and its stored number: bold 8, italic 4,
// underline 2, strike-out 1.
struct TFontStyles
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const TFontStyles &, const TFontStyles &) = default;
};

int StyleSetToCode(const TFontStyles &styles);
TFontStyles StyleCodeToSet(int code);
