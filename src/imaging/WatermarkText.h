#pragma once

#include <vips/vips8>

#include <QString>

#include <optional>

// A text watermark laid out in its font: the size of its line box (advance
// width by ascent plus descent, like the box a text background fills) and
// the rendered glyphs as 8-bit coverage, placed inside that box.
struct TWatermarkText
{
    int Width = 0;
    int Height = 0;
    // Empty when nothing is inked (an empty text, only spaces).
    std::optional<vips::VImage> Ink;
    int InkX = 0;
    int InkY = 0;
};

struct TWatermarkFont
{
    QString Name;
    int Size = 0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// Sizes in points become pixels at this resolution, the screen resolution
// the font dialog's sizes assume.
inline constexpr int WatermarkDpi = 96;

// Lays the text out on one line. Throws vips::VError when rendering fails.
TWatermarkText LayoutWatermarkText(const QString &text, const TWatermarkFont &font);

// The family the text is really drawn in: fontconfig puts another family in
// place of one that is not installed (Verdana, Tahoma) without a word, so
// the window shows this one. Empty when no font at all can be loaded.
QString DrawnFontFamily(const TWatermarkFont &font);
