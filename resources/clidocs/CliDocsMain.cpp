// Writes the manual page and the shell completions of the command line into
// a folder: lumafold.1, lumafold.bash, _lumafold (zsh), lumafold.fish.
#include "cli/CliDocs.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

// Takes exactly one argument, the folder, and returns 2 otherwise; creates the folder, then writes
// each generated text as UTF-8, stopping with status 1 at the first file that fails, so files
// written before it stay.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: clidocs FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(args.at(1));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "clidocs: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const std::pair<const char *, QString> documents[] = {
        {"lumafold.1", ManPage()},
        {"lumafold.bash", BashCompletion()},
        {"_lumafold", ZshCompletion()},
        {"lumafold.fish", FishCompletion()},
    };
    for (const auto &[name, text] : documents) {
        QSaveFile file(folder.filePath(QString::fromLatin1(name)));
        // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves
        // that file's previous contents in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "clidocs: cannot write %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
