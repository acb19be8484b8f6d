#pragma once

#include "app/previews/PreviewSource.h"

#include <QDialog>

#include <optional>
#include <vips/vips8>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDialogs;
class TPictureView;
class TSpinEdit;

// The frame mask settings the window "Set Image Mask" chooses.
struct TMaskChoice
{
    QString Mask; // file name in the masks folder
    bool Invert = false;
    bool Rotate = false;
    int Degrees = 90;
};

// The window "Set Image Mask": the masks of the masks folder, inverted and
// rotated as chosen, shown over the selected photo in their own grey
// levels. Save closes it accepted; Close and Escape change nothing.
class TMasksForm : public QDialog
{
    Q_OBJECT

public:
    // Fills the list from masksFolder, takes the choice it starts with and
    // shows the first preview; a missing folder or mask is reported through
    // dialogs and leaves the window usable.
    TMasksForm(const QString &masksFolder, const TMaskChoice &initial, const TPreviewSource &photo, TDialogs &dialogs,
               QWidget *parent = nullptr);

    TMaskChoice Choice() const;
    // Shows the chosen mask over the photo.
    void Preview();

    TPictureView *ImageEn;
    QComboBox *MasksComboBox;
    QCheckBox *CBInvert;
    QCheckBox *CBRot;
    TSpinEdit *Degrees;
    QPushButton *SaveButton;
    QPushButton *CloseButton;

private:
    void FillMaskList();
    // The most pixels the photo is read with.
    QSize PhotoBox() const;
    // The photo at the size the preview needs, read once; nothing when it
    // cannot be read.
    std::optional<vips::VImage> Photo();

    QString fFolder;
    TPreviewSource fPhoto;
    TDialogs &fDialogs;
    std::optional<vips::VImage> fPhotoPixels;
    bool fPhotoRead = false;
};
