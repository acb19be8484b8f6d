#pragma once

#include <QFrame>
#include <QLabel>

// A small sunken panel showing a colour, clicked (or, with the keyboard
// focus, pressed with Space or Enter) to choose another. Also the panel
// behind the page colour labels, which it may hold as children.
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
// the colour labels of the page colours and of the table caption.
class TClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TClickLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The colour the label's text is drawn in.
    QColor TextColor() const;
    void SetTextColor(const QColor &color);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
