#pragma once

#include <QWidget>

#include "app/window/PageContext.h"
#include "project/Project.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TCheckGroupBox;
class TEditDescriptionForm;
class TFileThumbnails;
class TFilesModel;
class TPictureButton;
class TPreviewImage;
class TSpinEdit;

// The page "Files": the gallery's file list with its buttons and short
// description, the preview of the selected file with rotate and flip, and
// its information (or, for a movie, its thumbnail settings).
class TFilesPage : public QWidget
{
    Q_OBJECT

public:
    TFilesPage(const TPageContext &context, QWidget *parent = nullptr);

    // --- the list's commands, as the buttons, keys and menu run them ---
    void AddFiles();
    // Adds files and the supported files of folders (dropped from the
    // desktop), as Add Files adds what its dialog returns.
    void AddPaths(const QStringList &paths);
    void RemoveFiles();
    void MoveUp();
    void MoveDown();
    void SortList();
    // Empties the list; Undo brings it back (listCleared tells the window).
    void ClearList();
    // After undo or redo: shows the selected file again, or selects the row
    // shown last (or the new last row) when the list was replaced.
    void ShowRestored();

    // Rows selected, in ascending order.
    QList<int> SelectedRows() const;
    // Selects exactly that row (and makes it current); -1 selects none.
    void SelectRow(int row);
    // The row of the selected file when exactly one valid row is selected
    // and current, else -1.
    int SingleSelectedRow() const;

    // --- the selected file (FilesPagePreview.cpp) ---
    // Shows the selection: its short description, its preview (or its
    // movie settings) and the preview's caption.
    void FilesListBoxClick();
    // Rotate Left adds 90 degrees, Rotate Right takes 90 away; the flips
    // toggle.
    void RotateBy(int degrees);
    void ToggleFlip(bool horizontal);
    // "Preview", followed by the selected file's turn in brackets when it
    // has one: "Preview (Rotated 90°, Flip Horizontal)".
    QString PreviewCaption() const;
    // Opens the long description editor for the selected file.
    void RTFEditButtonClick();
    // Writes the movie settings shown into every movie of the list.
    void ApplyToAllMediaFiles();

    TEditDescriptionForm *DescriptionEditor() const { return fEditor; }

    QListView *FilesListBox;
    TFilesModel *FilesModel;
    QLineEdit *FileDescription;
    // "12/40": the characters the short description uses of the 40 it holds.
    QLabel *DescriptionCounter;
    QPushButton *RTFEditButton;
    QPushButton *AddFilesBtn;
    QPushButton *RemoveBtn;
    QPushButton *MoveUpBtn;
    QPushButton *MoveDownBtn;
    QPushButton *SortListBtn;
    QPushButton *ClearListBtn;
    // The list shows small pictures of the files instead of type icons.
    QCheckBox *ThumbnailsCheck;
    TCheckGroupBox *PreviewImagesGroupBox;
    QCheckBox *PreviewImageCheck;
    TPreviewImage *PreviewImage;
    QWidget *FramePanel;
    TPictureButton *RotateLeftButton;
    TPictureButton *RotateRight;
    TPictureButton *FlipHorizontalButton;
    TPictureButton *FlipVerticalButton;
    QGroupBox *ImageInfoGroupBox;
    QTableWidget *ImageInfo;
    QGroupBox *FrameGroupBox;
    QRadioButton *FirstFrameRadio;
    QRadioButton *LastFrameRadio;
    QRadioButton *MiddleFrameRadio;
    QRadioButton *CustomSecondRadio;
    TSpinEdit *FrameNo;
    QPushButton *ApplyToAllMediaButton;
    QPushButton *PreviewMediaButton;

Q_SIGNALS:
    // The selection of the list changed (the file shown may change).
    void selectionChanged();
    // The movie preview file (the per-instance "mv.tmp") now holds the
    // chosen frame of the selected movie, or was removed because there is
    // none to show.
    void moviePreviewChanged();
    // Clear List emptied the list.
    void listCleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *MakeListColumn();
    QWidget *MakePreviewColumn();
    QGroupBox *MakeMovieGroup(QWidget *parent);
    void ConnectPreview();
    void DescriptionEdited(const QString &text);
    void ShowDescriptionCount();
    void ShowThumbnails(bool on);
    void AddToList(const QStringList &files);
    // FilesPagePreview.cpp
    void ShowPreview(int row);
    void ShowMovieSettings(const TFileInfo &entry);
    void ShowMovieGroup(bool movie);
    void ClearImageInfo();
    void UpdatePreviewCaption();
    void SetTurnButtonsEnabled(bool enabled);
    TSecondSettings ChosenSecondSettings() const;
    void FrameRadioClicked();
    void FrameNoChanged(int seconds);
    void PreviewMediaButtonClick();

    TPageContext fContext;
    TEditDescriptionForm *fEditor = nullptr;
    QStackedWidget *fInfoStack = nullptr;
    // Set while the page fills the movie controls, whose handlers then
    // write nothing.
    bool fUpdating = false;
    TFileThumbnails *fThumbnails = nullptr;
    // The row FilesListBoxClick showed last.
    int fShownRow = 0;
};
