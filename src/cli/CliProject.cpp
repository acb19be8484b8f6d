/*
 * Carries out the project commands new, add, set, get and settings on top of the project document
 * and the settings table. Each command parses its words with ParseCommandArgs. Everything that can
 * be checked without the project is checked first: paths through CollectFiles, setting names and
 * values through the table. The commands that write (new, add, set) only then take the
 * TProjectLock, create or open the document, change it and save it once. get reads the document
 * without changing it, and settings needs no project, showing the values of a freshly constructed
 * TProject.
 */
#include "cli/CliProject.h"

#include "cli/CliSupport.h"
#include "project/ModernPreset.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

QString MissingProject(const QString &command)
{
    return QStringLiteral("%1: no project file given").arg(command);
}

QString WithSeparator(const QString &folder)
{
    // Adds a trailing slash unless one is there: "/photos/trip" becomes "/photos/trip/", and
    // "/photos/" stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Appends the files and remembers their folder, as adding files in the
// window does.
void AppendFiles(TProjectDocument &document, const QStringList &files)
{
    // Inserting at FileCount() appends after the last entry. LastDir takes the folder of the first
    // collected file only, and nothing is stored when no file was collected.
    document.InsertFiles(document.FileCount(), files);
    if (!files.isEmpty())
        document.SetValue(QStringLiteral("LastDir"), WithSeparator(QFileInfo(files.first()).absolutePath()));
}

const TSetting &SettingNamed(const QString &name)
{
    // An exact name is looked up first. Otherwise the nearest name, when the table finds one, is
    // offered in the usage error.
    if (const TSetting *setting = FindSetting(name))
        return *setting;
    if (const TSetting *nearest = NearestSetting(name))
        throw EUsageError(QStringLiteral("unknown setting '%1' (did you mean '%2'?)").arg(name, nearest->NameText()));
    throw EUsageError(QStringLiteral("unknown setting '%1'").arg(name));
}

// A value given on the command line, in stored form; EUsageError when the
// table refuses it.
QString Parsed(const TSetting &setting, const QString &value)
{
    // Conversion errors from the table become usage errors, so a bad value ends the command with
    // exit status 2 before the project is opened.
    try {
        return ParseSettingValue(setting, value);
    } catch (const EConvertError &e) {
        throw EUsageError(e.Message());
    }
}

} // namespace

int NewCommand(const QStringList &args, const TConsole &console)
{
    // --modern takes no value: it is taken out before the other options.
    QStringList rest = args;
    // Only a --modern before a "--" counts; one after it is left for ParseCommandArgs as an
    // ordinary word. When --modern appears twice, only the first is removed.
    const qsizetype optionsEnd = rest.indexOf(QStringLiteral("--"));
    const qsizetype modernAt = rest.indexOf(QStringLiteral("--modern"));
    const bool modern = modernAt >= 0 && (optionsEnd < 0 || modernAt < optionsEnd);
    if (modern)
        rest.removeAt(modernAt);
    const TCommandArgs parsed = ParseCommandArgs(rest, {QStringLiteral("--target")});
    if (parsed.Positional.isEmpty() || parsed.Positional.first().isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("new")));
    const QString projectPath = parsed.Positional.first();
    // Files are collected before the lock is taken, so a missing or unsupported path is reported
    // as a usage error before any project file exists.
    const TCollectedFiles collected = CollectFiles(parsed.Positional.mid(1));
    // Checked under the lock, so that two commands cannot both create it.
    const TProjectLock lock(AbsolutePath(projectPath));
    if (QFileInfo::exists(projectPath))
        throw EUsageError(QStringLiteral("%1 already exists; not overwriting it").arg(projectPath));

    TProjectDocument document;
    AppendFiles(document, collected.Files);
    // Values.at(0) holds the --target value, the only option passed to ParseCommandArgs. An empty
    // value leaves TargetDir as a new document has it. A given target is stored absolute with a
    // trailing slash, so "out" run in /home/u becomes "/home/u/out/".
    if (const QString target = parsed.Values.at(0); !target.isEmpty())
        document.SetValue(QStringLiteral("TargetDir"), WithSeparator(AbsolutePath(target)));
    // Preset values are written last, so they win over any earlier SetValue of the same name.
    if (modern) {
        for (const auto &[name, value] : ModernPagesSettings())
            document.SetValue(name, value);
    }
    document.SaveAs(AbsolutePath(projectPath));
    console.PrintLine(QStringLiteral("Created %1 with %2%3.")
                          .arg(AbsolutePath(projectPath), FileCountText(collected), SkippedText(collected)));
    // TargetDir is read back from the document's project, so a folder is shown even when --target
    // was not given.
    console.PrintLine(QStringLiteral("The gallery will be written to ") +
                      QDir::toNativeSeparators(document.Project().TargetDir));
    return ExitOk;
}

