/*
 * Paints a flat tool button itself: a face colour taken from its own colours or the palette, a
 * down, checked or hover frame, then the icon and caption stacked and centred vertically. fHot is
 * set on enter and cleared on leave and drives the hover look, while isChecked and isDown drive
 * the down look. sizeHint and paintEvent share TextFlags, TextRect, kMargin and kGap, so the
 * measured caption and spacing are the painted ones.
 */
#include "controls/PictureButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Padding on every side of the content.
constexpr int kMargin = 4;
// The space between the icon and the caption.
constexpr int kGap = 3;

} // namespace

TPictureButton::TPictureButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAttribute(Qt::WA_Hover);
}

void TPictureButton::SetColours(const TColours &colours)
{
    fColours = colours;
    update();
}

void TPictureButton::SetWordWrap(bool value)
{
    fWordWrap = value;
    // Wrapping changes the measured height, so the layout is asked to measure again.
    updateGeometry();
    update();
}

int TPictureButton::TextFlags() const
{
    return Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic | (fWordWrap ? Qt::TextWordWrap : 0);
}

QRect TPictureButton::TextRect(const QRect &area) const
{
    return fontMetrics().boundingRect(area, TextFlags(), text());
}

QSize TPictureButton::sizeHint() const
{
    // A null icon takes no space.
    const QSize icon = this->icon().isNull() ? QSize(0, 0) : iconSize();
    if (text().isEmpty())
        return icon + QSize(2 * kMargin, 2 * kMargin);
    // Wrapped captions are measured at the width the icon and a short word
    // need; the layout may give the button more.
    const int width =
        std::max(icon.width(), fontMetrics().horizontalAdvance(QStringLiteral("Thumbnail"))) + 2 * kMargin;
    // Unwrapped text is measured in a 10000-pixel-wide box, so it stays on one line; wrapped text
    // is measured at the inner width.
    const QRect text = TextRect(QRect(0, 0, fWordWrap ? width - 2 * kMargin : 10000, 10000));
    // With a 32-pixel icon, "Thumbnail" 60 pixels wide and text 15 high: width max(32, 60) + 8 =
    // 68, height 4 + 32 + 3 + 15 + 4 = 58.
    return QSize(std::max(width, text.width() + 2 * kMargin),
                 kMargin + icon.height() + (icon.height() ? kGap : 0) + text.height() + kMargin);
}

QSize TPictureButton::minimumSizeHint() const
{
    // The minimum equals the preferred size, so layouts never shrink the button below its caption.
    return sizeHint();
}

void TPictureButton::enterEvent(QEnterEvent *event)
{
    fHot = true;
    update();
    QToolButton::enterEvent(event);
}

void TPictureButton::leaveEvent(QEvent *event)
{
    fHot = false;
    update();
    QToolButton::leaveEvent(event);
}

void TPictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    // Checked counts as down.
    const bool down = isChecked() || isDown();
    QColor face = fColours.Face.isValid() ? fColours.Face : palette().color(QPalette::Button);
    // The down colour wins over the hot one, and the hot colour is used only while the button is
    // enabled.
    if (down && fColours.Down.isValid())
        face = fColours.Down;
    else if (fHot && isEnabled() && fColours.Hot.isValid())
        face = fColours.Hot;
    painter.fillRect(area, face);

    if (isChecked() && !fColours.Down.isValid()) {
        // Chosen from a set, with no colours of its own: the selection
        // colour, in the desktop's style, so it stands out from the rest.
        QColor fill = palette().color(QPalette::Highlight);
        // An alpha of 70 out of 255 tints the face without hiding it.
        fill.setAlpha(70);
        painter.fillRect(area, fill);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    } else if (down) {
        const QColor shadow = fColours.Shadow.isValid() ? fColours.Shadow : palette().color(QPalette::Dark);
        const QColor highlight = fColours.Highlight.isValid() ? fColours.Highlight : palette().color(QPalette::Light);
        // A darker top and left edge and a lighter bottom and right edge give the sunken look.
        painter.setPen(shadow);
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        painter.setPen(highlight);
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
    } else if (fHot && isEnabled() && !fColours.Hot.isValid()) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }

    const QSize iconSize = icon().isNull() ? QSize(0, 0) : this->iconSize();
    const QRect inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    int contentHeight = iconSize.height();
    QRect textRect;
    if (!text().isEmpty()) {
        textRect = TextRect(QRect(inner.left(), 0, inner.width(), 10000));
        contentHeight += (iconSize.height() ? kGap : 0) + textRect.height();
    }
    // max(0, …) puts content taller than the space at the top instead of above it.
    int top = inner.top() + std::max(0, (inner.height() - contentHeight) / 2);
    if (!icon().isNull()) {
        // Disabled buttons get the disabled icon, and down ones the active icon.
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : (down ? QIcon::Active : QIcon::Normal);
        const QRect iconRect(inner.left() + (inner.width() - iconSize.width()) / 2, top, iconSize.width(),
                             iconSize.height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, mode, QIcon::Off);
        top += iconSize.height() + kGap;
    }
    if (!text().isEmpty()) {
        const QRect target(inner.left(), top, inner.width(), inner.bottom() - top + 1);
        int flags = TextFlags();
        // Mnemonic underlines are hidden when the style says not to show them.
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
            flags |= Qt::TextHideMnemonic;
        style()->drawItemText(&painter, target, flags, palette(), isEnabled(), text(), QPalette::ButtonText);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame is inset by 2 so it stays clear of the down and checked edges.
        focus.rect = area.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
