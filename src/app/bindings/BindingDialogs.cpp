/*
 * Connects the settings pages' browse buttons, colour swatches and labels to the dialogs that
 * choose colours, fonts, pictures, folders and frames, and writes each choice back to the project.
 * ConnectDialogs runs from the TSettingBindings constructor after the rows are bound and the rules
 * are connected. Colours are stored through their binding row with Store. Fonts and frames are set
 * by setting name on the document, whose settingChanged signal then refreshes the controls. Paths
 * put into edit boxes are stored by the boxes' own Text bindings as setText changes them.
 */
#include "app/bindings/SettingBindings.h"

#include "app/dialogs/Dialogs.h"
#include "app/previews/MasksForm.h"
#include "app/previews/PreviewSource.h"
#include "app/previews/WatermarkPreview.h"
#include "controls/ButtonEdit.h"
#include "controls/ColorSwatch.h"
#include "controls/PictureView.h"
#include "project/Colours.h"
#include "project/DataDir.h"
#include "project/FontStyles.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSettings.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Edit boxes whose browse buttons open the web image dialog through ChooseNavigationPicture; each
// name must also be a row of the binding table.
const char *const kNavigationPictures[] = {"thFirstFile",   "thPreviousFile", "thNextFile",
                                           "thLastFile",    "imFirstFile",    "imPreviousFile",
                                           "imGalleryFile", "imNextFile",     "imLastFile"};

// The web image dialog's filters: description and patterns.
const char *const kWebImageFilters[][2] = {
    {"Web Images (*.jpg; *.jpeg; *.gif; *.png)", "*.jpg;*.jpeg;*.jpe;*.gif;*.png"},
    {"JPEG Images (*.jpg; *.jpeg; *.jpe)", "*.jpg;*.jpeg;*.jpe"},
    {"GIF Images (*.gif)", "*.gif"},
    {"Portable Network Graphics (*.png)", "*.png"},
    {"JPEG2000 (*.jp2)", "*.jp2"},
    {"All Files (*.*)", "*.*"},
};

// The pictures a watermark can be made of.
const char *const kPictureFilters[][2] = {
    {"Pictures", "*.png;*.gif;*.jpg;*.jpeg;*.jpe;*.bmp;*.tif;*.tiff;*.webp;*.jp2;*.psd;*.pcx"},
    {"All Files (*.*)", "*.*"},
};

// Turns a table of description and pattern pairs into the dialog's filter list, one FileFilter per
// row in table order. N comes from the array, so tables of any length fit.
template<size_t N> QStringList Filters(const char *const (&filters)[N][2])
{
    QStringList list;
    for (const auto &filter : filters)
        list << FileFilter(QLatin1String(filter[0]), QLatin1String(filter[1]));
    return list;
}

// Returns the folder a file dialog should start in: the path itself when it is a folder, otherwise
// the folder containing it. It returns empty when the text is blank or that folder does not exist.
// Example: "C:/pics/a.jpg" gives "C:/pics" whenever C:/pics exists, even if a.jpg is gone.
// Relative text is resolved against the current directory.
QString FolderOf(const QString &file)
{
    if (file.trimmed().isEmpty())
        return QString();
    const QFileInfo info(file);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Linear search of the binding table by control name; returns nullptr when the control has no row.
const TSettingBinding *RowOf(const char *control)
{
    for (const TSettingBinding &row : SettingBindings()) {
        if (qstrcmp(row.Control, control) == 0)
            return &row;
    }
    return nullptr;
}

} // namespace

