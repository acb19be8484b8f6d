// The Files page's side of the selected file: what selecting a row shows,
// rotate and flip, a movie's thumbnail settings and the long description.

#include "app/dialogs/Dialogs.h"
#include "app/editor/EditDescriptionForm.h"
#include "app/files/FilesPage.h"
#include "app/previews/PreviewImage.h"
#include "app/UserSettings.h"
#include "controls/CheckGroupBox.h"
#include "controls/PictureButton.h"
#include "controls/SpinEdit.h"
#include "project/FileNames.h"
#include "project/ProjectDocument.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <limits>

void TFilesPage::ConnectPreview()
{
    // Turning the preview on shows the selected file at once.
    connect(PreviewImagesGroupBox, &TCheckGroupBox::checkToggled, this, [this](bool checked) {
        if (checked)
            FilesListBoxClick();
    });
    connect(RotateLeftButton, &TPictureButton::clicked, this, [this] { RotateBy(90); });
    connect(RotateRight, &TPictureButton::clicked, this, [this] { RotateBy(-90); });
    connect(FlipHorizontalButton, &TPictureButton::clicked, this, [this] { ToggleFlip(true); });
    connect(FlipVerticalButton, &TPictureButton::clicked, this, [this] { ToggleFlip(false); });

    for (QRadioButton *radio : {FirstFrameRadio, LastFrameRadio, MiddleFrameRadio, CustomSecondRadio})
        connect(radio, &QRadioButton::clicked, this, &TFilesPage::FrameRadioClicked);
    connect(CustomSecondRadio, &QRadioButton::toggled, FrameNo, &QWidget::setEnabled);
    connect(FrameNo, &QSpinBox::valueChanged, this, &TFilesPage::FrameNoChanged);
    connect(ApplyToAllMediaButton, &QPushButton::clicked, this, &TFilesPage::ApplyToAllMediaFiles);
    connect(PreviewMediaButton, &QPushButton::clicked, this, &TFilesPage::PreviewMediaButtonClick);
    connect(PreviewImage, &TPreviewImage::frameFileChanged, this, [this] { Q_EMIT moviePreviewChanged(); });
}

// ------------------------------------------------------------- selection

void TFilesPage::FilesListBoxClick()
{
    const int row = SingleSelectedRow();
    if (row >= 0) {
        const TFileInfo &entry = fContext.Document.File(row);
        if (FileDescription->text() != entry.Description)
            FileDescription->setText(entry.Description);
        ShowPreview(row);
    } else if (SelectedRows().isEmpty()) {
        ClearImageInfo();
        PreviewImage->Clear();
        FileDescription->clear();
        ShowMovieGroup(false);
    }
    // With several rows selected the page stays as it was.
    UpdatePreviewCaption();
    Q_EMIT selectionChanged();
}

void TFilesPage::ShowPreview(int row)
{
    const TFileInfo &entry = fContext.Document.File(row);
    const bool movie = IsMovieFileName(entry.FileName);
    // A movie's settings show whether the preview is on or not, so they can
    // be chosen without it.
    ShowMovieGroup(movie);
    if (movie) {
        ShowMovieSettings(entry);
        PreviewMediaButtonClick();
        return;
    }
    if (!PreviewImageCheck->isChecked())
        return;
    TPreviewFlips flips;
    flips.setFlag(pfHorizontal, entry.FlipHorz);
    flips.setFlag(pfVertical, entry.FlipVert);
    PreviewImage->LoadFromFile(entry.FileName, entry.Rotate, flips);
}

void TFilesPage::ShowMovieGroup(bool movie)
{
    fInfoStack->setCurrentWidget(movie ? static_cast<QWidget *>(FrameGroupBox) : ImageInfoGroupBox);
    SetTurnButtonsEnabled(!movie);
}

void TFilesPage::SetTurnButtonsEnabled(bool enabled)
{
    // The buttons, not their panel: the preview's check group sets the
    // panel's state whenever it is switched.
    for (TPictureButton *button : {RotateLeftButton, RotateRight, FlipHorizontalButton, FlipVerticalButton})
        button->setEnabled(enabled);
}

void TFilesPage::ClearImageInfo()
{
    for (int row = 0; row < ImageInfo->rowCount(); ++row) {
        if (QTableWidgetItem *item = ImageInfo->item(row, 1)) {
            item->setText(QString());
            item->setToolTip(QString());
        }
    }
}

QString TFilesPage::PreviewCaption() const
{
    const QString plain = QStringLiteral("Preview");
    const int row = SingleSelectedRow();
    if (row < 0)
        return plain;
    const TFileInfo &entry = fContext.Document.File(row);
    // The remainder keeps the sign of the angle: -90, not 270.
    const int rotated = entry.Rotate % 360;
    if (rotated == 0 && !entry.FlipHorz && !entry.FlipVert)
        return plain;
    QString caption = plain + QStringLiteral(" (Rotated %1\u00B0").arg(rotated);
    if (entry.FlipHorz)
        caption += QStringLiteral(", Flip Horizontal");
    if (entry.FlipVert)
        caption += QStringLiteral(", Flip Vertical");
    return caption + u')';
}

void TFilesPage::UpdatePreviewCaption()
{
    const QString caption = PreviewCaption();
    if (PreviewImageCheck->text() == caption)
        return;
    PreviewImageCheck->setText(caption);
    PreviewImageCheck->setAccessibleName(QString(caption).remove(u'&'));
    PreviewImageCheck->adjustSize();
    // The check box sits in the group's title row: place it again for its
    // new width, and draw the frame around the new title.
    PreviewImagesGroupBox->SetPositionCheckComponent(true);
    PreviewImagesGroupBox->update();
}

