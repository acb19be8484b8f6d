#pragma once

#include "app/files/FilesPage.h"
#include "app/previews/PreviewImage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <vips/vips8>

// Helpers of the Files page's tests.

// Runs the event loop until condition holds or timeoutMs passes; returns
// whether it holds.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Waits for the preview's last load to end.
inline bool WaitForPreview(const TFilesPage *page, int timeoutMs = 30000)
{
    return WaitUntil([page] { return !page->PreviewImage->Busy(); }, timeoutMs);
}

// A JPEG of the given size stating dpi dots per inch, with some detail in
// it.
inline void MakeJpeg(const QString &path, int width, int height, int dpi = 72)
{
    const vips::VImage xy = vips::VImage::xyz(width, height);
    (xy[0] * (255.0 / width))
        .bandjoin(xy[1] * (255.0 / height))
        .bandjoin(128)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()
                  ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                  ->set("xres", dpi / 25.4)
                  ->set("yres", dpi / 25.4))
        .jpegsave(QFile::encodeName(path).constData(), vips::VImage::option()->set("Q", 75));
}

// A file that holds text, not a picture.
inline void MakeJunk(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("this is no picture and no movie");
}

// The second column of the information list.
inline QStringList InfoValues(const QTableWidget *info)
{
    QStringList values;
    for (int row = 0; row < info->rowCount(); ++row)
        values << info->item(row, 1)->text();
    return values;
}
