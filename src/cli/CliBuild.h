#pragma once

#include "cli/CliSupport.h"

#include <cstdio>

// lumafold build PROJECT.lfp [--images|--thumbs|--shard I/N|--pages] [--jobs N]
//     [--existing overwrite|ask|skip|update] [--prune] [--yes] [--open] [--quiet]
// Runs Build Gallery (or one image stage, one shard, the pages) headless. Progress and questions
// go to err; the closing summary to the console's output.
int BuildCommand(const QStringList &arguments, const TConsole &console, std::FILE *err);
