/*
 * Saves pictures of the main window's pages, tab by tab, and of its dialogs, so a person can
 * compare them across the scale and font runs. Each test fills the document with plain file names,
 * sample pictures copied from the source tree or a project whose settings come from an Assign
 * string. It then shows pages, waits until the thumbnail or files preview has finished drawing and
 * grabs the window. Save names each picture by run, page and tab. Dialogs are pictured from the
 * scripted dialogs' OnModal and OnBox hooks, which run while the program waits on that dialog.
 */
#include "BindingSupport.h"

#include "FilesTestUtils.h"
#include "MediaSamples.h"
#include "app/commands/BuildRunner.h"
#include "app/dialogs/AboutBox.h"
#include "app/editor/EditDescriptionForm.h"
#include "app/editor/RichTextDocument.h"
#include "app/files/FilesPage.h"
#include "app/previews/WatermarkPreview.h"
#include "html/RtfReader.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

// Pictures of every page and sub-page of the window, saved into
// build/screenshots for a person to look at: at 100 % here, at 200 % and
// with a large font when CTest runs this again with QT_SCALE_FACTOR or
// LUMAFOLD_TEST_FONT_POINTS set (LUMAFOLD_SCREENSHOT_NAME names the run).
class Screenshots : public TWindowTest
{
protected:
    // Writes <run>-<name>.png into the screenshot folder: run "200" and name "2-images-0" give
    // "200-2-images-0.png". A failed write fails the test, but the path is returned either way.
    QString Save(const QPixmap &picture, const QString &name)
    {
        QString run = qEnvironmentVariable("LUMAFOLD_SCREENSHOT_NAME");
        if (run.isEmpty())
            run = QStringLiteral("100");
        QDir dir(QStringLiteral(LUMAFOLD_SCREENSHOT_DIR));
        // Creates the screenshot folder itself when it is missing.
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
    // Cleared so that the pictured title carries no unsaved-changes star.
    Document().SetModified(false);
    // The mouse well away from the window, so no button shows it hovering.
    QCursor::setPos(Window->screen()->geometry().bottomRight());
    QTest::mouseMove(Window.get(), QPoint(Window->width() - 1, Window->height() - 1));
    struct TShot
    {
        // Page index passed to ShowPage.
        int Page;
        // Tab widget whose tabs are each pictured; null means one picture of the page.
        QTabWidget *Tabs;
        const char *Name;
    };
    const std::vector<TShot> shots = {
        {TMainForm::FilesPageIndex, nullptr, "files"},
        {TMainForm::ImagesPageIndex, Tabs("ImagesPageControl"), "images"},
        {TMainForm::ThumbsPageIndex, Tabs("ThumbsPageControl"), "thumbnails"},
        {TMainForm::GalleryPageIndex, Tabs("GalleryPageControl"), "gallery"},
        {TMainForm::OutputPageIndex, nullptr, "output"},
        {TMainForm::BuildPageIndex, nullptr, "build"},
    };
    // Counts the pictures: 2 sizes × (3 untabbed pages + the tabs of the three tab widgets) must
    // make 24, so those widgets hold nine tabs between them.
    int saved = 0;
    // At the smallest size, and large, as on a desktop monitor.
    for (const QSize size : {Window->minimumSize(), QSize(1600, 1000)}) {
        Window->resize(size);
        // Only the large size gets a suffix, e.g. "...-images-0-large".
        const QString suffix = size == Window->minimumSize() ? QString() : QStringLiteral("-large");
        for (const TShot &shot : shots) {
            Window->ShowPage(shot.Page);
            const int tabs = shot.Tabs ? shot.Tabs->count() : 1;
            for (int t = 0; t < tabs; ++t) {
                if (shot.Tabs)
                    shot.Tabs->setCurrentIndex(t);
                // The thumbnail preview draws the sample picture first.
                QSignalSpy drawn(&Window->ThumbnailPreview(), &TThumbnailPreview::shown);
                // Loops because another drawing may start as one ends; each wait allows 60
                // seconds.
                while (Window->ThumbnailPreview().Busy())
                    ASSERT_TRUE(drawn.wait(60000));
                // Lets pending paints run so that the grab shows the current state.
                QCoreApplication::processEvents();
                // The page index, the name and, for tabbed pages, the tab index, e.g.
                // "<page>-gallery-2".
                QString name = QString::number(shot.Page) + u'-' + QLatin1String(shot.Name);
                if (shot.Tabs)
                    name += u'-' + QString::number(t);
                Save(Window->grab(), name + suffix);
                ++saved;
            }
        }
    }
    // Back to the smallest size for the extra picture.
    Window->resize(Window->minimumSize());
    // The navigation tab's second tab, too.
    Window->ShowPage(TMainForm::GalleryPageIndex);
    Tabs("GalleryPageControl")->setCurrentIndex(1);
    // The picture is taken only when the navigation tab widget exists.
    if (auto *nav = Window->findChild<QTabWidget *>(QStringLiteral("NavigationPageControl"))) {
        nav->setCurrentIndex(1);
        QCoreApplication::processEvents();
        Save(Window->grab(), QStringLiteral("3-gallery-1b"));
    }
    TAboutBox about(Window.get());
    about.show();
    QCoreApplication::processEvents();
    Save(about.grab(), QStringLiteral("about"));
    // The extra gallery picture and the about box are not counted; only the loop's pictures are.
    EXPECT_EQ(saved, 24);
}

TEST_F(Screenshots, DuringABuild)
{
    // Folder the built gallery is written to.
    const QString target = Path(QStringLiteral("gallery"));
    QDir().mkpath(target);
    QStringList photos;
    for (int i = 1; i <= 3; ++i) {
        photos << Path(QStringLiteral("photo%1.jpg").arg(i));
        // Real 64×48 pictures, so the build has images to process.
        MakePicture(photos.last(), 64, 48);
    }
    Document().InsertFiles(0, photos);
    Document().SetValue(QStringLiteral("TargetDir"), target);
    Document().SetValue(QStringLiteral("ShowWhenReady"), QStringLiteral("0"));
    // Saved so that the build works on a named project.
    Document().SaveAs(Path(QStringLiteral("album.lfp")));
    QSignalSpy finished(&Window->Builder(), &TBuildRunner::finished);
    // The first build makes the images that the second build then finds already in place.
    Action("Images1")->trigger();
    ASSERT_TRUE(finished.wait(120000));

    // Asked about the second existing image, the build waits: the window
    // shows it at work.
    Document().SetValue(QStringLiteral("OverwriteImages"), QStringLiteral("1"));
    QCursor::setPos(Window->screen()->geometry().bottomRight());
    int asked = 0;
    // OnBox runs while a box is up, so the second file question is the moment the window is
    // grabbed mid-build.
    Dialogs->OnBox = [&](const TScriptedDialogs::TBox &box) {
        if (box.Text.startsWith(QStringLiteral("File ")) && ++asked == 2) {
            QCoreApplication::processEvents();
            Save(Window->grab(), QStringLiteral("5-build-running"));
        }
    };
    // Yes answers the first file question and YesToAll the second, after which no more questions
    // come.
    Dialogs->Answers = {TMessageButton::Yes, TMessageButton::YesToAll};
    Action("Gallery1")->trigger();
    ASSERT_TRUE(finished.wait(120000));
    // Exactly two file questions, so the mid-build picture was taken.
    EXPECT_EQ(asked, 2);
    Save(Window->grab(), QStringLiteral("5-build-done"));
}

namespace {

// A sample picture of the source tree, copied into the test's folder.
QString Sample(const QString &folder, const char *name)
{
    // QFile::copy does not overwrite, so an existing target stays; its path is returned either
    // way.
    const QString target = QDir(folder).filePath(QLatin1String(name));
    QFile::copy(QDir(QStringLiteral(LUMAFOLD_SOURCE_DIR)).filePath(QStringLiteral("sample/") + QLatin1String(name)),
                target);
    return target;
}

} // namespace

TEST_F(Screenshots, EveryPageWithAProjectBound)
{
    // An empty name gives the test's own folder.
    const QString folder = Path(QString());
    const QStringList files = {Sample(folder, "portrait.jpg"), Sample(folder, "mandelbrot.jpg"),
                               Sample(folder, "cells.png")};
    TProject p;
    p.FilesList = {TFileInfo(files[0]), TFileInfo(files[1]), TFileInfo(files[2])};
    // Settings are name=value pairs separated by semicolons.
    Assign(p, QStringLiteral("ResizeImages=-1;ImageWidth=1024;ImageHeight=768;AddWatermark=-1;WMPosition=7;"
                             "WMText=© Lumafold;WMTransparent=-1;WMTransparentLevel=30;WMFontName=Verdana;"
                             "WMFontStyle=12;WMFontColor=#FFCC00;imSlideShow=-1;imTransition=3;imEmbedMediaPlayer=-1;"
                             "imEmbedWMP=0;imTextLinks=0;thTextLinks=0;thInternalImages=-1;ThumbWidth=180;"
                             "ThumbHeight=160;thImageFrames=-1;ImageFrameFile=mask2.jpg;BackColor=#F4EFE6;"
                             "TextColor=#3A2F28;LinkColor=#8A3B12;HoverColor=#C2571A;TableAutoWidth=0;"
                             "PercentsRadio=-1;PixelsRadio=0;TableHeaderBackColor=#D9C7A7;TableAlignment=7;"
                             "AddPageHeader=-1;PageHeader=<h1>Summer</h1>;iUseServerPath=-1;"
                             "iServerPath=https://example.org/img/;DocTitle=Summer by the sea;"
                             "TopTitle=Summer by the sea;OverwriteImages=1"));
    // Reset replaces the whole project, and WriteProjectToControls then shows its settings in the
    // window's controls.
    Document().Reset(p);
    Window->WriteProjectToControls();
    // Cleared after the controls were filled, so the pictures show an unmodified project.
    Document().SetModified(false);
    // The second sample is selected, so the previews draw it.
    FilesPage()->SelectRow(1);
    QCursor::setPos(Window->screen()->geometry().bottomRight());
    const std::vector<std::pair<int, QTabWidget *>> pages = {
        {TMainForm::ImagesPageIndex, Tabs("ImagesPageControl")},
        {TMainForm::ThumbsPageIndex, Tabs("ThumbsPageControl")},
        {TMainForm::GalleryPageIndex, Tabs("GalleryPageControl")},
        {TMainForm::OutputPageIndex, nullptr},
        {TMainForm::BuildPageIndex, nullptr},
    };
    for (const auto &[page, tabs] : pages) {
        Window->ShowPage(page);
        for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
            if (tabs)
                tabs->setCurrentIndex(t);
            QSignalSpy shown(&Window->ThumbnailPreview(), &TThumbnailPreview::shown);
            while (Window->ThumbnailPreview().Busy())
                ASSERT_TRUE(shown.wait(60000));
            QCoreApplication::processEvents();
            // Named "bound-<page>-<tab>", with tab 0 for untabbed pages.
            Save(Window->grab(), QStringLiteral("bound-%1-%2").arg(page).arg(t));
        }
    }
}

