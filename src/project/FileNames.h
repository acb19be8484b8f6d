#pragma once

#include <QString>
#include <QStringList>

// What the program makes of a source file's name.

// The file name of a path, without its folder. Projects written on Windows
// hold backslashes, so both separators count.
QString FileNameOf(const QString &path);

// Movie extensions, lower case with their dot.
const QStringList &MovieExtensions();
// Camera RAW extensions, lower case with their dot.
const QStringList &RawExtensions();
// Every extension the add-files filter accepts (pictures, camera RAW files
// and movies), lower case with their dot.
const QStringList &SupportedExtensions();

bool IsMovieFileName(const QString &path);
bool IsRawFileName(const QString &path);
bool IsSupportedFileName(const QString &path);

// The current user's Documents folder with a trailing separator, or empty.
QString DocumentsFolder();
