#include "cli/RunProgram.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class Cli : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    QString Path(const QString &name) const { return fDir.filePath(name); }
    // The absolute path the program stores for a file of the test folder.
    QString Stored(const QString &name) const
    {
        return QDir::cleanPath(QDir(QDir(fDir.path()).canonicalPath()).absoluteFilePath(name));
    }
    TRun Lumafold(const QStringList &args) const { return RunProgram(fDir.path(), args); }

    TProject Opened(const QString &name) const
    {
        TProject p;
        p.Open(Path(name));
        return p;
    }

    QStringList FileNames(const QString &project) const
    {
        QStringList names;
        for (const TFileInfo &f : Opened(project).FilesList)
            names << f.FileName;
        return names;
    }

    // A folder of pictures and movies with a few things that are not.
    void MakePictureFolder()
    {
        for (const char *name : {"pics/b.JPG", "pics/A.png", "pics/c.mp4", "pics/notes.txt", "pics/sub/d.jpg"})
            Touch(Path(QString::fromUtf8(name)));
    }

    QTemporaryDir fDir;
};

} // namespace

TEST_F(Cli, HelpVersionAndUsage)
{
    const TRun help = Lumafold({QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("new PROJECT.lfp [--target DIR] [--modern] [FILE|FOLDER ...]")));
    EXPECT_TRUE(help.Out.contains(QStringLiteral("get prints a line break as \\n")));
    EXPECT_EQ(Lumafold({QStringLiteral("set"), QStringLiteral("--help")}).Status, 0);

    const TRun version = Lumafold({QStringLiteral("--version")});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, QStringLiteral("Lumafold 1.0.0.0\n"));

    // No arguments at all opens the window (tests/app/ProgramTest.cpp).
    for (const QStringList &args :
         {QStringList{QStringLiteral("frobnicate")}, QStringList{QStringLiteral("new")},
          QStringList{QStringLiteral("new"), QString()}, QStringList{QStringLiteral("--bogus")}}) {
        const TRun bad = Lumafold(args);
        EXPECT_EQ(bad.Status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(bad.Err.startsWith(QStringLiteral("lumafold: ")) || bad.Err.startsWith(QStringLiteral("Usage")))
            << bad.Err.toStdString();
    }
}

TEST_F(Cli, NewAddsSupportedFilesOfAFolderSorted)
{
    MakePictureFolder();
    const TRun run = Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp"), QStringLiteral("pics")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // It says what it did and where the gallery will go.
    EXPECT_EQ(run.Out, QStringLiteral("Created ") + Stored(QStringLiteral("p.lfp")) +
                           QStringLiteral(" with 3 files (1 skipped: not a supported picture or movie).\n"
                                          "The gallery will be written to ") +
                           TProject().TargetDir + u'\n');
    EXPECT_EQ(FileNames(QStringLiteral("p.lfp")),
              (QStringList{Stored(QStringLiteral("pics/A.png")), Stored(QStringLiteral("pics/b.JPG")),
                           Stored(QStringLiteral("pics/c.mp4"))}));
    // Everything else is a new project's default.
    const TProject p = Opened(QStringLiteral("p.lfp"));
    EXPECT_EQ(p.TargetDir, TProject().TargetDir);
    EXPECT_EQ(p.ImageWidth, 800);
}

TEST_F(Cli, NewTakesTheTargetFolderAbsolute)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp"), QStringLiteral("--target"),
                        QStringLiteral("out/web")})
                  .Status,
              0);
    EXPECT_EQ(Opened(QStringLiteral("p.lfp")).TargetDir, Stored(QStringLiteral("out/web")) + u'/');
    EXPECT_TRUE(FileNames(QStringLiteral("p.lfp")).isEmpty());

    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("q.lfp"), QStringLiteral("--target=site/")}).Status, 0);
    EXPECT_EQ(Opened(QStringLiteral("q.lfp")).TargetDir, Stored(QStringLiteral("site")) + u'/');
}

