/*
 * Tests saving and opening a TProject as an XML project file. Each test builds a project, or
 * writes raw XML into the fixture's temporary folder. It then saves with SaveAs or Save, reads
 * back with Open, and compares settings through StoredSettings and the file list through
 * ExpectSameFiles. OtherValue and SampleFiles supply values chosen to strain escaping, sign, width
 * and character encoding. OpenError turns the EFileError that Open throws into its message, so
 * tests can check that it names the file and the cause. The tests cover the written layout,
 * defaults for missing parts, boolean parsing, escaped control characters, size and depth limits,
 * and failed saves that must keep the old file and the modified flag.
 */
#include "project/Errors.h"

#include "ProjectTestUtil.h"
#include "project/XmlFile.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh QTemporaryDir, so files written by one test never reach another; the
// folder and its contents are removed when the fixture is destroyed.
class ProjectFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Joins name onto the temporary folder without checking it, so a name with subfolders or one
    // naming a folder passes through unchanged.
    QString PathOf(const QString &name) const { return dir.filePath(name); }

    // Writes a project file with the given elements under the root.
    QString WriteProject(const QString &body, const QString &name = QStringLiteral("p.lfp"))
    {
        // With the default name every call overwrites the same p.lfp, which the looping tests rely
        // on by opening each file before writing the next.
        const QString path = PathOf(name);
        // Wraps body between an XML declaration and a <Project> root and adds no Version element,
        // so tests can feed partial or malformed content straight to Open.
        WriteAll(path, (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>") + body +
                        QStringLiteral("</Project>\n"))
                           .toUtf8());
        return path;
    }
};

// A value for the setting that differs from the given one, and stays a value
// the file keeps as it is (no "\" in folder settings).
QString OtherValue(const TSetting &s, const QString &current, int index)
{
    // Booleans, integers and colours get a value by kind; Text falls through to the name-based
    // choices below.
    switch (s.Kind) {
    case TSettingKind::Boolean:
        // Stored booleans are "-1" for true and "0" for false, so "-1" flips to "0"; any other
        // current text gives "-1".
        return current == QLatin1String("-1") ? QStringLiteral("0") : QStringLiteral("-1");
    case TSettingKind::Integer:
        // Alternates the sign by index and keeps the magnitude at 1000 or more, so no two settings
        // share a value; index 0 gives -1000 and index 3 gives 1003.
        return QString::number(index % 2 == 0 ? -(1000 + index) : 1000 + index);
    case TSettingKind::Colour:
        // Steps the colour per index, masks it to 24 bits and prints it as six upper-case hex
        // digits after '#'. Index 0 gives #102030 and index 1 gives #112335.
        return QStringLiteral("#%1").arg((0x102030 + index * 0x010305) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    case TSettingKind::Text:
        break;
    }
    const QString name = QLatin1String(s.Name);
    // Folder-like settings get a path with accents, CJK characters and a space, ending in '/'. It
    // has no backslash because Open turns backslashes in these settings into '/'.
    if (name == QLatin1String("LastDir") || name == QLatin1String("TargetDir") || name.endsWith(u"Folder"))
        return QStringLiteral("/srv/\u00e9t\u00e9 \u5199\u771f/") + name + u'/';
    if (name == QLatin1String("thSuffix"))
        return QStringLiteral("  "); // only white space
    if (name == QLatin1String("imLinkExt"))
        return QStringLiteral(" \r\n\t ");
    // Other text settings get their own name, so each value is distinct. The name is followed by
    // markup, entities, both quote kinds, a backslash, a CDATA end marker, a character beyond the
    // BMP, a tab and every line-break style, all of which must survive XML escaping.
    return name + QStringLiteral(" <b>&amp;</b> \"q\" 'a' \\x ]]> \u00e9\u4e2d\U0001F600\tend\r\nline\nlast\r");
}

// Builds four entries that exercise every TFileInfo field the format stores. They include control
// characters and non-ASCII text in Description, RTF text, a negative and an over-full rotation, a
// Second above 32 bits, both flips and two non-default SecondSettings; the last entry keeps the
// constructor's defaults.
std::vector<TFileInfo> SampleFiles()
{
    std::vector<TFileInfo> files(4);
    files[0] = TFileInfo(QStringLiteral("/photos/a b/IMG_0001.JPG"));
    files[0].Description = QStringLiteral("Tab\there, CR LF\r\nthen &<>\"' and \u65e5\u672c\u8a9e \u0416");
    files[0].RTFDescription = QStringLiteral("{\\rtf1\\ansi\\deff0 Hello \\b world\\b0\\par\r\n}");
    // Rotation values are expected back exactly as given, -270 here and 360 below, with no
    // normalising.
    files[0].Rotate = -270;
    files[0].FlipHorz = true;
    files[1] = TFileInfo(QStringLiteral("/movies/clip.mp4"));
    files[1].Second = 5'000'000'000; // past 32 bits
    files[1].SecondSettings = ssCustom;
    files[1].FlipVert = true;
    files[1].RTFDescription = QStringLiteral("x");
    files[2] = TFileInfo(QStringLiteral("/photos/\u00e9t\u00e9.png"));
    files[2].SecondSettings = ssLast;
    files[2].Rotate = 360;
    files[2].RTFDescription = QStringLiteral("xy");
    files[3] = TFileInfo(QStringLiteral("/photos/plain.jpg"));
    return files;
}

// ASSERT on the size stops before indexing past the shorter list; SCOPED_TRACE tags every later
// failure with the entry index.
void ExpectSameFiles(const std::vector<TFileInfo> &actual, const std::vector<TFileInfo> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].FileName, expected[i].FileName);
        EXPECT_EQ(actual[i].Description, expected[i].Description);
        EXPECT_EQ(actual[i].RTFDescription, expected[i].RTFDescription);
        EXPECT_EQ(actual[i].Second, expected[i].Second);
        EXPECT_EQ(actual[i].SecondSettings, expected[i].SecondSettings);
        EXPECT_EQ(actual[i].Rotate, expected[i].Rotate);
        EXPECT_EQ(actual[i].FlipHorz, expected[i].FlipHorz);
        EXPECT_EQ(actual[i].FlipVert, expected[i].FlipVert);
    }
}

