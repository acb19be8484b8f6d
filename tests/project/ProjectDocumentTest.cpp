/*
 * Drives TProjectDocument the way a view would and checks what it hears. TListener records every
 * signal as a line of text in order. Prepare gives each test a clean start, with both built flags
 * set and modified cleared, so any out-of-date report shows as a flag turning false. Each test
 * then changes settings, the file list, or opens and saves, and compares the document's state with
 * the recorded signals. File-list changes must arrive as about-to and done pairs carrying the same
 * row numbers.
 */
#include "project/ProjectDocument.h"
#include "ProjectTestUtil.h"
#include "project/Errors.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// What a view of the document hears: every signal, in order, as text.
class TListener
{
public:
    // Every connection uses fContext as its context object, so they are all dropped with the
    // listener. Each test declares it after the document, so it is destroyed first and no handler
    // runs on a dead listener.
    explicit TListener(TProjectDocument &doc)
    {
        QObject::connect(&doc, &TProjectDocument::settingChanged, &fContext,
                         [this](const TSetting *s) { Heard << QStringLiteral("setting ") + s->NameText(); });
        QObject::connect(&doc, &TProjectDocument::modifiedChanged, &fContext,
                         [this](bool m) { Heard << (m ? QStringLiteral("modified") : QStringLiteral("saved")); });
        QObject::connect(&doc, &TProjectDocument::builtChanged, &fContext, [this](bool images, bool thumbs) {
            Heard << QStringLiteral("built %1 %2").arg(int(images)).arg(int(thumbs));
        });
        // Makes one handler per signal, writing the verb and both row numbers. Example: inserting
        // at rows 1 to 2 is heard as "inserting 1 2".
        const auto rows = [this](const char *what) {
            return [this, what](int a, int b) {
                Heard << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(a).arg(b);
            };
        };
        QObject::connect(&doc, &TProjectDocument::filesAboutToBeInserted, &fContext, rows("inserting"));
        QObject::connect(&doc, &TProjectDocument::filesInserted, &fContext, rows("inserted"));
        QObject::connect(&doc, &TProjectDocument::filesAboutToBeRemoved, &fContext, rows("removing"));
        QObject::connect(&doc, &TProjectDocument::filesRemoved, &fContext, rows("removed"));
        QObject::connect(&doc, &TProjectDocument::fileAboutToBeMoved, &fContext, rows("moving"));
        QObject::connect(&doc, &TProjectDocument::fileMoved, &fContext, rows("moved"));
        QObject::connect(&doc, &TProjectDocument::filesAboutToBeReset, &fContext,
                         [this] { Heard << QStringLiteral("resetting"); });
        QObject::connect(&doc, &TProjectDocument::filesReset, &fContext, [this] { Heard << QStringLiteral("reset"); });
        QObject::connect(&doc, &TProjectDocument::fileChanged, &fContext,
                         [this](int row) { Heard << QStringLiteral("changed %1").arg(row); });
        QObject::connect(&doc, &TProjectDocument::projectReplaced, &fContext,
                         [this] { Heard << QStringLiteral("replaced"); });
    }

    // Returns what was heard so far and empties the list, so later checks see only what followed.
    QStringList Take() { return std::exchange(Heard, {}); }
    QStringList Heard;

private:
    QObject fContext;
};

// A document with nothing built, nothing modified and the given files.
void Prepare(TProjectDocument &doc, const QStringList &files = {})
{
    // Inserting files marks the document modified, so clearing modified has to come after the
    // insert and SetBuilt.
    doc.InsertFiles(0, files);
    doc.SetBuilt(true, true);
    doc.SetModified(false);
}

// File names in row order, for comparing the whole list at once.
QStringList Names(const TProjectDocument &doc)
{
    QStringList names;
    for (int i = 0; i < doc.FileCount(); ++i)
        names << doc.File(i).FileName;
    return names;
}

