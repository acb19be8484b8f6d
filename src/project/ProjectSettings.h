#pragma once

#include <QString>

#include <span>

class TProject;

// How a stored setting is written in the project file.
enum class TSettingKind {
    Boolean, // "-1" / "0"; read: any decimal number (non-zero is true), or true/false in any case
    Integer, // decimal, 32 bits
    Colour,  // "#RRGGBB"
    Text,    // the text itself
};

// One stored setting of TProject: its group and element in the project file,
// and how to read and write it in its stored form.
struct TSetting
{
    const char *Group;   // the group element it lives in
    const char *Name;    // the field name
    const char *Element; // the element name (only Background differs: "BackGround")
    TSettingKind Kind;
    QString (*Get)(const TProject &);
    // Stores a value given in its stored form. Throws EConvertError naming
    // the setting and the value when it does not convert.
    void (*Set)(TProject &, const QString &);
};

// Every stored setting in the order the project file holds them. The file
// list (group "Files", after LastDir) is not among them.
std::span<const TSetting> ProjectSettings();

// The setting with that field name (exact case), or nullptr.
const TSetting *FindSetting(const QString &name);

// Value conversions of the project file. Both throw EConvertError.
bool StrToBoolSetting(const QString &text);
int StrToIntSetting(const QString &text);
inline QString BoolToStr(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
