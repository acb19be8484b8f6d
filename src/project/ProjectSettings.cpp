#include "project/ProjectSettings.h"

#include "project/Errors.h"
#include "project/Project.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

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
    const QRegularExpressionMatch match = number.match(t);
    if (!match.hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid Boolean value").arg(text));
    const QString mantissa = match.captured(1);
    return std::any_of(mantissa.begin(), mantissa.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

int StrToIntSetting(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

#define BOOL_SETTING(group, name)                                                                                      \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::Boolean, [](const TProject &p) { return BoolToStr(p.name); },               \
            [](TProject &p, const QString &v) { p.name = StrToBoolSetting(v); }                                        \
    }
#define INT_SETTING(group, name)                                                                                       \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::Integer, [](const TProject &p) { return QString::number(p.name); },         \
            [](TProject &p, const QString &v) { p.name = StrToIntSetting(v); }                                         \
    }
#define ENUM_SETTING(group, name, type)                                                                                \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::Integer, [](const TProject &p) { return QString::number(int(p.name)); },    \
            [](TProject &p, const QString &v) { p.name = type(StrToIntSetting(v)); }                                   \
    }
#define TEXT_SETTING(group, name, kind)                                                                                \
    TSetting                                                                                                           \
    {                                                                                                                  \
        group, #name, #name, TSettingKind::kind, [](const TProject &p) { return p.name; },                             \
            [](TProject &p, const QString &v) { p.name = v; }                                                          \
    }

