#include "imaging/ImageFrame.h"

#include "imaging/ResampleKernels.h"

#include "project/DataDir.h"
#include "project/Errors.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QFileInfo>

using vips::VImage;

namespace {

// Turns the mask counter-clockwise by the given degrees, as the photo
// rotation does, with no antialiasing: masks are compared pixel by pixel
// (the black corner), so no new grey may appear.
VImage Rotated(const VImage &mask, int degrees)
{
    const int turn = ((degrees % 360) + 360) % 360;
    switch (turn) {
    case 0:
        return mask;
    case 90:
        return mask.rot(VIPS_ANGLE_D270);
    case 180:
        return mask.rot(VIPS_ANGLE_D180);
    case 270:
        return mask.rot(VIPS_ANGLE_D90);
    default:
        // The corners a free angle uncovers are covered by the background.
        return mask.similarity(VImage::option()
                                   ->set("angle", double(-turn))
                                   ->set("interpolate", vips::VInterpolate::new_from_name("nearest"))
                                   ->set("background", std::vector<double>(mask.bands(), 255.0)));
    }
}

VImage ToRgb8(VImage image)
{
    if (image.has_alpha())
        image = image.extract_band(0, VImage::option()->set("n", image.bands() - 1));
    const VipsInterpretation source = vips_image_guess_interpretation(image.get_image());
    if (source != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB, VImage::option()->set("source_space", source));
    if (image.bands() > 3)
        image = image.extract_band(0, VImage::option()->set("n", 3));
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    return image;
}

} // namespace

std::optional<VImage> PrepareMask(const TFrameArgs &frame, int width, int height)
{
    if (frame.MaskName.isEmpty() && frame.MaskPath.isEmpty())
        return std::nullopt;
    // A mask comes from the masks folder and nowhere else: a project from
    // elsewhere must not draw any picture of the disk into the gallery.
    if (frame.MaskPath.isEmpty())
        throw EFileError(QStringLiteral("The frame mask \"%1\" is not a file name in the masks folder %2")
                             .arg(frame.MaskName, QDir::toNativeSeparators(MasksDir())));
    if (!IsRegularFile(frame.MaskPath))
        throw EFileError(
            QStringLiteral("The frame mask %1 does not exist").arg(QDir::toNativeSeparators(frame.MaskPath)));
    VImage mask = ToRgb8(VImage::new_from_file(frame.MaskPath.toUtf8().constData()));
    if (frame.Rotate)
        mask = Rotated(mask, frame.Degrees);
    // Fast Linear lines up the corners of mask and picture, so the corner
    // pixel that decides the inversion below is the mask's own at every
    // size: an averaging kernel would grey it when shrinking, and a mask
    // would frame a picture and its thumbnail in opposite ways.
    mask = ResampleImage(mask, width, height, rfFastLinear);
    // Only the red channel is used, but the black-corner test looks at all three.
    bool negate = frame.Invert;
    if (!frame.Invert) {
        const std::vector<double> corner = mask.getpoint(0, 0);
        negate = corner[0] == 0 && corner[1] == 0 && corner[2] == 0;
    }
    VImage red = mask[0];
    if (negate)
        red = red.invert();
    return red.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
}

VImage LayMask(const VImage &picture, const VImage &mask, TColor colour)
{
    return mask.ifthenelse(ColourBands(colour), picture, VImage::option()->set("blend", true));
}

VImage ApplyImageFrame(const VImage &picture, const TFrameArgs &frame)
{
    const std::optional<VImage> mask = PrepareMask(frame, picture.width(), picture.height());
    if (!mask)
        return picture;
    return LayMask(picture, *mask, frame.Color);
}
