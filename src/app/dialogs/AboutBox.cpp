/*
 * Builds the About dialog in its constructor: a group box with the program icon beside a
 * selectable text label, and a Close button below that accepts the dialog. The fixed-size
 * constraint sizes the box to its contents and stops it being resized.
 */
#include "app/dialogs/AboutBox.h"

#include "app/AppInfo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("About"), this);
    layout->addWidget(group);
    auto *row = new QHBoxLayout(group);
    auto *picture = new QLabel(group);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    // The icon is four text lines high, so it follows the font rather than a fixed pixel size; a
    // 16-pixel line gives a 64 by 64 picture.
    const int side = fontMetrics().height() * 4;
    picture->setPixmap(QIcon(QStringLiteral(":/icons/lumafold.svg")).pixmap(QSize(side, side)));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(picture);
    fInfo = new QLabel(group);
    fInfo->setObjectName(QStringLiteral("InfoText"));
    fInfo->setAlignment(Qt::AlignCenter);
    fInfo->setText(AppTitle() + QStringLiteral("\nFor Linux desktops (Qt 6)\n\n") +
                   QStringLiteral("Turns your photos and movies into a web gallery.\nCopyright \u00A9 Orvanta"));
    fInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(fInfo, 1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TAboutBox::InfoText() const
{
    return fInfo->text();
}