namespace {

const auto kSettings = std::to_array<TSetting>({
    TEXT_SETTING("Files", LastDir, Text),
    BOOL_SETTING("Images", ResizeImages),
    INT_SETTING("Images", ImageWidth),
    INT_SETTING("Images", ImageHeight),
    BOOL_SETTING("Images", KeepImagesAspect),
    INT_SETTING("Images", JPEGQuality),
    INT_SETTING("Images", ImageResizeMethod),
    BOOL_SETTING("Images", imRedEyeRemoval),
    BOOL_SETTING("Images", ProgressiveImage),
    BOOL_SETTING("Images", imUseMaxFileSize),
    INT_SETTING("Images", imMaxFileSize),
    BOOL_SETTING("Images", imImageFrames),
    TEXT_SETTING("Images", ImageFrameFile, Text),
    BOOL_SETTING("Images", imNegativeMask),
    BOOL_SETTING("Images", imRotateMask),
    INT_SETTING("Images", imRotateMaskDeg),
    BOOL_SETTING("Images", AddWatermark),
    ENUM_SETTING("Images", WMPosition, TPosition),
    INT_SETTING("Images", WMOffsetX),
    INT_SETTING("Images", WMOffsetY),
    BOOL_SETTING("Images", WMAddDropShadow),
    BOOL_SETTING("Images", WMTransparentBack),
    BOOL_SETTING("Images", WMTransparent),
    INT_SETTING("Images", WMTransparentLevel),
    TEXT_SETTING("Images", WMBackColor, Colour),
    BOOL_SETTING("Images", WMRandomPos),
    INT_SETTING("Images", WMType),
    TEXT_SETTING("Images", WMText, Text),
    TEXT_SETTING("Images", WMImageFile, Text),
    TEXT_SETTING("Images", WMFontName, Text),
    TEXT_SETTING("Images", WMFontColor, Colour),
    INT_SETTING("Images", WMFontSize),
    INT_SETTING("Images", WMFontStyle),
    BOOL_SETTING("Images", AutoOrient),
    BOOL_SETTING("ImagePages", imSlideShow),
    INT_SETTING("ImagePages", imSlideTime),
    INT_SETTING("ImagePages", imTransition),
    INT_SETTING("ImagePages", imTransitionTime),
    BOOL_SETTING("ImagePages", imLinkImages),
    BOOL_SETTING("ImagePages", imLinkImagesMovie),
    TEXT_SETTING("ImagePages", imLinkServerPath, Text),
    TEXT_SETTING("ImagePages", imLinkExt, Text),
    BOOL_SETTING("ImagePages", imEmbedMediaPlayer),
    TEXT_SETTING("ImagePages", imCustomMediaCode, Text),
    BOOL_SETTING("ImagePages", imEmbedWMP),
    BOOL_SETTING("ImagePages", imCopyVideoFiles),
    BOOL_SETTING("ImagePages", imTextLinks),
    BOOL_SETTING("ImagePages", imInternalImages),
    BOOL_SETTING("ImagePages", imShowDescription),
    BOOL_SETTING("ImagePages", imShowLongDescription),
    TEXT_SETTING("ImagePages", imFirstText, Text),
    TEXT_SETTING("ImagePages", imPreviousText, Text),
    TEXT_SETTING("ImagePages", imGalleryText, Text),
    TEXT_SETTING("ImagePages", imNextText, Text),
    TEXT_SETTING("ImagePages", imLastText, Text),
    TEXT_SETTING("ImagePages", imFirstFile, Text),
    TEXT_SETTING("ImagePages", imPreviousFile, Text),
    TEXT_SETTING("ImagePages", imGalleryFile, Text),
    TEXT_SETTING("ImagePages", imNextFile, Text),
    TEXT_SETTING("ImagePages", imLastFile, Text),
    ENUM_SETTING("ImagePages", imNavPos, TNavPosition),
    INT_SETTING("ImagePages", imNavCellWidth),
    INT_SETTING("Thumbnails", ThumbWidth),
    INT_SETTING("Thumbnails", ThumbHeight),
    INT_SETTING("Thumbnails", ThumbQuality),
    INT_SETTING("Thumbnails", ThumbResizeMethod),
    BOOL_SETTING("Thumbnails", KeepThumbAspect),
    BOOL_SETTING("Thumbnails", ThumbProgressive),
    INT_SETTING("Thumbnails", ThumbDescription),
    INT_SETTING("Thumbnails", ThumbALT),
    BOOL_SETTING("Thumbnails", DropShadow),
    TEXT_SETTING("Thumbnails", DropShadowColor, Colour),
    INT_SETTING("Thumbnails", DropShadowSize),
    INT_SETTING("Thumbnails", DropShadowX),
    INT_SETTING("Thumbnails", DropShadowY),
    BOOL_SETTING("Thumbnails", thImageFrames),
    BOOL_SETTING("ThumbnailPages", PixelsRadio),
    BOOL_SETTING("ThumbnailPages", PercentsRadio),
    INT_SETTING("ThumbnailPages", TableWidthPx),
    INT_SETTING("ThumbnailPages", TableWidthPer),
    INT_SETTING("ThumbnailPages", TableBorder),
    INT_SETTING("ThumbnailPages", TableCols),
    INT_SETTING("ThumbnailPages", TableRows),
    INT_SETTING("ThumbnailPages", Cellspacing),
    INT_SETTING("ThumbnailPages", Cellpadding),
    TEXT_SETTING("ThumbnailPages", TableHeaderBackColor, Colour),
    TEXT_SETTING("ThumbnailPages", TableHeaderTextColor, Colour),
    TEXT_SETTING("ThumbnailPages", BorderColor, Colour),
    BOOL_SETTING("ThumbnailPages", TableAutoWidth),
    BOOL_SETTING("ThumbnailPages", ShowTableCaption),
    BOOL_SETTING("ThumbnailPages", JumpMenu),
    BOOL_SETTING("ThumbnailPages", thLinkToImages),
    BOOL_SETTING("ThumbnailPages", thLinkToVideos),
    BOOL_SETTING("ThumbnailPages", thTextLinks),
    BOOL_SETTING("ThumbnailPages", thInternalImages),
    TEXT_SETTING("ThumbnailPages", thPageText, Text),
    TEXT_SETTING("ThumbnailPages", thFirstText, Text),
    TEXT_SETTING("ThumbnailPages", thPreviousText, Text),
    TEXT_SETTING("ThumbnailPages", thNextText, Text),
    TEXT_SETTING("ThumbnailPages", thLastText, Text),
    TEXT_SETTING("ThumbnailPages", thFirstFile, Text),
    TEXT_SETTING("ThumbnailPages", thPreviousFile, Text),
    TEXT_SETTING("ThumbnailPages", thNextFile, Text),
    TEXT_SETTING("ThumbnailPages", thLastFile, Text),
    TEXT_SETTING("ThumbnailPages", thJumpToText, Text),
    ENUM_SETTING("ThumbnailPages", thNavPos, TNavPosition),
    INT_SETTING("ThumbnailPages", thNavCellWidth),
    TEXT_SETTING("GalleryGeneral", LinkColor, Colour),
    TEXT_SETTING("GalleryGeneral", ActiveLinkColor, Colour),
    TEXT_SETTING("GalleryGeneral", VisitedLinkColor, Colour),
    TEXT_SETTING("GalleryGeneral", HoverColor, Colour),
    TEXT_SETTING("GalleryGeneral", BackColor, Colour),
    TEXT_SETTING("GalleryGeneral", TextColor, Colour),
    {"GalleryGeneral", "Background", "BackGround", TSettingKind::Text, [](const TProject &p) { return p.Background; },
     [](TProject &p, const QString &v) { p.Background = v; }},
    INT_SETTING("GalleryGeneral", MarginLeft),
    INT_SETTING("GalleryGeneral", MarginRight),
    INT_SETTING("GalleryGeneral", MarginTop),
    INT_SETTING("GalleryGeneral", MarginBottom),
    INT_SETTING("GalleryGeneral", Encoding),
    INT_SETTING("GalleryGeneral", FontFamily),
    INT_SETTING("GalleryGeneral", LinksTarget),
    INT_SETTING("GalleryGeneral", NavFontSize),
    {"GalleryGeneral", "TableAlignment", "TableAlignment", TSettingKind::Integer,
     [](const TProject &p) { return QString::number(int(p.TableAlignment())); },
     [](TProject &p, const QString &v) { p.SetTableAlignment(StrToIntSetting(v)); }},
    BOOL_SETTING("GalleryGeneral", DisableRightMouse),
    ENUM_SETTING("GalleryGeneral", HTMLFilesEncoding, THTMLFilesEncoding),
    TEXT_SETTING("GalleryTitles", DocTitle, Text),
    TEXT_SETTING("GalleryTitles", TopTitle, Text),
    TEXT_SETTING("GalleryTitles", BottomTitle, Text),
    INT_SETTING("GalleryTitles", TopTitleSize),
    INT_SETTING("GalleryTitles", BottomTitleSize),
    TEXT_SETTING("GalleryTitles", BottomTitleLink, Text),
    BOOL_SETTING("GalleryHeader", AddPageHeader),
    BOOL_SETTING("GalleryHeader", AddPageFooter),
    BOOL_SETTING("GalleryHeader", AddThumbHeader),
    BOOL_SETTING("GalleryHeader", AddImageHeader),
    BOOL_SETTING("GalleryHeader", AddThumbFooter),
    BOOL_SETTING("GalleryHeader", AddImageFooter),
    TEXT_SETTING("GalleryHeader", PageHeader, Text),
    TEXT_SETTING("GalleryHeader", PageFooter, Text),
    TEXT_SETTING("GalleryMeta", METATitle, Text),
    TEXT_SETTING("GalleryMeta", METAAbstract, Text),
    TEXT_SETTING("GalleryMeta", METADescription, Text),
    TEXT_SETTING("GalleryMeta", METAKeywords, Text),
    TEXT_SETTING("GalleryMeta", METAAuthor, Text),
    TEXT_SETTING("GalleryMeta", METAOwner, Text),
    TEXT_SETTING("Output", TargetDir, Text),
    TEXT_SETTING("Output", HTMLExt, Text),
    TEXT_SETTING("Output", IndexFile, Text),
    TEXT_SETTING("Output", iFolder, Text),
    TEXT_SETTING("Output", iPrefix, Text),
    TEXT_SETTING("Output", iSuffix, Text),
    INT_SETTING("Output", iRenameIndex),
    INT_SETTING("Output", iStartNumber),
    TEXT_SETTING("Output", iServerPath, Text),
    BOOL_SETTING("Output", iUseServerPath),
    TEXT_SETTING("Output", thFolder, Text),
    TEXT_SETTING("Output", thPrefix, Text),
    TEXT_SETTING("Output", thSuffix, Text),
    INT_SETTING("Output", thRenameIndex),
    INT_SETTING("Output", thStartNumber),
    TEXT_SETTING("Output", thServerPath, Text),
    BOOL_SETTING("Output", thUseServerPath),
    BOOL_SETTING("Output", RemoveEXIF),
    INT_SETTING("Build", OverwriteImages),
    BOOL_SETTING("Build", ShowWhenReady),
});

} // namespace

std::span<const TSetting> ProjectSettings()
{
    return kSettings;
}

const TSetting *FindSetting(const QString &name)
{
    for (const TSetting &s : kSettings) {
        if (name == QLatin1String(s.Name))
            return &s;
    }
    return nullptr;
}
