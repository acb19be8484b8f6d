#pragma once

#include "imaging/JpegWriter.h"
#include "imaging/ResampleKernels.h"
#include "project/Project.h"

#include <QString>

#include <memory>
#include <vector>
#include <vips/vips8>

// What one image job needs. The project is shared read-only between jobs
// that run at the same time; take it with SettingsSnapshot.
struct TResizeImageParams
{
    QString SourceFile;
    QString DestFile;
    bool IsThumb = false;
    bool Preview = false;
    // The file list entry: FileName (movies are opened by it), Rotate,
    // FlipHorz, FlipVert, Second and SecondSettings.
    TFileInfo FileInfo;
    std::shared_ptr<const TProject> Project;
};

// A copy of the project's settings for jobs, without the file list.
std::shared_ptr<const TProject> SettingsSnapshot(const TProject &project);

// One image job: turns a picture or a movie frame into an output image or a
// thumbnail, written as JPEG to DestFile. Run() may be called on any thread;
// it never throws. A job that fails leaves nothing at DestFile (an older
// file there is kept) and says why in ErrorText, naming the file.
class TResizeImageThread
{
public:
    explicit TResizeImageThread(TResizeImageParams params);

    void Run() noexcept;

    bool Succeeded() const { return fSucceeded; }
    const QString &ErrorText() const { return fErrorText; }
    int OutputWidth() const { return fOutputWidth; }
    int OutputHeight() const { return fOutputHeight; }
    const TResizeImageParams &Params() const { return fParams; }

private:
    TResizeImageParams fParams;
    bool fSucceeded = false;
    QString fErrorText;
    QString fFailurePrefix;
    int fOutputWidth = 0;
    int fOutputHeight = 0;
    TJpegMetadata fMetadata;
    std::vector<double> fBackColor;

    void Execute();
    vips::VImage LoadPicture();
    vips::VImage LoadMediaFrame();
    void CheckOutputSize(const TPixelSize &size) const;
    vips::VImage ThumbnailSteps(vips::VImage image);
    vips::VImage OutputImageSteps(vips::VImage image);
    vips::VImage ApplyWatermark(const vips::VImage &image);
    vips::VImage ApplyImageFrame(const vips::VImage &image);
    void SaveJpeg(const vips::VImage &image);
};
