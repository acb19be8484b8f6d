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

// The order of the file list's Sort command: character codes one by one,
// with a-z folded to upper case first (so "_" and the other codes between
// "Z" and "a" come after every letter), a shorter path before a longer one
// it begins.
bool FileNameSortLess(const QString &a, const QString &b);

// The current user's Documents folder with a trailing separator, or empty.
QString DocumentsFolder();
