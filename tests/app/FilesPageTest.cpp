/*
 * Tests the Files page of the main window: adding files through the open dialog, by keys and by
 * drag and drop, removing, moving and sorting rows, the short description box and the status bar
 * counts. The fixture reads the rows as the model's display text and fills the project with
 * numbered paths. It also writes the two table settings the gallery page count is made of, and
 * sets a selection directly on the list's selection model. Every change goes through the page's
 * buttons, actions or keys. It is then checked on the document: row order, the selection
 * afterwards, the modified and built flags, and the status bar text.
 */
#include "FilesTestUtils.h"
#include "WindowTest.h"

#include "app/UserSettings.h"
#include "app/files/FilesModel.h"
#include "app/files/FilesPage.h"
#include "project/FileNames.h"

#include <QAction>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <iostream>

// The file list as far as the window makes it: the rows follow the
// project, and the list's buttons and keys change it through the document.
class FilesPage : public TWindowTest
{
protected:
    // Inside this fixture the name FilesPage means the fixture class itself, so the base accessor
    // is reached by qualifying it.
    TFilesPage *Page() const { return TWindowTest::FilesPage(); }

    // Rows as the model shows them, which is file names without their folders.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Page()->FilesModel->rowCount(); ++i)
            rows << Page()->FilesModel->index(i).data().toString();
        return rows;
    }

    // Inserts paths f1.jpg to fN.jpg at the top, in that order. The files themselves are not
    // created, which these tests do not need.
    void Fill(int count)
    {
        QStringList files;
        for (int i = 1; i <= count; ++i)
            files << Path(QStringLiteral("f%1.jpg").arg(i));
        Document().InsertFiles(0, files);
    }

    // Sets the two settings the gallery page count is made of.
    void SetTable(int cols, int rows)
    {
        Document().SetValue(QStringLiteral("TableCols"), QString::number(cols));
        Document().SetValue(QStringLiteral("TableRows"), QString::number(rows));
    }

    // Replaces the selection with exactly these rows. The first row is made current with NoUpdate,
    // which moves the current index without changing the selection just set.
    void Select(const QList<int> &rows)
    {
        QItemSelectionModel *selection = Page()->FilesListBox->selectionModel();
        selection->clear();
        for (int r : rows)
            selection->select(Page()->FilesModel->index(r), QItemSelectionModel::Select);
        if (!rows.isEmpty())
            selection->setCurrentIndex(Page()->FilesModel->index(rows.first()), QItemSelectionModel::NoUpdate);
    }
};

TEST_F(FilesPage, AddFilesAppendsTheChosenFilesAndSelectsTheLast)
{
    QDir().mkpath(Path(QStringLiteral("pics")));
    const QStringList chosen = {Path(QStringLiteral("pics/b.jpg")), Path(QStringLiteral("pics/a.jpg")),
                                Path(QStringLiteral("pics/c.mov"))};
    // The test dialog service answers the next open-file dialog with this list. F3 pressed on
    // another page must bring up the Files page before asking.
    Dialogs->OpenFileLists = {chosen};
    Window->ShowPage(TMainForm::BuildPageIndex);
    QTest::keyClick(Window.get(), Qt::Key_F3);
    EXPECT_EQ(Window->ActivePage(), TMainForm::FilesPageIndex);
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].Title, QStringLiteral("Select Images..."));
    // Thirteen filters: the combined one first, All Files last, and one at index 9 that lists mp4.
    EXPECT_EQ(Dialogs->FileDialogs[0].Filters.size(), 13);
    EXPECT_TRUE(Dialogs->FileDialogs[0].Filters.last().startsWith(QStringLiteral("All Files (*)")));
    // Every extension the core reads, movies included, is offered first.
    const QString all = Dialogs->FileDialogs[0].Filters.first();
    EXPECT_TRUE(all.startsWith(QStringLiteral("All Supported Formats (*.jpg ")));
    // Each supported extension must appear either as a pattern followed by a space or as the last
    // pattern before the closing bracket.
    for (const QString &extension : SupportedExtensions())
        EXPECT_TRUE(all.contains(u'*' + extension + u' ') || all.endsWith(u'*' + extension + u')'))
            << extension.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("*.mp4")));
    EXPECT_TRUE(Dialogs->FileDialogs[0].Filters.at(9).contains(QStringLiteral("*.mp4")));
    // Files are appended in the order chosen, not sorted, and the last one added is selected.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("c.mov")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({2}));
    // LastDir is the folder of the added files with a trailing slash.
    EXPECT_EQ(Document().Project().LastDir, Path(QStringLiteral("pics")) + u'/');
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 3 - Gallery Pages: 1"));

    // The next time the dialog starts in that folder; moving around in it
    // is remembered for the user.
    Dialogs->OpenFileLists = {{}};
    // An empty list answers this dialog, so nothing more is added.
    Action("AddImages1")->trigger();
    EXPECT_EQ(Dialogs->FileDialogs[1].Folder, Document().Project().LastDir);
    // Simulates the user moving to another folder inside the dialog. That folder is written to the
    // LastSelectDir user setting at once.
    Dialogs->FileDialogs[1].FolderChanged(Path(QString()));
    EXPECT_EQ(ReadRegString(QString(), QStringLiteral("LastSelectDir"), QString()), Path(QString()));
}

