#pragma once

#include "app/previews/PreviewSource.h"
#include "app/window/PageContext.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

class QAbstractButton;
class TPictureView;
class TResizeImageThread;

// The window "Watermark Preview": one picture, opened maximised, fitted
// to the window when it is larger and centred when it is smaller.
class TPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPreviewForm(QWidget *parent = nullptr);

    // Loads the file (its format told by its content). False, showing
    // nothing, when it does not exist or cannot be read.
    bool Preview(const QString &fileName);

    // Where the view goes in a client area: as wide as the picture and
    // centred (left at half the difference, rounded toward zero) when the
    // picture is narrower, else the whole width from the left edge; the
    // same for the height.
    static QRect ViewRect(QSize picture, QSize client);

    TPictureView *ImageEn;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void PlaceView();
};

// The Preview button of the watermark group: the whole output-image job
// (resizing, watermark, frame, size limit) on the selected file, written to
// the instance's wm.tmp on a worker thread, then shown in the preview
// window.
class TWatermarkPreview : public QObject
{
    Q_OBJECT

public:
    // picture tells which file to preview (called on the GUI thread);
    // button is the Preview button, disabled while the job runs; the
    // preview window opens over parent, which owns this object.
    TWatermarkPreview(const TPageContext &context, std::function<TPreviewSource()> picture, QAbstractButton *button,
                      QWidget *parent);
    ~TWatermarkPreview() override;

    void Start();
    bool Running() const { return fRunning; }

Q_SIGNALS:
    // The job ended; shown tells whether the preview window was shown.
    void finished(bool shown);

private:
    void Done(const std::shared_ptr<TResizeImageThread> &job);

    TPageContext fContext;
    std::function<TPreviewSource()> fPicture;
    QPointer<QAbstractButton> fButton;
    QWidget *fParent;
    bool fRunning = false;
    QThreadPool fPool;
};
