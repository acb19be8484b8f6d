#pragma once

#include "project/Project.h"

#include <QString>

#include <cstdint>
#include <vips/vips8>

// Movie positions are counted in 100-nanosecond units (10,000,000 a second).
inline constexpr std::int64_t MovieUnitsPerSecond = 10000000;

struct TMovieInfo
{
    int Width = 0;
    int Height = 0;
    std::int64_t Duration = 0; // 100-ns units; 0 when the container does not tell
};

// How far before the end ssLast reads: three seconds, in 100-ns units.
inline constexpr std::int64_t MovieLastFrameOffset = 3 * MovieUnitsPerSecond;

// The position of the frame that stands for a movie of the given duration:
// ssFirst the start, ssMid the middle, ssLast three seconds before the end
// (MovieLastFrameOffset), ssCustom the given second. Clamped to 0..duration.
std::int64_t MovieFramePosition(std::int64_t duration, TSecondSettings settings, std::int64_t second);

// Opens the movie and reads its frame size and duration. Throws EFileError
// naming the file when it cannot be opened or holds no video.
TMovieInfo ReadMovieInfo(const QString &fileName);

// Reads the frame shown at position (100-ns units) as 8-bit sRGB: seeks to
// the key frame before it and decodes forward. A position past the end gives
// the last frame. Throws EFileError naming the file when it cannot be opened
// or holds no video, std::bad_alloc when memory runs out; returns an empty
// image when it opens but no frame decodes.
vips::VImage ReadMovieFrame(const QString &fileName, std::int64_t position);

// Reads the frame that stands for the movie (MovieFramePosition), opening the
// file once. Fails as ReadMovieFrame does.
vips::VImage ReadMovieFrame(const QString &fileName, TSecondSettings settings, std::int64_t second);
