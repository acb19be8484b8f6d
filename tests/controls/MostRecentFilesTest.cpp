/*
 * Tests for TMostRecentFiles, a recent-files list shown as entries in an owner QMenu and kept in
 * QSettings under the group "1.0" as keys MRU1, MRU2 and so on. Before each test the fixture
 * clears the settings. File creates a real empty file in a temporary folder, while Missing only
 * builds a path. Make sets a list up with five entries, full paths, menu position 2, missing files
 * kept and the fixture's menu. Tests add files or store keys, then read FileList, the menu's
 * actions and the stored keys, or trigger an entry and watch its signals.
 */
#include "controls/MostRecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kGroup = QStringLiteral("1.0");

class MostRecentFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the default QSettings before each test keeps entries written by an earlier test
        // from loading.
        QSettings().clear();
        ASSERT_TRUE(fDir.isValid());
    }

    // A file that exists, in the test's folder.
    QString File(const QString &name) const
    {
        const QString path = QDir(fDir.path()).filePath(name);
        QFile f(path);
        // Opening for writing creates the empty file, and it closes when f leaves scope; only its
        // existence matters to the list.
        f.open(QIODevice::WriteOnly);
        return path;
    }
    QString Missing(const QString &name) const { return QDir(fDir.path()).filePath(name); }

    // The list as the window sets it up.
    std::unique_ptr<TMostRecentFiles> Make()
    {
        auto list = std::make_unique<TMostRecentFiles>();
        list->SetMaxFiles(5);
        list->SetShowFullPath(true);
        list->SetMenuPosition(2);
        list->SetRemoveMissingFiles(false);
        list->SetOwnerMenuItem(&fMenu);
        // The registry path is set last because setting it loads the stored list, and that load
        // already follows RemoveMissingFiles.
        list->SetRegistryPath(kGroup);
        return list;
    }

    static QString Stored(int number)
    {
        QSettings settings;
        settings.beginGroup(kGroup);
        return settings.value(QStringLiteral("MRU%1").arg(number), QStringLiteral("<none>")).toString();
    }
    static void Store(int number, const QString &value)
    {
        QSettings settings;
        settings.beginGroup(kGroup);
        settings.setValue(QStringLiteral("MRU%1").arg(number), value);
    }

    QMenu fMenu;

private:
    QTemporaryDir fDir;
};

} // namespace

TEST_F(MostRecentFiles, KeepsFiveAndStoresThemWhenDestroyed)
{
    QStringList files;
    {
        auto list = Make();
        // The list shows newest first, so after six additions p6 is on top, p2 is at the bottom
        // and p1 has been dropped. AddFile returns false for each of these new files.
        for (int i = 1; i <= 6; ++i) {
            files << File(QStringLiteral("p%1.lfp").arg(i));
            EXPECT_FALSE(list->AddFile(files.last()));
        }
        ASSERT_EQ(list->FileList().size(), 5);
        EXPECT_EQ(list->FileList().first(), files.at(5));
        EXPECT_EQ(list->FileList().last(), files.at(1));
        // Nothing is written before the list goes.
        EXPECT_EQ(Stored(1), QStringLiteral("<none>"));
    }
    // Destroying the list wrote MRU1 = p6 (index 5) down to MRU5 = p2 (index 1), and no MRU6,
    // since the maximum is five.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Stored(i), files.at(6 - i)) << i;
    EXPECT_EQ(Stored(6), QStringLiteral("<none>"));
}

TEST_F(MostRecentFiles, EmptySlotsAreStoredEmpty)
{
    const QString a = File(QStringLiteral("a.lfp"));
    {
        auto list = Make();
        list->AddFile(a);
    }
    // Slots past the list's length are written as empty strings up to MaxFiles, here MRU2 to MRU5.
    EXPECT_EQ(Stored(1), a);
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(Stored(i), QString()) << i;
}

TEST_F(MostRecentFiles, AFileListedInAnotherLetterCaseMovesToTheTopAsNowGiven)
{
    auto list = Make();
    const QString a = File(QStringLiteral("Album.lfp"));
    const QString b = File(QStringLiteral("b.lfp"));
    list->AddFile(a);
    list->AddFile(b);
    QString upper = a;
    upper.replace(QStringLiteral("Album"), QStringLiteral("ALBUM"));
    // Matching ignores letter case: the "ALBUM" spelling replaces the "Album" entry and goes on
    // top as given.
    list->AddFile(upper);
    EXPECT_EQ(list->FileList(), QStringList({upper, b}));
    // Already at the top: nothing changes, not even the letter case.
    list->AddFile(a);
    EXPECT_EQ(list->FileList(), QStringList({upper, b}));
}

TEST_F(MostRecentFiles, LoadingStopsAtTheFirstMissingNumberAndSkipsEmptyValues)
{
    const QString a = File(QStringLiteral("a.lfp"));
    const QString b = File(QStringLiteral("b.lfp"));
    const QString d = File(QStringLiteral("d.lfp"));
    Store(1, a);
    Store(2, b);
    Store(4, d);
    // Keys 1, 2 and 4: loading stops at the absent key 3, so d is never read.
    EXPECT_EQ(Make()->FileList(), QStringList({a, b}));

    QSettings().clear();
    Store(1, a);
    Store(2, QStringLiteral("   "));
    Store(3, b);
    // A value of spaces counts as empty. It is skipped without ending the load, so b from key 3
    // still follows a.
    EXPECT_EQ(Make()->FileList(), QStringList({a, b}));
}