// The message of the EFileError that opening the file raises, or a failure.
QString OpenError(const QString &path)
{
    // A fresh project per call, so nothing from an earlier open can mask the error.
    TProject p;
    try {
        p.Open(path);
    } catch (const EFileError &e) {
        return e.Message();
    }
    // Reached only when Open returned normally. It records a non-fatal failure and returns an
    // empty message, so the caller's startsWith checks fail too.
    ADD_FAILURE() << "no error opening " << path.toStdString();
    return QString();
}

} // namespace

// Sets every entry of the settings table away from its default, saves, opens into a fresh project,
// and expects every stored setting, the derived alignment and the file list to match.
TEST_F(ProjectFile, EverySettingAndTheFileListRoundTrip)
{
    TProject saved;
    const auto defaults = StoredSettings(saved);
    int index = 0;
    for (const TSetting &s : ProjectSettings()) {
        // index advances once per setting, so integer and colour settings all receive different
        // values.
        s.Set(saved, OtherValue(s, s.Get(saved), index++));
        // Guards the test itself: a setting whose new value equals its default would prove nothing
        // about being written.
        ASSERT_NE(s.Get(saved), defaults.at(s.Name)) << s.Name;
    }
    saved.FilesList = SampleFiles();
    saved.SaveAs(PathOf(QStringLiteral("all.lfp")));
    // SaveAs records the new name and clears Modified.
    EXPECT_FALSE(saved.Modified());
    EXPECT_EQ(saved.FileName, PathOf(QStringLiteral("all.lfp")));

    TProject opened;
    opened.Open(PathOf(QStringLiteral("all.lfp")));
    EXPECT_FALSE(opened.Modified());
    EXPECT_EQ(opened.Version, 1);
    EXPECT_EQ(opened.FileName, PathOf(QStringLiteral("all.lfp")));
    const auto expected = StoredSettings(saved);
    const auto actual = StoredSettings(opened);
    for (const auto &[name, value] : expected)
        EXPECT_EQ(actual.at(name), value) << name;
    // TableHAlign is never written (the layout test checks this), so a match here means Open
    // derives it again from the stored alignment.
    EXPECT_EQ(opened.TableHAlign, saved.TableHAlign);
    ExpectSameFiles(opened.FilesList, saved.FilesList);
}

