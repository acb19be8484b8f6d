#pragma once

#include "imaging/ImageArgs.h"
#include "imaging/JpegWriter.h"
#include "imaging/PictureSource.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QString>

#include <vips/vips8>

// The picture being made cannot be made (too large for a JPEG, a shadow
// that cannot fit): the message says why, the caller names the output.
class EPictureError : public EError
{
public:
    using EError::EError;
};

// A finished output image or thumbnail, not yet encoded: 8-bit sRGB with
// three bands, and the metadata it carries into its JPEG.
struct TRenderedPicture
{
    vips::VImage Image;
    TJpegMetadata Metadata;
};

// Makes the finished picture of one source file (a picture, or a movie whose
// frame the entry chooses): loaded at the smallest scale that still holds
// the result, turned upright, rotated and flipped as the entry says, red
// eyes removed, resized into the box, the watermark drawn, the frame laid
// and the shadow cast, as args ask. The pixels are computed lazily, when the
// caller pulls them. The build's image job, the thumbnail preview and the
// watermark preview all make their pictures here.
//
// Throws EFileError naming the source when it cannot be opened,
// EPictureError when the result would be too large, EConvertError for a
// colour that is not one, and vips::VError for any other failure of the
// image library (the source then usually cannot be decoded). bytes are the
// source's content when the caller holds it already (ReadHeldJpeg).
TRenderedPicture RenderPicture(const QString &sourceFile, const TFileInfo &entry, const TPictureArgs &args,
                               const TFileBytes &bytes = TFileBytes());

// The output image and the thumbnail of one source.
struct TRenderedPair
{
    TRenderedPicture Image;
    TRenderedPicture Thumb;
};

// The output image and the thumbnail of a picture from one decode: each is
// exactly what RenderPicture makes of it alone (a thumbnail's decode holds
// what its image needs, TPictureArgs::ImageTarget), but the source is
// opened and decoded once. A thumbnail that needs a finer decode than its
// image, and a movie, are made apart. Throws as RenderPicture does.
TRenderedPair RenderImageAndThumb(const QString &sourceFile, const TFileInfo &entry, const TPictureArgs &imageArgs,
                                  const TPictureArgs &thumbArgs, const TFileBytes &bytes = TFileBytes());

// Refuses a size no JPEG can hold, before any pixel of it is computed.
// Throws EPictureError.
void CheckPictureSize(int width, int height);
