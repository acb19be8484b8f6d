#pragma once

#include "app/dialogs/Dialogs.h"

#include <QDialog>

class QListWidget;

// A message box for a text of many lines, such as the files a build could
// not make: the first line above a scrollable list that holds the others,
// one row per line (a file and why). It never grows past the screen, so
// its buttons stay in reach. Escape or closing it answers the escape
// button.
class TListMessageBox : public QDialog
{
    Q_OBJECT

public:
    TListMessageBox(const QString &text, TMessageKind kind, TMessageButtons buttons, TMessageButton escape,
                    QWidget *parent = nullptr);

    // Whether a text is long enough to be shown in this box.
    static bool Wanted(const QString &text);

    TMessageButton Pressed() const { return fPressed; }
    QListWidget *List() const { return fList; }

private:
    QListWidget *fList;
    TMessageButton fPressed;
};
