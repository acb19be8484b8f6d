/*
 * Wraps a QButtonGroup whose button ids equal the items' positions, so checkedId is the selected
 * index and -1 means none. SetItems deletes the old buttons and lays new ones out in a grid. The
 * idToggled connection turns each new check into itemIndexChanged, and SetItemIndex emits -1
 * itself when it clears the selection.
 */
#include "controls/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

TRadioGroup::TRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , fButtons(new QButtonGroup(this))
{
    // The caption's access-key marks are removed from the accessible name: "&Size" becomes "Size".
    setAccessibleName(QString(caption).remove(u'&'));
    new QGridLayout(this);
    connect(fButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of selection toggles two buttons; only the one turned on emits, so each change
        // is reported once.
        if (checked)
            Q_EMIT itemIndexChanged(id);
    });
}

void TRadioGroup::SetItems(const QStringList &items, int columns)
{
    const QList<QAbstractButton *> old = fButtons->buttons();
    for (QAbstractButton *b : old) {
        fButtons->removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(layout());
    columns = std::max(1, columns);
    // Rows are rounded up: 7 items in 3 columns give 3 rows, and item 4 goes to row 1, column 1.
    const int rows = int((items.size() + columns - 1) / columns);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        button->setObjectName(objectName() + u'_' + QString::number(i));
        fButtons->addButton(button, int(i));
        // Filled column by column, as a radio group lays out its items.
        grid->addWidget(button, int(i) % rows, int(i) / rows);
    }
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    const QList<QAbstractButton *> buttons = fButtons->buttons();
    for (QAbstractButton *b : buttons) {
        // The caption without its access key ("&&" is an "&").
        const QString text = b->text();
        QString item;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // An "&" is skipped and the character after it kept, so "&&" gives "&"; a trailing "&"
            // is kept.
            if (text.at(i) == u'&' && i + 1 < text.size())
                ++i;
            item += text.at(i);
        }
        items << item;
    }
    return items;
}

int TRadioGroup::ItemIndex() const
{
    return fButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    if (QAbstractButton *b = fButtons->button(index)) {
        b->setChecked(true);
        return;
    }
    // None: an exclusive group keeps one button down, so let go first.
    if (QAbstractButton *current = fButtons->checkedButton()) {
        // An exclusive group refuses to uncheck its last checked button, so exclusivity is
        // switched off for the uncheck.
        fButtons->setExclusive(false);
        current->setChecked(false);
        fButtons->setExclusive(true);
        // Emitted here because idToggled only reports checks.
        Q_EMIT itemIndexChanged(-1);
    }
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton *>(fButtons->button(index));
}
