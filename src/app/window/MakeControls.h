#pragma once

#include <QIcon>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TButtonEdit;
class TCheckGroupBox;
class TColorSwatch;
class TPictureButton;
class TRadioGroup;
class TSpinEdit;
struct TSetting;

// How the pages make their controls. Every control gets its object name
// (the name its setting binding and the tests find it by), its caption, its
// hint as tooltip, an accessible name, and, for spin edits and lists, the
// range or the values of its setting from the settings table. Each control
// is created as a child of its parent at once, so the tab order follows the
// order in which a page makes them.

// A label; with a buddy, the label names it (accessible name, access key).
QLabel *MakeLabel(QWidget *parent, const QString &caption, QWidget *buddy = nullptr);
QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString());
QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString());
// Range of the setting; step is the arrows' increment; digits sizes the edit
// (0: for its range).
TSpinEdit *MakeSpin(QWidget *parent, const char *name, const char *setting, const QString &hint, int step = 1,
                    int digits = 0);
// A drop-down list (selection only) holding the setting's value names.
QComboBox *MakeList(QWidget *parent, const char *name, const char *setting, const QString &hint);
QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &hint = QString());
TButtonEdit *MakeFileBox(QWidget *parent, const char *name, const QString &hint = QString());
QPlainTextEdit *MakeMemo(QWidget *parent, const char *name, const QString &hint = QString());
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString(),
                        const QString &icon = QString());
// A picture button without caption, named by its hint.
TPictureButton *MakePictureButton(QWidget *parent, const char *name, const QString &hint, const QString &icon);
TColorSwatch *MakeSwatch(QWidget *parent, const char *name, const QString &hint);
QGroupBox *MakeGroup(QWidget *parent, const QString &caption, const char *name = nullptr);
// A check group with its check box (made first, so it comes first in the
// tab order). Call Update() on the group once its controls are made.
TCheckGroupBox *MakeCheckGroup(QWidget *parent, const char *groupName, const char *checkName, const QString &caption,
                               QCheckBox **check = nullptr);
TRadioGroup *MakeRadioGroup(QWidget *parent, const char *name, const QString &caption, const char *setting,
                            int columns);

// The settings table's row of a setting every page names; a missing one
// is a programming error caught by the tests.
const TSetting &SettingOf(const char *name);

// ":/icons/NAME.svg".
QIcon WindowIcon(const QString &name);
// The side of a picture beside text in the widget's font: its font's
// height, at least atLeast.
int IconSide(const QWidget *widget, int atLeast);

// Keeps a widget as readable while the window is disabled as when it is
// enabled: the progress of a build, which runs with the window disabled.
void KeepReadableWhenDisabled(QWidget *widget);

// Fades a widget while it is disabled, for controls the style draws alike
// in both states (a slider under Fusion).
void FadeWhenDisabled(QWidget *widget);

// Help topics: each page carries its topic number, and a control the topic
// of the nearest page around it.
void SetHelpTopic(QWidget *widget, int topic);
int HelpTopicOf(const QWidget *widget);

// Gives the captions of a page access keys (Alt + a letter) where they have
// none: tab titles first, then labels with a buddy and buttons in the order
// they were made, the first free letter of a word preferred. Letters of
// reserved (the menu bar's) and those already taken are not used; each tab
// of a tab widget starts from what its tab bar took.
void AssignAccessKeys(QWidget *page, const QString &reserved);
