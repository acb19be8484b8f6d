#pragma once

#include "project/Errors.h"
#include "project/Project.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// How a page stage reports its progress: before each page, current (counted
// from 1) of total; at the end, done with the total.
using TPageProgress = std::function<void(int current, int total, bool done)>;

// The pieces every generated page shares: the style sheet, the head, the
// user's header and footer, the two titles, the table alignment, and the
// writing of a page to disk in the project's encoding.
//
// TProject keeps only data; the operations that read a project to make
// markup are free functions taking it (GetCSSStrings, GetBackground, ...).
// Functions that copy or write files throw EFileError naming the file.

// Some pages of a stage could not be written; every other page was. The
// message names each page that failed and why, one a line.
class EPagesNotWritten : public EFileError
{
public:
    EPagesNotWritten(const QStringList &failures, int written);
    const QStringList &Failures() const noexcept { return fFailures; }
    // How many pages of the stage were written.
    int Written() const noexcept { return fWritten; }

private:
    QStringList fFailures;
    int fWritten;
};

// Writes one page after another; a page that cannot be written does not
// keep the others from being written. Finish throws EPagesNotWritten when
// any failed.
class TPageFailures
{
public:
    // Writes the page through WritePage, noting a failure.
    void Write(const TProject &project, const QString &path, const QStringList &lines);
    // A page to write: where, and its lines.
    struct TPage
    {
        QString Path;
        QStringList Lines;
    };
    // Makes and writes pages 0 to count - 1, several at a time: each page
    // is flushed to the disk before it replaces the old one, and a few
    // threads keep more than one flush under way. page(i) must only read
    // what it is given. progress counts the pages in order on the calling
    // thread, after each is written; failures are noted in page order. Any
    // other exception of page(i) is rethrown once every thread has ended.
    void WriteAll(const TProject &project, int count, const std::function<TPage(int)> &page,
                  const std::function<void(int)> &progress);
    int Written() const { return fWritten; }
    void Finish() const;

private:
    QStringList fFailures;
    int fWritten = 0;
};

// Which page a piece goes into; the slideshow follows the image pages'
// header and footer switches and has no top title.
enum class TPageKind { Thumb, Image, SlideShow };

// When Background names an existing file, returns the web-safe name its
// copy takes in TargetDir; otherwise returns an empty text. Throws
// EFileError when the file is no picture. The build writes the copy, anew
// from the picture's pixels.
QString GetBackground(const TProject &project);

// The lines of main.css: the @charset rule that names its encoding (so the
// sheet applies from pages of every encoding, UTF-16 ones too), then the
// nine rules.
QStringList GetCSSStrings(const TProject &project);

// Writes TargetDir/main.css (Windows-1252, CR LF, no byte order mark),
// reporting progress when asked. The caller has checked the target folder.
void WriteStyleSheet(const TProject &project, const TPageProgress &progress = {});

// The charset a page declares, which is the one its bytes are in: "utf-8"
// for UTF-8 pages (with or without byte order mark), "utf-16le" and
// "utf-16be" for the Unicode ones, else (ANSI pages, and the slideshow
// always) the name of the Encoding setting.
QString PageCharset(const TProject &project, TPageKind kind);

// The title of a page: DocTitle as it is when it is not blank, else the
// trimmed TopTitle when that is not, else pageName (the page's own name).
QString PageTitle(const TProject &project, const QString &pageName);

// The head lines of a page, in order: doctype and charset, viewport, the
// user's META tags and the robots line, the title (PageTitle, escaped, its
// line breaks made spaces), the right-click script (when DisableRightMouse
// is set); then the
// close of the head: one line "...main.css"></head><body>" for thumbnail
// pages, the two lines of HeadCloseLines() for image pages, nothing for the
// slideshow, which writes its script first and then HeadCloseLines().
QStringList PageHead(const TProject &project, TPageKind kind, const QString &pageName);
// <link rel="stylesheet" type="text/css" href="main.css"></head> and <body>.
QStringList HeadCloseLines();

// Appends the trimmed PageHeader / PageFooter as one line when the switches
// say it belongs on this kind of page; appends nothing otherwise.
void AppendPageHeader(QStringList &lines, const TProject &project, TPageKind kind);
void AppendPageFooter(QStringList &lines, const TProject &project, TPageKind kind);

// Appends the top title line of a thumbnail or image page when TopTitle is
// not blank; the slideshow has none.
void AppendTopTitle(QStringList &lines, const TProject &project, TPageKind kind);

// The bottom title link in the wrapping of the page kind. The title and its
// address are the user's HTML and go in unescaped; a blank title gives the
// wrapping alone, without a link. Throws ECryptError when
// the stored title is damaged.
QString BottomTitleLine(const TProject &project, TPageKind kind);

// <tr><td align="TableHAlign" valign="TableVAlign">
QString TableAlignmentLine(const TProject &project);

// The bytes of a page: every line followed by CR LF (line breaks inside a
// line become CR LF too, so the file has one line-end style), in the given
// encoding with the byte order mark that encoding carries; hfeANSI (and any
// value outside the list) writes the bytes of ansiCharset, a name of
// TProject::GetEncoding. Characters HTML forbids become U+FFFD; a character
// the charset cannot hold becomes a numeric character reference
// (TCharsetEncoder), so names in every script survive in text and
// attributes (the page writers keep such characters out of scripts
// themselves).
QByteArray EncodePage(const QStringList &lines, THTMLFilesEncoding encoding,
                      const QString &ansiCharset = QStringLiteral("windows-1252"));
// Whether the file at path is a plain file that holds exactly data.
bool SameFileContent(const QString &path, const QByteArray &data);
// Writes the lines to path whole or not at all; a read-only page is kept and
// the write fails. A file that already holds exactly these bytes is left
// alone: returns false then, true when the file was written.
bool WriteLines(const QString &path, const QStringList &lines, THTMLFilesEncoding encoding,
                const QString &ansiCharset = QStringLiteral("windows-1252"));
// WriteLines in the project's HTMLFilesEncoding, ANSI in the charset its
// Encoding names. A page left alone is counted (PagesLeftAlone).
bool WritePage(const TProject &project, const QString &path, const QStringList &lines);
// Counts a page that WriteLines left alone, for a page not written through
// WritePage.
void CountPageLeftAlone();
// How many pages this process has left alone because their files held the
// same bytes already (any thread): a build reports the difference.
std::int64_t PagesLeftAlone();

// TargetDir joined with a file name (TargetDir may lack its final separator).
QString TargetFilePath(const TProject &project, const QString &fileName);
