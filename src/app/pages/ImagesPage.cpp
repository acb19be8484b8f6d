/*
 * Builds the Images settings page in two columns of equal width. Resizing, the file-size limit and
 * frames go on the left, and the watermark group goes on the right, with stretch below each
 * column. Each Make...Group method builds one group box with the shared Make helpers; the ones
 * that can be switched off are TCheckGroupBox tied to a setting and get Update() after their
 * children are added. The watermark group fills WMPositionButtons with its nine position buttons
 * by tag and takes its captions, and the transparency slider's range and default, from the
 * WMPosition and WMTransparentLevel settings.
 */
#include "app/pages/ImagesPage.h"

#include "app/window/MakeControls.h"
#include "controls/Accessibility.h"
#include "controls/ButtonEdit.h"
#include "controls/CheckGroupBox.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

TImagesPage::TImagesPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageTabSheet"));
    SetHelpTopic(this, 1011);
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(MakeResizeGroup());
    left->addWidget(MakeFileSizeGroup());
    left->addWidget(MakeFramesGroup());
    left->addStretch(1);
    // Both columns get a stretch of 1, so they share the width evenly whatever their contents.
    columns->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(MakeWatermarkGroup());
    right->addStretch(1);
    columns->addLayout(right, 1);
}

QWidget *TImagesPage::MakeResizeGroup()
{
    TCheckGroupBox *group =
        MakeCheckGroup(this, "ResizeImagesGroupBox", "ResizeImgChk", QStringLiteral("Resize Images"));
    auto *grid = new QGridLayout(group);
    TSpinEdit *width =
        MakeSpin(group, "ImgWidthSpinEdit", "ImageWidth", QStringLiteral("Specifies the resized images width"), 10);
    TSpinEdit *height =
        MakeSpin(group, "ImgHeightSpinEdit", "ImageHeight", QStringLiteral("Specifies the resized images height"), 10);
    TSpinEdit *quality =
        MakeSpin(group, "JPEGQualitySpinEdit", "JPEGQuality", QStringLiteral("Specifies the resized images quality"));
    QComboBox *method =
        MakeList(group, "ImgResizeMethod", "ImageResizeMethod", QStringLiteral("Specifies the images resize method"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Width:"), width), 0, 0);
    grid->addWidget(width, 0, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Height:"), height), 1, 0);
    grid->addWidget(height, 1, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("JPEG quality:"), quality), 2, 0);
    grid->addWidget(quality, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), group), 2, 2);
    grid->addWidget(MakeLabel(group, QStringLiteral("Resize method:"), method), 3, 0);
    // The resize method list spans columns 1 to 3. Column 3 is the stretch column, so the list
    // widens while the spins and the "%" caption keep their size.
    grid->addWidget(method, 3, 1, 1, 3);
    QCheckBox *keep = MakeCheck(group, "KeepImgAspectChk", QStringLiteral("Keep aspect ratio"));
    // Keep aspect ratio starts checked when the page is built.
    keep->setChecked(true);
    grid->addWidget(keep, 4, 0, 1, 4);
    grid->addWidget(MakeCheck(group, "NeverEnlarge", QStringLiteral("Never enlarge smaller pictures")), 5, 0, 1, 4);
    grid->addWidget(MakeCheck(group, "imRedEyeRemoval", QStringLiteral("Activate red eye removal")), 6, 0, 1, 4);
    grid->addWidget(MakeCheck(group, "ProgressiveImg", QStringLiteral("Create progressive JPEGs")), 7, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    group->Update();
    return group;
}

QWidget *TImagesPage::MakeWatermarkGroup()
{
    TCheckGroupBox *group =
        MakeCheckGroup(this, "AddWatermarkGroupBox", "AddWatermark", QStringLiteral("Add Watermark"));
    auto *layout = new QVBoxLayout(group);

    // The position grid, with the offsets, background and random position
    // beside it.
    auto *top = new QHBoxLayout;
    auto *positions = new QGridLayout;
    positions->setSpacing(1);
    // The caption takes row 0 across all three columns, so the buttons start at row 1.
    positions->addWidget(new QLabel(QStringLiteral(" Position "), group), 0, 0, 1, 3, Qt::AlignHCenter);
    WMPositionButtons = new QButtonGroup(this);
    WMPositionButtons->setObjectName(QStringLiteral("WMPositionButtons"));
    const QStringList &names = SettingOf("WMPosition").Values();
    // Tag t sits in row 2 - t / 3 (top row first) and column t % 3.
    for (int tag = 0; tag < 9; ++tag) {
        const QByteArray name = "B" + QByteArray::number(tag + 1);
        TPictureButton *button =
            MakePictureButton(group, name.constData(), names.at(tag), QStringLiteral("position-%1").arg(tag));
        button->setCheckable(true);
        // One of a set: read as a radio button, the arrow keys move the choice.
        button->setAutoExclusive(true);
        SetAccessibleRole(button, QAccessible::RadioButton);
        WMPositionButtons->addButton(button, tag);
        // Rows are shifted down by one for the caption. Tag 0 (B1) lands at row 3, column 0,
        // bottom-left, and tag 8 (B9) at row 1, column 2, top-right.
        positions->addWidget(button, 1 + 2 - tag / 3, tag % 3);
    }
    // Tag 2 sits at row 3, column 2, so bottom-right is the starting position.
    WMPositionButtons->button(2)->setChecked(true);
    top->addLayout(positions);
    top->addSpacing(6);

    // A four-column grid holds the caption on row 0, the X and Y label/spin pairs on row 1, the
    // background colour on row 2 and the random check on row 3. Column 4 is left empty to take the
    // spare width.
    auto *offsets = new QGridLayout;
    offsets->addWidget(new QLabel(QStringLiteral("Offset:"), group), 0, 0, 1, 4);
    TSpinEdit *x =
        MakeSpin(group, "WMOffsetX", "WMOffsetX", QStringLiteral("Watermark horizontal offset in pixels"), 1, 5);
    TSpinEdit *y =
        MakeSpin(group, "WMOffsetY", "WMOffsetY", QStringLiteral("Watermark vertical offset in pixels"), 1, 5);
    offsets->addWidget(MakeLabel(group, QStringLiteral("X:"), x), 1, 0);
    offsets->addWidget(x, 1, 1);
    offsets->addWidget(MakeLabel(group, QStringLiteral("Y:"), y), 1, 2);
    offsets->addWidget(y, 1, 3);
    TColorSwatch *back = MakeSwatch(group, "WMBackColor", QStringLiteral("Watermark background color"));
    back->SetColor(Qt::black);
    offsets->addWidget(MakeLabel(group, QStringLiteral("Background Color:"), back), 2, 0, 1, 3);
    offsets->addWidget(back, 2, 3);
    offsets->addWidget(MakeCheck(group, "WMRandomPos", QStringLiteral("Random position")), 3, 0, 1, 4);
    offsets->setColumnStretch(4, 1);
    top->addLayout(offsets, 1);
    layout->addLayout(top);

    // The preview button beside the look of the watermark.
    auto *look = new QGridLayout;
    QPushButton *preview = MakeButton(group, "PreviewWatermark", QStringLiteral("Preview"),
                                      QStringLiteral("Preview watermark"), QStringLiteral("preview"));
    // The normal, pressed and disabled states each get their own background, so the button keeps a
    // distinct look in all three.
    preview->setStyleSheet(QStringLiteral("QPushButton { background-color: #94CEEC; border: 1px solid #5E98B6; "
                                          "border-top-color: #D4E6FC; border-left-color: #D4E6FC; padding: 4px 8px; }"
                                          "QPushButton:pressed { background-color: #7FB8D6; }"
                                          "QPushButton:disabled { background-color: #C8DDE6; color: #777777; }"));
    // The icon is square, with its side chosen by IconSide from a base of 24.
    const int side = IconSide(preview, 24);
    preview->setIconSize(QSize(side, side));
    // The button expands vertically and spans rows 0 to 2, so it grows to the height of the three
    // checks beside it.
    preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    look->addWidget(preview, 0, 0, 3, 1);
    look->addWidget(MakeCheck(group, "WMAddDropShadow", QStringLiteral("Add drop shadow")), 0, 1);
    QCheckBox *transparentBack = MakeCheck(group, "WMTransparentBack", QStringLiteral("Transparent background"));
    transparentBack->setChecked(true);
    look->addWidget(transparentBack, 1, 1);
    look->addWidget(MakeCheck(group, "WMTransparent", QStringLiteral("Transparency level")), 2, 1);
    auto *level = new QSlider(Qt::Horizontal, group);
    level->setObjectName(QStringLiteral("WMTransparentLevel"));
    level->setToolTip(QStringLiteral("Watermark transparency level"));
    level->setAccessibleName(QStringLiteral("Watermark transparency level"));
    const TSetting &levelSetting = SettingOf("WMTransparentLevel");
    // The range and starting value come from the setting, so the slider and the stored value
    // agree; steps and tick marks fall every 10 units.
    level->setRange(levelSetting.Min, levelSetting.Max);
    level->setSingleStep(10);
    level->setPageStep(10);
    level->setTickInterval(10);
    level->setTickPosition(QSlider::TicksBelow);
    level->setValue(levelSetting.Default().toInt());
    FadeWhenDisabled(level);
    // The slider runs the full width on row 3, under both the preview and the checks.
    look->addWidget(level, 3, 0, 1, 2);
    look->setColumnStretch(1, 1);
    layout->addLayout(look);

    // Text or picture.
    auto *kind = new QGridLayout;
    QRadioButton *text = MakeRadio(group, "WMTextRadio", QStringLiteral("Text Watermark"));
    // Text watermark is the kind checked when the page is built.
    text->setChecked(true);
    kind->addWidget(text, 0, 0, 1, 2);
    auto *font = new QHBoxLayout;
    font->addWidget(MakeButton(group, "WMFontButton", QStringLiteral("Font...")));
    TColorSwatch *fontColor = MakeSwatch(group, "WMFontColor", QStringLiteral("Watermark font color"));
    font->addWidget(fontColor);
    // The font button and colour swatch share row 0 with the text radio, right-aligned in column
    // 2.
    kind->addLayout(font, 0, 2, Qt::AlignRight);
    QLineEdit *wmText = MakeEdit(group, "WMTextEdit", QStringLiteral("Watermark text"));
    kind->addWidget(MakeLabel(group, QStringLiteral("Text:"), wmText), 1, 0);
    // The text box spans columns 1 and 2, and column 1 stretches, so it fills the width under the
    // font controls.
    kind->addWidget(wmText, 1, 1, 1, 2);
    kind->addWidget(MakeRadio(group, "WMImageRadio", QStringLiteral("Image Watermark")), 2, 0, 1, 3);
    TButtonEdit *file = MakeFileBox(group, "WMImageFileEdit");
    kind->addWidget(MakeLabel(group, QStringLiteral("Image File:"), file), 3, 0);
    kind->addWidget(file, 3, 1, 1, 2);
    kind->setColumnStretch(1, 1);
    layout->addLayout(kind);
    group->Update();
    return group;
}

QWidget *TImagesPage::MakeFileSizeGroup()
{
    TCheckGroupBox *group =
        MakeCheckGroup(this, "MaxFileSizeGroupBox", "imUseMaxFIleSize", QStringLiteral("Limit images file size"));
    auto *row = new QHBoxLayout(group);
    TSpinEdit *size =
        MakeSpin(group, "imMaxFileSize", "imMaxFileSize", QStringLiteral("Maximum image file size in KB"));
    row->addWidget(MakeLabel(group, QStringLiteral("Max file size:"), size));
    row->addWidget(size);
    row->addWidget(new QLabel(QStringLiteral("KBytes"), group));
    row->addStretch(1);
    group->Update();
    return group;
}

QWidget *TImagesPage::MakeFramesGroup()
{
    // This is a plain group rather than a check group: each of the two checks is set on its own.
    QGroupBox *group = MakeGroup(this, QStringLiteral("Add Image Frames To"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(MakeCheck(group, "imImageFrames", QStringLiteral("Images")));
    row->addWidget(MakeCheck(group, "thImageFrames", QStringLiteral("Thumbnails")));
    // The stretch pushes the Edit button to the right edge, away from the two checks.
    row->addStretch(1);
    row->addWidget(MakeButton(group, "FrameEditButton", QStringLiteral("Edit...")));
    return group;
}
