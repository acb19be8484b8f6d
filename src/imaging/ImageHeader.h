#pragma once

#include <QString>

// The pixel size of a picture or movie file, read from its header: pictures
// through the image library without decoding pixels, movies (by extension)
// from their first video stream's parameters. Returns false and leaves width
// and height untouched when the file cannot be read.
bool ReadImageSize(const QString &path, int &width, int &height);

// The frame size of a movie's best video stream; false when the file has
// none or cannot be opened.
bool ReadMovieSize(const QString &path, int &width, int &height);
