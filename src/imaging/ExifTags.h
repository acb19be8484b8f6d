#pragma once

#include "imaging/JpegWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Reading and pruning the few Exif and XMP tags the build looks at, on the
// blocks as a picture's loader gives them (Exif with or without its
// "Exif\0\0" header, the bare XMP packet).

// Removes where a picture was taken: the GPS directory of the Exif block
// (its pointer and its bytes), the location properties of the XMP packet
// (exif:GPS..., photoshop:City/State/Country, the IPTC location fields) and
// extended XMP, which cannot be pruned piece by piece. Every other tag stays
// as it is, byte for byte; a block without location tags is not touched. A
// block too damaged to be pruned safely is removed whole rather than copied.
// Returns true when anything was removed.
bool RemoveLocationTags(TJpegMetadata &metadata);

// The Exif block's DateTimeOriginal (else its DateTimeDigitized), as the
// camera's local time, or an invalid date when it holds none that reads.
QDateTime ExifDateTaken(const QByteArray &exif);

// When the picture or movie file was taken: its Exif date, else the file's
// modification time (a movie, a picture without Exif dates or one that
// cannot be read), else an invalid date when the file is missing.
QDateTime PictureDateTaken(const QString &fileName);
