#pragma once

#include "builder/BuildHost.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TDialogs;

// The build host of the window. Made on the GUI thread; the build calls it
// from its own thread. Progress, status and file names are handed to the
// GUI thread as signals (queued, so the build never waits for them);
// questions and messages are shown there as modal boxes while the build
// waits for the answer. Calls made on the GUI thread itself (before and
// after a build) are answered at once.
class TGuiBuildHost : public QObject, public BuildHost
{
    Q_OBJECT

public:
    explicit TGuiBuildHost(TDialogs &dialogs, QObject *parent = nullptr);
    ~TGuiBuildHost() override;

    void ClearProgress() override;
    void ShowProgress(TProgressKind kind, int current, int total, bool done) override;
    void ShowStatus(TBuildStatus status) override;
    void ShowCurrentFile(const QString &fileName) override;
    bool AskYesNo(const QString &text) override;
    // "Do you want to cancel the job?"
    bool AskCancel() override;
    TOverwriteAnswer AskOverwrite(const QString &fileName) override;
    void ShowInfo(const QString &text) override;
    void ShowError(const QString &text) override;

    // The window is going away while a build runs: questions still waiting
    // and every later one get the safe answer (No, No to All, cancel), and
    // nothing more is shown.
    void Abandon();
    // The user has already said the build is to stop (the Cancel button,
    // closing the window): the next cancel check stops without asking.
    // Cleared when a build starts.
    void SetCancelConfirmed(bool confirmed) { fCancelConfirmed = confirmed; }

Q_SIGNALS:
    void progressCleared();
    void progressShown(TProgressKind kind, int current, int total, bool done);
    void statusShown(TBuildStatus status);
    void currentFileShown(const QString &fileName);

private:
    struct TSync
    {
        std::mutex Mutex;
        std::condition_variable Answered;
        bool Abandoned = false;
    };

    bool OnGuiThread() const;
    // Runs ask on the GUI thread and waits for its answer; fallback when
    // the window has gone.
    template<typename T> T Ask(std::function<T()> ask, T fallback);

    TDialogs &fDialogs;
    std::shared_ptr<TSync> fSync;
    std::atomic<bool> fCancelConfirmed{false};
};
