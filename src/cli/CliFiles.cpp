/*
 * Carries out the command-line commands that list and change a project's file entries, and the two
 * colour-template commands. Each command checks its positional arguments before it opens anything,
 * throwing EUsageError on a mistake. Commands that change a project build a THeldProject, which
 * takes the project lock before reading the document and keeps it until the command returns, after
 * Save. Entry selectors become 0-based rows through SelectedRows and EntryRow, which throw before
 * any entry is edited, so a bad selector leaves the project as it was. ChangeEntries then applies
 * one edit to each row and saves once.
 */
#include "cli/CliFiles.h"

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "html/RtfReader.h"
#include "html/RtfWriter.h"
#include "project/DataDir.h"
#include "project/FileNames.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// A long description file larger than this is refused: descriptions are
// text, and the project file keeps them whole.
constexpr qint64 kMaxDescriptionBytes = 8 * 1024 * 1024;

// Returns the first positional argument as the project path. The reference stays valid as long as
// args does.
const QString &ProjectArg(const TCommandArgs &args, const char *command)
{
    if (args.Positional.isEmpty() || args.Positional.first().isEmpty())
        throw EUsageError(QStringLiteral("%1: no project file given").arg(QLatin1String(command)));
    return args.Positional.first();
}

// Demands exactly count positional arguments. Too many names the first extra one, at index count.
// Callers pass an empty text where an earlier check already rules out too few.
void ExpectArguments(const TCommandArgs &args, const char *command, qsizetype count, const char *what)
{
    if (args.Positional.size() < count)
        throw EUsageError(QStringLiteral("%1: %2").arg(QLatin1String(command), QLatin1String(what)));
    if (args.Positional.size() > count)
        throw EUsageError(
            QStringLiteral("%1: unexpected argument '%2'").arg(QLatin1String(command), args.Positional.at(count)));
}

// The project of a command that changes it: held from reading to saving.
struct THeldProject
{
    // The lock is built first because Lock is declared before Document, so the file is read only
    // while it is held. Members are destroyed in reverse order, so the document goes before the
    // lock is released.
    explicit THeldProject(const QString &path)
        : Lock(AbsolutePath(path))
        , Document(OpenDocument(path))
    {}
    TProjectLock Lock;
    std::unique_ptr<TProjectDocument> Document;
};

// The tail added to entry-number errors, such as "the project has files 1 to 12".
QString ValidRange(const TProjectDocument &document)
{
    const int n = document.FileCount();
    if (n == 0)
        return QStringLiteral("the project has no files");
    if (n == 1)
        return QStringLiteral("the project has one file, 1");
    return QStringLiteral("the project has files 1 to %1").arg(n);
}

// One entry number, 1-based, checked against the list; the row, 0-based.
int EntryRow(const TProjectDocument &document, const char *command, const QString &text)
{
    // The '+' test refuses "+3", which toInt would accept. "-2" parses but fails the range check
    // below. For example, "3" becomes row 2, while "0" gives "there is no file 0".
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || text.startsWith(u'+'))
        throw EUsageError(QStringLiteral("%1: '%2' is not a file number; %3")
                              .arg(QLatin1String(command), text, ValidRange(document)));
    if (n < 1 || n > document.FileCount())
        throw EUsageError(
            QStringLiteral("%1: there is no file %2; %3").arg(QLatin1String(command), text, ValidRange(document)));
    return n - 1;
}

