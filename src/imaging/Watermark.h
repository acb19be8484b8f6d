#pragma once

#include <vips/vips8>

class TProject;

// Watermarks of output images: a line of text or a small picture, at one of
// nine positions or at a random place, with or without a background box, a
// soft shadow and partial transparency.
//
// The image job calls DrawWatermark only for output images, only when
// AddWatermark is set and never for thumbnails or preview jobs; that choice
// is the job's, this function always draws.

// Returns the picture with the project's watermark drawn on it. The picture
// and the result are 8-bit sRGB with three bands and no alpha, of the same
// size. Text is set in WMFontName at WMFontSize points taken at 96 dpi. A
// watermark picture that is missing or cannot be read measures 0 x 0, so
// nothing at all is drawn. Throws vips::VError when the image library fails
// and EConvertError for a colour setting that is not a colour; nothing is
// caught here, the job's single error boundary handles both.
vips::VImage DrawWatermark(const vips::VImage &picture, const TProject &project);

// Top-left corner of a tw x th watermark on a W x H picture by WMPosition,
// the offsets and WMRandomPos. A random place that has no room on an axis
// (the watermark does not fit after the offset) is clamped into the picture
// on that axis, or to its left or top edge when the watermark is larger.
struct TWatermarkPlace
{
    int X = 0;
    int Y = 0;
};
TWatermarkPlace WatermarkPlace(const TProject &project, int width, int height, int tw, int th);

// The opacity (0 invisible .. 255 opaque) of a layered watermark at a
// transparency level in per cent: 255 - level * 2.55, rounded half to even.
int WatermarkOpacity(int level);
