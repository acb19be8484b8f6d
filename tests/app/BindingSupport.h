#pragma once

#include "WindowTest.h"

#include "app/bindings/SettingBindings.h"
#include "app/previews/ThumbnailPreview.h"
#include "controls/ColorSwatch.h"
#include "controls/RadioGroup.h"
#include "project/Colours.h"
#include "project/ProjectSettings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

// What a change reported, read from the document's flags after a change
// made with both built flags set and the project unmodified.
enum class TReport { None, Modified, Thumbs, Images };

inline const char *ReportName(TReport r)
{
    switch (r) {
    case TReport::None:
        return "none";
    case TReport::Modified:
        return "M";
    case TReport::Thumbs:
        return "T";
    case TReport::Images:
        return "I";
    }
    return "?";
}

// Sets settings by field name from their stored form: "Name=Value;...".
inline void Assign(TProject &project, const QString &assignments)
{
    const QStringList parts = assignments.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        const TSetting *setting = FindSetting(part.left(eq));
        if (!setting)
            ADD_FAILURE() << "no setting " << part.toStdString();
        else
            setting->Set(project, part.mid(eq + 1));
    }
}

// The window's tests of the setting bindings.
class TBindingTest : public TWindowTest
{
protected:
    // Shows a project as opening one does, then marks everything built and
    // saved, so the next change's report can be read.
    void ShowProject(const TProject &project)
    {
        Document().Reset(project);
        Window->WriteProjectToControls();
        Document().SetBuilt(true, true);
        Document().SetModified(false);
    }

    TReport Report() const
    {
        if (!Document().Modified())
            return TReport::None;
        if (!Document().ImagesBuilt())
            return TReport::Images;
        return Document().ThumbsBuilt() ? TReport::Modified : TReport::Thumbs;
    }

    QString Value(const char *setting) const { return Document().Value(*FindSetting(QLatin1String(setting))); }

    // What a control shows, in the stored form of its setting.
    QString Shown(const TSettingBinding &row) const
    {
        QObject *control = Window->findChild<QObject *>(QLatin1String(row.Control));
        switch (row.Conversion) {
        case TConversion::Check:
            return BoolToStr(static_cast<QAbstractButton *>(control)->isChecked());
        case TConversion::Number:
            if (auto *spin = qobject_cast<QSpinBox *>(control))
                return QString::number(spin->value());
            return QString::number(static_cast<QAbstractSlider *>(control)->value());
        case TConversion::Index:
            return QString::number(static_cast<QComboBox *>(control)->currentIndex());
        case TConversion::Text:
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                return edit->text();
            return static_cast<QPlainTextEdit *>(control)->toPlainText();
        case TConversion::Colour: {
            QColor c;
            if (auto *label = qobject_cast<TClickLabel *>(control))
                c = label->TextColor();
            else
                c = static_cast<TColorSwatch *>(control)->Color();
            return ColorToHtml(TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16));
        }
        case TConversion::RadioValue:
            return BoolToStr(static_cast<QAbstractButton *>(control)->isChecked());
        case TConversion::ItemIndex:
            return QString::number(static_cast<TRadioGroup *>(control)->ItemIndex());
        case TConversion::ButtonGroup:
            return QString::number(static_cast<QButtonGroup *>(control)->checkedId());
        }
        return QString();
    }

    // What the control of a row should show for the project's value.
    QString Expected(const TSettingBinding &row) const
    {
        const TSetting &setting = *FindSetting(QLatin1String(row.Setting));
        if (row.Conversion == TConversion::RadioValue)
            return BoolToStr(Document().Value(setting) == QLatin1String(row.Value));
        if (row.Conversion == TConversion::Text)
            return ShownSettingValue(Document().Project(), setting);
        return Document().Value(setting);
    }

    TThumbnailPreview &Preview() const { return Window->ThumbnailPreview(); }
};