TEST(ProjectDocument, ASettingIsNormalisedSignalledAndReportedAsTheTableSays)
{
    // The out-of-date reports: quality clears only ThumbsBuilt, image width
    // both, link colour neither, background colour ThumbsBuilt; the page
    // encoding marks nothing at all.
    const struct
    {
        const char *name;
        const char *value;
        bool modified, images, thumbs;
    } cases[] = {
        {"ThumbQuality", "50", true, true, false},    {"ImageWidth", "640", true, false, false},
        {"LinkColor", "#FF0000", true, true, true},   {"BackColor", "#000000", true, true, false},
        {"thFirstText", "Go", true, true, true},      {"HTMLFilesEncoding", "1", false, true, true},
        {"TargetDir", "/srv/g/", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TProjectDocument doc;
        Prepare(doc);
        TListener listener(doc);
        EXPECT_TRUE(doc.SetValue(QLatin1String(c.name), QLatin1String(c.value)));
        // The value is read back through the record FindSetting returns, so each name must resolve
        // to a setting.
        EXPECT_EQ(doc.Value(*FindSetting(QLatin1String(c.name))), QLatin1String(c.value));
        EXPECT_EQ(doc.Modified(), c.modified);
        EXPECT_EQ(doc.ImagesBuilt(), c.images);
        EXPECT_EQ(doc.ThumbsBuilt(), c.thumbs);
        // The setting's own signal must come first among what was heard.
        EXPECT_EQ(listener.Heard.first(), QStringLiteral("setting ") + QLatin1String(c.name));
        // The same value again changes and reports nothing.
        listener.Take();
        // Setting the same value again returns false and emits nothing.
        EXPECT_FALSE(doc.SetValue(QLatin1String(c.name), QLatin1String(c.value)));
        EXPECT_TRUE(listener.Heard.isEmpty());
    }
}

TEST(ProjectDocument, ValuesAreNormalisedAndBlankIndexRefused)
{
    TProjectDocument doc;
    // A missing leading dot is added, and surrounding whitespace, newlines included, is trimmed.
    doc.SetValue(QStringLiteral("HTMLExt"), QStringLiteral("htm"));
    EXPECT_EQ(doc.Project().HTMLExt, QStringLiteral(".htm"));
    doc.SetValue(QStringLiteral("IndexFile"), QStringLiteral("  start \t"));
    EXPECT_EQ(doc.Project().IndexFile, QStringLiteral("start"));
    doc.SetValue(QStringLiteral("PageHeader"), QStringLiteral("\n <b>x</b> \n"));
    EXPECT_EQ(doc.Project().PageHeader, QStringLiteral("<b>x</b>"));
    // A blank index name or extension throws EConvertError, and the checks below show the previous
    // value is kept.
    EXPECT_THROW(doc.SetValue(QStringLiteral("IndexFile"), QStringLiteral("  ")), EConvertError);
    EXPECT_THROW(doc.SetValue(QStringLiteral("HTMLExt"), QString()), EConvertError);
    EXPECT_EQ(doc.Project().IndexFile, QStringLiteral("start"));
    EXPECT_EQ(doc.Project().HTMLExt, QStringLiteral(".htm"));
}

TEST(ProjectDocument, FileListOperationsSignalRowsAndReport)
{
    const QStringList abcde = {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg"), QStringLiteral("/p/c.jpg"),
                               QStringLiteral("/p/d.jpg"), QStringLiteral("/p/e.jpg")};
    struct Case
    {
        const char *name;
        std::function<void(TProjectDocument &)> operation;
        QStringList heard;
        QStringList after;
        bool imagesStillBuilt;
    };
    // Each case gives the row signals expected, the resulting order and whether the built flags
    // survive. Sorting a list already in order still resets and marks the document modified.
    const Case cases[] = {
        {"insert",
         [](TProjectDocument &d) {
             d.InsertFiles(1, {QStringLiteral("/q/x.jpg"), QStringLiteral("/q/y.jpg")});
         },
         {QStringLiteral("inserting 1 2"), QStringLiteral("inserted 1 2")},
         {abcde[0], QStringLiteral("/q/x.jpg"), QStringLiteral("/q/y.jpg"), abcde[1], abcde[2], abcde[3], abcde[4]},
         false},
        {"remove rows 2, 4 and 1, one run at a time from the end",
         [](TProjectDocument &d) {
             // Row 9 is past the end and 3 is repeated, yet the result is a and e with a single
             // pair, so rows 1 to 3 are removed as one run.
             d.RemoveFiles({3, 1, 2, 9, 3});
         },
         {QStringLiteral("removing 1 3"), QStringLiteral("removed 1 3")},
         {abcde[0], abcde[4]},
         false},
        {"remove apart",
         [](TProjectDocument &d) {
             // Rows 0 and 4 are not adjacent, so they go as two runs. Row 4 goes first, so
             // removing row 0 never shifts the other.
             d.RemoveFiles({0, 4});
         },
         {QStringLiteral("removing 4 4"), QStringLiteral("removed 4 4"), QStringLiteral("removing 0 0"),
          QStringLiteral("removed 0 0")},
         {abcde[1], abcde[2], abcde[3]},
         false},
        {"move down",
         [](TProjectDocument &d) { d.MoveFile(0, 2); },
         {QStringLiteral("moving 0 2"), QStringLiteral("moved 0 2")},
         {abcde[1], abcde[2], abcde[0], abcde[3], abcde[4]},
         true},
        {"move up",
         [](TProjectDocument &d) { d.MoveFile(4, 1); },
         {QStringLiteral("moving 4 1"), QStringLiteral("moved 4 1")},
         {abcde[0], abcde[4], abcde[1], abcde[2], abcde[3]},
         true},
        {"sort",
         [](TProjectDocument &d) { d.SortFiles(); },
         {QStringLiteral("resetting"), QStringLiteral("reset")},
         abcde,
         true},
        {"clear",
         [](TProjectDocument &d) { d.ClearFiles(); },
         {QStringLiteral("resetting"), QStringLiteral("reset")},
         {},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TProjectDocument doc;
        Prepare(doc, abcde);
        TListener listener(doc);
        c.operation(doc);
        EXPECT_EQ(Names(doc), c.after);
        QStringList rows = listener.Heard;
        // Built and modified signals are dropped here, leaving only the row signals to compare.
        // The flags themselves are checked directly below.
        rows.removeIf(
            [](const QString &h) { return h.startsWith(QLatin1String("built")) || h == QLatin1String("modified"); });
        EXPECT_EQ(rows, c.heard);
        EXPECT_TRUE(doc.Modified());
        // Moves and sorts keep both built flags, while inserts, removals and clears drop both.
        EXPECT_EQ(doc.ImagesBuilt(), c.imagesStillBuilt);
        EXPECT_EQ(doc.ThumbsBuilt(), c.imagesStillBuilt);
    }
}

TEST(ProjectDocument, EditingAnEntryReportsAsAsked)
{
    TProjectDocument doc;
    Prepare(doc, {QStringLiteral("/p/a.jpg")});
    TListener listener(doc);
    TFileInfo entry = doc.File(0);
    entry.Description = QStringLiteral("short");
    // With None, fileChanged is still emitted for row 0, but the document is not marked modified.
    doc.SetFile(0, entry, TChangeReport::None);
    EXPECT_EQ(listener.Take(), QStringList{QStringLiteral("changed 0")});
    EXPECT_FALSE(doc.Modified());
    entry.RTFDescription = QStringLiteral("{\\rtf1 long}");
    // Modified marks the document but leaves the images built. Images, below, clears ImagesBuilt.
    doc.SetFile(0, entry, TChangeReport::Modified);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.ImagesBuilt());
    entry.Rotate = 90;
    doc.SetFile(0, entry, TChangeReport::Images);
    EXPECT_FALSE(doc.ImagesBuilt());
    EXPECT_EQ(doc.File(0).Rotate, 90);
}

TEST(ProjectDocument, OpeningAFileThatFailsLeavesANewDefaultProject)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.lfp"));
    // A word where ImageWidth needs a number makes the open fail.
    WriteAll(broken, "<Project><Images><ImageWidth>wide</ImageWidth></Images></Project>");
    TProjectDocument doc;
    doc.InsertFiles(0, {QStringLiteral("/p/a.jpg")});
    TListener listener(doc);
    // The failure replaces the project that held a.jpg with a default one. projectReplaced tells
    // views to drop what they showed.
    EXPECT_THROW(doc.Open(broken), EFileError);
    EXPECT_EQ(doc.FileCount(), 0);
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_FALSE(doc.Modified());
    // StoredSettings compares every stored setting with those of a new TProject.
    EXPECT_EQ(StoredSettings(doc.Project()), StoredSettings(TProject()));
    EXPECT_TRUE(listener.Heard.contains(QStringLiteral("replaced")));
}

