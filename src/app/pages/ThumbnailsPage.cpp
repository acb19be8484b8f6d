/*
 * Builds the thumbnails page in two columns: the thumbnail settings group on the left, and the
 * preview above the drop shadow group on the right. Three private methods each build and return
 * one group, which the constructor places. The preview method also stores its picture view in the
 * public ThumbImageEn member, so that pointer is set only once the constructor has run. The right
 * column takes the spare width and, within it, the preview takes the spare height.
 */
#include "app/pages/ThumbnailsPage.h"

#include "app/window/MakeControls.h"
#include "controls/CheckGroupBox.h"
#include "controls/ColorSwatch.h"
#include "controls/PictureView.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

TThumbnailsPage::TThumbnailsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ThumbnailsTabSheet"));
    SetHelpTopic(this, 1012);
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(MakeSettingsGroup());
    left->addStretch(1);
    columns->addLayout(left);
    auto *right = new QVBoxLayout;
    // Stretch 1 on the preview and on the right column sends extra space to the preview. The
    // settings keep their size, with a stretch below them.
    right->addWidget(MakePreviewGroup(), 1);
    right->addWidget(MakeDropShadowGroup());
    columns->addLayout(right, 1);
}

QWidget *TThumbnailsPage::MakeSettingsGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Thumbnail Settings"));
    auto *grid = new QGridLayout(group);
    TSpinEdit *width =
        MakeSpin(group, "ThumbWidthSpinEdit", "ThumbWidth", QStringLiteral("Thumbnail width in pixels"), 5);
    TSpinEdit *height =
        MakeSpin(group, "ThumbHeightSpinEdit", "ThumbHeight", QStringLiteral("Thumbnail height in pixels"), 5);
    // The label points at the width box. Height sits after an "X" label in the same row and gets
    // its own accessible name, since no label points at it.
    grid->addWidget(MakeLabel(group, QStringLiteral("Size:"), width), 0, 0);
    auto *size = new QHBoxLayout;
    size->addWidget(width);
    size->addWidget(new QLabel(QStringLiteral("X"), group));
    size->addWidget(height);
    size->addWidget(new QLabel(QStringLiteral("pixels"), group));
    size->addStretch(1);
    height->setAccessibleName(QStringLiteral("Height"));
    grid->addLayout(size, 0, 1);
    TSpinEdit *quality =
        MakeSpin(group, "ThumbQualitySpinEdit", "ThumbQuality", QStringLiteral("Thumbnail quality in percents"));
    grid->addWidget(MakeLabel(group, QStringLiteral("JPEG quality:"), quality), 1, 0);
    // Aligned left so the quality box keeps its own width instead of filling column 1.
    grid->addWidget(quality, 1, 1, Qt::AlignLeft);
    QComboBox *method =
        MakeList(group, "ThumbResizeMethod", "ThumbResizeMethod", QStringLiteral("Thumbnail resize method"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Resize method:"), method), 2, 0);
    grid->addWidget(method, 2, 1);
    QCheckBox *keep = MakeCheck(group, "KeepThumbAspectChk", QStringLiteral("Keep aspect ratio"));
    // Keep aspect ratio starts checked.
    keep->setChecked(true);
    grid->addWidget(keep, 3, 0, 1, 2);
    grid->addWidget(MakeCheck(group, "ProgressiveThumb", QStringLiteral("Create progressive JPEGs")), 4, 0, 1, 2);
    QComboBox *description =
        MakeList(group, "ThumbDescription", "ThumbDescription", QStringLiteral("Thumbnail description text"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Description text:"), description), 5, 0);
    grid->addWidget(description, 5, 1);
    QComboBox *alt = MakeList(group, "ThumbALT", "ThumbALT", QStringLiteral("Thumbnail ALT text"));
    grid->addWidget(MakeLabel(group, QStringLiteral("ALT text:"), alt), 6, 0);
    grid->addWidget(alt, 6, 1);
    return group;
}

QWidget *TThumbnailsPage::MakePreviewGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Preview"));
    auto *layout = new QVBoxLayout(group);
    // Stored in the member rather than returned, since the method returns the group around it.
    ThumbImageEn = new TPictureView(group);
    ThumbImageEn->setObjectName(QStringLiteral("ThumbImageEn"));
    // The view is never smaller than 120 by 100 and grows with its column.
    ThumbImageEn->setMinimumSize(120, 100);
    ThumbImageEn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ThumbImageEn->setAccessibleName(QStringLiteral("Thumbnail preview"));
    ThumbImageEn->setToolTip(QString());
    ThumbImageEn->setCursor(Qt::ArrowCursor);
    layout->addWidget(ThumbImageEn, 1);
    return group;
}

QWidget *TThumbnailsPage::MakeDropShadowGroup()
{
    TCheckGroupBox *group =
        MakeCheckGroup(this, "DropShadowCheckGroup", "DropShadowCheck", QStringLiteral("Add Drop Shadow"));
    auto *grid = new QGridLayout(group);
    TSpinEdit *size =
        MakeSpin(group, "DropShadowSize", "DropShadowSize", QStringLiteral("Drop shadow radius in pixels"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Size:"), size), 0, 0);
    grid->addWidget(size, 0, 1);
    TColorSwatch *color = MakeSwatch(group, "DropShadowColor", QStringLiteral("Drop shadow color"));
    color->SetColor(Qt::black);
    grid->addWidget(MakeLabel(group, QStringLiteral("Color:"), color), 0, 2);
    grid->addWidget(color, 0, 3);
    TSpinEdit *x =
        MakeSpin(group, "DropShadowX", "DropShadowX", QStringLiteral("Drop shadow horizontal offset in pixels"));
    TSpinEdit *y =
        MakeSpin(group, "DropShadowY", "DropShadowY", QStringLiteral("Drop shadow vertical offset in pixels"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Distance   X:"), x), 1, 0);
    grid->addWidget(x, 1, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Y:"), y), 1, 2);
    grid->addWidget(y, 1, 3);
    // Column 4 stretches, keeping the size and offset boxes packed on the left.
    grid->setColumnStretch(4, 1);
    group->Update();
    return group;
}
