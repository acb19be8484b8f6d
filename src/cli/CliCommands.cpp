/*
 * Defines the one command table of the command line and turns it into parsing and help text.
 * Commands() holds a row per command: its usage, summary, help, options, the kinds of its
 * positional arguments, whether the last of them repeats, and the function that runs it.
 * FindCommand and TCliCommand::FindOption look rows up by exact name. ParseCommandArgs splits a
 * command's words into positionals and options checked against its row. ProgramHelp, CommandHelp
 * and ShortUsage render the same rows, laid out by WrapText, SectionText and OptionLines; the
 * table is a function-local static, so the pointers and spans handed out stay valid for the whole
 * run.
 */
#include "cli/CliCommands.h"

#include "cli/CliBuild.h"
#include "cli/CliFiles.h"
#include "cli/CliProject.h"
#include "cli/CliSupport.h"

#include <algorithm>

namespace {

// Declared here because the "help" row of the table names it before its definition further down.
int HelpCommand(const TCommandArgs &args, const TConsole &console);

// Entries of the file list as every file command takes them.
const char kEntriesHelp[] =
    "Entries are numbered from 1 as 'files' prints them. Where a command takes ENTRIES, give a number (3), a "
    "range (2-5, or 4- for 4 to the last), several of these separated by commas (1,3,6-8), or a pattern that "
    "matches file names without their folder (\"*.mp4\", IMG_00??.jpg; * and ? as in the shell, letter case "
    "ignored). A number outside the list, or a pattern that matches nothing, is refused and the project stays as "
    "it was.";

// A flag: with no value name, ParseCommandArgs refuses "--json=x" and stores it with an empty
// value, and its value kind is not consulted. The same object serves the get and files rows.
const TCliOption kJsonOption{"--json", nullptr, TArgKind::Text, nullptr,
                             "Print JSON for scripts instead of text."};
const TCliOption kCaptionsOption{
    "--captions", nullptr, TArgKind::Text, nullptr,
    "Take each file's short description from the photo's own title or description, where it has one: Exif "
    "ImageDescription, IPTC Caption-Abstract or XMP dc:description, in that order (cut to 40 characters)."};

// Built on the first call and kept for the rest of the run; C++ initialises a function-local
// static once, even with several threads. This lets FindCommand, FindOption and CliCommands hand
// out pointers into it. Row order is the order in which the program help and ShortUsage list the
// commands.
const std::vector<TCliCommand> &Commands()
{
    // Each row reads: name, usage after the name, one-line summary, help, options, operand kinds,
    // Repeats, run function. Repeats makes the last operand stand for every further word: in new,
    // position 0 is the project to create and every later word is a Path. Rows without it, such as
    // move, describe one word per listed operand.
    static const std::vector<TCliCommand> commands = {
        {"new", "PROJECT.lfp [--target DIR] [--modern] [FILE|FOLDER ...]",
         "create a project with default settings",
         "Create a project with default settings. A folder adds its supported pictures and movies (not those of its "
         "sub-folders), sorted by name. An existing project file is never overwritten.",
         {{"--target", "DIR", TArgKind::Folder, nullptr, "The gallery's target folder."},
          {"--modern", nullptr, TArgKind::Text, nullptr,
           "Turn on the choices for today's browsers and phones: FitPages, ModernImages, KeyboardPaging, the "
           "browser's own movie player (imEmbedMediaPlayer, imEmbedWMP), RemoveGPS and NeverEnlarge."}},
         {{TArgKind::NewProject, nullptr}, {TArgKind::Path, nullptr}},
         true,
         NewCommand},
        {"add", "PROJECT.lfp [--captions] FILE|FOLDER ...", "append files to the file list",
         "Append files to the project's file list, folders as with new.",
         {kCaptionsOption},
         {{TArgKind::Project, nullptr}, {TArgKind::Path, nullptr}},
         true,
         AddCommand},
        {"set", "PROJECT.lfp NAME=VALUE ...", "change settings",
         "Change settings by field name, the names the project file uses (get lists them all). Every value is "
         "checked before the file is saved; one bad NAME or VALUE leaves the file unchanged.",
         {},
         {{TArgKind::Project, nullptr}, {TArgKind::Assignment, nullptr}},
         true,
         SetCommand},
        {"get", "PROJECT.lfp [--json] [NAME ...]", "print settings",
         "Print the named settings, or all of them in project-file order, one NAME=VALUE per line. With --json, "
         "one JSON object: Booleans as true or false, numbers as numbers, everything else as strings.",
         {kJsonOption},
         {{TArgKind::Project, nullptr}, {TArgKind::Setting, nullptr}},
         true,
         GetCommand},
        {"settings", "[NAME ...]", "describe settings",
         "Describe the named settings, or all of them: what each does, its range or the names of its values, and "
         "its default.",
         {},
         {{TArgKind::Setting, nullptr}},
         true,
         SettingsCommand},
        {"build",
         "PROJECT.lfp [--images|--thumbs|--shard I/N|--pages] [--jobs N] [--memory MB] "
         "[--existing overwrite|ask|skip|update] [--prune] [--yes] [--open] [--quiet]",
         "build the gallery",
         "Build the gallery into the project's target folder: output images, thumbnails, style sheet and pages. "
         "Questions are asked on the terminal; without one, --yes answers them Yes and otherwise the safe answer "
         "No is taken. Ctrl+C asks to cancel before the next file; a second Ctrl+C stops at once.",
         {{"--images", nullptr, TArgKind::Text, nullptr, "Build the output images alone."},
          {"--thumbs", nullptr, TArgKind::Text, nullptr, "Build the thumbnails alone."},
          {"--shard", "I/N", TArgKind::Text, nullptr,
           "Build the images and thumbnails of every N-th entry from the I-th only, with a partial build record, "
           "for builds spread over several processes or machines."},
          {"--pages", nullptr, TArgKind::Text, nullptr,
           "Write the pages and style sheet from the shards' partial records, without touching an image."},
          {"--jobs", "N", TArgKind::Number, nullptr, "The number of image workers, 1 to 256 (default: one more than the cores)."},
          {"--memory", "MB", TArgKind::Number, nullptr,
           "How many megabytes of decoded pictures the workers may hold at once, 16 to 1048576 (default: the "
           "project's MemoryLimit, at 0 half the machine's memory); workers wait for it."},
          {"--existing", "CHOICE", TArgKind::Choice, "overwrite|ask|skip|update",
           "What to do about output files that already exist, for this build only (default: the project's "
           "choice); update makes again only what changed since the last build, by the build record "
           ".lumafold-build.json in the target folder."},
          {"--prune", nullptr, TArgKind::Text, nullptr,
           "With --existing update: remove the files of the target folder that no entry makes any more."},
          {"--yes", nullptr, TArgKind::Text, nullptr, "Answer every question Yes when there is no terminal."},
          {"--open", nullptr, TArgKind::Text, nullptr,
           "Show the gallery in the browser when done, if the project's ShowWhenReady is set."},
          {"--quiet", nullptr, TArgKind::Text, nullptr, "Print errors only."}},
         {{TArgKind::Project, nullptr}},
         false,
         BuildCommand},
        {"files", "PROJECT.lfp [--json]", "list the files of the gallery",
         "List the project's files, numbered from 1: the file, its short description, its rotation and flips, a "
         "movie's frame choice, whether it has a long description, and whether the file is missing.",
         {kJsonOption},
         {{TArgKind::Project, nullptr}},
         false,
         FilesCommand},
        {"describe", "PROJECT.lfp ENTRIES (TEXT | --long FILE.rtf|FILE.txt|-)", "set a file's descriptions",
         "Set the short description (at most 40 characters, as in the window; a longer text is cut with a "
         "warning) or, with --long, the long description, read from an RTF file or from UTF-8 plain text (whose "
         "lines become paragraphs); '-' reads standard input and an empty file clears it.",
         {{"--long", "FILE", TArgKind::File, nullptr,
           "Read the long description from FILE (RTF or UTF-8 text, at most 8 MB; '-' for standard input)."}},
         {{TArgKind::Project, nullptr}, {TArgKind::Entries, nullptr}, {TArgKind::Text, nullptr}},
         false,
         DescribeCommand},
        {"rotate", "PROJECT.lfp ENTRIES 0|90|180|270", "turn pictures",
         "Turn pictures counter-clockwise by the angle, as the window's Rotate Left counts (0 takes the turn "
         "away). Movies are not turned.",
         {},
         {{TArgKind::Project, nullptr}, {TArgKind::Entries, nullptr}, {TArgKind::Choice, "0|90|180|270"}},
         false,
         RotateCommand},
        {"flip", "PROJECT.lfp ENTRIES horizontal|vertical|both|none", "mirror pictures",
         "Mirror pictures left to right (horizontal), top to bottom (vertical), both, or not at all. Movies are "
         "not mirrored.",
         {},
         {{TArgKind::Project, nullptr},
          {TArgKind::Entries, nullptr},
          {TArgKind::Choice, "horizontal|vertical|both|none"}},
         false,
         FlipCommand},
        {"frame", "PROJECT.lfp ENTRIES first|middle|last|seconds [S]", "choose a movie's frame",
         "Choose the frame of a movie that its image and thumbnail show: the first, the middle or the last "
         "second, or the frame S seconds in.",
         {},
         {{TArgKind::Project, nullptr},
          {TArgKind::Entries, nullptr},
          {TArgKind::Choice, "first|middle|last|seconds"},
          {TArgKind::Number, nullptr}},
         false,
         FrameCommand},
        {"remove", "PROJECT.lfp (ENTRIES ... | --missing)", "take files out of the file list",
         "Take files out of the project's file list (the files themselves stay where they are); --missing takes "
         "out every file that no longer exists.",
         {{"--missing", nullptr, TArgKind::Text, nullptr, "Remove the files that no longer exist."}},
         {{TArgKind::Project, nullptr}, {TArgKind::Entries, nullptr}},
         true,
         RemoveCommand},
        {"move", "PROJECT.lfp N M", "move a file to another place in the list",
         "Move entry N to position M; the entries between move up or down by one.",
         {},
         {{TArgKind::Project, nullptr}, {TArgKind::Entry, nullptr}, {TArgKind::Entry, nullptr}},
         false,
         MoveCommand},
        {"sort", "PROJECT.lfp", "sort the file list by path",
         "Sort the file list by full path, as the window's Sort does: files are grouped by folder, and the "
         "letters A to Z sort as a to z.",
         {},
         {{TArgKind::Project, nullptr}},
         false,
         SortCommand},
        {"template", "PROJECT.lfp NAME", "apply a colour template",
         "Apply a colour template by name (letter case ignored): its page and table colours become the "
         "project's.",
         {},
         {{TArgKind::Project, nullptr}, {TArgKind::Template, nullptr}},
         false,
         TemplateCommand},
        {"templates", "", "list the colour templates",
         "List the names of the colour templates, the user's own (saved from the window) or else those shipped "
         "with the program.",
         {},
         {},
         false,
         TemplatesCommand},
        {"help", "[COMMAND]", "show help",
         "Show the help of a command, or of the program.",
         {},
         {{TArgKind::Command, nullptr}},
         false,
         HelpCommand},
    };
    return commands;
}

// ProgramHelp prints each of these as a SectionText term line, with the name and the help joined
// by a tab.
const TGlobalOption kGlobalOptions[] = {
    {"-h, --help", "Show this help; after a command, that command's help."},
    {"--version", "Show the version."},
};

// Each text is lines split at '\n'. A line holding a tab is a term followed by its meaning: a
// column here, a tagged paragraph in the man page. Any other line is wrapped as a paragraph. The
// Entries section reuses kEntriesHelp, which CommandHelp also appends for commands taking ENTRIES.
const THelpSection kSections[] = {
    {"Values",
     "Booleans\t-1 or 0; set also takes true, false or any decimal number\n"
     "Integers\tdecimal, 32 bits, within the setting's range; a setting with a list of values (ImageResizeMethod, "
     "ThumbDescription, ...) also takes the value's name, in any letter case\n"
     "Colours\t#RRGGBB (set also takes RRGGBB, any letter case)\n"
     "BottomTitle\tplain text (the project file keeps it scrambled)\n"
     "Texts\tas they are. get prints a line break as \\n, a carriage return as \\r and a backslash as \\\\, so "
     "each setting stays on one line; set takes VALUE literally."},
    {"Entries", kEntriesHelp},
    {"Projects",
     "Commands that change a project hold it while they run (a hidden .PROJECT.lfp.lock beside it); another "
     "such command waits up to five seconds, then gives up naming the project. A command that fails leaves the "
     "project file as it was."},
    {"Exit status",
     "0 success, 1 the operation failed (for build: also when some sources could not be read), 2 bad usage, 3 "
     "the build was cancelled."},
};

// Gives the command name followed by its usage, or the bare name when the usage is empty, as for
// templates, so no trailing blank is left. Usage must not be null, since its first character is
// read.
QString ArgumentList(const TCliCommand &command)
{
    return QLatin1String(command.Name) + (*command.Usage ? u' ' + QLatin1String(command.Usage) : QString());
}

// "TERM<TAB>TEXT" lines as a column of terms; other lines wrapped.
QString SectionText(const char *text, int indent)
{
    QString result;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        // Lines without a tab go through WrapText alone. An empty line gives indent spaces and a
        // newline, that is a blank line.
        if (tab < 0) {
            result += WrapText(line, indent);
            continue;
        }
        const QString term = line.left(tab);
        // The text after the tab is wrapped at column indent + 12, so each of its lines starts
        // with that many spaces, and the term is written over the first line's leading spaces.
        // With indent 2, "  Booleans" is 10 characters, under column 14, so the line reads "
        // Booleans    -1 or 0; ...". A head of 14 or more would touch the text, so it gets a line
        // of its own above.
        const int column = indent + 12;
        QString body = WrapText(line.mid(tab + 1), column);
        const QString head = QString(indent, u' ') + term;
        if (head.size() < column)
            body.replace(0, head.size(), head);
        else
            body = head + u'\n' + body;
        result += body;
    }
    return result;
}

