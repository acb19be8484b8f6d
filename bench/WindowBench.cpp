// Benchmark of the window's responsiveness:
//   - the first preview of a full-size photo: from selecting the file in the
//     list to the picture shown;
//   - input latency while Build Gallery runs over COUNT full-size photos:
//     events posted from another thread every 10 ms, as input arrives, and
//     the time until the window's event loop delivers each; printed as
//     median, 99th percentile and worst.
//
//   lumafold_window_bench FOLDER [COUNT [WIDTH HEIGHT]]   (default 100 4000 3000)
//
// Runs on any Qt platform (QT_QPA_PLATFORM=offscreen needs no display).

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/commands/BuildRunner.h"
#include "app/dialogs/Dialogs.h"
#include "app/files/FilesPage.h"
#include "app/previews/PreviewImage.h"
#include "app/window/MainWindow.h"
#include "builder/BuildDriver.h"
#include "imaging/Imaging.h"
#include "project/ProjectDocument.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>
#include <vips/vips8>

namespace {

using TClock = std::chrono::steady_clock;

// Answers every question at once: Yes, OK; cancels every dialog.
class TQuietDialogs : public TDialogs
{
public:
    TMessageButton ShowDialog(const QString &, TMessageKind, TMessageButtons buttons, TMessageButton escape) override
    {
        if (buttons.testFlag(TMessageButton::YesToAll))
            return TMessageButton::YesToAll;
        if (buttons.testFlag(TMessageButton::Yes))
            return TMessageButton::Yes;
        return buttons.testFlag(TMessageButton::Ok) ? TMessageButton::Ok : escape;
    }
    QString OpenFileName(const TFileDialogArgs &) override { return QString(); }
    QStringList OpenFileNames(const TFileDialogArgs &) override { return {}; }
    QString SaveFileName(const TFileDialogArgs &) override { return QString(); }
    QString BrowseForFolder(const QString &, const QString &) override { return QString(); }
    std::optional<QColor> ChooseColor(const QColor &) override { return std::nullopt; }
    std::optional<QString> InputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QFont> ChooseFont(const QFont &) override { return std::nullopt; }
    int ShowModal(QDialog &) override { return 0; }
    bool OpenUrl(const QUrl &) override { return true; }
};

// An event that carries when it was posted.
class TProbeEvent : public QEvent
{
public:
    static QEvent::Type Kind() { return QEvent::Type(QEvent::User + 77); }
    TProbeEvent()
        : QEvent(Kind())
        , Posted(TClock::now())
    {}
    TClock::time_point Posted;
};

// Records how long each probe waited for the event loop.
class TProbeTarget : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() != TProbeEvent::Kind())
            return QObject::event(e);
        const auto posted = static_cast<TProbeEvent *>(e)->Posted;
        const auto waited = TClock::now() - posted;
        std::lock_guard<std::mutex> lock(Mutex);
        Waits.push_back(std::chrono::duration<double, std::milli>(waited).count());
        PostedAt.push_back(std::chrono::duration<double, std::milli>(posted - Start).count());
        return true;
    }
    std::mutex Mutex;
    TClock::time_point Start = TClock::now();
    std::vector<double> Waits;
    // When each probe was posted, in ms after Start.
    std::vector<double> PostedAt;
};

