#include "app/AppInfo.h"

#include <QtGlobal>

QString AppVersion()
{
    // The project version has four numbers; a shorter one is padded so the
    // title always shows major.minor.release.build.
    QStringList parts = QStringLiteral(LUMAFOLD_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

QString AppTitle()
{
    return QStringLiteral("Lumafold ") + AppVersion();
}

QString ShortVersion()
{
    return QStringLiteral(LUMAFOLD_SHORT_VERSION);
}

QUrl HomePageUrl()
{
    return QUrl(QStringLiteral("https://www.orvanta.com/lumafold/"));
}

QUrl SupportUrl()
{
    return QUrl(QStringLiteral("https://www.orvanta.com/lumafold/support/"));
}

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitResources()
{
    Q_INIT_RESOURCE(window);
}

void InitWindowResources()
{
    InitResources();
}
