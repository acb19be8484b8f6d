#pragma once

#include <QString>
#include <QUrl>

// The program's version texts, from the project version it was built with.
// "1.0.0.0": major, minor, release and build.
QString AppVersion();
// "Lumafold 1.0.0.0": the start of every window title and the About box.
QString AppTitle();
// "1.0": names the group of the per-user settings of this version.
QString ShortVersion();

// The product's web pages (Help menu).
QUrl HomePageUrl();
QUrl SupportUrl();

// Makes the window's compiled-in pictures (":/icons/...", ":/animation/...")
// available; call once before the first window is made.
void InitWindowResources();
