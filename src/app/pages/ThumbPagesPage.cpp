/*
 * Builds the thumbnail page settings as one "Table" group on a seven-row grid. It holds a caption
 * sample with its show check, the table width as auto width or pixels or percents, the column and
 * row counts, cell spacing and padding, and the border width and colour. Link and jump menu checks
 * fill the right-hand columns of rows 1, 4 and 5. The constructor also sets the starting states:
 * auto width and pixels are checked, the four width controls are disabled, and the two swatches
 * start light grey and black.
 */
#include "app/pages/ThumbPagesPage.h"

#include "app/window/MakeControls.h"
#include "controls/ColorSwatch.h"
#include "controls/SpinEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

TThumbPagesPage::TThumbPagesPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ThumbPagesTabSheet"));
    SetHelpTopic(this, 1202);
    auto *layout = new QVBoxLayout(this);
    QGroupBox *group = MakeGroup(this, QStringLiteral("Table"));
    layout->addWidget(group);
    layout->addStretch(1);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(8);

    // The caption row: a sample of the caption in its colours.
    TColorSwatch *header = MakeSwatch(group, "TableHeaderPanel", QString());
    header->setAccessibleName(QStringLiteral("Table caption background"));
    header->SetColor(QColor(0xCC, 0xCC, 0xCC));
    auto *headerLayout = new QHBoxLayout(header);
    auto *caption = new TClickLabel(QStringLiteral("Table Caption"), header);
    caption->setObjectName(QStringLiteral("TableHeaderText"));
    caption->setAccessibleName(QStringLiteral("Table caption text"));
    QFont bold = caption->font();
    bold.setBold(true);
    // The caption font is 1.25 times its default size, so 8 pt becomes 10 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(caption);
    // The swatch's minimum height is the caption's hinted height plus 12 pixels, leaving room
    // around the text.
    header->setMinimumHeight(caption->sizeHint().height() + 12);
    grid->addWidget(header, 0, 0, 1, 4);
    grid->addWidget(MakeCheck(group, "ShowTableCaption", QStringLiteral("Show table caption"),
                              QStringLiteral("Show Table Caption")),
                    0, 4, 1, 2);

    QCheckBox *autoWidth = MakeCheck(group, "TableAutoWidth", QStringLiteral("Table auto width"));
    autoWidth->setChecked(true);
    grid->addWidget(autoWidth, 1, 0, 1, 2);
    QRadioButton *pixels = MakeRadio(group, "PixelsRadio", QStringLiteral("Pixels:"));
    pixels->setChecked(true);
    TSpinEdit *widthPx =
        MakeSpin(group, "TableWidthPx", "TableWidthPx", QStringLiteral("Gallery table width in pixels"), 10);
    widthPx->setAccessibleName(QStringLiteral("Table width in pixels"));
    QRadioButton *percents = MakeRadio(group, "PercentsRadio", QStringLiteral("Percents:"));
    TSpinEdit *widthPer =
        MakeSpin(group, "TableWidthPer", "TableWidthPer", QStringLiteral("Gallery table width in percents"), 5);
    widthPer->setAccessibleName(QStringLiteral("Table width in percents"));
    // Grouping the two radios keeps them exclusive; pixels starts checked.
    auto *units = new QButtonGroup(group);
    units->addButton(pixels);
    units->addButton(percents);
    // All four width controls start disabled, matching auto width being checked.
    for (QWidget *w : {static_cast<QWidget *>(pixels), static_cast<QWidget *>(widthPx),
                       static_cast<QWidget *>(percents), static_cast<QWidget *>(widthPer)})
        w->setEnabled(false);
    grid->addWidget(pixels, 2, 0);
    grid->addWidget(widthPx, 2, 1);
    grid->addWidget(percents, 3, 0);
    grid->addWidget(widthPer, 3, 1);
    grid->addWidget(MakeCheck(group, "JumpMenu", QStringLiteral("Show 'Jump To' menu")), 1, 4, 1, 2);

    TSpinEdit *cols = MakeSpin(group, "TableCols", "TableCols", QStringLiteral("Gallery table columns count"));
    TSpinEdit *rows = MakeSpin(group, "TableRows", "TableRows", QStringLiteral("Gallery table rows count"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Columns:"), cols), 4, 0);
    grid->addWidget(cols, 4, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Rows:"), rows), 4, 2);
    grid->addWidget(rows, 4, 3);
    grid->addWidget(MakeCheck(group, "thLinkToImages", QStringLiteral("Link directly to images")), 4, 4, 1, 2);

    TSpinEdit *spacing =
        MakeSpin(group, "CellSpacing", "Cellspacing", QStringLiteral("Space between the table cells in pixels"));
    TSpinEdit *padding =
        MakeSpin(group, "CellPadding", "Cellpadding", QStringLiteral("The distance between the text in the cell "));
    grid->addWidget(MakeLabel(group, QStringLiteral("Cell spacing:"), spacing), 5, 0);
    grid->addWidget(spacing, 5, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Cell padding:"), padding), 5, 2);
    grid->addWidget(padding, 5, 3);
    grid->addWidget(MakeCheck(group, "thLinkToVideos", QStringLiteral("Link directly to videos")), 5, 4, 1, 2);

    TSpinEdit *border =
        MakeSpin(group, "TableBorder", "TableBorder", QStringLiteral("Gallery table border width in pixels"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Border:"), border), 6, 0);
    grid->addWidget(border, 6, 1);
    TColorSwatch *borderColor = MakeSwatch(group, "BorderColorPanel", QString());
    borderColor->setAccessibleName(QStringLiteral("Border color"));
    borderColor->SetColor(Qt::black);
    grid->addWidget(MakeLabel(group, QStringLiteral("Border color:"), borderColor), 6, 2);
    grid->addWidget(borderColor, 6, 3, Qt::AlignLeft);
    // Column 5 is the only one that stretches, so extra width goes to the right of the checks
    // rather than into the spin boxes.
    grid->setColumnStretch(5, 1);
}
