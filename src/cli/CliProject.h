#pragma once

#include <QStringList>

class TConsole;

// The project commands. Each takes the arguments after its name, returns
// the exit status, and throws EUsageError (bad usage, nothing written) or
// EError (the operation failed) with the message for the user.

// new PROJECT.lfp [--target DIR] [--modern] [FILE|FOLDER ...]
int NewCommand(const QStringList &args, const TConsole &console);
// add PROJECT.lfp FILE|FOLDER ...
int AddCommand(const QStringList &args, const TConsole &console);
// set PROJECT.lfp NAME=VALUE ...
int SetCommand(const QStringList &args, const TConsole &console);
// get PROJECT.lfp [NAME ...]
int GetCommand(const QStringList &args, const TConsole &console);
// settings [NAME ...]
int SettingsCommand(const QStringList &args, const TConsole &console);
