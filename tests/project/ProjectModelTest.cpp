/*
 * Tests the in-memory TProject model without touching project files. It covers the defaults of a
 * new project, what Init resets and what it keeps, and how the table alignment maps to horizontal
 * and vertical words. It also covers the case rule of SortFilesList, the lookups from stored
 * indexes to charset, font family and text encoding, and how CheckTargetDir creates a target
 * folder. Settings are compared in their stored text form through StoredSettings, so booleans
 * appear as "-1" or "0" and colours as #RRGGBB.
 */
#include "ProjectTestUtil.h"

#include "project/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ProjectModel, NewProjectHasTheDefaults)
{
    const TProject p;
    // A project that has never been saved starts out as modified.
    EXPECT_TRUE(p.Modified());
    EXPECT_EQ(p.Version, 1);
    EXPECT_EQ(p.FileName, QStringLiteral("untitled.lfp"));
    EXPECT_TRUE(p.FilesList.empty());
    EXPECT_TRUE(p.ColorTemplates.empty());
    EXPECT_EQ(p.TableHAlign, QStringLiteral("center"));
    EXPECT_EQ(p.TableVAlign, QStringLiteral("middle"));
    EXPECT_EQ(p.DecBottomTitle(), DefaultBottomTitle());

    // Both folder defaults lie under the user's documents folder and end in '/'.
    const QString gallery = DocumentsFolder() + QStringLiteral("Web Gallery/");
    const std::map<std::string, QString> expected = {
        {"LastDir", gallery},
        {"ImageWidth", QStringLiteral("800")},
        {"KeepImagesAspect", QStringLiteral("-1")},
        {"JPEGQuality", QStringLiteral("85")},
        {"ImageResizeMethod", QStringLiteral("5")},
        {"AutoOrient", QStringLiteral("-1")},
        {"NeverEnlarge", QStringLiteral("0")},
        {"KeyboardPaging", QStringLiteral("0")},
        {"FitPages", QStringLiteral("0")},
        {"ModernImages", QStringLiteral("0")},
        {"RemoveEXIF", QStringLiteral("0")},
        {"RemoveGPS", QStringLiteral("-1")},
        {"WMPosition", QStringLiteral("6")},
        {"WMText", QStringLiteral("Watermark Text")},
        {"WMFontStyle", QStringLiteral("8")},
        {"WMFontColor", QStringLiteral("#FFFFFF")},
        {"imNavPos", QStringLiteral("2")},
        {"imCustomMediaCode", DefaultMediaCode()},
        {"ThumbWidth", QStringLiteral("140")},
        {"ThumbALT", QStringLiteral("1")},
        {"DropShadow", QStringLiteral("-1")},
        {"TableHeaderBackColor", QStringLiteral("#CCCCCC")},
        {"thJumpToText", QStringLiteral("Jump To:")},
        {"LinkColor", QStringLiteral("#3333FF")},
        {"VisitedLinkColor", QStringLiteral("#003399")},
        {"Encoding", QStringLiteral("18")},
        {"FontFamily", QStringLiteral("5")},
        {"LinksTarget", QStringLiteral("2")},
        {"TableAlignment", QStringLiteral("4")},
        {"HTMLFilesEncoding", QStringLiteral("0")},
        {"BottomTitleSize", QStringLiteral("4")},
        {"TargetDir", gallery},
        {"IndexFile", QStringLiteral("index")},
        {"HTMLExt", QStringLiteral(".html")},
        {"thFolder", QStringLiteral("thumbs/")},
        {"iFolder", QStringLiteral("img/")},
        {"thPrefix", QStringLiteral("tn_")},
        {"OverwriteImages", QStringLiteral("0")},
        {"ShowWhenReady", QStringLiteral("-1")},
    };
    const auto stored = StoredSettings(p);
    // Only the listed settings are checked; any others keep whatever default the model gives them.
    for (const auto &[name, value] : expected)
        EXPECT_EQ(stored.at(name), value) << name;
}

