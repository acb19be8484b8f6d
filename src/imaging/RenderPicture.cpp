#include "imaging/RenderPicture.h"

#include "imaging/ExifTags.h"
#include "imaging/ImageEffects.h"
#include "imaging/ImageFrame.h"
#include "imaging/MovieFrame.h"
#include "imaging/PictureSource.h"
#include "imaging/ResampleKernels.h"
#include "imaging/Watermark.h"

#include <algorithm>

using vips::VImage;

void CheckPictureSize(int width, int height)
{
    if (width > MaxJpegSide || height > MaxJpegSide || std::int64_t(width) * height > MaxPicturePixels)
        throw EPictureError(QStringLiteral("the picture would be too large (%1 x %2 pixels)").arg(width).arg(height));
}

namespace {

// The size a width x height picture is resized to under target.
TPixelSize TargetSize(const TResizeTarget &target, int width, int height)
{
    const TResizeBox &box = target.Box;
    const TPixelSize size = ResampleSize(width, height, box.Width, box.Height, box.KeepAspect);
    if (!target.NeverEnlarge)
        return size;
    if (!box.KeepAspect)
        return {std::min(width, size.Width), std::min(height, size.Height)};
    return size.Width > width || size.Height > height ? TPixelSize{width, height} : size;
}

// A picture source opened for one or more outputs, with how it stands.
struct TOpenedPicture
{
    TPictureSource &Source;
    int Orientation = 1;
};

// One output of a source: the pixels from the decode on, as args ask.
class TRenderer
{
public:
    TRenderer(const TFileInfo &entry, const TPictureArgs &args)
        : fEntry(entry)
        , fArgs(args)
        , fBackground(ColourBands(args.Background))
    {}

    // Quarter turns and flips commute with resizing, so such a picture is
    // resized first, from a decode at the smallest scale that still holds
    // the target. Any other angle changes the size in ways only the turn
    // itself tells: the whole picture is turned first and resized after.
    bool TurnsByQuarters() const { return fEntry.Rotate % 90 == 0; }

    // The size, as stored (before any turn), that the decode must hold at
    // least. Refuses a result too large for a JPEG before any pixel is
    // decoded.
    TPixelSize DecodeSize(const TOpenedPicture &picture) const
    {
        const TPictureSource &source = picture.Source;
        const TPixelSize whole{source.Width(), source.Height()};
        if (!TurnsByQuarters())
            return whole;
        const bool swap = Swaps(picture);
        const TPixelSize target = QuarterTarget(picture);
        CheckPictureSize(target.Width, target.Height);
        if (!fArgs.Resize)
            return whole;
        TPixelSize need = swap ? TPixelSize{target.Height, target.Width} : target;
        if (fArgs.ImageTarget) {
            if (!fArgs.ImageTarget->Resize)
                return whole;
            const TPixelSize turned = swap ? TPixelSize{whole.Height, whole.Width} : whole;
            const TPixelSize image = TargetSize(*fArgs.ImageTarget, turned.Width, turned.Height);
            need.Width = std::max(need.Width, swap ? image.Height : image.Width);
            need.Height = std::max(need.Height, swap ? image.Width : image.Height);
        }
        return need;
    }

    // The decoded pixels turned upright and as the entry says, for a turn
    // by any other angle than quarters: done once for every output.
    VImage TurnWhole(const VImage &decoded, int orientation) const
    {
        return Turned(decoded.copy_memory(), orientation);
    }

    // From the decode (turned already when TurnsByQuarters is false) to the
    // resized, upright picture.
    VImage Shape(const VImage &decoded, const TOpenedPicture &picture) const
    {
        if (!TurnsByQuarters()) {
            VImage image = RedEyes(decoded);
            if (!fArgs.Resize)
                return image;
            const TPixelSize target = TargetSize(Target(), image.width(), image.height());
            CheckPictureSize(target.Width, target.Height);
            return ResampleImage(image, target.Width, target.Height, fArgs.Box.Filter);
        }
        const TPixelSize target = QuarterTarget(picture);
        const TPixelSize unturned = Swaps(picture) ? TPixelSize{target.Height, target.Width} : target;
        VImage image = ResampleImage(RedEyes(decoded), unturned.Width, unturned.Height, fArgs.Box.Filter);
        const bool turns = picture.Orientation != 1 || fEntry.Rotate % 360 != 0 || fEntry.FlipHorz || fEntry.FlipVert;
        // Turning reads the picture out of order: hold it in memory first.
        return turns ? Turned(image.copy_memory(), picture.Orientation) : image;
    }

    // Metadata, watermark, frame and shadow on the shaped picture.
    TRenderedPicture Finish(VImage image, TJpegMetadata metadata) const
    {
        if (!fArgs.KeepMetadata)
            metadata.Clear();
        else if (fArgs.RemoveLocation)
            RemoveLocationTags(metadata);
        if (fArgs.Watermark)
            image = DrawWatermark(image, *fArgs.Watermark);
        if (fArgs.Frame)
            image = ApplyImageFrame(image, *fArgs.Frame);
        if (fArgs.Shadow) {
            try {
                image = AddSoftShadow(image, fArgs.Shadow->Size, fArgs.Shadow->X, fArgs.Shadow->Y,
                                      ColourBands(fArgs.Shadow->Color), fBackground);
            } catch (const EError &e) {
                throw EPictureError(e.Message());
            }
        }
        return {image, std::move(metadata)};
    }

