#pragma once

#include "cli/CliSupport.h"

struct TCommandArgs;

// lumafold build PROJECT.lfp [--images|--thumbs|--shard I/N|--pages] [--jobs N]
//     [--existing overwrite|ask|skip|update] [--prune] [--yes] [--open] [--quiet]
// Runs Build Gallery (or one image stage) headless. Progress and questions
// go to the console's error stream; the closing summary to its output.
int BuildCommand(const TCommandArgs &arguments, const TConsole &console);
