#pragma once

struct TCommandArgs;
class TConsole;

// The commands that read and edit the project's file list. Entries are
// numbered from 1, as "files" prints them. Each command that changes the
// project holds it (TProjectLock) from reading to saving, checks every
// argument before it changes anything, and saves once: on any error the
// project file stays as it was. They throw EUsageError (bad usage, exit 2)
// or EError (the operation failed, exit 1).

// files PROJECT.lfp [--json]
int FilesCommand(const TCommandArgs &args, const TConsole &console);
// describe PROJECT.lfp ENTRIES TEXT | describe PROJECT.lfp ENTRIES --long FILE|-
int DescribeCommand(const TCommandArgs &args, const TConsole &console);
// rotate PROJECT.lfp ENTRIES 0|90|180|270
int RotateCommand(const TCommandArgs &args, const TConsole &console);
// flip PROJECT.lfp ENTRIES horizontal|vertical|both|none
int FlipCommand(const TCommandArgs &args, const TConsole &console);
// frame PROJECT.lfp ENTRIES first|middle|last|seconds [S]
int FrameCommand(const TCommandArgs &args, const TConsole &console);
// remove PROJECT.lfp ENTRIES... | remove PROJECT.lfp --missing
int RemoveCommand(const TCommandArgs &args, const TConsole &console);
// move PROJECT.lfp N M
int MoveCommand(const TCommandArgs &args, const TConsole &console);
// sort PROJECT.lfp
int SortCommand(const TCommandArgs &args, const TConsole &console);
// template PROJECT.lfp NAME
int TemplateCommand(const TCommandArgs &args, const TConsole &console);
// templates
int TemplatesCommand(const TCommandArgs &args, const TConsole &console);
