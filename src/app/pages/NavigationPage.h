#pragma once

#include <QWidget>

// The sub-page "Navigation" of the gallery settings, with a tab for the
// thumbnail pages and one for the image and video pages: text or picture
// links, their texts and pictures, where the navigation shows and how wide
// its cells are.
class TNavigationPage : public QWidget
{
    Q_OBJECT

public:
    explicit TNavigationPage(QWidget *parent = nullptr);

private:
    // One tab; prefix is "th" or "im".
    QWidget *MakeTab(const char *tabName, bool thumbnails);
};
