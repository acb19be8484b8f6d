/*
 * Drives the Files page of a real main window through TWindowTest: files are written to disk with
 * the helpers of FilesTestUtils.h or MakeMovie, inserted into the document, and a row is selected.
 * Each test then waits until the preview is no longer busy before it reads the picture, the scale,
 * the caption and the seven-row information table. FilesPreview covers photos: reduced reads,
 * orientation, rotate and flip, repeated or rapid selection, unreadable files and the preview
 * switch. MoviePreview adds a sample movie made in SetUp and checks the frame settings, the frame
 * file written for the thumbnail preview, and when that file is removed.
 */
#include "FilesTestUtils.h"
#include "MediaSamples.h"
#include "WindowTest.h"

#include "app/UserSettings.h"
#include "app/files/FilesPage.h"
#include "app/previews/PreviewImage.h"
#include "controls/PictureButton.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <vips/vips8>

// The preview of the selected file, its information, rotate and flip, and a
// movie's thumbnail settings, over the real window.
class FilesPreview : public TWindowTest
{
protected:
    // Page is the window's Files page and Preview its image control, which reports Busy until a
    // load has ended.
    TFilesPage *Page() const { return FilesPage(); }
    TPreviewImage *Preview() const { return Page()->PreviewImage; }

    // Adds the files and selects row, waiting for its preview.
    void AddAndSelect(const QStringList &files, int row)
    {
        // Inserting at FileCount keeps the rows already listed, so the row a caller passes counts
        // from the first file ever added.
        Document().InsertFiles(Document().FileCount(), files);
        Page()->SelectRow(row);
        // An ASSERT in a void helper ends only this helper on failure; the calling test carries on
        // after it.
        ASSERT_TRUE(WaitForPreview(Page()));
    }

    // The preview check box's text is also the caption that names the current turn and flip, e.g.
    // "Preview (Rotated 90°)".
    QString Caption() const { return Page()->PreviewImageCheck->text(); }
};

// Worked example: a 4000 x 3000 JPEG read at scale 8 gives 4000/8 = 500 by 3000/8 = 375, still
// larger than the 250 x 200 view, while the information rows keep the file's own 4000 and 3000
// pixels.
TEST_F(FilesPreview, ALargeJpegIsReadAtAnEighthAndListedAtFullSize)
{
    const QString photo = Path(QStringLiteral("large.jpg"));
    MakeJpeg(photo, 4000, 3000, 72);
    // The view of the example: 250 x 200.
    Preview()->setFixedSize(250, 200);
    // Lets the fixed size reach the widget before the load starts, so the read is sized against
    // 250 x 200.
    QCoreApplication::processEvents();
    AddAndSelect({photo}, 0);
    EXPECT_EQ(Preview()->Scale(), 8);
    EXPECT_EQ(Preview()->Picture().size(), QSize(500, 375));
    // Rows in order: native path, format, size in KB to one decimal (a 1536-byte file reads "1.5
    // KB"), width, height, resolution and colour depth.
    const QStringList expected = {
        QDir::toNativeSeparators(photo),
        QStringLiteral("JPEG"),
        QString::asprintf("%.1f KB", double(QFileInfo(photo).size()) / 1024.0),
        QStringLiteral("4000 pixels"),
        QStringLiteral("3000 pixels"),
        QStringLiteral("72 dpi"),
        QStringLiteral("24 bit (16777216 colors)"),
    };
    EXPECT_EQ(InfoValues(Page()->ImageInfo), expected);
    EXPECT_TRUE(Page()->ImageInfoGroupBox->isVisibleTo(Window.get()));
    // A photo shows the image information group, and the movie frame settings stay hidden.
    EXPECT_FALSE(Page()->FrameGroupBox->isVisibleTo(Window.get()));
}

