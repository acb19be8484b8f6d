#include "FilesTestUtils.h"
#include "WindowTest.h"

#include "app/files/FileThumbnails.h"
#include "app/files/FilesModel.h"
#include "app/files/FilesPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>

// Small pictures of the files in the list, made off the GUI thread and
// kept per user.
TEST(FileThumbnails, APictureIsMadeKeptAndRemadeWhenItsFileChanges)
{
    QTemporaryDir dir;
    const QString photo = QDir(dir.path()).filePath(QStringLiteral("wide.jpg"));
    MakeJpeg(photo, 400, 200);
    const QString cache = QDir(dir.path()).filePath(QStringLiteral("cache"));
    TFileThumbnails thumbnails(48, cache);
    ASSERT_TRUE(thumbnails.Usable());
    EXPECT_TRUE(thumbnails.Thumbnail(photo).isNull());
    ASSERT_TRUE(WaitUntil([&] { return !thumbnails.Thumbnail(photo).isNull(); }));
    EXPECT_EQ(thumbnails.Thumbnail(photo).size(), QSize(48, 24));
    EXPECT_EQ(QDir(cache).entryList({QStringLiteral("*.png")}).size(), 1);

    // Another program writes a new picture under the same name: the old
    // one is not shown for it.
    const QString before = TFileThumbnails::CacheKey(photo);
    MakeJpeg(photo, 200, 400);
    QFile(photo).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_NE(TFileThumbnails::CacheKey(photo), before);
    ASSERT_TRUE(WaitUntil([&] { return !thumbnails.Thumbnail(photo).isNull(); }));
    EXPECT_EQ(thumbnails.Thumbnail(photo).size(), QSize(24, 48));

    // A file that is no picture, and one that is gone, have none.
    const QString junk = QDir(dir.path()).filePath(QStringLiteral("junk.jpg"));
    MakeJunk(junk);
    thumbnails.Thumbnail(junk);
    QTest::qWait(200);
    EXPECT_TRUE(WaitUntil([&] { return thumbnails.Thumbnail(junk).isNull(); }));
    EXPECT_TRUE(thumbnails.Thumbnail(QDir(dir.path()).filePath(QStringLiteral("gone.jpg"))).isNull());

    // A second run reads the kept picture.
    TFileThumbnails again(48, cache);
    ASSERT_TRUE(WaitUntil([&] { return !again.Thumbnail(photo).isNull(); }));
    EXPECT_EQ(again.Thumbnail(photo).size(), QSize(24, 48));
}

TEST(FileThumbnails, ACacheThatCannotBeWrittenMakesNone)
{
    QTemporaryDir dir;
    const QString photo = QDir(dir.path()).filePath(QStringLiteral("a.jpg"));
    MakeJpeg(photo, 40, 30);
    // A file where the cache folder should be.
    const QString blocked = QDir(dir.path()).filePath(QStringLiteral("cache"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFileThumbnails thumbnails(48, blocked + QStringLiteral("/thumbnails"));
    EXPECT_FALSE(thumbnails.Usable());
    EXPECT_TRUE(thumbnails.Thumbnail(photo).isNull());

    TProjectDocument document;
    document.InsertFiles(0, {photo});
    TFilesModel model(document);
    model.SetThumbnails(&thumbnails);
    EXPECT_FALSE(model.ShowsThumbnails());
    EXPECT_EQ(model.data(model.index(0), Qt::DecorationRole).typeId(), QMetaType::QIcon);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("a.jpg"));
}

class ListThumbnails : public TWindowTest
{
};

TEST_F(ListThumbnails, TheListShowsThemOneClickAwayAndRemembersTheChoice)
{
    const QString photo = Path(QStringLiteral("photo.jpg"));
    MakeJpeg(photo, 120, 90);
    Document().InsertFiles(0, {photo});
    TFilesPage *page = FilesPage();
    const QModelIndex row = page->FilesModel->index(0);
    EXPECT_EQ(row.data(Qt::DecorationRole).typeId(), QMetaType::QIcon);
    const int plainHeight = page->FilesListBox->sizeHintForRow(0);
    page->ThumbnailsCheck->click();
    ASSERT_TRUE(WaitUntil([&] { return row.data(Qt::DecorationRole).typeId() == QMetaType::QImage; }));
    EXPECT_GT(page->FilesListBox->sizeHintForRow(0), plainHeight);
    // The next window starts as this one was left.
    MakeWindow();
    EXPECT_TRUE(FilesPage()->ThumbnailsCheck->isChecked());
    FilesPage()->ThumbnailsCheck->click();
    EXPECT_FALSE(FilesPage()->FilesModel->ShowsThumbnails());
}
