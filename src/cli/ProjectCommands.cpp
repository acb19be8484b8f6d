/*
 * Command-line subcommands that create, extend, change and print a project file: new, add, set and
 * get. Each parses its arguments with ParseCommandArgs and reports bad input as EUsageError before
 * it opens or writes the project. set and get resolve every setting name through SettingNamed
 * before the file is read. Values go in through Assign, which applies the same rules as the
 * window's boxes, and come out through Shown, so a title set as plain text is printed as plain
 * text.
 */
#include "cli/ProjectCommands.h"

#include "cli/CliSupport.h"
#include "html/Utils.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace {

// Name of the one setting stored scrambled; Assign and Shown handle it apart from the generic
// Get/Set path.
const QLatin1String kBottomTitle("BottomTitle");

QString MissingProject(const QString &command)
{
    return QStringLiteral("%1: no project file given").arg(command);
}

// Makes a folder path end in '/': "/pics" becomes "/pics/", and "/pics/" stays as it is.
QString WithSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Appends the files and remembers their folder, as adding files in the
// window does.
void AppendFiles(TProject &project, const QStringList &files)
{
    for (const QString &file : files)
        project.FilesList.emplace_back(file);
    // LastDir comes from the first file only; an empty list leaves it unchanged.
    if (!files.isEmpty())
        project.LastDir = WithSeparator(QFileInfo(files.first()).absolutePath());
}

const TSetting &SettingNamed(const QString &name)
{
    // An exact match is tried first; failing that, a name that equals a setting when case is
    // ignored gets a suggestion, e.g. "unknown setting 'x' (did you mean 'X'?)".
    if (const TSetting *setting = FindSetting(name))
        return *setting;
    for (const TSetting &s : ProjectSettings()) {
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0)
            throw EUsageError(
                QStringLiteral("unknown setting '%1' (did you mean '%2'?)").arg(name, QLatin1String(s.Name)));
    }
    throw EUsageError(QStringLiteral("unknown setting '%1'").arg(name));
}

// Stores a value given on the command line. Colours are kept in their
// normal "#RRGGBB" form; the bottom title is given as plain text; IndexFile
// and HTMLExt follow the rules of their boxes in the window.
void Assign(TProject &project, const TSetting &setting, const QString &value)
{
    const QString name = QLatin1String(setting.Name);
    try {
        if (setting.Kind == TSettingKind::Colour) {
            // The colour reader takes the first six digits after a "#" and
            // ignores the rest; a mistyped colour must not pass for another.
            static const QRegularExpression colour(
                QRegularExpression::anchoredPattern(QStringLiteral("#?[0-9A-Fa-f]{6}")));
            // The pattern is anchored, so "#12ab34" and "12ab34" pass while "#12ab345" or
            // "#12ab3g" fail; a valid value is then read and written back to normalise it.
            if (!colour.match(value).hasMatch())
                throw EConvertError(QStringLiteral("'%1' is not a valid colour").arg(value));
            setting.Set(project, ColorToHtml(HtmlToColor(value)));
        } else if (name == kBottomTitle) {
            project.BottomTitle = EncBottomTitle(value);
            // The title is now in the current scrambled form; a project read
            // from a file without a version must not unscramble it the old way.
            project.Version = 1;
        } else if (name == QLatin1String("IndexFile")) {
            // Blank or whitespace-only names are refused; other names are stored trimmed, e.g. "
            // index.html " becomes "index.html".
            if (value.trimmed().isEmpty())
                throw EUsageError(QStringLiteral("Index file name cannot be left blank!"));
            project.IndexFile = value.trimmed();
        } else if (name == QLatin1String("HTMLExt")) {
            if (value.isEmpty())
                throw EUsageError(QStringLiteral("HTMLExt: the extension cannot be empty"));
            // A leading dot is added when missing: "htm" and ".htm" both store ".htm".
            project.HTMLExt = value.startsWith(u'.') ? value : u'.' + value;
        } else {
            setting.Set(project, value);
        }
    } catch (const EConvertError &e) {
        // Conversion failures from any branch become usage errors prefixed with the setting name.
        throw EUsageError(name + QStringLiteral(": ") + e.Message());
    }
}

