#pragma once

#include <QByteArray>
#include <QString>

// Telling a picture by its content. A project file can name any file as its
// background, navigation or watermark picture, and the build copies or
// draws it into the gallery; only files that really are pictures of a
// format the program reads may go there, whatever their names say.

// The name of the picture format the bytes begin with ("JPEG", "PNG",
// "GIF", "BMP", "TIFF", "WebP", "HEIF", "JPEG 2000", "PSD", "PCX"), or an
// empty text when they begin like none of them. The first 128 bytes of a
// file (or all of a shorter one) are enough.
QString PictureFormatOf(const QByteArray &head);

// The picture format of a file by its first bytes; empty when the file
// cannot be read or is no picture.
QString PictureFileFormat(const QString &fileName);

// Refuses a setting that names an existing file which is no picture: throws
// EFileError naming the setting and the file ("The setting Background names
// /etc/passwd, which is not a picture ..."). A blank setting or a missing
// file is left to the caller, which skips it.
void CheckPictureSetting(const char *settingName, const QString &fileName);
