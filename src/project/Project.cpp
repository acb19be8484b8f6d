/*
 * Implements TProject's setup and the lookups that turn its stored numbers into HTML text,
 * together with the fixed name lists the settings choose from, random names for the file list, and
 * target folder handling. A new project gets its defaults from the ProjectSettings table through
 * Init. GetEncoding, GetFontFamily and GetVCLEncoding turn the Encoding, FontFamily and
 * HTMLFilesEncoding indexes into a charset name, a CSS font list and a text encoding.
 * TargetFolderPath gives an absolute path with a trailing separator, which RefuseNonFolder and
 * CreateTargetFolder accept, each removing the trailing separators again before asking the file
 * system.
 */
#include "project/Project.h"

#include "project/Errors.h"
#include "project/FileNames.h"
#include "project/ProjectSettings.h"
#include "project/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

// The project starts with the untitled name, and Init then fills in the settings.
TProject::TProject()
    : FileName(UntitledProjectName)
{
    Init();
}

void TProject::Init()
{
    // Settings flagged sfKeptByInit keep their current values; every other setting in the table is
    // reset to its Default().
    for (const TSetting &setting : ProjectSettings()) {
        if (!(setting.Flags & sfKeptByInit))
            setting.Set(*this, setting.Default());
    }
}

void TProject::SetTableAlignment(int value)
{
    // The raw value is stored even when out of range; TableHAlign and TableVAlign then keep their
    // previous text.
    fTableAlignment = TPosition(value);
    static const char *const hAlign[] = {"left", "center", "right"};
    static const char *const vAlign[] = {"bottom", "middle", "top"};
    if (value < tpBottomLeft || value > tpTopRight)
        return;
    // The column is value % 3 and the row is value / 3: 5, "Right" in PositionNames, gives
    // hAlign[2] "right" and vAlign[1] "middle".
    TableHAlign = QLatin1String(hAlign[value % 3]);
    TableVAlign = QLatin1String(vAlign[value / 3]);
}

QString TProject::GetEncoding() const
{
    static const char *const charsets[] = {
        "iso-8859-2", "x-mac-ce",    "windows-1250", "iso-8859-5", "KOI8-R",     "x-mac-cyrillic", "windows-1251",
        "iso-8859-7", "x-mac-greek", "windows-1253", "iso-8859-1", "EUC-JP",     "iso-2022-jp",    "Shift_JIS",
        "euc-kr",     "gb2312",      "big5",         "utf-8",      "iso-8859-1", "windows-1252"};
    // The charsets follow EncodingNames entry for entry (20 each): 17, "UTF-8 (Unicode)", gives
    // "utf-8"; a negative or too-large index falls back to "iso-8859-1".
    if (Encoding < 0 || Encoding >= int(std::size(charsets)))
        return QStringLiteral("iso-8859-1");
    return QLatin1String(charsets[Encoding]);
}

QString TProject::GetFontFamily() const
{
    // Values 0 to 4 each pick a font list; any other value, negative ones included, gives the
    // Verdana list.
    switch (FontFamily) {
    case 0:
        return QStringLiteral("Arial, Helvetica, sans-serif");
    case 1:
        return QStringLiteral("\"Courier New\", Courier, monospace");
    case 2:
        return QStringLiteral("\"MS Sans Serif\", Geneva, sans-serif");
    case 3:
        return QStringLiteral("\"MS Serif\", New York, serif");
    case 4:
        return QStringLiteral("\"Times New Roman\", Times, serif");
    default:
        return QStringLiteral("Verdana, Arial, Helvetica, sans-serif");
    }
}

TTextEncoding TProject::GetVCLEncoding() const
{
    // Both UTF-8 choices give the same encoding; any value not listed, ANSI included, gives Ansi.
    switch (HTMLFilesEncoding) {
    case hfeUTF8:
    case hfeUTF8BOM:
        return TTextEncoding::Utf8;
    case hfeUnicode:
        return TTextEncoding::Utf16LE;
    case hfeUnicodeBE:
        return TTextEncoding::Utf16BE;
    default:
        return TTextEncoding::Ansi;
    }
}

void TProject::SortFilesList()
{
    // Stable, so files whose names compare equal under FileNameSortLess keep their order in the
    // list.
    std::stable_sort(FilesList.begin(), FilesList.end(),
                     [](const TFileInfo &a, const TFileInfo &b) { return FileNameSortLess(a.FileName, b.FileName); });
}

bool TProject::IsMediaFile(int index) const
{
    // An index outside the list is not a media file rather than an error; only movie extensions
    // count as media.
    if (index < 0 || index >= int(FilesList.size()))
        return false;
    return IsMovieFileName(FilesList[size_t(index)].FileName);
}

