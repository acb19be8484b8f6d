#include "controls/SpinEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <climits>

TSpinEdit::TSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    // A value outside the range is never kept: typed text that leaves the
    // range is read as the nearer bound (valueFromText), not refused.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void TSpinEdit::SetDigits(int digits)
{
    fDigits = std::max(0, digits);
    updateGeometry();
}

int TSpinEdit::TypingLimit() const
{
    if (fTypingLimit > 0)
        return fTypingLimit;
    // An open range takes any 32-bit number.
    const int low = minimum() == INT_MIN ? INT_MIN : minimum();
    const int high = maximum() == INT_MAX ? INT_MAX : maximum();
    return int(std::max(QString::number(low).size(), QString::number(high).size()));
}

void TSpinEdit::SetTypingLimit(int characters)
{
    fTypingLimit = std::max(0, characters);
}

void TSpinEdit::SetTypingAllowed(bool allowed)
{
    fTypingAllowed = allowed;
    lineEdit()->setReadOnly(!allowed);
}

int TSpinEdit::NotANumberValue() const
{
    return minimum() == INT_MIN ? std::clamp(0, minimum(), maximum()) : minimum();
}

QValidator::State TSpinEdit::validate(QString &text, int &) const
{
    if (text.size() > TypingLimit())
        return QValidator::Invalid;
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'+' && c != u'-')
            return QValidator::Invalid;
    }
    // Every text that can be typed means a number (valueFromText), so the
    // value follows the text at every keystroke.
    return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString &text) const
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    if (!ok)
        return NotANumberValue();
    return int(std::clamp<qlonglong>(n, minimum(), maximum()));
}

QString TSpinEdit::textFromValue(int value) const
{
    // Plain digits, as they are typed: no group separators, an ASCII minus.
    return QString::number(value);
}

void TSpinEdit::fixup(QString &text) const
{
    text = textFromValue(valueFromText(text));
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
