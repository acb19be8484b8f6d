#pragma once

#include <QWidget>

class TPictureView;

// The sub-page "Thumbnails": thumbnail size, quality and texts, the preview
// of the thumbnail of the selected file, and the drop shadow.
class TThumbnailsPage : public QWidget
{
    Q_OBJECT

public:
    explicit TThumbnailsPage(QWidget *parent = nullptr);

    // Where the thumbnail preview is shown; a click chooses the page's
    // background colour.
    TPictureView *ThumbImageEn;

private:
    QWidget *MakeSettingsGroup();
    QWidget *MakePreviewGroup();
    QWidget *MakeDropShadowGroup();
};
