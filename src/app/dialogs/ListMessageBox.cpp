/*
 * Builds the many-line message box. The text's first line becomes a selectable heading beside the
 * kind's icon, and each later non-empty line becomes one row of a multi-select list, with a button
 * box below. A button click stores that button's value in fPressed and accepts. Any other way of
 * closing leaves the escape value the constructor stored, which Pressed then reports. The size is
 * worked out last, once the list is filled, from its row and column hints and the available
 * screen.
 */
#include "app/dialogs/ListMessageBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Longer texts than this go into the list.
constexpr int kMaxPlainLines = 12;

// Confirmation, and any value the switch does not name, falls through to the question icon.
QStyle::StandardPixmap IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TMessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case TMessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case TMessageKind::Confirmation:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

// Pairs each of our buttons with the button box's standard button. The constructor's loop adds
// them in this order, and DontSave maps to Discard, whose label is then replaced.
constexpr struct
{
    TMessageButton Ours;
    QDialogButtonBox::StandardButton Qt;
} kButtons[] = {
    {TMessageButton::Yes, QDialogButtonBox::Yes},
    {TMessageButton::No, QDialogButtonBox::No},
    {TMessageButton::Ok, QDialogButtonBox::Ok},
    {TMessageButton::Cancel, QDialogButtonBox::Cancel},
    {TMessageButton::YesToAll, QDialogButtonBox::YesToAll},
    {TMessageButton::NoToAll, QDialogButtonBox::NoToAll},
    {TMessageButton::Save, QDialogButtonBox::Save},
    {TMessageButton::DontSave, QDialogButtonBox::Discard},
};

} // namespace

bool TListMessageBox::Wanted(const QString &text)
{
    // Counts line breaks, so 12 breaks (13 lines) is the shortest text that qualifies; a text of
    // 12 lines stays in a plain box.
    return text.count(u'\n') >= kMaxPlainLines;
}

TListMessageBox::TListMessageBox(const QString &text, TMessageKind kind, TMessageButtons buttons,
                                 TMessageButton escape, QWidget *parent)
    : QDialog(parent)
    , fPressed(escape)
{
    setObjectName(QStringLiteral("ListMessageBox"));
    setWindowTitle(MessageCaption(kind));
    const QStringList lines = text.split(u'\n');

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(IconOf(kind), nullptr, this).pixmap(side, side));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *heading = new QLabel(lines.constFirst(), this);
    heading->setObjectName(QStringLiteral("ListMessageText"));
    heading->setWordWrap(true);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(heading, 1);
    layout->addLayout(top);

    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("ListMessageRows"));
    fList->setAccessibleName(lines.constFirst());
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            fList->addItem(lines.at(i));
    }
    layout->addWidget(fList, 1);
    heading->setBuddy(fList);

    auto *box = new QDialogButtonBox(this);
    // With no buttons asked for, an Ok button is added so the box still has a button that closes
    // it.
    if (buttons == TMessageButton::None)
        buttons = TMessageButton::Ok;
    for (const auto &b : kButtons) {
        if (!buttons.testFlag(b.Ours))
            continue;
        QPushButton *button = box->addButton(b.Qt);
        if (b.Ours == TMessageButton::DontSave)
            button->setText(QStringLiteral("Do&n't Save"));
        const TMessageButton ours = b.Ours;
        connect(button, &QPushButton::clicked, this, [this, ours] {
            fPressed = ours;
            accept();
        });
    }
    layout->addWidget(box);

    // Wide enough for a path and its reason, never past the screen.
    const QRect screen = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
                             ->availableGeometry();
    const int rowHeight = std::max(fList->sizeHintForRow(0), fontMetrics().height());
    // Example on a 1920 x 1080 area: a widest row of 300 pixels gives max(348, 480) = 480 wide; 30
    // rows of 20 pixels give 20 * 31 + 160 = 780 high, under the cap of 810.
    const int width = std::min(std::max(fList->sizeHintForColumn(0) + 48, 480), screen.width() * 3 / 4);
    const int height = std::min(rowHeight * (int(fList->count()) + 1) + 160, screen.height() * 3 / 4);
    resize(width, height);
    setMaximumSize(screen.size());
}
