#pragma once

#include "imaging/JpegWriter.h"
#include "project/Colours.h"
#include "project/FontStyles.h"
#include "project/Project.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The arguments of the image operations, built once from the settings. The
// operations take these, never the whole project, so the window's previews
// can run them with choices that are not stored yet.

// The box a picture is resized into.
struct TResizeBox
{
    int Width = 0;
    int Height = 0;
    bool KeepAspect = true;
    TResizeFilter Filter = rfLanczos3;
};

// What a picture is resized to: into Box when Resize is set, where a
// smaller picture keeps its size when NeverEnlarge is set too.
struct TResizeTarget
{
    bool Resize = false;
    TResizeBox Box;
    bool NeverEnlarge = false;
};

// A soft drop shadow behind a thumbnail.
struct TShadowArgs
{
    int Size = 0;
    int X = 0;
    int Y = 0;
    TColor Color = 0;
};

// A frame mask laid over a picture in the page colour.
struct TFrameArgs
{
    QString MaskName; // the setting: a file name in the masks folder, or empty for none
    QString MaskPath; // the mask file, empty when the name is blank or names no file of that folder
    bool Rotate = false;
    int Degrees = 0;
    bool Invert = false;
    TColor Color = 0xFFFFFF;
};

// A text or picture watermark.
struct TWatermarkArgs
{
    TWatermarkType Type = wtText;
    QString Text;
    QString ImageFile;
    QString FontName;
    int FontSize = 0; // points
    TFontStyles Style;
    TColor FontColor = 0;
    TColor BackColor = 0;
    TPosition Position = tpTopLeft;
    int OffsetX = 0;
    int OffsetY = 0;
    bool RandomPos = false;
    bool DropShadow = false;
    bool TransparentBack = true;
    bool Transparent = false;
    int TransparentLevel = 0;
    // The watermark's shadow takes the thumbnails' shadow size and offsets.
    int ShadowSize = 0;
    int ShadowX = 0;
    int ShadowY = 0;
};

// Everything one kind of picture (the output images, or the thumbnails) is
// made with.
struct TPictureArgs
{
    bool IsThumb = false;
    // Resized into Box (thumbnails always are).
    bool Resize = false;
    TResizeBox Box;
    // A picture smaller than Box keeps its size.
    bool NeverEnlarge = false;
    // Thumbnails: what the output image of the same source is resized to.
    // The source is decoded at no smaller a scale than that image needs,
    // so that one decode makes both (RenderImageAndThumb) and a thumbnail
    // made on its own comes out exactly the same.
    std::optional<TResizeTarget> ImageTarget;
    bool AutoOrient = true;
    bool RemoveRedEyes = false;
    bool KeepMetadata = true;
    // The metadata kept loses its location tags.
    bool RemoveLocation = false;
    std::optional<TWatermarkArgs> Watermark;
    std::optional<TFrameArgs> Frame;
    std::optional<TShadowArgs> Shadow;
    // The page colour: behind transparency, turned corners, frames, shadows
    // and the stand-in of a movie without frames.
    TColor Background = 0xFFFFFF;
    // The size of that stand-in.
    int StandInWidth = 0;
    int StandInHeight = 0;
    TJpegSettings Jpeg;
    // Largest file in bytes, or -1 for no limit.
    std::int64_t MaxFileSize = -1;
};

TWatermarkArgs WatermarkArgs(const TProject &project);
TFrameArgs FrameArgs(const TProject &project);
// The output images' arguments (with the watermark when AddWatermark is set).
TPictureArgs ImageArgs(const TProject &project);
// The thumbnails' arguments.
TPictureArgs ThumbArgs(const TProject &project);

// A colour as the image library takes it: R, G, B.
std::vector<double> ColourBands(TColor colour);
