#pragma once

#include <vector>
#include <vips/vips8>

// Pixel steps of the image job. Every function takes and returns an 8-bit
// sRGB picture with three bands.

// A width x height picture of one colour (R, G, B).
vips::VImage SolidColourImage(int width, int height, const std::vector<double> &colour);

// Turns the picture by degrees, counter-clockwise for positive values.
// Quarter turns are exact; any other angle turns without antialiasing onto
// a canvas that holds the whole turned picture, the corners filled with
// background.
vips::VImage RotateImage(const vips::VImage &in, int degrees, const std::vector<double> &background);

// Turns a picture stored with the given Exif orientation (1..8) upright.
vips::VImage OrientImage(const vips::VImage &in, int orientation);

// Turns a picture as a file list entry asks: upright from its Exif
// orientation (1 leaves it as it is), then by degrees, then the flips.
vips::VImage TurnImage(vips::VImage image, int orientation, int degrees, bool flipHorz, bool flipVert,
                       const std::vector<double> &background);

// Whether a turn of that many degrees exchanges width and height.
bool SwapsSides(int degrees);
bool OrientationSwapsSides(int orientation);

// Takes the red out of pixels that are strongly and plainly red, as a
// flash makes pupils: red well above both green and blue and bright enough.
// Such pixels get red brought down to the mean of green and blue; every
// other pixel stays as it is.
vips::VImage RemoveRedEyes(const vips::VImage &in);

// Lays a soft shadow of the picture's rectangle behind it: the shadow is
// offset by (offsetX, offsetY), blurred over radius pixels and drawn in
// shadow colour on background. The canvas grows to hold picture and shadow.
// Throws EError when that canvas would be too large for a JPEG.
vips::VImage AddSoftShadow(const vips::VImage &in, int radius, int offsetX, int offsetY,
                           const std::vector<double> &shadow, const std::vector<double> &background);
