/*
 * Dispatches the command line. A help flag anywhere before a lone -- wins; then --version is
 * checked; then the first word picks a command, and its handler gets the remaining arguments.
 * Exceptions from handlers become exit statuses: usage errors give 2 and other errors give 1.
 * kHelp is the full text printed on the console's output for help. kUsage is the short hint
 * written straight to the error stream on bad usage.
 */
#include "cli/Cli.h"

#include "cli/CliBuild.h"
#include "cli/CliSupport.h"
#include "cli/CliProject.h"

namespace {

// This goes through console.Print, which is unlike kUsage, since kUsage is written to err with
// fputs.
const char kHelp[] = R"(Usage: lumafold COMMAND PROJECT.lfp [ARGUMENTS]

Lumafold turns photos and movies into a static web gallery. These commands
create and change project files without opening a window.

Commands:
  new PROJECT.lfp [--target DIR] [--modern] [FILE|FOLDER ...]
        Create a project with default settings. A folder adds its supported
        pictures and movies (not those of its sub-folders), sorted by name.
        --target DIR sets the gallery's target folder. --modern turns on
        the choices for today's browsers and phones: FitPages,
        ModernImages, KeyboardPaging, the browser's own movie player
        (imEmbedMediaPlayer, imEmbedWMP), RemoveGPS and NeverEnlarge. An
        existing project file is never overwritten.
  add PROJECT.lfp FILE|FOLDER ...
        Append files to the project's file list, folders as with new.
  set PROJECT.lfp NAME=VALUE ...
        Change settings by field name, the names the project file uses (get
        lists them all). Every value is checked before the file is saved;
        one bad NAME or VALUE leaves the file unchanged.
  get PROJECT.lfp [NAME ...]
        Print the named settings, or all of them in project-file order, one
        NAME=VALUE per line.
  settings [NAME ...]
        Describe the named settings, or all of them: what each does, its
        range or the names of its values, and its default.
  build PROJECT.lfp [--images|--thumbs|--shard I/N|--pages] [--jobs N]
        [--existing overwrite|ask|skip|update] [--prune] [--yes] [--open]
        [--quiet]
        Build the gallery into the project's target folder: output images,
        thumbnails, style sheet and pages (--images or --thumbs: that stage
        alone). --jobs sets the number of image workers (default: one per
        core). --existing decides about output files that already exist,
        for this build only (default: the project's choice); update makes
        again only what changed since the last build, by the build record
        .lumafold-build.json in the target folder, and names the files no
        entry makes any more, which --prune removes. --shard I/N builds the
        images and thumbnails of every N-th entry from the I-th, for builds
        spread over several processes or machines; --pages then writes the
        pages from the shards' records. Questions are
        asked on the terminal; without one, --yes answers them Yes and
        otherwise the safe answer No is taken. --open shows the gallery in
        the browser when done, if the project's ShowWhenReady is set.
        --quiet prints errors only. Ctrl+C asks to cancel before the next
        file; a second Ctrl+C stops at once.

Values:
  Booleans    -1 or 0; set also takes true, false or any decimal number
  Integers    decimal, 32 bits, within the setting's range; a setting with a
              list of values (ImageResizeMethod, ThumbDescription, ...) also
              takes the value's name, in any letter case
  Colours     #RRGGBB (set also takes RRGGBB, any letter case)
  BottomTitle plain text (the project file keeps it scrambled)
  Texts       as they are. get prints a line break as \n, a carriage return
              as \r and a backslash as \\, so each setting stays on one line;
              set takes VALUE literally.

Options:
  -h, --help  Show this help.
  --version   Show the version.

Exit status: 0 success, 1 the operation failed (for build: also when some
sources could not be read), 2 bad usage, 3 the build was cancelled.
)";

const char kUsage[] = "Usage: lumafold COMMAND PROJECT.lfp [ARGUMENTS]\n"
                      "Commands: new, add, set, get, settings, build. Try 'lumafold --help'.\n";

// Every argument is scanned, not only the first, so 'lumafold set P.lfp --help' also shows help.
// Anything after '--' is not looked at, so a literal --help there does not trigger help.
bool AsksForHelp(const QStringList &args)
{
    for (const QString &arg : args) {
        if (arg == QLatin1String("--"))
            return false;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return true;
    }
    return false;
}

} // namespace

// The comparison is case-sensitive against the six command names; --version and --help do not
// count as commands here.
bool IsCommandName(const QString &word)
{
    for (const char *name : {"new", "add", "set", "get", "settings", "build"}) {
        if (word == QLatin1String(name))
            return true;
    }
    return false;
}

// Help is checked before the empty and unknown-command cases, so -h works even as a later argument
// of an unknown command.
int RunCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const TConsole console(out, err);
    if (AsksForHelp(arguments)) {
        console.Print(QString::fromUtf8(kHelp));
        return ExitOk;
    }
    // With no command to run, only the short hint is written, with no error line, and the status
    // is 2.
    if (arguments.isEmpty()) {
        std::fputs(kUsage, err);
        return ExitUsage;
    }
    const QString command = arguments.first();
    const QStringList args = arguments.mid(1);
    // --version is recognised only as the first word, and any arguments after it are ignored.
    if (command == QLatin1String("--version")) {
        console.PrintLine(QStringLiteral("Lumafold ") + QLatin1String(LUMAFOLD_VERSION));
        return ExitOk;
    }

    using Command = int (*)(const QStringList &, const TConsole &);
    // run stays null for build, which is dispatched on its own inside the try with the error
    // stream as an extra argument.
    Command run = nullptr;
    if (command == QLatin1String("new"))
        run = NewCommand;
    else if (command == QLatin1String("add"))
        run = AddCommand;
    else if (command == QLatin1String("set"))
        run = SetCommand;
    else if (command == QLatin1String("get"))
        run = GetCommand;
    else if (command == QLatin1String("settings"))
        run = SettingsCommand;
    // An unknown word, including a misspelt option in first place such as --verson, returns 2
    // before any handler runs.
    if (!run && command != QLatin1String("build")) {
        console.Error(QStringLiteral("unknown command '%1'").arg(command));
        std::fputs(kUsage, err);
        return ExitUsage;
    }

    // EUsageError is caught first, so it gives status 2 even if it is also an EError. Any other
    // std::exception gives 1, with its what() text read in the local 8-bit encoding.
    try {
        if (command == QLatin1String("build"))
            return BuildCommand(args, console, err);
        return run(args, console);
    } catch (const EUsageError &e) {
        console.Error(e.Message());
        return ExitUsage;
    } catch (const EError &e) {
        console.Error(e.Message());
        return ExitFailed;
    } catch (const std::exception &e) {
        console.Error(QString::fromLocal8Bit(e.what()));
        return ExitFailed;
    }
}
