#pragma once

#include <QSpinBox>

// A spin edit for whole numbers, sized for the numbers it is meant to hold,
// not for the extremes of an open range.
//
// Typing: only digits and a sign can be typed, and no more characters than
// the typing limit. Text that is not a number (empty, a lone sign) reads as
// the minimum, or as 0 when the range is open below; a typed number outside
// the range reads as the nearer bound, and the text is corrected when the
// edit loses the keyboard. A value set from code is kept within the range
// too. So valueChanged never reports a number outside the range.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    // The number of characters (digits and sign) the edit is sized for;
    // 0 measures the range's bounds.
    int Digits() const { return fDigits; }
    void SetDigits(int digits);

    // The most characters that can be typed; 0 (the default) takes the
    // widest bound of the range, so every value of the range can be typed
    // and no longer number.
    int TypingLimit() const;
    void SetTypingLimit(int characters);

    // Whether the number can be typed at all; without typing only the
    // arrows (buttons and keys) change it.
    bool TypingAllowed() const { return fTypingAllowed; }
    void SetTypingAllowed(bool allowed);

    // What text that is not a number reads as.
    int NotANumberValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &text) const override;

private:
    int fDigits = 0;
    int fTypingLimit = 0;
    bool fTypingAllowed = true;
};