TEST_F(FilesPage, RemoveSelectsTheRowWhereTheFirstRemovedOneWas)
{
    Fill(5);
    // Removing f2 and f4 from f1 to f5 leaves f1, f3, f5, and row 1, where f2 was, becomes
    // selected.
    Select({1, 3});
    Page()->RemoveBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f1.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("f5.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({1}));

    Select({2});
    // Delete on the last row: its position no longer exists, so the new last row, 1, is selected.
    QTest::keyClick(Page()->FilesListBox, Qt::Key_Delete);
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({1}));
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 2 - Gallery Pages: 1"));
}

TEST_F(FilesPage, MovesKeepTheSelectionAndStopAtTheEnds)
{
    Fill(4);
    // Row 0 cannot go up, so this first move changes nothing.
    Select({0, 1});
    Page()->MoveUpBtn->click();
    EXPECT_EQ(Rows().first(), QStringLiteral("f1.jpg"));
    Select({1, 2});
    // Rows 1 and 2 (f2, f3) move above f1 together and stay selected at 0 and 1. Moving down then
    // restores the order.
    Page()->MoveUpBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("f1.jpg"),
                                   QStringLiteral("f4.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0, 1}));
    Page()->MoveDownBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"),
                                   QStringLiteral("f4.jpg")}));
    Select({3});
    // The last row cannot move down.
    Page()->MoveDownBtn->click();
    EXPECT_EQ(Rows().last(), QStringLiteral("f4.jpg"));
}

TEST_F(FilesPage, SortClearAndSelectAll)
{
    Document().InsertFiles(0, {Path(QStringLiteral("c/z.jpg")), Path(QStringLiteral("b/y.jpg"))});
    // Sorting puts y.jpg from folder b before z.jpg from folder c, and selects row 0.
    Page()->SortListBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("y.jpg"), QStringLiteral("z.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0}));
    Page()->FilesListBox->setFocus();
    // Ctrl+Shift+A does not select all; plain Ctrl+A does.
    QTest::keyClick(Page()->FilesListBox, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page()->SelectedRows().size(), 1);
    QTest::keyClick(Page()->FilesListBox, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0, 1}));
    Action("ClearFilesList1")->trigger();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 0 - Gallery Pages: 0"));
}

TEST_F(FilesPage, TheShortDescriptionIsKeptAndMarksTheProjectModified)
{
    Fill(2);
    // Cleared so the check below sees that typing alone marks the project modified.
    Document().SetModified(false);
    Page()->SelectRow(1);
    Page()->FileDescription->setFocus();
    // Each keystroke is written into the row's description at once.
    QTest::keyClicks(Page()->FileDescription, QStringLiteral("Sunset"));
    EXPECT_EQ(Document().File(1).Description, QStringLiteral("Sunset"));
    EXPECT_TRUE(Document().Modified());
    // Switching rows loads that row's description into the box.
    Page()->SelectRow(0);
    EXPECT_EQ(Page()->FileDescription->text(), QString());
    Page()->SelectRow(1);
    EXPECT_EQ(Page()->FileDescription->text(), QStringLiteral("Sunset"));
    EXPECT_EQ(Page()->FileDescription->maxLength(), 40);
}

