/*
 * Runs one build command at a time: Start checks the file list, saves an untitled project before
 * Build Gallery, begins the command on the GUI thread and runs RunBuildCommand on a QThread of its
 * own. Finish, reached through the thread's finished signal, applies the result on the GUI thread
 * and emits finished. A non-null fThread marks a running build. fCancel is the flag the build
 * polls through its options, set by RequestCancel, Cancel and the destructor.
 */
#include "app/commands/BuildRunner.h"

#include "app/dialogs/Dialogs.h"
#include "app/commands/GuiBuildHost.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"

#include <QThread>
#include <QUrl>

TBuildRunner::TBuildRunner(TProjectDocument &document, TDialogs &dialogs, std::function<bool()> saveUntitled,
                           QObject *parent)
    : QObject(parent)
    , fDocument(document)
    , fDialogs(dialogs)
    , fSaveUntitled(std::move(saveUntitled))
    , fHost(new TGuiBuildHost(dialogs, this))
{}

TBuildRunner::~TBuildRunner()
{
    if (!fThread)
        return;
    // Abandon wakes a build thread waiting on a question with its fallback answer, so wait cannot
    // hang on a dialog that will never be shown.
    fCancel = true;
    fHost->Abandon();
    fThread->wait();
    delete fThread;
}

bool TBuildRunner::Start(TBuildCommand command)
{
    if (fThread)
        return false;
    if (fDocument.FileCount() == 0) {
        fDialogs.ShowError(QStringLiteral("Please select files first."));
        return false;
    }
    // Build Gallery saves first; a project never saved asks for its name,
    // and cancelling that does not stop the build.
    if (command == TBuildCommand::Gallery && fDocument.IsUntitled() && fSaveUntitled && !fSaveUntitled())
        return false;
    // A refusal here changes nothing: fThread stays null and no signal is sent.
    if (!BeginBuildCommand(fDocument, command, *fHost))
        return false;

    fCommand = command;
    fCancel = false;
    fCancelling = false;
    fClosing = false;
    // Each build starts unconfirmed, so Escape asks its question again until Cancel is pressed.
    fHost->SetCancelConfirmed(false);
    TBuildOptions options;
    options.Cancel = &fCancel;
    // An update build asks before it removes files no entry makes any more.
    options.Orphans = TBuildRequest::TOrphans::Ask;
    TBuildRequest request = MakeBuildRequest(fDocument, options);
    // Made before request is moved into the thread, so a thrown failure still reports the
    // request's ImagesBuilt and ThumbsBuilt counts.
    TBuildResult failed;
    failed.Outcome = TBuildOutcome::Failed;
    failed.ImagesBuilt = request.ImagesBuilt;
    failed.ThumbsBuilt = request.ThumbsBuilt;
    fThread = QThread::create([this, request = std::move(request), command, failed]() mutable {
        // Nothing may leave the thread: a failure is the build's outcome.
        try {
            fResult = RunBuildCommand(std::move(request), command, *fHost);
        } catch (const EError &e) {
            fResult = failed;
            fHost->ShowError(e.Message());
        } catch (const std::exception &e) {
            fResult = failed;
            fHost->ShowError(QString::fromLocal8Bit(e.what()));
        }
    });
    fThread->setObjectName(QStringLiteral("Build"));
    // The receiver lives on the GUI thread, so Finish is queued there and may touch the document
    // and dialogs.
    connect(fThread, &QThread::finished, this, &TBuildRunner::Finish);
    Q_EMIT started(command);
    fThread->start();
    return true;
}

void TBuildRunner::RequestCancel()
{
    if (fThread)
        fCancel = true;
}

void TBuildRunner::Cancel(bool closing)
{
    if (!fThread)
        return;
    fCancelling = true;
    fClosing = fClosing || closing;
    fHost->SetCancelConfirmed(true);
    fCancel = true;
}

void TBuildRunner::Finish()
{
    QThread *thread = fThread;
    thread->wait();
    // Cleared before EndBuildCommand and the finished signal, so their handlers already see
    // Running() as false and may start another build.
    fThread = nullptr;
    thread->deleteLater();
    EndBuildCommand(fDocument, fCommand, fResult, *fHost);
    Q_EMIT finished(fCommand, fResult.Outcome);
    if (!fResult.PageToOpen.isEmpty() && !fClosing)
        fDialogs.OpenUrl(QUrl::fromLocalFile(fResult.PageToOpen));
}
