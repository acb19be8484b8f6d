/*
 * Presents the project document's files as a flat list model and keeps it in step by turning each
 * document change signal into the matching begin and end model notification. fRows is the row
 * count the views have been told. It changes only just before each end call, while data reads the
 * document itself. A row's decoration is the file's thumbnail when a usable TFileThumbnails is set
 * and the picture is ready. Otherwise it is a theme icon looked up once per extension.
 */
#include "app/files/FilesModel.h"

#include "app/files/FileThumbnails.h"
#include "project/FileNames.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

TFilesModel::TFilesModel(TProjectDocument &document, QObject *parent)
    : QAbstractListModel(parent)
    , fDocument(document)
    , fRows(document.FileCount())
{
    TProjectDocument *d = &document;
    auto reset = [this] {
        beginResetModel();
        fRows = fDocument.FileCount();
        endResetModel();
    };
    connect(d, &TProjectDocument::projectReplaced, this, reset);
    connect(d, &TProjectDocument::filesAboutToBeReset, this, [this] { beginResetModel(); });
    connect(d, &TProjectDocument::filesReset, this, [this] {
        fRows = fDocument.FileCount();
        endResetModel();
    });
    connect(d, &TProjectDocument::filesAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(d, &TProjectDocument::filesInserted, this, [this](int first, int last) {
        // first and last are both included: inserting rows 3 to 5 adds 3 rows.
        fRows += last - first + 1;
        endInsertRows();
    });
    connect(d, &TProjectDocument::filesAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(d, &TProjectDocument::filesRemoved, this, [this](int first, int last) {
        fRows -= last - first + 1;
        endRemoveRows();
    });
    connect(d, &TProjectDocument::fileAboutToBeMoved, this, [this](int from, int to) {
        // Qt wants the row the moved one lands before, counted in the old order. Moving row 2 to 5
        // passes 6; moving row 5 to 2 passes 2.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    });
    connect(d, &TProjectDocument::fileMoved, this, [this] { endMoveRows(); });
    connect(d, &TProjectDocument::fileChanged, this, [this](int row) {
        const QModelIndex i = index(row);
        Q_EMIT dataChanged(i, i);
    });
}

void TFilesModel::SetThumbnails(TFileThumbnails *thumbnails)
{
    if (fThumbnails)
        disconnect(fThumbnails, nullptr, this, nullptr);
    fThumbnails = thumbnails;
    if (fThumbnails) {
        connect(fThumbnails, &TFileThumbnails::thumbnailReady, this, [this](const QString &fileName) {
            // Each row with that name is refreshed, since a file can be listed more than once. The
            // bound on fRows keeps to rows the views already know.
            for (int row = 0; row < fRows && row < fDocument.FileCount(); ++row) {
                if (fDocument.File(row).FileName == fileName) {
                    const QModelIndex i = index(row);
                    Q_EMIT dataChanged(i, i, {Qt::DecorationRole});
                }
            }
        });
    }
    // Turning thumbnails on or off changes every row's picture, so the views ask for all of them
    // again.
    if (fRows > 0)
        Q_EMIT dataChanged(index(0), index(fRows - 1), {Qt::DecorationRole});
}

bool TFilesModel::ShowsThumbnails() const
{
    return fThumbnails && fThumbnails->Usable();
}

int TFilesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fRows;
}

QVariant TFilesModel::data(const QModelIndex &index, int role) const
{
    // The views may ask for a row the document no longer has while fRows trails it, and such a row
    // gets nothing.
    if (!index.isValid() || index.row() >= fDocument.FileCount())
        return QVariant();
    const QString &fileName = fDocument.File(index.row()).FileName;
    switch (role) {
    case Qt::DisplayRole:
        return FileNameOf(fileName);
    case Qt::DecorationRole:
        if (ShowsThumbnails()) {
            // A null picture means not ready or not possible. Thumbnail then starts making it, and
            // thumbnailReady brings the row back here.
            const QImage picture = fThumbnails->Thumbnail(fileName);
            if (!picture.isNull())
                return picture;
        }
        return FileIcon(fileName);
    case Qt::ToolTipRole:
    case FileNameRole:
        return QDir::toNativeSeparators(fileName);
    default:
        return QVariant();
    }
}

QIcon TFilesModel::FileIcon(const QString &fileName) const
{
    const QString name = FileNameOf(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The key keeps the dot and is lower case, so "A.JPG" and "b.jpg" share ".jpg". Names without
    // a dot all share the empty key.
    const QString extension = dot >= 0 ? name.mid(dot).toLower() : QString();
    const auto found = fIcons.constFind(extension);
    if (found != fIcons.constEnd())
        return *found;
    // By the name alone: the file need not exist, and reading 10,000 of them
    // would stall the list.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    // Neither the type's icon nor its generic icon is in the theme, so the plain file icon is
    // used.
    if (icon.isNull())
        icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    fIcons.insert(extension, icon);
    return icon;
}
