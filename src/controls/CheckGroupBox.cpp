/*
 * Implements the group box whose contents follow a separate check control. SetCheckComponent links
 * that control: its toggled signal runs CheckClicked, which enables or disables the group's direct
 * children, and its destruction restores the plain caption. ApplyCaption blanks the group's own
 * title while a check control exists. PlaceCheckComponent moves the control into the group's
 * parent and over the title row, and the move, resize, show and change handlers rerun it so the
 * control follows the group.
 */
#include "controls/CheckGroupBox.h"

#include "project/Errors.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVariant>

#include <algorithm>

TCheckGroupBox::TCheckGroupBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , fOldCaption(caption)
{
    // Mnemonic markers are removed for screen readers, so "&Options" becomes "Options".
    setAccessibleName(QString(caption).remove(u'&'));
}

TCheckGroupBox::~TCheckGroupBox()
{
    // The lambdas capture this, so they are cut before the group goes, even if the check control
    // lives on.
    disconnect(fToggledConnection);
    disconnect(fDestroyedConnection);
}

void TCheckGroupBox::SetCheckComponent(QWidget *check)
{
    // This check runs before anything is disconnected, so a refused call keeps the previous
    // component and its connections.
    if (qobject_cast<TCheckGroupBox *>(check))
        throw EError(QStringLiteral("Assigned TCheckGroupBox to itself"));
    disconnect(fToggledConnection);
    disconnect(fDestroyedConnection);
    fCheckComponent = check;
    if (!check) {
        ApplyCaption();
        return;
    }
    // QPointer clears itself when the control is destroyed; this handler also restores the group's
    // own caption.
    fDestroyedConnection = connect(check, &QObject::destroyed, this, [this] {
        fCheckComponent = nullptr;
        ApplyCaption();
    });
    // A widget that is not a button gets no toggled hook; its "checked" property is read only when
    // Update or SetEnabled runs.
    if (auto *button = qobject_cast<QAbstractButton *>(check)) {
        // Toggled, not clicked: a state set from code runs the rule too,
        // exactly when it changes.
        fToggledConnection = connect(button, &QAbstractButton::toggled, this, [this](bool checked) {
            CheckClicked();
            Q_EMIT checkToggled(checked);
        });
    }
    Update();
}

void TCheckGroupBox::SetPositionCheckComponent(bool value)
{
    fPositionCheckComponent = value;
    PlaceCheckComponent();
}

void TCheckGroupBox::SetCaption(const QString &caption)
{
    // An empty caption keeps the stored one.
    if (!caption.isEmpty())
        fOldCaption = caption;
    ApplyCaption();
}

bool TCheckGroupBox::IsChecked() const
{
    if (!fCheckComponent)
        return true;
    if (auto *button = qobject_cast<const QAbstractButton *>(fCheckComponent.data()))
        return button->isChecked();
    const QVariant checked = fCheckComponent->property("checked");
    return checked.isValid() && checked.toBool();
}

bool TCheckGroupBox::OwnEnabled() const
{
    // WA_ForceDisabled is set only when this widget itself is disabled, so a disabled ancestor
    // does not change the result.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void TCheckGroupBox::SetEnabled(bool value)
{
    QWidget::setEnabled(value);
    const bool inner = value && IsChecked();
    const QObjectList kids = children();
    for (QObject *child : kids) {
        if (!child->isWidgetType())
            continue;
        // A nested check group applies its own check on top of inner, so an unchecked nested group
        // keeps its controls disabled.
        if (auto *group = qobject_cast<TCheckGroupBox *>(child))
            group->SetEnabled(inner);
        else
            static_cast<QWidget *>(child)->setEnabled(inner);
    }
    Q_EMIT enabledSet(value);
}

void TCheckGroupBox::Update()
{
    update();
    ApplyCaption();
    PlaceCheckComponent();
    SetEnabled(OwnEnabled() && IsChecked());
}

void TCheckGroupBox::CheckClicked()
{
    SetEnabled(IsChecked());
}

void TCheckGroupBox::ApplyCaption()
{
    const bool hasCheck = !fCheckComponent.isNull();
    // The title stays blank while a check control exists, so the style never draws a caption under
    // it.
    setTitle(hasCheck ? QString() : fOldCaption);
    QString name = fOldCaption;
    if (auto *button = qobject_cast<QAbstractButton *>(fCheckComponent.data()))
        name = button->text();
    setAccessibleName(name.remove(u'&'));
    // The title row is measured from the check component's caption
    // (initStyleOption), which setTitle does not see change.
    QEvent styleChange(QEvent::StyleChange);
    // This calls the base handler, not the override, so the title row is remeasured; placement
    // follows explicitly on the next line.
    QGroupBox::changeEvent(&styleChange);
    PlaceCheckComponent();
}

void TCheckGroupBox::initStyleOption(QStyleOptionGroupBox *option) const
{
    QGroupBox::initStyleOption(option);
    // Room for the check component in the title row, as a caption of its
    // text would take.
    if (auto *button = qobject_cast<const QAbstractButton *>(fCheckComponent.data()))
        option->text = button->text();
}

void TCheckGroupBox::paintEvent(QPaintEvent *event)
{
    if (!fCheckComponent) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Only the frame is drawn, because the check control itself covers the title area.
    option.subControls &= ~QStyle::SubControls(QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox);
    // Without the widget the style places the frame below the title row
    // that the check component fills, instead of asking this group for a
    // title of its own (which it shows empty).
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, nullptr);
}

void TCheckGroupBox::PlaceCheckComponent()
{
    QWidget *check = fCheckComponent;
    if (!check || !fPositionCheckComponent)
        return;
    // Qt hides a widget when its parent changes, so the previous visibility is restored after the
    // move.
    if (check->parentWidget() != parentWidget()) {
        const bool visible = !check->isHidden();
        check->setParent(parentWidget());
        check->setVisible(visible);
    }
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QSize size = check->sizeHint();
    const int left = std::max(label.left(), 0);
    // The control is centred on the label row and clamped at the group's top: a 16-pixel label
    // from y=0 and a 20-pixel control give top 7-10=-3, so 0.
    const int top = label.center().y() - size.height() / 2;
    // The label rectangle is in the group's own coordinates; adding the group's position converts
    // it to the shared parent's.
    check->setGeometry(QRect(geometry().topLeft() + QPoint(left, std::max(top, 0)), size));
    // The control is kept above the group, which is now its sibling.
    check->raise();
}

void TCheckGroupBox::moveEvent(QMoveEvent *event)
{
    QGroupBox::moveEvent(event);
    PlaceCheckComponent();
}

void TCheckGroupBox::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    PlaceCheckComponent();
}

void TCheckGroupBox::showEvent(QShowEvent *event)
{
    QGroupBox::showEvent(event);
    // This brings back a component that hideEvent hid along with the group.
    if (fCheckComponent && fCheckComponent->isHidden())
        fCheckComponent->show();
    PlaceCheckComponent();
}

void TCheckGroupBox::hideEvent(QHideEvent *event)
{
    QGroupBox::hideEvent(event);
    // Only when the group itself is hidden, not a page around it.
    if (fCheckComponent && parentWidget() && !isVisibleTo(parentWidget()))
        fCheckComponent->hide();
}

void TCheckGroupBox::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    // A new parent means the check control must move to it as well.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        PlaceCheckComponent();
}
