/*
 * Builds the Files page. On the left are the project's file list, a short description box and the
 * list commands. On the right are the current file's preview with rotate and flip buttons, and
 * below it a stack showing either the image information table or a movie's thumbnail settings. The
 * list view shows a TFilesModel over the project document, and every command changes the document,
 * whose signals move the model; the page then sets the selection, and selection changes run
 * FilesListBoxClick. A TEditScope makes one undo step of edits that take several document calls.
 * An event filter on the list and its viewport handles file drops and the Delete and Ctrl+A keys.
 */
#include "app/files/FilesPage.h"

#include "app/UserSettings.h"
#include "app/dialogs/Dialogs.h"
#include "app/editor/EditDescriptionForm.h"
#include "app/files/FileThumbnails.h"
#include "app/files/FilesModel.h"
#include "app/previews/PreviewImage.h"
#include "app/window/MakeControls.h"
#include "controls/CheckGroupBox.h"
#include "controls/PictureButton.h"
#include "controls/SpinEdit.h"
#include "project/FileNames.h"
#include "project/ProjectDocument.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUrl>

namespace {

// The add-files dialog's filters after the first: description and
// patterns. The first, "All Supported Formats", is every extension the core
// reads; the movie filter is every movie extension it reads.
const char *const kAddFilters[][2] = {
    {"Web Images (*.jpg;*.jpeg; *.gif; *.png)", "*.jpg;*.jpeg;*.jpe;*.gif;*.png"},
    {"JPEG Images (*.jpg; *.jpeg; *.jpe)", "*.jpg;*.jpeg;*.jpe"},
    {"GIF Images (*.gif)", "*.gif"},
    {"Portable Network Graphics (*.png)", "*.png"},
    {"JPEG2000 (*.jp2)", "*.jp2"},
    {"TIFF Images (*.tif; *.tiff; *.fax)", "*.tif;*.tiff;*.fax"},
    {"Windows Bitmap (*.bmp; *.dib; *.rle)", "*.bmp;*.dib;*.rle"},
    {"PaintBrush (*.pcx)", "*.pcx"},
    {"Movie Files (*.avi;*.mpg;*.mpeg;*.m2v;*.rm;*.rmvb;*.asf;*.wmv;*.mov)", nullptr},
    {"Adobe Photoshop Files (*.psd)", "*.psd"},
    {"Camera RAW images (*.raw; ...)", nullptr},
    {"All Files (*.*)", "*.*"},
};

// "*.jpg;*.jpeg;..." for extensions with their dots.
QString Patterns(const QStringList &extensions)
{
    // Each extension gets a leading star: ".jpg" and ".png" give "*.jpg;*.png", and an empty list
    // gives an empty string.
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << u'*' + e;
    return patterns.join(u';');
}

QStringList AddFileFilters()
{
    // The all-formats filter comes first and is built from every supported extension; the table's
    // rows follow in their order.
    QStringList filters = {FileFilter(QStringLiteral("All Supported Formats"), Patterns(SupportedExtensions()))};
    for (const auto &filter : kAddFilters) {
        const QString description = QLatin1String(filter[0]);
        QString patterns = filter[1] ? QLatin1String(filter[1]) : QString();
        // A row with no patterns of its own takes them from the core's lists. The row whose
        // description starts with "Movie" uses MovieExtensions, and any other such row uses
        // RawExtensions.
        if (!filter[1])
            patterns = Patterns(description.startsWith(QLatin1String("Movie")) ? MovieExtensions() : RawExtensions());
        filters << FileFilter(description, patterns);
    }
    return filters;
}

// Labels for the information table's left column; the table is built with one row per label.
const char *const kInfoRows[] = {"File name", "File type",     "File size",  "Width",
                                 "Height",    "Dots per inch", "Color depth"};

bool FolderExists(const QString &folder)
{
    // An empty name counts as no folder, whatever QFileInfo would make of it.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Rows of one height, 17 pixels or what the font needs: an icon of the
// file's type at the left, the file name beside it.
class TFileRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The tallest of 17 pixels, the font height plus 2 and the icon height plus 2. A 16-pixel
        // icon with a small font gives 18, and a 48-pixel thumbnail gives 50.
        size.setHeight(std::max({17, option.fontMetrics.height() + 2, option.decorationSize.height() + 2}));
        return size;
    }
};

