#pragma once

#include <QString>

// Writes a picture of the project that goes into the gallery as it is (the
// page background, a navigation picture) anew: decoded whole and encoded
// again from its pixels, so that nothing the file holds besides them (data
// after the picture, unknown blocks, a second file glued on) is published.
// The format follows the destination's extension: JPEG (through the JPEG
// encoder, at quality 90, with the metadata a viewer uses when
// keepMetadata), GIF, WebP, and PNG for every other name; transparency
// stays, except in JPEG, which has none (laid over white). Of an animated
// picture the first frame is kept. Throws EFileError naming the source when
// it is no regular file or no picture that can be decoded, EWriteError
// naming the destination when it cannot be written.
void WritePictureAnew(const QString &source, const QString &destination, bool keepMetadata);