TEST_F(FilesPage, TheTotalSizeIsCountedInSixtyFourBits)
{
    // A sparse file past 4 GB: the sum must not wrap.
    const QString big = Path(QStringLiteral("big.mov"));
    // Resizing without writing makes a sparse file of 5 << 30 bytes. The shift is done in 64 bits
    // because the result would not fit in a 32-bit int.
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(qint64(5) << 30));
    f.close();
    Document().InsertFiles(0, {big});
    // 5368709120 bytes divided by 1024 gives 5242880 KB.
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("Total Size: 5368709120 bytes (5242880 KB)"));
}

TEST_F(FilesPage, AddingThreeFilesShowsTheThirdAndCountsOnePage)
{
    // Nine per page, so three files make one gallery page.
    SetTable(3, 3);
    QStringList chosen;
    for (const char *name : {"one.jpg", "two.jpg", "three.jpg"}) {
        chosen << Path(QLatin1String(name));
        // The pictures are 41, 42 and 43 pixels wide by 30 high, so the preview's size tells which
        // file it shows.
        MakeJpeg(chosen.last(), 40 + int(chosen.size()), 30);
    }
    Dialogs->OpenFileLists = {chosen};
    Page()->AddFilesBtn->click();
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({2}));
    ASSERT_TRUE(WaitForPreview(Page()));
    EXPECT_EQ(Page()->PreviewImage->FileName(), chosen.last());
    // The third file, 43 by 30, is previewed because it was selected last.
    EXPECT_EQ(Page()->PreviewImage->Picture().size(), QSize(43, 30));
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 3 - Gallery Pages: 1"));
    // The add dialog shows pictures beside its list.
    EXPECT_TRUE(Dialogs->FileDialogs.back().PicturePreview);
    // No message box was shown during the add.
    EXPECT_TRUE(Dialogs->Boxes.empty());
}

TEST_F(FilesPage, RemovingTheLastOrOnlyRow)
{
    Fill(3);
    Select({2});
    Page()->RemoveBtn->click();
    // Removing the last of three rows selects the new last row.
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({1}));

    Select({0, 1});
    // Removing every row leaves no selection, no preview, no busy preview and an empty description
    // box.
    Page()->RemoveBtn->click();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(Page()->SelectedRows().isEmpty());
    EXPECT_TRUE(Page()->PreviewImage->Picture().isNull());
    EXPECT_FALSE(Page()->PreviewImage->Busy());
    EXPECT_EQ(Page()->FileDescription->text(), QString());
}

