#include "html/ModernPages.h"

#include "html/PageFormat.h"
#include "html/SlideShow.h"

#include <algorithm>
#include <cstdlib>

int NarrowScreenWidth(const TProject &p)
{
    // A thumbnail cell: the picture with its shadow, padding and spacing.
    const int shadow =
        p.DropShadow ? 2 * p.DropShadowSize + std::max(std::abs(p.DropShadowX), std::abs(p.DropShadowY)) : 0;
    const int cell = p.ThumbWidth + shadow + 2 * p.Cellpadding + p.Cellspacing;
    int table = std::max(1, p.TableCols) * cell + p.Cellspacing;
    if (!p.TableAutoWidth && p.PixelsRadio)
        table = std::max(table, p.TableWidthPx);
    // The frame's spacing and border, the page margins.
    table += 2 * 4 + 2 * p.TableBorder + p.MarginLeft + p.MarginRight;
    const int navigation = 5 * std::max(p.thNavCellWidth, p.imNavCellWidth) + p.MarginLeft + p.MarginRight;
    return std::clamp(std::max(table, navigation) + 16, 320, 4000);
}

QStringList FitPagesCss(const TProject &project)
{
    if (!project.FitPages)
        return {};
    QStringList lines;
    lines << QStringLiteral("img { max-width: 100%; height: auto; }") << QStringLiteral("table { max-width: 100%; }")
          << QStringLiteral("td, h1, h2, h3, h4, h5, h6, p, div { overflow-wrap: anywhere; }");
    // Narrower than the table: each thumbnail row flows into as many columns
    // as fit, the fixed widths of cells and of the frame give way, and the
    // invisible fillers of a last page take no room.
    lines << FormatLine("@media (max-width: %dpx) { td[width] { width: auto; } .btable[width] { width: auto; } "
                        ".btable table, .btable table tbody, .btable table tr { display: block; text-align: center; } "
                        ".btable table td { display: inline-block; vertical-align: top; } "
                        ".btable table td[colspan] { display: block; } "
                        ".btable table td:has(> img[style*=\"hidden\"]) { display: none; } }",
                        {NarrowScreenWidth(project)});
    lines << QStringLiteral("@media (pointer: coarse) { a, select { min-width: 44px; min-height: 44px; "
                            "box-sizing: border-box; } a { display: inline-flex; align-items: center; "
                            "justify-content: center; } }");
    return lines;
}

namespace {

// The start of the key handler: a key with a modifier, or one typed into a
// form field, is left to the browser.
const char *const KeyHandlerStart =
    "<script>document.addEventListener(\"keydown\",function(e){var t=e.target,n=t&&t.tagName;"
    "if(e.altKey||e.ctrlKey||e.metaKey||e.shiftKey||(t&&t.isContentEditable)||"
    "n==\"INPUT\"||n==\"TEXTAREA\"||n==\"SELECT\"||n==\"BUTTON\")return;";

QString Quoted(const QString &text)
{
    return u'"' + JavaScriptEscape(text) + u'"';
}

} // namespace

QString KeyboardPagingScript(const TProject &project, const TPagingKeys &keys)
{
    if (!project.KeyboardPaging)
        return {};
    return QString::fromLatin1(KeyHandlerStart) + QStringLiteral("var go={\"ArrowLeft\":") + Quoted(keys.Previous) +
           QStringLiteral(",\"ArrowRight\":") + Quoted(keys.Next) + QStringLiteral(",\"Home\":") + Quoted(keys.First) +
           QStringLiteral(",\"End\":") + Quoted(keys.Last) + QStringLiteral(",\"Escape\":") + Quoted(keys.Gallery) +
           QStringLiteral("}[e.key];if(go){e.preventDefault();location.href=go;}});</script>");
}

QString SlideShowPagingScript(const TProject &project)
{
    if (!project.KeyboardPaging)
        return {};
    return QString::fromLatin1(KeyHandlerStart) +
           QStringLiteral("var f={\"ArrowLeft\":slidePrev,\"ArrowRight\":slideNext,\"Home\":slideFirst,"
                          "\"End\":slideLast}[e.key];if(f){e.preventDefault();f();}});</script>");
}

QString ThumbImageAttributes(const TProject &project)
{
    return project.ModernImages ? QStringLiteral(" loading=\"lazy\" decoding=\"async\"") : QString();
}

QString MainImageAttributes(const TProject &project)
{
    return project.ModernImages ? QStringLiteral(" decoding=\"async\"") : QString();
}
