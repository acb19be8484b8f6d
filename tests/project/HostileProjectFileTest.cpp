// Project files as they may arrive from elsewhere: damaged, built to cost
// time or memory, or holding what no window would store. Each one opens
// with its values as they are, or is refused with a message naming the file
// and the cause; none takes long or leaves a half-read project.
#include "ProjectTestUtil.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"
#include "project/XmlFile.h"

#include <QTemporaryDir>

#include <climits>

namespace {

// Wraps a body in the XML declaration and a Project root, so each case spells out only what
// differs.
QByteArray Xml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + body + "</Project>\n";
}

// The result is reserved once and then appended to. Example: 200000 copies of the three-byte "<a>"
// give 600000 bytes.
QByteArray Repeated(const QByteArray &piece, int times)
{
    QByteArray result;
    result.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

TEST(HostileProjectFile, DamagedAndCostlyFilesAreRefusedByName)
{
    // Seven entities, each holding ten references to the one before. a holds 20 characters, so g
    // would stand for 20 × 10^6 = 20,000,000 characters in the title. The case expects a refusal
    // naming a line, not that expansion.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>\n"
        "<Project><GalleryTitles><DocTitle>&g;</DocTitle></GalleryTitles></Project>\n";
    // Each case pairs file content with text the error must contain. The check is contains, so a
    // cause of "line " asks only that a line is named. The truncated case keeps the first 80 of
    // its 105 bytes, ending before the closing tags. The unclosed deep case must still report the
    // depth rather than a missing end tag.
    const struct
    {
        const char *name;
        QByteArray content;
        const char *cause;
    } cases[] = {
        {"binary",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0",
                    10),
         "line 1"},
        {"truncated", Xml("<Files><FilesList><ImageFile FileName=\"/a.jpg\"").left(80), "line "},
        {"deep", Xml(Repeated("<a>", 200000)), "nest more than 64 levels deep"},
        {"unclosed deep", "<Project>" + Repeated("<a>", 200000), "nest more than 64 levels deep"},
        {"entity expansion", laughs, "line "},
        {"damaged entry",
         Xml("<Files><FilesList><ImageFile FileName=\"/a.jpg\" Rotate=\"ninety\"/></FilesList></Files>"),
         "file entry 1 (/a.jpg): attribute Rotate of ImageFile: 'ninety' is not a valid integer value"},
        {"number too large", Xml("<Images><ImageWidth>99999999999</ImageWidth></Images>"), "ImageWidth"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file named after it, so a failure message shows which one was
        // refused.
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".lfp"));
        WriteAll(path, c.content);
        // A fresh document for each case, so nothing read by one case can be mistaken for
        // another's result.
        TProjectDocument doc;
        try {
            doc.Open(path);
            ADD_FAILURE() << "opened";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open project ") + path + QStringLiteral(": ")))
                << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.cause))) << e.what();
        }
        // Never a half-read project.
        EXPECT_EQ(doc.FileCount(), 0);
        EXPECT_TRUE(doc.IsUntitled());
    }
}

// The entity points at a file written beside the project. Open stands outside any try, so it must
// succeed; the one check is that the title never holds that file's text.
TEST(HostileProjectFile, EntitiesNeverReadOtherFiles)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    WriteAll(secret, "the secret");
    const QString path = dir.filePath(QStringLiteral("p.lfp"));
    WriteAll(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE Project [<!ENTITY x SYSTEM \"" + secret.toUtf8() +
                       "\">]>\n<Project><GalleryTitles><DocTitle>&x;</DocTitle></GalleryTitles></Project>\n");
    TProject p;
    p.Open(path);
    EXPECT_FALSE(p.DocTitle.contains(QStringLiteral("secret"))) << p.DocTitle.toStdString();
}

TEST(HostileProjectFile, ValuesNoWindowWouldStoreOpenAsTheyAre)
{
    // The window's write-back corrects them; the build brings them into
    // range for itself. Opening changes nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.lfp"));
    // The numbers sit at the int and long long extremes, and Encoding is far past any list entry.
    // The SS attribute holds 77 for the SecondSettings field. All must come back exactly as
    // written.
    WriteAll(path, Xml("<ThumbnailPages><TableCols>2147483647</TableCols><TableRows>-2147483648</TableRows>"
                       "</ThumbnailPages><Thumbnails><DropShadowSize>2147483647</DropShadowSize></Thumbnails>"
                       "<GalleryGeneral><BackGround>/etc/passwd</BackGround><Encoding>999</Encoding></GalleryGeneral>"
                       "<Files><FilesList><ImageFile FileName=\"/a.jpg\" Rotate=\"-2147483648\" SS=\"77\" "
                       "Second=\"-9223372036854775808\"/></FilesList></Files>"));
    TProject p;
    p.Open(path);
    EXPECT_EQ(p.TableCols, INT_MAX);
    EXPECT_EQ(p.TableRows, INT_MIN);
    EXPECT_EQ(p.DropShadowSize, INT_MAX);
    EXPECT_EQ(p.Background, QStringLiteral("/etc/passwd"));
    EXPECT_EQ(p.Encoding, 999);
    ASSERT_EQ(p.FilesList.size(), 1u);
    EXPECT_EQ(p.FilesList[0].Rotate, INT_MIN);
    EXPECT_EQ(int(p.FilesList[0].SecondSettings), 77);
    EXPECT_EQ(p.FilesList[0].Second, LLONG_MIN);

    // The build's own copy is brought into range, naming each setting.
    const QStringList changes = BringIntoRange(p);
    EXPECT_EQ(changes, (QStringList{QStringLiteral("DropShadowSize: 2147483647 is outside 1..50; 50 is used"),
                                    QStringLiteral("TableCols: 2147483647 is outside 1..99; 99 is used"),
                                    QStringLiteral("TableRows: -2147483648 is outside 1..99; 1 is used")}));
    EXPECT_EQ(p.TableCols, 99);
    EXPECT_EQ(p.TableRows, 1);
    EXPECT_EQ(p.Encoding, 999); // a list value: the pages have their own rule for it
    // A second pass finds nothing left to change.
    EXPECT_TRUE(BringIntoRange(p).isEmpty());
}

TEST(HostileProjectFile, ALongFileListReadsEntryByEntry)
{
    // A hundred thousand entries of one camera name: read in one pass.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.lfp"));
    // Each entry is 91 bytes, so the list body comes to 100000 × 91 = 9,100,000 bytes.
    WriteAll(path, Xml("<Files><FilesList>" +
                       Repeated("<ImageFile FileName=\"/card/DSC_0001.JPG\"><RTFDescription>A===</RTFDescription>"
                                "</ImageFile>",
                                100000) +
                       "</FilesList></Files>"));
    TProject p;
    p.Open(path);
    EXPECT_EQ(p.FilesList.size(), 100000u);
    // The last entry's name shows the list was read to its end.
    EXPECT_EQ(p.FilesList.back().FileName, QStringLiteral("/card/DSC_0001.JPG"));
}

} // namespace
