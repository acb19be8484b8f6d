/*
 * Keeps the settings pages consistent with themselves. Some controls are enabled or disabled by
 * other controls or by project values, some captions follow values, and a few choices imply
 * others. ConnectRules wires these reactions once. ApplyEnablingRules, ApplyInternalImages and the
 * Show methods are called when a whole project is written into the controls, so the pages match it
 * without any user action.
 */
#include "app/bindings/SettingBindings.h"

#include "app/dialogs/Dialogs.h"
#include "controls/ButtonEdit.h"
#include "controls/CheckGroupBox.h"
#include "controls/ColorSwatch.h"
#include "imaging/WatermarkText.h"
#include "project/FontStyles.h"
#include "project/ProjectDocument.h"
#include "project/Texts.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <span>

namespace {

// Image pages have a gallery link that thumbnail pages lack, so UpdateNavigation picks one of
// these two lists by page kind.
const char *const kImageNavigation[] = {"First", "Previous", "Gallery", "Next", "Last"};
const char *const kThumbNavigation[] = {"First", "Previous", "Next", "Last"};

// A control's object name made of parts ("im" + "First" + "Text").
QByteArray NameOf(const char *prefix, const char *key, const char *suffix = "")
{
    // Example: NameOf("th", "Next", "File") gives "thNextFile".
    return QByteArray(prefix).append(key).append(suffix);
}

// Gives a new caption the access key the old one had, on the same letter
// when the new caption has it.
QString WithAccessKeyOf(const QString &oldCaption, const QString &newCaption)
{
    // Example: the old caption "&Transparency Level (50 %):" has T after the ampersand, and T is
    // found at 0 in "Transparency Level (60 %):", giving "&Transparency Level (60 %):". The new
    // caption comes back unchanged when there is no ampersand, when the ampersand ends the old
    // caption, or when the new caption lacks the letter.
    const qsizetype amp = oldCaption.indexOf(u'&');
    if (amp < 0 || amp + 1 >= oldCaption.size())
        return newCaption;
    // Case-insensitive, and only the first occurrence of the letter is used.
    const qsizetype at = newCaption.indexOf(oldCaption.at(amp + 1), 0, Qt::CaseInsensitive);
    if (at < 0)
        return newCaption;
    return newCaption.left(at) + u'&' + newCaption.mid(at);
}

// Underlines the hover colour's label while the mouse is over it, as a
// link under the mouse shows in a browser.
class THoverUnderline : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only the underline of the watched widget's font changes, on Enter and Leave. Returning the
    // base result lets the label handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            // The filter is installed only on HoverLabel, a QWidget, so the cast holds.
            auto *label = static_cast<QWidget *>(watched);
            QFont font = label->font();
            font.setUnderline(event->type() == QEvent::Enter);
            label->setFont(font);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Must run after every row is bound. Qt calls slots in connection order, so a rule that reads
// fDocument.Project() sees the value the row's handler has just stored.
void TSettingBindings::ConnectRules()
{
    connect(Control<QAbstractButton>("TableAutoWidth"), &QAbstractButton::toggled, this,
            &TSettingBindings::UpdateTableWidth);
    for (const char *name : {"iUseServerPath", "thUseServerPath"})
        connect(Control<QAbstractButton>(name), &QAbstractButton::toggled, this, &TSettingBindings::UpdateServerPaths);

    // Enabling the watermark group enables everything in it; the offsets
    // then follow the position again, the picture box and the track bar
    // their own check boxes.
    auto *watermark = Control<TCheckGroupBox>("AddWatermarkGroupBox");
    connect(watermark, &TCheckGroupBox::enabledSet, this, [this](bool enabled) {
        if (enabled) {
            UpdateWatermarkOffsets();
            UpdateWatermarkKind();
        }
    });
    // A position click is also passed to the group box's Update; the WMPosition setting itself is
    // stored by its ButtonGroup binding on the same signal.
    connect(Control<QButtonGroup>("WMPositionButtons"), &QButtonGroup::idClicked, watermark, &TCheckGroupBox::Update);
    for (const char *name : {"WMTextRadio", "WMImageRadio", "WMTransparent"})
        connect(Control<QAbstractButton>(name), &QAbstractButton::toggled, this,
                &TSettingBindings::UpdateWatermarkKind);
    // The check box caption shows the slider's level while it moves.
    connect(Control<QAbstractSlider>("WMTransparentLevel"), &QAbstractSlider::valueChanged, this,
            &TSettingBindings::ShowTransparencyCaption);

    connect(Control<TCheckGroupBox>("MediaPlayerCheckGroupBox"), &TCheckGroupBox::enabledSet, this,
            [this](bool enabled) {
                if (enabled)
                    UpdateMediaPlayer();
            });
    for (const char *name : {"imEmbedWMP", "imEmbedCustomMedia"})
        connect(Control<QAbstractButton>(name), &QAbstractButton::toggled, this, &TSettingBindings::UpdateMediaPlayer);

    // Runs once with images true, using prefix "im", and once with false, using "th".
    for (const bool images : {true, false}) {
        const char *prefix = images ? "im" : "th";
        for (const char *name : {"TextLinksRadio", "ImageLinksRadio", "InternalImages"})
            connect(Control<QAbstractButton>(NameOf(prefix, name).constData()), &QAbstractButton::toggled, this,
                    [this, images] { UpdateNavigation(images); });
        // Choosing the internal pictures chooses picture links (the
        // write-back applies the same through ApplyInternalImages).
        auto *imageLinks = Control<QAbstractButton>(NameOf(prefix, "ImageLinksRadio").constData());
        // clicked, unlike toggled, is not emitted by setChecked. Showing a project therefore never
        // comes through here, which is why ApplyInternalImages exists.
        connect(Control<QAbstractButton>(NameOf(prefix, "InternalImages").constData()), &QAbstractButton::clicked,
                imageLinks, [imageLinks] { imageLinks->setChecked(true); });
    }

    auto *background = Control<QLineEdit>("BackgroundImage");
    // Any background text, typed or chosen, disables the drop shadow check box.
    connect(background, &QLineEdit::textChanged, this, &TSettingBindings::UpdateDropShadow);
    connect(Control<QLineEdit>("IndexFile"), &QLineEdit::editingFinished, this, &TSettingBindings::IndexFileEdited);

    // The filter is a child of this object, so it lives exactly as long as the bindings.
    Control<QWidget>("HoverLabel")->installEventFilter(new THoverUnderline(this));
}

// Applies every enabling rule at once, for when controls were set from a project. Each rule reads
// only control or project values, never enabled states, and each one sets a different set of
// controls, so the order of the calls does not matter.
void TSettingBindings::ApplyEnablingRules()
{
    UpdateTableWidth();
    UpdateServerPaths();
    UpdateWatermarkOffsets();
    UpdateWatermarkKind();
    UpdateMediaPlayer();
    UpdateNavigation(true);
    UpdateNavigation(false);
    UpdateDropShadow();
}

void TSettingBindings::ApplyInternalImages()
{
    // Checking the box from the project is a change of the box, and its
    // rule chooses picture links. The rule is applied from the project's
    // own value rather than from the box's change, so a project opens the
    // same whichever project the window showed before.
    const TProject &p = fDocument.Project();
    for (const bool images : {true, false}) {
        // Only a true value acts; a false one leaves the link radios as their own rows showed
        // them.
        if (images ? p.imInternalImages : p.thInternalImages)
            Control<QAbstractButton>(NameOf(images ? "im" : "th", "ImageLinksRadio").constData())->setChecked(true);
    }
}

void TSettingBindings::UpdateTableWidth()
{
    // With auto width off, both unit radios and both width boxes are enabled together; with it on,
    // all four are disabled.
    const bool manual = !Control<QAbstractButton>("TableAutoWidth")->isChecked();
    for (const char *name : {"PixelsRadio", "PercentsRadio", "TableWidthPx", "TableWidthPer"})
        Control(name)->setEnabled(manual);
}

void TSettingBindings::UpdateServerPaths()
{
    Control("iServerPath")->setEnabled(Control<QAbstractButton>("iUseServerPath")->isChecked());
    Control("thServerPath")->setEnabled(Control<QAbstractButton>("thUseServerPath")->isChecked());
}

// Reads the stored position, not the buttons, so a project's position applies even before any
// click.
void TSettingBindings::UpdateWatermarkOffsets()
{
    bool x = true, y = true;
    // Example: tpTop disables the X offset and keeps Y, tpLeft does the reverse, tpMiddle disables
    // both and a corner keeps both.
    switch (fDocument.Project().WMPosition) {
    case tpBottom:
    case tpTop:
        x = false;
        break;
    case tpLeft:
    case tpRight:
        y = false;
        break;
    case tpMiddle:
        x = y = false;
        break;
    case tpBottomLeft:
    case tpBottomRight:
    case tpTopLeft:
    case tpTopRight:
        break;
    default:
        // A position no button stands for changes nothing.
        return;
    }
    Control("WMOffsetX")->setEnabled(x);
    Control("WMOffsetY")->setEnabled(y);
}

void TSettingBindings::UpdateWatermarkKind()
{
    // The picture box follows the image radio, and the level slider follows the transparency check
    // box.
    Control("WMImageFileEdit")->setEnabled(Control<QAbstractButton>("WMImageRadio")->isChecked());
    Control("WMTransparentLevel")->setEnabled(Control<QAbstractButton>("WMTransparent")->isChecked());
}

void TSettingBindings::UpdateMediaPlayer()
{
    // Only the custom media radio enables the custom code box; checking its partner disables it.
    Control("CustomMediaPlayerMemo")->setEnabled(Control<QAbstractButton>("imEmbedCustomMedia")->isChecked());
}

// Reads the project, not the radios, so it depends on the link radios' bindings having stored
// first. Text boxes follow text links, and picture boxes need picture links without internal
// images. Example: picture links with internal images off enables the File boxes and the internal
// images box and disables the Text boxes.
void TSettingBindings::UpdateNavigation(bool images)
{
    const TProject &p = fDocument.Project();
    const bool textLinks = images ? p.imTextLinks : p.thTextLinks;
    const bool internal = images ? p.imInternalImages : p.thInternalImages;
    const char *prefix = images ? "im" : "th";
    const auto keys =
        images ? std::span<const char *const>(kImageNavigation) : std::span<const char *const>(kThumbNavigation);
    for (const char *key : keys) {
        Control(NameOf(prefix, key, "Text").constData())->setEnabled(textLinks);
        Control(NameOf(prefix, key, "File").constData())->setEnabled(!textLinks && !internal);
    }
    // Internal images are offered only with picture links.
    Control(NameOf(prefix, "InternalImages").constData())->setEnabled(!textLinks);
}

void TSettingBindings::UpdateDropShadow()
{
    // Drop shadow is offered only while the background picture box is blank.
    Control("DropShadowCheck")->setEnabled(IsBlank(Control<QLineEdit>("BackgroundImage")->text()));
}

void TSettingBindings::ShowTransparencyCaption()
{
    auto *check = Control<QAbstractButton>("WMTransparent");
    const int level = Control<QAbstractSlider>("WMTransparentLevel")->value();
    // Example: level 40 gives "Transparency Level (40 %):", with the access key letter taken from
    // the current caption.
    check->setText(WithAccessKeyOf(check->text(), QStringLiteral("Transparency Level (%1 %):").arg(level)));
}

void TSettingBindings::ShowAlignmentTexts()
{
    const TProject &p = fDocument.Project();
    // Shows the project's alignment values in quotes, as stored.
    Control<QLabel>("HAlign")->setText(QStringLiteral("Horizontal alignment - \"%1\"").arg(p.TableHAlign));
    Control<QLabel>("VAlign")->setText(QStringLiteral("Vertical alignment - \"%1\"").arg(p.TableVAlign));
}

void TSettingBindings::IndexFileEdited()
{
    // The Text binding has already tried to store the blank text while it was typed. Store leaves
    // a refused value unstored, so the project still holds the last accepted name to put back.
    auto *edit = Control<QLineEdit>("IndexFile");
    if (!IsBlank(edit->text()))
        return;
    // The name stays what it was; the box shows it again.
    edit->setText(fDocument.Project().IndexFile);
    fDialogs.ShowError(QStringLiteral("Index file name cannot be left blank!"));
}

// Shows the watermark font on its button: the caption is drawn in the resolved face, and the
// tooltip and accessible description give name, size and styles. DrawnFontFamily gives the family
// the watermark will really use. When that differs from the stored name, ignoring case, the
// tooltip adds a line naming both.
void TSettingBindings::ShowWatermarkFont()
{
    const TProject &p = fDocument.Project();
    const TFontStyles style = StyleCodeToSet(p.WMFontStyle);
    const QString drawn =
        DrawnFontFamily({p.WMFontName, p.WMFontSize, style.Bold, style.Italic, style.Underline, style.StrikeOut});
    auto *button = Control<QPushButton>("WMFontButton");
    // The caption is drawn in the face the watermark will be drawn in.
    QFont face = fPages.font();
    // An empty drawn family keeps the pages' own family on the button.
    if (!drawn.isEmpty())
        face.setFamily(drawn);
    face.setBold(style.Bold);
    face.setItalic(style.Italic);
    face.setUnderline(style.Underline);
    face.setStrikeOut(style.StrikeOut);
    button->setFont(face);

    QStringList styles;
    if (style.Bold)
        styles << QStringLiteral("Bold");
    if (style.Italic)
        styles << QStringLiteral("Italic");
    if (style.Underline)
        styles << QStringLiteral("Underline");
    if (style.StrikeOut)
        styles << QStringLiteral("Strike-out");
    // Example: Sans at 24 points, bold and italic, gives "Watermark font: Sans, 24 pt, Bold,
    // Italic".
    QString text = QStringLiteral("Watermark font: %1, %2 pt").arg(p.WMFontName).arg(p.WMFontSize);
    if (!styles.isEmpty())
        text += QStringLiteral(", ") + styles.join(QStringLiteral(", "));
    if (!drawn.isEmpty() && drawn.compare(p.WMFontName, Qt::CaseInsensitive) != 0)
        text += QStringLiteral("\n%1 is not installed: the watermark is drawn in %2.").arg(p.WMFontName, drawn);
    button->setToolTip(text);
    // The accessible description repeats the tooltip, so the same text reaches screen readers.
    button->setAccessibleDescription(text);
}
