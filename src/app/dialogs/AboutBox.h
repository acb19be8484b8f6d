#pragma once

#include <QDialog>

class QLabel;

// The About box: the program's picture and name, version and platform, and
// a Close button (Escape closes it too).
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // The information text, as shown.
    QString InfoText() const;

private:
    QLabel *fInfo;
};
