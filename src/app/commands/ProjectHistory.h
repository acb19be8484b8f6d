#pragma once

#include <QObject>

class QAction;
class QUndoStack;
class TProjectDocument;
struct TProjectEdit;

// Undo and redo of the open project: every edit the document reports is
// one step on a QUndoStack (typing in one box merges into one step per
// setting). Undoing puts the project back as it was, with its built flags
// when no build has run since. Saving marks the clean state: the modified
// flag, and with it the title's "*", follows undo and redo. A new or
// opened project starts with no steps.
class TProjectHistory : public QObject
{
    Q_OBJECT

public:
    explicit TProjectHistory(TProjectDocument &document, QObject *parent = nullptr);

    QUndoStack &Stack() const { return *fStack; }
    // "&Undo" (Ctrl+Z) and "&Redo" (Ctrl+Shift+Z), enabled as the stack
    // allows, their texts naming the step.
    QAction *MakeUndoAction(QObject *parent);
    QAction *MakeRedoAction(QObject *parent);

    void Undo();
    void Redo();
    // Forgets every step (a project was made or read).
    void Clear();

Q_SIGNALS:
    // A step was undone or redone: the window shows the project again.
    void restored();

private:
    void Push(const TProjectEdit &edit);
    void FollowCleanState();

    TProjectDocument &fDocument;
    QUndoStack *fStack;
    // Set while a step is undone or redone.
    bool fApplying = false;
};
