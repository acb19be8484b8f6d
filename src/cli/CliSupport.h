#pragma once

#include "project/Errors.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class TProjectDocument;

// Exit statuses of the command line.
enum TExitStatus : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitCancelled = 3 };

// A command line that cannot be carried out as given (unknown command,
// option or setting, a bad value, a file that cannot be added). Ends the
// command with exit status 2 before anything is written.
class EUsageError : public EError
{
public:
    using EError::EError;
};

// The text with every control character but the line break and the tab
// written visibly, as "\x1b" (C1 controls and DEL too, as "\x9b", "\x7f"):
// a value or file name from a project received from elsewhere must not
// steer the terminal it is shown on.
QString TerminalText(const QString &text);

// Whether the stream is a terminal.
bool IsTerminal(std::FILE *stream);

// The two output streams of a command, written as UTF-8; on a terminal,
// control characters are written visibly (TerminalText).
class TConsole
{
public:
    TConsole(std::FILE *out, std::FILE *err)
        : fOut(out)
        , fErr(err)
        , fOutTerminal(IsTerminal(out))
        , fErrTerminal(IsTerminal(err))
    {}

    void Print(const QString &text) const;
    void PrintLine(const QString &text) const { Print(text + u'\n'); }
    // "lumafold: " + text on the error stream.
    void Error(const QString &text) const;
    // "lumafold: warning: " + text on the error stream.
    void Warning(const QString &text) const { Error(QStringLiteral("warning: ") + text); }
    std::FILE *ErrorStream() const { return fErr; }

private:
    std::FILE *fOut;
    std::FILE *fErr;
    bool fOutTerminal;
    bool fErrTerminal;
};

// The absolute, cleaned form of a path the user gave.
QString AbsolutePath(const QString &path);

// The files to add for the paths given: a file is taken when it exists and
// is supported; a folder gives its supported files (not those of its
// sub-folders), sorted by name, and counts its other files in skipped.
// Every result is an absolute path. Throws EUsageError naming the first path
// that is missing or not supported, and EError with the cause when a folder
// cannot be read.
struct TCollectedFiles
{
    QStringList Files;
    int Skipped = 0;
    // Files of the folders whose names are not valid UTF-8 (the program
    // cannot name them in a project): skipped too, each named with its
    // bytes shown escaped ("photo\xe9.jpg").
    QStringList BadNames;
};
TCollectedFiles CollectFiles(const QStringList &paths);

// "3 files" (or "1 file"), then " (1 skipped: not a supported picture or
// movie)" when folders held other files, and the files skipped for their
// names ("1 skipped, its name is not valid UTF-8: /photos/a\xe9.jpg").
QString FileCountText(const TCollectedFiles &collected);
QString SkippedText(const TCollectedFiles &collected);

// Opens an existing project file. Throws EError naming the file and the
// cause when it is missing or cannot be read.
std::unique_ptr<TProjectDocument> OpenDocument(const QString &path);

// A setting's value on one line: "\" becomes "\\", LF "\n" and CR "\r".
QString EscapeValue(const QString &value);

// The length of a short description, as the window's edit takes it.
inline constexpr int kShortDescriptionLength = 40;
// A text as a short description: line breaks and tabs become spaces, other
// control characters go, and what is beyond kShortDescriptionLength
// characters is cut (never inside a character); cut, when given, tells
// whether anything was.
QString ShortDescription(const QString &text, bool *cut = nullptr);

struct TSetting;
// What a setting does, its range or value names, and its default, in one
// line: "width of output images. Range: 1..10000. Default: 800".
QString SettingSummary(const TSetting &setting);
