/*
 * Builds the HTML page of each file-list entry, or hands the whole job to the slideshow.
 * BuildImagePages gets the page names, copies the navigation pictures, then has ImagePageLines
 * assemble each page as a list of lines: the head and header, the title and descriptions, the
 * navigation bars, the main picture or movie, the footer and the keyboard script. Pages are
 * written through TPageFailures, with progress reported after each page and once more at the end.
 * Every helper reads the project, the measured outputs and the index of the entry.
 */
#include "html/ImagePages.h"

#include "html/GalleryOutputs.h"
#include "html/ModernPages.h"
#include "html/NavImages.h"
#include "html/OutputNames.h"
#include "html/PageFormat.h"
#include "html/PageHead.h"
#include "html/RichEditToHtml.h"
#include "html/SlideShow.h"
#include "html/ThumbText.h"
#include "html/Utils.h"
#include "project/Project.h"
#include "project/Texts.h"

#include <algorithm>
#include <array>

namespace {

QString L(const char *text)
{
    return QString::fromLatin1(text);
}

// The source's file name without folder.
QString SourceFileName(const TProject &project, int i)
{
    // i must be a valid file-list index; it is used unchecked.
    return FileNameOf(project.FilesList[size_t(i)].FileName);
}

QString LinkTarget(const TProject &project)
{
    // A LinksTarget value with no name takes the name stored under key 2.
    return LinksTargetNames().value(project.LinksTarget, LinksTargetNames().value(2));
}

// The thumbnail index page that shows entry i, counted as the thumbnail
// pages count their cells (a size below 1 counts as 1).
QString GalleryPageName(const TProject &project, int i)
{
    // The product is taken in 64 bits so large row and column counts cannot overflow. With 3 rows
    // and 4 columns a page holds 12 entries, so entry 25 falls on page 25 / 12 + 1 = 3.
    const qint64 perPage = qint64(std::max(1, project.TableRows)) * std::max(1, project.TableCols);
    return ThumbPageName(project, int(i / perPage) + 1);
}

// The bar always has five cells: first, previous, gallery, next, last. On the first or last page
// the missing pair becomes two empty cells of the same width, so the gallery link stays centred.
// With a single page both sides are empty.
QString ImageNavBar(const TProject &project, const QStringList &pageNames, int i)
{
    const int count = int(pageNames.size());
    const int w = project.imNavCellWidth;
    const TNavImageNames images = ImageNavImageNames(project);

    // Page and picture names come from file names, so they become links
    // escaped for their attribute; the link texts are escaped as the bar
    // always did.
    auto cell = [&](const QString &target, const QString &image, const QString &text) {
        const QString href = EncodeEntities(UrlPathName(target));
        if (project.imTextLinks)
            return FormatLine("<td width=\"%d\"><a href=\"%s\">%s</a></td>", {w, href, HtmlEscape(text)});
        return FormatLine("<td width=\"%d\"><a href=\"%s\"><img src=\"%s\" alt=\"%s\"></a></td>",
                          {w, href, EncodeEntities(UrlPathName(image)), HtmlEscape(text)});
    };
    // The two empty cells keep the same width w as the link cells they replace.
    const QString emptyPair = FormatLine("<td width=\"%d\"></td><td width=\"%d\"></td>", {w, w});

    QString line = L("<table align=\"center\"><tr align=\"center\">");
    if (i > 0)
        line += cell(pageNames.at(0), images.First, project.imFirstText) +
                cell(pageNames.at(i - 1), images.Previous, project.imPreviousText);
    else
        line += emptyPair;
    line += cell(GalleryPageName(project, i), images.Gallery, project.imGalleryText);
    if (i < count - 1)
        line += cell(pageNames.at(i + 1), images.Next, project.imNextText) +
                cell(pageNames.at(count - 1), images.Last, project.imLastText);
    else
        line += emptyPair;
    return line + L("</tr></table>");
}

// The opening tag of the link around the main image: the server folder of
// the linked files, then the image name with the chosen extension (or, for a
// movie when asked, the movie file itself). Without a server folder the
// linked file is the output image itself, at its own address, or the movie
// beside the page.
QString ImageLinkOpening(const TProject &project, const TGalleryOutputs &outputs, int i)
{
    // A server path of blanks alone counts as none.
    const QString server = TrimBlanks(project.imLinkServerPath);
    const QString base = server.isEmpty() ? QString() : ServerUrl(server);
    QString href;
    // A movie link is chosen before the server check; without a server, base is empty and the link
    // is the bare movie name beside the page.
    if (project.imLinkImagesMovie && project.IsMediaFile(i)) {
        href = base + UrlEncodeName(SourceFileName(project, i));
    } else if (server.isEmpty()) {
        href = ImageRef(project, outputs.Entry(i).ImageName, true);
    } else {
        QString name = outputs.Entry(i).ImageName;
        QString ext = TrimBlanks(project.imLinkExt);
        // Leading dots are dropped, so ".jpg" and "jpg" both give "jpg". Only the last extension
        // is replaced: "a.b.png" becomes "a.b.jpg". A name with no dot gets the extension
        // appended.
        while (ext.startsWith(u'.'))
            ext.remove(0, 1);
        if (!ext.isEmpty()) {
            const qsizetype dot = name.lastIndexOf(u'.');
            name = (dot < 0 ? name : name.left(dot)) + u'.' + ext;
        }
        href = base + UrlEncodeName(name);
    }
    return FormatLine("<a href=\"%s\" target=\"%s\">", {EncodeEntities(href), LinkTarget(project)});
}

void AddMainContent(QStringList &lines, const TProject &project, const TGalleryOutputs &outputs, int i)
{
    const QString width = QString::number(outputs.Entry(i).ImageWidth);
    const QString height = QString::number(outputs.Entry(i).ImageHeight);
    // A movie is shown either as an HTML video element or as the user's own player markup; a still
    // picture follows otherwise.
    if (project.imEmbedMediaPlayer && project.IsMediaFile(i)) {
        // The movie lies beside the page: its name is a link.
        const QString movie = EncodeEntities(UrlPathName(SourceFileName(project, i)));
        if (project.imEmbedWMP) {
            // Browsers play movies themselves now; the movie's frame, its
            // output image, shows until it plays.
            const QString poster = EncodeEntities(ImageRef(project, outputs.Entry(i).ImageName, false));
            lines << FormatLine("<video controls playsinline preload=\"metadata\" width=\"%s\" height=\"%s\" "
                                "poster=\"%s\" src=\"%s\"><a href=\"%s\">%s</a></video>",
                                {EncodeEntities(width), EncodeEntities(height), poster, movie, movie,
                                 EncodeEntities(SourceFileName(project, i))});
            return;
        }
        // The width and height go in as the measured numbers in text form; FillMediaCode derives
        // %HEIGHTMP% from the height.
        lines << FillMediaCode(project.imCustomMediaCode, width, height, movie);
        return;
    }
    const QString address = ImageRef(project, outputs.Entry(i).ImageName, false);
    // The source's name without its extension describes the picture best.
    QString alt = SourceFileName(project, i);
    // Only the last extension is removed: "beach.night.jpg" gives the alt text "beach.night".
    if (const qsizetype dot = alt.lastIndexOf(u'.'); dot >= 0)
        alt.truncate(dot);
    if (project.imLinkImages)
        lines << ImageLinkOpening(project, outputs, i);
    QString image =
        FormatLine("<img align=\"middle\" src=\"%s\" width=\"%s\" height=\"%s\" alt=\"%s\">",
                   {EncodeEntities(address), EncodeEntities(width), EncodeEntities(height), EncodeEntities(alt)});
    // Inserts the attributes just before the closing '>' so they land inside the img tag; this
    // relies on the formatted line ending with '>'.
    image.insert(image.size() - 1, MainImageAttributes(project));
    lines << image;
    if (project.imLinkImages)
        lines << QStringLiteral("</a>");
}

// The nested tables are opened and closed in strict pairs around the title rows, the navigation
// bars and the main content; moving a line between these steps unbalances the markup.
QStringList ImagePageLines(const TProject &project, const TGalleryOutputs &outputs, const QStringList &pageNames, int i)
{
    QStringList lines = PageHead(project, TPageKind::Image, SourceFileName(project, i));
    AppendPageHeader(lines, project, TPageKind::Image);
    lines << L("<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">") << TableAlignmentLine(project)
          << L("<table><tr><td>") << L("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">");
    AppendTopTitle(lines, project, TPageKind::Image);
    if (project.imShowDescription)
        lines << L("<tr><td colspan=\"5\" valign=\"middle\" align=\"center\"><h3>") +
                     GetThumbTextHtml(project, outputs, i, project.ThumbDescription) + L("</h3></td></tr>");
    // The long description is emitted only when it is not blank. Its HTML lines are joined with
    // CRLF into a single list element.
    if (project.imShowLongDescription && !IsBlank(project.FilesList[size_t(i)].RTFDescription))
        lines << L("<tr><td colspan=\"5\"><br>")
              << LongDescriptionHtmlLines(project.FilesList[size_t(i)].RTFDescription).join(QLatin1String("\r\n"))
              << L("<br></td></tr>");
    lines << L("</table>");
    // npBoth sets both flags, so the same bar appears above and below the picture.
    const bool navTop = project.imNavPos == npTop || project.imNavPos == npBoth;
    const bool navBottom = project.imNavPos == npBottom || project.imNavPos == npBoth;
    if (navTop)
        lines << ImageNavBar(project, pageNames, i);
    lines << L("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">") << L("<tr><td valign=\"middle\">")
          << FormatLine("<table align=\"center\" class=\"btable\" cellspacing=\"%d\" cellpadding=\"%d\">",
                        {project.Cellspacing, project.Cellpadding})
          << L("<tr><td colspan=\"5\" align=\"center\">");
    AddMainContent(lines, project, outputs, i);
    lines << L("</td></tr></table>") << L("</td></tr></table>");
    if (navBottom)
        lines << ImageNavBar(project, pageNames, i);
    lines << L("</td></tr>") << BottomTitleLine(project, TPageKind::Image) << L("</td></tr>") << L("</table>");
    AppendPageFooter(lines, project, TPageKind::Image);
    // The keys mirror the bar: on the first page First and Previous stay empty, and on the last
    // page Next and Last stay empty, so those keys do nothing there.
    if (project.KeyboardPaging) {
        const qsizetype last = pageNames.size() - 1;
        TPagingKeys keys;
        keys.Gallery = UrlPathName(GalleryPageName(project, i));
        if (i > 0) {
            keys.First = UrlPathName(pageNames.at(0));
            keys.Previous = UrlPathName(pageNames.at(i - 1));
        }
        if (i < last) {
            keys.Next = UrlPathName(pageNames.at(i + 1));
            keys.Last = UrlPathName(pageNames.at(last));
        }
        lines << KeyboardPagingScript(project, keys);
    }
    lines << L("</body></html>");
    return lines;
}

} // namespace

TNavImageNames ImageNavImageNames(const TProject &project)
{
    // The built-in pictures have fixed GIF names. Otherwise each name is a fixed prefix plus the
    // extension of the picture the user chose for that button.
    if (project.imInternalImages)
        return {QStringLiteral("first.gif"), QStringLiteral("prev.gif"), QStringLiteral("home.gif"),
                QStringLiteral("next.gif"), QStringLiteral("last.gif")};
    return {QStringLiteral("navfirst") + NavImageExtension(project.imFirstFile),
            QStringLiteral("navprev") + NavImageExtension(project.imPreviousFile),
            QStringLiteral("navhome") + NavImageExtension(project.imGalleryFile),
            QStringLiteral("navnext") + NavImageExtension(project.imNextFile),
            QStringLiteral("navlast") + NavImageExtension(project.imLastFile)};
}

QString FillMediaCode(const QString &code, const QString &width, const QString &height, const QString &fileName)
{
    // Longest marker first: %HEIGHTMP% must not be read as %HEIGHT%.
    const std::array<std::pair<QLatin1String, QString>, 4> markers{{
        {QLatin1String("%HEIGHTMP%"), QString::number(height.toInt() + 72)},
        {QLatin1String("%FILENAME%"), fileName},
        {QLatin1String("%WIDTH%"), width},
        {QLatin1String("%HEIGHT%"), height},
    }};
    // The output is built in one left-to-right pass, so text inserted for a marker is never
    // scanned again.
    QString result;
    result.reserve(code.size());
    qsizetype pos = 0;
    while (pos < code.size()) {
        bool replaced = false;
        // Only a '%' can start a marker. The markers are tried in array order and the first
        // case-insensitive match wins. For example, with height "240", "%height%" gives "240" and
        // "%HeightMP%" gives "312".
        if (code.at(pos) == u'%') {
            for (const auto &[marker, value] : markers) {
                if (QStringView(code).mid(pos, marker.size()).compare(marker, Qt::CaseInsensitive) == 0) {
                    result += value;
                    pos += marker.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Any other character, including a '%' that starts no marker, is copied as it stands.
        if (!replaced)
            result += code.at(pos++);
    }
    return result;
}

void BuildImagePages(const TProject &project, const TGalleryOutputs &outputs, const TPageProgress &progress)
{
    // The slideshow path returns before the navigation pictures are copied and before any progress
    // is reported.
    if (project.imSlideShow) {
        CreateSlideShow(project, outputs);
        return;
    }
    const QStringList pageNames = ImagePageNames(project, outputs);
    CopyNavImages(project, outputs.WritePicture);
    // The name lists follow the file list; never read past either.
    const int count = int(std::min<qsizetype>(project.FilesList.size(), pageNames.size()));
    TPageFailures pages;
    // The first callback builds the path and lines of page i. The second reports i + 1 of count
    // with the final flag false.
    pages.WriteAll(
        project, count,
        [&](int i) {
            return TPageFailures::TPage{TargetFilePath(project, pageNames.at(i)),
                                        ImagePageLines(project, outputs, pageNames, i)};
        },
        [&](int i) {
            if (progress)
                progress(i + 1, count, false);
        });
    // The final report gives the number of pages actually written with the flag true. Finish runs
    // only after this report.
    if (progress)
        progress(pages.Written(), count, true);
    pages.Finish();
}
