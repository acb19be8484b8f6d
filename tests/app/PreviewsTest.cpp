/*
 * Drives the thumbnail preview, the watermark preview, the preview window's layout rule and the
 * frame mask chooser through the main window, using pictures made on disk with libvips. The
 * Previews fixture adds files to the document, selects the first, shows the thumbnails page and
 * waits until the preview is idle before reading the size of the shown picture. Modal windows and
 * message boxes go through a scripted dialogs object. Its OnModal hook runs while a dialog is
 * open, and its Boxes and Modals lists record what was shown. The Masks fixture builds a data
 * folder with two masks before each of its tests.
 */
#include "BindingSupport.h"

#include "MediaSamples.h"
#include "app/UserSettings.h"
#include "app/files/FilesPage.h"
#include "app/previews/MasksForm.h"
#include "app/previews/WatermarkPreview.h"
#include "controls/PictureView.h"
#include "controls/SpinEdit.h"
#include "project/DataDir.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// A picture of the given size in one colour.
void MakeColourPicture(const QString &path, int width, int height, std::vector<double> rgb)
{
    // Starting from a black three-band image lets new_from_image give every pixel the three values
    // in rgb. The cast makes 8-bit samples, and libvips picks the file format from the path's
    // suffix, so "photo.png" is written as PNG.
    vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3))
        .new_from_image(rgb)
        .cast(VIPS_FORMAT_UCHAR)
        .write_to_file(path.toUtf8().constData());
}

// A mask, white at its edges and black in the middle.
void MakeMask(const QString &path)
{
    // The mask is 64 by 48 and starts all at 255. draw_rect paints in place, so the image is
    // copied to memory before drawing.
    vips::VImage white = vips::VImage::black(64, 48).new_from_image({255.0}).cast(VIPS_FORMAT_UCHAR).copy_memory();
    // The black rectangle starts at 16,12 and is 32 by 24, a quarter of each side in from every
    // edge, which leaves a white border 16 wide and 12 high.
    white.draw_rect({0.0}, 16, 12, 32, 24, vips::VImage::option()->set("fill", true));
    white.write_to_file(path.toUtf8().constData());
}

} // namespace

class Previews : public TBindingTest
{
protected:
    // Adds the files and selects the first.
    void AddAndSelect(const QStringList &files)
    {
        // Inserting at row 0 puts these files first in the list, so selecting row 0 selects the
        // first of them.
        Document().InsertFiles(0, files);
        FilesPage()->SelectRow(0);
    }

    void ShowThumbnailsPage()
    {
        Window->ShowPage(TMainForm::ThumbsPageIndex);
        Tabs("ThumbsPageControl")->setCurrentIndex(0);
    }

    // Waits until the preview has nothing left to draw.
    void WaitForThePreview()
    {
        // The spy exists before Busy is checked. Each pass waits up to a minute for a shown signal
        // and fails the test on a timeout. An idle preview returns at once.
        QSignalSpy shown(&Preview(), &TThumbnailPreview::shown);
        while (Preview().Busy())
            ASSERT_TRUE(shown.wait(60000));
    }

    // Reads the size of the picture the view holds now, which is the last preview drawn.
    QSize PreviewSize() const { return Find<TPictureView>("ThumbImageEn")->Picture().size(); }
};

TEST_F(Previews, TheThumbnailPreviewIsAtMost300PixelsSquare)
{
    const QString photo = Path(QStringLiteral("square.jpg"));
    MakePicture(photo, 1000, 1000);
    AddAndSelect({photo});
    Document().SetValue(QStringLiteral("DropShadow"), QStringLiteral("0"));
    // A 1000 by 1000 thumbnail is asked for, yet without a shadow the preview is capped at 300 by
    // 300.
    Document().SetValue(QStringLiteral("ThumbWidth"), QStringLiteral("1000"));
    Document().SetValue(QStringLiteral("ThumbHeight"), QStringLiteral("1000"));
    ShowThumbnailsPage();
    WaitForThePreview();
    EXPECT_EQ(PreviewSize(), QSize(300, 300));
    EXPECT_EQ(Preview().ShownFile(), photo);
    // With the shadow, as the build casts it: larger by its offsets.
    Find<QAbstractButton>("DropShadowCheck")->click();
    WaitForThePreview();
    // With the shadow the width lies strictly between 300 and 400, so the shadow adds something
    // but less than 100 in all.
    EXPECT_GT(PreviewSize().width(), 300);
    EXPECT_LT(PreviewSize().width(), 300 + 2 * 50);
}

