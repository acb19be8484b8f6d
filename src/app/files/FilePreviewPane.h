#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class TPreviewImage;

// The pane the add-files dialog shows beside its list: the picture (or a
// movie's first frame) of the file under the cursor, its size in pixels and
// on disk, and a check box that turns the preview off for slow folders.
class TFilePreviewPane : public QWidget
{
    Q_OBJECT

public:
    explicit TFilePreviewPane(QWidget *parent = nullptr);

    // Shows that file, or nothing for a folder or no file.
    void ShowFile(const QString &fileName);

    QCheckBox *PreviewCheck;
    TPreviewImage *Preview;
    QLabel *Details;

private:
    void Refresh();
    void ShowDetails(bool ok);

    QString fFileName;
};