QString OptionLines(const std::vector<TCliOption> &options, int indent)
{
    QString result;
    for (const TCliOption &o : options) {
        // An option with choices shows them in place of its value name, so --existing appears as
        // "--existing overwrite|ask|skip|update" rather than with CHOICE.
        QString head = QString(indent, u' ') + QLatin1String(o.Name);
        if (o.ValueName)
            head += u' ' + (o.Choices ? QString::fromLatin1(o.Choices) : QLatin1String(o.ValueName));
        const int column = indent + 12;
        QString body = WrapText(QString::fromUtf8(o.Help), column);
        // The head goes over the first help line only if at least two spaces are left before the
        // text; the test is against column - 1. At indent 8, "        --jobs N" (16 characters)
        // fits before column 20; the longer --existing head gets its own line.
        if (head.size() < column - 1)
            body.replace(0, head.size(), head);
        else
            body = head + u'\n' + body;
        result += body;
    }
    return result;
}

// More than one word is a usage error, and no word prints the program help. A single word must be
// a command name spelled exactly as in the table, or the usage error names it.
int HelpCommand(const TCommandArgs &args, const TConsole &console)
{
    if (args.Positional.size() > 1)
        throw EUsageError(QStringLiteral("help: give one command"));
    if (args.Positional.isEmpty()) {
        console.Print(ProgramHelp());
        return ExitOk;
    }
    const TCliCommand *command = FindCommand(args.Positional.first());
    if (!command)
        throw EUsageError(QStringLiteral("help: unknown command '%1'").arg(args.Positional.first()));
    console.Print(CommandHelp(*command));
    return ExitOk;
}

} // namespace

