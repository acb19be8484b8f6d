#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class TConsole;

// The table of the command line: every command with its arguments, options
// and help, described once. The parser, --help, "lumafold help COMMAND",
// the manual page and the shell completions are all made from it, so none
// of them can tell of an option another does not know. A new option is a
// new row in its command's Options (and its use in the command).

// What an argument names: how completion offers it and how help names it.
enum class TArgKind {
    Project,    // an existing project file (*.lfp)
    NewProject, // a project file to create
    Path,       // a picture, movie or folder
    Folder,
    File,       // any file ("-" for standard input where the command says)
    Setting,    // a setting's name
    Assignment, // NAME=VALUE
    Entries,    // entries of the file list: 3, 2-5, 1,4, or a name pattern
    Entry,      // one entry number
    Choice,     // one of Choices
    Number,
    Text,
    Template,   // a colour template's name
    Command,    // a command's name
};

struct TCliOption
{
    const char *Name;      // "--jobs"
    const char *ValueName; // "N"; nullptr for an option without a value
    TArgKind ValueKind;
    const char *Choices;   // the values it takes, separated by "|", or nullptr
    const char *Help;
};

struct TCliOperand
{
    TArgKind Kind;
    const char *Choices; // for TArgKind::Choice: the values, separated by "|"
};

// The arguments of a command after its name, as the parser found them.
struct TCommandArgs
{
    QStringList Positional;
    QMap<QString, QString> Options; // the options given, by name; flags map to an empty value

    bool Has(const char *option) const { return Options.contains(QLatin1String(option)); }
    QString Value(const char *option) const { return Options.value(QLatin1String(option)); }
};

struct TCliCommand
{
    const char *Name;
    const char *Usage;   // the arguments and options after the name, as help shows them
    const char *Summary; // one line
    const char *Help;    // what it does; paragraphs separated by an empty line
    std::vector<TCliOption> Options;
    // What the positional arguments name, in order; the last one repeats
    // when Repeats is set.
    std::vector<TCliOperand> Operands;
    bool Repeats;
    int (*Run)(const TCommandArgs &, const TConsole &);

    QLatin1String NameText() const { return QLatin1String(Name); }
    const TCliOption *FindOption(const QString &name) const;
};

std::span<const TCliCommand> CliCommands();
// The command of that name, or nullptr.
const TCliCommand *FindCommand(const QString &name);

// The options every invocation takes in place of a command.
struct TGlobalOption
{
    const char *Name;
    const char *Help;
};
std::span<const TGlobalOption> GlobalOptions();

// The sections of the general help after the commands: what values look
// like and what the exit status says. Each is a title and its lines.
struct THelpSection
{
    const char *Title;
    const char *Text; // lines; a line "TERM<TAB>TEXT" is a term and its meaning
};
std::span<const THelpSection> HelpSections();

// The choices of an option or operand ("overwrite|ask|skip") as a list.
QStringList ChoiceList(const char *choices);

// Splits a command's arguments into positional arguments and the options
// its table row names. "--" ends the options; "--name=value" and "--name
// value" both give a value. Throws EUsageError naming the command for an
// unknown option, a missing value, or a value outside the option's choices.
TCommandArgs ParseCommandArgs(const TCliCommand &command, const QStringList &args);

// The texts of --help: the program's and one command's.
QString ProgramHelp();
QString CommandHelp(const TCliCommand &command);
// The short usage printed after a usage error.
QString ShortUsage();

// Breaks text into lines of at most width characters, each after indent
// spaces (and hanging more for every line after a paragraph's first);
// paragraphs (separated by an empty line) stay separate.
QString WrapText(const QString &text, int indent, int width = 79, int hanging = 0);
