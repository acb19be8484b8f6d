#pragma once

#include "builder/BuildHost.h"

#include <QString>

#include <atomic>
#include <cstdio>

// The build's host on a terminal: progress on standard error (a bar on a
// terminal, plain lines otherwise), questions asked on the terminal when
// standard input is one, or else answered by --yes (Yes) or safely (No).
class ConsoleBuildHost : public BuildHost
{
public:
    struct TOptions
    {
        bool AssumeYes = false; // --yes
        bool Quiet = false;     // --quiet
        bool Open = false;      // --open
    };

    ConsoleBuildHost(std::FILE *err, TOptions options);
    ~ConsoleBuildHost() override;

    void ClearProgress() override {}
    void ShowProgress(TProgressKind kind, int current, int total, bool done) override;
    void ShowStatus(TBuildStatus) override {}
    void ShowCurrentFile(const QString &fileName) override;
    bool AskYesNo(const QString &text) override;
    bool AskCancel() override;
    TOverwriteAnswer AskOverwrite(const QString &fileName) override;
    void ShowInfo(const QString &text) override;
    void ShowError(const QString &text) override;
    // On standard error even with --quiet: the build did not do quite what
    // the project says.
    void ShowWarning(const QString &text) override;

    // Set by Ctrl+C (SIGINT) and SIGTERM: the build's cancel flag.
    std::atomic<bool> &CancelFlag();
    // Shows the finished gallery's first page when --open was given.
    void OpenInBrowser(const QString &path);

private:
    void EndBar();
    void Write(const QString &text);
    // Text from the project as the stream shows it (TerminalText on a terminal).
    QString Shown(const QString &text) const;
    QString ReadAnswer(const QString &prompt);

    std::FILE *fErr;
    TOptions fOptions;
    bool fTerminal;    // standard error is a terminal: draw a bar
    bool fInteractive; // standard input is a terminal: ask
    bool fBarShown = false;
    QString fBarLine; // the bar as last drawn, without a file name
};
