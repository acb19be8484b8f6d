/*
 * Gives the dialogs interface its message helpers and its desktop widget implementation. Each
 * TDialogs helper calls ShowDialog with a fixed set of buttons and an escape answer, then folds
 * any other result into that answer, so callers only ever see the buttons they offered.
 * TWidgetDialogs shows a TListMessageBox for the texts it wants and otherwise a QMessageBox, whose
 * buttons come from the kButtons table; the pressed button is mapped back through the same table.
 * File dialogs are Qt's own non-native dialogs, set up by Prepare, which can add a folder callback
 * and a picture preview pane.
 */
#include "app/dialogs/Dialogs.h"

#include "app/dialogs/ListMessageBox.h"
#include "app/files/FilePreviewPane.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

void TDialogs::ShowInfo(const QString &text)
{
    ShowDialog(text, TMessageKind::Information, TMessageButton::Ok, TMessageButton::Ok);
}

void TDialogs::ShowError(const QString &text)
{
    ShowDialog(text, TMessageKind::Error, TMessageButton::Ok, TMessageButton::Ok);
}

void TDialogs::ShowWarning(const QString &text)
{
    ShowDialog(text, TMessageKind::Warning, TMessageButton::Ok, TMessageButton::Ok);
}

bool TDialogs::AskYesNo(const QString &text)
{
    // No is the escape answer, so closing the box counts as No.
    return ShowDialog(text, TMessageKind::Confirmation, TMessageButton::Yes | TMessageButton::No, TMessageButton::No) ==
           TMessageButton::Yes;
}

TMessageButton TDialogs::AskYesNoCancel(const QString &text)
{
    const TMessageButton answer =
        ShowDialog(text, TMessageKind::Confirmation, TMessageButton::Yes | TMessageButton::No | TMessageButton::Cancel,
                   TMessageButton::Cancel);
    // Any other result, the escape answer included, becomes Cancel.
    return answer == TMessageButton::Yes || answer == TMessageButton::No ? answer : TMessageButton::Cancel;
}

// Closing the box answers No to All, and any result outside the four buttons becomes No to All as
// well.
TMessageButton TDialogs::AskYesNoAll(const QString &text)
{
    const TMessageButton answer =
        ShowDialog(text, TMessageKind::Confirmation,
                   TMessageButton::Yes | TMessageButton::No | TMessageButton::NoToAll | TMessageButton::YesToAll,
                   TMessageButton::NoToAll);
    switch (answer) {
    case TMessageButton::Yes:
    case TMessageButton::No:
    case TMessageButton::YesToAll:
        return answer;
    default:
        return TMessageButton::NoToAll;
    }
}

TMessageButton TDialogs::AskSaveChanges(const QString &text)
{
    const TMessageButton answer =
        ShowDialog(text, TMessageKind::Confirmation,
                   TMessageButton::Save | TMessageButton::DontSave | TMessageButton::Cancel, TMessageButton::Cancel);
    return answer == TMessageButton::Save || answer == TMessageButton::DontSave ? answer : TMessageButton::Cancel;
}

// Confirmation breaks out of the switch to the final return, so any value the cases do not name
// also gets "Confirm".
QString MessageCaption(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Warning:
        return QStringLiteral("Warning");
    case TMessageKind::Error:
        return QStringLiteral("Error");
    case TMessageKind::Information:
        return QStringLiteral("Information");
    case TMessageKind::Confirmation:
        break;
    }
    return QStringLiteral("Confirm");
}

// A description that already ends in a bracketed list loses it, and the patterns, split on ';',
// are trimmed, with "*.*" becoming "*". For example, ("Pictures (*.jpg)", "*.jpg; *.png") gives
// "Pictures (*.jpg *.png)".
QString FileFilter(const QString &description, const QString &patterns)
{
    QString text = description.trimmed();
    if (text.endsWith(u')')) {
        const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
        if (open > 0)
            text.truncate(open);
    }
    QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString &p : list) {
        p = p.trimmed();
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    }
    return text + QStringLiteral(" (") + list.join(u' ') + u')';
}

// ------------------------------------------------------------ the desktop's

TWidgetDialogs::TWidgetDialogs(QWidget *window)
    : fWindow(window)
{}

namespace {

// The table is scanned both ways: to add the offered buttons to the box, and to map the pressed Qt
// button back to ours.
constexpr struct
{
    TMessageButton Ours;
    QMessageBox::StandardButton Qt;
} kButtons[] = {
    {TMessageButton::Yes, QMessageBox::Yes},
    {TMessageButton::No, QMessageBox::No},
    {TMessageButton::Ok, QMessageBox::Ok},
    {TMessageButton::Cancel, QMessageBox::Cancel},
    {TMessageButton::YesToAll, QMessageBox::YesToAll},
    {TMessageButton::NoToAll, QMessageBox::NoToAll},
    {TMessageButton::Save, QMessageBox::Save},
    {TMessageButton::DontSave, QMessageBox::Discard},
};

QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Warning:
        return QMessageBox::Warning;
    case TMessageKind::Error:
        return QMessageBox::Critical;
    case TMessageKind::Information:
        return QMessageBox::Information;
    case TMessageKind::Confirmation:
        break;
    }
    return QMessageBox::Question;
}

