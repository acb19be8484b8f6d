#pragma once

#include <QWidget>

// The sub-page "Image and Video Pages": the slideshow, links from images to
// files on a server, the media player of movie pages, and what the pages
// show.
class TImagePagesPage : public QWidget
{
    Q_OBJECT

public:
    explicit TImagePagesPage(QWidget *parent = nullptr);

private:
    QWidget *MakeSlideshowGroup();
    QWidget *MakeLinkGroup();
    QWidget *MakeMediaPlayerGroup();
};
