#pragma once

#include <QSpinBox>

// A spin edit sized for the numbers it is meant to hold, not for the
// extremes of an open range.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    // The number of characters (digits and sign) the edit is sized for;
    // 0 measures the range's bounds.
    int Digits() const { return fDigits; }
    void SetDigits(int digits);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int fDigits = 0;
};
