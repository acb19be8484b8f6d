#pragma once

#include "imaging/ImageArgs.h"
#include "imaging/RenderPicture.h"
#include "project/Project.h"

#include <QString>

#include <functional>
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
    // When both are set, the same job makes the thumbnail too, from the same
    // decode of the source (RenderImageAndThumb), and writes it here.
    QString ThumbDestFile;
    std::shared_ptr<const TPictureArgs> ThumbArgs;
    // SourceFile's content when the caller has read it already.
    TFileBytes SourceBytes;
};

// What one output of a job came to.
struct TOutputResult
{
    bool Succeeded = false;
    QString ErrorText;
    int Width = 0;
    int Height = 0;
};

// One image job: turns a picture or a movie frame into an output image or a
// thumbnail (RenderPicture), written as JPEG to DestFile, and, when asked,
// the thumbnail of the same picture beside it. Run() may be called on any
// thread; it never throws. An output that fails leaves nothing at its file
// (an older file there is kept) and says why in its ErrorText, naming the
// file.
class TResizeImageThread
{
public:
    explicit TResizeImageThread(TResizeImageParams params);

    void Run() noexcept;

    bool Succeeded() const { return fImage.Succeeded; }
    const QString &ErrorText() const { return fImage.ErrorText; }
    int OutputWidth() const { return fImage.Width; }
    int OutputHeight() const { return fImage.Height; }
    // The outcome at DestFile, and at ThumbDestFile when a thumbnail was
    // asked for.
    const TOutputResult &Image() const { return fImage; }
    const TOutputResult &Thumb() const { return fThumb; }
    const TResizeImageParams &Params() const { return fParams; }

private:
    TResizeImageParams fParams;
    TOutputResult fImage;
    TOutputResult fThumb;

    using TRender = std::function<TRenderedPicture()>;
    TOutputResult Make(const QString &dest, const TPictureArgs &args, const TRender &render) const noexcept;
    void Write(const QString &dest, const TPictureArgs &args, const TRender &render, QString &failurePrefix,
               TOutputResult &result) const;
};