// The value as get prints it: the stored form, but the bottom title plain.
QString Shown(const TProject &project, const TSetting &setting)
{
    if (QLatin1String(setting.Name) == kBottomTitle)
        return project.DecBottomTitle();
    return setting.Get(project);
}

} // namespace

int NewCommand(const QStringList &args, const TConsole &)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {QStringLiteral("--target")});
    // An empty first argument counts as no project given.
    if (parsed.Positional.isEmpty() || parsed.Positional.first().isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("new")));
    const QString projectPath = parsed.Positional.first();
    if (QFileInfo::exists(projectPath))
        throw EUsageError(QStringLiteral("%1 already exists; not overwriting it").arg(projectPath));
    const QStringList files = CollectFiles(parsed.Positional.mid(1));

    TProject project;
    AppendFiles(project, files);
    // Values.at(0) is the value of --target, the only option given to the parser; an empty value
    // leaves TargetDir untouched.
    if (const QString target = parsed.Values.at(0); !target.isEmpty())
        project.TargetDir = WithSeparator(AbsolutePath(target));
    project.SaveAs(AbsolutePath(projectPath));
    return ExitOk;
}

int AddCommand(const QStringList &args, const TConsole &)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("add")));
    // The first positional argument is the project, so at least one more is needed.
    if (parsed.Positional.size() < 2)
        throw EUsageError(QStringLiteral("add: no file or folder given"));
    const QStringList files = CollectFiles(parsed.Positional.mid(1));

    // The project is opened only after the files are collected, so a bad file argument stops the
    // command before the project is read.
    const auto project = OpenProject(parsed.Positional.first());
    AppendFiles(*project, files);
    project->Save();
    return ExitOk;
}

int SetCommand(const QStringList &args, const TConsole &)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("set")));
    if (parsed.Positional.size() < 2)
        throw EUsageError(QStringLiteral("set: no NAME=VALUE given"));

    struct Assignment
    {
        const TSetting *Setting;
        QString Value;
    };
    std::vector<Assignment> assignments;
    TProject scratch; // every value is tried here before the file is touched
    for (const QString &arg : parsed.Positional.mid(1)) {
        const qsizetype eq = arg.indexOf(u'=');
        // eq is -1 when there is no '=' and 0 for an empty name, as in "=red"; both are rejected,
        // while "Name=" passes with an empty value for Assign to judge.
        if (eq <= 0)
            throw EUsageError(QStringLiteral("'%1' is not NAME=VALUE").arg(arg));
        const TSetting &setting = SettingNamed(arg.left(eq));
        const QString value = arg.mid(eq + 1);
        // An invalid value throws here, during the dry run on the scratch project, so the file is
        // left as it was.
        Assign(scratch, setting, value);
        assignments.push_back({&setting, value});
    }

    // In the second pass the same assignments run in argument order on the real project, so a
    // later NAME overrides an earlier one.
    const auto project = OpenProject(parsed.Positional.first());
    for (const Assignment &a : assignments)
        Assign(*project, *a.Setting, a.Value);
    project->Save();
    return ExitOk;
}

int GetCommand(const QStringList &args, const TConsole &console)
{
    const TCommandArgs parsed = ParseCommandArgs(args, {});
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("get")));
    std::vector<const TSetting *> settings;
    // Names are resolved before the project is opened, so a misspelt name fails without reading
    // the file.
    for (const QString &name : parsed.Positional.mid(1))
        settings.push_back(&SettingNamed(name));
    // With no names given, every setting is printed in the order ProjectSettings lists them.
    if (settings.empty()) {
        for (const TSetting &s : ProjectSettings())
            settings.push_back(&s);
    }

    const QString projectPath = parsed.Positional.first();
    const auto project = OpenProject(projectPath);
    QString text;
    for (const TSetting *s : settings) {
        QString value;
        try {
            value = Shown(*project, *s);
        } catch (const EError &e) {
            // A setting that cannot be read is reported with the project path and the setting
            // name, as "project: Name: message".
            throw EError(QStringLiteral("%1: %2: %3").arg(projectPath, QLatin1String(s->Name), e.Message()));
        }
        // Each setting gives one NAME=VALUE line, with the value passed through EscapeValue; the
        // whole text is printed in one call.
        text += QLatin1String(s->Name) + u'=' + EscapeValue(value) + u'\n';
    }
    console.Print(text);
    return ExitOk;
}