TEST_F(Cli, NewModernTurnsOnThePagesForTodaysBrowsers)
{
    MakePictureFolder();
    ASSERT_EQ(
        Lumafold({QStringLiteral("new"), QStringLiteral("m.lfp"), QStringLiteral("--modern"), QStringLiteral("pics")})
            .Status,
        0);
    const TProject m = Opened(QStringLiteral("m.lfp"));
    EXPECT_TRUE(m.FitPages && m.ModernImages && m.KeyboardPaging && m.RemoveGPS && m.NeverEnlarge);
    EXPECT_TRUE(m.imEmbedMediaPlayer && m.imEmbedWMP);
    EXPECT_EQ(FileNames(QStringLiteral("m.lfp")).size(), 3);
    EXPECT_EQ(m.ImageWidth, 800); // the rest stays a new project's default

    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    const TProject p = Opened(QStringLiteral("p.lfp"));
    EXPECT_FALSE(p.FitPages || p.ModernImages || p.KeyboardPaging || p.NeverEnlarge || p.imEmbedMediaPlayer);
    EXPECT_TRUE(p.RemoveGPS);

    // After "--" it is a file name like any other.
    EXPECT_EQ(
        Lumafold({QStringLiteral("new"), QStringLiteral("q.lfp"), QStringLiteral("--"), QStringLiteral("--modern")})
            .Status,
        2);
}

TEST_F(Cli, NewRefusesWhatItCannotAdd)
{
    MakePictureFolder();
    for (const char *bad : {"missing.jpg", "pics/notes.txt"}) {
        const QString name = QString::fromUtf8(bad);
        const TRun run = Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp"), QStringLiteral("pics"), name});
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_TRUE(run.Err.contains(name)) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("p.lfp"))));
    }
}

TEST_F(Cli, UnreadableFolderIsNamedWithTheCause)
{
    MakePictureFolder();
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("pics")), QFileDevice::WriteOwner));
    if (QDir(Path(QStringLiteral("pics"))).isReadable()) {
        QFile::setPermissions(Path(QStringLiteral("pics")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "file permissions do not apply to this user";
    }
    const TRun run = Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp"), QStringLiteral("pics")});
    QFile::setPermissions(Path(QStringLiteral("pics")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Cannot read the folder pics: Permission denied")))
        << run.Err.toStdString();
}

TEST_F(Cli, NewNeverOverwritesAProject)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    const QByteArray before = ReadAll(Path(QStringLiteral("p.lfp")));
    MakePictureFolder();
    const TRun again = Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp"), QStringLiteral("pics")});
    EXPECT_EQ(again.Status, 2);
    EXPECT_TRUE(again.Err.contains(QStringLiteral("p.lfp")));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("p.lfp"))), before);
}

TEST_F(Cli, AddAppends)
{
    MakePictureFolder();
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp"), QStringLiteral("pics/sub/d.jpg")}).Status, 0);
    const TRun added = Lumafold(
        {QStringLiteral("add"), QStringLiteral("p.lfp"), QStringLiteral("pics"), QStringLiteral("pics/sub/d.jpg")});
    ASSERT_EQ(added.Status, 0);
    EXPECT_EQ(added.Out, QStringLiteral("Added 4 files to ") + Stored(QStringLiteral("p.lfp")) +
                             QStringLiteral(" (1 skipped: not a supported picture or movie).\n"));
    EXPECT_EQ(FileNames(QStringLiteral("p.lfp")),
              (QStringList{Stored(QStringLiteral("pics/sub/d.jpg")), Stored(QStringLiteral("pics/A.png")),
                           Stored(QStringLiteral("pics/b.JPG")), Stored(QStringLiteral("pics/c.mp4")),
                           Stored(QStringLiteral("pics/sub/d.jpg"))}));

    const QByteArray before = ReadAll(Path(QStringLiteral("p.lfp")));
    EXPECT_EQ(Lumafold({QStringLiteral("add"), QStringLiteral("p.lfp"), QStringLiteral("pics/notes.txt")}).Status, 2);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("p.lfp"))), before);
}

