#pragma once

#include <QFrame>
#include <QLabel>

// A small panel showing a colour, clicked (or, with the keyboard focus,
// pressed with Space or Enter) to choose another. Its border shows on any
// colour and any window background. Also the panel behind the page colour
// labels, which it may hold as children.
class TColorSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget *parent = nullptr);

    QColor Color() const { return fColor; }
    void SetColor(const QColor &color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor fColor = Qt::white;
};

// A label that is clicked (or pressed with Space or Enter) like a button:
// the colour labels of the page colours and of the table caption. It shows
// its colour in a chip before its caption, and draws the caption in black or
// white, whichever reads on the panel behind it, so it stays readable when a
// colour is close to the background's.
class TClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TClickLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The colour the label stands for.
    QColor TextColor() const { return fColor; }
    void SetTextColor(const QColor &color);

    // The colour the caption is drawn on: the swatch behind the label, or
    // the window's.
    QColor BackgroundColor() const;
    // The colour the caption is drawn in.
    QColor CaptionColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int ChipSide() const;

    QColor fColor; // none: no chip
};
