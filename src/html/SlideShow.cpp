/*
 * Builds the slide-show page. CreateSlideShow copies the navigation pictures, then assembles the
 * lines of the page head, a script, and the body, and writes the result. The script holds one
 * array entry per gallery entry (image sources, and optionally captions and long descriptions).
 * Its functions step a current index ct through those entries on a timer, preloading the next
 * image. The body holds the first caption, the long description, a row of controls (text links or
 * pictures) and the image element. The script finds body elements by the ids and names imgDesc,
 * imgLongDesc, pauseDesc, pauseImg and anImg, so each must stay the same on both sides.
 */
#include "html/SlideShow.h"

#include "html/ModernPages.h"

#include "html/CharsetEncoder.h"
#include "html/GalleryOutputs.h"
#include "html/ImagePages.h"
#include "html/NavImages.h"
#include "html/OutputNames.h"
#include "html/PageFormat.h"
#include "html/PageHead.h"
#include "html/RichEditToHtml.h"
#include "html/ThumbText.h"
#include "html/Utils.h"
#include "project/Project.h"
#include "project/Texts.h"

namespace {

QString L(const char *text)
{
    // Each byte becomes one character; used for the ASCII literals of the page.
    return QString::fromLatin1(text);
}

// The caption of entry i as the pages show it: user descriptions are HTML and
// go in as typed, texts made from file names are escaped.
QString Caption(const TProject &project, const TGalleryOutputs &outputs, int i)
{
    return GetThumbTextHtml(project, outputs, i, project.ThumbDescription);
}

// Adds one script array: its opening line, then one quoted line per item.
void AddScriptArray(QStringList &lines, const char *opening, const QStringList &items, TCharsetEncoder &charset)
{
    lines << L(opening);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = u'"' + JavaScriptEscape(items.at(i), charset) + u'"';
        // Every item but the last ends with ", " and the last one closes the array. For items a
        // and b the lines are the opening, "\"a\", " and "\"b\"];".
        lines << (i < items.size() - 1 ? item + QLatin1String(", ") : item + QLatin1String("];"));
    }
    // An empty list still has to close its array, or the whole script fails.
    if (items.isEmpty())
        lines << QStringLiteral("];");
}