TEST_F(MostRecentFiles, MissingFilesStayUnlessTheListRemovesThem)
{
    const QString gone = Missing(QStringLiteral("gone.lfp"));
    Store(1, gone);
    // Make keeps missing files, so the gone path loads. A default list removes missing files and
    // drops it as soon as its registry path is set.
    EXPECT_EQ(Make()->FileList(), QStringList({gone}));
    TMostRecentFiles list;
    list.SetMaxFiles(5);
    EXPECT_TRUE(list.RemoveMissingFiles());
    list.SetRegistryPath(kGroup);
    EXPECT_TRUE(list.FileList().isEmpty());
}

TEST_F(MostRecentFiles, MaxFilesStaysBetweenOneAndEight)
{
    TMostRecentFiles list;
    // The default is 4; 0 is raised to 1 and 9 lowered to 8.
    EXPECT_EQ(list.MaxFiles(), 4);
    list.SetMaxFiles(0);
    EXPECT_EQ(list.MaxFiles(), 1);
    list.SetMaxFiles(9);
    EXPECT_EQ(list.MaxFiles(), 8);
}

TEST_F(MostRecentFiles, EntriesAreNumberedWithTheirAccessKey)
{
    auto list = Make();
    const QString a = File(QStringLiteral("a.lfp"));
    const QString b = File(QStringLiteral("Tom & Jerry.lfp"));
    list->AddFile(a);
    list->AddFile(b);
    ASSERT_EQ(fMenu.actions().size(), 2);
    QString shownB = b;
    // Entries read "&N  " plus the path, with "&" doubled so the menu shows a literal ampersand
    // instead of an access key. Turning off full paths retitles existing entries to the bare file
    // name, and every entry carries EntryTag as its data.
    shownB.replace(QStringLiteral("&"), QStringLiteral("&&"));
    EXPECT_EQ(fMenu.actions().at(0)->text(), QStringLiteral("&1  ") + shownB);
    EXPECT_EQ(fMenu.actions().at(1)->text(), QStringLiteral("&2  ") + a);
    list->SetShowFullPath(false);
    EXPECT_EQ(fMenu.actions().at(1)->text(), QStringLiteral("&2  a.lfp"));
    for (QAction *action : fMenu.actions())
        EXPECT_EQ(action->data().toInt(), TMostRecentFiles::EntryTag);
}

TEST_F(MostRecentFiles, EntriesGoAfterTheOwnersItemsBehindASeparator)
{
    fMenu.addAction(QStringLiteral("One"));
    fMenu.addAction(QStringLiteral("Two"));
    fMenu.addAction(QStringLiteral("Three"));
    auto list = Make();
    list->AddFile(File(QStringLiteral("a.lfp")));
    const QList<QAction *> actions = fMenu.actions();
    // With menu position 2, the block goes in before the owner's third item: a separator, the
    // entries, then another separator. One file and three items therefore give six actions.
    ASSERT_EQ(actions.size(), 6);
    EXPECT_TRUE(actions.at(2)->isSeparator());
    EXPECT_TRUE(actions.at(3)->text().startsWith(QStringLiteral("&1  ")));
    EXPECT_TRUE(actions.at(4)->isSeparator());
    EXPECT_EQ(actions.at(5)->text(), QStringLiteral("Three"));
}

TEST_F(MostRecentFiles, NothingIsAddedWithoutAnOwnerMenu)
{
    TMostRecentFiles list;
    // Without an owner menu, AddFile leaves the list empty.
    list.AddFile(File(QStringLiteral("a.lfp")));
    EXPECT_TRUE(list.FileList().isEmpty());
}

TEST_F(MostRecentFiles, AClickedFileMovesToTheTopAndIsReported)
{
    auto list = Make();
    const QString a = File(QStringLiteral("a.lfp"));
    const QString b = File(QStringLiteral("b.lfp"));
    list->AddFile(a);
    list->AddFile(b);
    QSignalSpy clicked(list.get(), &TMostRecentFiles::menuClicked);
    // Entry 1 is the second one, a, since b was added last. Triggering it reports a through
    // menuClicked and moves it to the top.
    list->EntryAction(1)->trigger();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), a);
    EXPECT_EQ(list->FileList(), QStringList({a, b}));
}

TEST_F(MostRecentFiles, AClickedFileThatIsGoneIsReportedAndDropped)
{
    auto list = Make();
    const QString gone = File(QStringLiteral("gone.lfp"));
    const QString b = File(QStringLiteral("b.lfp"));
    list->AddFile(gone);
    list->AddFile(b);
    // The file is deleted after it was listed. Triggering its entry emits fileNotExist instead of
    // menuClicked and removes it from the list and the menu. With no owner items, only b's entry
    // remains, and no separator.
    QFile::remove(gone);
    QSignalSpy clicked(list.get(), &TMostRecentFiles::menuClicked);
    QSignalSpy missing(list.get(), &TMostRecentFiles::fileNotExist);
    list->EntryAction(1)->trigger();
    EXPECT_EQ(clicked.size(), 0);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing.at(0).at(0).toString(), gone);
    EXPECT_EQ(list->FileList(), QStringList({b}));
    EXPECT_EQ(fMenu.actions().size(), 1);
}
