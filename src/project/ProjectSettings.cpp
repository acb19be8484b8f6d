/*
 * Holds the table of every project setting and the routines that turn text into setting values and
 * back. Each row ties a TProject field to its group and element in the project file, its kind and
 * range, its change report and flags, an optional list of value names, a meaning, and three
 * lambdas that give the default and get or set the field as text. TProject::Save walks
 * ProjectSettings() in table order to write the file, and Open looks each row's element up by
 * name. Text a person types goes through ParseSettingValue, which checks it and puts it in stored
 * form; FindSetting and NearestSetting find rows by name, and BringIntoRange clamps integers that
 * lie outside their range.
 */
#include "project/ProjectSettings.h"

#include "project/Colours.h"
#include "project/Errors.h"
#include "project/Project.h"
#include "project/Texts.h"

#include <QDir>

#include <QRegularExpression>

#include <algorithm>
#include <array>

// Accepts "true" or "false" in any case once trimmed, or any decimal number, where nonzero means
// true. For example "FALSE" gives false, "0.000" gives false, "-0.5e3" gives true, and "0e99"
// gives false. Any other text throws EConvertError quoting the text as given, untrimmed.
bool StrToBoolSetting(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any decimal number, however long, with or without a fraction: only
    // whether it is zero matters, so it is never converted.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    // anchoredPattern makes the whole trimmed text match, so "12abc", "1.2.3" and an empty text
    // all fail and throw.
    const QRegularExpressionMatch match = number.match(t);
    if (!match.hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid Boolean value").arg(text));
    // Capture 1 is the digits and point only, without the sign or the exponent. No exponent can
    // turn a zero mantissa into nonzero or the reverse, so a value such as "1e-400" is true even
    // though it would underflow a double.
    const QString mantissa = match.captured(1);
    return std::any_of(mantissa.begin(), mantissa.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// Reads a base-10 int from trimmed text. A fraction, an empty text, or a value past the int range
// makes toInt report failure, and EConvertError then quotes the original text. Open uses it for
// Version, and the integer, enum and Boolean-flag setters use it too.
int StrToIntSetting(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

namespace {

// The rows are written with these macros so that a field's name, its element
// and its accessors cannot disagree. Arguments: group, field, default (as a
// value of the field's type), report, flags, meaning; integers also take
// their range, enumerated integers their type and value list.
constexpr int kOpenMin = INT_MIN;
// Rows with no range of their own take the whole int range. BringIntoRange and SettingRangeText
// then rely on HasRange to tell such rows apart.
constexpr int kOpenMax = INT_MAX;

// Each macro stringizes the field name twice, as the setting's name and as its XML element, so
// both always equal the TProject member. The default sits inside a lambda, so it is worked out
// afresh on each call rather than once. Booleans are stored and shown as BoolToStr text.
#define SETTING_BOOL(group, name, def, report, flags, meaning)                                                         \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::Boolean, TChangeReport::report, flags, kOpenMin, kOpenMax, nullptr,         \
            meaning, [] { return BoolToStr(def); }, [](const TProject &p) { return BoolToStr(p.name); },               \
            [](TProject &p, const QString &v) { p.name = StrToBoolSetting(v); }                                        \
    }
// Min and max are kept in the row for ParseSettingValue and BringIntoRange. The setter itself
// takes any int that StrToIntSetting accepts, so a value read from a file is stored unchecked.
#define SETTING_INT(group, name, def, min, max, report, flags, meaning)                                                \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::Integer, TChangeReport::report, flags, min, max, nullptr, meaning,          \
            [] { return QString::number(def); }, [](const TProject &p) { return QString::number(p.name); },            \
            [](TProject &p, const QString &v) { p.name = StrToIntSetting(v); }                                         \
    }
// An enumerated row's range is 0 to one less than its value list's size, worked out when the table
// is built. The list function is stored as Values, so ParseInteger can accept names and
// SettingRangeText can list them. The setter casts any integer to the type without checking it;
// only ParseSettingValue checks the range.
#define SETTING_ENUM(group, name, type, def, values, report, flags, meaning)                                           \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::Integer, TChangeReport::report, flags, 0, int(values().size()) - 1, values, \
            meaning, [] { return QString::number(int(def)); },                                                         \
            [](const TProject &p) { return QString::number(int(p.name)); },                                            \
            [](TProject &p, const QString &v) { p.name = type(StrToIntSetting(v)); }                                   \
    }
// The kind argument picks Text or Colour. The field is copied as is both ways; trimming and the
// other flags apply only in NormalisedSettingValue.
#define SETTING_TEXT(group, name, kind, def, report, flags, meaning)                                                   \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::kind, TChangeReport::report, flags, kOpenMin, kOpenMax, nullptr, meaning,   \
            [] { return QString(def); }, [](const TProject &p) { return p.name; },                                     \
            [](TProject &p, const QString &v) { p.name = v; }                                                          \
    }
// A colour default is written as a string literal such as "#000000" and becomes a Colour-kind text
// row.
#define SETTING_COLOUR(group, name, def, report, flags, meaning)                                                       \
    SETTING_TEXT(group, name, Colour, QStringLiteral(def), report, flags, meaning)

// The default folder of LastDir and TargetDir is DocumentsFolder() followed by "Web Gallery" and
// the native separator.
QString GalleryFolder()
{
    return DocumentsFolder() + QStringLiteral("Web Gallery") + QDir::separator();
}

// Builds a default subfolder of the target folder, relative and ending with the native separator:
// "img" becomes "img/" on Unix.
QString SubFolder(const char *name)
{
    return QLatin1String(name) + QDir::separator();
}

// Row order is the file's order. Save starts a new group element each time the group name changes,
// so a group's rows must stay next to each other or the group is written twice. Save also writes
// FilesList right after the LastDir row. Open looks elements up by name, so order does not matter
// when reading. Background is written out by hand because its element is "BackGround".
// TableAlignment is written out by hand because it uses accessor methods rather than a field.
const auto kSettings = std::to_array<TSetting>({
    SETTING_TEXT("Files", LastDir, Text, GalleryFolder(), None, sfFolder,
                 "folder from which files were last added; where the add-files dialog starts"),

    // Images
    SETTING_BOOL("Images", ResizeImages, false, Images, sfNone, "resize output images to ImageWidth x ImageHeight"),
    SETTING_INT("Images", ImageWidth, 800, 20, 4000, Images, sfNone, "width of resized output images, pixels"),
    SETTING_INT("Images", ImageHeight, 600, 20, 4000, Images, sfNone, "height of resized output images, pixels"),
    SETTING_BOOL("Images", KeepImagesAspect, true, Images, sfNone, "keep the aspect ratio when resizing output images"),
    SETTING_INT("Images", JPEGQuality, 85, 10, 100, Images, sfNone, "JPEG quality of output images, per cent"),
    SETTING_ENUM("Images", ImageResizeMethod, TResizeFilter, rfLanczos3, ResizeMethodNames, Images, sfNone,
                 "resampling filter of output images"),
    SETTING_BOOL("Images", imRedEyeRemoval, false, Images, sfNone, "remove red eyes from output images"),
    SETTING_BOOL("Images", ProgressiveImage, false, Images, sfNone, "write output images as progressive JPEGs"),
    SETTING_BOOL("Images", imUseMaxFileSize, false, Images, sfNone, "limit the size of each output image file"),
    SETTING_INT("Images", imMaxFileSize, 50, 10, 5000, Modified, sfImagePixels,
                "that limit, in kilobytes of 1024 bytes"),
    SETTING_BOOL("Images", imImageFrames, false, Images, sfNone, "lay the frame mask over output images"),
    SETTING_TEXT("Images", ImageFrameFile, Text, QString(), Modified, sfPreview | sfImagePixels,
                 "file name of the frame mask in the masks folder"),
    SETTING_BOOL("Images", imNegativeMask, false, Modified, sfPreview | sfImagePixels, "invert the frame mask"),
    SETTING_BOOL("Images", imRotateMask, false, Modified, sfPreview | sfImagePixels, "rotate the frame mask"),
    SETTING_INT("Images", imRotateMaskDeg, 90, kOpenMin, kOpenMax, Modified, sfPreview | sfImagePixels,
                "rotation of the frame mask, degrees counter-clockwise"),
    SETTING_BOOL("Images", AddWatermark, false, Modified, sfImagePixels, "draw a watermark on output images"),
    SETTING_ENUM("Images", WMPosition, TPosition, tpTopLeft, PositionNames, Modified, sfImagePixels,
                 "where the watermark is placed"),
    SETTING_INT("Images", WMOffsetX, 5, kOpenMin, kOpenMax, Modified, sfImagePixels,
                "horizontal distance of the watermark from the image edge, pixels"),
    SETTING_INT("Images", WMOffsetY, 5, kOpenMin, kOpenMax, Modified, sfImagePixels,
                "vertical distance of the watermark from the image edge, pixels"),
    SETTING_BOOL("Images", WMAddDropShadow, false, Modified, sfImagePixels, "give the watermark a drop shadow"),
    SETTING_BOOL("Images", WMTransparentBack, true, Modified, sfImagePixels,
                 "draw the watermark without its background"),
    SETTING_BOOL("Images", WMTransparent, false, Modified, sfImagePixels, "make the watermark partly transparent"),
    SETTING_INT("Images", WMTransparentLevel, 50, 0, 100, Modified, sfImagePixels,
                "transparency of the watermark, per cent"),
    SETTING_COLOUR("Images", WMBackColor, "#000000", Modified, sfImagePixels, "background colour of the watermark"),
    SETTING_BOOL("Images", WMRandomPos, false, Modified, sfImagePixels,
                 "place the watermark at a random position instead of WMPosition"),
    SETTING_ENUM("Images", WMType, TWatermarkType, wtText, WatermarkTypeNames, Modified, sfImagePixels,
                 "a text or a picture watermark"),
    SETTING_TEXT("Images", WMText, Text, QStringLiteral("Watermark Text"), Modified, sfImagePixels,
                 "text of a text watermark"),
    SETTING_TEXT("Images", WMImageFile, Text, QString(), Images, sfNone, "picture file of a picture watermark"),
    SETTING_TEXT("Images", WMFontName, Text, QStringLiteral("Verdana"), None, sfImagePixels,
                 "font of a text watermark"),
    SETTING_COLOUR("Images", WMFontColor, "#FFFFFF", Modified, sfImagePixels, "colour of a text watermark"),
    SETTING_INT("Images", WMFontSize, 24, kOpenMin, kOpenMax, None, sfImagePixels,
                "font size of a text watermark, points"),
    SETTING_INT("Images", WMFontStyle, 8, 0, 15, None, sfImagePixels,
                "font style of a text watermark: the sum of 8 bold, 4 italic, 2 underline, 1 strike-out"),
    SETTING_BOOL("Images", AutoOrient, true, Images, sfNone,
                 "turn pictures upright as their camera's orientation tag says"),
    SETTING_BOOL("Images", NeverEnlarge, false, Images, sfNone,
                 "resizing never enlarges a picture smaller than the box"),

    // Image pages
    SETTING_BOOL("ImagePages", imSlideShow, false, Modified, sfNone,
                 "build one slideshow page instead of a page per image"),
    SETTING_INT("ImagePages", imSlideTime, 10, 1, 1000, Modified, sfNone,
                "seconds before the slideshow shows the next image"),
    SETTING_ENUM("ImagePages", imTransition, int, 0, TransitionNames, Modified, sfNone,
                 "page transition of the slideshow"),
    SETTING_INT("ImagePages", imTransitionTime, 2, kOpenMin, kOpenMax, Modified, sfNone,
                "duration of the slideshow's transition, seconds"),
    SETTING_BOOL("ImagePages", imLinkImages, false, Modified, sfNone,
                 "link each image on its page to a file on a server"),
    SETTING_BOOL("ImagePages", imLinkImagesMovie, false, Modified, sfNone,
                 "link the images of movies to the movie files"),
    SETTING_TEXT("ImagePages", imLinkServerPath, Text, QString(), Modified, sfNone,
                 "server folder of the linked files"),
    SETTING_TEXT("ImagePages", imLinkExt, Text, QString(), Modified, sfNone,
                 "extension of the linked files, without the dot"),
    SETTING_BOOL("ImagePages", imEmbedMediaPlayer, false, Modified, sfNone,
                 "embed a media player in the pages of movies"),
    SETTING_TEXT("ImagePages", imCustomMediaCode, Text, DefaultMediaCode(), Modified, sfTrimmed,
                 "HTML that embeds a movie when imEmbedWMP is off (%WIDTH%, %HEIGHT%, %FILENAME%)"),
    SETTING_BOOL("ImagePages", imEmbedWMP, true, Modified, sfNone,
                 "embed the built-in player rather than imCustomMediaCode"),
    SETTING_BOOL("ImagePages", imCopyVideoFiles, false, Modified, sfNone, "copy movie files into the target folder"),
    SETTING_BOOL("ImagePages", imTextLinks, true, Modified, sfNone,
                 "image pages navigate with text links (off: picture links)"),
    SETTING_BOOL("ImagePages", imInternalImages, false, Modified, sfNone,
                 "picture links of image pages use the built-in pictures"),
    SETTING_BOOL("ImagePages", imShowDescription, false, Modified, sfNone,
                 "show the short description above the image"),
    SETTING_BOOL("ImagePages", imShowLongDescription, false, Modified, sfNone,
                 "show the long description above the image"),
    SETTING_TEXT("ImagePages", imFirstText, Text, QStringLiteral("First"), Modified, sfNone,
                 "text of the link to the first image"),
    SETTING_TEXT("ImagePages", imPreviousText, Text, QStringLiteral("Previous"), Modified, sfNone,
                 "text of the link to the previous image"),
    SETTING_TEXT("ImagePages", imGalleryText, Text, QStringLiteral("Gallery"), Modified, sfNone,
                 "text of the link back to the thumbnail pages"),
    SETTING_TEXT("ImagePages", imNextText, Text, QStringLiteral("Next"), Modified, sfNone,
                 "text of the link to the next image"),
    SETTING_TEXT("ImagePages", imLastText, Text, QStringLiteral("Last"), Modified, sfNone,
                 "text of the link to the last image"),
    SETTING_TEXT("ImagePages", imFirstFile, Text, QString(), Modified, sfNone,
                 "picture for the link to the first image"),
    SETTING_TEXT("ImagePages", imPreviousFile, Text, QString(), Modified, sfNone,
                 "picture for the link to the previous image"),
    SETTING_TEXT("ImagePages", imGalleryFile, Text, QString(), Modified, sfNone,
                 "picture for the link back to the thumbnail pages"),
    SETTING_TEXT("ImagePages", imNextFile, Text, QString(), Modified, sfNone, "picture for the link to the next image"),
    SETTING_TEXT("ImagePages", imLastFile, Text, QString(), Modified, sfNone, "picture for the link to the last image"),
    SETTING_ENUM("ImagePages", imNavPos, TNavPosition, npBoth, NavPositionNames, Modified, sfNone,
                 "where image pages show their navigation"),
    SETTING_INT("ImagePages", imNavCellWidth, 80, 0, 1000, Modified, sfNone,
                "width of a navigation cell on image pages, pixels"),
    SETTING_BOOL("ImagePages", KeyboardPaging, false, Modified, sfNone,
                 "image pages and the slideshow page with the arrow keys, Home, End and Escape"),

    // Thumbnails
    SETTING_INT("Thumbnails", ThumbWidth, 140, 20, 3000, Thumbs, sfPreview, "thumbnail width, pixels"),
    SETTING_INT("Thumbnails", ThumbHeight, 140, 20, 3000, Thumbs, sfPreview, "thumbnail height, pixels"),
    SETTING_INT("Thumbnails", ThumbQuality, 75, 10, 100, Thumbs, sfNone, "JPEG quality of thumbnails, per cent"),
    SETTING_ENUM("Thumbnails", ThumbResizeMethod, TResizeFilter, rfLanczos3, ResizeMethodNames, Thumbs, sfPreview,
                 "resampling filter of thumbnails"),
    SETTING_BOOL("Thumbnails", KeepThumbAspect, true, Thumbs, sfPreview, "keep the aspect ratio of thumbnails"),
    SETTING_BOOL("Thumbnails", ThumbProgressive, false, Thumbs, sfNone, "write thumbnails as progressive JPEGs"),
    SETTING_ENUM("Thumbnails", ThumbDescription, TThumbText, ttDimensions, ThumbTextNames, Modified, sfNone,
                 "text shown under each thumbnail"),
    SETTING_ENUM("Thumbnails", ThumbALT, TThumbText, ttFileName, ThumbTextNames, Modified, sfNone,
                 "ALT text of each thumbnail"),
    SETTING_BOOL("Thumbnails", DropShadow, true, Modified, sfPreview | sfThumbPixels,
                 "give thumbnails a soft drop shadow"),
    SETTING_COLOUR("Thumbnails", DropShadowColor, "#000000", Modified, sfPreview | sfThumbPixels,
                   "colour of the drop shadow"),
    SETTING_INT("Thumbnails", DropShadowSize, 5, 1, 50, Thumbs, sfPreview | sfImagePixels,
                "radius of the drop shadow, pixels"),
    SETTING_INT("Thumbnails", DropShadowX, 4, 1, 50, Thumbs, sfPreview | sfImagePixels,
                "horizontal offset of the drop shadow, pixels"),
    SETTING_INT("Thumbnails", DropShadowY, 4, 1, 50, Thumbs, sfPreview | sfImagePixels,
                "vertical offset of the drop shadow, pixels"),
    SETTING_BOOL("Thumbnails", thImageFrames, false, Thumbs, sfPreview, "lay the frame mask over thumbnails"),

    // Thumbnail pages
    SETTING_BOOL("ThumbnailPages", PixelsRadio, true, Modified, sfNone, "the table width is given in pixels"),
    SETTING_BOOL("ThumbnailPages", PercentsRadio, false, Modified, sfNone, "the table width is given in per cent"),
    SETTING_INT("ThumbnailPages", TableWidthPx, 500, 100, 2600, Modified, sfNone, "table width, pixels"),
    SETTING_INT("ThumbnailPages", TableWidthPer, 70, 10, 100, Modified, sfNone, "table width, per cent"),
    SETTING_INT("ThumbnailPages", TableBorder, 1, 0, 99, Modified, sfNone, "table border width, pixels"),
    SETTING_INT("ThumbnailPages", TableCols, 3, 1, 99, Modified, sfNone, "thumbnails per table row"),
    SETTING_INT("ThumbnailPages", TableRows, 3, 1, 99, Modified, sfNone, "table rows per thumbnail page"),
    SETTING_INT("ThumbnailPages", Cellspacing, 8, 0, 99, Modified, sfNone, "space between table cells, pixels"),
    SETTING_INT("ThumbnailPages", Cellpadding, 0, 0, 99, Modified, sfNone, "space inside table cells, pixels"),
    SETTING_COLOUR("ThumbnailPages", TableHeaderBackColor, "#CCCCCC", Modified, sfNone,
                   "background colour of the table's caption row"),
    SETTING_COLOUR("ThumbnailPages", TableHeaderTextColor, "#000000", Modified, sfNone,
                   "text colour of the table's caption row"),
    SETTING_COLOUR("ThumbnailPages", BorderColor, "#000000", Modified, sfNone, "table border colour"),
    SETTING_BOOL("ThumbnailPages", TableAutoWidth, true, Modified, sfNone,
                 "let the browser size the table, ignoring the two widths"),
    SETTING_BOOL("ThumbnailPages", ShowTableCaption, true, Modified, sfNone,
                 "show the caption row of the thumbnail table"),
    SETTING_BOOL("ThumbnailPages", JumpMenu, false, Modified, sfNone, "show the Jump To menu of pages"),
    SETTING_BOOL("ThumbnailPages", thLinkToImages, false, Modified, sfNone,
                 "thumbnails link straight to the output images instead of image pages"),
    SETTING_BOOL("ThumbnailPages", thLinkToVideos, false, Modified, sfNone,
                 "thumbnails of movies link straight to the movies"),
    SETTING_BOOL("ThumbnailPages", thTextLinks, true, Modified, sfNone,
                 "thumbnail pages navigate with text links (off: picture links)"),
    SETTING_BOOL("ThumbnailPages", thInternalImages, false, Modified, sfNone,
                 "picture links of thumbnail pages use the built-in pictures"),
    SETTING_TEXT("ThumbnailPages", thPageText, Text, QStringLiteral("Page"), Modified, sfNone,
                 "the word before the page number"),
    SETTING_TEXT("ThumbnailPages", thFirstText, Text, QStringLiteral("First"), Modified, sfNone,
                 "text of the link to the first page"),
    SETTING_TEXT("ThumbnailPages", thPreviousText, Text, QStringLiteral("Previous"), Modified, sfNone,
                 "text of the link to the previous page"),
    SETTING_TEXT("ThumbnailPages", thNextText, Text, QStringLiteral("Next"), Modified, sfNone,
                 "text of the link to the next page"),
    SETTING_TEXT("ThumbnailPages", thLastText, Text, QStringLiteral("Last"), Modified, sfNone,
                 "text of the link to the last page"),
    SETTING_TEXT("ThumbnailPages", thFirstFile, Text, QString(), Modified, sfNone,
                 "picture for the link to the first page"),
    SETTING_TEXT("ThumbnailPages", thPreviousFile, Text, QString(), Modified, sfNone,
                 "picture for the link to the previous page"),
    SETTING_TEXT("ThumbnailPages", thNextFile, Text, QString(), Modified, sfNone,
                 "picture for the link to the next page"),
    SETTING_TEXT("ThumbnailPages", thLastFile, Text, QString(), Modified, sfNone,
                 "picture for the link to the last page"),
    SETTING_TEXT("ThumbnailPages", thJumpToText, Text, QStringLiteral("Jump To:"), Modified, sfNone,
                 "label of the page-jump menu"),
    SETTING_ENUM("ThumbnailPages", thNavPos, TNavPosition, npBoth, NavPositionNames, Modified, sfNone,
                 "where thumbnail pages show their navigation"),
    SETTING_INT("ThumbnailPages", thNavCellWidth, 80, 0, 1000, Modified, sfNone,
                "width of a navigation cell on thumbnail pages, pixels"),

    // Gallery
    SETTING_COLOUR("GalleryGeneral", LinkColor, "#3333FF", Modified, sfNone, "colour of links"),
    SETTING_COLOUR("GalleryGeneral", ActiveLinkColor, "#003399", Modified, sfNone, "colour of active links"),
    SETTING_COLOUR("GalleryGeneral", VisitedLinkColor, "#003399", Modified, sfNone, "colour of visited links"),
    SETTING_COLOUR("GalleryGeneral", HoverColor, "#3333FF", Modified, sfNone, "colour of links under the mouse"),
    SETTING_COLOUR("GalleryGeneral", BackColor, "#FFFFFF", Thumbs, sfPreview | sfImagePixels,
                   "page background colour, also behind drop shadows and frames"),
    SETTING_COLOUR("GalleryGeneral", TextColor, "#000000", Modified, sfNone, "text colour"),
    TSetting{"GalleryGeneral", "Background", "BackGround", TSettingKind::Text, TChangeReport::Modified, sfNone,
             kOpenMin, kOpenMax, nullptr, "background picture of the pages, copied into the target folder",
             [] { return QString(); }, [](const TProject &p) { return p.Background; },
             [](TProject &p, const QString &v) { p.Background = v; }},
    SETTING_INT("GalleryGeneral", MarginLeft, 0, 0, 99, Modified, sfNone, "left page margin, pixels"),
    SETTING_INT("GalleryGeneral", MarginRight, 0, 0, 99, Modified, sfNone, "right page margin, pixels"),
    SETTING_INT("GalleryGeneral", MarginTop, 0, 0, 99, Modified, sfNone, "top page margin, pixels"),
    SETTING_INT("GalleryGeneral", MarginBottom, 0, 0, 99, Modified, sfNone, "bottom page margin, pixels"),
    SETTING_ENUM("GalleryGeneral", Encoding, int, 18, EncodingNames, Modified, sfNone,
                 "character set of ANSI pages and the slideshow, which they declare"),
    SETTING_ENUM("GalleryGeneral", FontFamily, int, 5, FontFamilyNames, Modified, sfNone, "font family of the pages"),
    SETTING_ENUM("GalleryGeneral", LinksTarget, int, 2, LinksTargetNames, Modified, sfNone,
                 "browser frame that links open in"),
    SETTING_INT("GalleryGeneral", NavFontSize, 12, 6, 72, Modified, sfNone,
                "font size of the tables and navigation, pixels"),
    TSetting{"GalleryGeneral", "TableAlignment", "TableAlignment", TSettingKind::Integer, TChangeReport::Modified,
             sfNone, 0, int(PositionNames().size()) - 1, PositionNames, "where the thumbnail table sits in its page",
             [] { return QString::number(int(tpMiddle)); },
             [](const TProject &p) { return QString::number(int(p.TableAlignment())); },
             [](TProject &p, const QString &v) { p.SetTableAlignment(StrToIntSetting(v)); }},
    SETTING_BOOL("GalleryGeneral", DisableRightMouse, false, Modified, sfNone,
                 "pages carry a script that blocks the browser's context menu"),
    SETTING_BOOL("GalleryGeneral", FitPages, false, Modified, sfNone,
                 "pages fit any screen: pictures scale down to its width, the thumbnail table reflows, "
                 "links are large enough to touch"),
    SETTING_BOOL("GalleryGeneral", ModernImages, false, Modified, sfNone,
                 "browsers load thumbnails and pictures lazily and decode them asynchronously"),
    SETTING_ENUM("GalleryGeneral", HTMLFilesEncoding, THTMLFilesEncoding, hfeANSI, HTMLFilesEncodingNames, None,
                 sfKeptByInit, "encoding the pages are written in"),

    // Titles, header and footer, META
    SETTING_TEXT("GalleryTitles", DocTitle, Text, QString(), Modified, sfNone,
                 "document title shown in the browser's title bar"),
    SETTING_TEXT("GalleryTitles", TopTitle, Text, QString(), Modified, sfNone, "title shown above the thumbnail table"),
    SETTING_TEXT("GalleryTitles", BottomTitle, Text, EncBottomTitle(DefaultBottomTitle()), Modified, sfScrambled,
                 "title shown below the thumbnail table"),
    SETTING_ENUM("GalleryTitles", TopTitleSize, int, 1, HeadingNames, Modified, sfNone,
                 "heading level of the top title"),
    SETTING_ENUM("GalleryTitles", BottomTitleSize, int, 4, HeadingNames, Modified, sfNone,
                 "heading level of the bottom title"),
    SETTING_TEXT("GalleryTitles", BottomTitleLink, Text, QStringLiteral("https://www.orvanta.com/lumafold/"), Modified,
                 sfNone, "web address the bottom title links to"),
    SETTING_BOOL("GalleryHeader", AddPageHeader, false, Modified, sfNone, "insert PageHeader into pages"),
    SETTING_BOOL("GalleryHeader", AddPageFooter, false, Modified, sfNone, "insert PageFooter into pages"),
    SETTING_BOOL("GalleryHeader", AddThumbHeader, false, Modified, sfNone, "the header goes on thumbnail pages"),
    SETTING_BOOL("GalleryHeader", AddImageHeader, false, Modified, sfNone, "the header goes on image pages"),
    SETTING_BOOL("GalleryHeader", AddThumbFooter, false, Modified, sfNone, "the footer goes on thumbnail pages"),
    SETTING_BOOL("GalleryHeader", AddImageFooter, false, Modified, sfNone, "the footer goes on image pages"),
    SETTING_TEXT("GalleryHeader", PageHeader, Text, QString(), Modified, sfTrimmed,
                 "header of the pages, HTML allowed"),
    SETTING_TEXT("GalleryHeader", PageFooter, Text, QString(), Modified, sfTrimmed,
                 "footer of the pages, HTML allowed"),
    SETTING_TEXT("GalleryMeta", METATitle, Text, QString(), Modified, sfNone, "the pages' META title"),
    SETTING_TEXT("GalleryMeta", METAAbstract, Text, QString(), Modified, sfNone, "the pages' META abstract"),
    SETTING_TEXT("GalleryMeta", METADescription, Text, QString(), Modified, sfNone, "the pages' META description"),
    SETTING_TEXT("GalleryMeta", METAKeywords, Text, QString(), Modified, sfNone, "the pages' META keywords"),
    SETTING_TEXT("GalleryMeta", METAAuthor, Text, QString(), Modified, sfNone, "the pages' META author"),
    SETTING_TEXT("GalleryMeta", METAOwner, Text, QString(), Modified, sfNone,
                 "the pages' META owner (an e-mail address)"),

    // Output
    SETTING_TEXT("Output", TargetDir, Text, GalleryFolder(), Images, sfFolder, "folder the gallery is written into"),
    SETTING_TEXT("Output", HTMLExt, Text, QStringLiteral(".html"), Modified, sfExtension,
                 "extension of every page, with its dot"),
    SETTING_TEXT("Output", IndexFile, Text, QStringLiteral("index"), Modified, sfTrimmed | sfNotBlank,
                 "name of the first thumbnail page, without extension"),
    SETTING_TEXT("Output", iFolder, Text, SubFolder("img"), Images, sfFolder,
                 "subfolder of the target folder for output images"),
    SETTING_TEXT("Output", iPrefix, Text, QString(), Modified, sfNone, "prefix of output image file names"),
    SETTING_TEXT("Output", iSuffix, Text, QString(), Modified, sfNone, "suffix of output image file names"),
    SETTING_ENUM("Output", iRenameIndex, TRenameMethod, rmOriginal, RenameMethodNames, Modified, sfNone,
                 "how output images are named"),
    SETTING_INT("Output", iStartNumber, 0, kOpenMin, kOpenMax, Modified, sfNone,
                "first number when output images are numbered"),
    SETTING_TEXT("Output", iServerPath, Text, QString(), Modified, sfNone,
                 "server address used for output images instead of their folder"),
    SETTING_BOOL("Output", iUseServerPath, false, Modified, sfNone, "use iServerPath"),
    SETTING_TEXT("Output", thFolder, Text, SubFolder("thumbs"), Thumbs, sfFolder,
                 "subfolder of the target folder for thumbnails"),
    SETTING_TEXT("Output", thPrefix, Text, QStringLiteral("tn_"), Thumbs, sfNameOnly, "prefix of thumbnail file names"),
    SETTING_TEXT("Output", thSuffix, Text, QString(), Thumbs, sfNameOnly, "suffix of thumbnail file names"),
    SETTING_ENUM("Output", thRenameIndex, TRenameMethod, rmOriginal, RenameMethodNames, Modified, sfNone,
                 "how thumbnails are named"),
    SETTING_INT("Output", thStartNumber, 0, kOpenMin, kOpenMax, Modified, sfNone,
                "first number when thumbnails are numbered"),
    SETTING_TEXT("Output", thServerPath, Text, QString(), Modified, sfNone,
                 "server address used for thumbnails instead of their folder"),
    SETTING_BOOL("Output", thUseServerPath, false, Modified, sfNone, "use thServerPath"),
    SETTING_BOOL("Output", RemoveEXIF, false, Modified, sfImagePixels,
                 "remove EXIF and other metadata from output images and thumbnails"),
    SETTING_BOOL("Output", RemoveGPS, true, Images, sfNone,
                 "remove where a photo was taken (GPS and XMP location tags) from output images and thumbnails, "
                 "keeping the rest of EXIF"),

    // Build
    SETTING_ENUM("Build", OverwriteImages, TExistingFiles, efOverwrite, ExistingFilesNames, Modified, sfNone,
                 "what a build does with output files that already exist"),
    SETTING_BOOL("Build", ShowWhenReady, true, Modified, sfNone,
                 "open the gallery's first page in the browser after a build"),
    SETTING_INT("Build", MemoryLimit, 0, 0, 1048576, Modified, sfNone,
                "memory the image jobs of a build may fill with decoded pictures at once, megabytes (0: half "
                "the machine's memory); jobs wait for it rather than swap"),
});

} // namespace

