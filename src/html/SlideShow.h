#pragma once

#include <QString>

class TProject;
struct TGalleryOutputs;

// Writes the slideshow page, IndexFile + HTMLExt in TargetDir, always in
// Windows-1252 without byte order mark, after copying the navigation
// pictures. Reports no progress. Throws EFileError naming the file that
// cannot be written.
void CreateSlideShow(const TProject &project, const TGalleryOutputs &outputs);

// The text made safe inside a double- or single-quoted script string that
// sits in an HTML script element of a Windows-1252 page: backslash, both
// quotes, CR and LF are escaped, "<" becomes \x3C so no text can close the
// script element, and the line and paragraph separators, the characters
// Windows-1252 cannot hold and those HTML forbids become \uXXXX escapes.
QString JavaScriptEscape(const QString &text);

// The filter text of a transition (0 for none gives an empty text).
QString TransitionFilter(int transition, int duration);
