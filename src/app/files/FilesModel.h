#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>

class TFileThumbnails;
class TProjectDocument;

// The file list of the open project as rows: the file name without its
// folder beside the desktop's icon of its file type, the full path as
// tooltip. Follows the document's signals, so every change made through the
// document shows at once.
class TFilesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TFilesModel(TProjectDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The full path of a row.
    static constexpr int FileNameRole = Qt::UserRole + 1;

    // The desktop icon theme's picture of a file's type, asked once per
    // extension while the model lives.
    QIcon FileIcon(const QString &fileName) const;

    // Shows each file's small picture instead of its type's icon, once the
    // picture is made (the icon until then, and for files that have none).
    // Null thumbnails, or ones that cannot be kept: names and icons only.
    void SetThumbnails(TFileThumbnails *thumbnails);
    bool ShowsThumbnails() const;

private:
    TProjectDocument &fDocument;
    mutable QHash<QString, QIcon> fIcons;
    TFileThumbnails *fThumbnails = nullptr;
    // The rows the views know of, which trail the document between its
    // "about to" and "done" signals.
    int fRows = 0;
};
