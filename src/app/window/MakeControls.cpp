/*
 * Builds the window's controls to shared rules, then adjusts them once they exist. Each maker
 * creates a widget, takes its range, items and starting value from the named project setting where
 * one is given, and sets its object name, tool tip and accessible name and description, so screen
 * readers and lookups by object name can find it. Later helpers keep disabled widgets readable or
 * faded, store help topics that child widgets inherit from their parents, and give access keys to
 * a finished page's captions and tabs. AssignAccessKeys reads captions that already exist, so it
 * must run after the page is filled.
 */
#include "app/window/MakeControls.h"

#include "controls/ButtonEdit.h"
#include "controls/CheckGroupBox.h"
#include "controls/ColorSwatch.h"
#include "controls/PictureButton.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "project/ProjectSettings.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

#include <cstdlib>

namespace {

// Turns a caption into an accessible name: every '&' removed, trailing colons and spaces cut,
// inner runs of white space made single; "&File name: " gives "File name".
QString Plain(QString caption)
{
    caption.remove(u'&');
    while (caption.endsWith(u':') || caption.endsWith(u' '))
        caption.chop(1);
    return caption.simplified();
}

// A null name leaves the object name alone and an empty hint sets nothing. The hint becomes the
// accessible name only when none is set yet, so a caption set before this call wins.
template<typename T> T *Named(T *widget, const char *name, const QString &hint)
{
    if (name)
        widget->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        widget->setToolTip(hint);
        widget->setAccessibleDescription(hint);
        if (widget->accessibleName().isEmpty())
            widget->setAccessibleName(hint);
    }
    return widget;
}

} // namespace

// An unknown setting name stops the program through qFatal when the control is first made.
const TSetting &SettingOf(const char *name)
{
    const TSetting *setting = FindSetting(QLatin1String(name));
    if (!setting)
        qFatal("no setting named %s", name);
    return *setting;
}

QLabel *MakeLabel(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    if (buddy) {
        label->setBuddy(buddy);
        // The label names its control, rather than the control's hint.
        buddy->setAccessibleName(Plain(caption));
    }
    return label;
}

QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *check = new QCheckBox(caption, parent);
    check->setAccessibleName(Plain(caption));
    return Named(check, name, hint);
}

QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *radio = new QRadioButton(caption, parent);
    radio->setAccessibleName(Plain(caption));
    return Named(radio, name, hint);
}

// The range and starting value come from the setting. A digits of 0 on a setting without a range
// is passed on as 6.
TSpinEdit *MakeSpin(QWidget *parent, const char *name, const char *setting, const QString &hint, int step, int digits)
{
    const TSetting &s = SettingOf(setting);
    auto *spin = new TSpinEdit(parent);
    spin->setRange(s.Min, s.Max);
    spin->setSingleStep(step);
    spin->setValue(s.Default().toInt());
    if (digits == 0 && !s.HasRange())
        digits = 6;
    spin->SetDigits(digits);
    return Named(spin, name, hint);
}

// The setting's default is read as the index of the selected item. A setting without Values leaves
// the list empty.
QComboBox *MakeList(QWidget *parent, const char *name, const char *setting, const QString &hint)
{
    const TSetting &s = SettingOf(setting);
    auto *list = new QComboBox(parent);
    list->setEditable(false);
    if (s.Values)
        list->addItems(s.Values());
    list->setCurrentIndex(s.Default().toInt());
    return Named(list, name, hint);
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &hint)
{
    return Named(new QLineEdit(parent), name, hint);
}

TButtonEdit *MakeFileBox(QWidget *parent, const char *name, const QString &hint)
{
    auto *box = Named(new TButtonEdit(parent), name, hint);
    // The browse button's tip falls back to "Browse" when no hint is given.
    box->Button()->setToolTip(hint.isEmpty() ? QStringLiteral("Browse") : hint);
    return box;
}

