#pragma once

#include <QWidget>

#include "app/PageContext.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTableWidget;
class QToolButton;
class TCheckGroupBox;
class TFilesModel;
class TPictureButton;
class TSpinEdit;

// The page "Files": the gallery's file list with its buttons and short
// description, the preview of the selected file with rotate and flip, and
// its information (or, for a movie, its thumbnail settings).
class TFilesPage : public QWidget
{
    Q_OBJECT

public:
    TFilesPage(const TPageContext &context, QWidget *parent = nullptr);

    // The list's commands, as the buttons and the menu run them.
    void AddFiles();
    void RemoveFiles();
    void MoveUp();
    void MoveDown();
    void SortList();
    void ClearList();

    // Rows selected, in ascending order.
    QList<int> SelectedRows() const;
    // Selects exactly that row (and makes it current); -1 selects none.
    void SelectRow(int row);

    QListView *FilesListBox;
    TFilesModel *FilesModel;
    QLineEdit *FileDescription;
    QPushButton *RTFEditButton;
    QPushButton *AddFilesBtn;
    QPushButton *RemoveBtn;
    QPushButton *MoveUpBtn;
    QPushButton *MoveDownBtn;
    QPushButton *SortListBtn;
    QPushButton *ClearListBtn;
    TCheckGroupBox *PreviewImagesGroupBox;
    QCheckBox *PreviewImageCheck;
    QLabel *PreviewImage;
    QWidget *FramePanel;
    TPictureButton *RotateLeftButton;
    TPictureButton *RotateRight;
    TPictureButton *FlipHorizontalButton;
    TPictureButton *FlipVerticalButton;
    QGroupBox *ImageInfoGroupBox;
    QTableWidget *ImageInfo;
    QGroupBox *FrameGroupBox;
    TSpinEdit *FrameNo;
    QPushButton *ApplyToAllButton;
    QPushButton *PreviewMediaButton;

Q_SIGNALS:
    // The selection of the list changed (the file shown may change).
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *MakeListColumn();
    QWidget *MakePreviewColumn();
    void ShowSelection();
    void DescriptionEdited(const QString &text);

    TPageContext fContext;
};
