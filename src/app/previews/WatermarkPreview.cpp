/*
 * Runs the whole output-image job on one chosen file in a one-thread pool, then shows the result
 * in a maximised modal window. Start does its checks on the GUI thread: a temporary target, the
 * source file, the watermark picture and the picture arguments. Only then does it hand the job to
 * the worker. The worker runs the job and queues Done back onto this object's thread. Done
 * restores the cursor and the button, shows an error or the window, and emits finished. The window
 * keeps its picture view at the picture's screen size, centred along each side where the window is
 * larger.
 */
#include "app/previews/WatermarkPreview.h"

#include "app/UserSettings.h"
#include "app/dialogs/Dialogs.h"
#include "controls/PictureView.h"
#include "imaging/ImageArgs.h"
#include "imaging/ResizeImageThread.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

TPreviewForm::TPreviewForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Watermark Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    ImageEn = new TPictureView(this);
    ImageEn->setObjectName(QStringLiteral("ImageEn"));
    ImageEn->setAccessibleName(QStringLiteral("Watermark preview"));
    // The view's background is the dialog's own window colour, so a small centred picture has no
    // visible frame around it.
    ImageEn->SetBackground(palette().color(QPalette::Window));
}

bool TPreviewForm::Preview(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QImageReader reader(fileName);
    // The format is taken from the content, not from the name, so the job's temporary output loads
    // whatever its extension says.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    ImageEn->SetPicture(picture);
    PlaceView();
    return true;
}

QRect TPreviewForm::ViewRect(QSize picture, QSize client)
{
    // Example: a 200 x 500 picture in an 800 x 400 client area gets left = (800 - 200) / 2 = 300
    // and width 200. It is not shorter than the client, so top stays 0 and height 400.
    QRect view(0, 0, client.width(), client.height());
    if (picture.width() < client.width()) {
        view.setLeft((client.width() - picture.width()) / 2);
        view.setWidth(picture.width());
    }
    if (picture.height() < client.height()) {
        view.setTop((client.height() - picture.height()) / 2);
        view.setHeight(picture.height());
    }
    return view;
}

// Called after loading, on every resize and on showing, so the view follows the maximised size
// once the window has one.
void TPreviewForm::PlaceView()
{
    // The picture's pixels are the screen's pixels.
    const QSize picture = (QSizeF(ImageEn->Picture().size()) / devicePixelRatioF()).toSize();
    ImageEn->setGeometry(ViewRect(picture, size()));
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlaceView();
}

void TPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PlaceView();
}

void TPreviewForm::done(int result)
{
    // The view drops its picture when the dialog ends, whatever its result.
    ImageEn->Clear();
    QDialog::done(result);
}

// ---------------------------------------------------------------- the job

TWatermarkPreview::TWatermarkPreview(const TPageContext &context, std::function<TPreviewSource()> picture,
                                     QAbstractButton *button, QWidget *parent)
    : QObject(parent)
    , fContext(context)
    , fPicture(std::move(picture))
    , fButton(button)
    , fParent(parent)
{
    // One thread, so at most one job runs at a time; fRunning also keeps Start from queueing a
    // second one.
    fPool.setMaxThreadCount(1);
}

TWatermarkPreview::~TWatermarkPreview()
{
    // Blocks until a running job has ended, so the worker never calls into this object after its
    // members are gone.
    fPool.waitForDone();
}

void TWatermarkPreview::Start()
{
    // A click while a job runs does nothing.
    if (fRunning)
        return;
    TDialogs &dialogs = fContext.Dialogs;
    const QString target = fContext.Files.WatermarkPreviewFile();
    if (target.isEmpty()) {
        dialogs.ShowError(QStringLiteral("Cannot preview the watermark: no folder for temporary files could be made."));
        return;
    }
    // The previous preview's output goes first, so the file Done reads can only come from this
    // job.
    QFile::remove(target);
    const TPreviewSource picture = fPicture();
    if (picture.File.isEmpty() || !QFileInfo::exists(picture.File)) {
        dialogs.ShowError(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(picture.File) +
                          QStringLiteral(": the file does not exist."));
        return;
    }
    const TProject &project = fContext.Document.Project();
    // The result of this check is ignored: the preview goes on with or without the watermark
    // picture.
    if (project.AddWatermark && project.WMType == wtImage)
        CheckPicture(dialogs, project.WMImageFile, QStringLiteral("The preview shows no watermark picture."));

    TResizeImageParams params;
    params.SourceFile = picture.File;
    params.DestFile = target;
    params.FileInfo = picture.Entry;
    // ImageArgs reports unusable settings by throwing EError; the message is shown and no job
    // starts.
    try {
        params.Args = std::make_shared<const TPictureArgs>(ImageArgs(project));
    } catch (const EError &e) {
        dialogs.ShowError(e.Message());
        return;
    }
    // Shared so that both the worker's task and the queued Done keep the job alive.
    auto job = std::make_shared<TResizeImageThread>(std::move(params));
    // The busy state is set only after every check has passed, so the early returns above leave
    // the button and the cursor alone.
    fRunning = true;
    if (fButton)
        fButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fPool.start([this, job] {
        job->Run();
        QMetaObject::invokeMethod(
            this, [this, job] { Done(job); }, Qt::QueuedConnection);
    });
}

void TWatermarkPreview::Done(const std::shared_ptr<TResizeImageThread> &job)
{
    // Pops the override cursor that Start pushed, one for one.
    QApplication::restoreOverrideCursor();
    if (fButton)
        fButton->setEnabled(true);
    // Cleared before the modal window opens, so Running() reads false while the picture is on
    // screen.
    fRunning = false;
    bool shown = false;
    if (!job->Succeeded()) {
        fContext.Dialogs.ShowError(job->ErrorText());
    } else {
        TPreviewForm form(fParent);
        // An unreadable output shows no window and no message; finished then reports false.
        if (form.Preview(job->Params().DestFile)) {
            fContext.Dialogs.ShowModal(form);
            shown = true;
        }
    }
    Q_EMIT finished(shown);
}
