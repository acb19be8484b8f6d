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

class TRenderer
{
public:
    TRenderer(const QString &sourceFile, const TFileInfo &entry, const TPictureArgs &args)
        : fSourceFile(sourceFile)
        , fEntry(entry)
        , fArgs(args)
        , fBackground(ColourBands(args.Background))
    {}

    TRenderedPicture Render()
    {
        VImage image = IsMovieFileName(fSourceFile) ? LoadMediaFrame() : LoadPicture();
        if (!fArgs.KeepMetadata)
            fMetadata.Clear();
        else if (fArgs.RemoveLocation)
            RemoveLocationTags(fMetadata);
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
        return {image, fMetadata};
    }

private:
    // The size a width x height picture is resized to.
    TPixelSize BoxSize(int width, int height) const
    {
        const TResizeBox &box = fArgs.Box;
        const TPixelSize target = ResampleSize(width, height, box.Width, box.Height, box.KeepAspect);
        if (!fArgs.NeverEnlarge)
            return target;
        if (!box.KeepAspect)
            return {std::min(width, target.Width), std::min(height, target.Height)};
        return target.Width > width || target.Height > height ? TPixelSize{width, height} : target;
    }

    VImage Turned(VImage image, int orientation) const
    {
        return TurnImage(std::move(image), orientation, fEntry.Rotate, fEntry.FlipHorz, fEntry.FlipVert, fBackground);
    }

    VImage LoadPicture()
    {
        TPictureSource source(fSourceFile, fArgs.AutoOrient);
        const int orientation = fArgs.AutoOrient ? source.Orientation() : 1;
        // Loading decides whether the colour profile still fits the pixels,
        // so the metadata is taken after it.
        auto load = [&](int minWidth, int minHeight) {
            VImage image = source.Load(minWidth, minHeight, fBackground);
            fMetadata = source.Metadata();
            if (orientation != 1)
                SetExifOrientation(fMetadata.Exif, 1);
            return image;
        };

        const TResizeBox &box = fArgs.Box;
        const bool quarter = fEntry.Rotate % 90 == 0;
        const bool turns = orientation != 1 || fEntry.Rotate % 360 != 0 || fEntry.FlipHorz || fEntry.FlipVert;

        auto turn = [&](const VImage &image) {
            // Turning reads the picture out of order: hold it in memory first.
            return turns ? Turned(image.copy_memory(), orientation) : image;
        };
        auto redEyes = [&](const VImage &image) { return fArgs.RemoveRedEyes ? RemoveRedEyes(image) : image; };

        if (!quarter) {
            // Any other angle changes the size in ways only the turn itself
            // tells, so turn the whole picture first and resize after.
            VImage image = redEyes(turn(load(source.Width(), source.Height())));
            if (!fArgs.Resize)
                return image;
            const TPixelSize target = BoxSize(image.width(), image.height());
            CheckPictureSize(target.Width, target.Height);
            return ResampleImage(image, target.Width, target.Height, box.Filter);
        }

        // Quarter turns and flips commute with resizing, so resize first, on
        // the picture decoded at the smallest scale that still holds the
        // target.
        const bool swap = OrientationSwapsSides(orientation) != SwapsSides(fEntry.Rotate);
        const int turnedW = swap ? source.Height() : source.Width();
        const int turnedH = swap ? source.Width() : source.Height();
        const TPixelSize target = fArgs.Resize ? BoxSize(turnedW, turnedH) : TPixelSize{turnedW, turnedH};
        CheckPictureSize(target.Width, target.Height);
        const TPixelSize unturned = swap ? TPixelSize{target.Height, target.Width} : target;
        VImage image = fArgs.DecodeWhole ? redEyes(load(source.Width(), source.Height()))
                                         : redEyes(load(unturned.Width, unturned.Height));
        image = ResampleImage(image, unturned.Width, unturned.Height, box.Filter);
        return turn(image);
    }

    VImage LoadMediaFrame()
    {
        const QString movie = fEntry.FileName.isEmpty() ? fSourceFile : fEntry.FileName;
        VImage image = ReadMovieFrame(movie, fEntry.SecondSettings, fEntry.Second);
        // A movie that opens but yields no frame shows the page colour.
        if (image.is_null()) {
            CheckPictureSize(fArgs.StandInWidth, fArgs.StandInHeight);
            image = SolidColourImage(fArgs.StandInWidth, fArgs.StandInHeight, fBackground);
        }
        if (fEntry.Rotate % 360 != 0 || fEntry.FlipHorz || fEntry.FlipVert)
            image = Turned(image, 1);
        if (fArgs.RemoveRedEyes)
            image = RemoveRedEyes(image);
        if (!fArgs.Resize)
            return image;
        const TPixelSize target = BoxSize(image.width(), image.height());
        CheckPictureSize(target.Width, target.Height);
        return ResampleImage(image, target.Width, target.Height, fArgs.Box.Filter);
    }

    const QString &fSourceFile;
    const TFileInfo &fEntry;
    const TPictureArgs &fArgs;
    const std::vector<double> fBackground;
    TJpegMetadata fMetadata;
};

} // namespace

TRenderedPicture RenderPicture(const QString &sourceFile, const TFileInfo &entry, const TPictureArgs &args)
{
    return TRenderer(sourceFile, entry, args).Render();
}
