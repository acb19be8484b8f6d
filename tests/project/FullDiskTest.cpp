// A full disk: every file the program writes is whole on disk before it
// replaces the old one, and a write that fails keeps the old file and says
// why. Run on a small file system of the test's own, filled to the brim.
#include "ProjectTestUtil.h"
#include "SmallFileSystem.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"

#include <cstring>

namespace {

// The C library's own message for a full device, in the local encoding. Every expected error below
// must end in exactly this text, so the cause is compared as the system words it.
const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

// Every test here mounts its own small file system, and skips rather than fails where none can be
// mounted.
class FullDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fDisk.IsMounted())
            GTEST_SKIP() << "no small file system can be mounted here";
    }

    TSmallFileSystem fDisk;
};

TEST_F(FullDisk, AFailedWriteKeepsTheOldFileAndNamesTheCause)
{
    const QString page = fDisk.Path(QStringLiteral("page.html"));
    const QByteArray old(5000, 'o');
    // The old file is written while there is still room, so each round of the loop has a whole
    // file to compare against.
    WriteFileAtomically(page, old, TReadOnlyPolicy::Refuse);
    fDisk.Fill();
    // The sizes fall below, at and far above the old file's 5000 bytes, so a shrinking, an equal
    // and a growing write are each tried on the full disk.
    for (const qint64 size : {qint64(1), qint64(5000), qint64(300000)}) {
        try {
            WriteFileAtomically(page, QByteArray(size, 'n'), TReadOnlyPolicy::Refuse);
            FAIL() << "a write of " << size << " bytes succeeded on a full disk";
        } catch (const EWriteError &e) {
            EXPECT_EQ(e.Cause(), kNoSpace);
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot write ") + page + QStringLiteral(": ") + kNoSpace);
        }
        EXPECT_EQ(ReadAll(page), old);
        // Only the original name may remain: a failed write leaves no temporary file beside it.
        EXPECT_EQ(fDisk.Files(), QStringList{QStringLiteral("page.html")});
    }
}

TEST_F(FullDisk, ProjectsAndTemplatesAreKeptWhole)
{
    const QString projectFile = fDisk.Path(QStringLiteral("p.lfp"));
    const QString templatesFile = fDisk.Path(QStringLiteral("templates.dat"));
    TProjectDocument doc;
    doc.InsertFiles(0, {QStringLiteral("/photos/a.jpg"), QStringLiteral("/photos/b.jpg")});
    doc.SaveAs(projectFile);
    WriteAll(templatesFile, "<?xml version=\"1.0\"?>\n<Templates/>\n");
    const QByteArray project = ReadAll(projectFile);
    const QByteArray templates = ReadAll(templatesFile);
    // Both files are read back before the disk is filled, giving byte-for-byte references for
    // after the failed saves.
    fDisk.Fill();

    doc.SetValue(QStringLiteral("DocTitle"), QStringLiteral("a longer title than there is room for"));
    try {
        doc.Save();
        FAIL() << "saved on a full disk";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot save project ") + projectFile + QStringLiteral(": ") + kNoSpace);
    }
    // A failed save keeps the document marked modified, so the unsaved title is not taken as
    // stored.
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(ReadAll(projectFile), project);

    TProject withTemplates;
    withTemplates.ColorTemplates.push_back(Named(QStringLiteral("Dark")));
    try {
        withTemplates.SaveTemplates(templatesFile);
        FAIL() << "saved templates on a full disk";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cannot save color templates ") + templatesFile + QStringLiteral(": ") + kNoSpace);
    }
    EXPECT_EQ(ReadAll(templatesFile), templates);
    EXPECT_EQ(fDisk.Files(), (QStringList{QStringLiteral("p.lfp"), QStringLiteral("templates.dat")}));

    // With room again, both save.
    fDisk.Empty();
    // Once there is room, the same document and template list save again without a new SaveAs, so
    // the failed attempts left neither unusable.
    EXPECT_NO_THROW(doc.Save());
    EXPECT_NO_THROW(withTemplates.SaveTemplates(templatesFile));
}

} // namespace
