#pragma once

#include "project/BuildHost.h"

#include <QString>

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

    void ShowProgress(int kind, int current, int total, bool done) override;
    void SetStatus(int panel, const QString &text) override;
    bool AskYesNo(const QString &text) override;
    TOverwriteAnswer AskOverwrite(const QString &fileName) override;
    void ShowInfo(const QString &text) override;
    void ShowError(const QString &text) override;
    bool CancelRequested() override;
    void ImagesChanged() override {}
    void ThumbsChanged() override {}
    void OpenInBrowser(const QString &path) override;

    // The progress text of a report, as the build's progress labels word it.
    static QString ProgressText(int kind, int current, int total, bool done);

private:
    void EndBar();
    void Write(const QString &text);
    QString ReadAnswer(const QString &prompt);

    std::FILE *fErr;
    TOptions fOptions;
    bool fTerminal;    // standard error is a terminal: draw a bar
    bool fInteractive; // standard input is a terminal: ask
    bool fBarShown = false;
    bool fInterrupted = false; // the pending cancel question comes from a signal
    QString fBarLine;          // the bar as last drawn, without a file name
};