// Only Colour rows get a click handler here, because Bind connects nothing for them. A Colour
// control that is neither a swatch nor a click label gets no handler.
void TSettingBindings::ConnectDialogs()
{
    for (const TSettingBinding &row : SettingBindings()) {
        if (row.Conversion != TConversion::Colour)
            continue;
        const char *name = row.Control;
        // name points into the static binding table, so the captured pointer stays valid for every
        // later click.
        if (auto *swatch = Control<TColorSwatch>(name))
            connect(swatch, &TColorSwatch::clicked, this, [this, name] { ChooseColour(name); });
        else if (auto *label = Control<TClickLabel>(name))
            connect(label, &TClickLabel::clicked, this, [this, name] { ChooseColour(name); });
    }
    // The background colour is also chosen through its label and the
    // thumbnail preview.
    connect(Control<TClickLabel>("BackLabel"), &TClickLabel::clicked, this, [this] { ChooseColour("BackPanel"); });
    connect(Control<TPictureView>("ThumbImageEn"), &TPictureView::clicked, this, [this] { ChooseColour("BackPanel"); });

    connect(Control<QPushButton>("WMFontButton"), &QPushButton::clicked, this, &TSettingBindings::ChooseFont);
    connect(Control<TButtonEdit>("BackgroundImage"), &TButtonEdit::buttonClicked, this,
            &TSettingBindings::ChooseBackgroundImage);
    // A typed background name is checked only when it is not blank and differs from the last file
    // checked. This means leaving the box again without a change does not repeat the check.
    connect(Control<TButtonEdit>("BackgroundImage"), &QLineEdit::editingFinished, this, [this] {
        const QString file = Control<QLineEdit>("BackgroundImage")->text();
        if (!file.trimmed().isEmpty() && file != fLastCheckedBackground) {
            fLastCheckedBackground = file;
            CheckPicture(fDialogs, file, QStringLiteral("The pages show no background picture."));
        }
    });
    // These names are static too, so capturing the pointer in the lambda is valid for the
    // program's life.
    for (const char *name : kNavigationPictures)
        connect(Control<TButtonEdit>(name), &TButtonEdit::buttonClicked, this,
                [this, name] { ChooseNavigationPicture(name); });
    connect(Control<TButtonEdit>("WMImageFileEdit"), &TButtonEdit::buttonClicked, this,
            &TSettingBindings::ChooseWatermarkPicture);
    connect(Control<TButtonEdit>("TargetDirEdit"), &TButtonEdit::buttonClicked, this,
            &TSettingBindings::ChooseTargetFolder);
    connect(Control<QPushButton>("FrameEditButton"), &QPushButton::clicked, this, &TSettingBindings::EditFrame);
    // Created once here. PreviewWatermark calls Start on it without a check, so it must not run
    // before ConnectDialogs.
    fWatermarkPreview =
        new TWatermarkPreview(fContext, fPicture, Control<QPushButton>("PreviewWatermark"), fPages.window());
    connect(Control<QPushButton>("PreviewWatermark"), &QPushButton::clicked, fWatermarkPreview,
            &TWatermarkPreview::Start);
}

// Opens the colour dialog with the widget's current colour. On a choice, it writes the colour into
// the widget and stores it through the control's binding row. Cancelling changes nothing, and so
// does a control without a row, even after the dialog has been shown.
void TSettingBindings::ChooseColour(const char *control)
{
    const TSettingBinding *row = RowOf(control);
    auto *w = Control<QWidget>(control);
    // Stays an invalid colour when the control is neither a click label nor a swatch, and is
    // passed to the dialog as it is.
    QColor current;
    if (auto *label = qobject_cast<TClickLabel *>(w))
        current = label->TextColor();
    else if (auto *swatch = qobject_cast<TColorSwatch *>(w))
        current = swatch->Color();
    const std::optional<QColor> chosen = fDialogs.ChooseColor(current);
    if (!chosen || !row)
        return;
    // A font colour is a text watermark's.
    if (qstrcmp(control, "WMFontColor") == 0)
        Control<QAbstractButton>("WMTextRadio")->setChecked(true);
    if (auto *label = qobject_cast<TClickLabel *>(w))
        label->SetTextColor(*chosen);
    else if (auto *swatch = qobject_cast<TColorSwatch *>(w))
        swatch->SetColor(*chosen);
    // Store reads the colour back from the widget, so it must come after SetTextColor or SetColor.
    Store(*row);
}

// Builds the dialog's starting font from the project's stored name, size and style code. A size
// below 1 is raised to 1, so QFont always receives a positive point size.
void TSettingBindings::ChooseFont()
{
    const TProject &p = fDocument.Project();
    QFont initial(p.WMFontName);
    initial.setPointSize(std::max(1, p.WMFontSize));
    const TFontStyles style = StyleCodeToSet(p.WMFontStyle);
    initial.setBold(style.Bold);
    initial.setItalic(style.Italic);
    initial.setUnderline(style.Underline);
    initial.setStrikeOut(style.StrikeOut);
    const std::optional<QFont> chosen = fDialogs.ChooseFont(initial);
    if (!chosen)
        return;
    // Choosing a font switches the watermark to text, as choosing a font colour does.
    Control<QAbstractButton>("WMTextRadio")->setChecked(true);
    // Sizes below 8 points are not offered.
    const int size = chosen->pointSize() > 0 ? chosen->pointSize() : int(std::lround(chosen->pointSizeF()));
    const TFontStyles chosenStyle{chosen->bold(), chosen->italic(), chosen->underline(), chosen->strikeOut()};
    fDocument.SetValue(QStringLiteral("WMFontName"), chosen->family());
    // Example: a 6-point choice is stored as "8", while 12 stays "12".
    fDocument.SetValue(QStringLiteral("WMFontSize"), QString::number(std::max(8, size)));
    // Each SetValue reaches SettingChanged through the document, and the font settings there
    // redraw the font button and its tooltip.
    fDocument.SetValue(QStringLiteral("WMFontStyle"), QString::number(StyleSetToCode(chosenStyle)));
}

