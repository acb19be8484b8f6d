/*
 * Builds the markup lines shared by thumbnail, image and slideshow pages: the head, META tags,
 * title, header, footer and top and bottom titles. It also writes main.css and encodes a page's
 * lines into the chosen byte form. A page is written only when its bytes differ from the file
 * already on disk, and unchanged pages are counted in a process-wide atomic. TPageFailures writes
 * a batch of pages, serially or on up to four threads. It collects EFileError messages and a
 * written count, and Finish turns any failures into one EPagesNotWritten after every page has been
 * tried.
 */
#include "html/PageHead.h"

#include "html/CharsetEncoder.h"
#include "html/ModernPages.h"
#include "html/PageFormat.h"
#include "html/Utils.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/PictureFiles.h"
#include "project/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// These lines are joined with CRLF into a single list entry when DisableRightMouse is set.
const char *const kRightClickScript[] = {
    "<script language=\"JavaScript\" type=\"text/JavaScript\">",
    "<!--",
    "var message=\"Right-mouse click has been disabled.\";function click(e){  if (document.all)  { if "
    "(event.button==2||event.button==3)    { alert(message);      return false;    } }  else  { if "
    "(e.button==2||e.button==3)    { e.preventDefault(); e.stopPropagation();  alert(message); return false; }  }  "
    "if (e.which)  { alert(\"Cannot disable right-mouse click in Opera browser!\") } }if (document.all){ "
    "document.onmousedown=click; }else{ document.onclick=click; }",
    "// -->",
    "</script>",
};

// A text on one line: every line break (LF CR, CR LF, LF, CR) one space.
QString OneLine(QString text)
{
    // The two-character breaks are replaced before the single ones, so "a\r\nb" becomes "a b"
    // rather than "a  b".
    text.replace(QLatin1String("\n\r"), QLatin1String(" "));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// A META value goes into an attribute: one line, trimmed, escaped.
QString MetaValue(const QString &value)
{
    return HtmlEscape(OneLine(TrimBlanks(value)));
}

bool HeaderApplies(const TProject &project, TPageKind kind)
{
    // Every kind other than Thumb, slideshow included, follows the image-page setting.
    return kind == TPageKind::Thumb ? project.AddThumbHeader : project.AddImageHeader;
}

bool FooterApplies(const TProject &project, TPageKind kind)
{
    return kind == TPageKind::Thumb ? project.AddThumbFooter : project.AddImageFooter;
}

} // namespace

QString TargetFilePath(const TProject &project, const QString &fileName)
{
    // QDir::filePath returns an absolute fileName unchanged.
    return QDir(project.TargetDir).filePath(fileName);
}

QString GetBackground(const TProject &project)
{
    if (project.Background.isEmpty())
        return QString();
    // A background that is not an existing plain file is dropped without an error, and the body
    // rule is then written without url().
    const QFileInfo source(project.Background);
    if (!source.isFile())
        return QString();
    CheckPictureSetting("Background", project.Background);
    // Only the web-safe file name is returned, so the url() in the style sheet is resolved against
    // the folder of main.css.
    return WebSafeName(source.fileName());
}

