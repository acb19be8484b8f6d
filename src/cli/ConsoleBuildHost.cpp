#include "cli/ConsoleBuildHost.h"

#include <QProcess>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

std::atomic<bool> gCancelPending{false};

extern "C" void OnInterrupt(int signal)
{
    // The first Ctrl+C asks to cancel before the next file; a second one
    // before the build got to that ends the program at once.
    if (gCancelPending.exchange(true)) {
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
    gCancelPending = false;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

ConsoleBuildHost::~ConsoleBuildHost()
{
    EndBar();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

QString ConsoleBuildHost::ProgressText(int kind, int current, int total, bool done)
{
    if (done) {
        switch (kind) {
        case pkImages:
            return QStringLiteral("Created %1/%2 Images.").arg(total).arg(total);
        case pkThumbs:
            return QStringLiteral("Created %1/%2 Thumbnails.").arg(total).arg(total);
        case pkImagePages:
            return QStringLiteral("Created %1/%2 Image Pages.").arg(total).arg(total);
        case pkThumbPages:
            return QStringLiteral("Created %1/%2 Thumbnail Pages.").arg(total).arg(total);
        case pkStyleSheet:
            return QStringLiteral("Created 1/1 CSS File.");
        default:
            return QString();
        }
    }
    switch (kind) {
    case pkImages:
        return QStringLiteral("Creating Image - %1/%2 ...").arg(current).arg(total);
    case pkThumbs:
        return QStringLiteral("Creating Thumbnail - %1/%2 ...").arg(current).arg(total);
    case pkImagePages:
        return QStringLiteral("Creating Image Page - %1/%2 ...").arg(current).arg(total);
    case pkThumbPages:
        return QStringLiteral("Creating Thumbnail Page - %1/%2 ...").arg(current).arg(total);
    case pkStyleSheet:
        return QStringLiteral("Creating Cascading Style Sheet (CSS) - 1/1 ...");
    default:
        return QString();
    }
}

void ConsoleBuildHost::Write(const QString &text)
{
    std::fputs(text.toUtf8().constData(), fErr);
    std::fflush(fErr);
}

void ConsoleBuildHost::EndBar()
{
    if (fBarShown) {
        Write(QStringLiteral("\n"));
        fBarShown = false;
    }
}

void ConsoleBuildHost::ShowProgress(int kind, int current, int total, bool done)
{
    if (fOptions.Quiet)
        return;
    const QString text = ProgressText(kind, current, total, done);
    if (text.isEmpty())
        return;
    if (!fTerminal) {
        Write(text + u'\n');
        return;
    }
    const int filled = total > 0 ? (done ? kBarWidth : kBarWidth * current / total) : kBarWidth;
    fBarLine = QStringLiteral("\r\x1b[K[") + QString(filled, u'#') + QString(kBarWidth - filled, u'.') +
               QStringLiteral("] ") + text;
    Write(fBarLine);
    fBarShown = true;
    if (done)
        EndBar();
}

void ConsoleBuildHost::SetStatus(int panel, const QString &text)
{
    if (panel != 1)
        return;
    const QString file = text.startsWith(QLatin1String("File: ")) ? text.mid(6) : text;
    // A stage names its file right after the file's progress report.
    if (fBarShown && !file.isEmpty())
        Write(fBarLine + u' ' + file);
}

QString ConsoleBuildHost::ReadAnswer(const QString &prompt)
{
    EndBar();
    Write(prompt);
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (line.isNull()) // end of input closes the question
        return QString();
    return line.trimmed();
}

bool ConsoleBuildHost::AskYesNo(const QString &text)
{
    const bool interrupted = fInterrupted;
    fInterrupted = false;
    if (fInteractive && !fOptions.AssumeYes) {
        for (;;) {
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
    // answer No. A cancel asked for by an interrupt signal is granted.
    const bool answer = fOptions.AssumeYes || interrupted;
    EndBar();
    Write(text + (answer ? QStringLiteral(" Yes\n") : QStringLiteral(" No (use --yes to answer Yes)\n")));
    return answer;
}

BuildHost::TOverwriteAnswer ConsoleBuildHost::AskOverwrite(const QString &fileName)
{
    const QString question =
        QStringLiteral("File ") + fileName + QStringLiteral(" already exists. Do you want to overwrite it ?");
    if (fInteractive && !fOptions.AssumeYes) {
        for (;;) {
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
    EndBar();
    Write(question + (fOptions.AssumeYes ? QStringLiteral(" Yes to All\n")
                                         : QStringLiteral(" No to All (use --yes to answer Yes)\n")));
    return fOptions.AssumeYes ? TOverwriteAnswer::YesToAll : TOverwriteAnswer::NoToAll;
}

void ConsoleBuildHost::ShowInfo(const QString &text)
{
    if (fOptions.Quiet)
        return;
    EndBar();
    Write(text + u'\n');
}

void ConsoleBuildHost::ShowError(const QString &text)
{
    EndBar();
    Write(QStringLiteral("lumafold: ") + text + u'\n');
}

bool ConsoleBuildHost::CancelRequested()
{
    fInterrupted = gCancelPending.exchange(false);
    return fInterrupted;
}

void ConsoleBuildHost::OpenInBrowser(const QString &path)
{
    if (fOptions.Open)
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}
