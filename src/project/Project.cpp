#include "project/Project.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

TProject::TProject()
    : FileName(UntitledProjectName)
{
    Init();
}

void TProject::Init()
{
    const QString galleryFolder = DocumentsFolder() + QStringLiteral("Web Gallery") + QDir::separator();
    LastDir = galleryFolder;

    ResizeImages = false;
    ImageWidth = 800;
    ImageHeight = 600;
    KeepImagesAspect = true;
    JPEGQuality = 85;
    ImageResizeMethod = 5;
    imRedEyeRemoval = false;
    ProgressiveImage = false;
    imUseMaxFileSize = false;
    imMaxFileSize = 50;
    ImageFrameFile.clear();
    AutoOrient = true;
    AddWatermark = false;
    WMPosition = tpTopLeft;
    WMOffsetX = 5;
    WMOffsetY = 5;
    WMAddDropShadow = false;
    WMTransparentBack = true;
    WMTransparent = false;
    WMTransparentLevel = 50;
    WMType = 0;
    WMText = QStringLiteral("Watermark Text");
    WMImageFile.clear();
    WMBackColor = QStringLiteral("#000000");
    WMRandomPos = false;
    WMFontSize = 24;
    WMFontStyle = 8;
    WMFontName = QStringLiteral("Verdana");
    WMFontColor = QStringLiteral("#FFFFFF");

    imSlideShow = false;
    imSlideTime = 10;
    imTransition = 0;
    imTransitionTime = 2;
    imLinkImages = false;
    imLinkImagesMovie = false;
    imLinkServerPath.clear();
    imLinkExt.clear();
    imEmbedMediaPlayer = false;
    imCustomMediaCode = DefaultMediaCode();
    imEmbedWMP = true;
    imCopyVideoFiles = false;
    imTextLinks = true;
    imInternalImages = false;
    imShowDescription = false;
    imShowLongDescription = false;
    imNavPos = npBoth;
    imNavCellWidth = 80;
    imFirstText = QStringLiteral("First");
    imPreviousText = QStringLiteral("Previous");
    imGalleryText = QStringLiteral("Gallery");
    imNextText = QStringLiteral("Next");
    imLastText = QStringLiteral("Last");
    imFirstFile.clear();
    imPreviousFile.clear();
    imGalleryFile.clear();
    imNextFile.clear();
    imLastFile.clear();
    imImageFrames = false;
    imNegativeMask = false;
    imRotateMask = false;
    imRotateMaskDeg = 90;

    ThumbWidth = 140;
    ThumbHeight = 140;
    ThumbQuality = 75;
    ThumbResizeMethod = 5;
    KeepThumbAspect = true;
    ThumbProgressive = false;
    ThumbDescription = 0;
    ThumbALT = 1;
    DropShadow = true;
    DropShadowColor = QStringLiteral("#000000");
    DropShadowSize = 5;
    DropShadowX = 4;
    DropShadowY = 4;

    PixelsRadio = true;
    PercentsRadio = false;
    TableWidthPx = 500;
    TableWidthPer = 70;
    TableBorder = 1;
    TableCols = 3;
    TableRows = 3;
    Cellspacing = 8;
    Cellpadding = 0;
    BorderColor = QStringLiteral("#000000");
    TableHeaderBackColor = QStringLiteral("#CCCCCC");
    TableHeaderTextColor = QStringLiteral("#000000");
    thTextLinks = true;
    thInternalImages = false;
    thPageText = QStringLiteral("Page");
    thFirstText = QStringLiteral("First");
    thFirstFile.clear();
    thPreviousText = QStringLiteral("Previous");
    thPreviousFile.clear();
    thNextText = QStringLiteral("Next");
    thNextFile.clear();
    thLastText = QStringLiteral("Last");
    thLastFile.clear();
    thJumpToText = QStringLiteral("Jump To:");
    thNavPos = npBoth;
    thNavCellWidth = 80;
    TableAutoWidth = true;
    ShowTableCaption = true;
    JumpMenu = false;
    thLinkToImages = false;
    thLinkToVideos = false;
    thImageFrames = false;

    LinkColor = QStringLiteral("#3333FF");
    ActiveLinkColor = QStringLiteral("#003399");
    VisitedLinkColor = QStringLiteral("#003399");
    HoverColor = QStringLiteral("#3333FF");
    BackColor = QStringLiteral("#FFFFFF");
    TextColor = QStringLiteral("#000000");
    Background.clear();
    MarginLeft = 0;
    MarginRight = 0;
    MarginTop = 0;
    MarginBottom = 0;
    Encoding = 18;
    FontFamily = 5;
    LinksTarget = 2;
    NavFontSize = 12;
    SetTableAlignment(tpMiddle);
    DisableRightMouse = false;

    DocTitle.clear();
    TopTitle.clear();
    BottomTitle = EncBottomTitle(DefaultBottomTitle());
    TopTitleSize = 1;
    BottomTitleSize = 4;
    BottomTitleLink = QStringLiteral("https://www.orvanta.com/lumafold/");
    AddPageHeader = false;
    AddPageFooter = false;
    AddThumbHeader = false;
    AddImageHeader = false;
    AddThumbFooter = false;
    AddImageFooter = false;
    PageHeader.clear();
    PageFooter.clear();
    METATitle.clear();
    METAAbstract.clear();
    METADescription.clear();
    METAKeywords.clear();
    METAAuthor.clear();
    METAOwner.clear();

    TargetDir = galleryFolder;
    IndexFile = QStringLiteral("index");
    HTMLExt = QStringLiteral(".html");
    thFolder = QStringLiteral("thumbs") + QDir::separator();
    thPrefix = QStringLiteral("tn_");
    thSuffix.clear();
    thRenameIndex = 0;
    thStartNumber = 0;
    thServerPath.clear();
    thUseServerPath = false;
    RemoveEXIF = false;
    iFolder = QStringLiteral("img") + QDir::separator();
    iPrefix.clear();
    iRenameIndex = 0;
    iSuffix.clear();
    iStartNumber = 0;
    iServerPath.clear();
    iUseServerPath = false;

    OverwriteImages = 0;
    ShowWhenReady = true;
}

