#pragma once

#include <QStringList>

#include <cstdio>

// The headless command line. Returns the process exit status:
// 0 success, 1 a failed operation, 2 bad usage, 3 cancelled.
int RunCommandLine(const QStringList &arguments, std::FILE *out = stdout, std::FILE *err = stderr);

// Whether a word is one of the command line's commands ("new", "build", ...).
bool IsCommandName(const QString &word);
