#pragma once

#include <QString>

#include <exception>

// The one place where the image library's errors, and whatever else an
// operation on a picture throws, become ours. what names the file and the
// step ("Cannot read /photos/a.jpg", "Cannot read the mask /masks/m.jpg");
// the text is what followed by ": " and a cause the user can act on. Our
// own errors (EError) keep their text, which already names file and cause.
// Clears the image library's error buffer.
QString PictureErrorText(const QString &what, const std::exception_ptr &error);