// A linear, exact, case-sensitive comparison against the names with their leading dashes, as
// ParseCommandArgs passes them. The result points into the row's Options.
const TCliOption *TCliCommand::FindOption(const QString &name) const
{
    for (const TCliOption &o : Options) {
        if (name == QLatin1String(o.Name))
            return &o;
    }
    return nullptr;
}

std::span<const TCliCommand> CliCommands()
{
    return Commands();
}

// The match is exact and case-sensitive, so "Help" finds nothing. Rows live in the static table,
// so the returned pointer stays valid.
const TCliCommand *FindCommand(const QString &name)
{
    for (const TCliCommand &c : Commands()) {
        if (name == c.NameText())
            return &c;
    }
    return nullptr;
}

std::span<const TGlobalOption> GlobalOptions()
{
    return kGlobalOptions;
}

std::span<const THelpSection> HelpSections()
{
    return kSections;
}

// Null choices give an empty list, which ParseCommandArgs reads as "any value is allowed".
QStringList ChoiceList(const char *choices)
{
    return choices ? QString::fromLatin1(choices).split(u'|') : QStringList();
}

TCommandArgs ParseCommandArgs(const TCliCommand &command, const QStringList &args)
{
    TCommandArgs result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Plain words, every word after "--" and a lone "-" (standard input, as in describe --long
        // -) are positionals. Any other word starting with a dash is read as an option, so a value
        // like -5 is refused as an unknown option unless it comes after "--".
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            result.Positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Only the first "=" splits, so "--x=a=b" gives name "--x" and value "a=b". The name keeps
        // its dashes, which is how the table and TCommandArgs::Has spell it.
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq < 0 ? arg : arg.left(eq);
        const TCliOption *option = command.FindOption(name);
        if (!option)
            throw EUsageError(QStringLiteral("%1: unknown option '%2'").arg(command.NameText(), arg));
        QString value;
        if (!option->ValueName) {
            if (eq >= 0)
                throw EUsageError(QStringLiteral("%1: %2 takes no value").arg(command.NameText(), name));
        } else {
            // A value given as the next word is taken as it stands, even when it starts with a
            // dash. Nothing left after the option, or "--name=", leaves the value empty, and that
            // is refused below.
            if (eq >= 0)
                value = arg.mid(eq + 1);
            else if (i + 1 < args.size())
                value = args.at(++i);
            if (value.isEmpty())
                throw EUsageError(QStringLiteral("%1: %2 needs a value").arg(command.NameText(), name));
            const QStringList choices = ChoiceList(option->Choices);
            // The value must equal one choice exactly, letter case included. The message lists
            // them, e.g. "build: --existing takes overwrite, ask, skip or update, not 'all'".
            if (!choices.isEmpty() && !choices.contains(value)) {
                QString words = choices.mid(0, choices.size() - 1).join(QStringLiteral(", "));
                words += QStringLiteral(" or ") + choices.last();
                throw EUsageError(
                    QStringLiteral("%1: %2 takes %3, not '%4'").arg(command.NameText(), name, words, value));
            }
        }
        // A repeated option overwrites its earlier value, so the last one given wins. A flag is
        // stored with an empty value, which is why Has, not Value, tells whether it was given.
        result.Options.insert(name, value);
    }
    return result;
}