void DrawRandomNames(TProject &project)
{
    for (TFileInfo &entry : project.FilesList) {
        // Only empty names are drawn, so names already given stay the same across calls.
        if (entry.RandomName.isEmpty())
            entry.RandomName = RandomLetters();
    }
}

QString RandomLetters()
{
    // Always 8 characters; each one is then replaced by a random letter.
    QString s(8, u'a');
    for (QChar &c : s)
        c = QChar(char16_t(u'a' + QRandomGenerator::global()->bounded(25))); // "a" to "y"
    return s;
}

// ------------------------------------------------------------- value lists

namespace {

// Each item is decoded as UTF-8 into one list entry, in the order given.
QStringList MakeList(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *s : items)
        list << QString::fromUtf8(s);
    return list;
}

} // namespace

const QStringList &ResizeMethodNames()
{
    // Built once on the first call, like every list below, and returned by reference.
    static const QStringList list = MakeList({"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell",
                                              "Nearest", "Linear", "Fast Linear", "Bilinear", "Bicubic"});
    return list;
}

const QStringList &ThumbTextNames()
{
    static const QStringList list =
        MakeList({"Dimensions", "File name", "File name (without ext)", "File size (bytes)", "File size (KB)",
                  "File size (MB)", "File creation date", "File creation date/time", "Short description", "None",
                  "Date taken", "Date/time taken"});
    return list;
}

const QStringList &RenameMethodNames()
{
    static const QStringList list =
        MakeList({"Original file name", "Original file name (lowercase)", "Original file name (web-safe)",
                  "Auto numbering (web-safe)", "Random (web-safe)"});
    return list;
}

const QStringList &TransitionNames()
{
    static const QStringList list = MakeList({"None",
                                              "Blend in",
                                              "Box in",
                                              "Box out",
                                              "Circle in",
                                              "Circle out",
                                              "Wipe up",
                                              "Wipe down",
                                              "Wipe right",
                                              "Wipe left",
                                              "Vertical blinds",
                                              "Horizontal blinds",
                                              "Checkerboard across",
                                              "Checkerboard down",
                                              "Random dissolve",
                                              "Split vertical in",
                                              "Split vertical out",
                                              "Split horizontal in",
                                              "Split horizontal out",
                                              "Strips left down",
                                              "Strips left up",
                                              "Strips right down",
                                              "Strips right up",
                                              "Random bars horizontal",
                                              "Random bars vertical",
                                              "Random",
                                              "Pixelate (IE Only)",
                                              "Gradient Wipe (IE Only)",
                                              "Spiral (IE Only)",
                                              "Wheel (IE Only)",
                                              "Radial Wipe (IE Only)",
                                              "Iris (IE Only)"});
    return list;
}

const QStringList &EncodingNames()
{
    // This order matches the charsets table in GetEncoding, which converts an index of this list
    // into a charset name.
    static const QStringList list = MakeList({"Central European (ISO-8859-2)",
                                              "Central European (MacCE)",
                                              "Central European (Windows-1250)",
                                              "Cyrillic (ISO-8859-5)",
                                              "Cyrillic (KOI8-R)",
                                              "Cyrillic (MacCyrillic)",
                                              "Cyrillic (Windows-1251)",
                                              "Greek (ISO-8859-7)",
                                              "Greek (MacGreek)",
                                              "Greek (Windows-1253)",
                                              "Icelandic Mac (ISO-8859-1)",
                                              "Japanese (EUC)",
                                              "Japanese (JIS)",
                                              "Japanese (Shift JIS)",
                                              "Korean (EUC-KR)",
                                              "Simplified Chinese (GB2312)",
                                              "Traditional Chinese (Big5)",
                                              "UTF-8 (Unicode)",
                                              "Western (Latin)",
                                              "Windows 1252"});
    return list;
}

const QStringList &FontFamilyNames()
{
    static const QStringList list = MakeList(
        {"Courier New, Courier, monospace", "MS Serif, New York, serif", "Tahoma, Geneva, sans-serif",
         "Tahoma, Helvetica, sans-serif", "Times New Roman, Times, serif", "Verdana, Tahoma, Helvetica, sans-serif"});
    return list;
}

const QStringList &LinksTargetNames()
{
    static const QStringList list = MakeList({"_blank", "_parent", "_self", "_top"});
    return list;
}

const QStringList &HTMLFilesEncodingNames()
{
    static const QStringList list = MakeList({"ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode big endian"});
    return list;
}