// The local files and folders a drop from the desktop carries.
QStringList DroppedPaths(const QMimeData *data)
{
    QStringList paths;
    // A drag with no URLs, such as plain text, gives no paths, and the event filter then leaves it
    // alone.
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // Only local files count; a web link in the same drag is skipped.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

TFilesPage::TFilesPage(const TPageContext &context, QWidget *parent)
    : QWidget(parent)
    , fContext(context)
{
    setObjectName(QStringLiteral("FilesTabSheet"));
    SetHelpTopic(this, 1010);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QGroupBox *group = MakeGroup(this, QStringLiteral("File List"));
    outer->addWidget(group);
    auto *columns = new QHBoxLayout(group);
    // The list and the preview share the width 5 to 6.
    columns->addWidget(MakeListColumn(), 5);
    auto *divider = new QFrame(group);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
    columns->addWidget(MakePreviewColumn(), 6);
    ConnectPreview();
    // The long description editor exists once, hidden between uses.
    fEditor = new TEditDescriptionForm(window());
}

QWidget *TFilesPage::MakeListColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    // The model is a child of the page, not of the view, and follows the document from here on.
    FilesModel = new TFilesModel(fContext.Document, this);
    FilesListBox = new QListView(column);
    FilesListBox->setObjectName(QStringLiteral("FilesListBox"));
    FilesListBox->setToolTip(QStringLiteral("The list of all image files used to create the gallery"));
    FilesListBox->setAccessibleName(QStringLiteral("Files"));
    FilesListBox->setModel(FilesModel);
    FilesListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With one size for all rows, the view does not measure each of thousands of rows; the
    // delegate gives every row the same height.
    FilesListBox->setUniformItemSizes(true);
    FilesListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilesListBox->setItemDelegate(new TFileRowDelegate(FilesListBox));
    const int icon = IconSide(FilesListBox, 16);
    FilesListBox->setIconSize(QSize(icon, icon));
    // The view gets key presses through eventFilter (Delete, Ctrl+A). Drops arrive at its
    // viewport, which is filtered as well below.
    FilesListBox->installEventFilter(this);
    // Files and folders dropped from the file manager are added.
    FilesListBox->setAcceptDrops(true);
    FilesListBox->viewport()->setAcceptDrops(true);
    FilesListBox->viewport()->installEventFilter(this);
    layout->addWidget(FilesListBox, 1);
    // Both signals run FilesListBoxClick, so moving the current row without changing the selection
    // also refreshes the page.
    connect(FilesListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FilesListBoxClick(); });
    connect(FilesListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FilesListBoxClick(); });

    auto *description = new QGridLayout;
    FileDescription = MakeEdit(column, "FileDescription");
    // Forty characters at most; the counter below shows how close the text is.
    FileDescription->setMaxLength(40);
    description->addWidget(MakeLabel(column, QStringLiteral("Short image description:"), FileDescription), 0, 0);
    // The box holds 40 characters; the counter shows how many are used, so
    // a pasted text that was cut does not go unseen.
    DescriptionCounter = new QLabel(column);
    DescriptionCounter->setObjectName(QStringLiteral("DescriptionCounter"));
    DescriptionCounter->setAccessibleName(QStringLiteral("Characters used of 40"));
    DescriptionCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    description->addWidget(DescriptionCounter, 0, 1);
    description->addWidget(FileDescription, 1, 0);
    RTFEditButton = MakeButton(column, "RTFEditButton", QStringLiteral("Adv..."),
                               QStringLiteral("Edit long image description"), QStringLiteral("edit-description"));
    description->addWidget(RTFEditButton, 1, 1);
    layout->addLayout(description);
    // textEdited fires only for the user's typing, so filling the box from code writes nothing
    // back to the document. textChanged fires for both, so the counter follows either.
    connect(FileDescription, &QLineEdit::textEdited, this, &TFilesPage::DescriptionEdited);
    connect(FileDescription, &QLineEdit::textChanged, this, &TFilesPage::ShowDescriptionCount);
    // Fills the counter once for the empty box, before any row is shown.
    ShowDescriptionCount();
    connect(RTFEditButton, &QPushButton::clicked, this, &TFilesPage::RTFEditButtonClick);

    auto *buttons = new QGridLayout;
    AddFilesBtn =
        MakeButton(column, "AddFilesBtn", QStringLiteral("Add Files..."), QString(), QStringLiteral("add-files"));
    MoveUpBtn = MakeButton(column, "MoveUpBtn", QStringLiteral("Move Up"), QString(), QStringLiteral("move-up"));
    RemoveBtn = MakeButton(column, "RemoveBtn", QStringLiteral("Remove"), QString(), QStringLiteral("remove-files"));
    MoveDownBtn =
        MakeButton(column, "MoveDownBtn", QStringLiteral("Move Down"), QString(), QStringLiteral("move-down"));
    SortListBtn = MakeButton(column, "SortListBtn", QStringLiteral("Sort List"), QString(), QStringLiteral("sort"));
    ClearListBtn =
        MakeButton(column, "ClearListBtn", QStringLiteral("Clear List"), QString(), QStringLiteral("clear-list"));
    buttons->addWidget(AddFilesBtn, 0, 0);
    buttons->addWidget(MoveUpBtn, 0, 1);
    buttons->addWidget(RemoveBtn, 1, 0);
    buttons->addWidget(MoveDownBtn, 1, 1);
    buttons->addWidget(SortListBtn, 2, 0);
    buttons->addWidget(ClearListBtn, 2, 1);
    ThumbnailsCheck = MakeCheck(column, "ThumbnailsCheck", QStringLiteral("Show thumbnails in the list"));
    ThumbnailsCheck->setAccessibleName(QStringLiteral("Show thumbnails in the list"));
    buttons->addWidget(ThumbnailsCheck, 3, 0, 1, 2);
    layout->addLayout(buttons);
    // The choice is the user's, not the project's: kept with the user's
    // values.
    ThumbnailsCheck->setChecked(ReadRegString(QString(), QStringLiteral("ShowThumbnails"), QString()) ==
                                QLatin1String("1"));
    // The stored choice is applied before the toggled handler is connected, so start-up writes
    // nothing back.
    ShowThumbnails(ThumbnailsCheck->isChecked());
    connect(ThumbnailsCheck, &QCheckBox::toggled, this, [this](bool on) {
        // Stored as "1" or "0"; when it is read back, anything but "1" means off.
        WriteRegString(QString(), QStringLiteral("ShowThumbnails"), on ? QStringLiteral("1") : QStringLiteral("0"));
        ShowThumbnails(on);
    });
    connect(AddFilesBtn, &QPushButton::clicked, this, &TFilesPage::AddFiles);
    connect(RemoveBtn, &QPushButton::clicked, this, &TFilesPage::RemoveFiles);
    connect(MoveUpBtn, &QPushButton::clicked, this, &TFilesPage::MoveUp);
    connect(MoveDownBtn, &QPushButton::clicked, this, &TFilesPage::MoveDown);
    connect(SortListBtn, &QPushButton::clicked, this, &TFilesPage::SortList);
    connect(ClearListBtn, &QPushButton::clicked, this, &TFilesPage::ClearList);
    return column;
}

