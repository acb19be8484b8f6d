#pragma once

#include <vips/vips8>

#include <QString>

#include <optional>

class TProject;

// Frames: a grey-scale mask fades the edges of a picture into the page
// background colour. Where the mask is white the picture is covered by
// BackColor, where it is black the picture shows, grey blends the two.

// The mask of ImageFrameFile in MasksDir(), prepared for a width x height
// picture: rotated by imRotateMaskDeg when imRotateMask is set (no
// antialiasing), stretched to exactly width x height, inverted when
// imNegativeMask is set or, when it is not, when its top-left pixel is pure
// black. The result is 8-bit, one band, 255 where BackColor covers. Returns
// nothing when the mask file does not exist; throws vips::VError when it
// exists but cannot be read.
std::optional<vips::VImage> PrepareMask(const TProject &project, int width, int height);

// The same preparation from explicit choices (the masks window previews
// choices that are not stored yet).
std::optional<vips::VImage> PrepareMask(const QString &maskPath, bool rotate, int degrees, bool invert, int width,
                                        int height);

// Lays a prepared mask over the picture in the given colour ("#RRGGBB"):
// the mask is the colour's alpha. Picture and result are 8-bit sRGB with
// three bands and no alpha.
vips::VImage LayMask(const vips::VImage &picture, const vips::VImage &mask, const QString &htmlColor);

// Returns the picture framed with the project's mask in BackColor, or the
// picture unchanged when the mask file is missing. Picture and result are
// 8-bit sRGB with three bands and no alpha, of the same size. Throws
// vips::VError when the library fails (an unreadable mask, say) and
// EConvertError for a BackColor that is not a colour; nothing is caught
// here, the job's single error boundary handles both.
vips::VImage ApplyImageFrame(const vips::VImage &picture, const TProject &project);