TEST_F(Previews, TypingASizeNeverWaitsForThePictureAndOnlyTheLatestIsShown)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakePicture(photo, 800, 600);
    AddAndSelect({photo});
    // With aspect not kept, only the width follows the typed value. Typing 250 for the 800 by 600
    // photo gives 250 by 140, and the height stays at 140.
    Document().SetValue(QStringLiteral("KeepThumbAspect"), QStringLiteral("0"));
    Document().SetValue(QStringLiteral("DropShadow"), QStringLiteral("0"));
    ShowThumbnailsPage();
    WaitForThePreview();
    QSignalSpy shown(&Preview(), &TThumbnailPreview::shown);
    auto *width = Find<TSpinEdit>("ThumbWidthSpinEdit");
    width->setFocus();
    width->selectAll();
    // Each keystroke stores a width and asks for a picture; the first is
    // being drawn on a worker while the others are typed.
    QTest::keyClicks(width, QStringLiteral("250"));
    // Straight after the three keystrokes the first picture is still being drawn and none has been
    // shown, so typing did not block on drawing.
    EXPECT_TRUE(Preview().Busy());
    EXPECT_EQ(shown.size(), 0);
    WaitForThePreview();
    // The pictures the later keystrokes made stale were never shown.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(PreviewSize(), QSize(250, 140));
}

TEST_F(Previews, WithoutASelectionTheSamplePictureIsShown)
{
    ShowThumbnailsPage();
    WaitForThePreview();
    EXPECT_TRUE(Preview().ShownFile().endsWith(QStringLiteral("sample.jpg")));
    EXPECT_FALSE(Find<TPictureView>("ThumbImageEn")->Picture().isNull());
    // Showing the page again with nothing new draws nothing.
    const quint64 requests = Preview().Requests();
    Window->ShowPage(TMainForm::FilesPageIndex);
    ShowThumbnailsPage();
    EXPECT_FALSE(Preview().Busy());
    EXPECT_EQ(Preview().Requests(), requests);
}

TEST_F(Previews, ThePreviewFollowsTheSelectionTheTurnAndTheBackground)
{
    const QString wide = Path(QStringLiteral("wide.png"));
    const QString broken = Path(QStringLiteral("broken.jpg"));
    MakePicture(wide, 400, 200);
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();
    AddAndSelect({wide, broken});
    Document().SetValue(QStringLiteral("DropShadow"), QStringLiteral("0"));
    ShowThumbnailsPage();
    WaitForThePreview();
    // The 400 by 200 picture is shown as 140 by 70 and keeps its 2 to 1 shape. After a 90 degree
    // turn the sides swap to 70 by 140.
    EXPECT_EQ(PreviewSize(), QSize(140, 70));
    // The selected file turned a quarter: the preview turns with it.
    TFileInfo info = Document().File(0);
    info.Rotate = 90;
    // Even with no change report, storing the turned entry makes the preview redraw.
    Document().SetFile(0, info, TChangeReport::None);
    WaitForThePreview();
    EXPECT_EQ(PreviewSize(), QSize(70, 140));
    // A file that cannot be read leaves the preview empty and says why.
    FilesPage()->SelectRow(1);
    WaitForThePreview();
    EXPECT_TRUE(Find<TPictureView>("ThumbImageEn")->Picture().isNull());
    // The error text names the unreadable file with the platform's separators.
    EXPECT_TRUE(Preview().ErrorText().contains(QDir::toNativeSeparators(broken)));
    // The background colour, chosen by clicking the preview.
    Dialogs->Colors = {QColor(0x20, 0x40, 0x60)};
    QTest::mouseClick(Find("ThumbImageEn"), Qt::LeftButton);
    WaitForThePreview();
    EXPECT_EQ(Value("BackColor"), QStringLiteral("#204060"));
    EXPECT_EQ(Find<TPictureView>("ThumbImageEn")->Background(), QColor(0x20, 0x40, 0x60));
}

