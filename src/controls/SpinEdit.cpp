#include "controls/SpinEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

TSpinEdit::TSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{}

void TSpinEdit::SetDigits(int digits)
{
    fDigits = std::max(0, digits);
    updateGeometry();
}

QSize TSpinEdit::sizeHint() const
{
    if (fDigits == 0)
        return QSpinBox::sizeHint();
    ensurePolished();
    const QFontMetrics fm(fontMetrics());
    const int h = lineEdit()->sizeHint().height();
    // Room for the digits and the text cursor, as the spin box measures its
    // own bounds.
    const int w = fm.horizontalAdvance(QString(fDigits, u'8')) + 2 + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(w, h), this);
}

QSize TSpinEdit::minimumSizeHint() const
{
    if (fDigits == 0)
        return QSpinBox::minimumSizeHint();
    return sizeHint();
}
