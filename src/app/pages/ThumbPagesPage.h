#pragma once

#include <QWidget>

// The sub-page "Thumbnail Pages": the table of thumbnails, its caption,
// width, size, spacing, border and links.
class TThumbPagesPage : public QWidget
{
    Q_OBJECT

public:
    explicit TThumbPagesPage(QWidget *parent = nullptr);
};