QWidget *TFilesPage::MakePreviewColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    PreviewImagesGroupBox = MakeCheckGroup(column, "PreviewImagesGroupBox", "PreviewImageCheck",
                                           QStringLiteral("Preview"), &PreviewImageCheck);
    // The preview starts on.
    PreviewImageCheck->setChecked(true);
    auto *preview = new QVBoxLayout(PreviewImagesGroupBox);
    PreviewImage = new TPreviewImage(PreviewImagesGroupBox);
    preview->addWidget(PreviewImage, 1);

    FramePanel = new QWidget(PreviewImagesGroupBox);
    FramePanel->setObjectName(QStringLiteral("FramePanel"));
    auto *frame = new QHBoxLayout(FramePanel);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(new QLabel(QStringLiteral("Rotate:"), FramePanel));
    RotateLeftButton =
        MakePictureButton(FramePanel, "RotateLeftButton", QStringLiteral("Rotate Left"), QStringLiteral("rotate-left"));
    RotateRight =
        MakePictureButton(FramePanel, "RotateRight", QStringLiteral("Rotate Right"), QStringLiteral("rotate-right"));
    frame->addWidget(RotateLeftButton);
    frame->addWidget(RotateRight);
    frame->addSpacing(8);
    frame->addWidget(new QLabel(QStringLiteral("Flip:"), FramePanel));
    FlipHorizontalButton = MakePictureButton(FramePanel, "FlipHorizontalButton", QStringLiteral("Flip Horizontally"),
                                             QStringLiteral("flip-horizontal"));
    FlipVerticalButton = MakePictureButton(FramePanel, "FlipVerticalButton", QStringLiteral("Flip Vertically"),
                                           QStringLiteral("flip-vertical"));
    frame->addWidget(FlipHorizontalButton);
    frame->addWidget(FlipVerticalButton);
    frame->addStretch(1);
    preview->addWidget(FramePanel);
    PreviewImagesGroupBox->Update();
    layout->addWidget(PreviewImagesGroupBox, 1);

    ImageInfoGroupBox = MakeGroup(column, QStringLiteral("Image Information"), "ImageInfoGroupBox");
    auto *info = new QVBoxLayout(ImageInfoGroupBox);
    // One row per label in kInfoRows, in two columns: the label and its value.
    ImageInfo = new QTableWidget(int(std::size(kInfoRows)), 2, ImageInfoGroupBox);
    ImageInfo->setObjectName(QStringLiteral("ImageInfo"));
    ImageInfo->setAccessibleName(QStringLiteral("Image Information"));
    ImageInfo->horizontalHeader()->hide();
    ImageInfo->verticalHeader()->hide();
    ImageInfo->setShowGrid(true);
    ImageInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    ImageInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    ImageInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ImageInfo->setFocusPolicy(Qt::NoFocus);
    // One line a row: a long path is shortened in its middle (the tooltip
    // holds it whole).
    ImageInfo->setWordWrap(false);
    ImageInfo->setTextElideMode(Qt::ElideMiddle);
    ImageInfo->horizontalHeader()->setStretchLastSection(true);
    ImageInfo->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The label column is as wide as "Dots per inch", taken as the longest label, plus 12 pixels.
    ImageInfo->setColumnWidth(0, ImageInfo->fontMetrics().horizontalAdvance(QStringLiteral("Dots per inch")) + 12);
    for (int row = 0; row < int(std::size(kInfoRows)); ++row) {
        ImageInfo->setItem(row, 0, new QTableWidgetItem(QLatin1String(kInfoRows[row])));
        ImageInfo->setItem(row, 1, new QTableWidgetItem());
    }
    // The frame on both sides plus every row's height, so the table shows all rows at once and
    // needs no scroll bar, which is then turned off.
    int height = 2 * ImageInfo->frameWidth();
    for (int row = 0; row < ImageInfo->rowCount(); ++row)
        height += ImageInfo->verticalHeader()->sectionSizeHint(row);
    ImageInfo->setFixedHeight(height);
    ImageInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    info->addWidget(ImageInfo);

    // The information and a movie's settings take turns in one place.
    fInfoStack = new QStackedWidget(column);
    fInfoStack->setObjectName(QStringLiteral("InfoStack"));
    fInfoStack->addWidget(ImageInfoGroupBox);
    FrameGroupBox = MakeMovieGroup(fInfoStack);
    fInfoStack->addWidget(FrameGroupBox);
    // Fixed height, so the preview above takes any spare height.
    fInfoStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(fInfoStack);
    PreviewImage->SetParamsListView(ImageInfo);
    return column;
}

