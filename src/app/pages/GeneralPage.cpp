/*
 * Builds the General settings page from four group boxes placed in a two-by-two grid: page
 * colours, advanced settings, table alignment and margins. Each Make...Group method creates its
 * controls with the shared Make helpers, parents them to a fresh group box and returns that box
 * for the constructor to place. Only the alignment group keeps a member reference,
 * AlignmentButtons, which holds its nine buttons by tag. The alignment captions are read from the
 * TableAlignment setting's values, so that setting must list at least nine.
 */
#include "app/pages/GeneralPage.h"

#include "app/window/MakeControls.h"
#include "controls/Accessibility.h"
#include "controls/ButtonEdit.h"
#include "controls/ColorSwatch.h"
#include "controls/PictureButton.h"
#include "controls/SpinEdit.h"
#include "project/ProjectSettings.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TGeneralPage::TGeneralPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GalleryGeneral"));
    SetHelpTopic(this, 1013);
    auto *grid = new QGridLayout(this);
    // Colours and Alignment go in column 0, Advanced and Margins in column 1. Row 2 is empty and
    // takes all spare height, so both rows keep their natural height, and equal column stretch
    // splits the width evenly.
    grid->addWidget(MakeColorsGroup(), 0, 0);
    grid->addWidget(MakeAdvancedGroup(), 0, 1);
    grid->addWidget(MakeAlignmentGroup(), 1, 0);
    grid->addWidget(MakeMarginsGroup(), 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

QWidget *TGeneralPage::MakeColorsGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Page Colors"));
    auto *grid = new QGridLayout(group);

    // The swatch is a panel whose own colour is the page background; the six caption labels are
    // laid out inside it on their own grid.
    TColorSwatch *back = MakeSwatch(group, "BackPanel", QStringLiteral("Background"));
    back->setAccessibleName(QStringLiteral("Page colors"));
    // Its Background label takes the keyboard for it.
    back->setFocusPolicy(Qt::NoFocus);
    auto *labels = new QGridLayout(back);
    labels->setVerticalSpacing(2);
    const struct
    {
        const char *Name;
        const char *Caption;
        QColor Colour;
    } kLabels[] = {
        {"BackLabel", "Background", QColor(0, 0, 0)},
        {"LinkLabel", "Link", QColor(0x33, 0x33, 0xFF)},
        {"TextLabel", "Text", QColor(0, 0, 0)},
        {"ActiveLinkLabel", "Active Link", QColor(0x00, 0x33, 0x99)},
        {"HoverLabel", "Hover", QColor(0x33, 0x33, 0xFF)},
        {"VisitedLinkLabel", "Visited Link", QColor(0x00, 0x33, 0x99)},
    };
    int i = 0;
    for (const auto &l : kLabels) {
        const QString caption = QLatin1String(l.Caption);
        auto *label = new TClickLabel(caption, back);
        label->setObjectName(QLatin1String(l.Name));
        // The accessible name adds " color" to the caption, giving names such as "Link color" and
        // "Visited Link color".
        label->setAccessibleName(caption + QStringLiteral(" color"));
        // BackLabel is singled out by name in both tests: it gets no tooltip and no colour from
        // the table, while the other five get their caption as a tooltip and their starting text
        // colour.
        if (qstrcmp(l.Name, "BackLabel") != 0)
            label->setToolTip(caption);
        // The Background label stands for the panel's own colour.
        if (qstrcmp(l.Name, "BackLabel") != 0)
            label->SetTextColor(l.Colour);
        // Two labels per row: i = 0 Background lands at (0,0), 1 Link at (0,1), 2 Text at (1,0),
        // and so on up to 5 Visited Link at (2,1).
        labels->addWidget(label, i / 2, i % 2);
        ++i;
    }
    // The swatch spans all four columns. The rows below use column 0 for captions, column 1 for
    // the control that widens, and columns 2 and 3 for the save and delete picture buttons.
    grid->addWidget(back, 0, 0, 1, 4);

    QComboBox *templates = new QComboBox(group);
    templates->setObjectName(QStringLiteral("TemplateCombo"));
    templates->setToolTip(QStringLiteral("Select the gallery color template"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Color template:"), templates), 1, 0);
    grid->addWidget(templates, 1, 1);
    grid->addWidget(
        MakePictureButton(group, "SaveTemplateButton", QStringLiteral("Save color template"), QStringLiteral("save")),
        1, 2);
    grid->addWidget(MakePictureButton(group, "DeleteTemplateButton", QStringLiteral("Delete color template"),
                                      QStringLiteral("delete")),
                    1, 3);
    TButtonEdit *image = MakeFileBox(group, "BackgroundImage", QStringLiteral("Gallery background image file"));
    QLabel *imageLabel = MakeLabel(group, QStringLiteral("Background image (disables drop shadow):"), image);
    // Two lines when the column is narrow, so the page needs no wider window.
    imageLabel->setWordWrap(true);
    grid->addWidget(imageLabel, 2, 0, 1, 4);
    grid->addWidget(image, 3, 0, 1, 4);
    // Only column 1, the template combo, takes spare width, so the save and delete buttons keep
    // their natural size.
    grid->setColumnStretch(1, 1);
    // The box stays under its caption; the room left over goes below.
    grid->setRowStretch(4, 1);
    return group;
}

QWidget *TGeneralPage::MakeAdvancedGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Advanced Settings"));
    auto *grid = new QGridLayout(group);
    QComboBox *encoding = MakeList(group, "EncodingList", "Encoding", QStringLiteral("Gallery language encoding"));
    encoding->setMaxVisibleItems(14);
    // The longest names need not widen the page; the open list shows them whole.
    encoding->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under that policy the closed box keeps a width of sixteen characters whatever the entries
    // are; fourteen rows show before the open list scrolls.
    encoding->setMinimumContentsLength(16);
    grid->addWidget(MakeLabel(group, QStringLiteral("Encoding:"), encoding), 0, 0);
    // The combos span columns 1 and 2, and column 2 is the one that stretches, so they widen with
    // the group. The links target list is pinned left at its own width instead.
    grid->addWidget(encoding, 0, 1, 1, 2);
    QComboBox *font = MakeList(group, "FontFamilyList", "FontFamily",
                               QStringLiteral("The font family that all web pages in your site will use"));
    // Six short lists of names: each is shown whole.
    font->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(MakeLabel(group, QStringLiteral("Font family:"), font), 1, 0);
    grid->addWidget(font, 1, 1, 1, 2);
    QComboBox *target = MakeList(group, "LinksTarget", "LinksTarget",
                                 QStringLiteral("The frame or window in which the linked files will load"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Links target:"), target), 2, 0);
    grid->addWidget(target, 2, 1, 1, 2, Qt::AlignLeft);
    TSpinEdit *size = MakeSpin(group, "NavFontSize", "NavFontSize", QStringLiteral("Table font size "));
    grid->addWidget(MakeLabel(group, QStringLiteral("Font size:"), size), 3, 0);
    grid->addWidget(size, 3, 1);
    // Column 2 holds the unit caption beside the size spin.
    grid->addWidget(new QLabel(QStringLiteral("pixels"), group), 3, 2);
    QCheckBox *disable =
        MakeCheck(group, "DisableRightMouse", QStringLiteral("Disable right mouse click in browsers (IE/Firefox)"));
    // The check boxes span all three columns so their long captions are not cut by the label
    // column.
    grid->addWidget(disable, 4, 0, 1, 3);
    grid->addWidget(MakeCheck(group, "FitPages", QStringLiteral("Fit pages to any screen (phones, tablets)")), 5, 0, 1,
                    3);
    grid->addWidget(
        MakeCheck(group, "ModernImages", QStringLiteral("Load pictures as they come into view (lazy loading)")), 6, 0,
        1, 3);
    auto *modern = new QPushButton(QStringLiteral("Modern pages"), group);
    modern->setObjectName(QStringLiteral("ModernPagesButton"));
    modern->setToolTip(QStringLiteral("Turn on every choice for today's browsers and phones"));
    grid->addWidget(modern, 7, 0, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget *TGeneralPage::MakeAlignmentGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Alignment"), "TableAlignmentGroupBox");
    auto *row = new QHBoxLayout(group);
    auto *buttons = new QGridLayout;
    buttons->setSpacing(1);
    AlignmentButtons = new QButtonGroup(this);
    AlignmentButtons->setObjectName(QStringLiteral("AlignmentButtons"));
    const QStringList &names = SettingOf("TableAlignment").Values();
    // Tag t goes to row 2 - t / 3 and column t % 3. So tag 0 (A1) is bottom-left, tag 4 (A5) is
    // the centre and tag 8 (A9) is top-right. names.at(tag) requires the setting to list nine
    // values.
    for (int tag = 0; tag < 9; ++tag) {
        const QByteArray name = "A" + QByteArray::number(tag + 1);
        TPictureButton *button =
            MakePictureButton(group, name.constData(), names.at(tag), QStringLiteral("position-%1").arg(tag));
        button->setCheckable(true);
        // One of a set: read as a radio button, the arrow keys move the choice.
        button->setAutoExclusive(true);
        SetAccessibleRole(button, QAccessible::RadioButton);
        // The button's id in the group is its tag, so checkedId() yields 0..8 in the same order as
        // the setting's Values().
        AlignmentButtons->addButton(button, tag);
        buttons->addWidget(button, 2 - tag / 3, tag % 3);
    }
    // Tag 4 is the centre cell, which matches the starting captions "center" and "middle" set
    // below.
    AlignmentButtons->button(4)->setChecked(true);
    row->addLayout(buttons);
    row->addSpacing(8);
    auto *texts = new QVBoxLayout;
    auto *horizontal = new QLabel(QStringLiteral("Horizontal alignment - \"center\""), group);
    horizontal->setObjectName(QStringLiteral("HAlign"));
    auto *vertical = new QLabel(QStringLiteral("Vertical alignment - \"middle\""), group);
    vertical->setObjectName(QStringLiteral("VAlign"));
    // The stretches above and below centre the two captions vertically beside the button grid.
    texts->addStretch(1);
    texts->addWidget(horizontal);
    texts->addWidget(vertical);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return group;
}

QWidget *TGeneralPage::MakeMarginsGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Margins"));
    auto *grid = new QGridLayout(group);
    const struct
    {
        const char *Name;
        const char *Caption;
        const char *Side;
        int Row, Column;
    } kMargins[] = {
        {"MarginLeft", "Left:", "Left", 0, 0},
        {"MarginRight", "Right:", "Right", 0, 2},
        {"MarginTop", "Top:", "Top", 1, 0},
        {"MarginBottom", "Bottom:", "Bottom", 1, 2},
    };
    // Each entry puts its caption at (Row, Column) and its spin one column to the right. For
    // example, MarginRight takes (0,2) and (0,3). The tooltip is built from Side.
    for (const auto &m : kMargins) {
        TSpinEdit *spin = MakeSpin(group, m.Name, m.Name,
                                   QLatin1String(m.Side) + QStringLiteral(" margin from the browser border in pixels"));
        grid->addWidget(MakeLabel(group, QLatin1String(m.Caption), spin), m.Row, m.Column);
        grid->addWidget(spin, m.Row, m.Column + 1);
    }
    // Column 4 is empty and takes the spare width, and row 2 takes the spare height, so the four
    // spins stay packed at the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(2, 1);
    return group;
}