TEST(ProjectDocument, SaveAsKeepsItsNameOnlyWhenItSaved)
{
    QTemporaryDir dir;
    TProjectDocument doc;
    QSignalSpy names(&doc, &TProjectDocument::fileNameChanged);
    // Saving into a folder that does not exist fails, keeps the document untitled and emits no
    // fileNameChanged. The save that works emits exactly one.
    EXPECT_THROW(doc.SaveAs(dir.filePath(QStringLiteral("no/such/p.lfp"))), EFileError);
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_EQ(names.count(), 0);
    doc.SaveAs(dir.filePath(QStringLiteral("p.lfp")));
    EXPECT_EQ(doc.FileName(), dir.filePath(QStringLiteral("p.lfp")));
    EXPECT_EQ(names.count(), 1);
    EXPECT_FALSE(doc.Modified());
}

TEST(ProjectDocument, SnapshotDrawsRandomNamesOnceAndCopies)
{
    TProjectDocument doc;
    doc.InsertFiles(0, {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")});
    const TProject first = doc.Snapshot();
    const TProject second = doc.Snapshot();
    ASSERT_EQ(first.FilesList.size(), 2u);
    // Each entry gets an eight-character random name on the first snapshot. The second snapshot
    // and the document itself keep the same name.
    EXPECT_EQ(first.FilesList[0].RandomName.size(), 8);
    EXPECT_EQ(first.FilesList[0].RandomName, second.FilesList[0].RandomName);
    EXPECT_EQ(first.FilesList[1].RandomName, doc.File(1).RandomName);
    doc.SetValue(QStringLiteral("ThumbWidth"), QStringLiteral("99"));
    // The snapshot is a separate copy: setting ThumbWidth to 99 leaves it at the 140 it had when
    // taken.
    EXPECT_EQ(first.ThumbWidth, 140);
}

TEST(ProjectDocument, ATemplateReportsTheColoursThatChanged)
{
    TProjectDocument doc;
    TColorTemplate dark = Named(QStringLiteral("Dark"));
    dark.BorderColor = QStringLiteral("#000000");
    dark.TableHeaderBackColor = QStringLiteral("#CCCCCC");
    dark.TableHeaderTextColor = QStringLiteral("#000000");
    dark.LinkColor = QStringLiteral("#3333FF");
    dark.ActiveLinkColor = QStringLiteral("#003399");
    dark.VisitedLinkColor = QStringLiteral("#003399");
    dark.HoverColor = QStringLiteral("#3333FF");
    dark.BackColor = QStringLiteral("#101010");
    dark.TextColor = QStringLiteral("#EEEEEE");
    dark.DropShadowColor = QStringLiteral("#000000");
    doc.SetColorTemplates({dark});
    Prepare(doc);
    TListener listener(doc);
    // The template is stored as "Dark" and loaded as "dark", so the lookup ignores case. Only
    // BackColor and TextColor are heard, so the document already held the other eight colours.
    doc.LoadTemplate(QStringLiteral("dark"));
    QStringList settings = listener.Heard;
    settings.removeIf([](const QString &h) { return !h.startsWith(QLatin1String("setting")); });
    EXPECT_EQ(settings, (QStringList{QStringLiteral("setting BackColor"), QStringLiteral("setting TextColor")}));
    EXPECT_EQ(doc.Project().BackColor, QStringLiteral("#101010"));
    // The background colour clears ThumbsBuilt, as in the first test's table.
    EXPECT_FALSE(doc.ThumbsBuilt()); // the page colour is behind every thumbnail
}

} // namespace