// Tells which built outputs a setting makes stale. Folder and name-only rows affect none, whatever
// their report. Otherwise an Images report or sfImagePixels marks images and thumbnails, and a
// Thumbs report or sfThumbPixels marks thumbnails. Examples: DropShadowSize (Thumbs plus
// sfImagePixels) gives soImage|soThumb; ThumbQuality gives soThumb; TargetDir gives soNone despite
// its Images report; and a plain Modified row such as LinkColor gives soNone.
unsigned SettingOutputs(const TSetting &setting)
{
    if (setting.Flags & (sfFolder | sfNameOnly))
        return soNone;
    unsigned outputs = soNone;
    if (setting.Report == TChangeReport::Images || (setting.Flags & sfImagePixels))
        outputs |= soImage | soThumb;
    if (setting.Report == TChangeReport::Thumbs || (setting.Flags & sfThumbPixels))
        outputs |= soThumb;
    return outputs;
}

// A view of the static table, valid for the life of the program, in the order listed above.
std::span<const TSetting> ProjectSettings()
{
    return kSettings;
}

// An exact, case-sensitive match on the setting's name. It returns a pointer into the static
// table, or nullptr when no row matches.
const TSetting *FindSetting(const QString &name)
{
    for (const TSetting &s : kSettings) {
        if (name == s.NameText())
            return &s;
    }
    return nullptr;
}