bool IsPattern(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?') || text.contains(u'[');
}

// The rows the selectors name, in list order without repeats: numbers
// (3), ranges (2-5, 4-), lists of these (1,3,6-8), patterns of file names
// ("*.jpg"), or a file's name or path as the list holds it.
QList<int> SelectedRows(const TProjectDocument &document, const char *command, const QStringList &selectors)
{
    // A selector made only of digits, commas and hyphens is always read as numbers, never as a
    // file name. Its comma-separated parts are either a range matching the second expression
    // ("2-5", "4-") or a single number. Any other part, such as "", "-3" or "1-2-3", goes to
    // EntryRow and is refused there.
    static const QRegularExpression numbers(QRegularExpression::anchoredPattern(QStringLiteral("[0-9,\\-]+")));
    static const QRegularExpression range(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+)-([0-9]*)")));
    // A set keeps the rows sorted and unique, so "3,1-3" gives rows 0, 1 and 2 once each.
    std::set<int> rows;
    for (const QString &selector : selectors) {
        if (selector.isEmpty())
            throw EUsageError(QStringLiteral("%1: an empty file number").arg(QLatin1String(command)));
        if (numbers.match(selector).hasMatch()) {
            for (const QString &part : selector.split(u',')) {
                const QRegularExpressionMatch m = range.match(part);
                if (!m.hasMatch()) {
                    rows.insert(EntryRow(document, command, part));
                    continue;
                }
                const int from = EntryRow(document, command, m.captured(1));
                // An open end runs to the last file: with 6 files, "4-" gives rows 3 to 5, that is
                // files 4, 5 and 6.
                const int to = m.captured(2).isEmpty() ? document.FileCount() - 1
                                                       : EntryRow(document, command, m.captured(2));
                // "5-2" is refused rather than read as 2 to 5.
                if (to < from)
                    throw EUsageError(QStringLiteral("%1: the range %2 runs backwards").arg(QLatin1String(command), part));
                for (int row = from; row <= to; ++row)
                    rows.insert(row);
            }
            continue;
        }
        bool matched = false;
        // Any '*', '?' or '[' makes the selector a wildcard. It is matched case-insensitively
        // against each entry's whole file name, never its folder. A pattern that matches nothing
        // refuses the command.
        if (IsPattern(selector)) {
            const QRegularExpression pattern(
                QRegularExpression::wildcardToRegularExpression(selector),
                QRegularExpression::CaseInsensitiveOption);
            for (int row = 0; row < document.FileCount(); ++row) {
                if (pattern.match(FileNameOf(document.File(row).FileName)).hasMatch()) {
                    rows.insert(row);
                    matched = true;
                }
            }
            if (!matched)
                throw EUsageError(QStringLiteral("%1: no file of the project matches '%2'; nothing was changed")
                                      .arg(QLatin1String(command), selector));
            continue;
        }
        // A name: the file's name alone, or its path.
        const QString absolute = AbsolutePath(selector);
        for (int row = 0; row < document.FileCount(); ++row) {
            const QString &file = document.File(row).FileName;
            if (file == absolute || FileNameOf(file).compare(selector, Qt::CaseInsensitive) == 0) {
                rows.insert(row);
                matched = true;
            }
        }
        if (!matched)
            throw EUsageError(QStringLiteral("%1: '%2' is neither a file number nor the name of a file of the "
                                             "project; nothing was changed")
                                  .arg(QLatin1String(command), selector));
    }
    return QList<int>(rows.begin(), rows.end());
}

// Row 2 of "/p/a.jpg" reads "file 3 (a.jpg)".
QString EntryName(const TProjectDocument &document, int row)
{
    return QStringLiteral("file %1 (%2)").arg(row + 1).arg(FileNameOf(document.File(row).FileName));
}

// Pictures only: movies are not turned or mirrored, as in the window.
void RefuseMovies(const TProjectDocument &document, const char *command, const QList<int> &rows)
{
    // Every selected row is checked before any change, so a single movie in the selection refuses
    // the whole command.
    for (int row : rows) {
        if (IsMovieFileName(document.File(row).FileName))
            throw EUsageError(QStringLiteral("%1: %2 is a movie; only pictures can be turned or mirrored")
                                  .arg(QLatin1String(command), EntryName(document, row)));
    }
}

// Changes the entries and saves; reports the change as the window does.
template<typename Change>
void ChangeEntries(TProjectDocument &document, const QList<int> &rows, TChangeReport report, Change change)
{
    // Each entry is copied, edited by the callback and written back with SetFile and the given
    // report. The document is saved only once, after every row.
    for (int row : rows) {
        TFileInfo entry = document.File(row);
        change(entry);
        document.SetFile(row, entry, report);
    }
    document.Save();
}

QString Count(qsizetype n)
{
    // Gives "1 file", "0 files" or "3 files".
    return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
}

// These names are the choices FrameCommand accepts, except that the custom choice is "seconds".
// ssFirst and any unlisted value give "first".
const char *FrameChoiceName(TSecondSettings s)
{
    switch (s) {
    case ssMid:
        return "middle";
    case ssLast:
        return "last";
    case ssCustom:
        return "seconds";
    case ssFirst:
        break;
    }
    return "first";
}

int NormalAngle(int rotate)
{
    // The C++ remainder keeps the sign of the left operand, hence the added 360. For example, -90
    // gives -90, then 270, then 270, and 450 gives 90, then 450, then 90.
    return (rotate % 360 + 360) % 360;
}

// The long description from a file the user names: RTF as it is read by our
// reader and written again; UTF-8 text one paragraph per line.
QString LongDescriptionFrom(const QString &fileName)
{
    // "-" stands for standard input, both when reading and in messages.
    const QString shown = fileName == QLatin1String("-") ? QStringLiteral("standard input") : fileName;
    QByteArray bytes;
    if (fileName == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw EError(QStringLiteral("Cannot read standard input"));
        // One byte more than the limit is read, so input over the limit is detected without
        // reading all of it. Input of exactly 8 MB passes.
        bytes = in.read(kMaxDescriptionBytes + 1);
    } else {
        QFile in(fileName);
        const QFileInfo info(fileName);
        // Existence and folder are checked before opening, to give a plainer message than the open
        // error.
        if (!info.exists())
            throw EError(QStringLiteral("Cannot read %1: no such file").arg(fileName));
        if (info.isDir())
            throw EError(QStringLiteral("Cannot read %1: it is a folder").arg(fileName));
        if (!in.open(QIODevice::ReadOnly))
            throw EError(QStringLiteral("Cannot read %1: %2").arg(fileName, in.errorString()));
        bytes = in.read(kMaxDescriptionBytes + 1);
    }
    if (bytes.size() > kMaxDescriptionBytes)
        throw EError(QStringLiteral("%1 is larger than %2 MB, too large for a description; nothing was changed")
                         .arg(shown)
                         .arg(kMaxDescriptionBytes / (1024 * 1024)));
    // RTF is recognised only by "{\rtf" at the very first byte. It is parsed, then written again
    // by WriteRtf, so what is stored is the writer's form. RTF with no text becomes an empty
    // string.
    if (bytes.startsWith("{\\rtf")) {
        bool wellFormed = false;
        const TRichText text = ReadRtf(QString::fromLatin1(bytes), &wellFormed);
        if (!wellFormed)
            throw EError(QStringLiteral("%1 is not a whole RTF document (its groups do not close at its end); "
                                        "nothing was changed")
                             .arg(shown));
        return text.IsEmpty() ? QString() : WriteRtf(text);
    }
    // A UTF-8 byte-order mark is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // The whole input goes through the decoder at once, so hasError covers every byte. NUL bytes
    // are also refused, which turns away binary files that happen to decode.
    if (utf8.hasError() || bytes.contains('\0'))
        throw EError(QStringLiteral("%1 is neither RTF nor UTF-8 text; nothing was changed").arg(shown));
    // Text that is only whitespace gives an empty description. FilesCommand reports an empty long
    // description as none.
    if (text.trimmed().isEmpty())
        return QString();
    // Plain text is turned into rich text, one paragraph per line, and stored as RTF like a read
    // RTF file.
    return WriteRtf(RichTextFromPlainText(text));
}

QString TemplatesFile()
{
    // The user's own file, which the window keeps, or else the shipped one.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.isEmpty()) {
        const QString own = QDir(folder).filePath(QStringLiteral("templates.dat"));
        if (QFileInfo::exists(own))
            return own;
    }
    // DataDir() is joined to the name with no separator added.
    return DataDir() + QStringLiteral("templates.dat");
}

