#pragma once

#include "builder/BuildHost.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>

// The build host of the tests: records what the build shows, answers from a
// script (the safe answers once the script runs out), and can ask to cancel
// before a given file of a stage, as Escape would.
class TTestBuildHost : public BuildHost
{
public:
    void ClearProgress() override { ++Clears; }
    void ShowProgress(TProgressKind kind, int current, int total, bool done) override
    {
        Progress << QStringLiteral("%1:%2/%3%4")
                        .arg(int(kind))
                        .arg(current)
                        .arg(total)
                        .arg(done ? QStringLiteral("!") : QString());
        if (!done && kind == CancelKind && current == CancelBeforeFile)
            Cancel = true;
    }
    void ShowStatus(TBuildStatus status) override { Statuses << StatusText(status); }
    void ShowCurrentFile(const QString &fileName) override
    {
        if (!fileName.isEmpty())
            Files << fileName;
    }
    bool AskYesNo(const QString &text) override
    {
        Questions << text;
        return Answer(YesNo, false);
    }
    bool AskCancel() override
    {
        Questions << CancelQuestion();
        return Answer(CancelAnswers, true);
    }
    TOverwriteAnswer AskOverwrite(const QString &fileName) override
    {
        Questions << fileName;
        return Answer(Overwrite, TOverwriteAnswer::NoToAll);
    }
    void ShowInfo(const QString &text) override { Infos << text; }
    void ShowError(const QString &text) override { Errors << text; }
    void ShowWarning(const QString &text) override { Warnings << text; }

    // Asks to cancel right before file `file` (counted from 1) of the stage
    // that reports kind.
    void CancelBefore(TProgressKind kind, int file)
    {
        CancelKind = kind;
        CancelBeforeFile = file;
    }

    QStringList Progress, Statuses, Files, Questions, Infos, Errors, Warnings;
    std::deque<bool> YesNo;
    std::deque<bool> CancelAnswers;
    std::deque<TOverwriteAnswer> Overwrite;
    std::atomic<bool> Cancel{false};
    int Clears = 0;

private:
    template<typename T> static T Answer(std::deque<T> &script, T fallback)
    {
        if (script.empty())
            return fallback;
        const T a = script.front();
        script.pop_front();
        return a;
    }

    TProgressKind CancelKind = TProgressKind::Images;
    int CancelBeforeFile = -1;
};
