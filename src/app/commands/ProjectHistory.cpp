/*
 * Records each edit the document reports as a command on a QUndoStack and replays it by restoring
 * whole project states. The document emits edited after it has already changed, so each command
 * skips its first redo; later undo and redo calls restore the stored Before or After state.
 * fApplying is shared by reference with every command, so what the document signals while a state
 * is restored is neither pushed as a new edit nor taken as a save. After each undo or redo, the
 * modified flag is set from the stack's clean state and restored is emitted.
 */
#include "app/commands/ProjectHistory.h"

#include "project/ProjectDocument.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// One edit of the document: the states before and after it.
class TEditCommand : public QUndoCommand
{
public:
    TEditCommand(TProjectDocument &document, TProjectEdit edit, bool &applying)
        : QUndoCommand(edit.Text)
        , fDocument(document)
        , fEdit(std::move(edit))
        , fApplying(applying)
    {}

    // QUndoStack tries a merge only when two consecutive commands return the same id other than
    // -1, so a MergeKey of -1 never merges.
    int id() const override { return fEdit.MergeKey; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TEditCommand *>(other);
        if (next->fEdit.MergeKey != fEdit.MergeKey)
            return false;
        // The merged command keeps its own Before and takes the newer After: typing "a", "ab",
        // "abc" into one box undoes straight back to the text before "a".
        fEdit.After = next->fEdit.After;
        return true;
    }

    void undo() override { Apply(*fEdit.Before); }

    void redo() override
    {
        // Pushed after the document made the change: nothing to do yet.
        if (fFirst) {
            fFirst = false;
            return;
        }
        Apply(*fEdit.After);
    }

private:
    void Apply(const TProjectState &state)
    {
        // The flag makes Push and the modifiedChanged handler ignore whatever Restore emits.
        fApplying = true;
        fDocument.Restore(state);
        fApplying = false;
    }

    TProjectDocument &fDocument;
    TProjectEdit fEdit;
    bool &fApplying;
    bool fFirst = true;
};

} // namespace

TProjectHistory::TProjectHistory(TProjectDocument &document, QObject *parent)
    : QObject(parent)
    , fDocument(document)
    , fStack(new QUndoStack(this))
{
    // Beyond 200 steps, QUndoStack drops the oldest ones.
    fStack->setUndoLimit(200);
    connect(&fDocument, &TProjectDocument::edited, this, &TProjectHistory::Push);
    connect(&fDocument, &TProjectDocument::projectReplaced, this, &TProjectHistory::Clear);
    // A save (or a project just shown) is the state without "*".
    connect(&fDocument, &TProjectDocument::modifiedChanged, this, [this](bool modified) {
        // While a state is restored or FollowCleanState runs, fApplying is set, so the flag
        // dropping to false there does not move the clean point.
        if (!modified && !fApplying)
            fStack->setClean();
    });
}

QAction *TProjectHistory::MakeUndoAction(QObject *parent)
{
    auto *action = new QAction(QStringLiteral("&Undo"), parent);
    action->setObjectName(QStringLiteral("Undo1"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, &TProjectHistory::Undo);
    connect(fStack, &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
    connect(fStack, &QUndoStack::undoTextChanged, action, [action](const QString &text) {
        action->setText(text.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + text);
    });
    return action;
}

QAction *TProjectHistory::MakeRedoAction(QObject *parent)
{
    auto *action = new QAction(QStringLiteral("&Redo"), parent);
    action->setObjectName(QStringLiteral("Redo1"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, &TProjectHistory::Redo);
    connect(fStack, &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
    connect(fStack, &QUndoStack::redoTextChanged, action, [action](const QString &text) {
        action->setText(text.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + text);
    });
    return action;
}

void TProjectHistory::Push(const TProjectEdit &edit)
{
    // Edits reported during a restore are the restore itself; pushing them would discard the redo
    // steps.
    if (fApplying)
        return;
    // push calls redo once, which the new command skips, and it may merge the command into the
    // previous step.
    fStack->push(new TEditCommand(fDocument, edit, fApplying));
}

void TProjectHistory::Undo()
{
    if (!fStack->canUndo())
        return;
    fStack->undo();
    FollowCleanState();
}

void TProjectHistory::Redo()
{
    if (!fStack->canRedo())
        return;
    fStack->redo();
    FollowCleanState();
}

void TProjectHistory::Clear()
{
    // clear also makes the empty stack the clean state.
    fStack->clear();
}

void TProjectHistory::FollowCleanState()
{
    // Undoing back to the saved step makes isClean true, which clears the flag and the title's
    // "*"; fApplying keeps that false value from being taken as a new save point.
    fApplying = true;
    fDocument.SetModified(!fStack->isClean());
    fApplying = false;
    Q_EMIT restored();
}
