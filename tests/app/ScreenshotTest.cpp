#include "WindowTest.h"

#include "app/AboutBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>

// Pictures of every page and sub-page of the window, saved into
// build/screenshots for a person to look at: at 100 % here, at 200 % and
// with a large font when CTest runs this again with QT_SCALE_FACTOR or
// LUMAFOLD_TEST_FONT_POINTS set (LUMAFOLD_SCREENSHOT_NAME names the run).
class Screenshots : public TWindowTest
{
protected:
    QString Save(const QPixmap &picture, const QString &name)
    {
        QString run = qEnvironmentVariable("LUMAFOLD_SCREENSHOT_NAME");
        if (run.isEmpty())
            run = QStringLiteral("100");
        QDir dir(QStringLiteral(LUMAFOLD_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        const QString file = dir.filePath(run + u'-' + name + QStringLiteral(".png"));
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
        return file;
    }
};

TEST_F(Screenshots, EveryPage)
{
    // A few rows in the file list, so the Files page shows one.
    Document().InsertFiles(0, {Path(QStringLiteral("Beach at dawn.jpg")), Path(QStringLiteral("Harbour.jpg")),
                               Path(QStringLiteral("Lighthouse in fog.mov"))});
    Document().SetModified(false);
    struct TShot
    {
        int Page;
        QTabWidget *Tabs;
        const char *Name;
    };
    const std::vector<TShot> shots = {
        {TMainForm::FilesPageIndex, nullptr, "files"},
        {TMainForm::ImagesPageIndex, Window->ImagesPageControl, "images"},
        {TMainForm::ThumbsPageIndex, Window->ThumbsPageControl, "thumbnails"},
        {TMainForm::GalleryPageIndex, Window->GalleryPageControl, "gallery"},
        {TMainForm::OutputPageIndex, Window->OutputPageControl, "output"},
        {TMainForm::BuildPageIndex, nullptr, "build"},
    };
    int saved = 0;
    for (const TShot &shot : shots) {
        Window->ShowPage(shot.Page);
        const int tabs = shot.Tabs ? shot.Tabs->count() : 1;
        for (int t = 0; t < tabs; ++t) {
            if (shot.Tabs)
                shot.Tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            QString name = QString::number(shot.Page) + u'-' + QLatin1String(shot.Name);
            if (shot.Tabs)
                name += u'-' + QString::number(t);
            Save(Window->grab(), name);
            ++saved;
        }
    }
    // The navigation tab's second tab, too.
    Window->ShowPage(TMainForm::GalleryPageIndex);
    Window->GalleryPageControl->setCurrentIndex(1);
    if (auto *nav = Window->findChild<QTabWidget *>(QStringLiteral("NavigationPageControl"))) {
        nav->setCurrentIndex(1);
        QCoreApplication::processEvents();
        Save(Window->grab(), QStringLiteral("3-gallery-1b"));
    }
    TAboutBox about(Window.get());
    about.show();
    QCoreApplication::processEvents();
    Save(about.grab(), QStringLiteral("about"));
    EXPECT_EQ(saved, 12);
}