TEST(ProjectModel, InitResetsSettingsButKeepsListsNameAndEncoding)
{
    TProject p;
    p.FileName = QStringLiteral("/tmp/some.lfp");
    p.Version = 0;
    p.FilesList.emplace_back(QStringLiteral("/a.jpg"));
    p.ColorTemplates.push_back(Named(QStringLiteral("Mine")));
    p.HTMLFilesEncoding = hfeUnicode;
    p.ImageWidth = 1;
    p.WMText = QStringLiteral("changed");
    p.SetTableAlignment(tpTopRight);
    p.SetModified(false);

    // Init restores every setting's default but leaves FileName, Version, both lists,
    // HTMLFilesEncoding and the Modified flag as they were.
    p.Init();

    EXPECT_EQ(p.FileName, QStringLiteral("/tmp/some.lfp"));
    EXPECT_EQ(p.Version, 0);
    EXPECT_FALSE(p.Modified());
    ASSERT_EQ(p.FilesList.size(), 1u);
    ASSERT_EQ(p.ColorTemplates.size(), 1u);
    EXPECT_EQ(p.HTMLFilesEncoding, hfeUnicode);
    // Resetting this by hand lets the remaining settings be compared with a new project's in one
    // step.
    p.HTMLFilesEncoding = hfeANSI;
    EXPECT_EQ(StoredSettings(p), StoredSettings(TProject()));
    // Init also derives the alignment words again from the reset TableAlignment.
    EXPECT_EQ(p.TableHAlign, QStringLiteral("center"));
    EXPECT_EQ(p.TableVAlign, QStringLiteral("middle"));
}

TEST(ProjectModel, TableAlignmentSetsTheAlignmentWords)
{
    const struct
    {
        TPosition position;
        const char *h;
        const char *v;
    } cases[] = {
        {tpBottomLeft, "left", "bottom"}, {tpBottom, "center", "bottom"}, {tpBottomRight, "right", "bottom"},
        {tpLeft, "left", "middle"},       {tpMiddle, "center", "middle"}, {tpRight, "right", "middle"},
        {tpTopLeft, "left", "top"},       {tpTop, "center", "top"},       {tpTopRight, "right", "top"},
    };
    TProject p;
    for (const auto &c : cases) {
        p.SetTableAlignment(c.position);
        // Each of the nine positions is stored and read back, and sets both words.
        EXPECT_EQ(p.TableAlignment(), c.position);
        EXPECT_EQ(p.TableHAlign, QLatin1String(c.h)) << c.position;
        EXPECT_EQ(p.TableVAlign, QLatin1String(c.v)) << c.position;
    }

    p.SetTableAlignment(tpTop);
    // An index outside the nine positions is stored as given but keeps the words of the previous
    // call, center and top.
    p.SetTableAlignment(9);
    EXPECT_EQ(int(p.TableAlignment()), 9);
    EXPECT_EQ(p.TableHAlign, QStringLiteral("center"));
    EXPECT_EQ(p.TableVAlign, QStringLiteral("top"));
}

TEST(ProjectModel, SortFilesListIgnoresTheCaseOfAToZOnly)
{
    TProject p;
    for (const char *name :
         {"/b/x.jpg", "/\xc3\xa9.jpg", "/A/z.jpg", "/\xc3\x89.jpg", "/a/y.jpg", "/_/q.jpg", "/B/a.jpg"})
        p.FilesList.emplace_back(QString::fromUtf8(name));
    // Only A–Z are folded. "/a/y" precedes "/A/z" because they differ first at y versus z, and
    // "/B/a" precedes "/b/x" at a versus x.
    p.SortFilesList();

    QStringList sorted;
    for (const TFileInfo &f : p.FilesList)
        sorted << f.FileName;
    // "_" sorts before the letters once they count as lower case; accented
    // letters keep their codes (É before é, both after z).
    const QStringList expected = {QStringLiteral("/_/q.jpg"),   QStringLiteral("/a/y.jpg"),
                                  QStringLiteral("/A/z.jpg"),   QStringLiteral("/B/a.jpg"),
                                  QStringLiteral("/b/x.jpg"),   QStringLiteral("/\u00c9.jpg"),
                                  QStringLiteral("/\u00e9.jpg")};
    EXPECT_EQ(sorted, expected);
}