QPlainTextEdit *MakeMemo(QWidget *parent, const char *name, const QString &hint)
{
    auto *memo = Named(new QPlainTextEdit(parent), name, hint);
    // Tab moves on to the next control, as in any other box of the window.
    memo->setTabChangesFocus(true);
    return memo;
}

// With atLeast 16, a font 20 pixels high gives 20 and one 12 pixels high gives 16.
int IconSide(const QWidget *widget, int atLeast)
{
    // Pictures grow with the font, so a large font does not leave them tiny.
    return std::max(atLeast, widget->fontMetrics().height());
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                        const QString &icon)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(Plain(caption));
    if (!icon.isEmpty()) {
        button->setIcon(WindowIcon(icon));
        const int side = IconSide(button, 16);
        button->setIconSize(QSize(side, side));
    }
    return Named(button, name, hint);
}

TPictureButton *MakePictureButton(QWidget *parent, const char *name, const QString &hint, const QString &icon)
{
    auto *button = new TPictureButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(WindowIcon(icon));
    const int side = IconSide(button, 16);
    button->setIconSize(QSize(side, side));
    // The button has no caption, so the hint also serves as its accessible name.
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::StrongFocus);
    return Named(button, name, hint);
}

TColorSwatch *MakeSwatch(QWidget *parent, const char *name, const QString &hint)
{
    return Named(new TColorSwatch(parent), name, hint);
}

QGroupBox *MakeGroup(QWidget *parent, const QString &caption, const char *name)
{
    auto *group = new QGroupBox(caption, parent);
    group->setAccessibleName(Plain(caption));
    if (name)
        group->setObjectName(QLatin1String(name));
    return group;
}

// The check box takes the same caption as the group. The check pointer is optional and receives
// the box when given.
TCheckGroupBox *MakeCheckGroup(QWidget *parent, const char *groupName, const char *checkName, const QString &caption,
                               QCheckBox **check)
{
    QCheckBox *box = MakeCheck(parent, checkName, caption);
    auto *group = new TCheckGroupBox(caption, parent);
    group->setObjectName(QLatin1String(groupName));
    group->SetCheckComponent(box);
    if (check)
        *check = box;
    return group;
}

// Items are laid out in the given number of columns, and the setting's default is read as the
// checked item's index.
TRadioGroup *MakeRadioGroup(QWidget *parent, const char *name, const QString &caption, const char *setting, int columns)
{
    const TSetting &s = SettingOf(setting);
    auto *group = new TRadioGroup(caption, parent);
    group->setObjectName(QLatin1String(name));
    if (s.Values)
        group->SetItems(s.Values(), columns);
    group->SetItemIndex(s.Default().toInt());
    return group;
}

// Icons are SVG files in the resource tree, found by plain name, e.g. "open" gives
// ":/icons/open.svg".
QIcon WindowIcon(const QString &name)
{
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

// Copies the Active colours of six roles into the Disabled group, so a disabled widget keeps the
// text and background of an active one.
void KeepReadableWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::Highlight,
                                     QPalette::HighlightedText, QPalette::Base, QPalette::Window})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    widget->setPalette(palette);
}

namespace {

// Parented to the widget it watches, so it is deleted together with that widget. It sets the
// starting look at construction and changes it again on every change of enabled state.
class TDisabledFade : public QObject
{
public:
    explicit TDisabledFade(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
        Apply(widget);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            Apply(static_cast<QWidget *>(watched));
        // Returning false lets the enabled change reach the widget as usual.
        return false;
    }

private:
    // Enabling removes whatever graphics effect the widget has, even one not added here. Disabling
    // adds a 40% opacity effect only when no effect is present, so repeated disabling does not
    // replace or stack effects.
    static void Apply(QWidget *widget)
    {
        if (widget->isEnabled()) {
            widget->setGraphicsEffect(nullptr);
        } else if (!widget->graphicsEffect()) {
            auto *fade = new QGraphicsOpacityEffect(widget);
            fade->setOpacity(0.4);
            widget->setGraphicsEffect(fade);
        }
    }
};

} // namespace