void AddScript(QStringList &lines, const TProject &project, const TGalleryOutputs &outputs)
{
    const int n = int(outputs.Entries.size());
    const bool desc = project.imShowDescription;
    const bool textLinks = project.imTextLinks;
    TCharsetEncoder charset(project.GetEncoding());

    lines << L("<script language=\"JavaScript\" type=\"text/JavaScript\">") << L("<!--");

    QStringList sources;
    for (int i = 0; i < n; ++i)
        sources << ImageRef(project, outputs.Entry(i).ImageName, false);
    AddScriptArray(lines, "src = [", sources, charset);

    if (desc) {
        QStringList captions;
        // The script sets these as plain text, so file names go in as they
        // are here, unlike in the page's markup.
        for (int i = 0; i < n; ++i) {
            const QString text = GetThumbText(project, outputs, i, project.ThumbDescription);
            // The script assigns captions as text, so an "&nbsp;" placeholder would show as its
            // six characters; it becomes an empty string instead.
            captions << (text == QLatin1String("&nbsp;") ? QString() : text);
        }
        AddScriptArray(lines, "imgDescs = [", captions, charset);
    }
    if (project.imShowLongDescription) {
        QStringList longDescs;
        for (int i = 0; i < n; ++i)
            longDescs << EncodeEntities(LongDescriptionHtml(project.FilesList.at(size_t(i)).RTFDescription));
        AddScriptArray(lines, "imgLongDescs = [", longDescs, charset);
    }

    // Seconds; setTimeout below multiplies by 1000.
    lines << FormatLine("duration = %d;", {project.imSlideTime});
    // Assigning to a textarea's innerHTML resolves entities without building elements, so
    // nodeValue gives back the markup that EncodeEntities encoded.
    lines << L("function htmlDecode(input){") << L("var e = document.createElement('textarea')")
          << L("e.innerHTML = input;") << L("return e.childNodes.length === 0 ? \"\" : e.childNodes[0].nodeValue;}");
    // switchAd shows entry (ct+1) % length, so ct = -1 makes it show entry 0.
    lines << L("function slideFirst() {") << L(" ct=-1;") << L(" clearTimeout(myTimeout);") << L(" switchAd();")
          << L("}");
    // switchAd moves one step forward, so stepping back one entry needs ct - 2. From ct = 3 this
    // gives ct = 1 and shows entry 2. From ct = 0, ct - 2 = -2 is below -1, so ct becomes -1 and
    // entry 0 is shown.
    lines << L("function slidePrev() {") << L("if (ct-2 >= -1){") << L("ct = ct - 2}") << L("else") << L("ct = -1;")
          << L("clearTimeout(myTimeout);") << L("switchAd();") << L("}");
    lines << L("function slideNext() {") << L("clearTimeout(myTimeout);") << L("switchAd();") << L("}");
    // ct = length - 2 makes switchAd show the last entry. With a single entry, ct = -1 shows entry
    // 0.
    lines << L("function slideLast() {") << L("ct=src.length-2;") << L("clearTimeout(myTimeout);") << L("switchAd();")
          << L("}");
    // ads holds the preloaded Image objects, indexed like src.
    lines << L("ads=[]; ct=0;");
    // An entry is shown only once its preloaded image has finished (or the browser has no complete
    // property). Otherwise ct stays unchanged, the same entry is preloaded again, and the timer
    // retries.
    lines << L("function switchAd() {") << L("var n=(ct+1)%src.length;")
          << L("if (ads[n] && (ads[n].complete || ads[n].complete==null)) {");
    // Sets up the transition filter on the image before its src is replaced.
    if (project.imTransition > 0)
        lines << FormatLine(
            "transformPicture('%s');",
            {JavaScriptEscape(TransitionFilter(project.imTransition, project.imTransitionTime), charset)});
    // ct=n inside the index both picks the image and makes n the current entry.
    lines << L("document[\"anImg\"].src = ads[ct=n].src;");
    if (desc)
        lines << L("document.getElementById(\"imgDesc\").firstChild.data = imgDescs[ct=n];")
              << L("oldDesc = imgDescs[ct=n];");
    else
        lines << L("document.getElementById(\"imgDesc\").firstChild.data = \"\";") << L("oldDesc = \"\";");
    if (project.imShowLongDescription)
        lines << L("document.getElementById(\"imgLongDesc\").innerHTML = htmlDecode(imgLongDescs[ct=n]);");
    // Preloads the entry after the current one. The timer restarts only while running; when
    // paused, the caption gets the "(Paused)" suffix instead.
    lines << L("}") << L("ads[n=(ct+1)%src.length] = new Image;") << L("ads[n].src = src[n];") << L("if (running){")
          << L("myTimeout = setTimeout(\"switchAd()\",duration*1000);}") << L("else{");
    if (desc)
        lines << L("document.getElementById(\"imgDesc\").firstChild.data = imgDescs[n] + \" (Paused)\";}");
    else
        lines << L("document.getElementById(\"imgDesc\").firstChild.data = \"(Paused)\";}");
    // onload sets running and makes the first switchAd call, which starts the timer.
    lines << L("}") << L("onload = function(){running=true;") << L("if (document.images){") << L("running=true;")
          << L("switchAd();}") << L("}");

    // The pause control's label is the text inside its link, the first child
    // of the "pauseDesc" block; writing to the link element itself would leave
    // the label unchanged.
    lines << L("function pauseResumeAd() {") << L("if (running) {") << L("running = false;")
          << L("clearTimeout(myTimeout);");
    // With text links the label text is swapped; with pictures the pause picture is swapped for
    // play.gif.
    if (textLinks)
        lines << L("document.getElementById(\"pauseDesc\").firstChild.firstChild.data = '[ Resume ]';");
    else
        lines << L("document[\"pauseImg\"].src = 'play.gif';");
    if (desc)
        lines << L("oldDesc = document.getElementById(\"imgDesc\").firstChild.data;");
    else
        lines << L("oldDesc = \"\";");
    // oldDesc is saved before the suffix is added, so resuming restores the caption without
    // "(Paused)".
    lines << L("document.getElementById(\"imgDesc\").firstChild.data = oldDesc + \" (Paused)\";");
    lines << L("}else{") << L("running = true;");
    if (textLinks)
        lines << L("document.getElementById(\"pauseDesc\").firstChild.firstChild.data = '[ Pause ]';");
    else
        lines << L("document[\"pauseImg\"].src = 'pause.gif';");
    if (desc)
        lines << L("document.getElementById(\"imgDesc\").firstChild.data = oldDesc;");
    else
        lines << L("document.getElementById(\"imgDesc\").firstChild.data = \"\";");
    lines << L("clearTimeout(myTimeout);") << L("switchAd();}}");

    // transformPicture is defined only when a transition is set, matching the only call to it
    // above.
    if (project.imTransition > 0) {
        lines << L("function transformPicture(filterFunction){") << L("if (document.images){")
              << L("if (filterFunction==null)") << L("filterFunction=\"blendTrans(duration=2.0)\"")
              << L("var canBeFiltered=false;") << L("if (document.images.anImg && document.images.anImg.style &&")
              << L("document.images.anImg.style.filters){") << L("canBeFiltered=true;")
              << L("target=document.images.anImg;}") << L("if (document.getElementById(\"anImg\")){")
              << L("target= document.getElementById(\"anImg\");") << L("canBeFiltered=true;}")
              << L("if (canBeFiltered){") << L("target.style.filter=filterFunction;")
              << L("if (target.filters && target.filters[0]){");
        // For transition 25, TransitionFilter already gives revealTrans Transition=23 (25 - 2);
        // this line sets the same number on the filter again.
        if (project.imTransition == 25)
            lines << L("target.filters[0].transition=23;");
        lines << L("target.filters[0].Apply();") << L("target.filters[0].Play();}}}}");
    }
    lines << L("//-->") << L("</script>");
}