TEST_F(FilesPreview, TheExifOrientationTurnsThePreviewExactlyWhenTheBuildTurnsThePicture)
{
    // Stored 400 x 200, to be shown a quarter turn clockwise (orientation 6).
    const QString photo = Path(QStringLiteral("turned.jpg"));
    // copy() gives the image its own metadata, so the orientation set next belongs to it and is
    // written with the file.
    vips::VImage stored = vips::VImage::black(400, 200, vips::VImage::option()->set("bands", 3)).copy();
    stored.set("orientation", 6);
    stored.write_to_file(QFile::encodeName(photo).constData());

    // With AutoOrient "0" the stored 400 x 200 is kept: the picture is wider than tall and the
    // width row reads 400.
    Document().SetValue(QStringLiteral("AutoOrient"), QStringLiteral("0"));
    AddAndSelect({photo}, 0);
    EXPECT_EQ(Preview()->FullSize(), QSize(400, 200));
    EXPECT_GT(Preview()->Picture().width(), Preview()->Picture().height());
    EXPECT_EQ(InfoValues(Page()->ImageInfo)[3], QStringLiteral("400 pixels"));

    // Changing the setting alone, without selecting the row again, is expected to reload;
    // orientation 6 swaps the sides to 200 x 400, so the width row now reads 200.
    Document().SetValue(QStringLiteral("AutoOrient"), QStringLiteral("-1"));
    ASSERT_TRUE(WaitUntil([&] { return Preview()->FullSize() == QSize(200, 400); }));
    EXPECT_LT(Preview()->Picture().width(), Preview()->Picture().height());
    EXPECT_EQ(InfoValues(Page()->ImageInfo)[3], QStringLiteral("200 pixels"));
}

