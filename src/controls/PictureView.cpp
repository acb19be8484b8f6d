/*
 * Draws its background colour, then the picture in PictureRect, then a style focus frame while it
 * has the focus; mouse releases and key presses emit clicked. PictureRect divides the image size
 * by the device pixel ratio, shrinks the result only when it is still larger than the widget, and
 * centres it.
 */
#include "controls/PictureView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TPictureView::TPictureView(QWidget *parent)
    : QWidget(parent)
    , fBackground(palette().color(QPalette::Button))
{
    // paintEvent fills every pixel, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureView::SetPicture(const QImage &picture)
{
    fPicture = picture;
    update();
}

void TPictureView::Clear()
{
    // A null image leaves only the background, and PictureRect gives an empty rectangle.
    SetPicture(QImage());
}

void TPictureView::SetBackground(const QColor &colour)
{
    if (fBackground == colour)
        return;
    fBackground = colour;
    update();
}

QRect TPictureView::PictureRect() const
{
    if (fPicture.isNull())
        return QRect();
    // The picture's pixels are the screen's pixels: at a scale factor of 2 a
    // 300-pixel thumbnail takes 150 units, as it would in a browser there.
    const qreal ratio = devicePixelRatioF();
    QSizeF shown = QSizeF(fPicture.size()) / ratio;
    // A 300×200 image at ratio 2 is 150×100 units; in a 120×120 view it is scaled to 120×80 and
    // placed at (0, 20).
    if (shown.width() > width() || shown.height() > height())
        shown = shown.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    // Each side is at least one pixel.
    const QSize whole(qMax(1, int(shown.width())), qMax(1, int(shown.height())));
    return QRect(QPoint((width() - whole.width()) / 2, (height() - whole.height()) / 2), whole);
}

QSize TPictureView::sizeHint() const
{
    return QSize(160, 120);
}

void TPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), fBackground);
    if (!fPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PictureRect(), fPicture);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = fBackground;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TPictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void TPictureView::keyPressEvent(QKeyEvent *event)
{
    // The keys count only when the view can take the focus and no modifier is held.
    if (focusPolicy() != Qt::NoFocus && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