void AddControls(QStringList &lines, const TProject &project)
{
    // Width of each of the five control cells.
    const int w = project.imNavCellWidth;
    if (project.imTextLinks) {
        // The pause cell wraps its link in the pauseDesc block, so the link's text is the
        // firstChild.firstChild that pauseResumeAd rewrites.
        lines << FormatLine("<tr valign=\"top\" align=\"center\"><td width=\"%d\"><a "
                            "href=\"javascript:slideFirst();\">%s</a></td>",
                            {w, project.imFirstText})
              << FormatLine("<td width=\"%d\"><a href=\"javascript:slidePrev();\">%s</a></td>",
                            {w, project.imPreviousText})
              << FormatLine("<td width=\"%d\"><div id=\"pauseDesc\"><a "
                            "href=\"javascript:pauseResumeAd();\">%s</a></div></td>",
                            {w, QStringLiteral("[ Pause ]")})
              << FormatLine("<td width=\"%d\"><a href=\"javascript:slideNext();\">%s</a></td>", {w, project.imNextText})
              << FormatLine("<td width=\"%d\"><a href=\"javascript:slideLast();\">%s</a></td></tr>",
                            {w, project.imLastText});
        return;
    }
    // Picture names come from the user's files and are escaped for their
    // attribute; the link texts are the user's HTML.
    const TNavImageNames images = ImageNavImageNames(project);
    // The pause picture is named pauseImg and starts as pause.gif, the two names pauseResumeAd
    // swaps between.
    lines << FormatLine("<tr valign=\"top\" align=\"center\"><td width=\"%d\"><a "
                        "href=\"javascript:slideFirst();\"><img src=\"%s\" alt=\"%s\"></a></td>",
                        {w, EncodeEntities(UrlPathName(images.First)), project.imFirstText})
          << FormatLine("<td width=\"%d\"><a href=\"javascript:slidePrev();\"><img src=\"%s\" alt=\"%s\"></a></td>",
                        {w, EncodeEntities(UrlPathName(images.Previous)), project.imPreviousText})
          << FormatLine("<td width=\"%d\"><a href=\"javascript:pauseResumeAd();\"><img name=\"pauseImg\" "
                        "src=\"pause.gif\" alt=\"%s\"></a></td>",
                        {w, QStringLiteral("Pause")})
          << FormatLine("<td width=\"%d\"><a href=\"javascript:slideNext();\"><img src=\"%s\" alt=\"%s\"></a></td>",
                        {w, EncodeEntities(UrlPathName(images.Next)), project.imNextText})
          << FormatLine("<td width=\"%d\"><a href=\"javascript:slideLast();\"><img src=\"%s\" "
                        "alt=\"%s\"></a></td></tr>",
                        {w, EncodeEntities(UrlPathName(images.Last)), project.imLastText});
}

