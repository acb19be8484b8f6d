#pragma once

#include <QWidget>

// The sub-page "Output": the target folder, the index file and extension,
// and the folders, server paths and file names of output images and
// thumbnails.
class TOutputPage : public QWidget
{
    Q_OBJECT

public:
    explicit TOutputPage(QWidget *parent = nullptr);

private:
    QWidget *MakeGalleryGroup();
    // One group of output files; images or thumbnails.
    QWidget *MakeFilesGroup(bool images);
};
