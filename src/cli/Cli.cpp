#include "cli/Cli.h"

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

namespace {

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

bool IsCommandName(const QString &word)
{
    return FindCommand(word) != nullptr;
}

int RunCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const TConsole console(out, err);
    if (arguments.isEmpty()) {
        std::fputs(ShortUsage().toUtf8().constData(), err);
        return ExitUsage;
    }
    const QString name = arguments.first();
    const QStringList args = arguments.mid(1);
    const TCliCommand *command = FindCommand(name);
    if (AsksForHelp(arguments)) {
        console.Print(command && AsksForHelp(args) ? CommandHelp(*command) : ProgramHelp());
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        console.PrintLine(QStringLiteral("Lumafold ") + QLatin1String(LUMAFOLD_VERSION));
        return ExitOk;
    }
    if (!command) {
        console.Error(QStringLiteral("unknown command '%1'").arg(name));
        std::fputs(ShortUsage().toUtf8().constData(), err);
        return ExitUsage;
    }

    try {
        return command->Run(ParseCommandArgs(*command, args), console);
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