void AddBody(QStringList &lines, const TProject &project, const TGalleryOutputs &outputs)
{
    // The first caption, long description and image are filled in only when both the outputs and
    // the project's file list are non-empty. Otherwise each gets an empty placeholder.
    const bool any = !outputs.Entries.empty() && !project.FilesList.empty();
    AppendPageHeader(lines, project, TPageKind::SlideShow);
    lines << L("<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">") << TableAlignmentLine(project)
          << L("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">")
          << L("<tr><td valign=\"middle\" align=\"center\"><br><h3 id=\"imgDesc\">");
    // The caption heading carries the id imgDesc, whose first child switchAd overwrites.
    if (project.imShowDescription)
        lines << (any ? Caption(project, outputs, 0) : QString());
    lines << L("</h3></td></tr>");
    if (project.imShowLongDescription)
        lines << L("<tr><td valign=\"middle\" align=\"center\"><br><div id=\"imgLongDesc\">")
              << (any ? LongDescriptionHtml(project.FilesList.front().RTFDescription) : QString())
              << L("</div></td></tr>");
    lines << L("</table>") << L("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">");
    AddControls(lines, project);
    lines << L("</table><br>")
          << FormatLine("<table align=\"center\" class=\"btable\" cellspacing=\"%d\" cellpadding=\"%d\">",
                        {project.Cellspacing, project.Cellpadding})
          << L("<tr><td align=\"center\" valign=\"middle\">");
    // The first entry's image is shown in the markup, before the script runs.
    const QString first = any ? ImageRef(project, outputs.Entry(0).ImageName, false) : QString();
    QString image = FormatLine("<img name=\"anImg\" id=\"anImg\" align=\"middle\" src=\"%s\" alt=\"%s\">",
                               {EncodeEntities(first), QStringLiteral("Slideshow")});
    // size() - 1 is the position of the tag's closing ">", so the extra attributes go inside the
    // tag.
    image.insert(image.size() - 1, MainImageAttributes(project));
    lines << image;
    lines << L("</td></tr></table>") << BottomTitleLine(project, TPageKind::SlideShow) << L("</td></tr></table>");
    AppendPageFooter(lines, project, TPageKind::SlideShow);
    if (project.KeyboardPaging)
        lines << SlideShowPagingScript(project);
    lines << L("</body></html>");
}

} // namespace

// Escapes text for use inside a single- or double-quoted script string: It's "x" becomes It\'s
// \"x\". "<" becomes \x3C, so text holding "</script>" cannot close the script block.
QString JavaScriptEscape(const QString &text, TCharsetEncoder &charset)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            result += QLatin1String("\\\\");
            break;
        case u'"':
            result += QLatin1String("\\\"");
            break;
        case u'\'':
            result += QLatin1String("\\'");
            break;
        case u'\n':
            result += QLatin1String("\\n");
            break;
        case u'\r':
            result += QLatin1String("\\r");
            break;
        case u'<':
            result += QLatin1String("\\x3C");
            break;
        default:
            // A reference means nothing inside a script, so what the page's
            // charset cannot carry is escaped, and so are the line and
            // paragraph separators, which end older scripts' strings, the
            // halves of a surrogate pair, and the control characters HTML
            // forbids even inside a script.
            if (c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.isSurrogate() || IsHtmlForbidden(c.unicode()) ||
                !charset.Holds(c.unicode()))
                result += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    return result;
}

QString JavaScriptEscape(const QString &text)
{
    // No page names an empty charset: the encoder holds ASCII alone.
    TCharsetEncoder ascii{QString()};
    return JavaScriptEscape(text, ascii);
}

// Maps the transition number to a filter: 1 is blendTrans; 2 to 25 are revealTrans with Transition
// 0 to 23 (10 gives 8); 26 to 31 are the named filters below; any other number gives an empty
// string.
QString TransitionFilter(int transition, int duration)
{
    if (transition == 1)
        return FormatLine("blendTrans(Duration=%d.0)", {duration});
    if (transition >= 2 && transition <= 25)
        return FormatLine("revealTrans(Duration=%d, Transition=%d)", {duration, transition - 2});
    const char *pattern = nullptr;
    switch (transition) {
    case 26:
        pattern = "progid:DXImageTransform.Microsoft.Pixelate(duration=%d)";
        break;
    case 27:
        pattern = "progid:DXImageTransform.Microsoft.gradientWipe(duration=%d)";
        break;
    case 28:
        pattern = "progid:DXImageTransform.Microsoft.Spiral(duration=%d, GridSizeX=200, GridSizeY=200)";
        break;
    case 29:
        pattern = "progid:DXImageTransform.Microsoft.Wheel(duration=%d, spokes=10)";
        break;
    case 30:
        pattern = "progid:DXImageTransform.Microsoft.RadialWipe(duration=%d)";
        break;
    case 31:
        pattern = "progid:DXImageTransform.Microsoft.Iris(duration=%d)";
        break;
    default:
        return QString();
    }
    return FormatLine(pattern, {duration});
}

void CreateSlideShow(const TProject &project, const TGalleryOutputs &outputs)
{
    // The navigation pictures are written through outputs.WritePicture before the page that refers
    // to them.
    CopyNavImages(project, outputs.WritePicture);

    // The order matters: head lines, then the script inside the head, then the head's closing
    // lines, then the body.
    QStringList lines = PageHead(project, TPageKind::SlideShow, QStringLiteral("Slideshow"));
    AddScript(lines, project, outputs);
    lines << HeadCloseLines();
    AddBody(lines, project, outputs);

    // Always in the charset the Encoding setting names, whatever the other
    // pages use.
    if (!WriteLines(TargetFilePath(project, project.IndexFile + project.HTMLExt), lines, hfeANSI,
                    project.GetEncoding()))
        CountPageLeftAlone();
}
