#pragma once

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