TEST_F(FilesPreview, AViewThatGrowsReadsThePictureAgainAtItsNewSize)
{
    const QString photo = Path(QStringLiteral("large.jpg"));
    MakeJpeg(photo, 4000, 3000);
    // Read while the view is still small, as before the window is laid out.
    Preview()->setFixedSize(100, 30);
    QCoreApplication::processEvents();
    AddAndSelect({photo}, 0);
    // At 100 x 30 the expected picture is 80 x 60, a fiftieth of 4000 x 3000.
    EXPECT_EQ(Preview()->Picture().size(), QSize(80, 60));
    Preview()->setFixedSize(250, 200);
    // Growing the view starts a new read; the wait ends once the picture is wider than the 80 it
    // had before.
    ASSERT_TRUE(WaitUntil([&] { return Preview()->Picture().width() > 80; }));
    // The same 500 x 375 as the eighth read in the first test, while the width row still reports
    // the full 4000.
    EXPECT_EQ(Preview()->Picture().size(), QSize(500, 375));
    EXPECT_EQ(InfoValues(Page()->ImageInfo)[3], QStringLiteral("4000 pixels"));
    // Smaller again, the picture in hand is shrunk to fit, not read again.
    QSignalSpy loads(Preview(), &TPreviewImage::loaded);
    // 120 x 90 still fits inside 500 x 375, so the test expects no new load: Busy stays false and
    // loaded is not emitted.
    Preview()->setFixedSize(120, 90);
    EXPECT_FALSE(Preview()->Busy());
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(FilesPreview, FourTurnsToTheLeftComeBackToThePlainCaption)
{
    const QString photo = Path(QStringLiteral("wide.jpg"));
    MakeJpeg(photo, 80, 40);
    AddAndSelect({photo}, 0);
    EXPECT_EQ(Caption(), QStringLiteral("Preview"));
    // Marking the project built and unmodified first lets the end of the loop prove that a turn
    // clears both flags.
    Document().SetBuilt(true, true);
    Document().SetModified(false);

    // After the fourth turn Rotate is 360, which the caption shows as the plain "Preview".
    const char *const captions[] = {"Preview (Rotated 90\u00B0)", "Preview (Rotated 180\u00B0)",
                                    "Preview (Rotated 270\u00B0)", "Preview"};
    for (int click = 0; click < 4; ++click) {
        Page()->RotateLeftButton->click();
        ASSERT_TRUE(WaitForPreview(Page()));
        // Each left turn adds 90, giving 90, 180, 270 and 360; Rotate is not brought back to 0 at
        // a full turn.
        EXPECT_EQ(Document().File(0).Rotate, 90 * (click + 1));
        EXPECT_EQ(Caption(), QString::fromUtf8(captions[click]));
        // The first and third turns (click 0 and 2) swap the 80 x 40 picture to 40 x 80, and the
        // width row to 40.
        EXPECT_EQ(Preview()->Picture().size(), click % 2 == 0 ? QSize(40, 80) : QSize(80, 40));
        EXPECT_EQ(InfoValues(Page()->ImageInfo)[3],
                  click % 2 == 0 ? QStringLiteral("40 pixels") : QStringLiteral("80 pixels"));
    }
    // The turn is the user's to keep and the output images must follow it.
    EXPECT_TRUE(Document().Modified());
    EXPECT_FALSE(Document().ImagesBuilt());

    Page()->FlipHorizontalButton->click();
    // With a flip set, the angle is written out even at a full turn: Rotate is 360 here, yet the
    // caption reads 0°.
    EXPECT_EQ(Caption(), QString::fromUtf8("Preview (Rotated 0\u00B0, Flip Horizontal)"));
    // The second horizontal click clears that flip again, which leaves only the vertical one.
    Page()->FlipHorizontalButton->click();
    Page()->FlipVerticalButton->click();
    // Each right turn subtracts 90: from 360 to 270, then 180, 90, 0 and -90, with no wrap below
    // zero.
    Page()->RotateRight->click();
    EXPECT_EQ(Document().File(0).Rotate, 270);
    Page()->RotateRight->click();
    Page()->RotateRight->click();
    Page()->RotateRight->click();
    Page()->RotateRight->click();
    EXPECT_EQ(Document().File(0).Rotate, -90);
    // The caption keeps the sign of a negative angle.
    EXPECT_EQ(Caption(), QString::fromUtf8("Preview (Rotated -90\u00B0, Flip Vertical)"));
    ASSERT_TRUE(WaitForPreview(Page()));

    // With several rows selected the buttons do nothing.
    Document().InsertFiles(1, {photo});
    // With both rows selected, the click must leave both entries' Rotate as they were, and the
    // caption drops the turn.
    Page()->FilesListBox->selectAll();
    Page()->RotateLeftButton->click();
    EXPECT_EQ(Document().File(0).Rotate, -90);
    EXPECT_EQ(Document().File(1).Rotate, 0);
    EXPECT_EQ(Caption(), QStringLiteral("Preview"));
}

TEST_F(FilesPreview, TheSamePhotoWithTheSameTurnIsNotReadAgain)
{
    const QString photo = Path(QStringLiteral("same.jpg"));
    MakeJpeg(photo, 60, 40);
    AddAndSelect({photo}, 0);
    // The spy is made after the first load, so it counts only loads started by the repeated click.
    QSignalSpy loads(Preview(), &TPreviewImage::loaded);
    // Clicking the list again on the same row with the same turn is expected to start nothing.
    Page()->FilesListBoxClick();
    EXPECT_FALSE(Preview()->Busy());
    // The short wait gives a queued load time to emit loaded before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(FilesPreview, QuickSelectionChangesEndOnTheFileSelectedLast)
{
    QStringList photos;
    for (int i = 0; i < 6; ++i) {
        photos << Path(QStringLiteral("quick%1.jpg").arg(i));
        // Widths 1200, 1300, ... 1700 tell the files apart through the width row: row 2 is 1400.
        MakeJpeg(photos.last(), 1200 + 100 * i, 900);
    }
    Document().InsertFiles(0, photos);
    // Eighteen selections in a row, none of them awaited, leave several loads started or queued
    // before the final choice.
    for (int round = 0; round < 3; ++round) {
        for (int row = 0; row < photos.size(); ++row)
            Page()->SelectRow(row);
    }
    Page()->SelectRow(2);
    ASSERT_TRUE(WaitForPreview(Page()));
    // The extra wait lets any late result for an earlier row arrive; the preview and its
    // information must still name row 2.
    QTest::qWait(100);
    EXPECT_EQ(Preview()->FileName(), photos[2]);
    EXPECT_EQ(InfoValues(Page()->ImageInfo)[0], QDir::toNativeSeparators(photos[2]));
    EXPECT_EQ(InfoValues(Page()->ImageInfo)[3], QStringLiteral("1400 pixels"));
}

TEST_F(FilesPreview, AFileThatCannotBeReadLeavesThePreviewEmptyWithoutABox)
{
    const QString photo = Path(QStringLiteral("good.jpg"));
    MakeJpeg(photo, 64, 48);
    // junk.jpg holds text and gone.jpg is never written, so the two failures are a bad file and a
    // missing one.
    const QString junk = Path(QStringLiteral("junk.jpg"));
    MakeJunk(junk);
    const QString gone = Path(QStringLiteral("gone.jpg"));
    AddAndSelect({photo, junk, gone}, 0);
    ASSERT_FALSE(Preview()->Picture().isNull());

    for (const QString &file : {gone, junk}) {
        SCOPED_TRACE(file.toStdString());
        // gone is the last row and junk the one before it, counted from the end of the project's
        // list.
        Page()->SelectRow(int(Document().Project().FilesList.size()) - (file == gone ? 1 : 2));
        ASSERT_TRUE(WaitForPreview(Page()));
        EXPECT_TRUE(Preview()->Picture().isNull());
        // The reason in the picture's place, naming the file.
        EXPECT_TRUE(Preview()->ErrorText().contains(QDir::toNativeSeparators(file)));
        // Nothing of the photo shown before stays in the list.
        QStringList expected(7, QString());
        expected[0] = QDir::toNativeSeparators(file);
        EXPECT_EQ(InfoValues(Page()->ImageInfo), expected);
        // Going back to the good photo between the failures shows that a later good load clears
        // the error.
        Page()->SelectRow(0);
        ASSERT_TRUE(WaitForPreview(Page()));
    }
    EXPECT_TRUE(Preview()->ErrorText().isEmpty());
    EXPECT_EQ(InfoValues(Page()->ImageInfo)[3], QStringLiteral("64 pixels"));
    // Failed reads are reported through the preview's error text, not through a message box.
    EXPECT_TRUE(Dialogs->Boxes.empty());

    // Back again, the vanished file is read again: it may be back.
    MakeJpeg(gone, 30, 20);
    Page()->SelectRow(2);
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_EQ(Preview()->Picture().size(), QSize(30, 20));
}

TEST_F(FilesPreview, NoSelectionEmptiesThePreviewAndTheInformation)
{
    const QString photo = Path(QStringLiteral("a.jpg"));
    MakeJpeg(photo, 64, 48);
    AddAndSelect({photo}, 0);
    // Row -1 clears the selection; the checks run at once, without waiting, so the clearing is
    // expected to be immediate.
    Page()->SelectRow(-1);
    EXPECT_TRUE(Preview()->Picture().isNull());
    EXPECT_EQ(InfoValues(Page()->ImageInfo), QStringList(7, QString()));
}

TEST_F(FilesPreview, PreviewOffLoadsNothingUntilTurnedOnAgain)
{
    const QString a = Path(QStringLiteral("a.jpg")), b = Path(QStringLiteral("b.jpg"));
    MakeJpeg(a, 64, 48);
    MakeJpeg(b, 32, 24);
    AddAndSelect({a, b}, 0);
    // With the preview check off, a new selection is not loaded: FileName keeps a and nothing is
    // busy.
    Page()->PreviewImageCheck->setChecked(false);
    Page()->SelectRow(1);
    EXPECT_FALSE(Preview()->Busy());
    EXPECT_EQ(Preview()->FileName(), a);
    // Turning the check back on loads the row that was selected in the meantime.
    Page()->PreviewImageCheck->setChecked(true);
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_EQ(Preview()->FileName(), b);
}

// Fixture for movie entries; it needs a sample movie, so each of its tests is skipped where
// MakeMovie fails.
class MoviePreview : public FilesPreview
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the window and Path are ready before the movie's name is
        // made.
        FilesPreview::SetUp();
        fMovie = Path(QStringLiteral("clip.mp4"));
        if (!MakeMovie(fMovie, 64, 48))
            GTEST_SKIP() << "ffmpeg cannot make a sample movie";
    }

    // The file in which the page writes the chosen movie frame for the thumbnail preview; the
    // window's instance files give its name.
    QString FrameFile() const { return Window->InstanceFiles().MoviePreviewFile(); }

    QString fMovie;
};

