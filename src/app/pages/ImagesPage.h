#pragma once

#include <QWidget>

class QButtonGroup;

// The sub-page "Images" of the page "Image and Video Pages": how output
// images are resized, watermarked, limited in size and framed.
class TImagesPage : public QWidget
{
    Q_OBJECT

public:
    explicit TImagesPage(QWidget *parent = nullptr);

    // The nine watermark position buttons B1..B9, by tag (0 bottom left to
    // 8 top right).
    QButtonGroup *WMPositionButtons;

private:
    QWidget *MakeResizeGroup();
    QWidget *MakeWatermarkGroup();
    QWidget *MakeFileSizeGroup();
    QWidget *MakeFramesGroup();
};
