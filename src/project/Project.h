#pragma once

#include "project/FileNames.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Where a watermark goes, and how the thumbnail table sits in its page.
enum TPosition : int { tpBottomLeft, tpBottom, tpBottomRight, tpLeft, tpMiddle, tpRight, tpTopLeft, tpTop, tpTopRight };

// Where a page shows its navigation bar.
enum TNavPosition : int { npTop, npBottom, npBoth };

// The encoding in which HTML pages are written.
enum THTMLFilesEncoding : int { hfeANSI, hfeUTF8, hfeUTF8BOM, hfeUnicode, hfeUnicodeBE };

// Which frame of a movie stands for it.
enum TSecondSettings : int { ssFirst, ssMid, ssLast, ssCustom };

// The twelve resize filters of output images and thumbnails.
enum TResizeFilter : int {
    rfNone,
    rfTriangle,
    rfHermite,
    rfBell,
    rfBSpline,
    rfLanczos3,
    rfMitchell,
    rfNearest,
    rfLinear,
    rfFastLinear,
    rfBilinear,
    rfBicubic
};
inline constexpr int ResizeFilterCount = 12;

// The text shown under a thumbnail, or as its ALT text.
enum TThumbText : int {
    ttDimensions,
    ttFileName,
    ttFileNameWithoutExt,
    ttFileSizeBytes,
    ttFileSizeKB,
    ttFileSizeMB,
    ttFileDate,
    ttFileDateTime,
    ttShortDescription,
    ttNone,
    // When the photo was taken (Exif DateTimeOriginal, else the source
    // file's time): after ttNone, so the stored values above keep their
    // meaning.
    ttDateTaken,
    ttDateTimeTaken
};

// How output images and thumbnails are named.
enum TRenameMethod : int { rmOriginal, rmOriginalLowercase, rmWebSafe, rmNumbered, rmRandom };

// What a watermark is made of.
enum TWatermarkType : int { wtText, wtImage };

// What a build does with an output file that already exists.
enum TExistingFiles : int { efOverwrite, efAsk, efSkip, efUpdate };

// The text encoding behind a THTMLFilesEncoding; whether a byte order mark is
// written is decided by the page writer from the THTMLFilesEncoding itself.
enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// One entry of the file list.
struct TFileInfo
{
    QString FileName;
    QString Description;
    QString RTFDescription;
    std::int64_t Second = 0;
    TSecondSettings SecondSettings = ssFirst;
    int Rotate = 0;
    bool FlipHorz = false;
    bool FlipVert = false;

    // The eight letters drawn for the "Random (web-safe)" naming scheme. Drawn
    // once per entry and kept while the entry lives, so images, thumbnails and
    // pages built in one run agree. Not stored in the project file.
    QString RandomName;

    explicit TFileInfo(QString fileName = QString())
        : FileName(std::move(fileName))
    {}
};

// A named set of the ten page and table colours.
struct TColorTemplate
{
    QString Name;
    QString BorderColor;
    QString TableHeaderBackColor;
    QString TableHeaderTextColor;
    QString LinkColor;
    QString ActiveLinkColor;
    QString VisitedLinkColor;
    QString HoverColor;
    QString BackColor;
    QString TextColor;
    QString DropShadowColor;
};

// Every setting of one gallery, the file list and the colour templates.
// Field names are the project file's keys. The project keeps data only:
// what is made from it (names, pages, pictures) is made by the layers above,
// and every setting is described once, in the settings table
// (ProjectSettings.h), which Init, the project file, the command line and
// the window all go through.
class TProject
{
public:
    TProject();

    // Sets every setting to its default. Keeps Modified, Version, FileName,
    // the file list, the templates and HTMLFilesEncoding.
    void Init();
    void Close() { fModified = false; }

    bool Modified() const { return fModified; }
    void SetModified(bool value) { fModified = value; }

    TPosition TableAlignment() const { return fTableAlignment; }
    // Values outside tpBottomLeft..tpTopRight are stored and leave the
    // alignment words as they are.
    void SetTableAlignment(int value);

    // --- project file ---
    // Reads FileName into this project, which must be freshly created.
    // Throws EError naming the file and the cause; the caller then discards
    // this object (it may be partly filled).
    void Open(const QString &fileName);
    // Writes the project to FileName through a temporary file renamed over
    // the old one. Throws EFileError; the old file stays whole and the
    // project stays modified.
    void Save();
    void SaveAs(const QString &fileName);
    // The plain bottom title. Throws ECryptError ("Fatal Error!") when the
    // stored text lacks the marker.
    QString DecBottomTitle() const;

