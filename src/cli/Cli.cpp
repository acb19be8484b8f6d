#include "cli/Cli.h"

int RunCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    (void)arguments;
    (void)out;
    (void)err;
    return 0;
}
