#pragma once

#include <QString>

// The program's read-only data folder (templates.dat, masks/), with a
// trailing separator. Looked up beside the executable ("data/"), then in
// the installed share folder, then in the source tree the program was built
// from, so a build runs without installing.
QString DataDir();
// The frame masks folder, with a trailing separator.
QString MasksDir();
// Whether a frame mask setting is a plain file name, as a mask in the masks
// folder is named: no folder, no separator, neither "." nor "..".
bool IsMaskFileName(const QString &name);
// The path of the frame mask of that name in the masks folder; empty when
// the name is blank or no plain file name (IsMaskFileName).
QString MaskFilePath(const QString &name);
// Points DataDir at another folder (tests).
void SetDataDir(const QString &folder);
