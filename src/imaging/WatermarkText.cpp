#include "imaging/WatermarkText.h"

#include "project/Texts.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <memory>

namespace {

// One line, as the text box on the window holds: line breaks become spaces
// and other control characters are dropped, since markup cannot carry them.
QString SingleLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            line += u' ';
        else if (c == u'\t' || c.unicode() >= 0x20)
            line += c;
    }
    return line;
}

QByteArray Markup(const QString &text, const TWatermarkFont &font)
{
    const QByteArray utf8 = SingleLine(text).toUtf8();
    std::unique_ptr<gchar, decltype(&g_free)> escaped(g_markup_escape_text(utf8.constData(), utf8.size()), g_free);
    QByteArray markup(escaped.get());
    if (font.Underline)
        markup = "<u>" + markup + "</u>";
    if (font.StrikeOut)
        markup = "<s>" + markup + "</s>";
    return markup;
}

// "Family, Bold Italic 24": the comma ends the family list, so a family
// whose name ends in a style word ("Arial Black") keeps its whole name.
QByteArray FontDescription(const TWatermarkFont &font)
{
    QString family = font.Name;
    family.remove(u',');
    if (IsBlank(family))
        family = QStringLiteral("Sans");
    QString description = family + QStringLiteral(",");
    if (font.Bold)
        description += QStringLiteral(" Bold");
    if (font.Italic)
        description += QStringLiteral(" Italic");
    description += QStringLiteral(" %1").arg(qMax(1, font.Size));
    return description.toUtf8();
}

struct TExtents
{
    PangoRectangle Ink{};
    PangoRectangle Logical{};
};

// The same layout the image library makes for its text operation, measured
// with the logical box as well (the library's result is cut to the ink).
TExtents Measure(const QByteArray &markup, const QByteArray &description)
{
    using ContextPtr = std::unique_ptr<PangoContext, decltype(&g_object_unref)>;
    using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
    ContextPtr context(pango_font_map_create_context(pango_cairo_font_map_get_default()), g_object_unref);
    pango_cairo_context_set_resolution(context.get(), WatermarkDpi);
    LayoutPtr layout(pango_layout_new(context.get()), g_object_unref);
    pango_layout_set_markup(layout.get(), markup.constData(), -1);
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> fontDescription(
        pango_font_description_from_string(description.constData()), pango_font_description_free);
    pango_layout_set_font_description(layout.get(), fontDescription.get());
    TExtents extents;
    pango_layout_get_pixel_extents(layout.get(), &extents.Ink, &extents.Logical);
    return extents;
}

} // namespace

TWatermarkText LayoutWatermarkText(const QString &text, const TWatermarkFont &font)
{
    const QByteArray markup = Markup(text, font);
    const QByteArray description = FontDescription(font);
    const TExtents extents = Measure(markup, description);

    TWatermarkText result;
    result.Width = qMax(0, extents.Logical.width);
    result.Height = qMax(0, extents.Logical.height);
    if (extents.Ink.width <= 0 || extents.Ink.height <= 0)
        return result;

    vips::VImage ink = vips::VImage::text(
        markup.constData(), vips::VImage::option()->set("font", description.constData())->set("dpi", WatermarkDpi));
    result.InkX = ink.xoffset() - extents.Logical.x;
    result.InkY = ink.yoffset() - extents.Logical.y;
    result.Ink = ink;
    return result;
}