void TProject::SetTableAlignment(int value)
{
    fTableAlignment = TPosition(value);
    static const char *const hAlign[] = {"left", "center", "right"};
    static const char *const vAlign[] = {"bottom", "middle", "top"};
    if (value < tpBottomLeft || value > tpTopRight)
        return;
    TableHAlign = QLatin1String(hAlign[value % 3]);
    TableVAlign = QLatin1String(vAlign[value / 3]);
}

QString TProject::GetEncoding() const
{
    static const char *const charsets[] = {
        "iso-8859-2", "x-mac-ce",    "windows-1250", "iso-8859-5", "KOI8-R",    "x-mac-cyrillic", "windows-1251",
        "iso-8859-7", "x-mac-greek", "windows-1253", "iso-8859-1", "EUC-JP",    "iso-2022-jp",    "Shift_JIS",
        "euc-kr",     "gb2312",      "big5",         "utf-8",      "iso-8859-1", "windows-1252"};
    if (Encoding < 0 || Encoding >= int(std::size(charsets)))
        return QStringLiteral("iso-8859-1");
    return QLatin1String(charsets[Encoding]);
}

QString TProject::GetFontFamily() const
{
    switch (FontFamily) {
    case 0:
        return QStringLiteral("Arial, Helvetica, sans-serif");
    case 1:
        return QStringLiteral("\"Courier New\", Courier, monospace");
    case 2:
        return QStringLiteral("\"MS Sans Serif\", Geneva, sans-serif");
    case 3:
        return QStringLiteral("\"MS Serif\", New York, serif");
    case 4:
        return QStringLiteral("\"Times New Roman\", Times, serif");
    default:
        return QStringLiteral("Verdana, Arial, Helvetica, sans-serif");
    }
}

TTextEncoding TProject::GetVCLEncoding() const
{
    switch (HTMLFilesEncoding) {
    case hfeUTF8:
    case hfeUTF8BOM:
        return TTextEncoding::Utf8;
    case hfeUnicode:
        return TTextEncoding::Utf16LE;
    case hfeUnicodeBE:
        return TTextEncoding::Utf16BE;
    default:
        return TTextEncoding::Ansi;
    }
}

void TProject::SortFilesList()
{
    // Character codes, with A-Z taken as a-z.
    auto key = [](const QString &s) {
        QString k = s;
        for (QChar &c : k) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        }
        return k;
    };
    std::stable_sort(FilesList.begin(), FilesList.end(), [&](const TFileInfo &a, const TFileInfo &b) {
        return key(a.FileName) < key(b.FileName);
    });
}

bool TProject::IsMediaFile(int index) const
{
    if (index < 0 || index >= int(FilesList.size()))
        return false;
    return IsMovieFileName(FilesList[size_t(index)].FileName);
}

// ------------------------------------------------------------- value lists

namespace {

QStringList MakeList(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *s : items)
        list << QString::fromUtf8(s);
    return list;
}

} // namespace

const QStringList &ResizeMethodNames()
{
    static const QStringList list = MakeList({"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3",
                                              "Mitchell", "Nearest", "Linear", "Fast Linear", "Bilinear",
                                              "Bicubic"});
    return list;
}

const QStringList &ThumbTextNames()
{
    static const QStringList list =
        MakeList({"Dimensions", "File name", "File name (without ext)", "File size (bytes)", "File size (KB)",
                  "File size (MB)", "File creation date", "File creation date/time", "Short description", "None"});
    return list;
}

const QStringList &RenameMethodNames()
{
    static const QStringList list =
        MakeList({"Original file name", "Original file name (lowercase)", "Original file name (web-safe)",
                  "Auto numbering (web-safe)", "Random (web-safe)"});
    return list;
}