void Prepare(QFileDialog &dialog, const TFileDialogArgs &args)
{
    // Qt's own dialog: the same everywhere, and it reports folder changes.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(args.Title);
    if (!args.Filters.isEmpty())
        dialog.setNameFilters(args.Filters);
    // Empty filters, folder or file name leave Qt's defaults in place.
    if (!args.Folder.isEmpty())
        dialog.setDirectory(args.Folder);
    if (!args.FileName.isEmpty())
        dialog.selectFile(args.FileName);
    dialog.setDefaultSuffix(args.DefaultSuffix);
    // The dialog is the connection's context object, so the callback stops with the dialog.
    if (args.FolderChanged)
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, args.FolderChanged);
    if (args.PicturePreview) {
        // Qt's own dialog lays its parts out on a grid: the pane takes a
        // column of its own at the right, over every row.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *pane = new TFilePreviewPane(&dialog);
            // columnCount() is the first free column, and the pane spans all rowCount() rows.
            grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
            QObject::connect(&dialog, &QFileDialog::currentChanged, pane, &TFilePreviewPane::ShowFile);
        }
    }
}

} // namespace

TMessageButton TWidgetDialogs::ShowDialog(const QString &text, TMessageKind kind, TMessageButtons buttons,
                                          TMessageButton escape)
{
    // Texts the list box wants never reach QMessageBox; its pressed button is returned as it is.
    if (TListMessageBox::Wanted(text)) {
        TListMessageBox list(text, kind, buttons, escape, fWindow);
        list.exec();
        return list.Pressed();
    }
    QMessageBox box(IconOf(kind), MessageCaption(kind), text, QMessageBox::NoButton, fWindow);
    // An empty button set still gets OK, so the box always has a button to close it with.
    if (buttons == TMessageButton::None)
        buttons = TMessageButton::Ok;
    for (const auto &b : kButtons) {
        if (buttons.testFlag(b.Ours)) {
            QAbstractButton *button = box.addButton(b.Qt);
            // Said as the desktops of today say it, whatever the style.
            if (b.Ours == TMessageButton::DontSave)
                button->setText(QStringLiteral("Do&n't Save"));
            // The escape button is set only when the escape answer is among the buttons offered.
            if (b.Ours == escape)
                box.setEscapeButton(button);
        }
    }
    box.exec();
    // Closing the box without a button leaves clickedButton null, and standardButton then gives
    // NoButton, which matches no table entry, so the escape answer is returned.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto &b : kButtons) {
        // The buttons test keeps a button that was not offered from being returned.
        if (b.Qt == pressed && buttons.testFlag(b.Ours))
            return b.Ours;
    }
    return escape;
}

QString TWidgetDialogs::OpenFileName(const TFileDialogArgs &args)
{
    QFileDialog dialog(fWindow);
    Prepare(dialog, args);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or an accepted one with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QStringList TWidgetDialogs::OpenFileNames(const TFileDialogArgs &args)
{
    QFileDialog dialog(fWindow);
    Prepare(dialog, args);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString TWidgetDialogs::SaveFileName(const TFileDialogArgs &args)
{
    QFileDialog dialog(fWindow);
    Prepare(dialog, args);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile allows a name that does not exist yet; the default suffix from Prepare is added when
    // the name has none.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TWidgetDialogs::BrowseForFolder(const QString &title, const QString &initialFolder)
{
    // Cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(fWindow, title, initialFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

std::optional<QColor> TWidgetDialogs::ChooseColor(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, fWindow);
    // getColor returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> TWidgetDialogs::InputText(const QString &caption, const QString &prompt, const QString &text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(fWindow, caption, prompt, QLineEdit::Normal, text, &ok);
    // ok tells Cancel apart from an accepted empty text, which comes back as an empty string, not
    // nullopt.
    if (!ok)
        return std::nullopt;
    return typed;
}

std::optional<QFont> TWidgetDialogs::ChooseFont(const QFont &initial)
{
    bool ok = false;
    // Qt's own dialog lists the scalable families of the font database,
    // which are the ones fontconfig has.
    const QFont chosen = QFontDialog::getFont(&ok, initial, fWindow, QStringLiteral("Font"),
                                              QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    return chosen;
}

int TWidgetDialogs::ShowModal(QDialog &dialog)
{
    // The result is exec's: Accepted, Rejected or the code passed to done().
    return dialog.exec();
}

bool TWidgetDialogs::OpenUrl(const QUrl &url)
{
    // False when no handler could open the URL.
    return QDesktopServices::openUrl(url);
}
