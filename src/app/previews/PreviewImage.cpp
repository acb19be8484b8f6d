#include "app/previews/PreviewImage.h"

#include "imaging/PictureErrors.h"

#include "project/Errors.h"
#include "project/FileNames.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTableWidget>

#include <exception>
#include <memory>

namespace {

struct TFreeG
{
    void operator()(void *p) const { g_free(p); }
};

// 8-bit sRGB with three bands, as the preview reader gives it.
QImage ToQImage(const vips::VImage &image)
{
    std::size_t size = 0;
    const std::unique_ptr<uchar, TFreeG> pixels(static_cast<uchar *>(image.write_to_memory(&size)));
    return QImage(pixels.get(), image.width(), image.height(), qsizetype(image.width()) * 3, QImage::Format_RGB888)
        .copy();
}

// 2 to the power of bits, in decimal, exactly for any depth.
QString PowerOfTwo(int bits)
{
    QString digits = QStringLiteral("1");
    for (int i = 0; i < bits; ++i) {
        int carry = 0;
        for (qsizetype d = digits.size() - 1; d >= 0; --d) {
            const int value = (digits.at(d).unicode() - u'0') * 2 + carry;
            digits[d] = QChar(u'0' + value % 10);
            carry = value / 10;
        }
        if (carry)
            digits.prepend(QChar(u'0' + carry));
    }
    return digits;
}

} // namespace

TPreviewImage::TPreviewImage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewImage"));
    setAccessibleName(QStringLiteral("Preview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 90);
    // One load at a time, in the order asked: the frame file is written by
    // the movie asked for last.
    fPool.setMaxThreadCount(1);
}

TPreviewImage::~TPreviewImage()
{
    Stop();
}

void TPreviewImage::Stop()
{
    fPool.clear();
    fPool.waitForDone();
    // Answers posted meanwhile belong to no request any more.
    fShown = ++fRequested;
    fLastRequest.reset();
}

QSize TPreviewImage::sizeHint() const
{
    return QSize(250, 200);
}

void TPreviewImage::LoadFromFile(const QString &fileName, int rotateAngle, TPreviewFlips flipDir, bool autoOrient)
{
    const QString key = fileName + u'\n' + QString::number(rotateAngle) + u'\n' + QString::number(int(flipDir)) +
                        u'\n' + QString::number(int(autoOrient));
    // A file named "mv.tmp" holds whatever frame was saved last: read again.
    if (key == fRequestKey && FileNameOf(fileName) != QLatin1String("mv.tmp"))
        return;
    TRequest request;
    request.Entry = TFileInfo(fileName);
    request.Entry.Rotate = rotateAngle;
    request.Entry.FlipHorz = flipDir.testFlag(pfHorizontal);
    request.Entry.FlipVert = flipDir.testFlag(pfVertical);
    request.AutoOrient = autoOrient;
    Start(request);
    fRequestKey = key;
}

void TPreviewImage::LoadFromMediaFile(const TFileInfo &entry, const QString &frameFile)
{
    const QString key = QStringList{QStringLiteral("movie"),
                                    entry.FileName,
                                    QString::number(int(entry.SecondSettings)),
                                    QString::number(entry.Second),
                                    QString::number(entry.Rotate),
                                    QString::number(int(entry.FlipHorz)),
                                    QString::number(int(entry.FlipVert)),
                                    frameFile}
                            .join(u'\n');
    if (key == fRequestKey)
        return;
    TRequest request;
    request.Entry = entry;
    request.Movie = true;
    request.FrameFile = frameFile;
    Start(request);
    fRequestKey = key;
}

void TPreviewImage::DropFrameFile(const QString &frameFile)
{
    if (frameFile.isEmpty())
        return;
    // The frame now in the file is no longer the one of the movie shown,
    // and a larger view must not read it back into the file.
    if (fRequestKey.startsWith(QLatin1String("movie\n"))) {
        fRequestKey.clear();
        fLastRequest.reset();
    }
    // Behind the loads already queued, on the same thread, so none of them
    // writes the file after it is gone.
    fPool.start([this, frameFile] {
        QFile::remove(frameFile);
        QMetaObject::invokeMethod(
            this, [this, frameFile] { Q_EMIT frameFileChanged(frameFile); }, Qt::QueuedConnection);
    });
}

void TPreviewImage::Clear()
{
    fPool.clear();
    fShown = ++fRequested;
    fRequestKey.clear();
    fLastRequest.reset();
    fFileName.clear();
    fPicture = QImage();
    fScaled = QPixmap();
    fScale = 1;
    fFullSize = QSize();
    fInfo = TPictureInfo();
    fError.clear();
    update();
}

void TPreviewImage::Start(TRequest request)
{
    request.Generation = ++fRequested;
    request.ViewWidth = std::max(1, width());
    request.ViewHeight = std::max(1, height());
    const QColor face = palette().color(QPalette::Window);
    request.Background = TColor(face.red()) | TColor(face.green()) << 8 | TColor(face.blue()) << 16;
    fLastRequest = request;
    // Loads still waiting are of no use any more; the one running ends and
    // is dropped.
    fPool.clear();
    fPool.start([this, request] {
        TResult result = Run(request);
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { Finish(result); }, Qt::QueuedConnection);
    });
}

