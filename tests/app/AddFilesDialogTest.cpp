/*
 * Tests the add-files picture pane, first on its own and then inside Qt's file dialog. The first
 * test drives a pane directly: it shows a generated JPEG and waits for the preview to finish, then
 * checks the picture size and details text, a folder, the preview check box and, if one can be
 * made, a movie. The second test opens the dialog through OpenFileNames. A zero-delay timer
 * inspects the open modal dialog, then rejects it.
 */
#include "FilesTestUtils.h"
#include "MediaSamples.h"

#include "app/dialogs/Dialogs.h"
#include "app/files/FilePreviewPane.h"
#include "app/previews/PreviewImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// The add-files dialog's picture pane, alone and inside Qt's own file
// dialog as the desktop's dialogs make it.
class AddFilesDialog : public ::testing::Test
{
protected:
    // Each test gets its own temporary folder, and files named here go away with it.
    QString Path(const QString &name) const { return QDir(fDir.path()).filePath(name); }

private:
    QTemporaryDir fDir;
};

TEST_F(AddFilesDialog, ThePaneShowsThePictureUnderTheCursor)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakeJpeg(photo, 64, 48);
    TFilePreviewPane pane;
    pane.resize(220, 260);
    pane.show();
    pane.ShowFile(photo);
    // The preview loads without blocking, so the test waits until Busy() is false before reading
    // the picture.
    ASSERT_TRUE(WaitUntil([&] { return !pane.Preview->Busy(); }));
    EXPECT_EQ(pane.Preview->Picture().size(), QSize(64, 48));
    EXPECT_TRUE(pane.Details->text().startsWith(QStringLiteral("64 x 48 pixels\n")))
        << pane.Details->text().toStdString();

    // A folder, or the preview turned off, shows nothing.
    pane.ShowFile(QFileInfo(photo).absolutePath());
    EXPECT_TRUE(pane.Preview->Picture().isNull());
    pane.ShowFile(photo);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Preview->Busy(); }));
    pane.PreviewCheck->setChecked(false);
    EXPECT_TRUE(pane.Preview->Picture().isNull());
    pane.PreviewCheck->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Preview->Busy(); }));
    EXPECT_FALSE(pane.Preview->Picture().isNull());

    const QString movie = Path(QStringLiteral("clip.mp4"));
    // The movie step runs only when a sample movie could be made.
    if (MakeMovie(movie, 48, 32)) {
        pane.ShowFile(movie);
        ASSERT_TRUE(WaitUntil([&] { return !pane.Preview->Busy(); }));
        EXPECT_EQ(pane.Preview->Picture().size(), QSize(48, 32));
    }
}

TEST_F(AddFilesDialog, TheDesktopsDialogCarriesThePane)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakeJpeg(photo, 64, 48);
    QWidget window;
    TWidgetDialogs dialogs(&window);
    TFileDialogArgs args;
    args.Title = QStringLiteral("Select Images...");
    args.Folder = QFileInfo(photo).absolutePath();
    args.Filters << FileFilter(QStringLiteral("JPEG Images (*.jpg; *.jpeg; *.jpe)"), QStringLiteral("*.jpg;*.jpeg"));
    args.PicturePreview = true;
    bool checked = false;
    // A zero-delay timer fires only after OpenFileNames has entered the modal dialog's event loop,
    // so the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        auto *pane = dialog->findChild<TFilePreviewPane *>();
        ASSERT_NE(pane, nullptr);
        dialog->selectFile(photo);
        // currentChanged is emitted by hand, as moving the cursor onto the file would be, so that
        // the pane is told which file to show.
        Q_EMIT dialog->currentChanged(photo);
        EXPECT_TRUE(WaitUntil([&] { return !pane->Preview->Busy() && !pane->Preview->Picture().isNull(); }));
        checked = true;
        // Rejecting closes the dialog, so OpenFileNames returns an empty list. A failed ASSERT
        // leaves the lambda early, so checked stays false.
        dialog->reject();
    });
    EXPECT_TRUE(dialogs.OpenFileNames(args).isEmpty());
    EXPECT_TRUE(checked);
}
