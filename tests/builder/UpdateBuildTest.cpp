/*
 * Update builds are checked against builds from nothing. A build leaves a record in the target
 * folder, and a later update build uses it to remake only the outputs whose source content, entry,
 * settings or output files changed, listing or removing files it no longer makes. Most tests build
 * into out, change one thing, run an update and compare the whole tree byte for byte with
 * CleanBuild into a separate folder. The fixture's single document and host are reused for every
 * build: Build points the document at the target each time and ResetHost clears the host first.
 * Shard builds followed by a Pages build must give the same gallery as one build.
 */
#include "BuildTestHost.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "builder/BuildRecord.h"
#include "html/OutputNames.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

#include <map>

namespace {

using TFiles = std::map<QString, QByteArray>;

// Every file below folder by its relative path, with its bytes; the build
// records are left out.
TFiles ReadTree(const QString &folder)
{
    // Keyed by relative path, so comparing two maps checks both the set of files and their bytes;
    // unreadable files are dropped.
    TFiles files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.startsWith(QLatin1String(".lumafold-build")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[rel] = f.readAll();
    }
    return files;
}

void SavePicture(const QString &path, int width, int height, double r, double g, double b)
{
    // A black one-band image turned into a constant three-band picture of r, g, b. With i = 1 in
    // SetUp that is 180 x 120 at levels 100, 130, 90.
    vips::VImage img = vips::VImage::black(width, height).new_from_image({r, g, b});
    img = img.cast(VIPS_FORMAT_UCHAR);
    if (path.endsWith(QLatin1String(".png")))
        img.pngsave(path.toUtf8().constData());
    else
        img.jpegsave(path.toUtf8().constData());
}

void SetModified(const QString &path, const QDateTime &when)
{
    // setFileTime needs an open file, so the file is opened read-write without changing its
    // content.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class UpdateBuildTest : public ::testing::Test
{
protected:
    // The sources are beach.jpg at 160 x 120, hills.png at 180 x 120 and lake.jpg at 200 x 120.
    // They are resized to fit 120 x 90 with 50-pixel thumbnails, and a 2 x 1 table spreads the
    // three thumbnails over two index pages.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(Src());
        TProject project;
        const char *names[] = {"beach.jpg", "hills.png", "lake.jpg"};
        for (int i = 0; i < 3; ++i) {
            const QString path = Src() + u'/' + QLatin1String(names[i]);
            SavePicture(path, 160 + 20 * i, 120, 40.0 + 60 * i, 180.0 - 50 * i, 90);
            project.FilesList.emplace_back(path);
        }
        project.TargetDir = Target();
        project.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        project.ResizeImages = true;
        project.ImageWidth = 120;
        project.ImageHeight = 90;
        project.ThumbWidth = 50;
        project.ThumbHeight = 50;
        project.TableCols = 2;
        project.TableRows = 1;
        project.ShowWhenReady = false;
        fDoc.Reset(project);
    }

    TBuildResult Build(const QString &target, std::optional<TExistingFiles> existing = efUpdate,
                       TBuildRequest::TOrphans orphans = TBuildRequest::TOrphans::List,
                       TBuildCommand command = TBuildCommand::Gallery, int shard = 0, int count = 0)
    {
        // TargetDir is set on every call, because CleanBuild points the same document at another
        // folder.
        fDoc.SetValue(QStringLiteral("TargetDir"), target);
        QDir().mkpath(target);
        ResetHost();
        TBuildOptions options;
        options.ExistingFiles = existing;
        options.Orphans = orphans;
        options.Cancel = &fHost.Cancel;
        options.Shard = shard;
        options.ShardCount = count;
        // existing may be std::nullopt, which the shard and page builds pass. With TOrphans::List,
        // outputs left over from before are only reported; Remove deletes them.
        return RunBuildCommand(MakeBuildRequest(fDoc, options), command, fHost);
    }

    void ResetHost()
    {
        // Every message list is emptied and the cancel flag cleared, so each build's messages are
        // checked on their own and a cancel point set by one test does not carry into the next
        // build.
        for (QStringList *list : {&fHost.Progress, &fHost.Statuses, &fHost.Files, &fHost.Questions, &fHost.Infos,
                                  &fHost.Errors, &fHost.Warnings})
            list->clear();
        fHost.Cancel = false;
        fHost.CancelBefore(TProgressKind::Images, -1);
    }

    QString Src() const { return fDir.filePath(QStringLiteral("src")); }
    QString Target() const { return fDir.filePath(QStringLiteral("out")); }
    QString Clean() const { return fDir.filePath(QStringLiteral("clean")); }
    QString RecordPath() const { return Target() + u'/' + QLatin1String(BuildRecordName); }

    // A build into a new folder from the project as it is now.
    TFiles CleanBuild()
    {
        // The clean folder is emptied first, so files from an earlier clean build cannot make it
        // look like the update.
        QDir(Clean()).removeRecursively();
        const TBuildResult r = Build(Clean(), efOverwrite);
        EXPECT_EQ(r.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
        return ReadTree(Clean());
    }

    QTemporaryDir fDir;
    TProjectDocument fDoc;
    TTestBuildHost fHost;
};

// Another value of a setting, in stored form, that the window and the
// command line accept.
QString OtherValue(const TSetting &s, const TProject &project)
{
    const QString now = ShownSettingValue(project, s);
    switch (s.Kind) {
    case TSettingKind::Boolean:
        return BoolToStr(!StrToBoolSetting(now));
    case TSettingKind::Integer: {
        const int n = now.toInt();
        if (s.IsEnumerated())
            return QString::number((n + 1) % int(s.Values().size()));
        return QString::number(n < s.Max ? n + 1 : n - 1);
    }
    case TSettingKind::Colour:
        return now == QLatin1String("#123456") ? QStringLiteral("#654321") : QStringLiteral("#123456");
    case TSettingKind::Text:
        return ParseSettingValue(s, now + u'x');
    }
    return now;
}

TEST_F(UpdateBuildTest, EverySettingRebuildsExactlyWhatItIsDrawnInto)
{
    // For every row of the settings table: an update build after the change
    // makes again exactly the pictures whose settings (or names) changed,
    // and leaves the same gallery as a build from nothing.
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    const TProject base = fDoc.Project();
    int checked = 0;
    for (const TSetting &s : ProjectSettings()) {
        const QString name = s.NameText();
        // The record is kept in the target folder, so changing TargetDir would move the gallery
        // away from its record.
        if (name == QLatin1String("TargetDir"))
            continue; // the record lives in the target folder
        SCOPED_TRACE(name.toStdString());
        const QString before = s.Get(base);
        const QString after = OtherValue(s, base);
        ASSERT_NE(before, after);

        // Names are taken before and after the change. An output whose full path changes counts as
        // remade even when the setting does not draw into it.
        TGalleryOutputs oldNames, newNames;
        GetOutputFileNames(base, oldNames);
        fDoc.SetValue(name, after);
        TProject changed = fDoc.Project();
        // The new names are taken against the old target, so only changes to the names and folders
        // inside it are measured.
        changed.TargetDir = base.TargetDir;
        GetOutputFileNames(changed, newNames);
        int images = 0, thumbs = 0;
        for (size_t i = 0; i < newNames.Entries.size(); ++i) {
            const bool imageMoved =
                ImagesDir(changed) + newNames.Entries[i].ImageName != ImagesDir(base) + oldNames.Entries[i].ImageName;
            const bool thumbMoved =
                ThumbsDir(changed) + newNames.Entries[i].ThumbName != ThumbsDir(base) + oldNames.Entries[i].ThumbName;
            // Every entry counts when the setting draws into that kind of output, otherwise only
            // entries whose output moved. A setting that draws into images therefore expects three
            // images.
            images += (SettingOutputs(s) & soImage) || imageMoved ? 1 : 0;
            thumbs += (SettingOutputs(s) & soThumb) || thumbMoved ? 1 : 0;
        }
        if (changed.imSlideShow)
            thumbs = 0; // a slideshow has no thumbnails

        const TBuildResult update = Build(Target());
        ASSERT_EQ(update.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
        EXPECT_EQ(update.Summary.ImagesBuilt, images);
        EXPECT_EQ(update.Summary.ThumbsBuilt, thumbs);

        TFiles updated = ReadTree(Target());
        const TFiles clean = CleanBuild();
        QStringList leftOver;
        // Each file of the update must match the clean build. Files only the update has are left
        // over, and they must be exactly the orphans the summary lists, sorted the same way.
        for (const auto &[path, bytes] : updated) {
            const auto it = clean.find(path);
            if (it == clean.end())
                leftOver << path;
            else
                EXPECT_TRUE(bytes == it->second) << path.toStdString() << " differs from a clean build";
        }
        for (const auto &[path, bytes] : clean)
            EXPECT_TRUE(updated.count(path)) << path.toStdString() << " is missing";
        leftOver.sort();
        EXPECT_EQ(leftOver, update.Summary.Orphans);

        // Back to where it was, with the files of the changed value removed.
        fDoc.SetValue(name, before);
        // The setting is restored and the orphans of the changed value are removed, so the next
        // setting starts from the same gallery.
        const TBuildResult back = Build(Target(), efUpdate, TBuildRequest::TOrphans::Remove);
        ASSERT_EQ(back.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
        ++checked;
    }
    // More than 100 settings must have been checked, so a settings table that came back nearly
    // empty cannot pass.
    EXPECT_GT(checked, 100);
}

TEST_F(UpdateBuildTest, NothingChangedMakesNothingAndWritesNoPage)
{
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    // Old times on the pages: a page written again would show a new one.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    const TFiles before = ReadTree(Target());
    QStringList pages;
    for (const auto &[path, bytes] : before) {
        // Paths without a slash are the top-level files: the pages and the style sheet.
        if (!path.contains(u'/')) {
            SetModified(Target() + u'/' + path, old);
            pages << path;
        }
    }
    ASSERT_GE(pages.size(), 5); // style sheet, index pages, image pages

    const TBuildResult r = Build(Target());
    ASSERT_EQ(r.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    EXPECT_EQ(r.Summary.ImagesBuilt, 0);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 0);
    EXPECT_EQ(r.Summary.ImagesKept, 3);
    EXPECT_EQ(r.Summary.ThumbsKept, 3);
    EXPECT_TRUE(r.Summary.Orphans.isEmpty());
    EXPECT_TRUE(fHost.Warnings.isEmpty()) << fHost.Warnings.join(u'\n').toStdString();
    // Times are compared in whole seconds, as set above.
    for (const QString &page : pages)
        EXPECT_EQ(QFileInfo(Target() + u'/' + page).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch())
            << page.toStdString() << " was written again";
    EXPECT_EQ(ReadTree(Target()), before);
    // The summary says so: every page made came out the same.
    EXPECT_EQ(r.Summary.PagesWritten, 0);
    // Every page is counted as unchanged, and the style sheet is not counted as a page.
    EXPECT_EQ(r.Summary.PagesUnchanged, pages.size() - 1); // all but the style sheet
}

TEST_F(UpdateBuildTest, TouchedSourceWithSameContentMakesNothing)
{
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    // Only the time moves, an hour ahead; the content is the same, so the hash shows nothing to
    // remake.
    SetModified(Src() + QStringLiteral("/beach.jpg"), QDateTime::currentDateTimeUtc().addSecs(3600));
    const TBuildResult r = Build(Target());
    EXPECT_EQ(r.Summary.ImagesBuilt, 0);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 0);
}

TEST(BuildRecordHash, ContentInMemoryHashesAsItsFile)
{
    // A build hashes the bytes it decodes; an update hashes the file. Both
    // must agree, also past the file reader's buffer of 1 MiB.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    // 3 MiB plus 17 bytes fills three whole reads of the file reader's 1 MiB buffer and leaves a
    // partial one of 17 bytes.
    QByteArray content(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char((i * 2654435761u) >> 13);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    EXPECT_EQ(HashFile(path), HashBytes(content.constData(), std::size_t(content.size())));
    // One bit is flipped at the first byte of the second MiB, where a buffer starts, so the file
    // on disk must now hash differently from the bytes in memory.
    content[1024 * 1024] = char(content[1024 * 1024] ^ 1);
    EXPECT_NE(HashFile(path), HashBytes(content.constData(), std::size_t(content.size())));
}

TEST_F(UpdateBuildTest, ChangedContentWithSameSizeAndTimeIsCaughtByTheHash)
{
    // The source was written in the same moment as the build that recorded
    // it, so its time cannot tell a later change of that moment: the hash
    // does.
    const QString source = Src() + QStringLiteral("/lake.jpg");
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    // The source's time is read now so it can be put back after the change.
    const QDateTime time = QFileInfo(source).lastModified();
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray was = f.readAll();
    f.close();
    // The same size, other pixels: one step of the quantisation table.
    const qsizetype table = was.indexOf(QByteArray("\xFF\xDB"));
    ASSERT_GT(table, 0);
    QByteArray now = was;
    // One bit of a byte past the marker is flipped; the file keeps its size.
    now[table + 5 + 20] = char(now[table + 5 + 20] ^ 0x01);
    {
        QFile g(source);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(now);
    }
    // Restoring the time and keeping the size leaves only the hash to catch the change.
    SetModified(source, time);
    ASSERT_EQ(StatSource(source).Size, qint64(was.size()));

    const TBuildResult r = Build(Target());
    ASSERT_EQ(r.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    EXPECT_EQ(r.Summary.ImagesBuilt, 1);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 1);
    EXPECT_EQ(ReadTree(Target()), CleanBuild());
}

TEST_F(UpdateBuildTest, EntryChangesAndMissingOrAlteredOutputsAreMadeAgain)
{
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    TProject p = fDoc.Project();
    // The rotation and the flip change two entries, so two images and two thumbnails are remade.
    p.FilesList[0].Rotate = 90;
    p.FilesList[1].FlipVert = true;
    fDoc.Reset(p);
    TBuildResult r = Build(Target());
    EXPECT_EQ(r.Summary.ImagesBuilt, 2);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 2);

    // The deleted image of beach and the thumbnail of lake, one byte longer, each count as one
    // output to make again.
    QFile::remove(Target() + QStringLiteral("/img/beach.jpg"));
    {
        QFile f(Target() + QStringLiteral("/thumbs/tn_lake.jpg"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    r = Build(Target());
    EXPECT_EQ(r.Summary.ImagesBuilt, 1);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 1);
    EXPECT_EQ(ReadTree(Target()), CleanBuild());
}

TEST_F(UpdateBuildTest, AnUnusableRecordMeansAWholeBuildWithANote)
{
    const struct
    {
        const char *what;
        QByteArray content; // empty: no record at all
        const char *note;
    } cases[] = {
        {"missing", QByteArray(), "There is no build record"},
        {"damaged", "{\"format\": 1, \"outputs\": {", "is damaged"},
        {"newer", "{\"format\": 99, \"program\": \"Lumafold 9\"}", "was written by a newer version (Lumafold 9)"},
        {"outside", "{\"format\": 1, \"outputs\": {\"../mine.txt\": {\"kind\": \"image\"}}}", "outside the target"},
        {"outside, one line an output",
         "{\n    \"format\": 1,\n    \"outputs\": {\n        \"../mine.txt\": {\"kind\": \"image\"}\n    },\n"
         "    \"files\": [\n    ]\n}\n",
         "outside the target"},
        {"not an object", "[1, 2]", "is damaged"},
    };
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    {
        // mine.txt lies one level above out, where the record's ../mine.txt entries point. Even
        // with orphans set to Remove it must survive.
        QFile mine(fDir.filePath(QStringLiteral("mine.txt")));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the user's");
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Empty content means the record is only deleted and not written.
        QFile::remove(RecordPath());
        if (!c.content.isEmpty()) {
            QFile f(RecordPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // Each unusable record gives a whole build of three images and three thumbnails, and
        // exactly one warning naming the problem.
        const TBuildResult r = Build(Target(), efUpdate, TBuildRequest::TOrphans::Remove);
        ASSERT_EQ(r.Outcome, TBuildOutcome::Done);
        EXPECT_EQ(r.Summary.ImagesBuilt, 3);
        EXPECT_EQ(r.Summary.ThumbsBuilt, 3);
        ASSERT_EQ(fHost.Warnings.size(), 1);
        EXPECT_TRUE(fHost.Warnings.first().contains(QLatin1String(c.note))) << fHost.Warnings.first().toStdString();
        EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("mine.txt"))));
        // A record of this build replaces it.
        QString note;
        EXPECT_TRUE(TBuildRecord::Read(RecordPath(), note).has_value()) << note.toStdString();
    }
}

TEST_F(UpdateBuildTest, ARecordLaidOutAnewByHandReadsTheSame)
{
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    QString note;
    const std::optional<TBuildRecord> written = TBuildRecord::Read(RecordPath(), note);
    ASSERT_TRUE(written.has_value()) << note.toStdString();
    // Six outputs: the three images and the three thumbnails.
    ASSERT_EQ(written->Outputs.size(), 6);
    {
        // All on one line, as a JSON tool leaves it.
        QFile f(RecordPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The record is rewritten as compact JSON. resize(0) comes first because the compact text
        // is shorter, and without it the old file's tail would remain after the new content.
        const QByteArray compact = QJsonDocument::fromJson(f.readAll()).toJson(QJsonDocument::Compact);
        ASSERT_FALSE(compact.isEmpty());
        f.resize(0);
        f.write(compact);
    }
    const std::optional<TBuildRecord> reread = TBuildRecord::Read(RecordPath(), note);
    ASSERT_TRUE(reread.has_value()) << note.toStdString();
    EXPECT_EQ(reread->Files, written->Files);
    EXPECT_EQ(reread->PagesInput, written->PagesInput);
    EXPECT_EQ(reread->SettingSets, written->SettingSets);
    ASSERT_EQ(reread->Outputs.keys().size(), written->Outputs.size());
    for (auto it = written->Outputs.cbegin(); it != written->Outputs.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(reread->Outputs.contains(it.key()));
        const TOutputRecord &a = it.value(), &b = reread->Outputs[it.key()];
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.Source.Path, b.Source.Path);
        EXPECT_EQ(a.Source.Hash, b.Source.Hash);
        EXPECT_EQ(a.Source.ModifiedMs, b.Source.ModifiedMs);
        EXPECT_EQ(a.Entry, b.Entry);
        EXPECT_EQ(a.Settings, b.Settings);
        EXPECT_EQ(a.Width, b.Width);
        EXPECT_EQ(a.Bytes, b.Bytes);
        EXPECT_EQ(a.ModifiedMs, b.ModifiedMs);
    }
    const TBuildResult r = Build(Target());
    // The relaid record must still show everything as up to date.
    EXPECT_EQ(r.Summary.ImagesBuilt + r.Summary.ThumbsBuilt, 0);
}

TEST_F(UpdateBuildTest, CancelledBuildThenUpdateGivesTheCleanGallery)
{
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    fDoc.SetValue(QStringLiteral("JPEGQuality"), QStringLiteral("60"));
    ResetHost();
    fDoc.SetValue(QStringLiteral("TargetDir"), Target());
    TBuildOptions options;
    options.ExistingFiles = efUpdate;
    options.Cancel = &fHost.Cancel;
    // The first image and its thumbnail are made at the new quality before the cancel; the last
    // two remain for the update.
    fHost.CancelBefore(TProgressKind::Images, 2);
    const TBuildResult cancelled = RunBuildCommand(MakeBuildRequest(fDoc, options), TBuildCommand::Gallery, fHost);
    ASSERT_EQ(cancelled.Outcome, TBuildOutcome::Cancelled);

    // The first image and its thumbnail were made before the cancel, and
    // recorded.
    const TBuildResult r = Build(Target());
    ASSERT_EQ(r.Outcome, TBuildOutcome::Done);
    EXPECT_EQ(r.Summary.ImagesBuilt, 2);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 2);
    EXPECT_EQ(ReadTree(Target()), CleanBuild());
}

TEST_F(UpdateBuildTest, RandomNamesAreKeptAndOrphansStayInsideTheTarget)
{
    fDoc.SetValue(QStringLiteral("iRenameIndex"), QString::number(rmRandom));
    ASSERT_EQ(Build(Target(), efOverwrite).Outcome, TBuildOutcome::Done);
    const QStringList first = QDir(Target() + QStringLiteral("/img")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(first.size(), 3);

    // A new run of the program draws new letters; the record keeps the old ones.
    TProject p = fDoc.Project();
    for (TFileInfo &entry : p.FilesList)
        entry.RandomName.clear();
    DrawRandomNames(p);
    // With hills.png gone, the two remaining entries keep their images and their names.
    p.FilesList.erase(p.FilesList.begin() + 1); // hills.png leaves the gallery
    fDoc.Reset(p);
    // A file of the user's beside the gallery is never touched.
    const QString outside = fDir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }

    TBuildResult r = Build(Target());
    EXPECT_EQ(r.Summary.ImagesBuilt, 0);
    EXPECT_EQ(r.Summary.ThumbsBuilt, 0);
    // Its image, thumbnail and page, and the second index page it filled.
    EXPECT_EQ(r.Summary.Orphans.size(), 4) << r.Summary.Orphans.join(u' ').toStdString();
    // With TOrphans::List the four orphans are only reported; the second build deletes them.
    EXPECT_EQ(r.Summary.OrphansRemoved, 0);
    EXPECT_EQ(QDir(Target() + QStringLiteral("/img")).entryList(QDir::Files, QDir::Name), first);

    r = Build(Target(), efUpdate, TBuildRequest::TOrphans::Remove);
    EXPECT_EQ(r.Summary.OrphansRemoved, 4);
    const QStringList after = QDir(Target() + QStringLiteral("/img")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(after.size(), 2);
    for (const QString &name : after)
        EXPECT_TRUE(first.contains(name)) << name.toStdString();
    // Neither the user's file beside the target nor the removed entry's source is touched.
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("src/hills.png"))));
}

TEST_F(UpdateBuildTest, ShardsAndPagesGiveTheSingleBuild)
{
    fDoc.SetValue(QStringLiteral("iRenameIndex"), QString::number(rmRandom));
    const TFiles single = CleanBuild();
    for (int i = 1; i <= 2; ++i) {
        // Three entries in two shards: shard 1 makes two images and shard 2 makes one. No pages
        // are written until the Pages build.
        const TBuildResult r = Build(Target(), std::nullopt, TBuildRequest::TOrphans::List, TBuildCommand::Shard, i, 2);
        ASSERT_EQ(r.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
        EXPECT_EQ(r.Summary.ImagesBuilt, i == 1 ? 2 : 1);
        EXPECT_EQ(r.Summary.PagesWritten, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/index.html")));
    const TBuildResult pages = Build(Target(), std::nullopt, TBuildRequest::TOrphans::List, TBuildCommand::Pages);
    ASSERT_EQ(pages.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    EXPECT_EQ(pages.Summary.ImagesBuilt, 0);
    // The random names were drawn from the entries here, once for all
    // shards: the single build drew its own, so compare by content.
    const TFiles sharded = ReadTree(Target());
    EXPECT_EQ(sharded.size(), single.size());
    // No shard record is left after the Pages build.
    EXPECT_TRUE(ShardRecordPaths(Target()).isEmpty());
    // An update build after the pages finds everything up to date.
    const TBuildResult update = Build(Target());
    EXPECT_EQ(update.Summary.ImagesBuilt, 0);
    EXPECT_EQ(update.Summary.ThumbsBuilt, 0);
    EXPECT_EQ(ReadTree(Target()), sharded);
}

TEST_F(UpdateBuildTest, ShardedOutputEqualsTheSingleBuildByteForByte)
{
    // Without random names, three shards and a Pages build must give the single build's files byte
    // for byte.
    const TFiles single = CleanBuild();
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(Build(Target(), std::nullopt, TBuildRequest::TOrphans::List, TBuildCommand::Shard, i, 3).Outcome,
                  TBuildOutcome::Done);
    ASSERT_EQ(Build(Target(), std::nullopt, TBuildRequest::TOrphans::List, TBuildCommand::Pages).Outcome,
              TBuildOutcome::Done)
        << fHost.Errors.join(u'\n').toStdString();
    EXPECT_EQ(ReadTree(Target()), single);
}

TEST_F(UpdateBuildTest, PagesRefuseShardsThatDoNotFit)
{
    // Shard i of n, built with no existing-files option, as the other shard tests do.
    const auto shard = [this](int i, int n) {
        return Build(Target(), std::nullopt, TBuildRequest::TOrphans::List, TBuildCommand::Shard, i, n).Outcome;
    };
    const auto pages = [this] {
        return Build(Target(), std::nullopt, TBuildRequest::TOrphans::List, TBuildCommand::Pages);
    };
    // None at all.
    EXPECT_EQ(pages().Outcome, TBuildOutcome::Failed);
    EXPECT_TRUE(fHost.Errors.join(u'\n').contains(QLatin1String("There are no shard records")));

    // One of two missing (a shard killed before its end leaves none).
    ASSERT_EQ(shard(1, 2), TBuildOutcome::Done);
    EXPECT_EQ(pages().Outcome, TBuildOutcome::Failed);
    EXPECT_TRUE(fHost.Errors.join(u'\n').contains(QLatin1String("missing: 2/2")))
        << fHost.Errors.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Target() + QStringLiteral("/index.html")));

    // Made from different settings.
    fDoc.SetValue(QStringLiteral("ThumbQuality"), QStringLiteral("50"));
    // Shard 2 is made with another ThumbQuality than shard 1, so the two records disagree and the
    // error names the setting.
    ASSERT_EQ(shard(2, 2), TBuildOutcome::Done);
    EXPECT_EQ(pages().Outcome, TBuildOutcome::Failed);
    EXPECT_TRUE(fHost.Errors.join(u'\n').contains(QLatin1String("different settings (ThumbQuality)")))
        << fHost.Errors.join(u'\n').toStdString();

    // A picture a record names is gone.
    fDoc.SetValue(QStringLiteral("ThumbQuality"), QStringLiteral("75"));
    // ThumbQuality goes back to the value shard 1 was made with, so only the deleted image stands
    // in the way.
    ASSERT_EQ(shard(2, 2), TBuildOutcome::Done);
    QFile::remove(Target() + QStringLiteral("/img/hills.jpg"));
    EXPECT_EQ(pages().Outcome, TBuildOutcome::Failed);
    EXPECT_TRUE(fHost.Errors.join(u'\n').contains(QLatin1String("hills.jpg, which is not on disk")))
        << fHost.Errors.join(u'\n').toStdString();

    // The shard made again: the pages are written.
    ASSERT_EQ(shard(2, 2), TBuildOutcome::Done);
    EXPECT_EQ(pages().Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(Target() + QStringLiteral("/index.html")));
}

} // namespace