void FadeWhenDisabled(QWidget *widget)
{
    new TDisabledFade(widget);
}

// ------------------------------------------------------------------- help

namespace {

const char kHelpTopic[] = "helpTopic";

} // namespace

// The topic is kept as a dynamic property, so any widget can carry one and its children inherit
// it.
void SetHelpTopic(QWidget *widget, int topic)
{
    widget->setProperty(kHelpTopic, topic);
}

// Walks from the widget up through its parents; the nearest widget carrying a topic decides, and
// 1000 is returned when none does.
int HelpTopicOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(kHelpTopic);
        if (topic.isValid())
            return topic.toInt();
    }
    return 1000;
}

// ------------------------------------------------------------- access keys

namespace {

// The access key of a caption ("Cl&ear" gives E), or a null character.
QChar KeyOf(const QString &text)
{
    // "&&" is a literal ampersand and is skipped, and a trailing '&' has no key after it, so "Save
    // && Exit" gives a null character.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

// A caption that has a key keeps it and reserves it. Otherwise a first pass looks only at letters
// or digits that start a word, and a second pass at any letter or digit. Keys are compared in
// upper case: with F taken, "File name" becomes "File &name". When every character is taken, the
// text is returned unchanged.
QString WithKey(const QString &text, QSet<QChar> &used)
{
    const QChar existing = KeyOf(text);
    if (!existing.isNull()) {
        used.insert(existing);
        return text;
    }
    for (const bool wordStartsOnly : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!c.isLetterOrNumber() || used.contains(c.toUpper()))
                continue;
            if (wordStartsOnly && i > 0 && text.at(i - 1).isLetterOrNumber())
                continue;
            used.insert(c.toUpper());
            return text.left(i) + u'&' + text.mid(i);
        }
    }
    return text;
}

// Collect does not search inside these widgets, so the contents of any scroll area, for example,
// get no keys.
bool IsLeafControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSlider *>(w);
}

// Tab widgets are gathered but not entered, because Assign handles their pages separately. A label
// counts only when it has a buddy and text, and a button only when it has text. Group box titles
// are not gathered, but the boxes' children are searched.
void Collect(QWidget *scope, QList<QTabWidget *> &tabs, QList<QWidget *> &captions)
{
    const QObjectList kids = scope->children();
    for (QObject *child : kids) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        if (auto *tab = qobject_cast<QTabWidget *>(w)) {
            tabs << tab;
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy() && !label->text().isEmpty())
                captions << w;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty())
                captions << w;
        }
        if (!IsLeafControl(w))
            Collect(w, tabs, captions);
    }
}

// Tab titles take keys first, then the captions in the order they were collected, then each tab
// page is handled. Used is passed by value, so every tab page starts from the keys of its
// enclosing scope, and separate pages of one tab widget may reuse the same key because only one
// page is visible at a time.
void Assign(QWidget *scope, QSet<QChar> used)
{
    QList<QTabWidget *> tabs;
    QList<QWidget *> captions;
    Collect(scope, tabs, captions);
    for (QTabWidget *tab : tabs) {
        for (int i = 0; i < tab->count(); ++i)
            tab->setTabText(i, WithKey(tab->tabText(i), used));
    }
    for (QWidget *w : captions) {
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(WithKey(label->text(), used));
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(WithKey(button->text(), used));
    }
    for (QTabWidget *tab : tabs) {
        for (int i = 0; i < tab->count(); ++i)
            Assign(tab->widget(i), used);
    }
}

} // namespace

// Reserved characters, such as those already taken elsewhere in the window, are upper-cased so
// they are never given out here.
void AssignAccessKeys(QWidget *page, const QString &reserved)
{
    QSet<QChar> used;
    for (QChar c : reserved)
        used.insert(c.toUpper());
    Assign(page, used);
}
