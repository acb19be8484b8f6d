#pragma once

#include <QString>
#include <QStringList>

class TProject;

// Names and link forms of the generated files. The names of output images
// and thumbnails themselves come from TProject::GetOutputFileNames(); the
// functions here derive the page names and the references pages write.

// One image page name per entry of OutputIFiles, in order: the image name
// with HTMLExt as extension, made unique (ignoring case) with accumulating
// "_k" counters. A name that a thumbnail index page uses (IndexFile +
// HTMLExt, or "page" + n + HTMLExt for any n >= 2) counts as taken, so an
// image called index.jpg or page2.jpg never overwrites an index page.
QStringList ImagePageNames(const TProject &project);

// The file name of thumbnail index page pageNumber (counted from 1).
QString ThumbPageName(const TProject &project, int pageNumber);

// TargetDir + iFolder (thFolder), ending in a separator; a backslash in the
// folder setting counts as a separator. Empty when both parts are empty.
QString ImagesDir(const TProject &project);
QString ThumbsDir(const TProject &project);

// How a page in TargetDir refers to the output image (thumbnail) fileName:
// the server address when iUseServerPath (thUseServerPath) is set, else the
// path relative to TargetDir with "/" separators (the bare name when the
// folder setting is empty). encode percent-encodes the file name only.
QString ImageRef(const TProject &project, const QString &fileName, bool encode);
QString ThumbRef(const TProject &project, const QString &fileName, bool encode);