TEST_F(FilesPage, MoveUpWithTheFirstRowAmongTheSelectedDoesNothingAtAll)
{
    Fill(4);
    Document().SetModified(false);
    // When row 0 is among the selected, nothing moves, the selection is unchanged and the project
    // stays unmodified.
    for (const QList<int> &rows : {QList<int>{0, 2}, QList<int>{0}}) {
        Select(rows);
        Page()->MoveUpBtn->click();
        EXPECT_EQ(Rows().first(), QStringLiteral("f1.jpg"));
        EXPECT_EQ(Page()->SelectedRows(), rows);
        EXPECT_FALSE(Document().Modified());
    }
    // The same at the other end.
    Select({1, 3});
    // Row 3 is the last, so moving rows 1 and 3 down does nothing.
    Page()->MoveDownBtn->click();
    EXPECT_EQ(Rows().last(), QStringLiteral("f4.jpg"));
    EXPECT_FALSE(Document().Modified());
    // A move reports the project modified, but the images still built.
    Document().SetBuilt(true, true);
    Select({1, 2});
    // f2 and f3 move below f4 and stay selected at rows 2 and 3.
    Page()->MoveDownBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f1.jpg"), QStringLiteral("f4.jpg"), QStringLiteral("f2.jpg"),
                                   QStringLiteral("f3.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({2, 3}));
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(Document().ImagesBuilt());
}

TEST_F(FilesPage, SortGroupsFilesByFolderFoldingOnlyLettersAToZ)
{
    Document().InsertFiles(0, {Path(QStringLiteral("c/a.jpg")), Path(QStringLiteral("b/z.jpg")),
                               Path(QStringLiteral("c/B.jpg")), Path(QStringLiteral("b/Y.jpg")),
                               Path(QStringLiteral("b/y.jpg"))});
    Document().SetBuilt(true, true);
    Select({3});
    // Row 3 was selected, yet after sorting only row 0 is selected.
    Page()->SortListBtn->click();
    // Every file of b before any of c, whatever the names; "Y" and "y" are
    // equal and keep their order.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("Y.jpg"), QStringLiteral("y.jpg"), QStringLiteral("z.jpg"),
                                   QStringLiteral("a.jpg"), QStringLiteral("B.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0}));
    EXPECT_TRUE(Document().Modified());
    // Sorting does not make the built images out of date.
    EXPECT_TRUE(Document().ImagesBuilt());
}

TEST_F(FilesPage, TheShortDescriptionPutsTheModifiedMarkerInTheTitle)
{
    Fill(1);
    Document().SetModified(false);
    Page()->SelectRow(0);
    // Fifty characters are typed, and the box's limit keeps forty of them.
    QTest::keyClicks(Page()->FileDescription, QString(50, u'x'));
    EXPECT_EQ(Document().File(0).Description, QString(40, u'x'));
    EXPECT_TRUE(Window->windowTitle().endsWith(u'*')) << Window->windowTitle().toStdString();
}

TEST_F(FilesPage, PagesAndTotalSizeInTheStatusBar)
{
    // 3 files of 1000 bytes; the other 38 do not exist and count 0.
    QStringList files;
    // p1 to p3 get 1000 bytes each; p4 to p41 are paths only.
    for (int i = 1; i <= 41; ++i) {
        files << Path(QStringLiteral("p%1.jpg").arg(i));
        if (i <= 3) {
            QFile f(files.last());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, 'x'));
        }
    }
    // Twenty per page, so 41 files need 3 pages (20 + 20 + 1).
    SetTable(4, 5);
    Document().InsertFiles(0, files);
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 41 - Gallery Pages: 3"));
    // 3000 bytes is 2.93 KB, shown rounded down as 2.
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("Total Size: 3000 bytes (2 KB)"));
    SetTable(5, 5);
    // Twenty-five per page, so 41 files need 2 pages, recounted as soon as the setting changes.
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 41 - Gallery Pages: 2"));

    // A file that grows is seen again when the Files page is shown.
    QFile grown(files.first());
    ASSERT_TRUE(grown.open(QIODevice::Append));
    // p1 grows to 2048 bytes, giving 4048 in all, which is 3 KB rounded down.
    grown.write(QByteArray(1048, 'x'));
    grown.close();
    // Leaving the page and showing it again makes it read the sizes anew.
    Window->ShowPage(TMainForm::OutputPageIndex);
    Window->ShowPage(TMainForm::FilesPageIndex);
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("Total Size: 4048 bytes (3 KB)"));
}

TEST_F(FilesPage, FilesAndFoldersDroppedFromTheDesktopAreAdded)
{
    QDir().mkpath(Path(QStringLiteral("trip")));
    // The contents do not matter because files are chosen by extension, so junk files are enough.
    for (const char *name : {"trip/b.png", "trip/A.jpg", "trip/notes.txt", "trip/clip.mov", "single.jpg"})
        MakeJunk(Path(QLatin1String(name)));
    QDir().mkpath(Path(QStringLiteral("trip/sub")));
    MakeJunk(Path(QStringLiteral("trip/sub/deeper.jpg")));

    auto drop = [&](const QStringList &paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QWidget *viewport = Page()->FilesListBox->viewport();
        const QPoint at = viewport->rect().center();
        // The viewport must accept the drag enter with the copy action before it takes the drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    };
    Fill(1);
    // Dropped after the existing f1: the folder's files come first, then the single file.
    drop({Path(QStringLiteral("trip")), Path(QStringLiteral("single.jpg"))});
    // The folder's pictures and movies by name (not its other files, not
    // its folders), then the file.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f1.jpg"), QStringLiteral("A.jpg"), QStringLiteral("b.png"),
                                   QStringLiteral("clip.mov"), QStringLiteral("single.jpg")}));
    // The last added file is selected, and LastDir becomes the dropped folder.
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({4}));
    EXPECT_EQ(Document().Project().LastDir, Path(QStringLiteral("trip")) + u'/');
    EXPECT_TRUE(Dialogs->Boxes.empty());

    // Nothing usable: said once, nothing added.
    drop({Path(QStringLiteral("trip/notes.txt"))});
    // A text file alone: nothing is added and exactly one warning is shown.
    EXPECT_EQ(Rows().size(), 5);
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Kind, TMessageKind::Warning);
}

