#pragma once

#include <QImage>
#include <QWidget>

// Shows one picture on a background colour: a picture larger than the view
// is shrunk to fit, keeping its proportions; a smaller one is shown at its
// own size. Either way it is centred. Clicked (or, with the keyboard focus,
// pressed with Space or Enter) like a button when it takes the focus.
class TPictureView : public QWidget
{
    Q_OBJECT

public:
    explicit TPictureView(QWidget *parent = nullptr);

    const QImage &Picture() const { return fPicture; }
    void SetPicture(const QImage &picture);
    void Clear();

    QColor Background() const { return fBackground; }
    void SetBackground(const QColor &colour);

    // Where the picture is drawn inside the view, in the view's coordinates.
    QRect PictureRect() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage fPicture;
    QColor fBackground;
};
