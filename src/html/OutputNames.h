#pragma once

#include "html/GalleryOutputs.h"
#include "project/Project.h"

#include <QString>
#include <QStringList>

// Names and link forms of the generated files.

// The name of entry fileIndex's output image or thumbnail before it is made
// unique: prefix, the name the naming method makes, suffix and ".jpg".
// randomName stands for the entry's random letters when it has none.
QString GetOutputFileName(const TProject &project, const QString &prefix, const QString &suffix, int fileIndex,
                          TRenameMethod renameIndex, int startNumber, const QString &randomName = QString());

// Names every entry's output image and thumbnail into outputs.Entries (one
// per file-list entry, made unique ignoring case within its folder by
// accumulating "_k" counters).
void GetOutputFileNames(const TProject &project, TGalleryOutputs &outputs);

// One image page name per output entry, in order: the image name
// with HTMLExt as extension, made unique (ignoring case) with accumulating
// "_k" counters. A name that a thumbnail index page uses (IndexFile +
// HTMLExt, or "page" + n + HTMLExt for any n >= 2) counts as taken, so an
// image called index.jpg or page2.jpg never overwrites an index page.
QStringList ImagePageNames(const TProject &project, const TGalleryOutputs &outputs);

// The file name of thumbnail index page pageNumber (counted from 1).
QString ThumbPageName(const TProject &project, int pageNumber);

// TargetDir + iFolder (thFolder), ending in a separator; a backslash in the
// folder setting counts as a separator. Empty when both parts are empty.
QString ImagesDir(const TProject &project);
QString ThumbsDir(const TProject &project);

// How a page in TargetDir links the output image (thumbnail) fileName: the
// server address when iUseServerPath (thUseServerPath) is set, else the
// path relative to TargetDir with "/" separators (the bare name when the
// folder setting is empty). The result is a link, ready for an attribute
// once its "&" are escaped: the folder and the name go through UrlPathName,
// or the name through UrlEncodeName when strict (the direct image links of
// the thumbnail pages). The server address is the user's and stays as typed.
QString ImageRef(const TProject &project, const QString &fileName, bool strict);
QString ThumbRef(const TProject &project, const QString &fileName, bool strict);
