#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <memory>

// Small pictures of the files of the list (a photo, a movie's first
// second), made on worker threads and kept per user in a cache folder (by
// default "thumbnails" in the user's XDG cache folder of the program), one
// PNG per file, named after the file's path, size and time of change: a
// file that changed gets a new picture, never the old one. When the cache
// folder cannot be written, no pictures are made and the list shows names
// only.
class TFileThumbnails : public QObject
{
    Q_OBJECT

public:
    // side: the largest width or height of a picture, in pixels.
    explicit TFileThumbnails(int side, const QString &cacheFolder = DefaultCacheFolder(), QObject *parent = nullptr);
    // Waits for the pictures being made.
    ~TFileThumbnails() override;

    static QString DefaultCacheFolder();

    // Whether pictures can be made and kept (the cache folder is writable).
    bool Usable() const { return fUsable; }
    int Side() const { return fSide; }

    // The picture of a file when it is ready; else a null image, and the
    // picture is made (thumbnailReady tells when). A file that cannot be
    // read has none.
    QImage Thumbnail(const QString &fileName);

    // The name of a file's picture in the cache: its path, size and time of
    // change as a hash; empty when the file does not exist.
    static QString CacheKey(const QString &fileName);

Q_SIGNALS:
    void thumbnailReady(const QString &fileName);

private:
    void Made(const QString &key, const QString &fileName, const QImage &picture);

    int fSide;
    QString fFolder;
    bool fUsable = false;
    QThreadPool fPool;
    // Pictures by key; the keys being made; the keys that could not be.
    QCache<QString, QImage> fPictures;
    QSet<QString> fPending;
    QSet<QString> fFailed;
    // Tells the workers whether the object still lives.
    std::shared_ptr<bool> fAlive;
};
