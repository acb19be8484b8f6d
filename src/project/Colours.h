#pragma once

#include <QString>

#include <cstdint>

// Colours as the project stores them: "#RRGGBB" text, and the numeric value
// the image operations and the window work with.

// A colour value: red in bits 0-7, green 8-15, blue 16-23.
using TColor = std::uint32_t;

// "#RRGGBB", upper-case hex.
QString ColorToHtml(TColor color);
// Reads the three hex pairs after the first "#" (or from the start when there
// is none). Throws EConvertError on text that is not hexadecimal.
TColor HtmlToColor(const QString &text);

// Red, green and blue (0-255) of a colour value.
inline int RedOf(TColor c)
{
    return int(c & 0xFF);
}
inline int GreenOf(TColor c)
{
    return int((c >> 8) & 0xFF);
}
inline int BlueOf(TColor c)
{
    return int((c >> 16) & 0xFF);
}
