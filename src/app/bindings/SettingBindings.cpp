/*
 * Binds each settings-page control to one project setting through a fixed table and moves values
 * both ways. Bind connects each control's change signal to Store, which turns the control's state
 * into the setting's text form and writes it into the document. WriteProjectToControls shows a
 * whole project with Show, applies the rules, then lets Correct store back values the controls
 * could not show as stored. Changes made elsewhere reach the controls through the document's
 * settingChanged signal, and fStoring keeps the control being stored from being rewritten by its
 * own change. A control or setting named in the table but not found stops the program when the
 * object is built.
 */
#include "app/bindings/SettingBindings.h"

#include "controls/CheckGroupBox.h"
#include "controls/ColorSwatch.h"
#include "controls/RadioGroup.h"
#include "project/Colours.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSettings.h"
#include "project/Texts.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <utility>

namespace {

using C = TConversion;

// In the order of the write-back: target folder and background image;
// images; watermark; image pages; thumbnails; thumbnail page navigation;
// table; margins; colours; alignment; navigation positions and widths;
// titles; META tags; lists; header and footer; output; build.
const TSettingBinding kBindings[] = {
    {"TargetDirEdit", "TargetDir", C::Text},
    {"BackgroundImage", "Background", C::Text},

    {"ResizeImgChk", "ResizeImages", C::Check},
    {"ImgWidthSpinEdit", "ImageWidth", C::Number},
    {"ImgHeightSpinEdit", "ImageHeight", C::Number},
    {"KeepImgAspectChk", "KeepImagesAspect", C::Check},
    {"NeverEnlarge", "NeverEnlarge", C::Check},
    {"JPEGQualitySpinEdit", "JPEGQuality", C::Number},
    {"ImgResizeMethod", "ImageResizeMethod", C::Index},
    {"imRedEyeRemoval", "imRedEyeRemoval", C::Check},
    {"ProgressiveImg", "ProgressiveImage", C::Check},
    {"imUseMaxFIleSize", "imUseMaxFileSize", C::Check},
    {"imMaxFileSize", "imMaxFileSize", C::Number},
    {"imImageFrames", "imImageFrames", C::Check},
    {"thImageFrames", "thImageFrames", C::Check},
    {"AddWatermark", "AddWatermark", C::Check},

    {"WMPositionButtons", "WMPosition", C::ButtonGroup},
    {"WMOffsetX", "WMOffsetX", C::Number},
    {"WMOffsetY", "WMOffsetY", C::Number},
    {"WMBackColor", "WMBackColor", C::Colour},
    {"WMTextRadio", "WMType", C::RadioValue, "0"},
    {"WMImageRadio", "WMType", C::RadioValue, "1"},
    {"WMTextEdit", "WMText", C::Text},
    {"WMImageFileEdit", "WMImageFile", C::Text},
    {"WMAddDropShadow", "WMAddDropShadow", C::Check},
    {"WMTransparentBack", "WMTransparentBack", C::Check},
    {"WMTransparent", "WMTransparent", C::Check},
    {"WMTransparentLevel", "WMTransparentLevel", C::Number},
    {"WMRandomPos", "WMRandomPos", C::Check},
    {"WMFontColor", "WMFontColor", C::Colour},

    {"imSlideshow", "imSlideShow", C::Check},
    {"imSlideTime", "imSlideTime", C::Number},
    {"imTransition", "imTransition", C::Index},
    {"imTransitionTime", "imTransitionTime", C::Number},
    {"imLinkImages", "imLinkImages", C::Check},
    {"imEmbedMediaPlayer", "imEmbedMediaPlayer", C::Check},
    {"imEmbedWMP", "imEmbedWMP", C::RadioValue, "-1"},
    {"imEmbedCustomMedia", "imEmbedWMP", C::RadioValue, "0"},
    {"CustomMediaPlayerMemo", "imCustomMediaCode", C::Text},
    {"imCopyVideoFiles", "imCopyVideoFiles", C::Check},
    {"KeyboardPaging", "KeyboardPaging", C::Check},
    {"imLinkImagesMovie", "imLinkImagesMovie", C::Check},
    {"imShowDescription", "imShowDescription", C::Check},
    {"imShowLongDescription", "imShowLongDescription", C::Check},
    {"imLinkServerPath", "imLinkServerPath", C::Text},
    {"imLinkExt", "imLinkExt", C::Text},
    {"imTextLinksRadio", "imTextLinks", C::RadioValue, "-1"},
    {"imImageLinksRadio", "imTextLinks", C::RadioValue, "0"},
    {"imInternalImages", "imInternalImages", C::Check},
    {"imFirstText", "imFirstText", C::Text},
    {"imPreviousText", "imPreviousText", C::Text},
    {"imGalleryText", "imGalleryText", C::Text},
    {"imNextText", "imNextText", C::Text},
    {"imLastText", "imLastText", C::Text},
    {"imFirstFile", "imFirstFile", C::Text},
    {"imPreviousFile", "imPreviousFile", C::Text},
    {"imGalleryFile", "imGalleryFile", C::Text},
    {"imNextFile", "imNextFile", C::Text},
    {"imLastFile", "imLastFile", C::Text},

    {"ThumbWidthSpinEdit", "ThumbWidth", C::Number},
    {"ThumbHeightSpinEdit", "ThumbHeight", C::Number},
    {"KeepThumbAspectChk", "KeepThumbAspect", C::Check},
    {"ThumbQualitySpinEdit", "ThumbQuality", C::Number},
    {"ThumbResizeMethod", "ThumbResizeMethod", C::Index},
    {"ProgressiveThumb", "ThumbProgressive", C::Check},
    {"ThumbDescription", "ThumbDescription", C::Index},
    {"ThumbALT", "ThumbALT", C::Index},
    {"DropShadowCheck", "DropShadow", C::Check},
    {"DropShadowColor", "DropShadowColor", C::Colour},
    {"DropShadowSize", "DropShadowSize", C::Number},
    {"DropShadowX", "DropShadowX", C::Number},
    {"DropShadowY", "DropShadowY", C::Number},

    {"thTextLinksRadio", "thTextLinks", C::RadioValue, "-1"},
    {"thImageLinksRadio", "thTextLinks", C::RadioValue, "0"},
    {"thInternalImages", "thInternalImages", C::Check},
    {"thFirstText", "thFirstText", C::Text},
    {"thPageText", "thPageText", C::Text},
    {"thPreviousText", "thPreviousText", C::Text},
    {"thNextText", "thNextText", C::Text},
    {"thLastText", "thLastText", C::Text},
    {"thFirstFile", "thFirstFile", C::Text},
    {"thPreviousFile", "thPreviousFile", C::Text},
    {"thNextFile", "thNextFile", C::Text},
    {"thLastFile", "thLastFile", C::Text},
    {"thJumpToText", "thJumpToText", C::Text},
    {"thLinkToImages", "thLinkToImages", C::Check},
    {"thLinkToVideos", "thLinkToVideos", C::Check},

    {"TableAutoWidth", "TableAutoWidth", C::Check},
    {"PixelsRadio", "PixelsRadio", C::Check},
    {"PercentsRadio", "PercentsRadio", C::Check},
    {"TableWidthPx", "TableWidthPx", C::Number},
    {"TableWidthPer", "TableWidthPer", C::Number},
    {"TableBorder", "TableBorder", C::Number},
    {"TableCols", "TableCols", C::Number},
    {"TableRows", "TableRows", C::Number},
    {"CellSpacing", "Cellspacing", C::Number},
    {"CellPadding", "Cellpadding", C::Number},
    {"NavFontSize", "NavFontSize", C::Number},
    {"JumpMenu", "JumpMenu", C::Check},
    {"ShowTableCaption", "ShowTableCaption", C::Check},

    {"MarginLeft", "MarginLeft", C::Number},
    {"MarginRight", "MarginRight", C::Number},
    {"MarginTop", "MarginTop", C::Number},
    {"MarginBottom", "MarginBottom", C::Number},

    {"BorderColorPanel", "BorderColor", C::Colour},
    {"TableHeaderPanel", "TableHeaderBackColor", C::Colour},
    {"TableHeaderText", "TableHeaderTextColor", C::Colour},
    {"LinkLabel", "LinkColor", C::Colour},
    {"ActiveLinkLabel", "ActiveLinkColor", C::Colour},
    {"VisitedLinkLabel", "VisitedLinkColor", C::Colour},
    {"HoverLabel", "HoverColor", C::Colour},
    {"BackPanel", "BackColor", C::Colour},
    {"TextLabel", "TextColor", C::Colour},

    {"AlignmentButtons", "TableAlignment", C::ButtonGroup},

    {"DisableRightMouse", "DisableRightMouse", C::Check},
    {"FitPages", "FitPages", C::Check},
    {"ModernImages", "ModernImages", C::Check},
    {"thTopNavRadioButton", "thNavPos", C::RadioValue, "0"},
    {"thBottomNavRadioButton", "thNavPos", C::RadioValue, "1"},
    {"thBothNavRadioButton", "thNavPos", C::RadioValue, "2"},
    {"imTopNavRadioButton", "imNavPos", C::RadioValue, "0"},
    {"imBottomNavRadioButton", "imNavPos", C::RadioValue, "1"},
    {"imBothNavRadioButton", "imNavPos", C::RadioValue, "2"},
    {"thNavCellWidth", "thNavCellWidth", C::Number},
    {"imNavCellWidth", "imNavCellWidth", C::Number},

    {"DocTitle", "DocTitle", C::Text},
    {"TopTitle", "TopTitle", C::Text},
    {"TopTitleSize", "TopTitleSize", C::Index},
    {"BottomTitle", "BottomTitle", C::Text},
    {"BottomTitleSize", "BottomTitleSize", C::Index},
    {"BottomLinkEdit", "BottomTitleLink", C::Text},

    {"METATitle", "METATitle", C::Text},
    {"METAAbstract", "METAAbstract", C::Text},
    {"METADescription", "METADescription", C::Text},
    {"METAKeywords", "METAKeywords", C::Text},
    {"METAAuthor", "METAAuthor", C::Text},
    {"METAOwner", "METAOwner", C::Text},

    {"EncodingList", "Encoding", C::Index},
    {"FontFamilyList", "FontFamily", C::Index},
    {"LinksTarget", "LinksTarget", C::Index},

    {"AddPageHeader", "AddPageHeader", C::Check},
    {"AddPageFooter", "AddPageFooter", C::Check},
    {"AddThumbHeader", "AddThumbHeader", C::Check},
    {"AddImageHeader", "AddImageHeader", C::Check},
    {"AddThumbFooter", "AddThumbFooter", C::Check},
    {"AddImageFooter", "AddImageFooter", C::Check},
    {"PageHeader", "PageHeader", C::Text},
    {"PageFooter", "PageFooter", C::Text},

    {"HTMLExt", "HTMLExt", C::Text},
    {"IndexFile", "IndexFile", C::Text},
    {"iFolder", "iFolder", C::Text},
    {"iPrefix", "iPrefix", C::Text},
    {"iSuffix", "iSuffix", C::Text},
    {"iRenameIndex", "iRenameIndex", C::Index},
    {"iStartNumber", "iStartNumber", C::Number},
    {"iServerPath", "iServerPath", C::Text},
    {"iUseServerPath", "iUseServerPath", C::Check},
    {"RemoveEXIF", "RemoveEXIF", C::Check},
    {"RemoveGPS", "RemoveGPS", C::Check},
    {"thFolder", "thFolder", C::Text},
    {"thPrefix", "thPrefix", C::Text},
    {"thSuffix", "thSuffix", C::Text},
    {"thRenameIndex", "thRenameIndex", C::Index},
    {"thStartNumber", "thStartNumber", C::Number},
    {"thServerPath", "thServerPath", C::Text},
    {"thUseServerPath", "thUseServerPath", C::Check},

    {"OverwriteImgRadio", "OverwriteImages", C::ItemIndex},
    {"ShowWhenReady", "ShowWhenReady", C::Check},
    {"MemoryLimitSpinEdit", "MemoryLimit", C::Number},
    {"HTMLFilesEncoding", "HTMLFilesEncoding", C::Index},
};

// Uses the layout that FromQColor builds: red in the low byte, then green, then blue. Example:
// RGB(1, 2, 3) is 0x030201. Alpha is not kept either way.
QColor ToQColor(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

TColor FromQColor(const QColor &c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// An invalid QColor comes back for any widget that is neither a click label nor a swatch.
QColor ColourOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const TClickLabel *>(w))
        return label->TextColor();
    if (auto *swatch = qobject_cast<const TColorSwatch *>(w))
        return swatch->Color();
    return QColor();
}

// Does nothing for any other kind of widget.
void SetColourOf(QWidget *w, const QColor &colour)
{
    if (auto *label = qobject_cast<TClickLabel *>(w))
        label->SetTextColor(colour);
    else if (auto *swatch = qobject_cast<TColorSwatch *>(w))
        swatch->SetColor(colour);
}

// Empty for any control that is neither a line edit nor a plain text edit.
QString TextOf(const QObject *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    return QString();
}

// QSpinBox is not a QAbstractSlider, so it is tested separately; any other control gives 0.
int NumberOf(const QObject *control)
{
    if (auto *spin = qobject_cast<const QSpinBox *>(control))
        return spin->value();
    if (auto *slider = qobject_cast<const QAbstractSlider *>(control))
        return slider->value();
    return 0;
}

// The stored form of a text as a control holds it.
QString StoredText(const TSetting &setting, const QString &text)
{
    // Settings flagged sfScrambled are stored in the form EncBottomTitle gives; others are stored
    // as typed.
    return setting.Flags & sfScrambled ? EncBottomTitle(text) : text;
}

} // namespace