TEST_F(FilesPage, IconsAreAskedOncePerExtension)
{
    Document().InsertFiles(
        0, {Path(QStringLiteral("a.jpg")), Path(QStringLiteral("b.JPG")), Path(QStringLiteral("c.mov"))});
    TFilesModel *model = Page()->FilesModel;
    const QIcon a = model->index(0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon b = model->index(1).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(a.isNull());
    // a.jpg and b.JPG share one icon object, so the lookup by extension ignores case.
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    // A movie extension gets an icon too.
    EXPECT_FALSE(model->index(2).data(Qt::DecorationRole).value<QIcon>().isNull());
}

// Ten thousand files added at once, then sorted: measured and printed, not
// timed against a limit.
TEST_F(FilesPage, TenThousandFiles)
{
    SetTable(3, 4);
    QStringList files;
    files.reserve(10000);
    // Names count down from photo 09999, with every third one a movie, so sorting has to reverse
    // the whole list.
    for (int i = 0; i < 10000; ++i)
        files << Path(QStringLiteral("photo %1.%2")
                          .arg(9999 - i, 5, 10, QChar(u'0'))
                          .arg(i % 3 ? QStringLiteral("jpg") : QStringLiteral("mov")));
    Dialogs->OpenFileLists = {files};
    QElapsedTimer timer;
    timer.start();
    Page()->AddFilesBtn->click();
    QCoreApplication::processEvents();
    // Each restart returns the time since the previous step.
    const qint64 added = timer.restart();
    Page()->SortListBtn->click();
    QCoreApplication::processEvents();
    const qint64 sorted = timer.restart();
    Page()->FilesListBox->selectAll();
    QCoreApplication::processEvents();
    const qint64 selected = timer.restart();
    // Showing the page reads all file sizes again, so that step is timed too.
    Window->ShowPage(TMainForm::FilesPageIndex);
    const qint64 shown = timer.restart();
    std::cout << "10000 files: added in " << added << " ms, sorted in " << sorted << " ms, all selected in " << selected
              << " ms, page shown (sizes read again) in " << shown << " ms" << std::endl;
    // Kept as test properties in the result report as well as printed.
    RecordProperty("AddMs", int(added));
    RecordProperty("SortMs", int(sorted));

    EXPECT_EQ(Rows().size(), 10000);
    // i = 9999 gives photo 00000 and, since 9999 is divisible by 3, the mov extension.
    EXPECT_EQ(Rows().first(), QStringLiteral("photo 00000.mov"));
    // Twelve per page: 10000 / 12 is 833.3, so 834 pages.
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 10000 - Gallery Pages: 834"));
    EXPECT_TRUE(Dialogs->Boxes.empty());
}

TEST_F(FilesPage, TheShortDescriptionShowsThatItHoldsFortyCharacters)
{
    Fill(1);
    Page()->SelectRow(0);
    // The counter shows the length used against the maximum.
    EXPECT_EQ(Page()->DescriptionCounter->text(), QStringLiteral("0/40"));
    QTest::keyClicks(Page()->FileDescription, QStringLiteral("Beach"));
    EXPECT_EQ(Page()->DescriptionCounter->text(), QStringLiteral("5/40"));
    // A pasted text longer than the box is cut, and the counter says so.
    Page()->FileDescription->selectAll();
    // insert replaces the selected text, and the 60 characters are cut to the 40 the box holds.
    Page()->FileDescription->insert(QString(60, u'x'));
    EXPECT_EQ(Page()->FileDescription->text().size(), 40);
    EXPECT_EQ(Page()->DescriptionCounter->text(), QStringLiteral("40/40 (full)"));
}