QStringList GetCSSStrings(const TProject &project)
{
    const QString font = project.GetFontFamily();
    const int size = project.NavFontSize;
    QStringList lines;
    // A style sheet without a mark of its encoding is read in the encoding
    // of the page that links it, so a UTF-16 page would lose every style.
    lines << QStringLiteral("@charset \"windows-1252\";");
    lines << FormatLine("a:link { font-family: %s; font-size: %dpx; color: %s; text-decoration: none; }",
                        {font, size, project.LinkColor});
    lines << FormatLine("a:active { font-family: %s; font-size: %dpx; color: %s; text-decoration: none; }",
                        {font, size, project.ActiveLinkColor});
    lines << FormatLine("a:visited { font-family: %s; font-size: %dpx; color: %s; text-decoration: none; }",
                        {font, size, project.VisitedLinkColor});
    lines << FormatLine("a:hover { font-family: %s; font-size: %dpx; color: %s; text-decoration: underline; }",
                        {font, size, project.HoverColor});
    // The background decides which of the two body rules is written.
    const QString background = GetBackground(project);
    if (!background.isEmpty()) {
        lines << FormatLine("body { font-family: %s; font-size: %dpx; color: %s; background-color: %s; "
                            "background: url(%s); margin-left: %dpx; margin-top: %dpx; margin-bottom: %dpx; "
                            "margin-right: %dpx; }",
                            {font, size, project.TextColor, project.BackColor, background, project.MarginLeft,
                             project.MarginTop, project.MarginBottom, project.MarginRight});
    } else {
        lines << FormatLine("body { font-family: %s; font-size: %dpx; color: %s; background-color: %s; "
                            "margin-left: %dpx; margin-top: %dpx; margin-bottom: %dpx; margin-right: %dpx; }",
                            {font, size, project.TextColor, project.BackColor, project.MarginLeft, project.MarginTop,
                             project.MarginBottom, project.MarginRight});
    }
    lines << QStringLiteral("img { border: 0px; }");
    lines << FormatLine("td { font-family: %s; font-size: %dpx; color: %s; }", {font, size, project.TextColor});
    lines << FormatLine(".btable { border: %dpx solid %s; }", {project.TableBorder, project.BorderColor});
    lines << FormatLine(".tableheader {\tbackground-color: %s; color: %s; }",
                        {project.TableHeaderBackColor, project.TableHeaderTextColor});
    lines << FitPagesCss(project);
    return lines;
}

void WriteStyleSheet(const TProject &project, const TPageProgress &progress)
{
    // Progress is reported as step 1 of 1, once before the write and once after.
    if (progress)
        progress(1, 1, false);
    // The file is always written as ANSI, whatever HTMLFilesEncoding says, to match its @charset
    // line.
    WriteLines(TargetFilePath(project, QStringLiteral("main.css")), GetCSSStrings(project), hfeANSI);
    if (progress)
        progress(1, 1, true);
}

QString PageCharset(const TProject &project, TPageKind kind)
{
    // A page declares the charset its bytes are in. ANSI pages and the
    // slideshow are written in the one the Encoding setting names; the
    // Unicode files name their own (the byte order mark decides for a
    // browser, the name for every other reader).
    if (kind != TPageKind::SlideShow) {
        // The hfeANSI case falls through to the Encoding setting, just as the slideshow does.
        switch (project.HTMLFilesEncoding) {
        case hfeUTF8:
        case hfeUTF8BOM:
            return QStringLiteral("utf-8");
        case hfeUnicode:
            return QStringLiteral("utf-16le");
        case hfeUnicodeBE:
            return QStringLiteral("utf-16be");
        case hfeANSI:
            break;
        }
    }
    return project.GetEncoding();
}

// These lines close the head with the style sheet link and open the body. Thumb pages join them
// into one line; image pages keep two.
QStringList HeadCloseLines()
{
    return {QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\"></head>"),
            QStringLiteral("<body>")};
}

QString PageTitle(const TProject &project, const QString &pageName)
{
    // Every page needs a title: without one the browser shows its path.
    if (!IsBlank(project.DocTitle))
        return project.DocTitle;
    if (!IsBlank(project.TopTitle))
        return TrimBlanks(project.TopTitle);
    return pageName;
}

