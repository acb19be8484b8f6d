#pragma once

#include <QString>
#include <QStringList>

// What the image and thumbnail stages leave behind for the page writers:
// the two output folders (absolute, with a trailing separator) and the sizes
// of the written files as decimal texts, one per file-list entry, in
// file-list order. Page writers take this instead of reading the build's
// state, so they can run without building a single image.
struct TGalleryOutputs
{
    QString ImagesDir;
    QString ThumbsDir;
    QStringList ImageWidths;
    QStringList ImageHeights;
    QStringList ThumbWidths;
    QStringList ThumbHeights;
};
