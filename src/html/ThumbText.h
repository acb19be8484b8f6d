#pragma once

#include "project/Project.h"

#include <QString>

// The caption and ALT texts of a file-list entry, by kind (the ThumbDescription
// and ThumbALT values):
//   0 dimensions "W x H", 1 file name (".jpg" for pictures), 2 file name
//   without extension, 3 size in bytes, 4 in KB, 5 in MB (powers of ten, two
//   decimals), 6 modification date, 7 modification date and time (system
//   locale), 8 short description ("&nbsp;" when blank).
// A kind outside 0..8 counts as 0. Pictures are measured as their output image
// (TargetDir + iFolder + OutputIFiles[thumbID]); movies by the source file
// when thumbnails link to videos, and their size and dates come from the copy
// in TargetDir. A missing file gives "0 x 0" and size 0; an index outside the
// file list gives an empty text.
QString GetThumbText(const TProject &project, int thumbID, int descID);

// GetThumbText made safe to put into markup: the two file-name kinds (1, 2)
// are entity-encoded; the others are numbers, dates or the user's own HTML
// (the short description) and go in as they are.
QString GetThumbTextHtml(const TProject &project, int thumbID, int descID);