QStringList PageHead(const TProject &project, TPageKind kind, const QString &pageName)
{
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta http-equiv=\"Content-Type\" "
                            "content=\"text/html; charset=") +
                 PageCharset(project, kind) + QStringLiteral("\">");
    lines << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">");

    // Empty META settings are left out rather than written as empty tags.
    const struct
    {
        // The values are references to project fields, valid only while this call runs.
        const QString &value;
        const char *templ;
    } metas[] = {
        {project.METATitle, "<META NAME=\"TITLE\" CONTENT=\"%s\">"},
        {project.METAAbstract, "<META NAME=\"ABSTRACT\" CONTENT=\"%s\">"},
        {project.METADescription, "<META NAME=\"DESCRIPTION\" CONTENT=\"%s\">"},
        {project.METAKeywords, "<META NAME=\"KEYWORDS\" CONTENT=\"%s\">"},
        {project.METAAuthor, "<meta name=\"author\" content=\"%s\">"},
        {project.METAOwner, "<meta name=\"owner\" content=\"%s\">"},
    };
    // Tags come out in table order, and blank values are skipped.
    for (const auto &meta : metas) {
        if (!IsBlank(meta.value))
            lines << FormatLine(meta.templ, {MetaValue(meta.value)});
    }
    lines << QStringLiteral("<meta name=\"robots\" content=\"index, follow\">");

    // A title is plain text on one line: a line break is a space there, not
    // a <br> shown as it is.
    lines << QStringLiteral("<title>") + HtmlEscape(OneLine(PageTitle(project, pageName))) + QStringLiteral("</title>");

    if (project.DisableRightMouse) {
        QStringList script;
        for (const char *line : kRightClickScript)
            script << QString::fromLatin1(line);
        lines << script.join(QStringLiteral("\r\n"));
    }

    // A slideshow page returns with its head still open: no style sheet link and no <body> are
    // added.
    switch (kind) {
    case TPageKind::Thumb:
        lines << HeadCloseLines().join(QString());
        break;
    case TPageKind::Image:
        lines << HeadCloseLines();
        break;
    case TPageKind::SlideShow:
        break;
    }
    return lines;
}

void AppendPageHeader(QStringList &lines, const TProject &project, TPageKind kind)
{
    // Three conditions must all hold: the global switch, a non-empty text, and the per-kind flag.
    // The text is trimmed but not escaped, so it goes in as markup.
    if (project.AddPageHeader && !project.PageHeader.isEmpty() && HeaderApplies(project, kind))
        lines << TrimBlanks(project.PageHeader);
}

void AppendPageFooter(QStringList &lines, const TProject &project, TPageKind kind)
{
    if (project.AddPageFooter && !project.PageFooter.isEmpty() && FooterApplies(project, kind))
        lines << TrimBlanks(project.PageFooter);
}

void AppendTopTitle(QStringList &lines, const TProject &project, TPageKind kind)
{
    const QString title = TrimBlanks(project.TopTitle);
    if (title.isEmpty() || kind == TPageKind::SlideShow)
        return;
    // h1..h6 only, whatever a hand-edited project file holds.
    const int level = qBound(1, project.TopTitleSize + 1, 6);
    if (kind == TPageKind::Thumb)
        lines << FormatLine("<br><h%d align=\"center\">%s</h%d><br>", {level, HtmlEscape(title), level});
    else
        lines << FormatLine("<tr><td colspan=\"5\" valign=\"middle\" align=\"center\"><h%d>%s</h%d></td></tr>",
                            {level, HtmlEscape(title), level});
}

QString BottomTitleLine(const TProject &project, TPageKind kind)
{
    // A link without text is an empty stop for the keyboard and for screen
    // readers: none is written, the wrapping stays.
    const QString title = project.DecBottomTitle();
    const QString link =
        IsBlank(title)
            ? QString()
            : FormatLine("<a style=\"font-size: 11px; color: #777777;\" href=\"%s\" target=\"_blank\">%s</a>",
                         {project.BottomTitleLink, title});
    switch (kind) {
    case TPageKind::Thumb:
        return QStringLiteral("<br><p align=\"center\">") + link + QStringLiteral("</p><br>");
    case TPageKind::Image:
        // The image-page form also closes the page's table.
        return QStringLiteral("<tr><td align=\"center\" colspan=\"5\"><br>") + link +
               QStringLiteral("</td></tr></table>");
    case TPageKind::SlideShow:
        break;
    }
    // The slideshow form is a plain "<br>" followed by the link, or by nothing.
    return QStringLiteral("<br>") + link;
}

