/*
 * Reads pixel dimensions without decoding pixels: movie files through libavformat's stream
 * probing, other files through the image library opened for sequential access. Both paths refuse
 * anything that is not a regular file, and write width and height only on success.
 */
#include "imaging/ImageHeader.h"

#include "project/Project.h"
#include "project/RegularFile.h"

#include <QFile>

#include <vips/vips8>

extern "C" {
#include <libavformat/avformat.h>
}

bool ReadMovieSize(const QString &path, int &width, int &height)
{
    if (!IsRegularFile(path))
        return false;
    AVFormatContext *context = nullptr;
    // The explicit file protocol keeps a path from being read as some other protocol's URL.
    const QByteArray url = "file:" + QFile::encodeName(path);
    if (avformat_open_input(&context, url.constData(), nullptr, nullptr) < 0)
        return false;
    bool found = false;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        const int stream = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            const AVCodecParameters *parameters = context->streams[stream]->codecpar;
            // A stream that reports zero or negative sizes counts as not found, so the caller's
            // values stay untouched.
            if (parameters->width > 0 && parameters->height > 0) {
                width = parameters->width;
                height = parameters->height;
                found = true;
            }
        }
    }
    // Reached on every path once opening succeeded, so the context is always released.
    avformat_close_input(&context);
    return found;
}

bool ReadImageSize(const QString &path, int &width, int &height)
{
    if (IsMovieFileName(path))
        return ReadMovieSize(path, width, height);
    if (!IsRegularFile(path))
        return false;
    try {
        // Opening is lazy: with sequential access only the header is read;
        // no pixel is decoded until something pulls them.
        const vips::VImage image = vips::VImage::new_from_file(
            path.toUtf8().constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        width = image.width();
        height = image.height();
        return true;
    } catch (const vips::VError &) {
        // The library keeps its error text in a buffer; clearing it stops this failure from
        // showing up in a later error message.
        vips_error_clear();
        return false;
    }
}
