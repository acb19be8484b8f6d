#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// Radio buttons in a titled group, laid out in columns, of which one (or
// none) is selected. ItemIndex is the selected position, -1 for none.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(const QString &caption = QString(), QWidget *parent = nullptr);

    // Replaces the buttons; none is selected.
    void SetItems(const QStringList &items, int columns = 1);
    // The items' captions, without their access keys.
    QStringList Items() const;
    int ItemIndex() const;
    // Selects the item at index (-1: none); emits itemIndexChanged when the
    // selection changes.
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const;

Q_SIGNALS:
    // The selection changed, by a click or from code.
    void itemIndexChanged(int index);

private:
    QButtonGroup *fButtons;
};