TEST_F(Previews, AMoviesPreviewIsItsChosenFrame)
{
    const QString movie = Path(QStringLiteral("clip.mov"));
    // Where no movie can be made, the test is skipped rather than failed.
    if (!MakeMovie(movie, 320, 240))
        GTEST_SKIP() << "ffmpeg is not installed";
    AddAndSelect({movie});
    Document().SetValue(QStringLiteral("DropShadow"), QStringLiteral("0"));
    ShowThumbnailsPage();
    WaitForThePreview();
    // 320 by 240 is 4 to 3, so a preview 140 wide is 105 high.
    EXPECT_EQ(PreviewSize(), QSize(140, 105));
    EXPECT_TRUE(Preview().ErrorText().isEmpty());
}

// ------------------------------------------------------- watermark preview

TEST_F(Previews, TheWatermarkPreviewRunsTheWholeImageJobIntoItsFile)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakeColourPicture(photo, 640, 480, {40, 80, 120});
    AddAndSelect({photo});
    TProject p = Document().Project();
    // The 640 by 480 photo is resized to fit 320 by 320 and keeps its shape: the longer side
    // becomes 320 and the other 240, the size the preview window shows.
    Assign(p, QStringLiteral("AddWatermark=-1;WMText=Preview;ResizeImages=-1;ImageWidth=320;ImageHeight=320;"
                             "WMType=0;WMFontName=DejaVu Sans;WMFontSize=20"));
    ShowProject(p);
    FilesPage()->SelectRow(0);
    QSize shownSize;
    // OnModal runs while the preview window is open, so the title, state and picture size are read
    // there, before the window closes.
    Dialogs->OnModal = [&](QDialog &dialog) {
        auto *form = qobject_cast<TPreviewForm *>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Watermark Preview"));
        EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
        shownSize = form->ImageEn->Picture().size();
    };
    QSignalSpy finished(&Window->Bindings().WatermarkPreview(), &TWatermarkPreview::finished);
    Find<QPushButton>("PreviewWatermark")->click();
    // The button stays disabled while the job runs and is enabled again after finished.
    EXPECT_FALSE(Find("PreviewWatermark")->isEnabled());
    ASSERT_TRUE(finished.wait(60000));
    // The first argument of finished is true when the job succeeded.
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(Dialogs->Modals, QStringList({QStringLiteral("PreviewForm")}));
    EXPECT_EQ(shownSize, QSize(320, 240));
    EXPECT_TRUE(QFileInfo::exists(Window->InstanceFiles().WatermarkPreviewFile()));
    EXPECT_TRUE(Find("PreviewWatermark")->isEnabled());
    // The preview never marks the project.
    EXPECT_FALSE(Document().Modified());
}

