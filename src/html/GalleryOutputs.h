#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// What the build made of one file-list entry: the names of its output image
// and thumbnail, and the sizes the pages give them, measured by the build
// (the page writers never read a picture themselves).
struct TOutputEntry
{
    QString ImageName; // file name in the images folder
    QString ThumbName; // file name in the thumbnails folder
    // The output image's size, or the size the settings ask for when no
    // image could be read (the pages still link the entry).
    int ImageWidth = 0;
    int ImageHeight = 0;
    // The output image was there to be measured; a caption of its dimensions
    // shows "0 x 0" otherwise.
    bool ImageFound = false;
    int ThumbWidth = 0;
    int ThumbHeight = 0;
    // A movie's own frame size, for captions of movies whose thumbnails
    // link to the movie; 0 x 0 when it could not be read.
    int MovieWidth = 0;
    int MovieHeight = 0;
    // When the photo was taken (Exif DateTimeOriginal, else the source
    // file's time), read by the build only when a caption asks for it.
    QDateTime DateTaken;
};

// The outputs of the image and thumbnail stages that the page writers read:
// the two output folders (absolute, with a trailing separator) and one
// entry per file-list entry, in file-list order.
struct TGalleryOutputs
{
    QString ImagesDir;
    QString ThumbsDir;
    std::vector<TOutputEntry> Entries;

    // The entry of file index i, or an empty one past the end.
    const TOutputEntry &Entry(int i) const;
};