// An untouched project must reopen with identical stored settings. AutoOrient and the decoded
// bottom title are checked directly as well.
TEST_F(ProjectFile, DefaultProjectRoundTrips)
{
    TProject saved;
    saved.SaveAs(PathOf(QStringLiteral("default.lfp")));
    TProject opened;
    opened.Open(PathOf(QStringLiteral("default.lfp")));
    EXPECT_EQ(StoredSettings(opened), StoredSettings(saved));
    EXPECT_TRUE(opened.AutoOrient);
    EXPECT_EQ(opened.DecBottomTitle(), DefaultBottomTitle());
}

TEST_F(ProjectFile, WritesTheDocumentLayout)
{
    TProject p;
    p.FilesList = SampleFiles();
    p.SaveAs(PathOf(QStringLiteral("layout.lfp")));
    const QByteArray bytes = ReadAll(PathOf(QStringLiteral("layout.lfp")));
    const QString text = QString::fromUtf8(bytes);

    // The header must match byte for byte: declaration, newline, root, then two spaces of
    // indentation per nesting level.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n  <Version>1</Version>\n  <Files>\n    <LastDir>")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n    <ShowWhenReady>-1</ShowWhenReady>\n")));
    // An empty setting is written as a self-closing element.
    EXPECT_TRUE(text.contains(QStringLiteral("\n    <ImageFrameFile/>\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<BackGround/>")));
    // Attributes in their fixed order, flips as 1/0, descriptions in Base64.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "\n      <ImageFile FileName=\"/movies/clip.mp4\" Description=\"\" Second=\"5000000000\" SS=\"3\" "
        "Rotate=\"0\" FlipHorz=\"0\" FlipVert=\"1\">\n        <RTFDescription>eA==</RTFDescription>\n")));
    // The third sample's RTFDescription "xy" is written as the Base64 eHk=.
    EXPECT_TRUE(text.contains(QStringLiteral("<RTFDescription>eHk=</RTFDescription>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<RTFDescription>A===</RTFDescription>")));
    // Runtime and derived values must not appear anywhere in the file, not even as a substring.
    for (const char *derived : {"TableHAlign", "TableVAlign", "fTableAlignment", "MaxImageWidth", "Modified"})
        EXPECT_FALSE(text.contains(QLatin1String(derived))) << derived;

    // Groups and elements in the order of the settings table.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    QStringList written;
    // Walks only two levels: each child of the root is a group, and its children are the settings
    // and the file list.
    for (QDomElement g = doc.documentElement().firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
        written << g.tagName();
        for (QDomElement e = g.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            written << g.tagName() + u'/' + e.tagName();
    }
    // Version comes first, then each group where its first setting appears in table order, then
    // every setting under its group. The nested file only matches if the table lists each group's
    // settings together.
    QStringList expected = {QStringLiteral("Version")};
    for (const TSetting &s : ProjectSettings()) {
        const QString group = QLatin1String(s.Group);
        if (!expected.contains(group))
            expected << group;
        expected << group + u'/' + QLatin1String(s.Element);
        // FilesList is expected directly after each setting of the Files group.
        if (group == QLatin1String("Files"))
            expected << QStringLiteral("Files/FilesList");
    }
    EXPECT_EQ(written, expected);
}

