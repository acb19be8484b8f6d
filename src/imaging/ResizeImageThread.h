#pragma once

#include "imaging/ImageArgs.h"
#include "project/Project.h"

#include <QString>

#include <memory>

// What one image job needs. The picture arguments are shared read-only
// between jobs that run at the same time.
struct TResizeImageParams
{
    QString SourceFile;
    QString DestFile;
    // The file list entry: FileName (movies are opened by it), Rotate,
    // FlipHorz, FlipVert, Second and SecondSettings.
    TFileInfo FileInfo;
    std::shared_ptr<const TPictureArgs> Args;
};

// One image job: turns a picture or a movie frame into an output image or a
// thumbnail (RenderPicture), written as JPEG to DestFile. Run() may be called
// on any thread; it never throws. A job that fails leaves nothing at DestFile
// (an older file there is kept) and says why in ErrorText, naming the file.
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

    void Execute();
    QString WriteFailure() const;
};