std::vector<TColorTemplate> LoadColorTemplates()
{
    // A scratch TProject loads the templates file, and its template list is moved out.
    TProject holder;
    holder.LoadTemplates(TemplatesFile());
    return std::move(holder.ColorTemplates);
}

} // namespace

// Lists every entry, building a JSON object and a text line for each. With --json the text is
// replaced by the indented JSON array. "exists" is checked on disk at the moment of listing.
int FilesCommand(const TCommandArgs &args, const TConsole &console)
{
    const QString &project = ProjectArg(args, "files");
    ExpectArguments(args, "files", 1, "");
    const auto document = OpenDocument(project);
    QString text;
    QJsonArray json;
    for (int row = 0; row < document->FileCount(); ++row) {
        const TFileInfo &f = document->File(row);
        const bool movie = IsMovieFileName(f.FileName);
        const bool exists = QFileInfo::exists(f.FileName);
        QJsonObject o;
        o.insert(QStringLiteral("number"), row + 1);
        o.insert(QStringLiteral("file"), f.FileName);
        o.insert(QStringLiteral("description"), f.Description);
        o.insert(QStringLiteral("longDescription"), !f.RTFDescription.isEmpty());
        // The angle is normalised, so a stored -90 is listed as 270.
        o.insert(QStringLiteral("rotate"), NormalAngle(f.Rotate));
        o.insert(QStringLiteral("flipHorizontal"), f.FlipHorz);
        o.insert(QStringLiteral("flipVertical"), f.FlipVert);
        // Pictures get a null frame. Movies always carry the seconds, even when the choice is not
        // "seconds".
        if (movie)
            o.insert(QStringLiteral("frame"), QJsonObject{{QStringLiteral("choice"),
                                                           QLatin1String(FrameChoiceName(f.SecondSettings))},
                                                          {QStringLiteral("seconds"), qint64(f.Second)}});
        else
            o.insert(QStringLiteral("frame"), QJsonValue::Null);
        o.insert(QStringLiteral("exists"), exists);
        json.append(o);

        QStringList notes;
        // Notes go in the brackets after the line, such as "[rotated 90, long description,
        // MISSING]".
        if (NormalAngle(f.Rotate) != 0)
            notes << QStringLiteral("rotated %1").arg(NormalAngle(f.Rotate));
        if (f.FlipHorz && f.FlipVert)
            notes << QStringLiteral("flipped both ways");
        else if (f.FlipHorz)
            notes << QStringLiteral("flipped horizontally");
        else if (f.FlipVert)
            notes << QStringLiteral("flipped vertically");
        if (movie)
            notes << (f.SecondSettings == ssCustom ? QStringLiteral("frame at %1 s").arg(f.Second)
                                                   : QStringLiteral("frame: ") +
                                                         QLatin1String(FrameChoiceName(f.SecondSettings)));
        if (!f.RTFDescription.isEmpty())
            notes << QStringLiteral("long description");
        if (!exists)
            notes << QStringLiteral("MISSING");
        // The number is right-aligned in three columns: row 0 shows as "  1".
        QString line = QStringLiteral("%1  %2").arg(row + 1, 3).arg(EscapeValue(f.FileName));
        if (!f.Description.isEmpty())
            line += QStringLiteral("  \"") + EscapeValue(f.Description) + u'"';
        if (!notes.isEmpty())
            line += QStringLiteral("  [") + notes.join(QStringLiteral(", ")) + u']';
        text += line + u'\n';
    }
    if (args.Has("--json"))
        text = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    console.Print(text);
    return ExitOk;
}

