#pragma once

#include <QString>

// The program's read-only data folder (templates.dat, masks/), with a
// trailing separator. Looked up beside the executable ("data/"), then in
// the installed share folder, then in the source tree the program was built
// from, so a build runs without installing.
QString DataDir();
// The frame masks folder, with a trailing separator.
QString MasksDir();
// Points DataDir at another folder (tests).
void SetDataDir(const QString &folder);
