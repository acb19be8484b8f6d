/*
 * Shows a dialog where the user picks a mask file from a folder, can invert it and rotate it in
 * steps of 90 degrees, and sees it applied to a photo. The constructor fills the list and sets the
 * initial choice before connecting the controls to Preview, so setting those values triggers no
 * previews. Preview gets the photo from Photo, which reads and shrinks the file once and keeps the
 * result, then prepares the mask at the photo's size and blends the two into the view. Choice
 * returns the current settings; Save accepts and Close rejects the dialog.
 */
#include "app/previews/MasksForm.h"

#include "imaging/PictureErrors.h"

#include "app/dialogs/Dialogs.h"
#include "app/window/MakeControls.h"
#include "controls/PictureView.h"
#include "controls/SpinEdit.h"
#include "imaging/ImageEffects.h"
#include "imaging/ImageFrame.h"
#include "imaging/ImageHeader.h"
#include "imaging/RenderPicture.h"
#include "project/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <climits>

namespace {

// The photo is read at most this large, in the view's units: the view
// shows no more.
constexpr int kPhotoWidth = 640;
constexpr int kPhotoHeight = 480;

} // namespace

TMasksForm::TMasksForm(const QString &masksFolder, const TMaskChoice &initial, const TPreviewSource &photo,
                       TDialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , fFolder(masksFolder)
    , fPhoto(photo)
    , fDialogs(dialogs)
{
    setObjectName(QStringLiteral("MasksForm"));
    setWindowTitle(QStringLiteral("Set Image Mask"));
    auto *grid = new QGridLayout(this);
    ImageEn = new TPictureView(this);
    ImageEn->setObjectName(QStringLiteral("ImageEn"));
    ImageEn->setAccessibleName(QStringLiteral("Mask preview"));
    ImageEn->setMinimumSize(kPhotoWidth / 2, kPhotoHeight / 2);
    grid->addWidget(ImageEn, 0, 0, 8, 1);

    MasksComboBox = new QComboBox(this);
    MasksComboBox->setObjectName(QStringLiteral("MasksComboBox"));
    grid->addWidget(MakeLabel(this, QStringLiteral("&Select mask:"), MasksComboBox), 0, 1, 1, 2);
    grid->addWidget(MasksComboBox, 1, 1, 1, 2);
    CBInvert = MakeCheck(this, "CBInvert", QStringLiteral("&Invert mask"));
    grid->addWidget(CBInvert, 2, 1, 1, 2);
    CBRot = MakeCheck(this, "CBRot", QStringLiteral("&Rotate mask"));
    grid->addWidget(CBRot, 3, 1, 1, 2);
    Degrees = new TSpinEdit(this);
    Degrees->setObjectName(QStringLiteral("Degrees"));
    Degrees->setAccessibleName(QStringLiteral("Degrees"));
    // Any whole number of degrees is allowed. The step is 90 and typing is off, so the arrows give
    // 180, 270 and beyond 360 or below 0.
    Degrees->setRange(INT_MIN, INT_MAX);
    Degrees->setSingleStep(90);
    Degrees->SetDigits(5);
    Degrees->SetTypingAllowed(false);
    Degrees->setValue(90);
    grid->addWidget(Degrees, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("°"), this), 4, 2);
    grid->setRowStretch(5, 1);
    SaveButton = MakeButton(this, "SaveButton", QStringLiteral("Save"));
    CloseButton = MakeButton(this, "CloseButton", QStringLiteral("Close"));
    grid->addWidget(SaveButton, 6, 1, 1, 2);
    grid->addWidget(CloseButton, 7, 1, 1, 2);
    grid->setColumnStretch(0, 1);
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    FillMaskList();
    // The choice the project holds, shown without a preview for each part.
    CBRot->setChecked(initial.Rotate);
    CBInvert->setChecked(initial.Invert);
    Degrees->setValue(initial.Degrees);
    const int index = MasksComboBox->findText(initial.Mask);
    // If the project's mask is not in the list, the first file is chosen. With no files the index
    // is -1, leaving the selection empty.
    MasksComboBox->setCurrentIndex(index >= 0 ? index : (MasksComboBox->count() > 0 ? 0 : -1));
    // Save is enabled only when there is at least one mask to choose.
    SaveButton->setEnabled(MasksComboBox->count() > 0);

    connect(MasksComboBox, &QComboBox::currentIndexChanged, this, &TMasksForm::Preview);
    connect(CBInvert, &QCheckBox::toggled, this, &TMasksForm::Preview);
    connect(CBRot, &QCheckBox::toggled, this, &TMasksForm::Preview);
    connect(Degrees, &QSpinBox::valueChanged, this, &TMasksForm::Preview);
    // A single preview of the initial choice, since the signals were connected only after it was
    // set.
    Preview();
}

