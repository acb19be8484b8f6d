#pragma once

#include "project/Colours.h"
#include "project/Project.h"

#include <QString>

#include <cstdint>
#include <vips/vips8>

// What the window's preview shows of a file: the picture as the gallery
// will turn it, read at a size that suits the view, and the facts of the
// file listed beside it.

// The scale at which the preview decodes a JPEG of width x height for a
// view of viewWidth x viewHeight: 8 (one eighth) when the picture is at
// least 16 times the view's width or height, 4 at 8 times, 2 at 4 times,
// else 1. The picture so stays at least twice the view in one direction.
int PreviewJpegScale(int width, int height, int viewWidth, int viewHeight);

// The facts of a picture file, from its header.
struct TPictureInfo
{
    // The format's name: "JPEG", "PNG", "TIFF", "Camera RAW", ...
    QString FileType;
    std::int64_t FileSize = 0;
    // The size as stored, before any turn.
    int Width = 0;
    int Height = 0;
    // Horizontal resolution in dots per inch, as the file states it; 0 when
    // it states none.
    int Dpi = 0;
    // Bits per sample times samples per pixel of the file (24 for an RGB
    // JPEG, 8 for a palette PNG, 1 for a 1-bit PNG or TIFF).
    int BitsPerPixel = 0;
};

// Reads the header of a picture file, decoding no pixel. Throws EFileError
// naming the file when it does not exist or is no picture.
TPictureInfo ReadPictureInfo(const QString &fileName);

// A picture read for the preview.
struct TPreviewPicture
{
    // The picture as shown: turned upright (Exif orientation) when asked,
    // rotated and flipped as the entry says, at most twice the view's size; 8-bit sRGB
    // with three bands, in memory.
    vips::VImage Image;
    // A movie's chosen frame as it was read, before any turn (null for a
    // picture).
    vips::VImage Frame;
    // The JPEG decoding scale used (PreviewJpegScale), 1 for other files.
    int Scale = 1;
    // The full size of the picture as shown (turns included), whatever
    // scale it was read at.
    int Width = 0;
    int Height = 0;
    // The file's facts (a picture's only).
    TPictureInfo Info;
};

// Reads an entry's picture (a JPEG at PreviewJpegScale) or, for a movie,
// the frame its SecondSettings choose (as the build does), for a view of
// viewWidth x viewHeight. A picture is turned upright by its Exif
// orientation only with autoOrient, as the build does with the project's
// AutoOrient; corners of an angle that is no quarter turn are
// filled with background. Throws EFileError naming the file when it cannot
// be read or a movie gives no frame, vips::VError when the image library
// fails on it.
TPreviewPicture ReadPreviewPicture(const TFileInfo &entry, int viewWidth, int viewHeight, TColor background,
                                   bool autoOrient);

// Saves a picture (8-bit sRGB, three bands) as a JPEG of good quality
// through the atomic writer, replacing the file. Throws EError.
void WritePreviewFile(const vips::VImage &picture, const QString &fileName);