// With --long the text comes from the option's file, so only the project and the selectors are
// positional (2). Otherwise the short text is a third positional argument.
int DescribeCommand(const TCommandArgs &args, const TConsole &console)
{
    const QString &project = ProjectArg(args, "describe");
    const bool isLong = args.Has("--long");
    ExpectArguments(args, "describe", isLong ? 2 : 3,
                    isLong ? "which file? Usage: lumafold describe PROJECT.lfp ENTRIES --long FILE"
                           : "give the file and the text: lumafold describe PROJECT.lfp ENTRIES TEXT");
    // Read before the project is held, and refused before it is touched.
    const QString rtf = isLong ? LongDescriptionFrom(args.Value("--long")) : QString();
    bool cut = false;
    // ShortDescription may shorten the text and set cut. The warning below is printed only after
    // the selectors are resolved, so a bad selector aborts without it.
    const QString text = isLong ? QString() : ShortDescription(args.Positional.at(2), &cut);

    THeldProject held(project);
    TProjectDocument &document = *held.Document;
    const QList<int> rows = SelectedRows(document, "describe", {args.Positional.at(1)});
    if (cut)
        console.Warning(QStringLiteral("a short description holds at most %1 characters; cut to \"%2\"")
                            .arg(kShortDescriptionLength)
                            .arg(text));
    // An empty rtf clears the long description of each selected entry.
    if (isLong)
        ChangeEntries(document, rows, TChangeReport::Modified, [&](TFileInfo &f) { f.RTFDescription = rtf; });
    else
        ChangeEntries(document, rows, TChangeReport::Modified, [&](TFileInfo &f) { f.Description = text; });
    return ExitOk;
}

