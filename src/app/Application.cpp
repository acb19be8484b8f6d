#include "app/Application.h"

#include "app/AppInfo.h"
#include "app/window/MainWindow.h"
#include "imaging/Imaging.h"

#include <QApplication>

void SetApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumafold"));
    QCoreApplication::setApplicationVersion(AppVersion());
    // No display name: the platform would append it to every window title
    // (" — Lumafold"), which already begins with the program's name.
    // Ties the window to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orvanta.Lumafold"));
}

int RunWindow(int &argc, char **argv, const QString &projectFile)
{
    QApplication app(argc, argv);
    SetApplicationNames();
    InitImaging();
    InitWindowResources();
    TMainForm window;
    window.show();
    window.Start(projectFile);
    return QApplication::exec();
}
