#pragma once

#include <QByteArray>
#include <QString>

// The GIF bytes of a built-in navigation picture by resource name
// ("RC_FIRST", "RC_PREV", "RC_HOME", "RC_NEXT", "RC_LAST", "RC_STOP"); empty
// for any other name.
QByteArray BuiltInNavImage(const QString &resourceName);

// The extension of a path with its dot ("arrow.png" gives ".png"), or empty
// when the file name has none.
QString NavImageExtension(const QString &path);
