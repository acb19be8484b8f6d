/*
 * Serves a build run from the command line: progress, messages and questions go to the error
 * stream, and answers come from standard input. On a terminal, progress is one bar line redrawn in
 * place, and every other output first ends it with a line break (EndBar); elsewhere, each report
 * is a plain line. Questions are asked only when standard input is a terminal and AssumeYes is
 * off. Otherwise the answer follows AssumeYes and is written out unless Quiet is set. The
 * constructor routes SIGINT and SIGTERM to a process-wide flag that the build reaches through
 * CancelFlag, and the destructor restores the default handlers.
 */
#include "cli/ConsoleBuildHost.h"

#include "cli/CliSupport.h"

#include <QProcess>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Set by the signal handler, returned by CancelFlag, and cleared by each new host.
std::atomic<bool> gCancelPending{false};

extern "C" void OnInterrupt(int signal)
{
    // The first Ctrl+C asks to cancel before the next file; a second one
    // before the build got to that ends the program at once.
    if (gCancelPending.exchange(true)) {
        // exchange returns the earlier value, so only a second signal gets here. Restoring the
        // default action and raising again ends the process as that signal would.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

constexpr int kBarWidth = 30;

} // namespace

ConsoleBuildHost::ConsoleBuildHost(std::FILE *err, TOptions options)
    : fErr(err)
    , fOptions(options)
    , fTerminal(isatty(fileno(err)) != 0)
    , fInteractive(isatty(STDIN_FILENO) != 0)
{
    // Cleared so that a signal seen under an earlier host does not cancel this build at once.
    gCancelPending = false;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

ConsoleBuildHost::~ConsoleBuildHost()
{
    // Ends a bar left open so that later output starts on its own line.
    EndBar();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void ConsoleBuildHost::Write(const QString &text)
{
    // Flushed at once so that a bar drawn without a line break shows immediately.
    std::fputs(text.toUtf8().constData(), fErr);
    std::fflush(fErr);
}

QString ConsoleBuildHost::Shown(const QString &text) const
{
    return fTerminal ? TerminalText(text) : text;
}

void ConsoleBuildHost::EndBar()
{
    if (fBarShown) {
        Write(QStringLiteral("\n"));
        fBarShown = false;
    }
}

void ConsoleBuildHost::ShowProgress(TProgressKind kind, int current, int total, bool done)
{
    if (fOptions.Quiet)
        return;
    const QString text = ProgressText(kind, current, total, done);
    if (text.isEmpty())
        return;
    // Off a terminal, each report is its own line, with no bar and no control sequences.
    if (!fTerminal) {
        Write(text + u'\n');
        return;
    }
    // With 5 of 20 done, the bar has 30*5/20 = 7 filled cells (integer division). done fills all
    // 30, and a total of 0 also gives a full bar.
    const int filled = total > 0 ? (done ? kBarWidth : kBarWidth * current / total) : kBarWidth;
    // \r returns to the line start and ESC [K clears the rest, so each redraw replaces the
    // previous bar. The line is kept so that ShowCurrentFile can redraw it with a file name after
    // it.
    fBarLine = QStringLiteral("\r\x1b[K[") + QString(filled, u'#') + QString(kBarWidth - filled, u'.') +
               QStringLiteral("] ") + text;
    Write(fBarLine);
    fBarShown = true;
    if (done)
        EndBar();
}

void ConsoleBuildHost::ShowCurrentFile(const QString &fileName)
{
    // A stage names its file right after the file's progress report.
    if (fBarShown && !fileName.isEmpty())
        Write(fBarLine + u' ' + Shown(fileName));
}

QString ConsoleBuildHost::ReadAnswer(const QString &prompt)
{
    EndBar();
    Write(Shown(prompt));
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (line.isNull()) // end of input closes the question
        return QString();
    return line.trimmed();
}

bool ConsoleBuildHost::AskCancel()
{
    // Only a signal asks to cancel here: off a terminal that is the answer
    // already, on one the user confirms.
    if (fInteractive && !fOptions.AssumeYes)
        return AskYesNo(CancelQuestion());
    // Without asking, the cancel is accepted, and the question is printed with its answer.
    EndBar();
    Write(CancelQuestion() + QStringLiteral(" Yes\n"));
    return true;
}

bool ConsoleBuildHost::AskYesNo(const QString &text)
{
    if (fInteractive && !fOptions.AssumeYes) {
        for (;;) {
            // Any other answer, an empty line included, asks again; end of input answers No.
            const QString a = ReadAnswer(text + QStringLiteral(" [y/n] "));
            if (a.isNull())
                return false;
            if (a.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ||
                a.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                return true;
            if (a.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 ||
                a.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    // Without a terminal to ask on: --yes answers Yes, otherwise the safe
    // answer No.
    const bool answer = fOptions.AssumeYes;
    if (fOptions.Quiet)
        return answer; // the exit status tells what came of it
    EndBar();
    Write(Shown(text) + (answer ? QStringLiteral(" Yes\n") : QStringLiteral(" No (use --yes to answer Yes)\n")));
    return answer;
}

TOverwriteAnswer ConsoleBuildHost::AskOverwrite(const QString &fileName)
{
    const QString question =
        QStringLiteral("File ") + fileName + QStringLiteral(" already exists. Do you want to overwrite it ?");
    if (fInteractive && !fOptions.AssumeYes) {
        for (;;) {
            // Case matters: "n" declines this file and "N" all remaining ones, while y/Y and a/A
            // accept. End of input answers No to All.
            const QString a = ReadAnswer(question + QStringLiteral(" [y]es, [n]o, [N]o to all, [A]ll (yes to all) "));
            if (a.isNull())
                return TOverwriteAnswer::NoToAll;
            if (a == QLatin1String("y") || a == QLatin1String("Y"))
                return TOverwriteAnswer::Yes;
            if (a == QLatin1String("n"))
                return TOverwriteAnswer::No;
            if (a == QLatin1String("N"))
                return TOverwriteAnswer::NoToAll;
            if (a == QLatin1String("A") || a == QLatin1String("a"))
                return TOverwriteAnswer::YesToAll;
        }
    }
    // Without a terminal, the answer covers all files at once: YesToAll with AssumeYes, otherwise
    // NoToAll.
    if (fOptions.Quiet)
        return fOptions.AssumeYes ? TOverwriteAnswer::YesToAll : TOverwriteAnswer::NoToAll;
    EndBar();
    Write(Shown(question) + (fOptions.AssumeYes ? QStringLiteral(" Yes to All\n")
                                                : QStringLiteral(" No to All (use --yes to answer Yes)\n")));
    return fOptions.AssumeYes ? TOverwriteAnswer::YesToAll : TOverwriteAnswer::NoToAll;
}

void ConsoleBuildHost::ShowInfo(const QString &text)
{
    // Quiet hides information only, since ShowError and ShowWarning write regardless of it.
    if (fOptions.Quiet)
        return;
    EndBar();
    Write(Shown(text) + u'\n');
}

void ConsoleBuildHost::ShowError(const QString &text)
{
    EndBar();
    Write(QStringLiteral("lumafold: ") + Shown(text) + u'\n');
}

void ConsoleBuildHost::ShowWarning(const QString &text)
{
    EndBar();
    Write(QStringLiteral("lumafold: warning: ") + Shown(text) + u'\n');
}

std::atomic<bool> &ConsoleBuildHost::CancelFlag()
{
    return gCancelPending;
}

void ConsoleBuildHost::OpenInBrowser(const QString &path)
{
    // xdg-open is started detached and is not waited for.
    if (fOptions.Open)
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}