// A view of the static table. Row addresses stay valid for the program's life, which fStoring and
// the handlers capturing rows rely on.
std::span<const TSettingBinding> SettingBindings()
{
    return kBindings;
}

QObject *TSettingBindings::FindControl(const char *name) const
{
    // findChild searches all descendants of the pages by object name and returns nullptr when
    // there is no match.
    return fPages.findChild<QObject *>(QLatin1String(name));
}

TSettingBindings::TSettingBindings(QWidget &pages, const TPageContext &context, std::function<TPreviewSource()> picture,
                                   QObject *parent)
    : QObject(parent)
    , fPages(pages)
    , fContext(context)
    , fDocument(context.Document)
    , fDialogs(context.Dialogs)
    , fPicture(std::move(picture))
{
    for (const TSettingBinding &row : kBindings)
        Bind(row);
    // The rules run after the rows' own handlers, which are connected first.
    ConnectRules();
    ConnectDialogs();
    // Every setting change in the document, including the ones Store makes, reaches
    // SettingChanged.
    connect(&fDocument, &TProjectDocument::settingChanged, this, &TSettingBindings::SettingChanged);
}

// Connects, for each kind of conversion, the signal that reports a change of the control, and
// every handler calls Store with the row. The row lives in the static table, so capturing it by
// reference stays valid.
void TSettingBindings::Bind(const TSettingBinding &row)
{
    QObject *control = Control<QObject>(row.Control);
    if (!control || !FindSetting(QLatin1String(row.Setting)))
        qFatal("no control %s or setting %s", row.Control, row.Setting);
    auto store = [this, &row] { Store(row); };
    switch (row.Conversion) {
    case C::Check: {
        // Only the first check group whose own box is this button is used; a plain check box uses
        // toggled.
        auto *button = static_cast<QAbstractButton *>(control);
        // A check group's box is stored after the group has applied it to
        // its contents.
        const QList<TCheckGroupBox *> groups = fPages.findChildren<TCheckGroupBox *>();
        for (TCheckGroupBox *group : groups) {
            if (group->CheckComponent() == button) {
                connect(group, &TCheckGroupBox::checkToggled, this, store);
                return;
            }
        }
        connect(button, &QAbstractButton::toggled, this, store);
        return;
    }
    case C::Number:
        // Spin boxes use their own signal; any other Number control is taken to be a slider.
        if (auto *spin = qobject_cast<QSpinBox *>(control))
            connect(spin, &QSpinBox::valueChanged, this, store);
        else
            connect(static_cast<QAbstractSlider *>(control), &QAbstractSlider::valueChanged, this, store);
        return;
    case C::Index:
        // The user's choice only: a selection made from code runs no rule.
        connect(static_cast<QComboBox *>(control), &QComboBox::activated, this, store);
        return;
    case C::Text:
        // textChanged fires for setText as well as typing, so showing a value also stores it
        // through this row.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            connect(edit, &QLineEdit::textChanged, this, store);
        else
            connect(static_cast<QPlainTextEdit *>(control), &QPlainTextEdit::textChanged, this, store);
        return;
    case C::Colour:
        // Through the colour dialog (BindingDialogs.cpp).
        return;
    case C::RadioValue:
        // Only the radio that becomes checked stores its fixed Value. Its partner's toggle to
        // unchecked is ignored, so one click stores once.
        connect(static_cast<QAbstractButton *>(control), &QAbstractButton::toggled, this, [store](bool checked) {
            if (checked)
                store();
        });
        return;
    case C::ItemIndex:
        connect(static_cast<TRadioGroup *>(control), &TRadioGroup::itemIndexChanged, this, store);
        return;
    case C::ButtonGroup:
        // A click only: pressing a button from code runs no rule.
        connect(static_cast<QButtonGroup *>(control), &QButtonGroup::idClicked, this, store);
        return;
    }
}

