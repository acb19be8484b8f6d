#pragma once

#include "project/Project.h"

#include <vips/vips8>

struct TPixelSize
{
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TPixelSize &, const TPixelSize &) = default;
};

// The size a width x height picture gets when resized to fit w x h. Without
// keepAspect that is exactly w x h; with it, the largest size of the same
// shape that fits inside, the other side rounded to the nearest pixel and
// never below 1. Small pictures grow; a picture of exactly w x h keeps it.
TPixelSize ResampleSize(int width, int height, int w, int h, bool keepAspect);

// Resamples an 8-bit picture to exactly width x height with the given filter
// (an index outside 0..11 counts as Lanczos3). A picture that already has
// that size is returned as it is, without any resampling.
//   rfNone        point sampling, no filter at all
//   rfTriangle, rfHermite, rfBell, rfBSpline
//                 our own separable kernels, widened when shrinking
//   rfLanczos3, rfMitchell, rfNearest, rfLinear, rfBicubic
//                 the library's kernels of those names
//   rfFastLinear  two-tap linear interpolation, corner-aligned, not widened
//   rfBilinear    2 x 2 bilinear interpolation of the library, not widened
// The unwidened filters and our own kernels hold the whole picture in
// memory; the library's kernels read it top to bottom.
vips::VImage ResampleImage(const vips::VImage &in, int width, int height, int filter);
