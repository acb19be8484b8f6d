#pragma once

#include "imaging/PreviewPicture.h"
#include "project/Project.h"

#include <QFlags>
#include <QImage>
#include <QPixmap>
#include <QThreadPool>
#include <QWidget>

#include <cstdint>
#include <optional>

class QTableWidget;

enum TPreviewFlip { pfHorizontal = 1, pfVertical = 2 };
Q_DECLARE_FLAGS(TPreviewFlips, TPreviewFlip)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPreviewFlips)

// The preview of the selected file: the picture as the gallery will turn
// it, shrunk to fit and centred on the window's face colour. Files are
// read on a thread of the preview's own through the core, so the window
// never waits for a large picture or a movie; when loads are asked for
// faster than they end, the one asked for last is the one shown (each
// request carries a number, and an answer to an older one is dropped).
//
// A file that cannot be read leaves the picture empty, with the reason in
// small print in its place; nothing is asked or shown in a box.
class TPreviewImage : public QWidget
{
    Q_OBJECT

public:
    explicit TPreviewImage(QWidget *parent = nullptr);
    // Waits for the load that is running (queued ones are dropped).
    ~TPreviewImage() override;

    // The list whose second column receives the seven information rows of
    // a picture (file name, type, size, width, height, dots per inch, colour
    // depth). Not owned.
    void SetParamsListView(QTableWidget *list) { fParamsListView = list; }
    QTableWidget *ParamsListView() const { return fParamsListView; }

    // Starts loading a picture file turned upright by its Exif orientation
    // when autoOrient is set (as the build does with the project's
    // AutoOrient), then turned by rotateAngle degrees (counter-clockwise)
    // and flipped. Nothing happens when that file is shown, or being
    // loaded, with the same turn already.
    void LoadFromFile(const QString &fileName, int rotateAngle, TPreviewFlips flipDir, bool autoOrient);
    // Starts loading the frame a movie entry chooses; once read, the frame
    // is also saved to frameFile (when not empty) for the thumbnail preview.
    void LoadFromMediaFile(const TFileInfo &entry, const QString &frameFile);
    // Removes frameFile once the loads asked for before have ended, so no
    // frame of another movie stays in it.
    void DropFrameFile(const QString &frameFile);
    // Shows nothing and forgets any load still to end.
    void Clear();
    // Drops the loads still waiting and waits for the one running; what it
    // read is not shown.
    void Stop();

    // A load asked for has not ended yet.
    bool Busy() const { return fShown != fRequested; }
    // What is shown: the picture (empty when none), its file, the JPEG
    // scale it was read at, its full size as shown, the file's facts, and
    // the reason when the file could not be read.
    const QImage &Picture() const { return fPicture; }
    const QString &FileName() const { return fFileName; }
    int Scale() const { return fScale; }
    QSize FullSize() const { return fFullSize; }
    const TPictureInfo &Info() const { return fInfo; }
    const QString &ErrorText() const { return fError; }

    // The texts of the information rows for a picture of the given full
    // size: "%.1f KB", "%d pixels", "%d dpi", "%d bit (%d colors)".
    static QStringList InfoTexts(const QString &fileName, const TPictureInfo &info, QSize fullSize);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The load asked for last has ended; ok when its picture is shown.
    void loaded(bool ok);
    // The frame file of the movie asked for last was written (or, when the
    // movie could not be read or the file was dropped, removed).
    void frameFileChanged(const QString &frameFile);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A view grown past what the picture was read for reads it again.
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TRequest
    {
        std::uint64_t Generation = 0;
        TFileInfo Entry;
        bool AutoOrient = true;
        bool Movie = false;
        QString FrameFile;
        int ViewWidth = 0;
        int ViewHeight = 0;
        TColor Background = 0;
    };
    struct TResult
    {
        std::uint64_t Generation = 0;
        QString FileName;
        QImage Picture;
        int Scale = 1;
        QSize FullSize;
        TPictureInfo Info;
        bool Movie = false;
        QString FrameFile;
        QString Error;
    };

    void Start(TRequest request);
    // Whether the view is now larger than the last load was read for, so a
    // picture shown at its own pixels would stay smaller than the view.
    bool OutgrownLastLoad() const;
    static TResult Run(const TRequest &request);
    void Finish(const TResult &result);
    void WriteInfo();

    QThreadPool fPool;
    QTableWidget *fParamsListView = nullptr;
    std::uint64_t fRequested = 0;
    std::uint64_t fShown = 0;
    // The picture asked for last, to leave out a load of the same again,
    // and the load itself, to read it again for a larger view.
    QString fRequestKey;
    std::optional<TRequest> fLastRequest;
    QString fFileName;
    QImage fPicture;
    QPixmap fScaled;
    int fScale = 1;
    QSize fFullSize;
    TPictureInfo fInfo;
    QString fError;
};