// Turns the control's state into the setting's text form by conversion kind, then hands it to the
// document. Examples: a checked box gives BoolToStr(true), a Number control gives its value, and a
// RadioValue row gives its fixed Value, such as "1" for WMImageRadio.
void TSettingBindings::Store(const TSettingBinding &row)
{
    // Bind has already stopped the program for a row whose setting is missing, so this dereference
    // has a setting behind it for every table row.
    const TSetting &setting = *FindSetting(QLatin1String(row.Setting));
    const QObject *control = Control<QObject>(row.Control);
    QString value;
    switch (row.Conversion) {
    case C::Check:
        value = BoolToStr(static_cast<const QAbstractButton *>(control)->isChecked());
        break;
    case C::Number:
        value = QString::number(NumberOf(control));
        break;
    case C::Index: {
        const int index = static_cast<const QComboBox *>(control)->currentIndex();
        // A combo with no selection reports -1, which is stored as "0".
        value = QString::number(std::max(index, 0));
        break;
    }
    case C::Text:
        value = StoredText(setting, TextOf(control));
        break;
    case C::Colour:
        value = ColorToHtml(FromQColor(ColourOf(static_cast<const QWidget *>(control))));
        break;
    case C::RadioValue:
        value = QLatin1String(row.Value);
        break;
    case C::ItemIndex: {
        const int index = static_cast<const TRadioGroup *>(control)->ItemIndex();
        // No item selected (a value no item stands for) leaves the setting.
        if (index < 0)
            return;
        value = QString::number(index);
        break;
    }
    case C::ButtonGroup:
        // checkedId() is -1 when no button is down, and that is stored as "-1".
        value = QString::number(static_cast<const QButtonGroup *>(control)->checkedId());
        break;
    }
    // The control keeps what the user typed; only the other controls of the
    // setting are shown the stored value.
    const TSettingBinding *outer = std::exchange(fStoring, &row);
    // fStoring is put back on both paths. It is saved, not cleared, so a Store reached from inside
    // this SetValue, through settingChanged showing another row, restores the outer row when it
    // returns.
    try {
        fDocument.SetValue(setting, value);
        fStoring = outer;
    } catch (const EConvertError &) {
        fStoring = outer;
        // A value the settings table refuses (a blank index file name, an
        // empty extension) is not stored; the previous one stays.
    }
}

