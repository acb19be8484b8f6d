#pragma once

#include "html/GalleryOutputs.h"
#include "project/Project.h"

#include <QString>

// The caption and ALT texts of a file-list entry, by kind (the ThumbDescription
// and ThumbALT values):
//   ttDimensions "W x H", ttFileName (".jpg" for pictures), ttFileNameWithoutExt,
//   ttFileSizeBytes, ttFileSizeKB, ttFileSizeMB (powers of ten, two decimals),
//   ttFileDate, ttFileDateTime (modification, system locale),
//   ttShortDescription ("&nbsp;" when blank),
//   ttDateTaken, ttDateTimeTaken (outputs' DateTaken, else the source file's
//   modification time).
// A kind outside these counts as ttDimensions. Dimensions are those the build
// measured (outputs): the output image's, or a movie's own frame when
// thumbnails link to videos; an image the build did not find gives "0 x 0".
// Sizes and dates are read from the output image in TargetDir + iFolder, or
// for a movie from its copy in TargetDir (its source when not copied). An
// index outside the file list gives an empty text.
QString GetThumbText(const TProject &project, const TGalleryOutputs &outputs, int thumbID, TThumbText descID);

// GetThumbText made safe to put into markup: the two file-name kinds (1, 2)
// are entity-encoded; the others are numbers, dates or the user's own HTML
// (the short description) and go in as they are.
QString GetThumbTextHtml(const TProject &project, const TGalleryOutputs &outputs, int thumbID, TThumbText descID);

// True for the kinds that make a text at all (ttNone, and values outside the
// list, make none).
inline bool IsThumbTextShown(TThumbText kind)
{
    return (kind >= ttDimensions && kind <= ttShortDescription) || kind == ttDateTaken || kind == ttDateTimeTaken;
}
