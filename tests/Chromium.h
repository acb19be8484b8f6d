#pragma once

// Headless Chromium for the tests that load generated pages as a browser
// does. Such tests skip when no Chromium is installed.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QString FindChromium()
{
    for (const char *name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Loads the page and returns its DOM after the page's scripts ran, or an
// empty text when the browser did not finish. profile is a fresh folder.
inline QString DumpDom(const QString &chromium, const QString &page, const QString &profile)
{
    QProcess browser;
    browser.start(chromium,
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                   QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                   QStringLiteral("--virtual-time-budget=1000"), QStringLiteral("--user-data-dir=") + profile,
                   QStringLiteral("--dump-dom"), QStringLiteral("file://") + page});
    if (!browser.waitForFinished(30000))
        return {};
    return QString::fromUtf8(browser.readAllStandardOutput());
}