// Writes the document's current value for the row's setting into its control. How an unreadable
// value is handled depends on the kind of conversion.
void TSettingBindings::Show(const TSettingBinding &row)
{
    const TSetting &setting = *FindSetting(QLatin1String(row.Setting));
    QObject *control = Control<QObject>(row.Control);
    const QString value = fDocument.Value(setting);
    switch (row.Conversion) {
    case C::Check: {
        bool checked = false;
        try {
            // An unreadable boolean shows the box unchecked.
            checked = StrToBoolSetting(value);
        } catch (const EConvertError &) {
        }
        static_cast<QAbstractButton *>(control)->setChecked(checked);
        return;
    }
    case C::Number: {
        bool ok = false;
        const int n = value.toInt(&ok);
        // A non-number leaves the control as it was. A number outside the control's range is
        // clamped by the control, and Correct later stores the clamped value.
        if (!ok)
            return;
        if (auto *spin = qobject_cast<QSpinBox *>(control))
            spin->setValue(n);
        else
            static_cast<QAbstractSlider *>(control)->setValue(n);
        return;
    }
    case C::Index:
        // A value outside the list selects nothing, and stays as it is.
        static_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
        return;
    case C::Text: {
        QString text;
        try {
            // ShownSettingValue can throw EError for a value it cannot turn back into text.
            text = ShownSettingValue(fDocument.Project(), setting);
        } catch (const EError &) {
            // A damaged bottom title is kept as the file holds it: the box
            // stays empty without storing an empty title over it.
            const QSignalBlocker blocker(control);
            // Only a line edit is cleared; a plain text edit keeps its old text.
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->clear();
            return;
        }
        // Settings flagged sfTrimmed show without surrounding blanks; Correct then stores the
        // trimmed text if it differs.
        if (setting.Flags & sfTrimmed)
            text = TrimBlanks(text);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // The typing limit holds for typing: a longer text from a
            // project file is shown whole, not cut (and stored cut).
            const char *limit = "typingLimit";
            // The designed limit is saved once in a dynamic property, so later shows compare
            // against it and not against a limit already widened. Example: with a limit of 50, a
            // 70-character text sets maxLength to 70, and a later 20-character text sets it back
            // to 50.
            if (!edit->property(limit).isValid())
                edit->setProperty(limit, edit->maxLength());
            edit->setMaxLength(std::max(edit->property(limit).toInt(), int(text.size())));
            edit->setText(text);
            // Puts the cursor at the start, so the beginning of a long text is visible.
            edit->setCursorPosition(0);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control); memo && memo->toPlainText() != text) {
            memo->setPlainText(text);
        }
        return;
    }
    case C::Colour:
        try {
            // HtmlToColor throws EConvertError for text that is not a colour.
            SetColourOf(static_cast<QWidget *>(control), ToQColor(HtmlToColor(value)));
        } catch (const EConvertError &) {
            // A colour that is no colour shows as it was and stays stored.
        }
        return;
    case C::RadioValue:
        // Only the radio whose fixed Value matches is checked; the setting's other radios are left
        // to their own rows, so a value that no radio matches checks none.
        if (value == QLatin1String(row.Value))
            static_cast<QAbstractButton *>(control)->setChecked(true);
        return;
    case C::ItemIndex:
        static_cast<TRadioGroup *>(control)->SetItemIndex(value.toInt());
        return;
    case C::ButtonGroup: {
        auto *group = static_cast<QButtonGroup *>(control);
        // The stored value is taken as a button id; a value with no button falls through to
        // clearing the group.
        if (QAbstractButton *button = group->button(value.toInt())) {
            button->setChecked(true);
        } else if (QAbstractButton *checked = group->checkedButton()) {
            // No button stands for the value: none is down.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
        return;
    }
    }
}

