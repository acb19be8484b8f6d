#pragma once

#include <QAbstractListModel>

class TProjectDocument;

// The file list of the open project as rows: the file name without its
// folder, the full path as tooltip. Follows the document's signals, so
// every change made through the document shows at once.
class TFilesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TFilesModel(TProjectDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The full path of a row.
    static constexpr int FileNameRole = Qt::UserRole + 1;

private:
    TProjectDocument &fDocument;
    // The rows the views know of, which trail the document between its
    // "about to" and "done" signals.
    int fRows = 0;
};