int AddCommand(const QStringList &args, const TConsole &console)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("add")));
    if (parsed.Positional.size() < 2)
        throw EUsageError(QStringLiteral("add: no file or folder given"));
    const TCollectedFiles collected = CollectFiles(parsed.Positional.mid(1));

    // Files are collected before locking and opening, and the document is saved once after all of
    // them are appended.
    const TProjectLock lock(AbsolutePath(parsed.Positional.first()));
    const auto document = OpenDocument(parsed.Positional.first());
    AppendFiles(*document, collected.Files);
    document->Save();
    console.PrintLine(
        QStringLiteral("Added %1 to %2%3.")
            .arg(FileCountText(collected), AbsolutePath(parsed.Positional.first()), SkippedText(collected)));
    return ExitOk;
}

int SetCommand(const QStringList &args, const TConsole &)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("set")));
    if (parsed.Positional.size() < 2)
        throw EUsageError(QStringLiteral("set: no NAME=VALUE given"));

    // Every value is checked before the file is touched.
    std::vector<std::pair<const TSetting *, QString>> assignments;
    for (const QString &arg : parsed.Positional.mid(1)) {
        const qsizetype eq = arg.indexOf(u'=');
        // eq is -1 without '=' and 0 for an empty name; both are refused. Only the first '='
        // splits, so "name=a=b" gives the value "a=b", and "name=" gives an empty value for the
        // table to accept or refuse.
        if (eq <= 0)
            throw EUsageError(QStringLiteral("'%1' is not NAME=VALUE").arg(arg));
        const TSetting &setting = SettingNamed(arg.left(eq));
        assignments.emplace_back(&setting, Parsed(setting, arg.mid(eq + 1)));
    }

    const TProjectLock lock(AbsolutePath(parsed.Positional.first()));
    const auto document = OpenDocument(parsed.Positional.first());
    // Assignments are applied in argument order, so a name given twice keeps its last value.
    for (const auto &[setting, value] : assignments)
        document->SetValue(*setting, value);
    document->Save();
    return ExitOk;
}

int GetCommand(const QStringList &args, const TConsole &console)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("get")));
    // Names are resolved before the project is opened, so an unknown name is a usage error even
    // when the project is missing. With no names, every setting of the table is listed, in table
    // order.
    std::vector<const TSetting *> settings;
    for (const QString &name : parsed.Positional.mid(1))
        settings.push_back(&SettingNamed(name));
    if (settings.empty()) {
        for (const TSetting &s : ProjectSettings())
            settings.push_back(&s);
    }

    const QString projectPath = parsed.Positional.first();
    const auto document = OpenDocument(projectPath);
    QString text;
    for (const TSetting *s : settings) {
        QString value;
        // A failure to show one value is rethrown with the project path and the setting name in
        // front, as "p.lfp: NAME: cause".
        try {
            value = ShownSettingValue(document->Project(), *s);
        } catch (const EError &e) {
            throw EError(QStringLiteral("%1: %2: %3").arg(projectPath, QLatin1String(s->Name), e.Message()));
        }
        // The value is escaped, so a multi-line value stays on its NAME= line. The text is printed
        // in one call after all values are read, so an error part-way prints nothing.
        text += QLatin1String(s->Name) + u'=' + EscapeValue(value) + u'\n';
    }
    console.Print(text);
    return ExitOk;
}

int SettingsCommand(const QStringList &args, const TConsole &console)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    std::vector<const TSetting *> settings;
    for (const QString &name : parsed.Positional)
        settings.push_back(&SettingNamed(name));
    if (settings.empty()) {
        for (const TSetting &s : ProjectSettings())
            settings.push_back(&s);
    }
    // A default-constructed TProject supplies the defaults shown.
    const TProject defaults;
    QString text;
    for (const TSetting *s : settings) {
        QString line = s->NameText() + QStringLiteral(": ") + QLatin1String(s->Meaning) + u'.';
        const QString range = SettingRangeText(*s);
        if (!range.isEmpty())
            line += (s->IsEnumerated() ? QStringLiteral(" Values: ") : QStringLiteral(" Range: ")) + range + u'.';
        QString value = EscapeValue(ShownSettingValue(defaults, *s));
        // An enumerated setting's shown value is its index, and the name at that index follows it:
        // "1" becomes "1 " plus Values()[1]. QStringList::value gives an empty name for an index
        // out of range.
        if (s->IsEnumerated())
            value += u' ' + s->Values().value(value.toInt());
        line += QStringLiteral(" Default: ") + (value.isEmpty() ? QStringLiteral("(empty)") : value);
        text += line + u'\n';
    }
    console.Print(text);
    return ExitOk;
}
