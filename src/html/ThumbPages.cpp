/*
 * Writes the thumbnail index pages of a gallery. BuildThumbPages makes one TThumbPageWriter, gives
 * it the navigation picture names when the bars use pictures, and then asks it for pages 1, 2, …
 * in turn, writing each page's lines before building the next. The writer's fNext cursor carries
 * the next file index from one page to the next, so each page takes the next rows × cols files.
 * Pages must therefore be built in ascending order on the same writer. A cancel check runs before
 * every table cell and abandons the page mid-way.
 */
#include "html/ThumbPages.h"

#include "html/ModernPages.h"
#include "html/NavImages.h"
#include "html/OutputNames.h"
#include "html/PageFormat.h"
#include "html/PageHead.h"
#include "html/ThumbText.h"
#include "html/Utils.h"
#include "project/Texts.h"

#include <algorithm>

namespace {

// Everything one run of the stage shares between its pages.
class TThumbPageWriter
{
public:
    // fCancelled keeps only a reference, so the function passed in must outlive the writer. An
    // unknown LinksTarget value falls back to the first target name.
    TThumbPageWriter(const TProject &project, const TGalleryOutputs &outputs, const std::function<bool()> &cancelled)
        : fProject(project)
        , fOutputs(outputs)
        , fCancelled(cancelled)
        , fPageCount(GalleryPageCount(project))
        , fPageNames(ImagePageNames(project, outputs))
        , fTarget(LinksTargetNames().value(project.LinksTarget, LinksTargetNames().value(0)))
    {}

    int PageCount() const { return fPageCount; }

    // The order is first, previous, next, last, matching the button numbers 0–3 in ThumbNavBar.
    // Until this is called, every picture name is empty.
    void SetNavImages(const QStringList &names) { fNavImages = names; }

    // The lines of page p, or false when the build was cancelled meanwhile.
    bool BuildPage(int page, QStringList &lines);

private:
    QString ThumbNavBar(int page) const;
    QString JumpMenuHtml(int page) const;
    // A link to thumbnail page n, as an attribute value.
    QString PageHref(int n) const { return EncodeEntities(UrlPathName(ThumbPageName(fProject, n))); }
    QString ThumbSource(int index) const;
    // The first setting that applies wins: a media file links to its own copy when thLinkToVideos
    // is set, then any file links to its output image when thLinkToImages is set, and otherwise it
    // links to its image page. An index with no page name gives an empty link.
    QString LinkOf(int index) const;