TEST_F(Cli, SetAndGetRoundTrip)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    const TRun set =
        Lumafold({QStringLiteral("set"), QStringLiteral("p.lfp"), QStringLiteral("ImageWidth=1024"),
                  QStringLiteral("KeepImagesAspect=false"), QStringLiteral("ResizeImages=TRUE"),
                  QStringLiteral("DropShadow=2"), QStringLiteral("BackColor=ff8000"),
                  QStringLiteral("LinkColor=#00aa11"), QStringLiteral("BottomTitle=Made by me"),
                  QStringLiteral("DocTitle=Line 1\nLine 2 C:\\x"), QStringLiteral("TableAlignment=7"),
                  QStringLiteral("HTMLExt=htm"), QStringLiteral("iStartNumber=-5"), QStringLiteral("iPrefix=a=b")});
    ASSERT_EQ(set.Status, 0) << set.Err.toStdString();

    const TRun get =
        Lumafold({QStringLiteral("get"), QStringLiteral("p.lfp"), QStringLiteral("ImageWidth"),
                  QStringLiteral("KeepImagesAspect"), QStringLiteral("ResizeImages"), QStringLiteral("DropShadow"),
                  QStringLiteral("BackColor"), QStringLiteral("LinkColor"), QStringLiteral("BottomTitle"),
                  QStringLiteral("DocTitle"), QStringLiteral("TableAlignment"), QStringLiteral("HTMLExt"),
                  QStringLiteral("iStartNumber"), QStringLiteral("iPrefix")});
    ASSERT_EQ(get.Status, 0) << get.Err.toStdString();
    EXPECT_EQ(get.Out, QStringLiteral("ImageWidth=1024\n"
                                      "KeepImagesAspect=0\n"
                                      "ResizeImages=-1\n"
                                      "DropShadow=-1\n"
                                      "BackColor=#FF8000\n"
                                      "LinkColor=#00AA11\n"
                                      "BottomTitle=Made by me\n"
                                      "DocTitle=Line 1\\nLine 2 C:\\\\x\n"
                                      "TableAlignment=7\n"
                                      "HTMLExt=.htm\n"
                                      "iStartNumber=-5\n"
                                      "iPrefix=a=b\n"));

    // What the file holds: the scrambled title, and the alignment words.
    const TProject p = Opened(QStringLiteral("p.lfp"));
    EXPECT_NE(p.BottomTitle, QStringLiteral("Made by me"));
    EXPECT_EQ(p.DecBottomTitle(), QStringLiteral("Made by me"));
    EXPECT_EQ(p.DocTitle, QStringLiteral("Line 1\nLine 2 C:\\x"));
    EXPECT_EQ(p.TableHAlign, QStringLiteral("center"));
    EXPECT_EQ(p.TableVAlign, QStringLiteral("top"));
}

TEST_F(Cli, SetRefusesBadAssignmentsAndLeavesTheFile)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    const QByteArray before = ReadAll(Path(QStringLiteral("p.lfp")));
    struct Case
    {
        const char *assignment;
        const char *named; // what the message must mention
    };
    const Case cases[] = {
        {"NoSuchSetting=1", "NoSuchSetting"},
        {"imagewidth=5", "imagewidth"},
        {"ImageWidth=wide", "wide"},
        {"ImageWidth=4294967296", "4294967296"},
        {"ShowWhenReady=yes", "ShowWhenReady"},
        {"BackColor=#GG0000", "#GG0000"},
        {"BackColor=#12345", "BackColor"},
        {"BackColor=#1234567", "#1234567"},
        {"BackColor=red#FF0000", "red#FF0000"},
        {"IndexFile=  ", "Index file name"},
        {"ImageWidth", "ImageWidth"},
    };
    for (const Case &c : cases) {
        // A valid assignment first: nothing may be saved when a later one fails.
        const TRun run = Lumafold({QStringLiteral("set"), QStringLiteral("p.lfp"), QStringLiteral("ThumbWidth=99"),
                                   QString::fromUtf8(c.assignment)});
        EXPECT_EQ(run.Status, 2) << c.assignment;
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("lumafold: "))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.named))) << run.Err.toStdString();
        EXPECT_EQ(ReadAll(Path(QStringLiteral("p.lfp"))), before) << c.assignment;
    }
}

