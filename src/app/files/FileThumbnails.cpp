#include "app/files/FileThumbnails.h"

#include "app/previews/PreviewSource.h"
#include "imaging/PreviewPicture.h"
#include "project/AtomicFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Makes a file's picture, or reads it from the cache; a null image when
// the file cannot be read. Runs on a worker thread.
QImage MakeThumbnail(const QString &fileName, const QString &cacheFile, int side)
{
    QImage cached;
    if (cached.load(cacheFile, "PNG") && !cached.isNull())
        return cached;
    QImage picture;
    try {
        // Upright, as a file manager shows it: the small picture only tells
        // the files apart, and its cache serves every project.
        const TPreviewPicture preview =
            ReadPreviewPicture(TFileInfo(fileName), side, side, TColor(0xFFFFFF), /*autoOrient=*/true);
        picture = ToQImage(preview.Image).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } catch (...) {
        // Not a picture the library reads, or gone: the row shows its name.
        return QImage();
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG")) {
        try {
            WriteFileAtomically(cacheFile, png, TReadOnlyPolicy::Refuse);
        } catch (...) {
            // A cache that filled up meanwhile: the picture is shown, not kept.
        }
    }
    return picture;
}

} // namespace

QString TFileThumbnails::DefaultCacheFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("thumbnails"));
}

TFileThumbnails::TFileThumbnails(int side, const QString &cacheFolder, QObject *parent)
    : QObject(parent)
    , fSide(side)
    , fFolder(cacheFolder)
    , fPictures(2000)
    , fAlive(std::make_shared<bool>(true))
{
    // Two workers at most: the list must not slow a build or the preview.
    fPool.setMaxThreadCount(2);
    if (!fFolder.isEmpty() && QDir().mkpath(fFolder)) {
        QTemporaryFile probe(QDir(fFolder).filePath(QStringLiteral("probe-XXXXXX")));
        fUsable = probe.open() && probe.write("x", 1) == 1;
    }
}

TFileThumbnails::~TFileThumbnails()
{
    *fAlive = false;
    fPool.clear();
    fPool.waitForDone();
}

QString TFileThumbnails::CacheKey(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString();
    const QByteArray identity = info.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(info.size()) + '\n' +
                                QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex());
}

QImage TFileThumbnails::Thumbnail(const QString &fileName)
{
    if (!fUsable)
        return QImage();
    const QString key = CacheKey(fileName);
    if (key.isEmpty() || fFailed.contains(key))
        return QImage();
    if (const QImage *picture = fPictures.object(key))
        return *picture;
    if (fPending.contains(key))
        return QImage();
    fPending.insert(key);
    const QString cacheFile = QDir(fFolder).filePath(key + QStringLiteral("-%1.png").arg(fSide));
    const int side = fSide;
    // The destructor waits for the workers, so this outlives them; a
    // picture made after it began is dropped.
    std::shared_ptr<bool> alive = fAlive;
    fPool.start([this, alive, key, fileName, cacheFile, side] {
        if (!*alive)
            return;
        const QImage picture = MakeThumbnail(fileName, cacheFile, side);
        if (!*alive)
            return;
        QMetaObject::invokeMethod(
            this, [this, key, fileName, picture] { Made(key, fileName, picture); }, Qt::QueuedConnection);
    });
    return QImage();
}

void TFileThumbnails::Made(const QString &key, const QString &fileName, const QImage &picture)
{
    fPending.remove(key);
    if (picture.isNull()) {
        fFailed.insert(key);
        return;
    }
    fPictures.insert(key, new QImage(picture));
    Q_EMIT thumbnailReady(fileName);
}
