/*
 * Draws the thumbnail preview of the chosen picture, rendered with the project's thumbnail
 * settings on a pool of one thread. Changes to settings flagged for preview, and changes of the
 * selected file, raise a request counter and mark the preview dirty. Refresh starts a render only
 * when none is running and the view is visible. Finished drops an answer that is stale and starts
 * the latest request instead, so at most one render runs and the last request is the one left
 * shown.
 */
#include "app/previews/ThumbnailPreview.h"

#include "imaging/PictureErrors.h"

#include "controls/PictureView.h"
#include "imaging/ImageArgs.h"
#include "imaging/RenderPicture.h"
#include "project/Colours.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSettings.h"

#include <QDir>

#include <algorithm>

namespace {

QColor ToQColor(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

TThumbnailPreview::TThumbnailPreview(TPictureView *view, TProjectDocument &document,
                                     std::function<TPreviewSource()> picture, QObject *parent)
    : QObject(parent)
    , fView(view)
    , fDocument(document)
    , fPicture(std::move(picture))
{
    // One render at a time; the fRunning and fRequests checks rely on there never being two.
    fPool.setMaxThreadCount(1);
    connect(&fDocument, &TProjectDocument::settingChanged, this, &TThumbnailPreview::SettingChanged);
}

TThumbnailPreview::~TThumbnailPreview()
{
    // A running render posts its answer back to this object, so it must end before the object
    // goes.
    fPool.waitForDone();
}

void TThumbnailPreview::SettingChanged(const TSetting *setting)
{
    if (setting->Flags & sfPreview)
        Invalidate();
}

void TThumbnailPreview::Invalidate()
{
    ++fRequests;
    fDirty = true;
    Refresh();
}

void TThumbnailPreview::SelectionChanged()
{
    const TPreviewSource picture = fPicture();
    // The same file and row draw nothing again, so reselecting the shown file costs no render.
    if (picture.File != fShownFile || picture.Row != fShownRow)
        Invalidate();
}

void TThumbnailPreview::Refresh()
{
    // The one being drawn is stale now; the latest request follows it.
    if (!fDirty || fRunning || !fView->isVisible())
        return;
    // A hidden view keeps fDirty set, so a later Refresh still draws it.
    Start();
}

void TThumbnailPreview::Start()
{
    fDirty = false;
    fRunning = true;
    const TProject &project = fDocument.Project();
    try {
        // A background colour that cannot be read leaves the view's previous background.
        fView->SetBackground(ToQColor(HtmlToColor(project.BackColor)));
    } catch (const EError &) {
    }
    const TPreviewSource picture = fPicture();
    TPictureArgs args;
    try {
        args = ThumbArgs(project);
    } catch (const EError &e) {
        // A colour that is no colour (a hand-edited project file).
        fRunning = false;
        fShownFile.clear();
        fErrorText = e.Message();
        fView->Clear();
        fView->setToolTip(fErrorText);
        Q_EMIT shown();
        return;
    }
    // Each side is clamped on its own, not scaled together, so the box can change shape.
    args.Box.Width = std::min(args.Box.Width, MaxSide);
    args.Box.Height = std::min(args.Box.Height, MaxSide);
    // Captured so that Finished can tell whether a newer request came in while this one was drawn.
    const quint64 request = fRequests;
    fPool.start([this, request, picture, args] {
        TResult result;
        // Empty when nothing is selected and the sample could not be written.
        if (picture.File.isEmpty()) {
            result.Error = QStringLiteral("There is no picture to preview.");
        } else {
            try {
                result.Picture = ToQImage(RenderPicture(picture.File, picture.Entry, args).Image);
            } catch (...) {
                result.Error = PictureErrorText(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(picture.File),
                                                std::current_exception());
            }
        }
        QMetaObject::invokeMethod(
            this, [this, request, picture, result] { Finished(request, picture, result); }, Qt::QueuedConnection);
    });
}

void TThumbnailPreview::Finished(quint64 request, const TPreviewSource &picture, const TResult &result)
{
    fRunning = false;
    // The answer is dropped; with fRunning now cleared, Refresh starts the latest request.
    if (request != fRequests || fDirty) {
        Refresh();
        return;
    }
    // Remembered so that SelectionChanged can skip a selection that is already shown.
    fShownFile = picture.File;
    fShownRow = picture.Row;
    fErrorText = result.Error;
    // A picture that cannot be read leaves the preview empty; the reason
    // shows when the mouse rests on it.
    fView->SetPicture(result.Picture);
    fView->setToolTip(result.Error);
    Q_EMIT shown();
}
