#pragma once

#include <QString>

class BuildHost;
class TProject;
struct TGalleryOutputs;

// Writes one page per file-list entry into TargetDir (or, when imSlideShow is
// set, the slideshow page instead), after copying the navigation pictures.
// Reports progress kind 3 to host when one is given. Throws EFileError naming
// the file that cannot be written.
void BuildImagePages(TProject &project, const TGalleryOutputs &outputs, BuildHost *host);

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

// The built-in (Windows Media Player) markup with its markers.
QString BuiltInMediaCode();
