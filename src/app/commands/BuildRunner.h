#pragma once

#include "builder/BuildCommand.h"

#include <QObject>

#include <atomic>
#include <functional>

class QThread;
class TDialogs;
class TGuiBuildHost;
class TProjectDocument;

// Runs the three build commands from the window: the owner's steps on the
// GUI thread (checks, saving, applying the result, opening the gallery),
// the build itself on a thread of its own, so the window keeps repainting
// and answering Escape while it runs.
class TBuildRunner : public QObject
{
    Q_OBJECT

public:
    // saveUntitled saves a project that has never been saved (asking for
    // its name); it returns false when saving failed.
    TBuildRunner(TProjectDocument &document, TDialogs &dialogs, std::function<bool()> saveUntitled,
                 QObject *parent = nullptr);
    // Waits for a running build, which is asked to cancel and gets the safe
    // answer to every question.
    ~TBuildRunner() override;

    TGuiBuildHost &Host() const { return *fHost; }
    bool Running() const { return fThread != nullptr; }

    // Starts a command; nothing when one runs. Returns whether the build
    // started (the list may be empty, the save may fail).
    bool Start(TBuildCommand command);
    // Escape: asks the build to stop before its next file (it asks first).
    void RequestCancel();
    // The Cancel button, or closing the window: stops the build before its
    // next file without asking again. A window closing opens no gallery
    // page afterwards.
    void Cancel(bool closing = false);
    // Whether the running build was asked to stop without a question.
    bool Cancelling() const { return fCancelling; }

    // The result of the last build that ended.
    const TBuildResult &LastResult() const { return fResult; }

Q_SIGNALS:
    // The build thread starts: the window disables itself.
    void started(TBuildCommand command);
    // The build and the owner's steps after it are done: the window enables
    // itself again.
    void finished(TBuildCommand command, TBuildOutcome outcome);

private:
    void Finish();

    TProjectDocument &fDocument;
    TDialogs &fDialogs;
    std::function<bool()> fSaveUntitled;
    TGuiBuildHost *fHost;
    QThread *fThread = nullptr;
    TBuildCommand fCommand = TBuildCommand::Gallery;
    TBuildResult fResult;
    std::atomic<bool> fCancel{false};
    bool fCancelling = false;
    bool fClosing = false;
};