TEST_F(ProjectFile, MissingVersionOpensAsZeroAndSavesAsOne)
{
    // A file without a Version element opens with Version 0; Save then writes 1 and also updates
    // the field in memory.
    const QString path = WriteProject(QStringLiteral("<Images><ImageWidth>1024</ImageWidth></Images>"));
    TProject p;
    p.Open(path);
    EXPECT_EQ(p.Version, 0);
    p.Save();
    EXPECT_EQ(p.Version, 1);
    EXPECT_TRUE(QString::fromUtf8(ReadAll(path)).contains(QStringLiteral("<Version>1</Version>")));
}

TEST_F(ProjectFile, MissingGroupsAndElementsKeepTheDefaults)
{
    // Any root name; unknown elements, a second group and a second element
    // of the same name are ignored.
    const QString path = PathOf(QStringLiteral("partial.lfp"));
    // The root is named Gallery, not Project. The later Version, the second ImageWidth and the
    // second Images group are ignored, so 1024 wins over 7 and ImageHeight 9 is never read.
    // Background differs in case from the written BackGround element, so it is ignored like
    // Unknown and Bogus.
    WriteAll(path, "<?xml version=\"1.0\"?>\n<Gallery>\n<Version>1</Version><Version>x</Version>\n"
                   "<Unknown>5</Unknown>\n"
                   "<Images><Bogus/><ImageWidth>1024</ImageWidth><ImageWidth>7</ImageWidth></Images>\n"
                   "<Images><ImageHeight>9</ImageHeight></Images>\n"
                   "<GalleryGeneral><Background>bg.png</Background><TableAlignment>7</TableAlignment>"
                   "</GalleryGeneral>\n</Gallery>");
    TProject p;
    p.Open(path);

    TProject expected;
    expected.ImageWidth = 1024;
    // A missing AutoOrient element reads as false, unlike the default of a new project.
    expected.AutoOrient = false;
    // The stored TableAlignment 7 is expected to equal tpTop.
    expected.SetTableAlignment(tpTop);
    EXPECT_EQ(StoredSettings(p), StoredSettings(expected));
    EXPECT_EQ(p.TableHAlign, QStringLiteral("center"));
    EXPECT_EQ(p.TableVAlign, QStringLiteral("top"));
    // A file with no Files group leaves the list empty.
    EXPECT_TRUE(p.FilesList.empty());
}

TEST_F(ProjectFile, AutoOrientIsOnOnlyWhenTheFileSaysSo)
{
    // AutoOrient is on in a new project, yet an absent or empty group opens with it off; only an
    // explicit true turns it on.
    const std::pair<const char *, bool> cases[] = {
        {"", false},
        {"<Images/>", false},
        {"<Images><AutoOrient>0</AutoOrient></Images>", false},
        {"<Images><AutoOrient>-1</AutoOrient></Images>", true},
    };
    for (const auto &[body, autoOrient] : cases) {
        TProject p;
        p.Open(WriteProject(QLatin1String(body)));
        EXPECT_EQ(p.AutoOrient, autoOrient) << body;
    }
}

TEST_F(ProjectFile, RemoveGpsIsOnUnlessTheFileSaysOtherwise)
{
    // RemoveGPS, by contrast, stays on when its element is absent.
    const std::pair<const char *, bool> cases[] = {
        {"", true},
        {"<Output/>", true},
        {"<Output><RemoveGPS>0</RemoveGPS></Output>", false},
        {"<Output><RemoveGPS>-1</RemoveGPS></Output>", true},
    };
    EXPECT_TRUE(TProject().RemoveGPS);
    for (const auto &[body, removeGps] : cases) {
        TProject p;
        // Each case starts from the opposite value, so the check shows Open set it rather than
        // left it alone.
        p.RemoveGPS = !removeGps;
        p.Open(WriteProject(QLatin1String(body)));
        EXPECT_EQ(p.RemoveGPS, removeGps) << body;
    }
}