TEST_F(Cli, SetKeepsRangesAndTakesValueNames)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    const QByteArray before = ReadAll(Path(QStringLiteral("p.lfp")));
    const struct
    {
        const char *assignment;
        const char *message;
    } refused[] = {
        {"ThumbWidth=0", "lumafold: ThumbWidth: 0 is outside 20..3000\n"},
        {"JPEGQuality=150", "lumafold: JPEGQuality: 150 is outside 10..100\n"},
        {"TableCols=100", "lumafold: TableCols: 100 is outside 1..99\n"},
        {"thNavPos=3", "lumafold: thNavPos: 3 is not one of 0 Top, 1 Bottom, 2 Both\n"},
        {"ImageResizeMethod=99", "lumafold: ImageResizeMethod: 99 is not one of 0 None, 1 Triangle, 2 Hermite, 3 Bell, "
                                 "4 BSpline, 5 Lanczos3, 6 Mitchell, 7 Nearest, 8 Linear, 9 Fast Linear, 10 Bilinear, "
                                 "11 Bicubic\n"},
        {"OverwriteImages=Sometimes", "lumafold: OverwriteImages: 'Sometimes' is neither a number nor one of 0 "
                                      "Overwrite, 1 Ask me, 2 Skip, 3 Update changed files\n"},
        {"ThumbWidht=3", "lumafold: unknown setting 'ThumbWidht' (did you mean 'ThumbWidth'?)\n"},
        {"thnavpos=1", "lumafold: unknown setting 'thnavpos' (did you mean 'thNavPos'?)\n"},
        {"HTMLExt=", "lumafold: HTMLExt: the extension cannot be empty\n"},
    };
    for (const auto &c : refused) {
        const TRun run = Lumafold({QStringLiteral("set"), QStringLiteral("p.lfp"), QString::fromUtf8(c.assignment)});
        EXPECT_EQ(run.Status, 2) << c.assignment;
        EXPECT_EQ(run.Err, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(ReadAll(Path(QStringLiteral("p.lfp"))), before);

    const TRun set =
        Lumafold({QStringLiteral("set"), QStringLiteral("p.lfp"), QStringLiteral("ImageResizeMethod=lanczos3"),
                  QStringLiteral("ThumbDescription=Short description"), QStringLiteral("OverwriteImages=ASK ME"),
                  QStringLiteral("TableAlignment=Top Right"), QStringLiteral("ThumbResizeMethod=9"),
                  QStringLiteral("ThumbWidth=3000")});
    ASSERT_EQ(set.Status, 0) << set.Err.toStdString();
    const TRun get =
        Lumafold({QStringLiteral("get"), QStringLiteral("p.lfp"), QStringLiteral("ImageResizeMethod"),
                  QStringLiteral("ThumbDescription"), QStringLiteral("OverwriteImages"),
                  QStringLiteral("TableAlignment"), QStringLiteral("ThumbResizeMethod"), QStringLiteral("ThumbWidth")});
    EXPECT_EQ(get.Out, QStringLiteral("ImageResizeMethod=5\nThumbDescription=8\nOverwriteImages=1\n"
                                      "TableAlignment=8\nThumbResizeMethod=9\nThumbWidth=3000\n"));
}

TEST_F(Cli, AProjectFileOutsideTheRangesStillOpens)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    QByteArray file = ReadAll(Path(QStringLiteral("p.lfp")));
    file.replace("<ThumbWidth>140</ThumbWidth>", "<ThumbWidth>5</ThumbWidth>");
    file.replace("<thNavPos>2</thNavPos>", "<thNavPos>7</thNavPos>");
    WriteAll(Path(QStringLiteral("p.lfp")), file);
    const TRun get = Lumafold(
        {QStringLiteral("get"), QStringLiteral("p.lfp"), QStringLiteral("ThumbWidth"), QStringLiteral("thNavPos")});
    EXPECT_EQ(get.Status, 0) << get.Err.toStdString();
    EXPECT_EQ(get.Out, QStringLiteral("ThumbWidth=5\nthNavPos=7\n"));
}

