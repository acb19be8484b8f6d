#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vips/vips8>

// Small sample files made on the fly for tests.

// A grey picture of the given size, in the format the path's extension names.
inline void MakePicture(const QString &path, int width, int height)
{
    vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3))
        .write_to_file(path.toUtf8().constData());
}

// A photograph of a camera's size: smooth colour with sharp edges and a red
// patch (which red-eye removal turns), stored as width x height pixels in
// the format the path's extension names. Sample pictures smaller than one
// strip of a decoder hide faults that read a photo out of order; these do
// not. An orientation other than 1 is written as the Exif orientation: 6
// is a camera held upright, whose stored landscape shows as a portrait.
inline void MakePhoto(const QString &path, int width, int height, int orientation = 1)
{
    using vips::VImage;
    const VImage xy = VImage::xyz(width, height);
    const VImage x = xy[0] * (1.0 / width), y = xy[1] * (1.0 / height);
    VImage photo = VImage::bandjoin({x * 150 + 60, y * 120 + 80, (x + y) * 60 + 70});
    // Sharp-edged shapes, each wider than a decoder's strip is tall.
    photo = photo.insert(VImage::black(width / 5, height / 6, VImage::option()->set("bands", 3)) + 40, width / 10,
                         height / 8);
    photo = photo.insert(VImage::black(width / 8, height / 8, VImage::option()->set("bands", 3)) +
                             std::vector<double>{210, 40, 50},
                         width / 2, height / 2);
    photo = photo.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (orientation != 1) {
        // Every format carries the orientation in an Exif block; the
        // library makes one when it writes a JPEG.
        VImage tag = VImage::black(1, 1, VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_UCHAR).copy();
        tag.set(VIPS_META_ORIENTATION, orientation);
        const VipsBlob *jpeg = tag.jpegsave_buffer();
        const VImage tagged = VImage::jpegload_buffer(const_cast<VipsBlob *>(jpeg));
        std::size_t length = 0;
        const void *exif = tagged.get_blob(VIPS_META_EXIF_NAME, &length);
        photo = photo.copy();
        vips_image_set_blob_copy(photo.get_image(), VIPS_META_EXIF_NAME, exif, length);
        photo.set(VIPS_META_ORIENTATION, orientation);
        vips_area_unref(VIPS_AREA(jpeg));
    }
    // Quick to write: a PNG barely compressed, a TIFF not at all.
    const QString suffix = path.section(u'.', -1).toLower();
    vips::VOption *options = VImage::option();
    if (suffix == QLatin1String("png"))
        options->set("compression", 1);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        options->set("Q", 90);
    photo.write_to_file(QFile::encodeName(path).constData(), options);
}

// A one-second movie of the given frame size made with the ffmpeg tool;
// false when the tool is missing or fails.
inline bool MakeMovie(const QString &path, int width, int height)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return false;
    QProcess process;
    process.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=%1x%2:rate=5").arg(width).arg(height), QStringLiteral("-t"),
                           QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), path});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
