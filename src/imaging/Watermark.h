#pragma once

#include "imaging/ImageArgs.h"

#include <vips/vips8>

// Watermarks of output images: a line of text or a small picture, at one of
// nine positions or at a random place, with or without a background box, a
// soft shadow and partial transparency.
//
// Whether a picture gets a watermark is the caller's choice (output images
// when AddWatermark is set); this function always draws.

// Returns the picture with the watermark drawn on it. The picture and the
// result are 8-bit sRGB with three bands and no alpha, of the same size.
// Text is set in FontName at FontSize points taken at 96 dpi. A watermark
// picture that is missing or cannot be read measures 0 x 0, so nothing at
// all is drawn. Throws vips::VError when the image library fails; nothing is
// caught here, the job's single error boundary handles it.
vips::VImage DrawWatermark(const vips::VImage &picture, const TWatermarkArgs &watermark);

// Top-left corner of a tw x th watermark on a W x H picture by Position,
// the offsets and RandomPos. A random place that has no room on an axis
// (the watermark does not fit after the offset) is clamped into the picture
// on that axis, or to its left or top edge when the watermark is larger.
struct TWatermarkPlace
{
    int X = 0;
    int Y = 0;
};
TWatermarkPlace WatermarkPlace(const TWatermarkArgs &watermark, int width, int height, int tw, int th);

// The opacity (0 invisible .. 255 opaque) of a layered watermark at a
// transparency level in per cent: 255 - level * 2.55, rounded half to even.
int WatermarkOpacity(int level);
