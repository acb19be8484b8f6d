/*
 * Keeps a "..." tool button inside the right end of a line edit. PlaceButton sizes the button from
 * the style's content rectangle and reserves a text margin for it, and it reruns on resize, font
 * and style changes.
 */
#include "controls/ButtonEdit.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

TButtonEdit::TButtonEdit(QWidget *parent)
    : QLineEdit(parent)
    , fButton(new QToolButton(this))
{
    fButton->setText(QStringLiteral("..."));
    fButton->setObjectName(QStringLiteral("EllipsisButton"));
    fButton->setFocusPolicy(Qt::NoFocus);
    fButton->setCursor(Qt::ArrowCursor);
    fButton->setAccessibleName(QStringLiteral("Browse"));
    connect(fButton, &QToolButton::clicked, this, [this] {
        Q_EMIT buttonClicked();
        // The edit takes the focus back after the signal, because the button itself never takes
        // focus.
        setFocus(Qt::OtherFocusReason);
    });
    PlaceButton();
}

void TButtonEdit::PlaceButton()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // Square, as tall as the client area, at the right end.
    const int frame = std::max(1, (height() - inner.height()) / 2);
    const int side = std::max(1, height() - 2 * frame);
    fButton->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, side + 2, 0);
}

void TButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TButtonEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        PlaceButton();
}
