#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef LUMAFOLD_TEST_WINDOW
#include "app/AppInfo.h"
#include "app/Application.h"
#include "imaging/Imaging.h"
#endif

// The window's tests: a widget application on the offscreen platform (unless
// the caller chose another), in a home of its own, so that the user's
// settings, data and recent projects are never read or touched.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QDir dir(home.path());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toLocal8Bit());

    QApplication app(argc, argv);
#ifdef LUMAFOLD_TEST_WINDOW
    SetApplicationNames();
    InitImaging();
    InitWindowResources();
#else
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumafold"));
#endif
    // A larger interface font, as a user with large fonts has.
    const double points = qEnvironmentVariable("LUMAFOLD_TEST_FONT_POINTS").toDouble();
    if (points > 0) {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