QGroupBox *TFilesPage::MakeMovieGroup(QWidget *parent)
{
    QGroupBox *group = MakeGroup(parent, QStringLiteral("Movie thumbnail settings"), "FrameGroupBox");
    auto *movie = new QGridLayout(group);
    FirstFrameRadio = MakeRadio(group, "FirstFrameRadio", QStringLiteral("First second"));
    // "First second" is the choice at start.
    FirstFrameRadio->setChecked(true);
    LastFrameRadio = MakeRadio(group, "LastFrameRadio", QStringLiteral("Last second"));
    MiddleFrameRadio = MakeRadio(group, "MiddleFrameRadio", QStringLiteral("Middle"));
    CustomSecondRadio = MakeRadio(group, "CustomSecondRadio", QStringLiteral("Custom second"));
    movie->addWidget(FirstFrameRadio, 0, 0);
    movie->addWidget(LastFrameRadio, 1, 0);
    movie->addWidget(MiddleFrameRadio, 0, 1);
    movie->addWidget(CustomSecondRadio, 1, 1);
    FrameNo = new TSpinEdit(group);
    FrameNo->setObjectName(QStringLiteral("FrameNo"));
    // Seconds from 0 to 999999, shown with six digits; the box starts disabled.
    FrameNo->setRange(0, 999999);
    FrameNo->SetDigits(6);
    FrameNo->setAccessibleName(QStringLiteral("Custom second"));
    FrameNo->setEnabled(false);
    movie->addWidget(FrameNo, 1, 2);
    ApplyToAllMediaButton = MakeButton(group, "ApplyToAllMediaButton", QStringLiteral("Apply To All Media Files"));
    movie->addWidget(ApplyToAllMediaButton, 2, 0, 1, 2);
    PreviewMediaButton = MakeButton(group, "PreviewMediaButton", QStringLiteral("Preview"));
    // A toggle button that starts on.
    PreviewMediaButton->setCheckable(true);
    PreviewMediaButton->setChecked(true);
    movie->addWidget(PreviewMediaButton, 2, 2);
    // The empty fourth column and row take the spare room, so the controls stay at the top left.
    movie->setColumnStretch(3, 1);
    movie->setRowStretch(3, 1);
    return group;
}