TEST(ProjectModel, PageEncodingFontFamilyAndTextEncoding)
{
    TProject p;
    // Indexes above or below the table fall back to iso-8859-1, the same charset as 18.
    const std::pair<int, const char *> charsets[] = {{0, "iso-8859-2"},    {17, "utf-8"},      {18, "iso-8859-1"},
                                                     {19, "windows-1252"}, {99, "iso-8859-1"}, {-1, "iso-8859-1"}};
    for (const auto &[index, charset] : charsets) {
        p.Encoding = index;
        EXPECT_EQ(p.GetEncoding(), QLatin1String(charset)) << index;
    }

    // Any index past the table gives the Verdana list, the same as 5.
    const std::pair<int, const char *> families[] = {
        {0, "Arial, Helvetica, sans-serif"},           {1, "\"Courier New\", Courier, monospace"},
        {2, "\"MS Sans Serif\", Geneva, sans-serif"},  {3, "\"MS Serif\", New York, serif"},
        {4, "\"Times New Roman\", Times, serif"},      {5, "Verdana, Arial, Helvetica, sans-serif"},
        {42, "Verdana, Arial, Helvetica, sans-serif"},
    };
    for (const auto &[index, family] : families) {
        p.FontFamily = index;
        EXPECT_EQ(p.GetFontFamily(), QLatin1String(family)) << index;
    }

    // UTF-8 with and without a byte order mark both map to Utf8, and the value 7 maps to Ansi.
    const std::pair<int, TTextEncoding> encodings[] = {
        {hfeANSI, TTextEncoding::Ansi},       {hfeUTF8, TTextEncoding::Utf8},         {hfeUTF8BOM, TTextEncoding::Utf8},
        {hfeUnicode, TTextEncoding::Utf16LE}, {hfeUnicodeBE, TTextEncoding::Utf16BE}, {7, TTextEncoding::Ansi},
    };
    for (const auto &[value, encoding] : encodings) {
        p.HTMLFilesEncoding = THTMLFilesEncoding(value);
        EXPECT_EQ(p.GetVCLEncoding(), encoding) << value;
    }
}

TEST(ProjectModel, CheckTargetDirCreatesOnlyTheLastLevel)
{
    QTemporaryDir dir;
    TProject p;
    QStringList shown;
    int asked = 0;
    // ask counts its calls and always answers yes; show collects the texts shown to the user.
    auto ask = [&](const QString &) { return ++asked > 0; };
    auto show = [&](const QString &text) { shown << text; };

    // A target of only whitespace counts as unset: the user is told, and false comes back without
    // a question.
    p.TargetDir = QStringLiteral(" \t");
    EXPECT_FALSE(p.CheckTargetDir(ask, show));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Please choose target directory first.")});

    p.TargetDir = dir.filePath(QStringLiteral("gallery"));
    // A missing last level is created after one question.
    EXPECT_TRUE(p.CheckTargetDir(ask, show));
    EXPECT_TRUE(QFileInfo(p.TargetDir).isDir());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(p.CheckTargetDir(ask, show)); // exists: no question
    EXPECT_EQ(asked, 1);

    p.TargetDir = dir.filePath(QStringLiteral("a/b"));
    // With the parent missing too, it throws EError and creates nothing, not even the parent.
    EXPECT_THROW(p.CheckTargetDir(ask, show), EError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
    // When the user declines, false is returned.
    EXPECT_FALSE(p.CheckTargetDir([](const QString &) { return false; }, show));

    // A file of that name: no question whether to create it, but the cause.
    QFile file(dir.filePath(QStringLiteral("site")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file already occupies the target name.
    p.TargetDir = file.fileName();
    asked = 0;
    try {
        p.CheckTargetDir(ask, show);
        ADD_FAILURE() << "no error for a file in the way";
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create ") + file.fileName() +
                                   QStringLiteral("/: a file of that name is in the way"));
    }
    // No question is asked. The message names the path with a '/' appended and gives the cause.
    EXPECT_EQ(asked, 0);
}