TEST_F(Cli, SettingsDescribesEverySetting)
{
    const TRun all = Lumafold({QStringLiteral("settings")});
    ASSERT_EQ(all.Status, 0) << all.Err.toStdString();
    const QStringList lines = all.Out.chopped(1).split(u'\n');
    ASSERT_EQ(size_t(lines.size()), ProjectSettings().size());
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(QStringLiteral(" Default: "))) << line.toStdString();

    const TRun some = Lumafold({QStringLiteral("settings"), QStringLiteral("ThumbWidth"), QStringLiteral("thNavPos")});
    EXPECT_EQ(some.Out, QStringLiteral("ThumbWidth: thumbnail width, pixels. Range: 20..3000. Default: 140\n"
                                       "thNavPos: where thumbnail pages show their navigation. Values: 0 Top, 1 "
                                       "Bottom, 2 Both. Default: 2 Both\n"));
    EXPECT_EQ(Lumafold({QStringLiteral("settings"), QStringLiteral("Nope")}).Status, 2);
}

TEST_F(Cli, GetPrintsEverySettingInOrder)
{
    ASSERT_EQ(Lumafold({QStringLiteral("new"), QStringLiteral("p.lfp")}).Status, 0);
    const TRun get = Lumafold({QStringLiteral("get"), QStringLiteral("p.lfp")});
    ASSERT_EQ(get.Status, 0) << get.Err.toStdString();
    ASSERT_TRUE(get.Out.endsWith(u'\n'));
    const QStringList lines = get.Out.chopped(1).split(u'\n');
    const auto settings = ProjectSettings();
    ASSERT_EQ(size_t(lines.size()), settings.size());
    for (size_t i = 0; i < settings.size(); ++i)
        EXPECT_TRUE(lines[qsizetype(i)].startsWith(QLatin1String(settings[i].Name) + u'='))
            << lines[qsizetype(i)].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("ShowWhenReady=-1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("BackColor=#FFFFFF")));
    EXPECT_TRUE(lines.contains(QStringLiteral("BottomTitle=") + DefaultBottomTitle()));

    const TRun unknown = Lumafold(
        {QStringLiteral("get"), QStringLiteral("p.lfp"), QStringLiteral("ImageWidth"), QStringLiteral("Nonsense")});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Nonsense")));
    EXPECT_TRUE(unknown.Out.isEmpty());
}

TEST_F(Cli, MissingProjectFails)
{
    Touch(Path(QStringLiteral("a.jpg")));
    for (const QStringList &args :
         {QStringList{QStringLiteral("get"), QStringLiteral("missing.lfp")},
          QStringList{QStringLiteral("set"), QStringLiteral("missing.lfp"), QStringLiteral("ImageWidth=500")},
          QStringList{QStringLiteral("add"), QStringLiteral("missing.lfp"), QStringLiteral("a.jpg")}}) {
        const TRun run = Lumafold(args);
        EXPECT_EQ(run.Status, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("lumafold: ")));
        EXPECT_TRUE(run.Err.contains(QStringLiteral("missing.lfp"))) << run.Err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing.lfp"))));
}

TEST_F(Cli, BrokenProjectFails)
{
    QFile f(Path(QStringLiteral("broken.lfp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Project><Images><ImageWidth>wide</ImageWidth></Images></Project>");
    f.close();
    const TRun run = Lumafold({QStringLiteral("get"), QStringLiteral("broken.lfp")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("broken.lfp"))) << run.Err.toStdString();
}
