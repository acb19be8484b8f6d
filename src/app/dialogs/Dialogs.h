#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// What a message box says it is: its icon and standard caption
// ("Warning", "Error", "Information", "Confirm").
enum class TMessageKind { Warning, Error, Information, Confirmation };

enum class TMessageButton : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Ok = 1u << 2,
    Cancel = 1u << 3,
    YesToAll = 1u << 4,
    NoToAll = 1u << 5,
    Save = 1u << 6,
    DontSave = 1u << 7,
};
Q_DECLARE_FLAGS(TMessageButtons, TMessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMessageButtons)

// What a file dialog is opened with.
struct TFileDialogArgs
{
    QString Title;
    // The folder it starts in; empty: the dialog's own choice.
    QString Folder;
    // The name filled in (save dialogs), without or with a folder.
    QString FileName;
    // "Description (*.a *.b)", in order; the first is selected.
    QStringList Filters;
    // Added to a typed name that has no extension ("lfp").
    QString DefaultSuffix;
    // Called with the folder whenever the user changes folder in the dialog.
    std::function<void(const QString &)> FolderChanged;
    // A pane beside the files shows the picture (or a movie's first frame)
    // of the file under the cursor.
    bool PicturePreview = false;
};

// Everything through which the window asks the user or hands something to
// the desktop: message boxes, file and folder dialogs, the colour chooser,
// an input box, modal windows, and the browser or file manager. The window
// holds one; the tests put in one that answers from a script, so no test
// waits for a real modal box.
class TDialogs
{
public:
    virtual ~TDialogs() = default;

    // The platform's standard message box, modal and centred over the
    // window, with the standard caption of the kind and the standard texts
    // of the buttons. Returns the button pressed; closing the box (or
    // Escape) counts as the escape button.
    virtual TMessageButton ShowDialog(const QString &text, TMessageKind kind, TMessageButtons buttons,
                                      TMessageButton escape) = 0;
    // The chosen file, or empty when cancelled. The file must exist.
    virtual QString OpenFileName(const TFileDialogArgs &args) = 0;
    // The chosen files in the dialog's order, or none when cancelled.
    virtual QStringList OpenFileNames(const TFileDialogArgs &args) = 0;
    // The chosen file (asking before an existing one is overwritten), or
    // empty when cancelled.
    virtual QString SaveFileName(const TFileDialogArgs &args) = 0;
    // The chosen folder, or empty when cancelled.
    virtual QString BrowseForFolder(const QString &title, const QString &initialFolder) = 0;
    // The chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor &initial) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &text) = 0;
    // A font chosen among the scalable fonts installed (the ones fontconfig
    // has), starting at initial; nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(const QFont &initial) = 0;
    // Shows a dialog of the window modally; returns its result code.
    virtual int ShowModal(QDialog &dialog) = 0;
    // Opens a web address in the browser or a local file or folder in the
    // desktop's application for it (never through a shell command line).
    // False when the desktop could not.
    virtual bool OpenUrl(const QUrl &url) = 0;

    // The boxes every command uses.
    void ShowInfo(const QString &text);
    void ShowError(const QString &text);
    void ShowWarning(const QString &text);
    // True only for Yes.
    bool AskYesNo(const QString &text);
    // Yes, No or Cancel (also for a closed box).
    TMessageButton AskYesNoCancel(const QString &text);
    // Yes, No, Yes to All or No to All (also for a closed box).
    TMessageButton AskYesNoAll(const QString &text);
    // The unsaved-changes question: Save, Don't Save or Cancel; Escape and
    // a closed box count as Cancel, so no answer but Don't Save drops work.
    TMessageButton AskSaveChanges(const QString &text);
};

// The dialogs of the desktop, owned by the window they belong to.
class TWidgetDialogs : public TDialogs
{
public:
    explicit TWidgetDialogs(QWidget *window);

    TMessageButton ShowDialog(const QString &text, TMessageKind kind, TMessageButtons buttons,
                              TMessageButton escape) override;
    QString OpenFileName(const TFileDialogArgs &args) override;
    QStringList OpenFileNames(const TFileDialogArgs &args) override;
    QString SaveFileName(const TFileDialogArgs &args) override;
    QString BrowseForFolder(const QString &title, const QString &initialFolder) override;
    std::optional<QColor> ChooseColor(const QColor &initial) override;
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &text) override;
    std::optional<QFont> ChooseFont(const QFont &initial) override;
    int ShowModal(QDialog &dialog) override;
    bool OpenUrl(const QUrl &url) override;

private:
    QWidget *fWindow;
};

// The standard caption of a message box of that kind.
QString MessageCaption(TMessageKind kind);

// A file dialog filter from a description and its patterns separated by
// ";" ("*.jpg;*.jpeg"), as the dialog reads it: "JPEG Images (*.jpg *.jpeg)".
// A description that ends in brackets of its own has them replaced; "*.*"
// means every file.
QString FileFilter(const QString &description, const QString &patterns);