namespace {

// Edits (insertions, deletions, substitutions) that turn a into b.
int EditDistance(const QString &a, const QString &b)
{
    // Levenshtein distance kept in a single row: after pass i, row[j] is the distance between the
    // first i characters of a and the first j of b. Row 0 starts at j because turning an empty
    // text into j characters takes j insertions. For example, "abc" and "abd" give 1, and "" and
    // "abc" give 3.
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j-1 before it is overwritten, since a substitution
        // reads it.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            // The three choices are deletion (the cell above plus one), insertion (the cell to the
            // left, already updated, plus one) and substitution or match (the diagonal plus the
            // cost).
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + cost});
            // This row's old value becomes the diagonal for the next column.
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

// Finds the setting whose name is closest to the given name, ignoring case. Because the test is a
// strict "<", a tie keeps the earlier row in the table. A match counts only within max(2,
// length/3) edits. For example, "imagewdth" (9 letters, so a limit of 3) is 1 edit from
// "imagewidth" and is found, while a name 5 edits from every row gives nullptr.
const TSetting *NearestSetting(const QString &name)
{
    const QString key = name.toLower();
    const TSetting *best = nullptr;
    int bestDistance = INT_MAX;
    for (const TSetting &s : kSettings) {
        const int d = EditDistance(key, s.NameText().toString().toLower());
        if (d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    // A third of the name may be wrong, at least two letters of it.
    return best && bestDistance <= std::max<qsizetype>(2, name.size() / 3) ? best : nullptr;
}

// ------------------------------------------------------------ values people give

namespace {

// Puts "Name: " before a message. ParseSettingValue looks for this prefix so that a message is
// never named twice.
QString Named(const TSetting &setting, const QString &message)
{
    return setting.NameText() + QStringLiteral(": ") + message;
}

// Takes a decimal integer first, then, for enumerated rows, a value name in any case, which gives
// its index. Leading and trailing blanks are removed with TrimBlanks. The range is not checked
// here; ParseSettingValue does that.
int ParseInteger(const TSetting &setting, const QString &value)
{
    const QString text = TrimBlanks(value);
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (ok)
        return n;
    if (setting.Values) {
        const QStringList &names = setting.Values();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(text, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        // The message lists every choice as "index name", and Named puts the setting's name before
        // it.
        throw EConvertError(Named(
            setting, QStringLiteral("'%1' is neither a number nor one of %2").arg(value, SettingRangeText(setting))));
    }
    throw EConvertError(Named(setting, QStringLiteral("'%1' is not a valid integer value").arg(value)));
}

} // namespace

// Turns a value a person typed into the setting's stored text, or throws EConvertError that begins
// with the setting's name. Booleans come back as BoolToStr text, integers as plain decimals inside
// Min..Max, and colours in ColorToHtml's form. Only Text rows reach NormalisedSettingValue.
QString ParseSettingValue(const TSetting &setting, const QString &value)
{
    try {
        switch (setting.Kind) {
        case TSettingKind::Boolean:
            return BoolToStr(StrToBoolSetting(value));
        case TSettingKind::Integer: {
            const int n = ParseInteger(setting, value);
            // For example, JPEGQuality "120" fails here with "120 is outside 10..100", and the
            // catch below makes it "JPEGQuality: 120 is outside 10..100". For an enumerated row
            // the message lists the names instead.
            if (n < setting.Min || n > setting.Max)
                throw EConvertError(setting.IsEnumerated()
                                        ? QStringLiteral("%1 is not one of %2").arg(n).arg(SettingRangeText(setting))
                                        : QStringLiteral("%1 is outside %2").arg(n).arg(SettingRangeText(setting)));
            return QString::number(n);
        }
        case TSettingKind::Colour: {
            // The colour reader takes the first six digits after a "#" and
            // ignores the rest; a mistyped colour must not pass for another.
            static const QRegularExpression colour(
                QRegularExpression::anchoredPattern(QStringLiteral("#?[0-9A-Fa-f]{6}")));
            // Accepts an optional "#" and exactly six hex digits: "ff0000" and "#FF0000" pass,
            // while "#FF00" and "#FF00001" fail. The round trip then stores every accepted colour
            // in one form.
            if (!colour.match(value).hasMatch())
                throw EConvertError(QStringLiteral("'%1' is not a valid colour").arg(value));
            return ColorToHtml(HtmlToColor(value));
        }
        case TSettingKind::Text:
            break;
        }
        // A scrambled row stores its text encoded with EncBottomTitle. ShownSettingValue reverses
        // this through the project's DecBottomTitle.
        return NormalisedSettingValue(setting, setting.Flags & sfScrambled ? EncBottomTitle(value) : value);
    } catch (const EConvertError &e) {
        // Messages from ParseInteger and from the empty-extension check already start with the
        // name. Every other message, such as the blank index file one, gets the name put before it
        // here.
        if (e.Message().startsWith(setting.NameText() + QStringLiteral(": ")))
            throw;
        throw EConvertError(Named(setting, e.Message()));
    }
}

// Applies a Text row's flags in a fixed order: trim, then the blank check, then the extension. The
// blank check therefore sees the trimmed text. For example, HTMLExt "htm" becomes ".htm", ".html"
// stays as it is, and an empty value throws.
QString NormalisedSettingValue(const TSetting &setting, const QString &storedValue)
{
    QString value = storedValue;
    if (setting.Flags & sfTrimmed)
        value = TrimBlanks(value);
    if ((setting.Flags & sfNotBlank) && IsBlank(value))
        throw EConvertError(QStringLiteral("Index file name cannot be left blank!"));
    if (setting.Flags & sfExtension) {
        if (value.isEmpty())
            throw EConvertError(Named(setting, QStringLiteral("the extension cannot be empty")));
        if (!value.startsWith(u'.'))
            value.prepend(u'.');
    }
    return value;
}

// The value as a person sees it. For the scrambled row this is the project's decoded title rather
// than the stored text.
QString ShownSettingValue(const TProject &project, const TSetting &setting)
{
    if (setting.Flags & sfScrambled)
        return project.DecBottomTitle();
    return setting.Get(project);
}

// Clamps each ranged, non-enumerated integer setting of the project to its range and returns one
// message per change, or an empty list when all are in range. For example, TableCols at 150 is set
// to 99 with "TableCols: 150 is outside 1..99; 99 is used". Enumerated rows and open-range rows
// are left as they are.
QStringList BringIntoRange(TProject &project)
{
    QStringList changes;
    for (const TSetting &s : kSettings) {
        if (s.Kind != TSettingKind::Integer || s.IsEnumerated() || !s.HasRange())
            continue;
        bool ok = false;
        // Get gives the field as decimal text, so a value that fails to parse is skipped rather
        // than changed.
        const int value = s.Get(project).toInt(&ok);
        if (!ok || (value >= s.Min && value <= s.Max))
            continue;
        const int bounded = std::clamp(value, s.Min, s.Max);
        s.Set(project, QString::number(bounded));
        changes << QStringLiteral("%1: %2 is outside %3; %4 is used")
                       .arg(s.NameText())
                       .arg(value)
                       .arg(SettingRangeText(s))
                       .arg(bounded);
    }
    return changes;
}

// For a row with value names this lists them as "0 first, 1 second, ...", whatever the row's kind.
// For a ranged integer it gives "min..max", such as "1..99" for TableRows. Any other row gives an
// empty text.
QString SettingRangeText(const TSetting &setting)
{
    if (setting.Values) {
        QStringList items;
        const QStringList &names = setting.Values();
        for (qsizetype i = 0; i < names.size(); ++i)
            items << QString::number(i) + u' ' + names.at(i);
        return items.join(QStringLiteral(", "));
    }
    if (setting.Kind != TSettingKind::Integer || !setting.HasRange())
        return QString();
    return QStringLiteral("%1..%2").arg(setting.Min).arg(setting.Max);
}