TEST_F(Previews, AWatermarkPictureThatCannotBeReadIsNamedAndThePreviewStillShows)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakePicture(photo, 200, 100);
    AddAndSelect({photo});
    const QString missing = Path(QStringLiteral("logo.png"));
    TProject p = Document().Project();
    // The watermark picture path names a file that was never made.
    Assign(p, QStringLiteral("AddWatermark=-1;WMType=1;WMImageFile=") + missing);
    ShowProject(p);
    FilesPage()->SelectRow(0);
    QSignalSpy finished(&Window->Bindings().WatermarkPreview(), &TWatermarkPreview::finished);
    Find<QPushButton>("PreviewWatermark")->click();
    ASSERT_TRUE(finished.wait(60000));
    // A missing watermark picture gives one warning naming it, yet the preview window still opens
    // once.
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Warning);
    EXPECT_TRUE(Dialogs->Boxes[0].Text.contains(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(Dialogs->Modals.size(), 1);

    // A selected file that is gone: said, and no window.
    QFile::remove(photo);
    // With the selected file deleted, Start reports an error at once and opens no window. Modals
    // stays at 1 and the button is enabled again straight away.
    Find<QPushButton>("PreviewWatermark")->click();
    EXPECT_EQ(Dialogs->Boxes.back().Kind, TMessageKind::Error);
    EXPECT_EQ(Dialogs->Boxes.back().Text, QStringLiteral("Cannot read ") + QDir::toNativeSeparators(photo) +
                                              QStringLiteral(": the file does not exist."));
    EXPECT_EQ(Dialogs->Modals.size(), 1);
    EXPECT_TRUE(Find("PreviewWatermark")->isEnabled());
}

// The preview needs no window: the project, the dialogs, the instance's
// files, the picture to show and its button are all it takes.
TEST(WatermarkPreviewAlone, PreviewsThePictureItIsGivenAndNamesOneThatIsGone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    MakeColourPicture(photo, 300, 200, {200, 40, 40});
    TProjectDocument document;
    document.SetValue(QStringLiteral("AddWatermark"), QStringLiteral("-1"));
    document.SetValue(QStringLiteral("WMText"), QStringLiteral("Alone"));
    document.SetModified(false);
    TScriptedDialogs dialogs;
    TInstanceFiles files;
    QWidget parent;
    auto *button = new QPushButton(QStringLiteral("Preview"), &parent);
    QString file = photo;
    // The source function is called on each Start and captures file by reference, so assigning
    // file below changes what the next Start previews.
    auto *preview = new TWatermarkPreview(
        {document, dialogs, files},
        [&file] {
            TPreviewSource source;
            source.File = file;
            source.Entry = TFileInfo(file);
            return source;
        },
        button, &parent);
    QSize shown;
    dialogs.OnModal = [&](QDialog &dialog) {
        // The preview window is parented to the widget given to the preview.
        EXPECT_EQ(dialog.parentWidget(), &parent);
        shown = static_cast<TPreviewForm &>(dialog).ImageEn->Picture().size();
    };
    QSignalSpy finished(preview, &TWatermarkPreview::finished);
    preview->Start();
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    // No resize is set, so the 300 by 200 photo is shown at its own size.
    EXPECT_EQ(shown, QSize(300, 200));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(document.Modified());

    // Only the captured path changes here. Start then finds the file missing and reports it
    // without opening a window.
    file = dir.filePath(QStringLiteral("gone.jpg"));
    preview->Start();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, QStringLiteral("Cannot read ") + QDir::toNativeSeparators(file) +
                                         QStringLiteral(": the file does not exist."));
    EXPECT_EQ(dialogs.Modals.size(), 1);
    EXPECT_TRUE(button->isEnabled());
}

