#include "imaging/ImageArgs.h"

#include "project/DataDir.h"

#include <algorithm>

std::vector<double> ColourBands(TColor colour)
{
    // Each channel is widened to double, in R, G, B order.
    return {double(RedOf(colour)), double(GreenOf(colour)), double(BlueOf(colour))};
}

TWatermarkArgs WatermarkArgs(const TProject &p)
{
    TWatermarkArgs a;
    a.Type = p.WMType;
    a.Text = p.WMText;
    a.ImageFile = p.WMImageFile;
    a.FontName = p.WMFontName;
    a.FontSize = p.WMFontSize;
    a.Style = StyleCodeToSet(p.WMFontStyle);
    a.FontColor = HtmlToColor(p.WMFontColor);
    a.BackColor = HtmlToColor(p.WMBackColor);
    a.Position = p.WMPosition;
    a.OffsetX = p.WMOffsetX;
    a.OffsetY = p.WMOffsetY;
    a.RandomPos = p.WMRandomPos;
    a.DropShadow = p.WMAddDropShadow;
    a.TransparentBack = p.WMTransparentBack;
    a.Transparent = p.WMTransparent;
    a.TransparentLevel = p.WMTransparentLevel;
    a.ShadowSize = p.DropShadowSize;
    a.ShadowX = p.DropShadowX;
    a.ShadowY = p.DropShadowY;
    return a;
}

TFrameArgs FrameArgs(const TProject &p)
{
    // The mask path is derived from the name here, so PrepareMask can reject a name whose path
    // comes back empty; the frame colour is the page's BackColor.
    return {p.ImageFrameFile, MaskFilePath(p.ImageFrameFile), p.imRotateMask, p.imRotateMaskDeg,
            p.imNegativeMask, HtmlToColor(p.BackColor)};
}

namespace {

TPictureArgs CommonArgs(const TProject &p)
{
    TPictureArgs a;
    a.AutoOrient = p.AutoOrient;
    // RemoveEXIF is inverted: metadata is kept unless that setting asks otherwise.
    a.KeepMetadata = !p.RemoveEXIF;
    a.RemoveLocation = p.RemoveGPS;
    a.Background = HtmlToColor(p.BackColor);
    a.StandInWidth = p.ImageWidth;
    a.StandInHeight = p.ImageHeight;
    a.Jpeg.OptimizeCoding = true;
    return a;
}

} // namespace

TPictureArgs ImageArgs(const TProject &p)
{
    TPictureArgs a = CommonArgs(p);
    a.IsThumb = false;
    a.Resize = p.ResizeImages;
    a.Box = {p.ImageWidth, p.ImageHeight, p.KeepImagesAspect, p.ImageResizeMethod};
    a.NeverEnlarge = p.NeverEnlarge;
    a.RemoveRedEyes = p.imRedEyeRemoval;
    if (p.AddWatermark)
        a.Watermark = WatermarkArgs(p);
    if (p.imImageFrames)
        a.Frame = FrameArgs(p);
    // The size limit below is converted from KB to bytes in 64 bits, so 150 becomes 153600 and a
    // large setting cannot overflow int; without the flag MaxFileSize stays -1, meaning no limit.
    a.Jpeg.Quality = p.JPEGQuality;
    a.Jpeg.Progressive = p.ProgressiveImage;
    // A limit of 0 KB (or less) is a limit no file meets: the smallest the
    // steps reach is written.
    if (p.imUseMaxFileSize)
        a.MaxFileSize = std::max<std::int64_t>(0, std::int64_t(p.imMaxFileSize) * 1024);
    return a;
}

TPictureArgs ThumbArgs(const TProject &p)
{
    TPictureArgs a = CommonArgs(p);
    a.IsThumb = true;
    a.Resize = true;
    a.Box = {p.ThumbWidth, p.ThumbHeight, p.KeepThumbAspect, p.ThumbResizeMethod};
    // The target is filled even when output images are not resized; its Resize is then false.
    a.ImageTarget = TResizeTarget{bool(p.ResizeImages),
                                  {p.ImageWidth, p.ImageHeight, p.KeepImagesAspect, p.ImageResizeMethod},
                                  bool(p.NeverEnlarge)};
    // Thumbnails use their own frame switch and get no watermark, no red-eye removal and no size
    // limit, since those fields keep their defaults.
    if (p.thImageFrames)
        a.Frame = FrameArgs(p);
    if (p.DropShadow)
        a.Shadow = TShadowArgs{p.DropShadowSize, p.DropShadowX, p.DropShadowY, HtmlToColor(p.DropShadowColor)};
    a.Jpeg.Quality = p.ThumbQuality;
    a.Jpeg.Progressive = p.ThumbProgressive;
    return a;
}