// Callers treat an empty result as no choice and leave their box unchanged.
QString TSettingBindings::ChooseWebImage(const QString &current)
{
    TFileDialogArgs args;
    args.Title = QStringLiteral("Select Images...");
    args.Filters = Filters(kWebImageFilters);
    args.Folder = FolderOf(current);
    return fDialogs.OpenFileName(args);
}

void TSettingBindings::ChooseBackgroundImage()
{
    auto *box = Control<QLineEdit>("BackgroundImage");
    const QString file = ChooseWebImage(box->text());
    if (file.isEmpty())
        return;
    // setText stores the Background setting through the box's textChanged binding, and its rule
    // also runs UpdateDropShadow.
    box->setText(file);
    fDocument.ThumbsChanged();
    // A background picture and the thumbnails' drop shadow exclude each
    // other.
    Control<QAbstractButton>("DropShadowCheck")->setChecked(false);
    UpdateDropShadow();
    // Recorded so that the editingFinished handler does not check the same file a second time.
    fLastCheckedBackground = file;
    CheckPicture(fDialogs, file, QStringLiteral("The pages show no background picture."));
}

void TSettingBindings::ChooseNavigationPicture(const char *control)
{
    auto *box = Control<QLineEdit>(control);
    const QString file = ChooseWebImage(box->text());
    if (file.isEmpty())
        return;
    box->setText(file);
    // setText has already stored the path through the box's Text binding before the document is
    // marked modified.
    fDocument.MarkModified();
}

// Starts in the folder of the current watermark picture. When that is blank or gone, it falls back
// to the project's LastDir.
void TSettingBindings::ChooseWatermarkPicture()
{
    auto *box = Control<QLineEdit>("WMImageFileEdit");
    TFileDialogArgs args;
    args.Title = QStringLiteral("Select Images...");
    args.Filters = Filters(kPictureFilters);
    args.Folder = FolderOf(box->text());
    if (args.Folder.isEmpty())
        args.Folder = FolderOf(fDocument.Project().LastDir);
    const QString file = fDialogs.OpenFileName(args);
    if (file.isEmpty())
        return;
    // The radio is checked before the path is set; its toggle stores WMType "1" and its rule
    // enables the file box.
    Control<QAbstractButton>("WMImageRadio")->setChecked(true);
    box->setText(file);
    CheckPicture(fDialogs, file, QStringLiteral("The watermark is left out of the images."));
}

void TSettingBindings::ChooseTargetFolder()
{
    auto *box = Control<QLineEdit>("TargetDirEdit");
    const QString folder = fDialogs.BrowseForFolder(QStringLiteral("Select destination folder: "), box->text());
    if (folder.isEmpty())
        return;
    // Shown with native separators; for example, a result of "C:/site/out" becomes "C:\site\out"
    // on Windows. setText stores it through the binding before ImagesChanged runs.
    box->setText(QDir::toNativeSeparators(folder));
    fDocument.ImagesChanged();
}

// Opens the mask chooser on the masks folder. It is seeded with the project's frame file, invert
// flag, rotate flag and degrees, and with the current preview picture from fPicture. Nothing
// changes unless the dialog is accepted.
void TSettingBindings::EditFrame()
{
    const TProject &p = fDocument.Project();
    TMasksForm form(MasksDir(), {p.ImageFrameFile, p.imNegativeMask, p.imRotateMask, p.imRotateMaskDeg}, fPicture(),
                    fDialogs, fPages.window());
    if (fDialogs.ShowModal(form) != QDialog::Accepted)
        return;
    const TMaskChoice choice = form.Choice();
    fDocument.SetValue(QStringLiteral("imNegativeMask"), BoolToStr(choice.Invert));
    fDocument.SetValue(QStringLiteral("imRotateMask"), BoolToStr(choice.Rotate));
    fDocument.SetValue(QStringLiteral("imRotateMaskDeg"), QString::number(choice.Degrees));
    // An empty mask keeps the current frame file, while the invert, rotate and degree values are
    // stored anyway.
    if (!choice.Mask.isEmpty())
        fDocument.SetValue(QStringLiteral("ImageFrameFile"), choice.Mask);
}

// Relies on fWatermarkPreview having been created by ConnectDialogs.
void TSettingBindings::PreviewWatermark()
{
    fWatermarkPreview->Start();
}