void TMasksForm::FillMaskList()
{
    MasksComboBox->clear();
    const QDir folder(fFolder);
    // A missing folder gives a warning and leaves the list empty. Otherwise, files are listed by
    // name, ignoring case.
    if (!folder.exists()) {
        fDialogs.ShowWarning(QStringLiteral("The masks folder ") + QDir::toNativeSeparators(fFolder) +
                             QStringLiteral(" does not exist: there are no masks to choose from."));
        return;
    }
    MasksComboBox->addItems(folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

TMaskChoice TMasksForm::Choice() const
{
    return {MasksComboBox->currentText(), CBInvert->isChecked(), CBRot->isChecked(), Degrees->value()};
}

QSize TMasksForm::PhotoBox() const
{
    // The view draws one pixel of the picture on one pixel of the screen, so
    // on a scaled screen the photo is read with as many more pixels.
    const qreal ratio = ImageEn->devicePixelRatioF();
    // At a ratio of 1.5 the box is 960 by 720; qRound keeps other ratios to whole pixels.
    return QSize(qRound(kPhotoWidth * ratio), qRound(kPhotoHeight * ratio));
}

std::optional<vips::VImage> TMasksForm::Photo()
{
    if (fPhotoRead)
        return fPhotoPixels;
    // The flag is set before reading, so a failed read is not tried again. Later calls return the
    // empty result without a second warning.
    fPhotoRead = true;
    if (fPhoto.File.isEmpty())
        return std::nullopt;
    TPictureArgs args;
    // Shrunk to what the view shows, never enlarged.
    const QSize box = PhotoBox();
    int width = 0, height = 0;
    // The photo is resized when its size cannot be read or either side exceeds the box. Against
    // 640 by 480, a 4000 by 3000 photo is shrunk and a 300 by 200 photo is kept as it is.
    args.Resize = !ReadImageSize(fPhoto.File, width, height) || width > box.width() || height > box.height();
    args.Box = {box.width(), box.height(), true, rfFastLinear};
    try {
        // copy_memory renders the pixels into memory once, so each later preview reuses them
        // instead of reading the file again.
        fPhotoPixels = RenderPicture(fPhoto.File, fPhoto.Entry, args).Image.copy_memory();
    } catch (...) {
        fDialogs.ShowWarning(PictureErrorText(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fPhoto.File),
                                              std::current_exception()));
    }
    return fPhotoPixels;
}

void TMasksForm::Preview()
{
    const QString path = QDir(fFolder).filePath(MasksComboBox->currentText());
    // The view is cleared first, so an empty list, a missing file or a failed mask leaves it
    // blank.
    ImageEn->Clear();
    if (MasksComboBox->currentText().isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        fDialogs.ShowWarning(QStringLiteral("File ") + QDir::toNativeSeparators(path) + QStringLiteral(" not found !"));
        return;
    }
    // Errors below are caught inside, so the wait cursor is restored at the end on every path past
    // this line.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a photo the mask is shown over white.
    const QSize box = PhotoBox();
    // The photo's own size, not the box, sets the mask size, so a small photo kept unresized gets
    // a mask of its own size.
    const vips::VImage photo = Photo().value_or(SolidColourImage(box.width(), box.height(), {255.0, 255.0, 255.0}));
    const TFrameArgs frame{MasksComboBox->currentText(), path, CBRot->isChecked(), Degrees->value(),
                           CBInvert->isChecked(),        0};
    try {
        if (const std::optional<vips::VImage> mask = PrepareMask(frame, photo.width(), photo.height())) {
            // The mask in its own grey levels, each as opaque as it is light.
            const vips::VImage grey = vips::VImage::bandjoin({*mask, *mask, *mask});
            // With blend set, each mask pixel weighs its grey against the photo: 255 shows the
            // grey, 0 shows the photo, and 128 gives about half of each.
            ImageEn->SetPicture(ToQImage(mask->ifthenelse(grey, photo, vips::VImage::option()->set("blend", true))));
        }
    } catch (...) {
        fDialogs.ShowWarning(PictureErrorText(QStringLiteral("Cannot read the mask ") + QDir::toNativeSeparators(path),
                                              std::current_exception()));
    }
    QApplication::restoreOverrideCursor();
}