// ------------------------------------------------------------ rotate, flip

void TFilesPage::RotateBy(int degrees)
{
    const int row = SingleSelectedRow();
    if (row < 0 || IsMovieFileName(fContext.Document.File(row).FileName))
        return;
    TFileInfo entry = fContext.Document.File(row);
    // Not wrapped: four turns to the left give 360.
    entry.Rotate += degrees;
    // The output images no longer show the picture as it is now turned, and
    // the turn is the user's to keep: it is a change of the project.
    fContext.Document.SetFile(row, entry, TChangeReport::Images);
    FilesListBoxClick();
}

void TFilesPage::ToggleFlip(bool horizontal)
{
    const int row = SingleSelectedRow();
    if (row < 0 || IsMovieFileName(fContext.Document.File(row).FileName))
        return;
    TFileInfo entry = fContext.Document.File(row);
    if (horizontal)
        entry.FlipHorz = !entry.FlipHorz;
    else
        entry.FlipVert = !entry.FlipVert;
    fContext.Document.SetFile(row, entry, TChangeReport::Images);
    FilesListBoxClick();
}

// ------------------------------------------------------------------ movies

void TFilesPage::ShowMovieSettings(const TFileInfo &entry)
{
    fUpdating = true;
    FrameNo->setValue(int(std::clamp<std::int64_t>(entry.Second, FrameNo->minimum(), FrameNo->maximum())));
    switch (entry.SecondSettings) {
    case ssMid:
        MiddleFrameRadio->setChecked(true);
        break;
    case ssLast:
        LastFrameRadio->setChecked(true);
        break;
    case ssCustom:
        CustomSecondRadio->setChecked(true);
        break;
    default:
        FirstFrameRadio->setChecked(true);
        break;
    }
    FrameNo->setEnabled(CustomSecondRadio->isChecked());
    fUpdating = false;
}

TSecondSettings TFilesPage::ChosenSecondSettings() const
{
    if (MiddleFrameRadio->isChecked())
        return ssMid;
    if (LastFrameRadio->isChecked())
        return ssLast;
    if (CustomSecondRadio->isChecked())
        return ssCustom;
    return ssFirst;
}

void TFilesPage::FrameRadioClicked()
{
    const int row = SingleSelectedRow();
    if (fUpdating || row < 0 || !fContext.Document.Project().IsMediaFile(row))
        return;
    TFileInfo entry = fContext.Document.File(row);
    const TSecondSettings chosen = ChosenSecondSettings();
    if (entry.SecondSettings == chosen)
        return;
    entry.SecondSettings = chosen;
    // Another frame makes another output image and thumbnail, and the
    // choice is the user's to keep.
    fContext.Document.SetFile(row, entry, TChangeReport::Images);
    PreviewMediaButtonClick();
}

void TFilesPage::FrameNoChanged(int seconds)
{
    const int row = SingleSelectedRow();
    if (fUpdating || row < 0 || !fContext.Document.Project().IsMediaFile(row))
        return;
    TFileInfo entry = fContext.Document.File(row);
    if (entry.Second == seconds)
        return;
    entry.Second = seconds;
    fContext.Document.SetFile(row, entry, TChangeReport::Images);
    PreviewMediaButtonClick();
}

void TFilesPage::ApplyToAllMediaFiles()
{
    TProjectDocument &document = fContext.Document;
    const TSecondSettings chosen = ChosenSecondSettings();
    const std::int64_t seconds = FrameNo->value();
    bool changed = false;
    for (int row = 0; row < document.FileCount(); ++row) {
        if (!document.Project().IsMediaFile(row))
            continue;
        TFileInfo entry = document.File(row);
        if (entry.SecondSettings == chosen && entry.Second == seconds)
            continue;
        entry.SecondSettings = chosen;
        entry.Second = seconds;
        document.SetFile(row, entry, TChangeReport::None);
        changed = true;
    }
    if (changed)
        document.ImagesChanged();
}

void TFilesPage::PreviewMediaButtonClick()
{
    const int row = SingleSelectedRow();
    if (row < 0 || !fContext.Document.Project().IsMediaFile(row))
        return;
    const QString frameFile = fContext.Files.MoviePreviewFile();
    if (!PreviewImageCheck->isChecked() || !PreviewMediaButton->isChecked()) {
        // No frame is read: none of another choice or movie may stay
        // behind for the thumbnail preview.
        PreviewImage->DropFrameFile(frameFile);
        return;
    }
    PreviewImage->LoadFromMediaFile(fContext.Document.File(row), frameFile);
}

// ------------------------------------------------------- long description

void TFilesPage::RTFEditButtonClick()
{
    const int row = SingleSelectedRow();
    if (row < 0)
        return;
    const TFileInfo &entry = fContext.Document.File(row);
    fEditor->Open(FileNameOf(entry.FileName), entry.RTFDescription);
    if (!fEditor->Execute(fContext.Dialogs))
        return;
    TFileInfo changed = fContext.Document.File(row);
    const QString rtf = fEditor->Rtf();
    if (changed.RTFDescription == rtf)
        return;
    changed.RTFDescription = rtf;
    // A description written and applied is the user's work: closing must
    // not lose it without asking, so it is a change of the project.
    fContext.Document.SetFile(row, changed, TChangeReport::Modified);
}
