#pragma once

#include <QDialog>
#include <QObject>
#include <QThreadPool>

#include <memory>

class TMainForm;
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
    explicit TWatermarkPreview(TMainForm &window);
    ~TWatermarkPreview() override;

    void Start();
    bool Running() const { return fRunning; }

Q_SIGNALS:
    // The job ended; shown tells whether the preview window was shown.
    void finished(bool shown);

private:
    void Done(const std::shared_ptr<TResizeImageThread> &job);

    TMainForm &fWindow;
    bool fRunning = false;
    QThreadPool fPool;
};