QString TableAlignmentLine(const TProject &project)
{
    return FormatLine("<tr><td align=\"%s\" valign=\"%s\">", {project.TableHAlign, project.TableVAlign});
}

namespace {

// The text with every character HTML forbids replaced by U+FFFD.
QString PageCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        qsizetype length = 1;
        // A valid surrogate pair is checked as one code point. A lone surrogate is checked as its
        // own code unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            length = 2;
        }
        if (IsHtmlForbidden(code))
            out += QChar(QChar::ReplacementCharacter);
        else
            out += QStringView(text).mid(i, length);
        // Together with the loop's ++i, this skips the low half of a pair.
        i += length - 1;
    }
    return out;
}

} // namespace

QByteArray EncodePage(const QStringList &lines, THTMLFilesEncoding encoding, const QString &ansiCharset)
{
    QString text;
    for (const QString &line : lines) {
        QString l = line;
        // The three replacements turn every break (CRLF, lone CR or LF) into exactly one CRLF:
        // "a\rb" becomes "a\r\nb". Every line then ends with CRLF.
        l.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        l.replace(u'\r', u'\n');
        l.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        text += l;
        text += QLatin1String("\r\n");
    }
    // Forbidden characters are replaced after joining, so the added CRLFs are checked as well.
    text = PageCharacters(text);

    switch (encoding) {
    case hfeUTF8:
        return text.toUtf8();
    case hfeUTF8BOM:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case hfeUnicode:
    case hfeUnicodeBE: {
        const bool big = encoding == hfeUnicodeBE;
        QByteArray bytes;
        bytes.reserve(2 + text.size() * 2);
        bytes += big ? "\xFE\xFF" : "\xFF\xFE";
        // Each UTF-16 code unit becomes two bytes, with surrogates passing through as units.
        // U+00E9 gives E9 00 in little-endian and 00 E9 in big-endian.
        for (const QChar c : std::as_const(text)) {
            const char16_t u = c.unicode();
            const char hi = char(u >> 8);
            const char lo = char(u & 0xFF);
            bytes += big ? hi : lo;
            bytes += big ? lo : hi;
        }
        return bytes;
    }
    case hfeANSI:
        break;
    }
    // Only ANSI pages use ansiCharset, through TCharsetEncoder.
    return TCharsetEncoder(ansiCharset).Encode(text);
}

bool SameFileContent(const QString &path, const QByteArray &data)
{
    // Only a plain file of the same size is opened and read: anything else
    // differs without a look inside.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() != data.size())
        return false;
    QFile file(path);
    // A file that cannot be opened counts as different and gets rewritten.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == data;
}

bool WriteLines(const QString &path, const QStringList &lines, THTMLFilesEncoding encoding, const QString &ansiCharset)
{
    // A page that would come out the same is left alone: no write, no new
    // modification time for a mirror or web server to copy again.
    const QByteArray data = EncodePage(lines, encoding, ansiCharset);
    // A false result means the file was left untouched.
    if (SameFileContent(path, data))
        return false;
    // A read-only target ends in an exception rather than a false result.
    WriteFileAtomically(path, data, TReadOnlyPolicy::Refuse);
    return true;
}

namespace {
// The counter is atomic because WriteAll calls WritePage from worker threads. The code here only
// ever increments it.
std::atomic<std::int64_t> LeftAlone{0};
} // namespace

void CountPageLeftAlone()
{
    ++LeftAlone;
}

std::int64_t PagesLeftAlone()
{
    return LeftAlone.load();
}

bool WritePage(const TProject &project, const QString &path, const QStringList &lines)
{
    // ANSI pages use the charset of the Encoding setting, the same one PageCharset declares for
    // them.
    const bool written = WriteLines(path, lines, project.HTMLFilesEncoding, project.GetEncoding());
    if (!written)
        CountPageLeftAlone();
    return written;
}

// The message lists every failure, one per line.
EPagesNotWritten::EPagesNotWritten(const QStringList &failures, int written)
    : EFileError(failures.join(u'\n'))
    , fFailures(failures)
    , fWritten(written)
{}