TEST_F(Screenshots, WatermarkPreviewAndMaskWindow)
{
    const QString photo = Sample(Path(QString()), "mandelbrot.jpg");
    TProject p;
    p.FilesList = {TFileInfo(photo)};
    // The watermark in the middle, where the frame leaves the photo whole.
    Assign(p, QStringLiteral("AddWatermark=-1;WMPosition=4;WMText=© Lumafold 2024;WMFontName=DejaVu Sans;"
                             "WMFontSize=20;WMFontStyle=8;WMFontColor=#FFFFFF;WMAddDropShadow=-1;DropShadowSize=3;"
                             "DropShadowX=2;DropShadowY=2;imImageFrames=-1;ImageFrameFile=mask.jpg"));
    Document().Reset(p);
    Window->WriteProjectToControls();
    FilesPage()->SelectRow(0);
    // Each modal dialog is shown, grabbed and hidden inside the hook, and the picture is named
    // after the dialog's object name.
    Dialogs->OnModal = [this](QDialog &dialog) {
        // Maximised on the desktop; a window of a usual size here.
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(720, 520);
        dialog.show();
        QCoreApplication::processEvents();
        Save(dialog.grab(), dialog.objectName() == QLatin1String("PreviewForm") ? QStringLiteral("watermark-preview")
                                                                                : QStringLiteral("masks"));
        dialog.hide();
    };
    // The watermark preview runs in the background; its finished signal is awaited before the mask
    // editor is opened.
    QSignalSpy finished(&Window->Bindings().WatermarkPreview(), &TWatermarkPreview::finished);
    Window->findChild<QPushButton *>(QStringLiteral("PreviewWatermark"))->click();
    ASSERT_TRUE(finished.wait(120000));
    Window->findChild<QPushButton *>(QStringLiteral("FrameEditButton"))->click();
    // The recorded modals, in order: the watermark preview, then the mask editor.
    EXPECT_EQ(Dialogs->Modals, QStringList({QStringLiteral("PreviewForm"), QStringLiteral("MasksForm")}));
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
}

