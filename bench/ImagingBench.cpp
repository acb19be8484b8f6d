// Benchmark driver for the image job: makes a corpus of camera-like JPEGs,
// or runs a batch of output-image or thumbnail jobs on a number of workers.
//
//   lumafold_bench corpus DIR COUNT [BASE_PICTURE]
//   lumafold_bench run image|thumb WORKERS OUT_DIR FILE...

#include "imaging/Imaging.h"
#include "imaging/ResizeImageThread.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>
#include <vips/vips8>

namespace {

using vips::VImage;

int Usage()
{
    std::fprintf(stderr, "usage: lumafold_bench corpus DIR COUNT [BASE_PICTURE]\n"
                         "       lumafold_bench run image|thumb WORKERS OUT_DIR FILE...\n");
    return 2;
}

// A smooth synthetic scene when no photograph is at hand.
VImage Scene(int width, int height)
{
    const VImage xy = VImage::xyz(width, height);
    const VImage x = xy[0] * (1.0 / width), y = xy[1] * (1.0 / height);
    const VImage r = (x * 6.0).sin() * 60 + 120;
    const VImage g = (y * 4.0 + x * 2.0).sin() * 70 + 110;
    const VImage b = ((x - y) * 3.0).cos() * 50 + 100;
    return VImage::bandjoin({r, g, b});
}

int MakeCorpus(const QString &dir, int count, const QString &base)
{
    QDir().mkpath(dir);
    const int width = 4000, height = 3000;
    VImage photo;
    if (!base.isEmpty()) {
        // Decoded once; every file is a different crop of it, enlarged.
        photo = VImage::new_from_file(QFile::encodeName(base).constData())
                    .colourspace(VIPS_INTERPRETATION_sRGB)
                    .extract_band(0, VImage::option()->set("n", 3));
        photo = photo.resize(double(width + 600) / photo.width(),
                             VImage::option()->set("vscale", double(height + 450) / photo.height()));
        photo = photo.copy_memory();
    } else {
        photo = Scene(width + 600, height + 450).cast(VIPS_FORMAT_UCHAR).copy_memory();
    }
    for (int i = 0; i < count; ++i) {
        const int left = (i * 37) % 600, top = (i * 53) % 450;
        VImage frame = photo.crop(left, top, width, height).cast(VIPS_FORMAT_FLOAT);
        // Sensor noise, so the files compress like real photographs.
        frame = frame + VImage::gaussnoise(width, height, VImage::option()->set("sigma", 6.0)->set("seed", i));
        VImage out =
            frame.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        out.set("exif-ifd0-Make", "Lumafold");
        out.set("exif-ifd0-Model", "Bench Camera");
        out.set(VIPS_META_ORIENTATION, 1);
        const QString name = QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0')));
        out.write_to_file(QFile::encodeName(name).constData(), VImage::option()->set("Q", 90));
    }
    return 0;
}

int RunJobs(bool thumbs, int workers, const QString &outDir, const QStringList &files)
{
    QDir().mkpath(outDir);
    // Each worker drives one job at a time; the image library runs each
    // job's pipeline on one thread (InitImaging).
    TProject project;
    project.ResizeImages = true;
    const auto args = std::make_shared<const TPictureArgs>(thumbs ? ThumbArgs(project) : ImageArgs(project));

    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (int i = next++; i < files.size(); i = next++) {
                TResizeImageParams params;
                params.SourceFile = files[i];
                params.DestFile =
                    QDir(outDir).filePath(QFileInfo(files[i]).completeBaseName() + QStringLiteral(".jpg"));
                params.FileInfo = TFileInfo(files[i]);
                params.Args = args;
                TResizeImageThread job(params);
                job.Run();
                if (!job.Succeeded()) {
                    ++failed;
                    std::fprintf(stderr, "%s\n", job.ErrorText().toLocal8Bit().constData());
                }
            }
        });
    }
    for (std::thread &t : pool)
        t.join();
    std::printf("%d files, %d failed, %.3f s\n", int(files.size()), failed.load(), timer.elapsed() / 1000.0);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InitImaging();
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("corpus"))
        return MakeCorpus(args[2], args[3].toInt(), args.size() > 4 ? args[4] : QString());
    if (args.size() >= 6 && args[1] == QLatin1String("run") &&
        (args[2] == QLatin1String("image") || args[2] == QLatin1String("thumb")))
        return RunJobs(args[2] == QLatin1String("thumb"), std::max(1, args[3].toInt()), args[4], args.mid(5));
    return Usage();
}