TEST_F(MoviePreview, AMovieShowsItsSettingsAndItsFrame)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakeJpeg(photo, 40, 30);
    // The spy is made before the selection, so the frame written by the first load is counted.
    QSignalSpy written(Page(), &TFilesPage::moviePreviewChanged);
    AddAndSelect({photo, fMovie}, 1);
    EXPECT_TRUE(Page()->FrameGroupBox->isVisibleTo(Window.get()));
    EXPECT_FALSE(Page()->ImageInfoGroupBox->isVisibleTo(Window.get()));
    // The turn and flip buttons are disabled for a movie.
    EXPECT_FALSE(Page()->RotateLeftButton->isEnabled());
    EXPECT_FALSE(Page()->FlipVerticalButton->isEnabled());
    EXPECT_TRUE(Page()->FirstFrameRadio->isChecked());
    EXPECT_FALSE(Page()->FrameNo->isEnabled());
    // 64 x 48, the size the movie was made at.
    EXPECT_EQ(Preview()->Picture().size(), QSize(64, 48));
    // The same frame waits for the thumbnail preview.
    EXPECT_GE(written.count(), 1);
    // The frame file is read back with vips to show that it holds the same 64 x 48 frame.
    const vips::VImage frame = vips::VImage::new_from_file(FrameFile().toUtf8().constData());
    EXPECT_EQ(frame.width(), 64);
    EXPECT_EQ(frame.height(), 48);

    // The choices write the entry; they are the user's to keep.
    Document().SetBuilt(true, true);
    Document().SetModified(false);
    // Each frame choice writes the entry's SecondSettings, marks the project modified and clears
    // the built state, as a turn does for a photo.
    Page()->MiddleFrameRadio->click();
    EXPECT_EQ(Document().File(1).SecondSettings, ssMid);
    EXPECT_TRUE(Document().Modified());
    EXPECT_FALSE(Document().ImagesBuilt());
    ASSERT_TRUE(WaitForPreview(Page()));
    Page()->CustomSecondRadio->click();
    EXPECT_TRUE(Page()->FrameNo->isEnabled());
    // Setting the frame number stores Second together with ssCustom.
    Page()->FrameNo->setValue(1);
    EXPECT_EQ(Document().File(1).SecondSettings, ssCustom);
    EXPECT_EQ(Document().File(1).Second, 1);
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_FALSE(Preview()->Picture().isNull());

    // Back on the photo: its information, its turn buttons.
    Page()->SelectRow(0);
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_TRUE(Page()->ImageInfoGroupBox->isVisibleTo(Window.get()));
    EXPECT_TRUE(Page()->RotateLeftButton->isEnabled());
    // And the movie shows what was chosen for it.
    Page()->SelectRow(1);
    EXPECT_TRUE(Page()->CustomSecondRadio->isChecked());
    EXPECT_EQ(Page()->FrameNo->value(), 1);
    EXPECT_TRUE(Dialogs->Boxes.empty());
}