TEST_F(Screenshots, FilesPageAndDescriptionEditor)
{
    const QString photo = QStringLiteral(LUMAFOLD_SOURCE_DIR "/sample/Evening Sky.jpg");
    const QString movie = Path(QStringLiteral("Lighthouse in fog.mp4"));
    // When no movie can be made, the movie picture is skipped.
    const bool haveMovie = MakeMovie(movie, 320, 240);
    Document().InsertFiles(0, {QStringLiteral(LUMAFOLD_SOURCE_DIR "/sample/portrait.jpg"), photo,
                               QStringLiteral(LUMAFOLD_SOURCE_DIR "/sample/cells.png"), movie});
    // A copy of entry 1 is changed and then written back with SetFile.
    TFileInfo entry = Document().File(1);
    entry.Description = QStringLiteral("Evening sky over the bay");
    entry.RTFDescription =
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}{\\colortbl ;\\red192\\green0\\blue0;}"
                       "\\pard\\qc\\f0\\fs28\\b Evening Sky\\b0\\par"
                       "\\pard\\fs20 Taken from the harbour wall just after \\i sunset\\i0 , looking west.\\par"
                       "\\pard\\cf1\\ul Printed on request.\\ul0\\cf0\\par}");
    entry.FlipHorz = true;
    entry.Rotate = 0;
    Document().SetFile(1, entry, TChangeReport::None);
    Document().SetModified(false);
    QCursor::setPos(Window->screen()->geometry().bottomRight());
    Window->ShowPage(TMainForm::FilesPageIndex);

    FilesPage()->SelectRow(1);
    // Waits until the preview of the selected photo has drawn before the grab.
    ASSERT_TRUE(WaitForPreview(FilesPage()));
    QCoreApplication::processEvents();
    Save(Window->grab(), QStringLiteral("0-files-photo"));
    Window->resize(1600, 1000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitForPreview(FilesPage()));
    // A short pause after the resize, then another wait, since the resize may start a new preview.
    QTest::qWait(100);
    ASSERT_TRUE(WaitForPreview(FilesPage()));
    QCoreApplication::processEvents();
    Save(Window->grab(), QStringLiteral("0-files-photo-large"));
    Window->resize(Window->minimumSize());
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitForPreview(FilesPage()));

    if (haveMovie) {
        // Row 3 is the movie.
        FilesPage()->SelectRow(3);
        ASSERT_TRUE(WaitForPreview(FilesPage()));
        QCoreApplication::processEvents();
        Save(Window->grab(), QStringLiteral("0-files-movie"));
    }

    FilesPage()->SelectRow(1);
    Dialogs->OnModal = [&](QDialog &dialog) {
        // The description editor is the only modal opened here (checked below), so the cast holds.
        auto &form = static_cast<TEditDescriptionForm &>(dialog);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Editor->setFocus();
        form.Editor->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        Save(form.grab(), QStringLiteral("editor"));
        // Rejecting closes the editor without keeping any change.
        form.reject();
    };
    FilesPage()->RTFEditButton->click();
    EXPECT_EQ(Dialogs->Modals.size(), 1);
}