    TRenderedPicture RenderMovie(const QString &sourceFile) const
    {
        const QString movie = fEntry.FileName.isEmpty() ? sourceFile : fEntry.FileName;
        VImage image = ReadMovieFrame(movie, fEntry.SecondSettings, fEntry.Second);
        // A movie that opens but yields no frame shows the page colour.
        if (image.is_null()) {
            CheckPictureSize(fArgs.StandInWidth, fArgs.StandInHeight);
            image = SolidColourImage(fArgs.StandInWidth, fArgs.StandInHeight, fBackground);
        }
        if (fEntry.Rotate % 360 != 0 || fEntry.FlipHorz || fEntry.FlipVert)
            image = Turned(image, 1);
        image = RedEyes(image);
        if (fArgs.Resize) {
            const TPixelSize target = TargetSize(Target(), image.width(), image.height());
            CheckPictureSize(target.Width, target.Height);
            image = ResampleImage(image, target.Width, target.Height, fArgs.Box.Filter);
        }
        return Finish(image, TJpegMetadata());
    }

    const std::vector<double> &Background() const { return fBackground; }

private:
    TResizeTarget Target() const { return {fArgs.Resize, fArgs.Box, fArgs.NeverEnlarge}; }

    bool Swaps(const TOpenedPicture &picture) const
    {
        return OrientationSwapsSides(picture.Orientation) != SwapsSides(fEntry.Rotate);
    }

    // The result's size when the picture turns by quarters.
    TPixelSize QuarterTarget(const TOpenedPicture &picture) const
    {
        const bool swap = Swaps(picture);
        const int turnedW = swap ? picture.Source.Height() : picture.Source.Width();
        const int turnedH = swap ? picture.Source.Width() : picture.Source.Height();
        return fArgs.Resize ? TargetSize(Target(), turnedW, turnedH) : TPixelSize{turnedW, turnedH};
    }

    VImage Turned(VImage image, int orientation) const
    {
        return TurnImage(std::move(image), orientation, fEntry.Rotate, fEntry.FlipHorz, fEntry.FlipVert, fBackground);
    }

    VImage RedEyes(const VImage &image) const { return fArgs.RemoveRedEyes ? RemoveRedEyes(image) : image; }

    const TFileInfo &fEntry;
    const TPictureArgs &fArgs;
    const std::vector<double> fBackground;
};

// The decoded pixels and the metadata that goes with them. Loading decides
// whether the colour profile still fits the pixels, so the metadata is
// taken after it.
struct TDecoded
{
    VImage Pixels;
    TJpegMetadata Metadata;
};

TDecoded Decode(TOpenedPicture &picture, const TPixelSize &size, const std::vector<double> &background)
{
    TDecoded decoded{picture.Source.Load(size.Width, size.Height, background), TJpegMetadata()};
    decoded.Metadata = picture.Source.Metadata();
    if (picture.Orientation != 1)
        SetExifOrientation(decoded.Metadata.Exif, 1);
    return decoded;
}

} // namespace

TRenderedPicture RenderPicture(const QString &sourceFile, const TFileInfo &entry, const TPictureArgs &args,
                               const TFileBytes &bytes)
{
    const TRenderer renderer(entry, args);
    if (IsMovieFileName(sourceFile))
        return renderer.RenderMovie(sourceFile);
    TPictureSource source(sourceFile, args.AutoOrient, bytes);
    TOpenedPicture picture{source, args.AutoOrient ? source.Orientation() : 1};
    TDecoded decoded = Decode(picture, renderer.DecodeSize(picture), renderer.Background());
    if (!renderer.TurnsByQuarters())
        decoded.Pixels = renderer.TurnWhole(decoded.Pixels, picture.Orientation);
    return renderer.Finish(renderer.Shape(decoded.Pixels, picture), std::move(decoded.Metadata));
}

TRenderedPair RenderImageAndThumb(const QString &sourceFile, const TFileInfo &entry, const TPictureArgs &imageArgs,
                                  const TPictureArgs &thumbArgs, const TFileBytes &bytes)
{
    const TRenderer image(entry, imageArgs), thumb(entry, thumbArgs);
    auto apart = [&] {
        return TRenderedPair{RenderPicture(sourceFile, entry, imageArgs, bytes),
                             RenderPicture(sourceFile, entry, thumbArgs, bytes)};
    };
    // Outputs that decode differently are made apart: a movie (its frame
    // is not decoded here), or settings that do not agree on how.
    if (IsMovieFileName(sourceFile) || imageArgs.AutoOrient != thumbArgs.AutoOrient ||
        imageArgs.Background != thumbArgs.Background)
        return apart();
    TPictureSource source(sourceFile, imageArgs.AutoOrient, bytes);
    TOpenedPicture picture{source, imageArgs.AutoOrient ? source.Orientation() : 1};
    const TPixelSize imageSize = image.DecodeSize(picture), thumbSize = thumb.DecodeSize(picture);
    // A thumbnail larger than its image needs a finer decode of its own.
    if (source.DecodeScale(imageSize.Width, imageSize.Height) !=
        source.DecodeScale(thumbSize.Width, thumbSize.Height))
        return apart();
    TDecoded decoded = Decode(picture, imageSize, image.Background());
    // Both outputs read these pixels: decode them once, into memory.
    decoded.Pixels = image.TurnsByQuarters() ? decoded.Pixels.copy_memory()
                                             : image.TurnWhole(decoded.Pixels, picture.Orientation);
    return {image.Finish(image.Shape(decoded.Pixels, picture), decoded.Metadata),
            thumb.Finish(thumb.Shape(decoded.Pixels, picture), decoded.Metadata)};
}