void TSettingBindings::Correct(const TSettingBinding &row)
{
    // A control that shows a value other than the project's (a number it
    // kept within its range, a text it showed trimmed) stores what it shows,
    // even when it already showed that before this project came.
    const TSetting &setting = *FindSetting(QLatin1String(row.Setting));
    const QObject *control = Control<QObject>(row.Control);
    const QString stored = fDocument.Value(setting);
    if (row.Conversion == C::Number) {
        // Example: a spin box ranged 1 to 100 and shown "250" holds 100, so "100" is stored.
        if (stored != QString::number(NumberOf(control)))
            Store(row);
    } else if (row.Conversion == C::Text && !(setting.Flags & sfScrambled)) {
        try {
            // A text that NormalisedSettingValue refuses is not stored.
            if (NormalisedSettingValue(setting, TextOf(control)) != stored)
                Store(row);
        } catch (const EConvertError &) {
        }
    }
}

void TSettingBindings::WriteProjectToControls()
{
    // Every control is shown first, then ApplyInternalImages, the captions and the enabling rules
    // run. Correct comes last, so it sees the final state of all controls.
    for (const TSettingBinding &row : kBindings)
        Show(row);
    // Runs after every row is shown, so it overrides the link radios that the rows set from the
    // project.
    ApplyInternalImages();
    ShowWatermarkFont();
    ShowTransparencyCaption();
    ShowAlignmentTexts();
    ApplyEnablingRules();
    for (const TSettingBinding &row : kBindings)
        Correct(row);
}

void TSettingBindings::SettingChanged(const TSetting *setting)
{
    // A setting changed by anything but its own control (a colour template,
    // the frame chooser, another view of the document) is shown by its
    // controls, as the write-back shows it.
    for (const TSettingBinding &row : kBindings) {
        // Every row of the setting is shown again except the one storing now. A radio's partner or
        // a second control of the setting follows, while the control being typed in keeps its
        // text.
        if (&row != fStoring && setting->NameText() == QLatin1String(row.Setting))
            Show(row);
    }
    const QLatin1String name = setting->NameText();
    // These captions combine several settings, so a change of any one of them redraws the caption.
    if (name == QLatin1String("TableAlignment"))
        ShowAlignmentTexts();
    else if (name == QLatin1String("WMFontName") || name == QLatin1String("WMFontSize") ||
             name == QLatin1String("WMFontStyle") || name == QLatin1String("WMFontColor"))
        ShowWatermarkFont();
}
