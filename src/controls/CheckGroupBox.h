#pragma once

#include <QGroupBox>
#include <QPointer>

class QAbstractButton;

// A group box whose contents are enabled by a check box shown in place of
// its caption. The group's controls are enabled exactly when the group is
// enabled and its check component is checked.
//
// The check component is a sibling of the group (a child of the group's
// parent), so disabling the contents never disables the box that enables
// them again. The group keeps it placed over its caption.
//
// Controls placed in nested layouts of the group are still its direct
// children; put no intermediate widget between the group and its controls,
// or enabling the group would not reach the controls inside that widget.
class TCheckGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TCheckGroupBox(const QString &caption = QString(), QWidget *parent = nullptr);
    ~TCheckGroupBox() override;

    QWidget *CheckComponent() const { return fCheckComponent; }
    // Takes check (nullptr clears it) as the control whose checked state
    // enables the group. Throws EError "Assigned TCheckGroupBox to itself"
    // for a check group, keeping the previous check component.
    void SetCheckComponent(QWidget *check);

    bool PositionCheckComponent() const { return fPositionCheckComponent; }
    void SetPositionCheckComponent(bool value);

    // The group's own caption, kept while a check component takes its place.
    const QString &OldCaption() const { return fOldCaption; }
    void SetCaption(const QString &caption);

    // A button's checked state; a widget's "checked" property; true without
    // a check component.
    bool IsChecked() const;

    // Sets the group's own enabled state to value and its direct children to
    // value && IsChecked() (a check group among them applies the same rule
    // to its own), then emits enabledSet(value).
    void SetEnabled(bool value);
    // Whether the group itself is enabled, whatever its ancestors are.
    bool OwnEnabled() const;

    // Re-checks the group: caption, placement of the check component, and
    // the enabled state (enabled and checked).
    void Update();

Q_SIGNALS:
    // Every time the enabled state is set, with the value that was set.
    void enabledSet(bool value);
    // The check component changed its checked state, after the group applied
    // it to its contents. Handlers of the check component connect here, so
    // they run after the group's rule.
    void checkToggled(bool checked);

protected:
    void initStyleOption(QStyleOptionGroupBox *option) const override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void CheckClicked();
    void PlaceCheckComponent();
    void ApplyCaption();

    QPointer<QWidget> fCheckComponent;
    QMetaObject::Connection fToggledConnection;
    QMetaObject::Connection fDestroyedConnection;
    bool fPositionCheckComponent = true;
    QString fOldCaption;
};
