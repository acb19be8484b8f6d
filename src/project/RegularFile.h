#pragma once

#include <QFile>
#include <QString>

// Reading a file that a project names. A project from elsewhere can name a
// FIFO or a device, whose open or read never returns: such files are
// refused, so that a build cannot hang on them.

// Whether path leads to a regular file (through any links).
bool IsRegularFile(const QString &path);

// Opens file (whose name is set) for reading when it is a regular file:
// checked before, opened without waiting (a FIFO put there meanwhile cannot
// hold the open), checked again on what was opened. Returns false with the
// cause in why ("it is not a regular file", or the system's reason).
bool OpenRegularFile(QFile &file, QString *why = nullptr);