TEST_F(ProjectFile, BooleanValues)
{
    // Accepted values are true and false in any case, and any number that parses, which is true
    // unless it is zero. Surrounding spaces, a sign, a fraction, an exponent and values beyond 64
    // bits are all allowed.
    const std::pair<const char *, bool> cases[] = {
        {"-1", true},
        {"TRUE", true},
        {"true", true},
        {" 1 ", true},
        {"7", true},
        {"0", false},
        {"False", false},
        {"-0", false},
        {"00", false},
        {"0.0", false},
        {"0.5", true},
        {"1e3", true},
        {"99999999999999999999", true},
        {"+2", true},
    };
    for (const auto &[value, expected] : cases) {
        TProject p;
        // Starting from the opposite value proves that Open wrote the field.
        p.ShowWhenReady = !expected;
        p.Open(
            WriteProject(QStringLiteral("<Build><ShowWhenReady>%1</ShowWhenReady></Build>").arg(QLatin1String(value))));
        EXPECT_EQ(p.ShowWhenReady, expected) << value;
    }

    // Empty text, trailing junk, hex, a comma decimal, a lone point or exponent, and a non-ASCII
    // digit each make Open throw EFileError.
    for (const char *bad : {"", "1x", "0x1", "1,5", ".", "e3", "\u0661"}) {
        TProject p;
        EXPECT_THROW(
            p.Open(WriteProject(
                QStringLiteral("<Build><ShowWhenReady>%1</ShowWhenReady></Build>").arg(QString::fromUtf8(bad)))),
            EFileError)
            << bad;
    }

    const QString path = WriteProject(QStringLiteral("<Build><ShowWhenReady>yes</ShowWhenReady></Build>"));
    const QString message = OpenError(path);
    // The message starts with the fixed prefix and the path, then names the element and quotes the
    // rejected value.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open project ") + path + QStringLiteral(": ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("ShowWhenReady"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("'yes'"))) << message.toStdString();
}

TEST_F(ProjectFile, FiveHundredFiles)
{
    TProject saved;
    for (int i = 0; i < 500; ++i) {
        TFileInfo &f = saved.FilesList.emplace_back(QStringLiteral("/photos/%1.jpg").arg(i));
        f.Description = QString::number(i);
        // Rotations rise in steps of 90, up to 44910 for entry 499, and all must come back
        // unchanged.
        f.Rotate = i * 90;
    }
    saved.SaveAs(PathOf(QStringLiteral("many.lfp")));
    TProject opened;
    opened.Open(PathOf(QStringLiteral("many.lfp")));
    ExpectSameFiles(opened.FilesList, saved.FilesList);
}

