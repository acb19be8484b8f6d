#pragma once

#include <QDialog>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QSpinBox;
class QStatusBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class TDialogs;

// The long description editor: a rich-text editor for one file's
// description, with a tool bar for the clipboard, undo, size, bold,
// italic, underline, alignment and colour, and a status bar with the
// caret's line and column, whether the text was changed, and the hint of
// the control under the mouse. It exists once, hidden between uses, and
// closes only through Apply, Cancel or Escape.
//
// Formatting applies to the selected text, or, with nothing selected, to
// what is typed next.
class TEditDescriptionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEditDescriptionForm(QWidget *parent = nullptr);

    // Fills the editor for one file: the caption names it, the description
    // (an RTF document, or plain text) is shown with its formatting. An RTF
    // document damaged so that reading it would lose some of its text is
    // shown as plain text, codes and all, so nothing of it is lost.
    void Open(const QString &fileName, const QString &description);
    // Shows the editor modally, centred over the window it belongs to;
    // true when it was closed with Apply.
    bool Execute(TDialogs &dialogs);
    // The editor's content as an RTF document (a minimal one when empty).
    QString Rtf() const;

    // The caret's place as the status bar shows it: "Line: %3d   Col: %3d".
    QString CaretText() const;
    // The texts of the three status panels.
    QString StatusText(int panel) const;

    QToolBar *ToolBar;
    QAction *CutButton;
    QAction *CopyButton;
    QAction *PasteButton;
    QAction *UndoButton;
    QSpinBox *FontSize;
    QAction *BoldButton;
    QAction *ItalicButton;
    QAction *UnderlineButton;
    QAction *LeftAlign;
    QAction *CenterAlign;
    QAction *RightAlign;
    QComboBox *ColorBox;
    QAction *ApplyButton;
    QAction *CancelButton;
    QTextEdit *Editor;
    QStatusBar *StatusBar;

protected:
    bool event(QEvent *event) override;

private:
    void MakeToolBar();
    void MakeStatusBar();
    // The formatting target: the selection, or what is typed next.
    void MergeFormat(const QTextCharFormat &format);
    void SelectionChanged();
    void ShowCaret();

    QActionGroup *fAlignment;
    QLabel *fPanels[3];
    // True while the tool bar is brought into line with the selection: the
    // formatting handlers then do nothing.
    bool FUpdating = false;
};
