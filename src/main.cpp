#include "cli/Cli.h"
#include "imaging/Imaging.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumafold"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMAFOLD_VERSION));
    InitImaging();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return RunCommandLine(arguments);
}
