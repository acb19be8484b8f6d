/*
 * Gives the window's hand-drawn and restyled controls the accessible interfaces screen readers
 * expect, and computes text contrast between colours. ControlFactory, registered once through
 * InstallControlAccessibility, picks an interface for each widget Qt asks about. A role set by
 * SetAccessibleRole wins; otherwise the class name chooses the colour-button or combo-box
 * interface. Qt may already have cached an interface made before the role was set, so
 * SetAccessibleRole drops it through RenewAccessibleInterface and the next query reaches the
 * factory. Luminance and ContrastRatio follow the WCAG relative-luminance formula, and ReadableOn
 * uses them to pick black or white text.
 */
#include "controls/Accessibility.h"

#include "controls/ColorSwatch.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace {

// Dynamic property written by SetAccessibleRole and read by ControlFactory; it holds a
// QAccessible::Role as an int.
const char kRoleProperty[] = "lumafoldAccessibleRole";

QString ColourText(const QColor &colour)
{
    // The result is upper-case "#RRGGBB", e.g. "#1A2B3C"; an invalid colour gives an empty value.
    return colour.isValid() ? colour.name().toUpper() : QString();
}

// A control drawn by hand that acts as a push button: a colour swatch or a
// clickable colour label. Its name is its caption, its value the colour.
class TAccessibleColourButton : public QAccessibleWidget
{
public:
    explicit TAccessibleColourButton(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            QString name = QAccessibleWidget::text(t);
            // A colour label without an accessible name is named by its own text.
            if (name.isEmpty())
                if (auto *label = qobject_cast<TClickLabel *>(widget()))
                    name = label->text();
            return name;
        }
        case QAccessible::Value:
            return ColourText(Colour());
        case QAccessible::Description: {
            // The colour first: it is what changes; then the hint, when it
            // says more than the name.
            const QString hint = QAccessibleWidget::text(t);
            const QString colour = ColourText(Colour());
            // The hint is dropped when it only repeats the name: a swatch named and hinted "Red"
            // with colour #FF0000 gives "#FF0000", not "#FF0000, Red".
            if (hint.isEmpty() || hint == text(QAccessible::Name))
                return colour;
            return colour + QStringLiteral(", ") + hint;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Pressing emits the control's clicked signal directly, so a screen reader triggers the
        // same handlers as a mouse click.
        if (auto *swatch = qobject_cast<TColorSwatch *>(widget()))
            Q_EMIT swatch->clicked();
        else if (auto *label = qobject_cast<TClickLabel *>(widget()))
            Q_EMIT label->clicked();
    }

private:
    QColor Colour() const
    {
        if (auto *swatch = qobject_cast<TColorSwatch *>(widget()))
            return swatch->Color();
        // A label with no colour of its own stands for its panel's.
        if (auto *label = qobject_cast<TClickLabel *>(widget()))
            return label->TextColor().isValid() ? label->TextColor() : label->BackgroundColor();
        // Any other widget has no colour, so its Value and Description come out empty.
        return QColor();
    }
};

// A combo box named as other controls are: by its accessible name or the
// label it is the buddy of, never by the value it shows (which Qt does on
// Linux). Its value, children and actions are those of a combo box.
class TAccessibleComboBox : public QAccessibleWidget
{
public:
    explicit TAccessibleComboBox(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QComboBox *Combo() const { return static_cast<QComboBox *>(object()); }

    // The popup list is always child 0; an editable combo box adds its line edit as child 1,
    // matching child() and indexOfChild().
    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == Combo()->view())
            return 0;
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit())
            return 1;
        return -1;
    }

    // No hit testing: points are not mapped to the popup or the line edit.
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The popup counts as open only while its view is visible, and expanded and collapsed are
        // always opposite.
        const bool open = Combo()->view() && Combo()->view()->isVisible();
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        s.editable = Combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            // Both actions toggle the popup: they open it when it is closed and close it when it
            // is open.
            if (Combo()->view() && Combo()->view()->isVisible())
                Combo()->hidePopup();
            else
                Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// A widget given a role of its own: a tab list, or a checkable button that
// is one page tab of it.
class TAccessibleRoleWidget : public QAccessibleWidget
{
public:
    TAccessibleRoleWidget(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
        // Only a button gets clicked(bool) as a controlling signal; a plain tab-list widget has
        // none.
        if (qobject_cast<QAbstractButton *>(widget))
            addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && value.isEmpty())
            if (auto *button = qobject_cast<QAbstractButton *>(widget()))
                value = button->text().remove(u'&');
        return value;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A checkable page tab is reported as selected exactly when it is checked, which is how a
        // tab list shows the current page.
        if (auto *button = qobject_cast<QAbstractButton *>(widget()); button && button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
            s.selectable = true;
            s.selected = button->isChecked();
            s.pressed = button->isDown();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (qobject_cast<QAbstractButton *>(widget()))
            return QStringList{pressAction()} + QAccessibleWidget::actionNames();
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // The press action clicks the button, running its toggled and clicked handlers; other
        // actions and non-button widgets fall through to the base class.
        if (action == pressAction())
            if (auto *button = qobject_cast<QAbstractButton *>(widget())) {
                button->click();
                return;
            }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *ControlFactory(const QString &className, QObject *object)
{
    // Returning nullptr leaves the object to Qt's own factories.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    const QVariant role = widget->property(kRoleProperty);
    // A role property takes precedence over every class-name rule below.
    if (role.isValid())
        return new TAccessibleRoleWidget(widget, QAccessible::Role(role.toInt()));
    if (className == QLatin1String("TClickLabel"))
        return new TAccessibleColourButton(widget);
    // A swatch holding other controls is the panel behind them.
    if (className == QLatin1String("TColorSwatch"))
        return widget->layout() ? new QAccessibleWidget(widget, QAccessible::Grouping)
                                : new TAccessibleColourButton(widget);
    if (className == QLatin1String("QComboBox"))
        return new TAccessibleComboBox(widget);
    return nullptr;
}

double Luminance(const QColor &colour)
{
    // Converts an sRGB channel to linear light: values up to 0.04045 are divided by 12.92, higher
    // ones follow the 2.4 power curve, so 0.5 becomes about 0.214.
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    // The weights sum to 1, so white gives 1.0 and black gives 0.0.
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

void InstallControlAccessibility()
{
    // A function-local static runs its initialiser once, so the factory is installed on the first
    // call only.
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
}

void SetAccessibleRole(QWidget *widget, int role)
{
    InstallControlAccessibility();
    // The property is set before the cached interface is dropped, so the rebuilt interface sees
    // the role.
    widget->setProperty(kRoleProperty, role);
    RenewAccessibleInterface(widget);
}

void RenewAccessibleInterface(QWidget *widget)
{
    // Qt makes and keeps a widget's interface at its first event (a caption
    // set while it is built), possibly before its own one could be chosen.
    if (QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

void AnnounceNameChange(QWidget *widget)
{
    // Without an active assistive client, no event is built.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    double la = Luminance(a);
    double lb = Luminance(b);
    // The lighter colour goes on top, so the ratio is at least 1.
    if (la < lb)
        std::swap(la, lb);
    // The 0.05 offsets bound the ratio: white on black gives (1 + 0.05) / (0 + 0.05) = 21, and
    // equal colours give 1.
    return (la + 0.05) / (lb + 0.05);
}

QColor ReadableOn(const QColor &background)
{
    // Ties go to black; a white background gives 21 against black and 1 against white, so black is
    // chosen.
    return ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white) ? QColor(Qt::black)
                                                                                         : QColor(Qt::white);
}
