#pragma once

#include <QLineEdit>

class QToolButton;

// A single-line edit with a "..." button at its right end, for a file or
// folder chosen through a dialog. Disabling the edit disables its button;
// typed text never runs under the button.
class TButtonEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TButtonEdit(QWidget *parent = nullptr);

    QToolButton *Button() const { return fButton; }

Q_SIGNALS:
    // The "..." button was clicked; the edit then takes the keyboard focus.
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PlaceButton();

    QToolButton *fButton;
};
