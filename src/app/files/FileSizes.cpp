/*
 * Sums file sizes through a hash keyed by file name: a name seen before costs no disk access, and
 * a new one is read once and then kept.
 */
#include "app/files/FileSizes.h"

#include <QFileInfo>

std::int64_t TFileSizes::Total(const std::vector<TFileInfo> &files)
{
    std::int64_t total = 0;
    for (const TFileInfo &file : files) {
        auto found = fSizes.constFind(file.FileName);
        if (found == fSizes.constEnd()) {
            const QFileInfo info(file.FileName);
            found = fSizes.insert(file.FileName, info.isFile() ? info.size() : 0);
        }
        total += *found;
    }
    return total;
}
