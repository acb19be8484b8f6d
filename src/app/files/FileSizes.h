#pragma once

#include "project/Project.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// The sizes of the list's files, read from the disk once per file and then
// kept, so the status bar can sum a list of ten thousand files at every
// change without touching the disk again.
class TFileSizes
{
public:
    // The sum of the files' sizes, 64-bit (a movie alone may pass 4 GB); a
    // file that does not exist counts 0.
    std::int64_t Total(const std::vector<TFileInfo> &files);
    // Forgets every size: the next Total reads them again.
    void Clear() { fSizes.clear(); }

private:
    QHash<QString, std::int64_t> fSizes;
};