QString WrapText(const QString &text, int indent, int width, int hanging)
{
    QString result;
    // Paragraphs split at a blank line. simplified() then turns the single line breaks and runs of
    // blanks inside each paragraph into one space each.
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            result += u'\n';
        const QStringList words = paragraphs.at(p).simplified().split(u' ', Qt::SkipEmptyParts);
        QString line;
        for (const QString &word : words) {
            // A break happens only when the line already holds a word, so a word longer than the
            // width stays whole on an over-long line. The test adds the indent, the line so far
            // (hanging spaces included), one space and the word. At indent 2 and width 79, a
            // 70-character line takes a 6-letter word (2+70+1+6=79) but not a 7-letter one.
            if (!line.trimmed().isEmpty() && indent + line.size() + 1 + word.size() > width) {
                result += QString(indent, u' ') + line + u'\n';
                // Continuation lines start with the hanging spaces. Since those trim to nothing,
                // the next word follows them without an extra blank.
                line = QString(hanging, u' ');
            }
            line += (line.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        result += QString(indent, u' ') + line + u'\n';
    }
    return result;
}

QString ProgramHelp()
{
    QString text = QStringLiteral("Usage: lumafold COMMAND PROJECT.lfp [ARGUMENTS]\n\n");
    text += WrapText(QStringLiteral("Lumafold turns photos and movies into a static web gallery. These commands "
                                    "create and change project files without opening a window. 'lumafold help "
                                    "COMMAND' or 'lumafold COMMAND --help' tells more of one command."),
                     0);
    text += QStringLiteral("\nCommands:\n");
    for (const TCliCommand &c : Commands()) {
        // The usage line is wrapped at indent 2 with 4 hanging spaces, so a long usage such as
        // build's continues at column 6. The help and options sit at column 8 below it.
        text += WrapText(ArgumentList(c), 2, 79, 4);
        text += WrapText(QString::fromUtf8(c.Help), 8);
        text += OptionLines(c.Options, 8);
    }
    for (const THelpSection &s : kSections)
        text += u'\n' + QLatin1String(s.Title) + QStringLiteral(":\n") + SectionText(s.Text, 2);
    text += QStringLiteral("\nOptions:\n");
    for (const TGlobalOption &o : kGlobalOptions)
        text += SectionText((std::string(o.Name) + '\t' + o.Help).c_str(), 2);
    return text;
}

QString CommandHelp(const TCliCommand &command)
{
    QString text = WrapText(QStringLiteral("Usage: lumafold ") + ArgumentList(command), 0, 79, 4);
    text += u'\n' + WrapText(QString::fromUtf8(command.Help), 0);
    if (!command.Options.empty())
        text += QStringLiteral("\nOptions:\n") + OptionLines(command.Options, 2);
    // Only operands of kind Entries add the explanation of ENTRIES. move, whose operands are
    // single Entry numbers, does not get it.
    const bool takesEntries = std::any_of(command.Operands.begin(), command.Operands.end(),
                                          [](const TCliOperand &o) { return o.Kind == TArgKind::Entries; });
    if (takesEntries)
        text += u'\n' + WrapText(QString::fromUtf8(kEntriesHelp), 0);
    return text;
}

QString ShortUsage()
{
    // Every command name in table order, comma-separated, for the hint printed after a usage
    // error.
    QStringList names;
    for (const TCliCommand &c : Commands())
        names << c.NameText();
    return QStringLiteral("Usage: lumafold COMMAND PROJECT.lfp [ARGUMENTS]\nCommands: ") +
           names.join(QStringLiteral(", ")) + QStringLiteral(". Try 'lumafold --help'.\n");
}
