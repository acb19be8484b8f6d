#pragma once

#include "html/GalleryOutputs.h"
#include "project/Project.h"

#include "html/PageHead.h"

#include <functional>

// The number of thumbnail index pages: the file count divided by the cells
// of one table, rounded up (a table of fewer than one row or column counts
// as one).
int GalleryPageCount(const TProject &project);

// Writes the thumbnail index pages 1..GalleryPageCount into TargetDir
// (IndexFile + HTMLExt, then page2, page3, ...), in the project's page
// encoding, copying the navigation pictures when the pages use them.
//
// The caller has checked the target folder and built the thumbnails; outputs
// holds their names and sizes. Progress is reported when asked. cancelled, when
// given, is asked before every table cell (it is the build's cancelled flag,
// not the Escape poll); once it returns true the stage stops at once: the
// page being built is not written, pages written before stay, and the
// function returns false. Throws EFileError when a page cannot be written.
bool BuildThumbPages(const TProject &project, const TGalleryOutputs &outputs, const TPageProgress &progress = {},
                     const std::function<bool()> &cancelled = {});