    const TProject &fProject;
    const TGalleryOutputs &fOutputs;
    const std::function<bool()> &fCancelled;
    const int fPageCount;
    const QStringList fPageNames;
    const QString fTarget;
    QStringList fNavImages; // first, previous, next, last
    int fNext = 0;          // the file index of the next thumbnail cell
};

QString TThumbPageWriter::ThumbSource(int index) const
{
    return EncodeEntities(ThumbRef(fProject, fOutputs.Entry(index).ThumbName, false));
}

QString TThumbPageWriter::LinkOf(int index) const
{
    if (fProject.thLinkToVideos && fProject.IsMediaFile(index))
        return EncodeEntities(UrlEncodeName(FileNameOf(fProject.FilesList[size_t(index)].FileName)));
    if (fProject.thLinkToImages) {
        // A movie's direct image link addresses its frame in the images
        // folder like any picture: that is the file the build writes.
        return EncodeEntities(ImageRef(fProject, fOutputs.Entry(index).ImageName, true));
    }
    return EncodeEntities(UrlPathName(fPageNames.value(index)));
}

// Page 1 is addressed by its real name, and pages 2 onward by "page" + number + HTMLExt. For
// example, on page 3 of 4 the select lists four options and marks the third as selected. Choosing
// an option opens its value in the links-target window.
QString TThumbPageWriter::JumpMenuHtml(int page) const
{
    if (!fProject.JumpMenu)
        return QString();
    const QString pageText = HtmlEscape(fProject.thPageText);
    QString menu =
        FormatLine("<select name=\"select\" onChange=\"window.open(this.options[this.selectedIndex].value,'%s')\">%s",
                   {fTarget, HtmlEscape(fProject.thJumpToText)});
    menu += QStringLiteral("<option value=\"") + PageHref(1) + u'"';
    if (page == 1)
        menu += QStringLiteral(" selected");
    menu += FormatLine(">%s 1</option>", {pageText});
    for (int n = 2; n <= fPageCount; ++n) {
        const char *templ = n == page ? "<option value=\"page%d%s\" selected>%s %d</option>"
                                      : "<option value=\"page%d%s\">%s %d</option>";
        menu += FormatLine(templ, {n, EncodeEntities(UrlPathName(fProject.HTMLExt)), pageText, n});
    }
    menu += QStringLiteral("</select>");
    return menu;
}

// With a single page, the table has no cells. Otherwise it always has five cells of
// thNavCellWidth: first, previous, jump menu, next, last. A button that cannot apply becomes an
// empty cell, which keeps the menu in the middle.
QString TThumbPageWriter::ThumbNavBar(int page) const
{
    QString bar = QStringLiteral("<table width=\"100%\" border=\"0\" align=\"center\"><tr align=\"center\">");
    if (fPageCount > 1) {
        const int width = fProject.thNavCellWidth;
        const QString texts[] = {HtmlEscape(fProject.thFirstText), HtmlEscape(fProject.thPreviousText),
                                 HtmlEscape(fProject.thNextText), HtmlEscape(fProject.thLastText)};
        // Target page 1 is linked through IndexFile and any other through "page" + number. The
        // button's text is either the link's text or the alt text of its picture.
        auto link = [&](int button, int target) {
            const char *templ;
            if (fProject.thTextLinks)
                templ = target == 1 ? "<td width=\"%d\"><a href=\"%s%s\">%s</a></td>"
                                    : "<td width=\"%d\"><a href=\"page%d%s\">%s</a></td>";
            else
                templ = target == 1 ? "<td width=\"%d\"><a href=\"%s%s\"><img src=\"%s\" alt=\"%s\"></a></td>"
                                    : "<td width=\"%d\"><a href=\"page%d%s\"><img src=\"%s\" alt=\"%s\"></a></td>";
            const TFormatArg first =
                target == 1 ? TFormatArg(EncodeEntities(UrlPathName(fProject.IndexFile))) : TFormatArg(target);
            const QString ext = EncodeEntities(UrlPathName(fProject.HTMLExt));
            if (fProject.thTextLinks)
                return FormatLine(templ, {width, first, ext, texts[button]});
            return FormatLine(
                templ, {width, first, ext, EncodeEntities(UrlPathName(fNavImages.value(button))), texts[button]});
        };
        const QString empty = FormatLine("<td width=\"%d\"></td>", {width});
        // For example, on page 2 of 3 both "first" and "previous" lead to the index file. On page
        // 1 both cells are empty.
        bar += page > 1 ? link(0, 1) : empty;
        bar += page > 1 ? link(1, page - 1) : empty;
        bar += FormatLine("<td width=\"%d\">%s</td>", {width, JumpMenuHtml(page)});
        bar += page < fPageCount ? link(2, page + 1) : empty;
        bar += page < fPageCount ? link(3, fPageCount) : empty;
    }
    bar += QStringLiteral("</tr></table>");
    return bar;
}

bool TThumbPageWriter::BuildPage(int page, QStringList &lines)
{
    const TProject &p = fProject;
    // Values below one are clamped to one, as GalleryPageCount does, so that a page holds exactly
    // as many cells as the page count assumes.
    const int cols = std::max(1, p.TableCols);
    const int rows = std::max(1, p.TableRows);
    const int fileCount = int(p.FilesList.size());
    const bool navTop = p.thNavPos == npTop || p.thNavPos == npBoth;
    const bool navBottom = p.thNavPos == npBottom || p.thNavPos == npBoth;
    const bool captions = IsThumbTextShown(p.ThumbDescription);
    const bool alt = IsThumbTextShown(p.ThumbALT);

    // An index page is named as its table caption names it ("Page 2").
    const QString pageWord = IsBlank(p.thPageText) ? QStringLiteral("Page") : TrimBlanks(p.thPageText);
    lines = PageHead(p, TPageKind::Thumb, pageWord + u' ' + QString::number(page));
    AppendPageHeader(lines, p, TPageKind::Thumb);
    lines << QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    lines << TableAlignmentLine(p);
    lines << QStringLiteral("<table><tr><td>");
    AppendTopTitle(lines, p, TPageKind::Thumb);
    if (p.TableAutoWidth)
        lines << QStringLiteral(
            "<table align=\"center\" class=\"btable\" cellspacing=\"4\" cellpadding=\"0\"><tr><td>");
    else if (p.PixelsRadio)
        lines << FormatLine(
            "<table align=\"center\" width=\"%d\" class=\"btable\" cellspacing=\"4\" cellpadding=\"0\"><tr><td>",
            {p.TableWidthPx});
    else
        lines << FormatLine(
            "<table align=\"center\" width=\"%d%%\" class=\"btable\" cellspacing=\"4\" cellpadding=\"0\"><tr><td>",
            {p.TableWidthPer});
    lines << FormatLine("<table width=\"100%%\" align=\"center\" cellspacing=\"%d\" cellpadding=\"%d\">",
                        {p.Cellspacing, p.Cellpadding});
    if (p.ShowTableCaption)
        lines << FormatLine("<tr><td class=\"tableheader\" colspan=\"%d\" align=\"center\"><b>%s %d / %d</b></td></tr>",
                            {cols, HtmlEscape(p.thPageText), page, fPageCount});
    if (navTop) {
        lines << FormatLine("<tr><td colspan=\"%d\" align=\"center\">", {cols});
        lines << ThumbNavBar(page);
        lines << QStringLiteral("</td></tr>");
    }

    // ModernImages: the attributes go in before the end of the image tag.
    const QString imageAttributes = ThumbImageAttributes(p);
    // Inserts the extra attributes just before end. Every caller passes exactly the ending of its
    // own line, so the attributes land inside the img tag.
    auto WithImageAttributes = [&](QString line, const QString &end) {
        line.insert(line.size() - end.size(), imageAttributes);
        return line;
    };
    for (int row = 0; row < rows; ++row) {
        // The row's first file index is kept so that the caption row below describes the same
        // files as the thumbnails above it.
        const int rowStart = fNext;
        lines << QStringLiteral("<tr align=\"center\" valign=\"middle\">");
        for (int col = 0; col < cols; ++col) {
            // A cancel leaves lines only partly built and fNext already advanced, so this writer
            // cannot be used to finish the page.
            if (fCancelled && fCancelled())
                return false;
            // When reached through BuildThumbPages, fileCount is at least 1 here, because an empty
            // file list gives zero pages. That keeps last at a valid index.
            if (fNext >= fileCount) {
                // An invisible copy of the last thumbnail keeps the cells of
                // a partly filled last page the size of the others.
                const int last = fileCount - 1;
                lines << WithImageAttributes(
                    FormatLine("<td><img style=\"visibility:hidden\" src=\"%s\" width=\"%s\" height=\"%s\" "
                               "border=\"0\"></td>",
                               {ThumbSource(last), fOutputs.Entry(last).ThumbWidth, fOutputs.Entry(last).ThumbHeight}),
                    QStringLiteral("></td>"));
                continue;
            }
            // This is the only place the cursor advances: one step per real thumbnail, never for
            // filler cells.
            const int k = fNext++;
            lines << FormatLine("<td><a href=\"%s\" target=\"%s\">", {LinkOf(k), fTarget});
            if (alt)
                lines << WithImageAttributes(
                    FormatLine("<img src=\"%s\" width=\"%s\" height=\"%s\" border=\"0\" align=\"middle\" "
                               "alt=\"%s\"></a></td>",
                               {ThumbSource(k), fOutputs.Entry(k).ThumbWidth, fOutputs.Entry(k).ThumbHeight,
                                GetThumbTextHtml(p, fOutputs, k, p.ThumbALT)}),
                    QStringLiteral("></a></td>"));
            else
                lines << WithImageAttributes(
                    FormatLine("<img src=\"%s\" width=\"%s\" height=\"%s\" border=\"0\" align=\"middle\"></a></td>",
                               {ThumbSource(k), fOutputs.Entry(k).ThumbWidth, fOutputs.Entry(k).ThumbHeight}),
                    QStringLiteral("></a></td>"));
        }
        lines << QStringLiteral("</tr>");
        if (captions) {
            lines << QStringLiteral("<tr>");
            for (int col = 0; col < cols; ++col) {
                const int j = rowStart + col;
                if (j >= fileCount)
                    lines << QStringLiteral("<td>&nbsp;</td>");
                else
                    lines << FormatLine("<td class=\"tableheader\" align=\"center\">%s</td>",
                                        {GetThumbTextHtml(p, fOutputs, j, p.ThumbDescription)});
            }
            lines << QStringLiteral("</tr>");
        }
    }

    // This row is written even when the bottom bar is off. It then stays empty and only closes the
    // thumbnail table.
    lines << FormatLine("<tr><td colspan=\"%d\" align=\"center\">", {cols});
    if (navBottom)
        lines << ThumbNavBar(page);
    lines << QStringLiteral("</td></tr></table>");
    lines << QStringLiteral("</td></tr>");
    lines << QStringLiteral("</table></td></tr>");
    lines << QStringLiteral("<tr><td align=\"center\">");
    lines << BottomTitleLine(p, TPageKind::Thumb);
    lines << QStringLiteral("</td></tr>");
    lines << QStringLiteral("</table></td></tr>");
    lines << QStringLiteral("</table>");
    AppendPageFooter(lines, p, TPageKind::Thumb);
    lines << QStringLiteral("</body></html>");
    return true;
}

} // namespace

