#pragma once

#include "imaging/ImageArgs.h"

#include <QString>

#include <optional>
#include <vips/vips8>

// Frames: a grey-scale mask fades the edges of a picture into the page
// background colour. Where the mask is white the picture is covered by
// BackColor, where it is black the picture shows, grey blends the two.

// The mask prepared for a width x height picture: rotated by Degrees when
// Rotate is set (no antialiasing), stretched to exactly width x height with
// the Fast Linear filter (corner pixels stay the mask's own),
// inverted when Invert is set or, when it is not, when its top-left pixel is
// pure black. The result is 8-bit, one band, 255 where the colour covers.
// Returns nothing when the mask file does not exist; throws vips::VError
// when it exists but cannot be read.
std::optional<vips::VImage> PrepareMask(const TFrameArgs &frame, int width, int height);

// Lays a prepared mask over the picture in the given colour: the mask is the
// colour's alpha. Picture and result are 8-bit sRGB with three bands and no
// alpha.
vips::VImage LayMask(const vips::VImage &picture, const vips::VImage &mask, TColor colour);

// Returns the picture framed with the mask in the frame's colour, or the
// picture unchanged when the mask file is missing. Picture and result are
// 8-bit sRGB with three bands and no alpha, of the same size. Throws
// vips::VError when the library fails (an unreadable mask, say); nothing is
// caught here, the job's single error boundary handles it.
vips::VImage ApplyImageFrame(const vips::VImage &picture, const TFrameArgs &frame);
