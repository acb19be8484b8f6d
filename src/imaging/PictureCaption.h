#pragma once

#include <QByteArray>
#include <QString>

// The title or description a photo carries in its own metadata, as cameras
// and photo managers write it: Exif ImageDescription, IPTC Caption-Abstract
// or XMP dc:description, the first that is not blank, without leading and
// trailing blanks. Empty when the file has none, is a movie, or cannot be
// read.
QString ReadPictureCaption(const QString &path);

// The three readers over the metadata blocks as the image library gives
// them (Exif with or without its "Exif\0\0" head; IPTC as the Photoshop
// resource block or bare records; XMP as its packet). Each returns the text,
// or empty; none fails on damaged input.
QString CaptionFromExif(const QByteArray &exif);
QString CaptionFromIptc(const QByteArray &iptc);
QString CaptionFromXmp(const QByteArray &xmp);
