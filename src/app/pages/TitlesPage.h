#pragma once

#include <QWidget>

// The sub-page "Titles": the document title, the titles above and below the
// thumbnail table and the bottom title's link.
class TTitlesPage : public QWidget
{
    Q_OBJECT

public:
    explicit TTitlesPage(QWidget *parent = nullptr);
};

// The sub-page "Header/Footer": text inserted at the top and bottom of the
// pages.
class THeaderFooterPage : public QWidget
{
    Q_OBJECT

public:
    explicit THeaderFooterPage(QWidget *parent = nullptr);
};

// The sub-page "META Tags".
class TMetaTagsPage : public QWidget
{
    Q_OBJECT

public:
    explicit TMetaTagsPage(QWidget *parent = nullptr);
};