// ---------------------------------------------------------------- commands

QList<int> TFilesPage::SelectedRows() const
{
    QList<int> rows;
    // selectedRows promises no order, so the rows are sorted. The move and remove commands need
    // them in list order.
    const QModelIndexList selected = FilesListBox->selectionModel()->selectedRows();
    for (const QModelIndex &i : selected)
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFilesPage::SelectRow(int row)
{
    QItemSelectionModel *selection = FilesListBox->selectionModel();
    // A row out of range, such as -1 or any row of an empty list, clears the selection instead.
    if (row < 0 || row >= FilesModel->rowCount()) {
        selection->clear();
        // An empty selection that was empty already changes nothing the
        // selection model would report.
        FilesListBoxClick();
        return;
    }
    const QModelIndex index = FilesModel->index(row);
    // Makes the row current and the only one selected, and the selection signals then run
    // FilesListBoxClick.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    FilesListBox->scrollTo(index);
}

void TFilesPage::AddFiles()
{
    TProjectDocument &document = fContext.Document;
    // The folder the dialog was left in and the files are one step.
    const TEditScope edit(document, QStringLiteral("Add Files"));
    TFileDialogArgs args;
    args.Title = QStringLiteral("Select Images...");
    args.PicturePreview = true;
    args.Filters = AddFileFilters();
    // The dialog opens in the project's last folder. Failing that, it opens in the last folder the
    // user chose anywhere, and failing both, in the dialog's own choice.
    const QString lastDir = document.Project().LastDir;
    const QString lastSelect = ReadRegString(QString(), QStringLiteral("LastSelectDir"), QString());
    args.Folder = FolderExists(lastDir) ? lastDir : (FolderExists(lastSelect) ? lastSelect : QString());
    // Each folder change is stored both in the user's values and in the project; the project
    // change falls inside this edit's undo step.
    args.FolderChanged = [&document](const QString &folder) {
        WriteRegString(QString(), QStringLiteral("LastSelectDir"), folder);
        document.SetValue(QStringLiteral("LastDir"), folder);
    };
    const QStringList files = fContext.Dialogs.OpenFileNames(args);
    // Cancelled: nothing is added, but the folder changes stay.
    if (files.isEmpty())
        return;
    AddToList(files);
}

void TFilesPage::AddPaths(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // A folder gives its pictures and movies, by name.
            const QDir dir(path);
            // Readable files only, sorted by name without regard to case; subfolders are not
            // entered.
            const QStringList names = dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
            for (const QString &name : names) {
                // The name decides: the folder's other files are left out.
                if (IsSupportedFileName(name))
                    files << QDir::cleanPath(dir.absoluteFilePath(name));
            }
        } else if (info.isFile() && IsSupportedFileName(path)) {
            files << QDir::cleanPath(info.absoluteFilePath());
        }
    }
    if (files.isEmpty()) {
        // A warning only when something was dropped; an empty path list stays silent.
        if (!paths.isEmpty())
            fContext.Dialogs.ShowWarning(QStringLiteral("None of the dropped files is a picture or movie file."));
        return;
    }
    AddToList(files);
}

