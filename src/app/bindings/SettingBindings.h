#pragma once

#include "app/previews/PreviewSource.h"
#include "app/window/PageContext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <span>

class QAbstractButton;
class QWidget;
class TDialogs;
class TProjectDocument;
struct TSetting;
class TWatermarkPreview;

// How a control shows its setting and what its change stores.
enum class TConversion {
    Check,       // a check box (or a radio button standing for a Boolean): checked is true
    Number,      // a spin edit or the track bar: its value
    Index,       // a drop-down list: the position of the item the user chose
    Text,        // an edit or memo: its text, normalised as the setting's row says
    Colour,      // a swatch (its colour) or a colour label (its text colour), chosen in the colour dialog
    RadioValue,  // a radio button: when it becomes checked, the setting takes Value
    ItemIndex,   // a radio group: the position of the selected item
    ButtonGroup, // a grid of picture buttons: the tag of the button pressed
};

// One control bound to one setting. The settings table gives the range,
// the value names, the normalisation and what a change reports; the row
// gives only the pairing and the conversion.
struct TSettingBinding
{
    const char *Control; // object name
    const char *Setting; // field name
    TConversion Conversion;
    const char *Value = nullptr; // RadioValue: the stored value the button stands for
};

// Every bound control, in the order in which a project is written into the
// window.
std::span<const TSettingBinding> SettingBindings();

// Binds the controls of the window's pages to the settings of its project:
// every change of a control is stored through the document at once (which
// normalises it and reports it as the settings table says), and a project
// is written back into the controls. Setting a control from code runs its
// change rule exactly when what it shows changes, as a user's edit would;
// drop-down lists and picture buttons run theirs only for the user. Also
// the enabling rules of the window and the controls whose handlers do more
// than store a value (colour dialogs, the font, file and folder boxes, the
// alignment and position grids, the frame chooser, the watermark preview).
class TSettingBindings : public QObject
{
    Q_OBJECT

public:
    // pages holds every bound control (their object names are the rows');
    // its window is the parent of the dialogs the handlers open. picture
    // tells which file the frame chooser and the watermark preview show.
    TSettingBindings(QWidget &pages, const TPageContext &context, std::function<TPreviewSource()> picture,
                     QObject *parent = nullptr);

    // Writes every setting of the project into its control, runs the rules
    // that follow, and stores back what a control corrected (a number
    // outside its range, an extension without its dot, a header that was
    // not trimmed). The file list, the templates and the status bar are
    // the window's part.
    void WriteProjectToControls();

    // --- enabling rules ---
    // The table width controls: enabled exactly when "Table auto width" is
    // unchecked.
    void UpdateTableWidth();
    // The server paths: enabled exactly when their check boxes are checked.
    void UpdateServerPaths();
    // The watermark offsets by position: bottom and top use only Y, left and
    // right only X, the middle none, the corners both.
    void UpdateWatermarkOffsets();
    // The watermark picture box follows "Image Watermark", the track bar
    // "Transparency level".
    void UpdateWatermarkKind();
    // The custom player code: enabled exactly when the custom player is
    // chosen.
    void UpdateMediaPlayer();
    // Navigation links of image pages (images) or thumbnail pages: text
    // links use the text edits, picture links the file boxes (unless the
    // internal pictures are used) and the internal pictures' check box.
    void UpdateNavigation(bool images);
    // "Add Drop Shadow": enabled exactly when no background image is given.
    void UpdateDropShadow();
    void ApplyEnablingRules();
    // The write-back's side of "Use internal images": a project that uses
    // the internal pictures gets picture links, as checking the box gives
    // them, whatever the window showed before.
    void ApplyInternalImages();

    // The font the Font button offers and shows: the project's watermark
    // font, drawn as fontconfig really draws it.
    void ShowWatermarkFont();

    // --- the handlers that do more than store a value ---
    void ChooseColour(const char *control);
    void ChooseFont();
    void ChooseBackgroundImage();
    void ChooseNavigationPicture(const char *control);
    void ChooseWatermarkPicture();
    void ChooseTargetFolder();
    void EditFrame();
    void PreviewWatermark();
    TWatermarkPreview &WatermarkPreview() const { return *fWatermarkPreview; }

private:
    // SettingBindings.cpp
    void Bind(const TSettingBinding &row);
    void Store(const TSettingBinding &row);
    void Show(const TSettingBinding &row);
    void Correct(const TSettingBinding &row);
    void SettingChanged(const TSetting *setting);
    // BindingRules.cpp
    void ConnectRules();
    void ShowTransparencyCaption();
    void ShowAlignmentTexts();
    void IndexFileEdited();
    // BindingDialogs.cpp
    void ConnectDialogs();
    // The web image dialog of the background and navigation pictures.
    QString ChooseWebImage(const QString &current);

    // The pages' control (or button group) of that object name.
    QObject *FindControl(const char *name) const;
    template<typename T = QWidget> T *Control(const char *name) const { return qobject_cast<T *>(FindControl(name)); }

    QWidget &fPages;
    TPageContext fContext;
    TProjectDocument &fDocument;
    TDialogs &fDialogs;
    std::function<TPreviewSource()> fPicture;
    TWatermarkPreview *fWatermarkPreview = nullptr;
    // The row whose control is storing its value.
    const TSettingBinding *fStoring = nullptr;
    // The background picture last checked, so leaving its box again does
    // not warn again.
    QString fLastCheckedBackground;
};
