#pragma once

#include "app/previews/PreviewSource.h"

#include <QObject>
#include <QThreadPool>

#include <functional>

class TPictureView;
class TProjectDocument;
struct TSetting;

// The thumbnail of the selected file as the build makes it with the
// current settings (the same pixels, at most 300 x 300), on the page's
// background colour. It is drawn on a worker thread, so typing a size
// never waits for a picture: while one is being drawn, newer requests
// wait, and only the latest is drawn after it; a result that a newer
// request made stale is dropped. Nothing is drawn while the view is out of
// sight; it is drawn when it comes into sight.
class TThumbnailPreview : public QObject
{
    Q_OBJECT

public:
    // picture tells what to show (called on the GUI thread).
    TThumbnailPreview(TPictureView *view, TProjectDocument &document, std::function<TPreviewSource()> picture,
                      QObject *parent = nullptr);
    ~TThumbnailPreview() override;

    // The preview no longer matches the settings or the selection: it is
    // drawn again now, or when the view comes into sight.
    void Invalidate();
    // Draws it if it is out of date and in sight (a page was shown).
    void Refresh();
    // The selection on the Files page changed: drawn again when another
    // file (or row) is selected than the one shown.
    void SelectionChanged();

    // Requests made so far (each Invalidate is one).
    quint64 Requests() const { return fRequests; }
    bool Busy() const { return fRunning; }
    // The file whose thumbnail is shown, and why none could be drawn.
    const QString &ShownFile() const { return fShownFile; }
    const QString &ErrorText() const { return fErrorText; }

    // The largest side of the preview.
    static constexpr int MaxSide = 300;

Q_SIGNALS:
    // A request was answered: a picture (or, when it failed, none) is shown.
    void shown();

private:
    struct TResult
    {
        QImage Picture;
        QString Error;
    };
    void Start();
    void Finished(quint64 request, const TPreviewSource &picture, const TResult &result);
    void SettingChanged(const TSetting *setting);

    TPictureView *fView;
    TProjectDocument &fDocument;
    std::function<TPreviewSource()> fPicture;
    quint64 fRequests = 0;
    bool fDirty = false;
    bool fRunning = false;
    QString fShownFile;
    int fShownRow = -2;
    QString fErrorText;
    // Last: destroyed first, waiting for the picture being drawn.
    QThreadPool fPool;
};