const QStringList &TransitionNames()
{
    static const QStringList list = MakeList(
        {"None",
         "Blend in",
         "Box in",
         "Box out",
         "Circle in",
         "Circle out",
         "Wipe up",
         "Wipe down",
         "Wipe right",
         "Wipe left",
         "Vertical blinds",
         "Horizontal blinds",
         "Checkerboard across",
         "Checkerboard down",
         "Random dissolve",
         "Split vertical in",
         "Split vertical out",
         "Split horizontal in",
         "Split horizontal out",
         "Strips left down",
         "Strips left up",
         "Strips right down",
         "Strips right up",
         "Random bars horizontal",
         "Random bars vertical",
         "Random",
         "Pixelate (IE Only)",
         "Gradient Wipe (IE Only)",
         "Spiral (IE Only)",
         "Wheel (IE Only)",
         "Radial Wipe (IE Only)",
         "Iris (IE Only)"});
    return list;
}

const QStringList &EncodingNames()
{
    static const QStringList list = MakeList({"Central European (ISO-8859-2)",
                                              "Central European (MacCE)",
                                              "Central European (Windows-1250)",
                                              "Cyrillic (ISO-8859-5)",
                                              "Cyrillic (KOI8-R)",
                                              "Cyrillic (MacCyrillic)",
                                              "Cyrillic (Windows-1251)",
                                              "Greek (ISO-8859-7)",
                                              "Greek (MacGreek)",
                                              "Greek (Windows-1253)",
                                              "Icelandic Mac (ISO-8859-1)",
                                              "Japanese (EUC)",
                                              "Japanese (JIS)",
                                              "Japanese (Shift JIS)",
                                              "Korean (EUC-KR)",
                                              "Simplified Chinese (GB2312)",
                                              "Traditional Chinese (Big5)",
                                              "UTF-8 (Unicode)",
                                              "Western (Latin)",
                                              "Windows 1252"});
    return list;
}

const QStringList &FontFamilyNames()
{
    static const QStringList list =
        MakeList({"Courier New, Courier, monospace", "MS Serif, New York, serif", "Tahoma, Geneva, sans-serif",
                  "Tahoma, Helvetica, sans-serif", "Times New Roman, Times, serif",
                  "Verdana, Tahoma, Helvetica, sans-serif"});
    return list;
}

const QStringList &LinksTargetNames()
{
    static const QStringList list = MakeList({"_blank", "_parent", "_self", "_top"});
    return list;
}

const QStringList &HTMLFilesEncodingNames()
{
    static const QStringList list = MakeList({"ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode big endian"});
    return list;
}

QString DefaultMediaCode()
{
    return QStringLiteral(
        "<OBJECT classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" width=\"%WIDTH%\" height=\"%HEIGHT%\" "
        "codebase=\"https://www.apple.com/qtactivex/qtplugin.cab\">"
        "<param name=\"src\" value=\"%FILENAME%\">"
        "<param name=\"autoplay\" value=\"true\">"
        "<param name=\"controller\" value=\"false\">"
        "<param name=\"loop\" value=\"false\">"
        "<EMBED src=\"%FILENAME%\" width=\"%WIDTH%\" height=\"%HEIGHT%\" autoplay=\"true\" controller=\"false\" "
        "loop=\"false\" pluginspage=\"https://www.apple.com/quicktime/download/\"></EMBED>"
        "</OBJECT>");
}

QString DefaultBottomTitle()
{
    return QStringLiteral("Made with Lumafold");
}

const QStringList &MovieExtensions()
{
    static const QStringList list = MakeList(
        {".avi", ".mpg", ".mpeg", ".m2v", ".asf", ".wmv", ".rm", ".rmvb", ".ram", ".mkv", ".mov", ".qt", ".avs", ".mp4"});
    return list;
}

const QStringList &SupportedExtensions()
{
    static const QStringList list = [] {
        QStringList l = MakeList({".jpg", ".jpeg", ".jpe", ".gif", ".pcx", ".bmp", ".dib", ".rle", ".png", ".tif",
                                  ".tiff", ".fax", ".jp2", ".psd", ".webp", ".heic", ".heif", ".avif",
                                  // camera RAW
                                  ".crw", ".cr2", ".nef", ".raw", ".pef", ".raf", ".x3f", ".bay", ".orf", ".srf",
                                  ".mrw", ".dcr", ".sr2", ".dng", ".erf", ".mef", ".arw", ".rw2"});
        l += MovieExtensions();
        return l;
    }();
    return list;
}

namespace {

bool HasExtension(const QString &path, const QStringList &extensions)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    return extensions.contains(name.mid(dot), Qt::CaseInsensitive);
}

} // namespace

bool IsMovieFileName(const QString &path)
{
    return HasExtension(path, MovieExtensions());
}

bool IsSupportedFileName(const QString &path)
{
    return HasExtension(path, SupportedExtensions());
}

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}