// Sets the angle outright, not adding to the current one.
int RotateCommand(const TCommandArgs &args, const TConsole &)
{
    const QString &project = ProjectArg(args, "rotate");
    ExpectArguments(args, "rotate", 3, "give the files and the angle: lumafold rotate PROJECT.lfp ENTRIES 0|90|180|270");
    const QString angleText = args.Positional.at(2);
    // Only these exact strings pass, so "090", "-90" and "360" are refused before the project is
    // locked.
    if (!ChoiceList("0|90|180|270").contains(angleText))
        throw EUsageError(QStringLiteral("rotate: the angle is 0, 90, 180 or 270, not '%1'").arg(angleText));
    const int angle = angleText.toInt();

    THeldProject held(project);
    TProjectDocument &document = *held.Document;
    const QList<int> rows = SelectedRows(document, "rotate", {args.Positional.at(1)});
    RefuseMovies(document, "rotate", rows);
    ChangeEntries(document, rows, TChangeReport::Images, [&](TFileInfo &f) { f.Rotate = angle; });
    return ExitOk;
}

int FlipCommand(const TCommandArgs &args, const TConsole &)
{
    const QString &project = ProjectArg(args, "flip");
    ExpectArguments(args, "flip", 3,
                    "give the files and the direction: lumafold flip PROJECT.lfp ENTRIES horizontal|vertical|both|none");
    // The index is 0 for horizontal, 1 vertical, 2 both and 3 none. The flags below are set, not
    // toggled, so "none" clears both.
    const qsizetype choice = ChoiceList("horizontal|vertical|both|none").indexOf(args.Positional.at(2));
    if (choice < 0)
        throw EUsageError(QStringLiteral("flip: the direction is horizontal, vertical, both or none, not '%1'")
                              .arg(args.Positional.at(2)));

    THeldProject held(project);
    TProjectDocument &document = *held.Document;
    const QList<int> rows = SelectedRows(document, "flip", {args.Positional.at(1)});
    RefuseMovies(document, "flip", rows);
    ChangeEntries(document, rows, TChangeReport::Images, [&](TFileInfo &f) {
        f.FlipHorz = choice == 0 || choice == 2;
        f.FlipVert = choice == 1 || choice == 2;
    });
    return ExitOk;
}

int FrameCommand(const TCommandArgs &args, const TConsole &)
{
    const QString &project = ProjectArg(args, "frame");
    // At least three arguments are needed first, because the choice at index 2 decides whether a
    // fourth is expected.
    if (args.Positional.size() < 3)
        throw EUsageError(
            QStringLiteral("frame: give the movies and the frame: lumafold frame PROJECT.lfp ENTRIES "
                           "first|middle|last|seconds S"));
    const QString &choiceText = args.Positional.at(2);
    const qsizetype choice = ChoiceList("first|middle|last|seconds").indexOf(choiceText);
    if (choice < 0)
        throw EUsageError(
            QStringLiteral("frame: the frame is first, middle, last or seconds S, not '%1'").arg(choiceText));
    // The list order maps to first, middle, last and seconds; index 3 is ssCustom.
    const TSecondSettings settings = choice == 0 ? ssFirst : choice == 1 ? ssMid : choice == 2 ? ssLast : ssCustom;
    // -1 means "keep the stored Second". Only "seconds S" replaces it, so "middle" leaves an
    // earlier custom time in place.
    std::int64_t seconds = -1;
    if (settings == ssCustom) {
        ExpectArguments(args, "frame", 4, "seconds: how many? lumafold frame PROJECT.lfp ENTRIES seconds S");
        bool ok = false;
        seconds = args.Positional.at(3).toLongLong(&ok, 10);
        // The window's spin edit takes the same.
        if (!ok || seconds < 0 || seconds > 999999)
            throw EUsageError(QStringLiteral("frame: seconds takes a number from 0 to 999999, not '%1'")
                                  .arg(args.Positional.at(3)));
    } else {
        ExpectArguments(args, "frame", 3, "");
    }

    THeldProject held(project);
    TProjectDocument &document = *held.Document;
    const QList<int> rows = SelectedRows(document, "frame", {args.Positional.at(1)});
    // Every selected row must be a movie, so one picture refuses the command before anything
    // changes.
    for (int row : rows) {
        if (!IsMovieFileName(document.File(row).FileName))
            throw EUsageError(
                QStringLiteral("frame: %1 is not a movie; only movies have frames to choose").arg(EntryName(document, row)));
    }
    ChangeEntries(document, rows, TChangeReport::Images, [&](TFileInfo &f) {
        f.SecondSettings = settings;
        if (seconds >= 0)
            f.Second = seconds;
    });
    return ExitOk;
}

