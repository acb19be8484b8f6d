#include "WindowTest.h"

#include "app/FilesModel.h"
#include "app/FilesPage.h"
#include "app/UserSettings.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

// The file list as far as the window makes it: the rows follow the
// project, and the list's buttons and keys change it through the document.
class FilesPage : public TWindowTest
{
protected:
    TFilesPage *Page() const { return Window->FilesPage; }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Page()->FilesModel->rowCount(); ++i)
            rows << Page()->FilesModel->index(i).data().toString();
        return rows;
    }

    void Fill(int count)
    {
        QStringList files;
        for (int i = 1; i <= count; ++i)
            files << Path(QStringLiteral("f%1.jpg").arg(i));
        Document().InsertFiles(0, files);
    }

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
    Dialogs->OpenFileLists = {chosen};
    Window->ShowPage(TMainForm::BuildPageIndex);
    QTest::keyClick(Window.get(), Qt::Key_F3);
    EXPECT_EQ(Window->ActivePage(), TMainForm::FilesPageIndex);
    ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs->FileDialogs[0].Title, QStringLiteral("Select Images..."));
    EXPECT_EQ(Dialogs->FileDialogs[0].Filters.size(), 13);
    EXPECT_TRUE(Dialogs->FileDialogs[0].Filters.last().startsWith(QStringLiteral("All Files (*)")));
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("c.mov")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({2}));
    EXPECT_EQ(Document().Project().LastDir, Path(QStringLiteral("pics")) + u'/');
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 3 - Gallery Pages: 1"));

    // The next time the dialog starts in that folder; moving around in it
    // is remembered for the user.
    Dialogs->OpenFileLists = {{}};
    Window->AddImages1->trigger();
    EXPECT_EQ(Dialogs->FileDialogs[1].Folder, Document().Project().LastDir);
    Dialogs->FileDialogs[1].FolderChanged(Path(QString()));
    EXPECT_EQ(ReadRegString(QString(), QStringLiteral("LastSelectDir"), QString()), Path(QString()));
}

TEST_F(FilesPage, RemoveSelectsTheRowWhereTheFirstRemovedOneWas)
{
    Fill(5);
    Select({1, 3});
    Page()->RemoveBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f1.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("f5.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({1}));

    Select({2});
    QTest::keyClick(Page()->FilesListBox, Qt::Key_Delete);
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({1}));
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 2 - Gallery Pages: 1"));
}

TEST_F(FilesPage, MovesKeepTheSelectionAndStopAtTheEnds)
{
    Fill(4);
    Select({0, 1});
    Page()->MoveUpBtn->click();
    EXPECT_EQ(Rows().first(), QStringLiteral("f1.jpg"));
    Select({1, 2});
    Page()->MoveUpBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("f1.jpg"),
                                   QStringLiteral("f4.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0, 1}));
    Page()->MoveDownBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"),
                                   QStringLiteral("f4.jpg")}));
    Select({3});
    Page()->MoveDownBtn->click();
    EXPECT_EQ(Rows().last(), QStringLiteral("f4.jpg"));
}

TEST_F(FilesPage, SortClearAndSelectAll)
{
    Document().InsertFiles(0, {Path(QStringLiteral("c/z.jpg")), Path(QStringLiteral("b/y.jpg"))});
    Page()->SortListBtn->click();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("y.jpg"), QStringLiteral("z.jpg")}));
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0}));
    Page()->FilesListBox->setFocus();
    QTest::keyClick(Page()->FilesListBox, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page()->SelectedRows().size(), 1);
    QTest::keyClick(Page()->FilesListBox, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Page()->SelectedRows(), QList<int>({0, 1}));
    Window->ClearFilesList1->trigger();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("Files Count: 0 - Gallery Pages: 0"));
}

TEST_F(FilesPage, TheShortDescriptionIsKeptWithoutMarkingTheProject)
{
    Fill(2);
    Document().SetModified(false);
    Page()->SelectRow(1);
    Page()->FileDescription->setFocus();
    QTest::keyClicks(Page()->FileDescription, QStringLiteral("Sunset"));
    EXPECT_EQ(Document().File(1).Description, QStringLiteral("Sunset"));
    EXPECT_FALSE(Document().Modified());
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
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(qint64(5) << 30));
    f.close();
    Document().InsertFiles(0, {big});
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("Total Size: 5368709120 bytes (5242880 KB)"));
}
