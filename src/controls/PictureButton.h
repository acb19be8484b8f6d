#pragma once

#include <QColor>
#include <QToolButton>

// A flat button showing a picture above an optional caption (word-wrapped
// when asked), with colours of its own for its face, its down state (and
// that state's highlight and shadow edges) and the mouse-over state. As
// part of an exclusive QButtonGroup it works as one of a set of which
// exactly one is down; setChecked puts it down from code without running
// its click handlers (they connect to clicked).
class TPictureButton : public QToolButton
{
    Q_OBJECT

public:
    struct TColours
    {
        QColor Face;      // invalid: the palette's button colour
        QColor Down;      // the face while down
        QColor Highlight; // the down state's lower and right edges
        QColor Shadow;    // the down state's upper and left edges
        QColor Hot;       // the face under the mouse
    };

    explicit TPictureButton(QWidget *parent = nullptr);

    const TColours &Colours() const { return fColours; }
    void SetColours(const TColours &colours);
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect TextRect(const QRect &area) const;
    int TextFlags() const;

    TColours fColours;
    bool fWordWrap = false;
    bool fHot = false;
};