TEST_F(MoviePreview, ApplyToAllMediaFilesLeavesPhotosAlone)
{
    // other.MKV is never written, yet the test expects it to take the setting, so apply-to-all
    // goes by the list entry and not by reading the file.
    const QString other = Path(QStringLiteral("other.MKV"));
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakeJpeg(photo, 40, 30);
    AddAndSelect({fMovie, photo, other}, 0);
    Page()->LastFrameRadio->click();
    ASSERT_TRUE(WaitForPreview(Page()));
    Page()->ApplyToAllMediaButton->click();
    // Row 1 is the photo, which keeps ssFirst.
    EXPECT_EQ(Document().File(0).SecondSettings, ssLast);
    EXPECT_EQ(Document().File(1).SecondSettings, ssFirst);
    EXPECT_EQ(Document().File(2).SecondSettings, ssLast);
}

TEST_F(MoviePreview, AMovieThatCannotBeOpenedShowsWhyAndLeavesNoFrame)
{
    const QString broken = Path(QStringLiteral("broken.mov"));
    MakeJunk(broken);
    AddAndSelect({fMovie, broken}, 0);
    // A frame of the good movie exists before the broken one is selected.
    ASSERT_TRUE(QFileInfo::exists(FrameFile()));
    Page()->SelectRow(1);
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_TRUE(Page()->FrameGroupBox->isVisibleTo(Window.get()));
    EXPECT_TRUE(Preview()->Picture().isNull());
    EXPECT_TRUE(Preview()->ErrorText().contains(QDir::toNativeSeparators(broken)));
    // No frame of the other movie is left for the thumbnail preview.
    EXPECT_FALSE(QFileInfo::exists(FrameFile()));
    EXPECT_TRUE(Dialogs->Boxes.empty());
}

TEST_F(MoviePreview, WithThePreviewButtonUpNoFrameIsRead)
{
    AddAndSelect({fMovie}, 0);
    ASSERT_TRUE(QFileInfo::exists(FrameFile()));
    QSignalSpy written(Page(), &TFilesPage::moviePreviewChanged);
    // The preview media button is a toggle, and one click raises it.
    Page()->PreviewMediaButton->click();
    EXPECT_FALSE(Page()->PreviewMediaButton->isChecked());
    Page()->MiddleFrameRadio->click();
    EXPECT_EQ(Document().File(0).SecondSettings, ssMid);
    // The settings change still emits moviePreviewChanged, but with the button up the frame file
    // is removed rather than written.
    EXPECT_TRUE(written.wait(10000));
    EXPECT_FALSE(QFileInfo::exists(FrameFile()));
    EXPECT_FALSE(Preview()->Busy());
    // Pressing the button again reads the frame and writes the file back.
    Page()->PreviewMediaButton->click();
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_TRUE(QFileInfo::exists(FrameFile()));
}
