#pragma once

#include "project/Project.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Which page a piece goes into; the slideshow follows the image pages'
// header and footer switches and has no top title.
enum class TPageKind { Thumb, Image, SlideShow };

// When Background names an existing file, copies it into TargetDir under its
// web-safe name and returns that name; otherwise returns an empty text.
QString GetBackground(const TProject &project);

// The lines of main.css: the @charset rule that names its encoding (so the
// sheet applies from pages of every encoding, UTF-16 ones too), then the
// nine rules. Copies the background picture as a side effect (through
// GetBackground) when one is set.
QStringList GetCSSStrings(const TProject &project);

// Writes TargetDir/main.css (Windows-1252, CR LF, no byte order mark),
// reporting progress when asked. The caller has checked the target folder.
void WriteStyleSheet(const TProject &project, const TPageProgress &progress = {});

// The charset a page declares: "utf-8" for a page written as UTF-8 without
// byte-order mark (which the browser reads by this name alone), else the
// name of the Encoding setting.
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
// address are the user's HTML and go in unescaped. Throws ECryptError when
// the stored title is damaged.
QString BottomTitleLine(const TProject &project, TPageKind kind);

// <tr><td align="TableHAlign" valign="TableVAlign">
QString TableAlignmentLine(const TProject &project);

// The bytes of a page: every line followed by CR LF (line breaks inside a
// line become CR LF too, so the file has one line-end style), in the given
// encoding with the byte order mark that encoding carries. Characters HTML
// forbids become U+FFFD; in Windows-1252 (hfeANSI and any value outside the
// list) a character the code page cannot hold becomes a numeric character
// reference, so names in every script survive in text and attributes (the
// page writers keep such characters out of scripts themselves).
QByteArray EncodePage(const QStringList &lines, THTMLFilesEncoding encoding);
// Whether the file at path is a plain file that holds exactly data.
bool SameFileContent(const QString &path, const QByteArray &data);
// Writes the lines to path whole or not at all; a read-only page is kept and
// the write fails. A file that already holds exactly these bytes is left
// alone.
void WriteLines(const QString &path, const QStringList &lines, THTMLFilesEncoding encoding);
// WriteLines in the project's HTMLFilesEncoding.
void WritePage(const TProject &project, const QString &path, const QStringList &lines);

// TargetDir joined with a file name (TargetDir may lack its final separator).
QString TargetFilePath(const TProject &project, const QString &fileName);
