/*
 * Lets the build thread report progress and ask questions through the window's dialogs. The Show
 * methods only emit signals, which the window receives queued when they come from the build
 * thread. Ask runs a dialog directly on the GUI thread; from any other thread it posts the dialog
 * to this object's thread and blocks until an answer arrives or Abandon is called. The mutex,
 * condition variable and Abandoned flag sit in a shared TSync, so the waiter and the posted call
 * can still use them after this object is gone.
 */
#include "app/commands/GuiBuildHost.h"

#include "app/dialogs/Dialogs.h"

#include <QThread>

TGuiBuildHost::TGuiBuildHost(TDialogs &dialogs, QObject *parent)
    : QObject(parent)
    , fDialogs(dialogs)
    , fSync(std::make_shared<TSync>())
{
    // Registering these types lets the signals that carry them be queued across threads.
    qRegisterMetaType<TProgressKind>("TProgressKind");
    qRegisterMetaType<TBuildStatus>("TBuildStatus");
}

TGuiBuildHost::~TGuiBuildHost()
{
    Abandon();
}

void TGuiBuildHost::Abandon()
{
    {
        const std::lock_guard<std::mutex> lock(fSync->Mutex);
        fSync->Abandoned = true;
    }
    fSync->Answered.notify_all();
}

bool TGuiBuildHost::OnGuiThread() const
{
    return QThread::currentThread() == thread();
}

template<typename T> T TGuiBuildHost::Ask(std::function<T()> ask, T fallback)
{
    if (OnGuiThread())
        return ask();
    // This copy keeps the sync state alive for this wait even if the host is destroyed meanwhile.
    auto sync = fSync;
    auto answer = std::make_shared<std::optional<T>>();
    {
        const std::lock_guard<std::mutex> lock(sync->Mutex);
        // Once abandoned, every later question returns its fallback without posting anything.
        if (sync->Abandoned)
            return fallback;
    }
    // Posted to this object: if the window goes before it runs, the call is
    // dropped with it and Abandon releases the wait.
    QMetaObject::invokeMethod(
        this,
        [sync, answer, ask = std::move(ask)] {
            {
                const std::lock_guard<std::mutex> lock(sync->Mutex);
                // A question posted before Abandon but run after it shows no dialog.
                if (sync->Abandoned)
                    return;
            }
            const T value = ask();
            {
                const std::lock_guard<std::mutex> lock(sync->Mutex);
                *answer = value;
            }
            sync->Answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(sync->Mutex);
    // The answer is written under the same mutex, so a notify cannot slip in between the check and
    // the wait; the predicate also covers spurious wakeups.
    sync->Answered.wait(lock, [&] { return answer->has_value() || sync->Abandoned; });
    // An empty answer means abandoned: AskYesNo then gets false, AskOverwrite NoToAll, AskCancel
    // true.
    return answer->value_or(fallback);
}

void TGuiBuildHost::ClearProgress()
{
    Q_EMIT progressCleared();
}

void TGuiBuildHost::ShowProgress(TProgressKind kind, int current, int total, bool done)
{
    Q_EMIT progressShown(kind, current, total, done);
}

void TGuiBuildHost::ShowStatus(TBuildStatus status)
{
    Q_EMIT statusShown(status);
}

void TGuiBuildHost::ShowCurrentFile(const QString &fileName)
{
    Q_EMIT currentFileShown(fileName);
}

bool TGuiBuildHost::AskYesNo(const QString &text)
{
    return Ask<bool>([this, text] { return fDialogs.AskYesNo(text); }, false);
}

bool TGuiBuildHost::AskCancel()
{
    // After the Cancel button no question is asked; the fallback true also cancels when the window
    // goes away.
    if (fCancelConfirmed)
        return true;
    return Ask<bool>([this] { return fDialogs.AskYesNo(CancelQuestion()); }, true);
}

TOverwriteAnswer TGuiBuildHost::AskOverwrite(const QString &fileName)
{
    const QString text =
        QStringLiteral("File ") + fileName + QStringLiteral(" already exists. Do you want to overwrite it ?");
    return Ask<TOverwriteAnswer>(
        [this, text] {
            switch (fDialogs.AskYesNoAll(text)) {
            case TMessageButton::Yes:
                return TOverwriteAnswer::Yes;
            case TMessageButton::No:
                return TOverwriteAnswer::No;
            case TMessageButton::YesToAll:
                return TOverwriteAnswer::YesToAll;
            // Any other button, such as a dialog closed without choosing, counts as NoToAll.
            default:
                return TOverwriteAnswer::NoToAll;
            }
        },
        TOverwriteAnswer::NoToAll);
}

void TGuiBuildHost::ShowInfo(const QString &text)
{
    // Waiting on the answer keeps the build thread paused until the message is dismissed.
    Ask<bool>(
        [this, text] {
            fDialogs.ShowInfo(text);
            return true;
        },
        true);
}

void TGuiBuildHost::ShowError(const QString &text)
{
    Ask<bool>(
        [this, text] {
            fDialogs.ShowError(text);
            return true;
        },
        true);
}