    // --- colour templates ---
    // A missing file gives an empty list; a file that cannot be parsed
    // throws EFileError.
    void LoadTemplates(const QString &fileName);
    // Rewrites an existing templates file; throws EFileError when it cannot.
    void SaveTemplates(const QString &fileName) const;
    void LoadTemplate(const QString &templateName);
    // Returns false when a template of that name (any letter case) exists
    // and askOverwrite answered No; true when stored.
    template<typename Ask> bool SaveTemplate(const QString &templateName, Ask askOverwrite);

    // --- target folder ---
    // Checks TargetDir on its own, without a window or a build: a blank
    // folder is reported through showError ("Please choose target directory
    // first."); a missing one is created (its last level only) when
    // askWarning agrees. Returns true when the folder exists afterwards.
    // Throws EError "Cannot create " + folder (and the system's reason).
    template<typename Ask, typename Show> bool CheckTargetDir(Ask askWarning, Show showError) const;

    // --- pages ---
    QString GetEncoding() const;
    QString GetFontFamily() const;
    TTextEncoding GetVCLEncoding() const;

    // --- file list ---
    void SortFilesList();
    bool IsMediaFile(int index) const;

    // ---------------------------------------------------------------- fields
    int Version = 1;
    QString FileName;
    std::vector<TFileInfo> FilesList;
    QString LastDir;

    // Images
    bool ResizeImages;
    int ImageWidth;
    int ImageHeight;
    bool KeepImagesAspect;
    int JPEGQuality;
    TResizeFilter ImageResizeMethod;
    bool imRedEyeRemoval;
    bool ProgressiveImage;
    bool imUseMaxFileSize;
    int imMaxFileSize;
    QString ImageFrameFile;
    bool AutoOrient;
    bool NeverEnlarge;
    bool AddWatermark;
    TPosition WMPosition;
    int WMOffsetX;
    int WMOffsetY;
    bool WMAddDropShadow;
    bool WMTransparentBack;
    bool WMTransparent;
    int WMTransparentLevel;
    TWatermarkType WMType;
    QString WMText;
    QString WMImageFile;
    QString WMBackColor;
    bool WMRandomPos;
    int WMFontSize;
    int WMFontStyle;
    QString WMFontName;
    QString WMFontColor;

    // Image pages
    bool imSlideShow;
    int imSlideTime;
    int imTransition;
    int imTransitionTime;
    bool imLinkImages;
    bool imLinkImagesMovie;
    QString imLinkServerPath;
    QString imLinkExt;
    bool imEmbedMediaPlayer;
    QString imCustomMediaCode;
    bool imEmbedWMP;
    bool imCopyVideoFiles;
    bool imTextLinks;
    bool imInternalImages;
    bool imShowDescription;
    bool imShowLongDescription;
    TNavPosition imNavPos;
    int imNavCellWidth;
    bool KeyboardPaging;
    QString imFirstText;
    QString imPreviousText;
    QString imGalleryText;
    QString imNextText;
    QString imLastText;
    QString imFirstFile;
    QString imPreviousFile;
    QString imGalleryFile;
    QString imNextFile;
    QString imLastFile;
    bool imImageFrames;
    bool imNegativeMask;
    bool imRotateMask;
    int imRotateMaskDeg;

    // Thumbnails
    int ThumbWidth;
    int ThumbHeight;
    int ThumbQuality;
    TResizeFilter ThumbResizeMethod;
    bool KeepThumbAspect;
    bool ThumbProgressive;
    TThumbText ThumbDescription;
    TThumbText ThumbALT;
    bool DropShadow;
    QString DropShadowColor;
    int DropShadowSize;
    int DropShadowX;
    int DropShadowY;

    // Thumbnail pages
    bool PixelsRadio;
    bool PercentsRadio;
    int TableWidthPx;
    int TableWidthPer;
    int TableBorder;
    int TableCols;
    int TableRows;
    int Cellspacing;
    int Cellpadding;
    QString BorderColor;
    QString TableHeaderBackColor;
    QString TableHeaderTextColor;
    bool thTextLinks;
    bool thInternalImages;
    QString thPageText;
    QString thFirstText;
    QString thFirstFile;
    QString thPreviousText;
    QString thPreviousFile;
    QString thNextText;
    QString thNextFile;
    QString thLastText;
    QString thLastFile;
    QString thJumpToText;
    TNavPosition thNavPos;
    int thNavCellWidth;
    bool TableAutoWidth;
    bool ShowTableCaption;
    bool JumpMenu;
    bool thLinkToImages;
    bool thLinkToVideos;
    bool thImageFrames;

    // General
    QString LinkColor;
    QString ActiveLinkColor;
    QString VisitedLinkColor;
    QString HoverColor;
    QString BackColor;
    QString TextColor;
    QString Background;
    int MarginLeft;
    int MarginRight;
    int MarginTop;
    int MarginBottom;
    int Encoding;
    int FontFamily;
    int LinksTarget;
    int NavFontSize;
    QString TableHAlign;
    QString TableVAlign;
    bool DisableRightMouse;
    bool FitPages;
    bool ModernImages;
    THTMLFilesEncoding HTMLFilesEncoding = hfeANSI;

