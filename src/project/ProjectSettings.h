#pragma once

#include <QString>
#include <QStringList>

#include <climits>
#include <span>

class TProject;

// The settings table: every stored setting of TProject described once, as
// one row. The project file, Init, the command line's get/set/settings and
// the window's bindings all read these rows; a new setting is a new field
// and a new row.

// How a stored setting is written in the project file.
enum class TSettingKind {
    Boolean, // "-1" / "0"; read: any decimal number (non-zero is true), or true/false in any case
    Integer, // decimal, 32 bits
    Colour,  // "#RRGGBB"
    Text,    // the text itself
};

// What a change of the setting reports: nothing at all, the project as
// modified, the built thumbnails as out of date (and modified), or the built
// images and thumbnails as out of date (and modified).
enum class TChangeReport { None, Modified, Thumbs, Images };

enum TSettingFlag : unsigned {
    sfNone = 0,
    // A folder: "\" in a project file written on Windows is read as a
    // separator.
    sfFolder = 1u << 0,
    // Stored without leading and trailing blanks (codes up to the space).
    sfTrimmed = 1u << 1,
    // A blank value is refused ("Index file name cannot be left blank!").
    sfNotBlank = 1u << 2,
    // A file extension: an empty value is refused, a missing leading "." is
    // added.
    sfExtension = 1u << 3,
    // A change redraws the thumbnail preview.
    sfPreview = 1u << 4,
    // Held scrambled (the bottom title); shown and given as plain text.
    sfScrambled = 1u << 5,
    // Left as it is by TProject::Init.
    sfKeptByInit = 1u << 6,
    // Drawn into the output images (and so into the thumbnails of movies,
    // which are made from them) although its change report says less: the
    // report follows what the window marks out of date, the build record
    // what the pictures really hold.
    sfImagePixels = 1u << 7,
    // Drawn into the thumbnails although its change report says less.
    sfThumbPixels = 1u << 8,
    // Names the output files without changing what they hold: a change
    // gives new names, not new pictures.
    sfNameOnly = 1u << 9,
};

// One stored setting of TProject.
struct TSetting
{
    const char *Group;   // the group element it lives in
    const char *Name;    // the field name
    const char *Element; // the element name (only Background differs: "BackGround")
    TSettingKind Kind;
    TChangeReport Report;
    unsigned Flags;
    // Integers: the values the window and the command line accept. A project
    // file may hold any value and opens as it is.
    int Min;
    int Max;
    // Enumerated integers: the names of the values 0, 1, ... (the window's
    // list), or nullptr.
    const QStringList &(*Values)();
    // What the setting does, in one line.
    const char *Meaning;
    // The value a new project starts with, in stored form.
    QString (*Default)();
    // The value in its stored form.
    QString (*Get)(const TProject &);
    // Stores a value given in its stored form. Throws EConvertError naming
    // the value when it does not convert. Nothing is checked or normalised:
    // the project file stores what it holds.
    void (*Set)(TProject &, const QString &);

    bool HasRange() const { return Min != INT_MIN || Max != INT_MAX; }
    bool IsEnumerated() const { return Values != nullptr; }
    QLatin1String NameText() const { return QLatin1String(Name); }
};

// The kinds of built pictures a setting's value is drawn into.
enum TSettingOutput : unsigned { soNone = 0, soImage = 1u << 0, soThumb = 1u << 1 };

// What a built picture depends on, from the row: a change reported as
// Images makes the output images and the thumbnails out of date, one
// reported as Thumbs the thumbnails, and sfImagePixels and sfThumbPixels
// make the report exact where it says less. Folders and names (sfFolder,
// sfNameOnly) decide where a picture goes, not what it holds: soNone.
unsigned SettingOutputs(const TSetting &setting);

// Every stored setting in the order the project file holds them. The file
// list (group "Files", after LastDir) is not among them.
std::span<const TSetting> ProjectSettings();

// The setting with that field name (exact case), or nullptr.
const TSetting *FindSetting(const QString &name);
// The setting whose name is nearest to a mistyped one (letter case ignored,
// then the fewest edits), or nullptr when none is near.
const TSetting *NearestSetting(const QString &name);

// Value conversions of the project file. Both throw EConvertError.
bool StrToBoolSetting(const QString &text);
int StrToIntSetting(const QString &text);
inline QString BoolToStr(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// A value as a person gives it (the command line, the window) in the stored
// form of the setting, checked and normalised: Booleans as true/false or any
// decimal number; integers in decimal or, for enumerated settings, by the
// name of the value (letter case ignored), within the setting's range;
// colours as six hexadecimal digits with or without "#"; the bottom title as
// plain text; texts trimmed, extensions with their dot, as the flags say.
// Throws EConvertError with a message naming the setting.
QString ParseSettingValue(const TSetting &setting, const QString &value);

// A value in stored form normalised as the flags say (trimmed, extension with
// its dot). Throws EConvertError when the flags refuse it (a blank index
// file, an empty extension). Changes nothing else.
QString NormalisedSettingValue(const TSetting &setting, const QString &storedValue);

// The value as a person reads it: the stored form, but the bottom title
// plain. Throws ECryptError when the stored title is damaged.
QString ShownSettingValue(const TProject &project, const TSetting &setting);

// Brings every number outside its setting's range to the nearer bound, as
// the window's number boxes do when a project is shown; settings with a
// list of values keep what they hold (the pages treat values outside the
// list in their own way). Returns one line per setting changed, naming it:
// "TableCols: 2147483647 is outside 1..99; 99 is used".
QStringList BringIntoRange(TProject &project);

// The range or the value names of a setting in words ("20..3000",
// "0 None, 1 Triangle, ..."), or empty.
QString SettingRangeText(const TSetting &setting);