void TFilesPage::AddToList(const QStringList &files)
{
    TProjectDocument &document = fContext.Document;
    const TEditScope edit(document, QStringLiteral("Add Files"));
    // The old selection goes first, so that after the insert only the last added row is selected.
    FilesListBox->selectionModel()->clear();
    // files is never empty here, because both callers return on an empty list. The first file's
    // folder, with a trailing separator, becomes the project's last folder even if the check below
    // then fails.
    const QString folder = QFileInfo(files.constFirst()).absolutePath() + QDir::separator();
    document.SetValue(QStringLiteral("LastDir"), folder);
    if (!FolderExists(folder)) {
        fContext.Dialogs.ShowWarning(QStringLiteral("Cannot find directory %1 .").arg(folder));
        return;
    }
    // Appended at the end in the given order; the last row, which is the last file added, is then
    // selected and scrolled into view.
    document.InsertFiles(document.FileCount(), files);
    SelectRow(document.FileCount() - 1);
}

void TFilesPage::RemoveFiles()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // The view is not repainted while the rows go, and is painted once after the new selection is
    // made.
    FilesListBox->setUpdatesEnabled(false);
    // Removing rows 3 and 4 of five leaves three rows, and the selection goes to min(3, 2), row 2.
    // Removing every row gives -1, which clears the selection.
    fContext.Document.RemoveFiles(rows);
    // The row now where the first removed one was, or the new last row.
    SelectRow(std::min(rows.constFirst(), fContext.Document.FileCount() - 1));
    FilesListBox->setUpdatesEnabled(true);
}

void TFilesPage::MoveUp()
{
    const QList<int> rows = SelectedRows();
    // Nothing moves when the top row is among the selected, so the block keeps its shape.
    if (fContext.Document.FileCount() < 2 || rows.isEmpty() || rows.constFirst() == 0)
        return;
    FilesListBox->setUpdatesEnabled(false);
    // All the single moves below make one undo step.
    const TEditScope edit(fContext.Document, QStringLiteral("Move Up"));
    // Top to bottom, one step up each: with rows 2 and 3 selected, 2 goes to 1 and then 3 goes to
    // 2.
    for (int row : rows)
        fContext.Document.MoveFile(row, row - 1);
    FilesListBox->setUpdatesEnabled(true);
}

void TFilesPage::MoveDown()
{
    const QList<int> rows = SelectedRows();
    const int count = fContext.Document.FileCount();
    // Nothing moves when the last row is among the selected.
    if (count < 2 || rows.isEmpty() || rows.constLast() == count - 1)
        return;
    FilesListBox->setUpdatesEnabled(false);
    const TEditScope edit(fContext.Document, QStringLiteral("Move Down"));
    // Bottom first, so no row moves onto one still waiting: with rows 2 and 3 of five selected, 3
    // goes to 4 and then 2 goes to 3.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        fContext.Document.MoveFile(*it, *it + 1);
    FilesListBox->setUpdatesEnabled(true);
}

void TFilesPage::SortList()
{
    if (fContext.Document.FileCount() == 0)
        return;
    fContext.Document.SortFiles();
    // After sorting, the first row is selected.
    SelectRow(0);
}

void TFilesPage::ClearList()
{
    if (fContext.Document.FileCount() == 0)
        return;
    fContext.Document.ClearFiles();
    // Run directly so the preview and the description show the empty list.
    FilesListBoxClick();
    // Nothing is asked: the list comes back with Undo, and the window says so.
    Q_EMIT listCleared();
}

