// Benchmark driver for output naming: names a gallery of COUNT entries whose
// files all share one name (as camera folders do: DSC_0001.jpg in every
// folder) and one of COUNT distinct names, and prints the time and the
// longest name of each.
//
//   lumafold_names_bench COUNT...

#include "html/GalleryOutputs.h"
#include "html/OutputNames.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void Name(const char *label, int count, bool repeated)
{
    TProject project;
    project.FilesList.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        project.FilesList.emplace_back(repeated ? QStringLiteral("/photos/%1/DSC_0001.jpg").arg(i)
                                                : QStringLiteral("/photos/DSC_%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
    TGalleryOutputs outputs;
    QElapsedTimer timer;
    timer.start();
    GetOutputFileNames(project, outputs);
    const qint64 ms = timer.elapsed();
    qsizetype longest = 0;
    for (const TOutputEntry &entry : outputs.Entries)
        longest = std::max(longest, entry.ImageName.size());
    std::printf("%-9s %8d entries  %8lld ms  longest name %lld characters\n", label, count, static_cast<long long>(ms),
                static_cast<long long>(longest));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumafold_names_bench COUNT...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const int count = QString::fromLocal8Bit(argv[i]).toInt();
        Name("repeated", count, true);
        Name("distinct", count, false);
    }
    return 0;
}
