#pragma once

#include <QWidget>

class QButtonGroup;

// The sub-page "General" of the gallery settings: page colours and colour
// templates, background image, encoding, font, link target, the table's
// alignment and the page margins.
class TGeneralPage : public QWidget
{
    Q_OBJECT

public:
    explicit TGeneralPage(QWidget *parent = nullptr);

    // The nine table alignment buttons A1..A9, by tag.
    QButtonGroup *AlignmentButtons;

private:
    QWidget *MakeColorsGroup();
    QWidget *MakeAdvancedGroup();
    QWidget *MakeAlignmentGroup();
    QWidget *MakeMarginsGroup();
};