// Removes either the selected entries or, with --missing, every entry whose file does not exist
// now. The two are mutually exclusive.
int RemoveCommand(const TCommandArgs &args, const TConsole &console)
{
    const QString &project = ProjectArg(args, "remove");
    const bool missing = args.Has("--missing");
    if (missing && args.Positional.size() > 1)
        throw EUsageError(QStringLiteral("remove: give file numbers or --missing, not both"));
    if (!missing && args.Positional.size() < 2)
        throw EUsageError(QStringLiteral("remove: which files? Give their numbers, or --missing"));

    THeldProject held(project);
    TProjectDocument &document = *held.Document;
    QList<int> rows;
    if (missing) {
        for (int row = 0; row < document.FileCount(); ++row) {
            if (!QFileInfo::exists(document.File(row).FileName))
                rows << row;
        }
    } else {
        // Every argument after the project is a selector, so "remove p.lfp 2 4-6 *.tmp" combines
        // them.
        rows = SelectedRows(document, "remove", args.Positional.mid(1));
    }
    // Only --missing can reach here with no rows, because SelectedRows throws rather than return
    // nothing.
    if (rows.isEmpty()) {
        console.PrintLine(QStringLiteral("No file is missing; nothing was removed."));
        return ExitOk;
    }
    document.RemoveFiles(rows);
    document.Save();
    // Removing 2 of 5 prints "Removed 2 files; 3 left."
    console.PrintLine(QStringLiteral("Removed %1; %2 left.").arg(Count(rows.size()), Count(document.FileCount())));
    return ExitOk;
}

// Both numbers are checked against the current list before moving. The project is saved even when
// they are equal.
int MoveCommand(const TCommandArgs &args, const TConsole &)
{
    const QString &project = ProjectArg(args, "move");
    ExpectArguments(args, "move", 3, "give the file's number and its new place: lumafold move PROJECT.lfp N M");
    THeldProject held(project);
    TProjectDocument &document = *held.Document;
    const int from = EntryRow(document, "move", args.Positional.at(1));
    const int to = EntryRow(document, "move", args.Positional.at(2));
    if (from != to)
        document.MoveFile(from, to);
    document.Save();
    return ExitOk;
}

// Sorts the entries and saves them under the lock.
int SortCommand(const TCommandArgs &args, const TConsole &)
{
    const QString &project = ProjectArg(args, "sort");
    ExpectArguments(args, "sort", 1, "");
    THeldProject held(project);
    held.Document->SortFiles();
    held.Document->Save();
    return ExitOk;
}

// The name is checked case-insensitively against the templates file before the project is locked.
// An unknown name lists the known ones, or says there are none.
int TemplateCommand(const TCommandArgs &args, const TConsole &)
{
    const QString &project = ProjectArg(args, "template");
    ExpectArguments(args, "template", 2, "which template? 'lumafold templates' lists them");
    const QString name = args.Positional.at(1);
    std::vector<TColorTemplate> templates = LoadColorTemplates();
    const bool known = std::any_of(templates.begin(), templates.end(), [&](const TColorTemplate &t) {
        return t.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!known) {
        QStringList names;
        for (const TColorTemplate &t : templates)
            names << t.Name;
        throw EUsageError(QStringLiteral("template: there is no colour template '%1'%2")
                              .arg(name, names.isEmpty() ? QStringLiteral(" (there are none)")
                                                         : QStringLiteral("; there are: ") +
                                                               names.join(QStringLiteral(", "))));
    }

    THeldProject held(project);
    // The templates just checked are given to the document before LoadTemplate is called with that
    // name.
    held.Document->SetColorTemplates(std::move(templates));
    held.Document->LoadTemplate(name);
    held.Document->Save();
    return ExitOk;
}

// Takes no project and no arguments. It prints each colour template name, escaped, one per line.
int TemplatesCommand(const TCommandArgs &args, const TConsole &console)
{
    if (!args.Positional.isEmpty())
        throw EUsageError(QStringLiteral("templates: unexpected argument '%1'").arg(args.Positional.first()));
    QString text;
    for (const TColorTemplate &t : LoadColorTemplates())
        text += EscapeValue(t.Name) + u'\n';
    console.Print(text);
    return ExitOk;
}
