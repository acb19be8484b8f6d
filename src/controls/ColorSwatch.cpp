/*
 * Two clickable colour controls: TColorSwatch, a frame filled with one colour, and TClickLabel, a
 * caption with an optional colour chip before it. Both emit clicked on a left-button release
 * inside the widget, or on Space, Return or Enter pressed with no modifier, through the shared
 * IsPressKey test. Each colour setter returns early when the colour is unchanged; otherwise it
 * repaints and, when accessibility is active, announces the new colour. A label's caption colour
 * comes from its parent swatch when it has one, and it is worked out again at every paint rather
 * than stored.
 */
#include "controls/ColorSwatch.h"

#include "controls/Accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool IsPressKey(const QKeyEvent *event)
{
    // The modifiers must be exactly none, so Shift+Space or Ctrl+Enter fall through to the base
    // class's key handling.
    return event->modifiers() == Qt::NoModifier &&
           (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

void AnnounceColour(QWidget *widget, const QColor &colour)
{
    // No event is built when no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    // The value is the colour's name in upper case, such as "#FF8000"; any alpha is not part of
    // it.
    QAccessibleValueChangeEvent event(widget, colour.name().toUpper());
    QAccessible::updateAccessibility(&event);
}

// A two-tone outline: the window's dark shade outside, and inside it the
// colour that contrasts most with the filling, so the edge shows on any
// colour and any window background.
void DrawOutline(QPainter &painter, const QRect &rect, const QColor &fill, const QPalette &palette)
{
    painter.setPen(palette.color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past a rectangle's right and bottom, so the rectangle is
    // shrunk by one; on a 40×20 widget the outer line runs from (0,0) to (39,19) and the inner one
    // from (1,1) to (38,18).
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(ReadableOn(fill));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
}

} // namespace

TColorSwatch::TColorSwatch(QWidget *parent)
    : QFrame(parent)
{
    InstallControlAccessibility();
    RenewAccessibleInterface(this);
    setFrameStyle(QFrame::NoFrame);
    // Two-pixel margins keep child widgets laid out inside the two-pixel outline.
    setContentsMargins(2, 2, 2, 2);
    setCursor(Qt::PointingHandCursor);
    // Tab and click both give the focus, which the Space or Enter press and the focus ring need.
    setFocusPolicy(Qt::StrongFocus);
}

void TColorSwatch::SetColor(const QColor &color)
{
    // Setting the same colour again neither repaints nor repeats the announcement.
    if (fColor == color)
        return;
    fColor = color;
    update();
    AnnounceColour(this, fColor);
}

QSize TColorSwatch::sizeHint() const
{
    // A panel holding controls is as large as they need.
    if (layout())
        return QFrame::sizeHint();
    // Without a layout the swatch is two lines wide and a line plus 4 high: a font height of 16
    // gives 32×20.
    const int h = fontMetrics().height();
    return QSize(2 * h, h + 4);
}

void TColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), fColor);
    DrawOutline(painter, rect(), fColor, palette());
    if (hasFocus()) {
        // A dotted ring in the contrasting colour, inside the outline.
        QPen pen(ReadableOn(fColor), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The ring sits at an inset of 3, leaving a one-pixel band of the fill between it and the
        // inner outline at inset 1.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must land inside the widget, so pressing and then dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

void TColorSwatch::keyPressEvent(QKeyEvent *event)
{
    if (IsPressKey(event)) {
        Q_EMIT clicked();
        // The key is consumed; the base class never sees it.
        return;
    }
    QFrame::keyPressEvent(event);
}

TClickLabel::TClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    InstallControlAccessibility();
    RenewAccessibleInterface(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Drawn over the colour of the panel that holds it.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TClickLabel::SetTextColor(const QColor &color)
{
    if (fColor == color)
        return;
    // Only a change between no colour and some colour adds or removes the chip and so changes the
    // width; a change from one valid colour to another keeps the size.
    const bool chipChanged = fColor.isValid() != color.isValid();
    fColor = color;
    if (chipChanged)
        updateGeometry();
    update();
    AnnounceColour(this, fColor);
}

QColor TClickLabel::BackgroundColor() const
{
    // Only a TColorSwatch parent counts; any other parent, or none, gives the window colour.
    if (auto *swatch = qobject_cast<const TColorSwatch *>(parentWidget()))
        return swatch->Color();
    return palette().color(QPalette::Window);
}

QColor TClickLabel::CaptionColor() const
{
    return ReadableOn(BackgroundColor());
}

int TClickLabel::ChipSide() const
{
    // The chip is a square as tall as the font's ascent, or nothing when no colour is set.
    return fColor.isValid() ? fontMetrics().ascent() : 0;
}

QSize TClickLabel::sizeHint() const
{
    const int chip = ChipSide();
    // The chip's side plus a 4-pixel gap is added to the width: an ascent of 12 widens the hint by
    // 16.
    return QLabel::sizeHint() + QSize(chip ? chip + 4 : 0, 0);
}

QSize TClickLabel::minimumSizeHint() const
{
    const int chip = ChipSide();
    // The same widening as sizeHint, so the chip is never clipped.
    return QLabel::minimumSizeHint() + QSize(chip ? chip + 4 : 0, 0);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void TClickLabel::keyPressEvent(QKeyEvent *event)
{
    if (IsPressKey(event)) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // The dotted focus ring is drawn by paintEvent, so gaining or losing focus needs a repaint.
    update();
}

void TClickLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

void TClickLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor caption = CaptionColor();
    QRect area = contentsRect();
    if (const int chip = ChipSide()) {
        // The chip is centred vertically: with a contents height of 20 and a chip of 12 it starts
        // 4 pixels down.
        const QRect box(area.left(), area.top() + (area.height() - chip) / 2, chip, chip);
        painter.fillRect(box, fColor);
        // Outlined in the caption's colour, so the chip shows even when its
        // colour is the background's.
        painter.setPen(caption);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        // box.right() is the chip's last pixel, so the text starts 4 pixels after the chip,
        // matching the 4 added in sizeHint.
        area.setLeft(box.right() + 5);
    }
    painter.setPen(caption);
    painter.setFont(font());
    // The label's own alignment is kept, and TextShowMnemonic underlines the access key instead of
    // printing the "&".
    painter.drawText(area, int(alignment()) | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QPen pen(caption, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