TEST_F(ProjectFile, FileEntriesOfAnyNameWithMissingAttributes)
{
    TProject p;
    p.FilesList.emplace_back(QStringLiteral("/stale.jpg")); // Open starts a new list
    // Entry elements of any tag name are read, and missing attributes keep the TFileInfo defaults.
    // Second accepts a negative value beyond 32 bits, a flip of 2 counts as true, &#10; gives a
    // newline, and RTFDescription is Base64, so QQ== decodes to "A".
    p.Open(WriteProject(QStringLiteral("<Files><FilesList>\n"
                                       "<ImageFile FileName=\"/a.jpg\" Second=\"-3000000000\" FlipHorz=\"2\"/>\n"
                                       "<Other Description=\"x&#10;y\"><RTFDescription>QQ==</RTFDescription></Other>\n"
                                       "</FilesList></Files>")));
    ASSERT_EQ(p.FilesList.size(), 2u);
    EXPECT_EQ(p.FilesList[0].FileName, QStringLiteral("/a.jpg"));
    EXPECT_EQ(p.FilesList[0].Second, -3'000'000'000);
    EXPECT_TRUE(p.FilesList[0].FlipHorz);
    EXPECT_FALSE(p.FilesList[0].FlipVert);
    // An entry without an RTFDescription element gets an empty string.
    EXPECT_EQ(p.FilesList[0].RTFDescription, QString());
    // The second entry has no FileName attribute, so its name is empty.
    EXPECT_EQ(p.FilesList[1].FileName, QString());
    EXPECT_EQ(p.FilesList[1].Description, QStringLiteral("x\ny"));
    EXPECT_EQ(p.FilesList[1].RTFDescription, QStringLiteral("A"));
}

TEST_F(ProjectFile, BackslashesInFolderSettingsBecomeSeparators)
{
    TProject p;
    p.Open(WriteProject(QStringLiteral(
        "<Files><LastDir>C:\\Photos\\Trip\\</LastDir></Files>"
        "<GalleryTitles><DocTitle>a\\b</DocTitle></GalleryTitles>"
        "<Output><TargetDir>D:\\Web\\</TargetDir><iFolder>img\\</iFolder><thFolder>th\\small\\</thFolder>"
        "<iPrefix>p\\</iPrefix></Output>")));
    // Only the folder settings turn backslashes into '/'; DocTitle and iPrefix keep theirs.
    EXPECT_EQ(p.LastDir, QStringLiteral("C:/Photos/Trip/"));
    EXPECT_EQ(p.TargetDir, QStringLiteral("D:/Web/"));
    EXPECT_EQ(p.iFolder, QStringLiteral("img/"));
    EXPECT_EQ(p.thFolder, QStringLiteral("th/small/"));
    EXPECT_EQ(p.DocTitle, QStringLiteral("a\\b"));
    EXPECT_EQ(p.iPrefix, QStringLiteral("p\\"));
}

TEST_F(ProjectFile, AnyNameOrTextRoundTripsAndTheFileStaysReadable)
{
    // A file system name may hold characters XML 1.0 cannot, even as
    // references; they come back exactly, and a reader that knows nothing of
    // the escape still reads the file (with U+FFFD in their place).
    const QString names[] = {
        QStringLiteral("/p/a\x01"
                       "b.jpg"),
        QStringLiteral("/p/tab\tcr\rlf\n.jpg"),
        QStringLiteral("/p/Tom & Jerry <1> 100%.jpg"),
        QStringLiteral("/p/\U0001F600 \u0141\u00F3d\u017A.jpg"),
        QStringLiteral("/p/bell\a form\f") + QChar(0xFFFF) + QStringLiteral("%0001.jpg"),
    };
    TProject saved;
    for (const QString &name : names) {
        TFileInfo &f = saved.FilesList.emplace_back(name);
        // mid(3) drops the "/p/" prefix. Each description then ends in a vertical tab and a lone
        // high surrogate, neither of which XML 1.0 can hold.
        f.Description = name.mid(3) + QStringLiteral(" said \v") + QChar(0xD800);
    }
    // PageHeader holds a control character and a '%', so it needs an escaped copy; DocTitle holds
    // only '%', so it is written plain.
    saved.PageHeader = QStringLiteral("vt\v and 100%");
    saved.DocTitle = QStringLiteral("plain 100%");
    saved.SaveAs(PathOf(QStringLiteral("ctl.lfp")));

    TProject opened;
    opened.Open(PathOf(QStringLiteral("ctl.lfp")));
    ASSERT_EQ(opened.FilesList.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(opened.FilesList[i].FileName, saved.FilesList[i].FileName) << i;
        EXPECT_EQ(opened.FilesList[i].Description, saved.FilesList[i].Description) << i;
    }
    EXPECT_EQ(opened.PageHeader, saved.PageHeader);
    EXPECT_EQ(opened.DocTitle, saved.DocTitle);

    // The plain attributes and elements, as any XML reader sees them;
    // ordinary texts carry no escaped copy.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(ReadAll(PathOf(QStringLiteral("ctl.lfp")))));
    const QDomElement first = doc.elementsByTagName(QStringLiteral("ImageFile")).at(0).toElement();
    // The plain attribute shows U+FFFD in place of the control character. FileNameEscaped keeps
    // the exact text, writing that character as '%' followed by four hex digits.
    EXPECT_EQ(first.attribute(QStringLiteral("FileName")), QStringLiteral("/p/a\uFFFDb.jpg"));
    EXPECT_EQ(first.attribute(QStringLiteral("FileNameEscaped")), QStringLiteral("/p/a%0001b.jpg"));
    const QDomElement third = doc.elementsByTagName(QStringLiteral("ImageFile")).at(2).toElement();
    // A name whose characters XML can all hold gets no escaped copy, even with &, < and %.
    EXPECT_EQ(third.attribute(QStringLiteral("FileName")), names[2]);
    EXPECT_FALSE(third.hasAttribute(QStringLiteral("FileNameEscaped")));
    const QDomElement header = doc.elementsByTagName(QStringLiteral("PageHeader")).at(0).toElement();
    EXPECT_EQ(header.text(), QStringLiteral("vt\uFFFD and 100%"));
    // In the escaped copy '%' itself becomes %0025, so every '%' starts a code; the vertical tab
    // becomes %000B.
    EXPECT_EQ(header.attribute(QStringLiteral("Escaped")), QStringLiteral("vt%000B and 100%0025"));
    EXPECT_FALSE(
        doc.elementsByTagName(QStringLiteral("DocTitle")).at(0).toElement().hasAttribute(QStringLiteral("Escaped")));
}

TEST_F(ProjectFile, BrokenEscapedTextIsAnError)
{
    // Each string is a broken escape: a code cut short, a non-hex digit, or a sign after '%'. Open
    // must throw rather than guess.
    for (const char *escaped : {"a%00", "a%00G1", "%+001"}) {
        TProject p;
        EXPECT_THROW(p.Open(WriteProject(QStringLiteral("<GalleryTitles><DocTitle Escaped=\"%1\">x</DocTitle>"
                                                        "</GalleryTitles>")
                                             .arg(QLatin1String(escaped)))),
                     EFileError)
            << escaped;
    }
}

TEST_F(ProjectFile, OpenErrorsNameTheFileAndTheCause)
{
    TProject valid;
    valid.FilesList = SampleFiles();
    valid.SaveAs(PathOf(QStringLiteral("valid.lfp")));
    const QByteArray whole = ReadAll(PathOf(QStringLiteral("valid.lfp")));
    // Half of a valid file, so parsing stops partway through the document.
    WriteAll(PathOf(QStringLiteral("truncated.lfp")), whole.left(whole.size() / 2));
    WriteAll(PathOf(QStringLiteral("empty.lfp")), QByteArray());
    // A folder carrying a project's name, which cannot be opened as a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.lfp"));

    // Each case pairs a path with the substrings its message must hold. The deep case replaces
    // each of MaxXmlDepth characters with "<a>", which with the root nests one level past
    // MaxXmlDepth.
    const struct
    {
        QString path;
        QStringList causes;
    } cases[] = {
        {PathOf(QStringLiteral("missing.lfp")), {QStringLiteral("No such file")}},
        {PathOf(QStringLiteral("folder.lfp")), {QStringLiteral("folder")}},
        {PathOf(QStringLiteral("empty.lfp")), {QStringLiteral("line 1")}},
        {PathOf(QStringLiteral("truncated.lfp")), {QStringLiteral("line ")}},
        {WriteProject(QStringLiteral("<Images><ImageWidth>800</Images>"), QStringLiteral("malformed.lfp")),
         {QStringLiteral("line 2, column ")}},
        {WriteProject(QStringLiteral("<Images><ImageWidth>8OO</ImageWidth></Images>"), QStringLiteral("num.lfp")),
         {QStringLiteral("ImageWidth"), QStringLiteral("'8OO'")}},
        {WriteProject(QStringLiteral("<Version>one</Version>"), QStringLiteral("version.lfp")),
         {QStringLiteral("Version"), QStringLiteral("'one'")}},
        {WriteProject(QStringLiteral("<Files><FilesList><ImageFile FileName=\"/photos/a.jpg\"/>"
                                     "<ImageFile FileName=\"/photos/b.jpg\"><RTFDescription>abc</RTFDescription>"
                                     "</ImageFile></FilesList></Files>"),
                      QStringLiteral("base64.lfp")),
         {QStringLiteral("file entry 2 (/photos/b.jpg): its long description (RTFDescription) is damaged: "
                         "Base64ToStr: illegal input length!")}},
        {WriteProject(QStringLiteral("<Files><FilesList><ImageFile Second=\"soon\"/></FilesList></Files>"),
                      QStringLiteral("second.lfp")),
         {QStringLiteral("file entry 1 (): attribute Second of ImageFile: 'soon'")}},
        {WriteProject(QString(MaxXmlDepth, u'x').replace(u'x', QStringLiteral("<a>")), QStringLiteral("deep.lfp")),
         {QStringLiteral("the elements nest more than 64 levels deep")}},
    };
    // Every message must start with the fixed prefix and the path, then contain each listed cause.
    for (const auto &c : cases) {
        const QString message = OpenError(c.path);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open project ") + c.path + QStringLiteral(": ")))
            << message.toStdString();
        for (const QString &cause : c.causes)
            EXPECT_TRUE(message.contains(cause)) << message.toStdString();
    }
}

TEST_F(ProjectFile, FilesLargerThanAnyProjectAreRefusedUnread)
{
    // Sparse: the size is there without the disk space or the time to fill it.
    const QString path = PathOf(QStringLiteral("huge.lfp"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(MaxXmlFileSize + 1));
    huge.close();
    // The file is one byte over MaxXmlFileSize, so Open must refuse it from its size alone and
    // name the 256 MB limit.
    const QString message = OpenError(path);
    EXPECT_TRUE(message.contains(QStringLiteral("larger than 256 MB"))) << message.toStdString();
}

TEST_F(ProjectFile, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    // A project without any write permission is kept, even for a user the
    // permissions do not stop.
    const QString kept = PathOf(QStringLiteral("kept.lfp"));
    TProject old;
    old.SaveAs(kept);
    const QByteArray before = ReadAll(kept);
    ASSERT_FALSE(before.isEmpty());
    // Owner and group may read; nobody may write.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    TProject p;
    p.ImageWidth = 1;
    // Setting FileName directly points Save at the read-only file, and the error names it as
    // read-only.
    p.FileName = kept;
    try {
        p.Save();
        ADD_FAILURE() << "saved over a read-only project";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cannot save project ") + kept + QStringLiteral(": the file is read-only"));
    }
    // A failed save leaves Modified set and the old bytes untouched.
    EXPECT_TRUE(p.Modified());
    EXPECT_EQ(ReadAll(kept), before);

    // A name as long as the folder takes still saves.
    const QString longPath = PathOf(QString(246, u'n') + QStringLiteral(".lfp"));
    p.FileName = longPath;
    p.Save();
    EXPECT_FALSE(p.Modified());
    // Exactly two files remain, kept.lfp and the long one, so the save left nothing else beside
    // them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Marks the project changed again, so the next failed save can be seen to keep the flag.
    p.SetModified(true);

    const QString folder = PathOf(QStringLiteral("folder.lfp"));
    QDir(dir.path()).mkdir(QStringLiteral("folder.lfp"));
    p.FileName = folder;
    try {
        p.Save();
        ADD_FAILURE() << "saved over a folder";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot save project ") + folder + QStringLiteral(": ")))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(p.Modified());
    // The failed save must not replace or remove the folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ProjectFile, FailedSaveInAReadOnlyFolder)
{
    const QString sub = PathOf(QStringLiteral("ro"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ro")));
    const QString path = sub + QStringLiteral("/p.lfp");
    TProject old;
    old.SaveAs(path);
    const QByteArray before = ReadAll(path);
    // The owner may only list and enter the folder, so no file can be created in it.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    // Where the folder still accepts writes, for example when running as a superuser, the probe is
    // removed, write access is restored and the test is skipped.
    if (QFileInfo(sub).isWritable() || QFile(sub + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
        QFile::remove(sub + QStringLiteral("/probe"));
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "file permissions do not apply to this user";
    }

    TProject p;
    p.FileName = path;
    // Save must throw, keep Modified, and leave the old file byte for byte.
    EXPECT_THROW(p.Save(), EFileError);
    EXPECT_TRUE(p.Modified());
    EXPECT_EQ(ReadAll(path), before);
    // Write access is restored so that QTemporaryDir can delete the folder.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