// A photo of the given size with detail all over, as a camera makes.
void MakePhoto(const QString &path, int width, int height, int seed)
{
    const vips::VImage xy = vips::VImage::xyz(width, height);
    const vips::VImage noise = vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("seed", seed));
    ((xy[0] * (255.0 / width) + noise * 0.2)
         .bandjoin(xy[1] * (255.0 / height) + noise * 0.1)
         .bandjoin(noise + 40)
         .cast(VIPS_FORMAT_UCHAR))
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .jpegsave(QFile::encodeName(path).constData(), vips::VImage::option()->set("Q", 90));
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SetApplicationNames();
    InitImaging();
    InitWindowResources();
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumafold_window_bench FOLDER [COUNT [WIDTH HEIGHT]]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int count = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 100;
    const int width = argc > 4 ? QString::fromLocal8Bit(argv[3]).toInt() : 4000;
    const int height = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 3000;
    QDir().mkpath(folder.filePath(QStringLiteral("photos")));
    QStringList photos;
    for (int i = 1; i <= count; ++i) {
        const QString photo = folder.filePath(QStringLiteral("photos/photo%1-%2x%3.jpg").arg(i).arg(width).arg(height));
        if (!QFileInfo::exists(photo))
            MakePhoto(photo, width, height, i);
        photos << photo;
    }

    TMainForm window(std::make_unique<TQuietDialogs>());
    window.show();
    window.Start();
    QCoreApplication::processEvents();
    TProjectDocument &document = window.Document();
    document.InsertFiles(0, photos);
    const QString target = folder.filePath(QStringLiteral("gallery"));
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    document.SetValue(QStringLiteral("TargetDir"), target);
    document.SetValue(QStringLiteral("ShowWhenReady"), QStringLiteral("0"));
    document.SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("0"));
    document.SaveAs(folder.filePath(QStringLiteral("bench.lfp")));

    // The first preview of a full-size photo.
    auto *page = window.findChild<TFilesPage *>(QStringLiteral("FilesTabSheet"));
    QElapsedTimer timer;
    timer.start();
    page->SelectRow(0);
    while (page->PreviewImage->Busy() || page->PreviewImage->Picture().isNull()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (timer.elapsed() > 60000)
            break;
    }
    std::printf("first preview of a %d x %d JPEG: %lld ms\n", width, height, static_cast<long long>(timer.elapsed()));

    // Input latency during Build Gallery.
    TProbeTarget probe;
    std::atomic<bool> building{true};
    std::thread input([&] {
        while (building) {
            QCoreApplication::postEvent(&probe, new TProbeEvent);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // The window's own event loop, as the application runs it: a loop
    // that polled instead would take a processor from the build.
    bool done = false;
    QEventLoop loop;
    QObject::connect(&window.Builder(), &TBuildRunner::finished, &window, [&done, &loop] {
        done = true;
        loop.quit();
    });
    timer.restart();
    probe.Start = TClock::now();
    window.findChild<QAction *>(QStringLiteral("Gallery1"))->trigger();
    const qint64 startMs = timer.elapsed();
    if (!done)
        loop.exec();
    const qint64 buildMs = timer.elapsed();
    building = false;
    input.join();
    QCoreApplication::processEvents();
    std::lock_guard<std::mutex> lock(probe.Mutex);
    std::printf("Build Gallery of %d photos of %d x %d: %lld ms\n", count, width, height,
                static_cast<long long>(buildMs));
    // A build that stopped early would make the figures mean little.
    const TBuildResult &result = window.Builder().LastResult();
    std::printf("  the command took %lld ms on the window's thread before the build ran on its own\n",
                static_cast<long long>(startMs));
    std::printf("  built %d images, %d thumbnails, %d pages%s\n", result.Summary.ImagesBuilt,
                result.Summary.ThumbsBuilt, result.Summary.PagesWritten,
                result.Outcome == TBuildOutcome::Done ? "" : " (the build did not finish)");
    std::printf("input latency during the build (%zu events): median %.1f ms, 99th percentile %.1f ms, worst %.1f ms\n",
                probe.Waits.size(), Percentile(probe.Waits, 0.5), Percentile(probe.Waits, 0.99),
                Percentile(probe.Waits, 1.0));
    // Where the window was busy: the longest waits, and when they began.
    std::vector<size_t> longest(probe.Waits.size());
    for (size_t i = 0; i < longest.size(); ++i)
        longest[i] = i;
    std::sort(longest.begin(), longest.end(), [&](size_t a, size_t b) { return probe.Waits[a] > probe.Waits[b]; });
    longest.resize(std::min<size_t>(longest.size(), 5));
    std::printf("  longest waits:");
    for (size_t i : longest)
        std::printf(" %.1f ms at %.0f ms,", probe.Waits[i], probe.PostedAt[i]);
    std::printf(" of the build's %lld ms\n", static_cast<long long>(buildMs));
    document.SetModified(false);
    return 0;
}