void TFilesPage::ShowRestored()
{
    // With exactly one row selected, that row is shown again as it now is.
    if (SingleSelectedRow() >= 0) {
        FilesListBoxClick();
        return;
    }
    const int count = fContext.Document.FileCount();
    // Otherwise the row shown last is selected, kept inside the list: with four rows a remembered
    // 7 becomes 3, and an empty list clears the selection.
    SelectRow(count == 0 ? -1 : std::clamp(fShownRow, 0, count - 1));
}

int TFilesPage::SingleSelectedRow() const
{
    const int current = FilesListBox->currentIndex().row();
    // A current row the document does not have counts as none.
    if (current < 0 || current >= fContext.Document.FileCount())
        return -1;
    const QModelIndexList selected = FilesListBox->selectionModel()->selectedRows();
    // The result is -1 unless exactly one row is selected and it is the current row. Two selected
    // rows, or a current row outside the selection, both give -1.
    return selected.size() == 1 && selected.constFirst().row() == current ? current : -1;
}

bool TFilesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FilesListBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Delete with no modifier removes the selection. Shift+Delete or Ctrl+Delete goes on to
        // the view.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            RemoveFiles();
            return true;
        }
        // Ctrl+A with no other modifier selects every row; Ctrl+Shift+A is
        // no shortcut here.
        if (key->key() == Qt::Key_A && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            FilesListBox->selectAll();
            return true;
        }
    }
    // Drag and drop events arrive at the viewport, not at the view.
    if (watched == FilesListBox->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            // A drag with no local path is not taken here and goes on to the view.
            if (DroppedPaths(drag->mimeData()).isEmpty())
                return false;
            // Copy, not move: the files stay where they are.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QStringList paths = DroppedPaths(drop->mimeData());
            if (paths.isEmpty())
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // AddPaths keeps only pictures and movies, both those named directly and those inside
            // dropped folders.
            AddPaths(paths);
            return true;
        }
        default:
            break;
        }
    }
    // Every other event gets the base class's handling.
    return QWidget::eventFilter(watched, event);
}

void TFilesPage::ShowThumbnails(bool on)
{
    // The thumbnail maker is made the first time it is turned on, with a side of IconSide(…, 48).
    // It is kept while the page lives, including while thumbnails are off.
    if (on && !fThumbnails)
        fThumbnails = new TFileThumbnails(IconSide(FilesListBox, 48), TFileThumbnails::DefaultCacheFolder(), this);
    FilesModel->SetThumbnails(on ? fThumbnails : nullptr);
    // The icon size follows what the model shows. When thumbnails are shown it is the thumbnail
    // side; otherwise it is the small icon side, so turning them on with an unwritable cache keeps
    // small icons.
    const int side = FilesModel->ShowsThumbnails() ? fThumbnails->Side() : IconSide(FilesListBox, 16);
    FilesListBox->setIconSize(QSize(side, side));
}

void TFilesPage::ShowDescriptionCount()
{
    const int used = int(FileDescription->text().size());
    const int most = FileDescription->maxLength();
    // At the limit "(full)" is added: 12 characters show "12/40", and 40 show "40/40 (full)".
    DescriptionCounter->setText(used < most ? QStringLiteral("%1/%2").arg(used).arg(most)
                                            : QStringLiteral("%1/%2 (full)").arg(used).arg(most));
}

void TFilesPage::DescriptionEdited(const QString &text)
{
    const int row = FilesListBox->currentIndex().row();
    // With no current row, typing changes nothing in the document.
    if (row < 0 || row >= fContext.Document.FileCount())
        return;
    // A copy of the row's file is changed and written back whole.
    TFileInfo info = fContext.Document.File(row);
    info.Description = text;
    // Typing in the box is one step of undo per file, and a change like
    // any other: closing asks to save it.
    const TEditScope edit(fContext.Document, QStringLiteral("Description"),
                          TProjectDocument::DescriptionMergeKey + row);
    // The merge key is per row, DescriptionMergeKey + 3 for row 3, so going on typing in one row
    // adds to the same undo step and another row starts a new one.
    fContext.Document.SetFile(row, info, TChangeReport::Modified);
}
