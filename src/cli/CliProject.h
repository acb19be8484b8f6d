#pragma once

#include <QStringList>

class TConsole;
struct TCommandArgs;

// The project commands. Each takes the arguments after its name, returns
// the exit status, and throws EUsageError (bad usage, nothing written) or
// EError (the operation failed) with the message for the user.

// new PROJECT.lfp [--target DIR] [--modern] [FILE|FOLDER ...]
int NewCommand(const TCommandArgs &args, const TConsole &console);
// add PROJECT.lfp [--captions] FILE|FOLDER ...
int AddCommand(const TCommandArgs &args, const TConsole &console);
// set PROJECT.lfp NAME=VALUE ...
int SetCommand(const TCommandArgs &args, const TConsole &console);
// get PROJECT.lfp [--json] [NAME ...]
int GetCommand(const TCommandArgs &args, const TConsole &console);
// settings [NAME ...]
int SettingsCommand(const TCommandArgs &args, const TConsole &console);
