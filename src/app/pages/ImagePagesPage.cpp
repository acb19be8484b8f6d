/*
 * Builds the Image and Video Pages settings page. A top row holds the slideshow and link groups,
 * the media player group sits beneath them, and four plain check boxes follow. Each group is a
 * TCheckGroupBox tied to a setting name and made by the Make helpers; it is filled with its
 * controls and given Update() only after all of them exist.
 */
#include "app/pages/ImagePagesPage.h"

#include "app/window/MakeControls.h"
#include "controls/CheckGroupBox.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

TImagePagesPage::TImagePagesPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImagePagesTabSheet"));
    SetHelpTopic(this, 1201);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(MakeSlideshowGroup());
    // The link group takes the top row's spare width, while the slideshow group keeps its natural
    // width.
    top->addWidget(MakeLinkGroup(), 1);
    layout->addLayout(top);
    // A stretch of 1 gives the media player group, and with it the HTML memo, all the spare height
    // of the page.
    layout->addWidget(MakeMediaPlayerGroup(), 1);
    layout->addWidget(MakeCheck(this, "imCopyVideoFiles", QStringLiteral("Copy video files to output gallery folder")));
    layout->addWidget(
        MakeCheck(this, "imShowDescription", QStringLiteral("Show the thumbnail description above the image")));
    layout->addWidget(
        MakeCheck(this, "imShowLongDescription", QStringLiteral("Show the long image description above the image")));
    layout->addWidget(
        MakeCheck(this, "KeyboardPaging",
                  QStringLiteral("Page with the keyboard (arrow keys, Home, End, Escape to the gallery)")));
}

QWidget *TImagePagesPage::MakeSlideshowGroup()
{
    TCheckGroupBox *group = MakeCheckGroup(this, "SlideshowGroupBox", "imSlideshow", QStringLiteral("Slideshow"));
    auto *grid = new QGridLayout(group);
    TSpinEdit *time = MakeSpin(group, "imSlideTime", "imSlideTime", QString());
    QComboBox *transition = MakeList(group, "imTransition", "imTransition", QString());
    TSpinEdit *duration = MakeSpin(group, "imTransitionTime", "imTransitionTime", QString(), 1, 4);
    grid->addWidget(MakeLabel(group, QStringLiteral("Next image after (sec): "), time), 0, 0);
    // The spins are pinned left so they keep their own width while the transition list fills
    // column 1.
    grid->addWidget(time, 0, 1, Qt::AlignLeft);
    grid->addWidget(MakeLabel(group, QStringLiteral("Page transition: "), transition), 1, 0);
    grid->addWidget(transition, 1, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Duration (sec): "), duration), 2, 0);
    grid->addWidget(duration, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(3, 1);
    // Update() is called once the group's children exist.
    group->Update();
    return group;
}

QWidget *TImagePagesPage::MakeLinkGroup()
{
    TCheckGroupBox *group =
        MakeCheckGroup(this, "LinkImagesRadioGroup", "imLinkImages", QStringLiteral("Link Images To"));
    auto *grid = new QGridLayout(group);
    // One row showing the link: server path + image name + "." + extension.
    QLineEdit *path = MakeEdit(group, "imLinkServerPath",
                               QStringLiteral("Full server path where the linked files are located including the "
                                              "folder path to the files"));
    // A server path is limited to 255 characters.
    path->setMaxLength(255);
    grid->addWidget(MakeLabel(group, QStringLiteral("Full server path:"), path), 0, 0);
    grid->addWidget(path, 1, 0);
    // The name cell holds a fixed sample, read-only and skipped by the keyboard. It only shows
    // where the file name falls between the path and the extension.
    QLineEdit *name = MakeEdit(group, "imNameEdit");
    name->setText(QStringLiteral("imagename"));
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    name->setAccessibleName(QStringLiteral("Image name"));
    // The width is the sample text's advance plus 16 pixels of frame room, so the box stays at
    // that size while column 0 takes the stretch.
    name->setMaximumWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("imagename")) + 16);
    grid->addWidget(name, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("."), group), 1, 2);
    QLineEdit *extension =
        MakeEdit(group, "imLinkExt", QStringLiteral("File extension of the linked files without the dot character"));
    extension->setMaxLength(10);
    // The extension box is as wide as its caption "Extension:" rather than its 10-character limit,
    // so the caption and box line up in column 3.
    extension->setMaximumWidth(extension->fontMetrics().horizontalAdvance(QStringLiteral("Extension:")) + 16);
    grid->addWidget(MakeLabel(group, QStringLiteral("Extension:"), extension), 0, 3);
    grid->addWidget(extension, 1, 3);
    // The movie check spans all four columns of the link row below it.
    grid->addWidget(MakeCheck(group, "imLinkImagesMovie", QStringLiteral("Link movie images to movie files")), 2, 0, 1,
                    4);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    group->Update();
    return group;
}

QWidget *TImagePagesPage::MakeMediaPlayerGroup()
{
    TCheckGroupBox *group = MakeCheckGroup(this, "MediaPlayerCheckGroupBox", "imEmbedMediaPlayer",
                                           QStringLiteral("Embed Media Player In Movie Files Pages"));
    auto *layout = new QVBoxLayout(group);
    auto *radios = new QHBoxLayout;
    QRadioButton *wmp = MakeRadio(group, "imEmbedWMP", QStringLiteral("Embed the browser's own video player"));
    // The browser's own player is the choice checked when the page is built.
    wmp->setChecked(true);
    radios->addWidget(wmp);
    radios->addWidget(
        MakeRadio(group, "imEmbedCustomMedia", QStringLiteral("Use custom media player HTML code (see Help)")));
    radios->addStretch(1);
    layout->addLayout(radios);
    QPlainTextEdit *memo = MakeMemo(group, "CustomMediaPlayerMemo");
    memo->setAccessibleName(QStringLiteral("Custom media player HTML code"));
    // The memo never shrinks below three text lines, even when the page is short.
    memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 3);
    layout->addWidget(memo, 1);
    group->Update();
    return group;
}