const QStringList &PositionNames()
{
    static const QStringList list =
        MakeList({"Bottom Left", "Bottom", "Bottom Right", "Left", "Center", "Right", "Top Left", "Top", "Top Right"});
    return list;
}

const QStringList &NavPositionNames()
{
    static const QStringList list = MakeList({"Top", "Bottom", "Both"});
    return list;
}

const QStringList &HeadingNames()
{
    static const QStringList list =
        MakeList({"Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6"});
    return list;
}

const QStringList &WatermarkTypeNames()
{
    static const QStringList list = MakeList({"Text Watermark", "Image Watermark"});
    return list;
}

const QStringList &ExistingFilesNames()
{
    static const QStringList list = MakeList({"Overwrite", "Ask me", "Skip", "Update changed files"});
    return list;
}

QString DefaultMediaCode()
{
    // %WIDTH%, %HEIGHT% and %FILENAME% are markers left in the text; each appears twice, in the
    // OBJECT and in the EMBED.
    return QStringLiteral(
        "<OBJECT classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" width=\"%WIDTH%\" height=\"%HEIGHT%\" "
        "codebase=\"https://www.apple.com/qtactivex/qtplugin.cab\">"
        "<param name=\"src\" value=\"%FILENAME%\">"
        "<param name=\"autoplay\" value=\"true\">"
        "<param name=\"controller\" value=\"false\">"
        "<param name=\"loop\" value=\"false\">"
        "<EMBED src=\"%FILENAME%\" width=\"%WIDTH%\" height=\"%HEIGHT%\" autoplay=\"true\" controller=\"false\" "
        "loop=\"false\" pluginspage=\"https://www.apple.com/quicktime/download/\"></EMBED>"
        "</OBJECT>");
}

QString DefaultBottomTitle()
{
    return QStringLiteral("Made with Lumafold");
}

// ------------------------------------------------------------ target folder

QString TargetFolderPath(const QString &targetDir)
{
    // A blank setting stays empty rather than becoming the current folder.
    QString target = TrimBlanks(targetDir);
    if (target.isEmpty())
        return target;
    // A relative folder is taken from the current folder once.
    if (QDir::isRelativePath(target))
        target = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    // The trailing separator is added once, so "out" with current folder /home/u gives
    // "/home/u/out/".
    if (!target.endsWith(QDir::separator()))
        target += QDir::separator();
    return target;
}

bool TargetFolderExists(const QString &folder)
{
    // True only for an existing folder; any other file, or nothing at all, gives false.
    return QFileInfo(folder).isDir();
}

void RefuseNonFolder(const QString &folder)
{
    QString path = folder;
    // Trailing separators are removed except from a one-character path, so "/" stays the root
    // rather than becoming empty.
    while (path.size() > 1 && path.endsWith(QDir::separator()))
        path.chop(1);
    const QFileInfo info(path);
    // isSymLink makes a dangling link count as in the way too, since exists() is false for it.
    if ((info.exists() || info.isSymLink()) && !info.isDir())
        throw EError(QStringLiteral("Cannot create ") + folder + QStringLiteral(": a file of that name is in the way"));
}

void CreateTargetFolder(const QString &folder, bool withParents)
{
    // An existing folder needs nothing; the path is stripped of trailing separators below for
    // mkdir and for the parent lookup.
    if (TargetFolderExists(folder))
        return;
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QDir::separator()))
        path.chop(1);
    const QByteArray encoded = QFile::encodeName(path);
    if (withParents) {
        // Every missing parent first, so the failure names the level that
        // could not be made.
        const QString parent = QFileInfo(path).path();
        // The recursion stops at the root, whose parent is itself, and at the first parent that
        // already exists.
        if (parent != path && !TargetFolderExists(parent))
            CreateTargetFolder(parent, true);
    }
    // errno is cleared so the value read after a failed mkdir comes from that call.
    errno = 0;
    // EEXIST is accepted when the path is now a folder, for example one made between the existence
    // check and mkdir; the mode 0777 is further limited by the process umask.
    if (::mkdir(encoded.constData(), 0777) != 0 && !(errno == EEXIST && TargetFolderExists(path))) {
        // errno is saved before strerror and the string conversion can change it.
        const int error = errno;
        QString cause = QString::fromLocal8Bit(std::strerror(error));
        // EEXIST with no folder means a file holds the name, which gets a clearer message than the
        // system text.
        if (error == EEXIST)
            cause = QStringLiteral("a file of that name is in the way");
        throw EError(QStringLiteral("Cannot create ") + folder + QStringLiteral(": ") + cause);
    }
}