    // Titles, header and footer, META
    QString DocTitle;
    QString TopTitle;
    QString BottomTitle; // scrambled, as stored
    int TopTitleSize;
    int BottomTitleSize;
    QString BottomTitleLink;
    bool AddPageHeader;
    bool AddPageFooter;
    bool AddThumbHeader;
    bool AddImageHeader;
    bool AddThumbFooter;
    bool AddImageFooter;
    QString PageHeader;
    QString PageFooter;
    QString METATitle;
    QString METAAbstract;
    QString METADescription;
    QString METAKeywords;
    QString METAAuthor;
    QString METAOwner;

    // Output
    QString TargetDir;
    QString IndexFile;
    QString HTMLExt;
    QString thFolder;
    QString thPrefix;
    QString thSuffix;
    TRenameMethod thRenameIndex;
    int thStartNumber;
    QString thServerPath;
    bool thUseServerPath;
    bool RemoveEXIF;
    bool RemoveGPS;
    QString iFolder;
    QString iPrefix;
    TRenameMethod iRenameIndex;
    QString iSuffix;
    int iStartNumber;
    QString iServerPath;
    bool iUseServerPath;

    // Build
    TExistingFiles OverwriteImages;
    bool ShowWhenReady;
    int MemoryLimit; // megabytes of decoded pictures in flight; 0: half the machine's memory

    std::vector<TColorTemplate> ColorTemplates;

private:
    bool fModified = true;
    TPosition fTableAlignment = tpMiddle;
};

// The target folder as a build takes it: blanks (codes up to the space)
// trimmed, made absolute against the current folder, with a final
// separator. Empty when the setting is blank.
QString TargetFolderPath(const QString &targetDir);
// True when the folder exists (as a folder).
bool TargetFolderExists(const QString &folder);
// Throws EError "Cannot create <folder>: a file of that name is in the way"
// when the path names a file (or a link to nothing) rather than a folder:
// whether to create it is then no question to ask.
void RefuseNonFolder(const QString &folder);
// Creates the folder, with every missing parent when withParents is set, or
// else its last level only. Throws EError "Cannot create <folder>: <cause>".
void CreateTargetFolder(const QString &folder, bool withParents);

// Draws the letters of random naming for every entry that has none yet.
void DrawRandomNames(TProject &project);
// Eight letters "a" to "y", as random naming uses them.
QString RandomLetters();

// The file name a never saved project carries.
inline const QString UntitledProjectName = QStringLiteral("untitled.lfp");

// Value lists shown by the window, indexed by the stored value.
const QStringList &ResizeMethodNames();
const QStringList &ThumbTextNames();
const QStringList &RenameMethodNames();
const QStringList &TransitionNames();
const QStringList &EncodingNames();
const QStringList &FontFamilyNames();
const QStringList &LinksTargetNames();
const QStringList &HTMLFilesEncodingNames();
const QStringList &PositionNames();
const QStringList &NavPositionNames();
const QStringList &HeadingNames();
const QStringList &WatermarkTypeNames();
const QStringList &ExistingFilesNames();

// The default built-in movie player markup, with %WIDTH%, %HEIGHT% and
// %FILENAME% placeholders.
QString DefaultMediaCode();

// The plain bottom title a new project starts with.
QString DefaultBottomTitle();

// Scrambles a plain bottom title into its stored form.
QString EncBottomTitle(const QString &title);

template<typename Ask> bool TProject::SaveTemplate(const QString &templateName, Ask askOverwrite)
{
    TColorTemplate colours{templateName, BorderColor,     TableHeaderBackColor, TableHeaderTextColor,
                           LinkColor,    ActiveLinkColor, VisitedLinkColor,     HoverColor,
                           BackColor,    TextColor,       DropShadowColor};
    for (TColorTemplate &t : ColorTemplates) {
        if (t.Name.compare(templateName, Qt::CaseInsensitive) == 0) {
            if (!askOverwrite(QStringLiteral("Template ") + templateName +
                              QStringLiteral(" already exists.\nDo you want to overwrite it?")))
                return false;
            t = colours;
            return true;
        }
    }
    ColorTemplates.push_back(colours);
    return true;
}

template<typename Ask, typename Show> bool TProject::CheckTargetDir(Ask askWarning, Show showError) const
{
    const QString target = TargetFolderPath(TargetDir);
    if (target.isEmpty()) {
        showError(QStringLiteral("Please choose target directory first."));
        return false;
    }
    if (TargetFolderExists(target))
        return true;
    RefuseNonFolder(target);
    if (!askWarning(QStringLiteral("Target directory does not exist. Do you want to create it?")))
        return false;
    CreateTargetFolder(target, false);
    return true;
}
