#pragma once

#include <QString>

class TCharsetEncoder;
class TProject;
struct TGalleryOutputs;

// Writes the slideshow page, IndexFile + HTMLExt in TargetDir, always in the
// charset the Encoding setting names (the one the page declares), without
// byte order mark, whatever HTMLFilesEncoding says, after copying the navigation
// pictures. Reports no progress. Throws EFileError naming the file that
// cannot be written.
void CreateSlideShow(const TProject &project, const TGalleryOutputs &outputs);

// The text made safe inside a double- or single-quoted script string that
// sits in an HTML script element of a page in the given charset: backslash,
// both quotes, CR and LF are escaped, "<" becomes \x3C so no text can close
// the script element, and the line and paragraph separators, surrogates,
// the characters the charset cannot hold and those HTML forbids become
// \uXXXX escapes.
QString JavaScriptEscape(const QString &text, TCharsetEncoder &charset);
// The same for a page of any charset: every character beyond ASCII is
// escaped.
QString JavaScriptEscape(const QString &text);

// The filter text of a transition (0 for none gives an empty text).
QString TransitionFilter(int transition, int duration);
