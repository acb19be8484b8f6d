#include "app/Application.h"
#include "cli/Cli.h"
#include "imaging/Imaging.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Whether the arguments ask for the window: none at all, or one that names
// a project file rather than a command or an option. Decided before any
// application object exists, so the command line never needs a display.
std::optional<QString> WindowArgument(int argc, char **argv)
{
    if (argc == 1)
        return QString();
    if (argc != 2)
        return std::nullopt;
    const QString arg = QString::fromLocal8Bit(argv[1]);
    if (arg.isEmpty() || arg.startsWith(u'-') || IsCommandName(arg))
        return std::nullopt;
    const QFileInfo file(arg);
    if (arg.endsWith(QLatin1String(".lfp"), Qt::CaseInsensitive) || file.isFile())
        return arg;
    return std::nullopt;
}

bool HasDisplay()
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<QString> project = WindowArgument(argc, argv)) {
        if (!HasDisplay()) {
            std::fputs("lumafold: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not "
                       "set).\nThe command line needs none: try 'lumafold --help'.\n",
                       stderr);
            return 1;
        }
        return RunWindow(argc, argv, *project);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumafold"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMAFOLD_VERSION));
    InitImaging();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return RunCommandLine(arguments);
}
