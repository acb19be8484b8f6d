#pragma once

#include <cstddef>

// The built-in navigation pictures, made at build time by NavGen: 24 x 24
// GIF89a images with one transparent colour.
struct TNavImageData
{
    const char *Name; // "RC_FIRST", "RC_PREV", "RC_HOME", "RC_NEXT", "RC_LAST", "RC_STOP"
    const unsigned char *Data;
    std::size_t Size;
};

extern const TNavImageData kNavImageData[];
extern const std::size_t kNavImageDataCount;