int GalleryPageCount(const TProject &project)
{
    // The product is taken in 64 bits so that large column and row counts cannot overflow. The
    // division then rounds up. For example, 25 files in 4 × 3 tables give (25 + 11) / 12 = 3
    // pages, and no files give 0 pages.
    const qint64 perPage = qint64(std::max(1, project.TableCols)) * std::max(1, project.TableRows);
    const qint64 files = qint64(project.FilesList.size());
    return int((files + perPage - 1) / perPage);
}

bool BuildThumbPages(const TProject &project, const TGalleryOutputs &outputs, const TPageProgress &progress,
                     const std::function<bool()> &cancelled)
{
    TThumbPageWriter writer(project, outputs, cancelled);
    const int pageCount = writer.PageCount();

    // The pictures are needed only when the bars show images and there is more than one page,
    // since ThumbNavBar emits no buttons for a single page.
    if (!project.thTextLinks && pageCount > 1) {
        CopyNavImages(project);
        // Built-in pictures have fixed names. The user's own pictures are named thnav… and keep
        // the extension of the chosen file.
        if (project.thInternalImages)
            writer.SetNavImages({QStringLiteral("first.gif"), QStringLiteral("prev.gif"), QStringLiteral("next.gif"),
                                 QStringLiteral("last.gif")});
        else
            writer.SetNavImages({QStringLiteral("thnavfirst") + NavImageExtension(project.thFirstFile),
                                 QStringLiteral("thnavprev") + NavImageExtension(project.thPreviousFile),
                                 QStringLiteral("thnavnext") + NavImageExtension(project.thNextFile),
                                 QStringLiteral("thnavlast") + NavImageExtension(project.thLastFile)});
    }

    for (int page = 1; page <= pageCount; ++page) {
        // Progress is reported before each page is built. A final call with page 0 and done = true
        // follows only when every page was written, so a cancelled run never sends it.
        if (progress)
            progress(page, pageCount, false);
        QStringList lines;
        // Returning at once leaves the unfinished page unwritten, while the files of earlier pages
        // stay on disk.
        if (!writer.BuildPage(page, lines))
            return false;
        WritePage(project, TargetFilePath(project, ThumbPageName(project, page)), lines);
    }
    if (progress)
        progress(0, pageCount, true);
    return true;
}