void TPageFailures::Write(const TProject &project, const QString &path, const QStringList &lines)
{
    // An unchanged page still counts as written. Only EFileError is caught; any other exception
    // leaves Write.
    try {
        WritePage(project, path, lines);
        ++fWritten;
    } catch (const EFileError &e) {
        fFailures << e.Message();
    }
}

void TPageFailures::WriteAll(const TProject &project, int count, const std::function<TPage(int)> &page,
                             const std::function<void(int)> &progress)
{
    // Below this many pages the threads cost more than they save.
    constexpr int PagesPerThread = 16, MaxThreads = 4;
    // With 40 pages, 40/16 gives 2 threads. With 100 pages, 6 is clamped to 4. Below 32 pages the
    // work stays on this thread.
    const int threads = std::clamp(count / PagesPerThread, 1, MaxThreads);
    if (threads == 1) {
        // Serially, progress follows each page, and an exception other than EFileError stops the
        // batch at once.
        for (int i = 0; i < count; ++i) {
            const TPage made = page(i);
            Write(project, made.Path, made.Lines);
            if (progress)
                progress(i);
        }
        return;
    }
    struct TSlot
    {
        bool Done = false;
        bool Written = false;
        QString Failure;
        std::exception_ptr Error;
    };
    // There is one slot per page, written by a worker and read by this thread, always under the
    // mutex.
    std::vector<TSlot> slots(static_cast<std::size_t>(count));
    std::mutex mutex;
    std::condition_variable doneOne;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        // The atomic fetch-and-add gives each index to exactly one worker.
        for (int i = next++; i < count; i = next++) {
            TSlot result;
            // Once stop is set, the remaining indices still get an empty slot marked Done, so the
            // wait below always ends.
            if (!stop) {
                try {
                    const TPage made = page(i);
                    WritePage(project, made.Path, made.Lines);
                    result.Written = true;
                } catch (const EFileError &e) {
                    result.Failure = e.Message();
                } catch (...) {
                    result.Error = std::current_exception();
                    // Any exception other than EFileError stops the building of further pages.
                    stop = true;
                }
            }
            const std::lock_guard lock(mutex);
            slots[static_cast<std::size_t>(i)] = std::move(result);
            slots[static_cast<std::size_t>(i)].Done = true;
            // notify_all is used because this thread waits for one particular index, not just any
            // one.
            doneOne.notify_all();
        }
    };
    // Whatever happens on this thread, the others end before the slots do.
    struct TPool
    {
        std::atomic<bool> &Stop;
        std::vector<std::thread> Threads;
        // This runs on every exit, including an exception thrown by progress. It stops and joins
        // the workers before slots, mutex and condition variable, which were declared earlier, are
        // destroyed.
        ~TPool()
        {
            Stop = true;
            for (std::thread &t : Threads)
                t.join();
        }
    } pool{stop, {}};
    for (int t = 0; t < threads; ++t)
        pool.Threads.emplace_back(work);
    std::exception_ptr error;
    // Slots are read in index order, so failures and progress follow page order, as on the serial
    // path.
    for (int i = 0; i < count; ++i) {
        TSlot slot;
        {
            std::unique_lock lock(mutex);
            doneOne.wait(lock, [&] { return slots[static_cast<std::size_t>(i)].Done; });
            slot = std::move(slots[static_cast<std::size_t>(i)]);
        }
        // Only the first error in page order is kept.
        if (slot.Error && !error)
            error = slot.Error;
        if (slot.Written)
            ++fWritten;
        else if (!slot.Failure.isEmpty())
            fFailures << slot.Failure;
        // Progress stops after an error, but the later slots are still read and counted.
        if (progress && !error)
            progress(i);
    }
    if (error)
        std::rethrow_exception(error);
}

void TPageFailures::Finish() const
{
    // Nothing is thrown when every page was written or left unchanged.
    if (!fFailures.isEmpty())
        throw EPagesNotWritten(fFailures, fWritten);
}
