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

#include "html/GalleryOutputs.h"

class TProject;

// Writes the navigation pictures the pages use into TargetDir: the built-in
// pictures when the settings ask for them (replacing files of the same name,
// but never a read-only one), and the user's own pictures, through
// writePicture, under "navfirst" ... "thnavlast" with their own extension
// (missing ones are skipped, and all of them without a writer). Throws
// EFileError naming the file that cannot be written.
void CopyNavImages(const TProject &project, const TPictureWriter &writePicture);