TPreviewImage::TResult TPreviewImage::Run(const TRequest &request)
{
    TResult result;
    result.Generation = request.Generation;
    result.FileName = request.Entry.FileName;
    result.Movie = request.Movie;
    result.FrameFile = request.FrameFile;
    // Nothing may escape a worker thread: every failure becomes the text
    // shown in the picture's place.
    try {
        const TPreviewPicture picture = ReadPreviewPicture(request.Entry, request.ViewWidth, request.ViewHeight,
                                                           request.Background, request.AutoOrient);
        if (!request.FrameFile.isEmpty()) {
            try {
                WritePreviewFile(picture.Frame, request.FrameFile);
            } catch (const EError &) {
                // Without it the thumbnail preview shows nothing; the
                // preview itself still can.
                QFile::remove(request.FrameFile);
            }
        }
        result.Picture = ToQImage(picture.Image);
        result.Scale = picture.Scale;
        result.FullSize = QSize(picture.Width, picture.Height);
        result.Info = picture.Info;
        return result;
    } catch (...) {
        result.Error = PictureErrorText(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(request.Entry.FileName),
                                        std::current_exception());
    }
    if (!request.FrameFile.isEmpty())
        QFile::remove(request.FrameFile);
    return result;
}

void TPreviewImage::Finish(const TResult &result)
{
    if (result.Generation != fRequested)
        return;
    fShown = result.Generation;
    fFileName = result.FileName;
    fPicture = result.Picture;
    fScaled = QPixmap();
    fError = result.Error;
    const bool ok = fError.isEmpty();
    if (ok) {
        fScale = result.Scale;
        fFullSize = result.FullSize;
        fInfo = result.Info;
        if (!result.Movie)
            WriteInfo();
    } else {
        fScale = 1;
        fFullSize = QSize();
        fInfo = TPictureInfo();
        // Read again when asked again: the file may be back by then.
        fRequestKey.clear();
        if (!result.Movie && fParamsListView) {
            // Nothing of another file stays in the list: only the name of
            // the file that cannot be read.
            const QStringList texts{QDir::toNativeSeparators(result.FileName)};
            for (int row = 0; row < fParamsListView->rowCount(); ++row) {
                if (QTableWidgetItem *item = fParamsListView->item(row, 1))
                    item->setText(row < texts.size() ? texts.at(row) : QString());
            }
        }
    }
    update();
    if (result.Movie && !result.FrameFile.isEmpty())
        Q_EMIT frameFileChanged(result.FrameFile);
    Q_EMIT loaded(ok);
}

QStringList TPreviewImage::InfoTexts(const QString &fileName, const TPictureInfo &info, QSize fullSize)
{
    return {
        QDir::toNativeSeparators(fileName),
        info.FileType,
        QString::asprintf("%.1f KB", double(info.FileSize) / 1024.0),
        QString::asprintf("%d pixels", fullSize.width()),
        QString::asprintf("%d pixels", fullSize.height()),
        info.Dpi > 0 ? QString::asprintf("%d dpi", info.Dpi) : QString(),
        QString::asprintf("%d bit (", info.BitsPerPixel) + PowerOfTwo(info.BitsPerPixel) + QStringLiteral(" colors)"),
    };
}

void TPreviewImage::WriteInfo()
{
    if (!fParamsListView)
        return;
    const QStringList texts = InfoTexts(fFileName, fInfo, fFullSize);
    fParamsListView->setUpdatesEnabled(false);
    for (int row = 0; row < fParamsListView->rowCount() && row < texts.size(); ++row) {
        if (QTableWidgetItem *item = fParamsListView->item(row, 1)) {
            item->setText(texts.at(row));
            item->setToolTip(texts.at(row));
        }
    }
    fParamsListView->setUpdatesEnabled(true);
}

bool TPreviewImage::OutgrownLastLoad() const
{
    if (!fLastRequest || (width() <= fLastRequest->ViewWidth && height() <= fLastRequest->ViewHeight))
        return false;
    // A load still running was asked for the smaller view.
    if (Busy())
        return true;
    if (fPicture.isNull())
        return false;
    // Read smaller than the file, and now smaller than the view both ways:
    // more of the file's pixels would show.
    const QSizeF shown = QSizeF(fPicture.size()) / devicePixelRatioF();
    const bool reduced = fPicture.width() < fFullSize.width() || fPicture.height() < fFullSize.height();
    return reduced && shown.width() < width() && shown.height() < height();
}

void TPreviewImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (OutgrownLastLoad())
        Start(*fLastRequest);
}

void TPreviewImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!fPicture.isNull()) {
        // Shrunk to fit, never enlarged beyond the picture's own pixels.
        const qreal ratio = devicePixelRatioF();
        QSize shown = fPicture.size() / ratio;
        if (shown.width() > width() || shown.height() > height())
            shown.scale(size(), Qt::KeepAspectRatio);
        shown = shown.expandedTo(QSize(1, 1));
        const QSize pixels = shown * ratio;
        if (fScaled.size() != pixels) {
            fScaled = QPixmap::fromImage(fPicture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            fScaled.setDevicePixelRatio(ratio);
        }
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        painter.drawPixmap(target.topLeft(), fScaled);
    } else if (!fError.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter.setFont(small);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, fError);
    }
}
