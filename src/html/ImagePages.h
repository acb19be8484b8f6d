#pragma once

#include "html/PageHead.h"

#include <QString>

class TProject;
struct TGalleryOutputs;

// Writes one page per file-list entry into TargetDir (or, when imSlideShow is
// set, the slideshow page instead), after copying the navigation pictures.
// Reports progress of the image pages when asked (the slideshow reports
// none). Throws EFileError naming the file that cannot be written.
void BuildImagePages(const TProject &project, const TGalleryOutputs &outputs, const TPageProgress &progress = {});

// The navigation picture names of image pages and the slideshow: the
// built-in GIFs, or "navfirst" ... "navlast" with the extension of the
// user's picture.
struct TNavImageNames
{
    QString First, Previous, Gallery, Next, Last;
};
TNavImageNames ImageNavImageNames(const TProject &project);

// The movie player markup: every %HEIGHTMP%, %FILENAME%, %WIDTH% and %HEIGHT%
// of code, in any letter case, replaced in one pass (so a file name that
// happens to hold a marker stays as it is). %HEIGHTMP% is height + 72, room
// for the player's controls.
QString FillMediaCode(const QString &code, const QString &width, const QString &height, const QString &fileName);