TEST(PreviewForm, ThePictureIsCentredWhenSmallerAndFillsTheWidthOrHeightWhenLarger)
{
    // Each case gives a picture size, a client size and the expected rectangle. A smaller picture
    // is centred by integer halving: 1000 minus 401 is 599, halved to 299, and 800 minus 301 is
    // 499, halved to 249. A side larger than the client is clipped to it at offset 0, while the
    // other side keeps its size and stays centred, so 1200 by 300 gives 0,250,1000,300.
    const struct
    {
        QSize Picture, Client;
        QRect View;
    } kCases[] = {
        {{400, 300}, {1000, 800}, {300, 250, 400, 300}}, {{401, 301}, {1000, 800}, {299, 249, 401, 301}},
        {{1200, 300}, {1000, 800}, {0, 250, 1000, 300}}, {{400, 900}, {1000, 800}, {300, 0, 400, 800}},
        {{1000, 800}, {1000, 800}, {0, 0, 1000, 800}},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(TPreviewForm::ViewRect(c.Picture, c.Client), c.View);
}

// ------------------------------------------------------------ frame masks

class Masks : public Previews
{
protected:
    void SetUp() override
    {
        Previews::SetUp();
        // If the base setup failed fatally, the data folder is not built.
        if (HasFatalFailure())
            return;
        // The two masks in data/masks become the chooser's items, listed as edges.png then
        // frame.png. SetDataDir then points the program at this folder.
        QDir().mkpath(Path(QStringLiteral("data/masks")));
        QFile::copy(QDir(QStringLiteral(LUMAFOLD_SOURCE_DIR)).filePath(QStringLiteral("resources/templates.dat")),
                    Path(QStringLiteral("data/templates.dat")));
        MakeMask(Path(QStringLiteral("data/masks/edges.png")));
        MakeMask(Path(QStringLiteral("data/masks/frame.png")));
        SetDataDir(Path(QStringLiteral("data")));
    }

    // Opens the frame chooser; work runs while it is open.
    void EditFrame(const std::function<void(TMasksForm &)> &work)
    {
        // The hook captures work by reference, which holds only while click blocks on the modal
        // chooser. It is cleared afterwards so later dialogs do not run it.
        Dialogs->OnModal = [&](QDialog &dialog) {
            auto *form = qobject_cast<TMasksForm *>(&dialog);
            ASSERT_NE(form, nullptr);
            work(*form);
        };
        Find<QPushButton>("FrameEditButton")->click();
        Dialogs->OnModal = nullptr;
    }
};

TEST_F(Masks, TheChooserListsTheMasksAndShowsTheProjectsChoice)
{
    TProject p = Document().Project();
    // As the checked boxes below show, -1 turns on both invert and rotate.
    Assign(p, QStringLiteral("ImageFrameFile=frame.png;imNegativeMask=-1;imRotateMask=-1;imRotateMaskDeg=270"));
    ShowProject(p);
    EditFrame([](TMasksForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Set Image Mask"));
        QStringList items;
        for (int i = 0; i < form.MasksComboBox->count(); ++i)
            items << form.MasksComboBox->itemText(i);
        EXPECT_EQ(items, QStringList({QStringLiteral("edges.png"), QStringLiteral("frame.png")}));
        EXPECT_EQ(form.MasksComboBox->currentText(), QStringLiteral("frame.png"));
        EXPECT_TRUE(form.CBInvert->isChecked());
        EXPECT_TRUE(form.CBRot->isChecked());
        EXPECT_EQ(form.Degrees->value(), 270);
        EXPECT_FALSE(form.ImageEn->Picture().isNull());
    });
    EXPECT_EQ(Dialogs->Boxes.size(), 0u);
}

TEST_F(Masks, ThePreviewShowsTheMasksGreyOverThePhoto)
{
    const QString photo = Path(QStringLiteral("photo.png"));
    MakeColourPicture(photo, 320, 240, {0, 0, 200});
    AddAndSelect({photo});
    EditFrame([](TMasksForm &form) {
        form.MasksComboBox->setCurrentIndex(0);
        form.CBInvert->setChecked(false);
        const QImage shown = form.ImageEn->Picture();
        // 2,2 lies in the mask's white edge and 160,120 at its black centre. Without inversion the
        // white covers the edge, and the blue photo shows through the centre.
        ASSERT_EQ(shown.size(), QSize(320, 240));
        // White edges cover the photo, the black middle shows it.
        EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(255, 255, 255));
        EXPECT_EQ(QColor(shown.pixel(160, 120)), QColor(0, 0, 200));
        // Inverted: the middle is covered.
        form.CBInvert->setChecked(true);
        const QImage inverted = form.ImageEn->Picture();
        EXPECT_EQ(QColor(inverted.pixel(2, 2)), QColor(0, 0, 200));
        EXPECT_EQ(QColor(inverted.pixel(160, 120)), QColor(255, 255, 255));
    });
}

TEST_F(Masks, SaveStoresTheChoiceAndCloseChangesNothing)
{
    ShowProject(Document().Project());
    EditFrame([](TMasksForm &form) {
        form.MasksComboBox->setCurrentIndex(1);
        form.CBRot->setChecked(true);
        QTest::keyClick(form.Degrees, Qt::Key_Up);
        // Rejecting stores nothing: the frame file stays empty and the document stays unmodified.
        form.reject();
    });
    EXPECT_FALSE(Document().Modified());
    EXPECT_EQ(Value("ImageFrameFile"), QString());

    const quint64 requests = Preview().Requests();
    EditFrame([](TMasksForm &form) {
        form.MasksComboBox->setCurrentIndex(1);
        form.CBRot->setChecked(true);
        form.CBInvert->setChecked(true);
        QTest::keyClick(form.Degrees, Qt::Key_Up);
        // Save stores all four choices, marks the document modified, flags the thumbnails as built
        // and asks the preview for a new picture, which makes Requests grow.
        form.SaveButton->click();
    });
    EXPECT_EQ(Value("ImageFrameFile"), QStringLiteral("frame.png"));
    EXPECT_EQ(Value("imRotateMask"), QStringLiteral("-1"));
    EXPECT_EQ(Value("imNegativeMask"), QStringLiteral("-1"));
    EXPECT_EQ(Value("imRotateMaskDeg"), QStringLiteral("180"));
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(Document().ThumbsBuilt());
    EXPECT_GT(Preview().Requests(), requests);
}

TEST_F(Masks, AMissingFolderOrMaskIsNamedAndTheChooserStaysUsable)
{
    // A mask that is gone when it is chosen, and one that is no picture.
    EditFrame([this](TMasksForm &form) {
        // The file is removed after the list is built, so choosing it finds it gone. The view
        // empties and one box names the path. Choosing edges.png afterwards shows a picture again,
        // so the chooser still works.
        QFile::remove(Path(QStringLiteral("data/masks/frame.png")));
        form.MasksComboBox->setCurrentIndex(1);
        EXPECT_TRUE(form.ImageEn->Picture().isNull());
        form.MasksComboBox->setCurrentIndex(0);
        EXPECT_FALSE(form.ImageEn->Picture().isNull());
    });
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("File ") +
                                          QDir::toNativeSeparators(Path(QStringLiteral("data/masks/frame.png"))) +
                                          QStringLiteral(" not found !"));
    QFile bad(Path(QStringLiteral("data/masks/bad.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    EditFrame([](TMasksForm &form) {
        // bad.png is listed but is not a picture, so choosing it gives a box that starts with the
        // mask's path.
        form.MasksComboBox->setCurrentIndex(form.MasksComboBox->findText(QStringLiteral("bad.png")));
    });
    EXPECT_TRUE(
        Dialogs->Boxes.back().Text.startsWith(QStringLiteral("Cannot read the mask ") +
                                              QDir::toNativeSeparators(Path(QStringLiteral("data/masks/bad.png")))));

    // No masks folder at all: said once, and Save has nothing to store.
    QDir(Path(QStringLiteral("data/masks"))).removeRecursively();
    // The count is taken first so that exactly one more box can be checked for the missing folder.
    const size_t boxes = Dialogs->Boxes.size();
    EditFrame([](TMasksForm &form) {
        EXPECT_EQ(form.MasksComboBox->count(), 0);
        // With no items there is nothing to save, so only Close is usable.
        EXPECT_FALSE(form.SaveButton->isEnabled());
        EXPECT_TRUE(form.CloseButton->isEnabled());
    });
    ASSERT_EQ(Dialogs->Boxes.size(), boxes + 1);
    EXPECT_TRUE(Dialogs->Boxes.back().Text.contains(QDir::toNativeSeparators(Path(QStringLiteral("data/masks")))));
    EXPECT_FALSE(Document().Modified());
}
