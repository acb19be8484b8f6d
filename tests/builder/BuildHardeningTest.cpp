// Builds of projects that come from elsewhere or meet trouble: settings
// that name files which are no pictures, numbers outside their ranges,
// what killed builds left behind, and a project saved by someone else while
// the build ran.
#include "BuildTestHost.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "builder/BuildRecord.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

class BuildHardeningTest : public ::testing::Test
{
protected:
    // Each test starts from three 64x48 black JPEGs in src and a project that builds into out with
    // 32x32 thumbnails. The project is saved as gallery.lfp and then opened into fDoc, so every
    // test works from the file on disk.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(Src());
        QDir().mkpath(Target());
        TProject project;
        for (int i = 1; i <= 3; ++i) {
            const QString path = Src() + QStringLiteral("/photo%1.jpg").arg(i);
            vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).jpegsave(path.toUtf8().constData());
            project.FilesList.emplace_back(path);
        }
        project.TargetDir = Target();
        project.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        project.ThumbWidth = 32;
        project.ThumbHeight = 32;
        project.ShowWhenReady = false;
        project.SaveAs(project.FileName);
        fDoc.Open(project.FileName);
    }

    // Every call shares fHost, so its Errors and Warnings build up across all runs made in one
    // test.
    TBuildResult Run(TBuildCommand command) { return RunBuild(fDoc, command, fHost); }
    void Set(const char *name, const QString &value) { fDoc.SetValue(QLatin1String(name), value); }

    QString Src() const { return fDir.filePath(QStringLiteral("src")); }
    QString Target() const { return fDir.filePath(QStringLiteral("out")); }
    // With an empty rel this gives the target folder itself with a trailing slash, which
    // TargetFiles uses for the top level.
    QString Out(const QString &rel) const { return Target() + u'/' + rel; }
    // Writes into the temporary root, beside src and out, so the file is never a source or part of
    // the gallery.
    QString Write(const QString &name, const QByteArray &data) const
    {
        const QString path = fDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }
    // Lists the top level, img and thumbs, sorted by name and with hidden files included, so
    // dot-named temporary files and the build record are counted too. A folder that does not exist
    // adds nothing.
    QStringList TargetFiles() const
    {
        QStringList files;
        for (const QString &sub : {QString(), QStringLiteral("img"), QStringLiteral("thumbs")})
            for (const QString &name : QDir(Out(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                files << (sub.isEmpty() ? name : sub + u'/' + name);
        return files;
    }

    QTemporaryDir fDir;
    TProjectDocument fDoc;
    TTestBuildHost fHost;
};

TEST_F(BuildHardeningTest, PictureSettingsThatNameOtherFilesAreRefusedBeforeAnyWork)
{
    const QString secret = Write(QStringLiteral("passwd"), "root:x:0:0:root:/root:/bin/bash\n");
    const struct
    {
        const char *setting;
        std::vector<std::pair<const char *, const char *>> others;
    } cases[] = {
        {"Background", {}},
        {"imFirstFile", {{"imTextLinks", "0"}, {"imInternalImages", "0"}}},
        {"thLastFile", {{"thTextLinks", "0"}, {"thInternalImages", "0"}}},
        {"WMImageFile", {{"AddWatermark", "-1"}, {"WMType", "1"}}},
    };
    // Each case gets a fresh document copied from fDoc's project and its own host, so no setting
    // or error carries over into the next case. The pairs in others are set alongside the tested
    // setting so that the build reads it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        TProjectDocument doc;
        doc.Reset(fDoc.Project());
        doc.SetValue(QLatin1String(c.setting), secret);
        for (const auto &[name, value] : c.others)
            doc.SetValue(QLatin1String(name), QLatin1String(value));
        TTestBuildHost host;
        const TBuildResult result = RunBuild(doc, TBuildCommand::Gallery, host);
        EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
        ASSERT_EQ(host.Errors.size(), 1) << host.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(host.Errors.first().startsWith(QStringLiteral("The setting ") + QLatin1String(c.setting) +
                                                   QStringLiteral(" names ") + secret))
            << host.Errors.first().toStdString();
        // Refused before a single image was made, and nothing copied.
        EXPECT_EQ(TargetFiles(), QStringList());
    }
    // The watermark is refused by Build Images too.
    Set("AddWatermark", QStringLiteral("-1"));
    // Here the changes go into fDoc itself, so the next Run uses fHost and the build of the opened
    // project.
    Set("WMType", QStringLiteral("1"));
    Set("WMImageFile", secret);
    EXPECT_EQ(Run(TBuildCommand::Images).Outcome, TBuildOutcome::Failed);
    // value(0) gives an empty string when there is no error, so the check fails instead of reading
    // past the end.
    EXPECT_TRUE(fHost.Errors.value(0).contains(QStringLiteral("WMImageFile")))
        << fHost.Errors.join(u'\n').toStdString();
}

TEST_F(BuildHardeningTest, NumbersOutsideTheirRangesAreBroughtIntoRangeWithAWarning)
{
    // As a project file received by mail can hold them.
    TProject hostile = fDoc.Project();
    // These values are saved and reopened, so they reach the build through loading and not by
    // being set directly.
    hostile.TableCols = 2147483647;
    hostile.TableRows = 2147483647;
    hostile.DropShadowSize = 2147483647;
    hostile.ThumbWidth = -5;
    hostile.SaveAs(hostile.FileName);
    fDoc.Open(hostile.FileName);

    const TBuildResult result = Run(TBuildCommand::Gallery);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    // The warnings come in this fixed order, and each value is moved to the nearer bound: -5
    // becomes 20, and 2147483647 becomes 50 or 99.
    EXPECT_EQ(fHost.Warnings,
              (QStringList{QStringLiteral("The project's setting ThumbWidth: -5 is outside 20..3000; 20 is used."),
                           QStringLiteral("The project's setting DropShadowSize: 2147483647 is outside 1..50; 50 is "
                                          "used."),
                           QStringLiteral("The project's setting TableCols: 2147483647 is outside 1..99; 99 is used."),
                           QStringLiteral("The project's setting TableRows: 2147483647 is outside 1..99; 99 is "
                                          "used.")}));
    // 99 x 99 cells of padding at most, not 2147483647 of them.
    EXPECT_LT(QFileInfo(Out(QStringLiteral("index.html"))).size(), 2000000);
    // The project itself keeps what it holds; the window corrects it there.
    TProject saved;
    // The clamped values are used only for the build; the saved project still holds the value it
    // was given.
    saved.Open(fDoc.FileName());
    EXPECT_EQ(saved.TableCols, 2147483647);
}

TEST_F(BuildHardeningTest, TemporaryFilesOfKilledBuildsAreCleared)
{
    QDir().mkpath(Out(QStringLiteral("img")));
    QDir().mkpath(Out(QStringLiteral("thumbs")));
    // Each name is a dot, a file name the build writes (photo1.jpg in img, tn_photo2.jpg in
    // thumbs, or a page or the style sheet at the top level), a dot, then six characters.
    const QStringList left = {QStringLiteral("img/.photo1.jpg.oAtNAX"), QStringLiteral("thumbs/.tn_photo2.jpg.x1Y2z3"),
                              QStringLiteral(".index.html.Qw3rTy"), QStringLiteral(".main.css.abcdef"),
                              QStringLiteral(".photo3.html.ZZZZZZ")};
    // Files that only look alike stay: the user's own, and temporary files
    // of names the build does not write.
    const QStringList kept = {QStringLiteral(".config.backup"), QStringLiteral("img/.notes.txt.AbCdEf"),
                              QStringLiteral("img/photo1.jpg.oAtNAX")};
    // Every planted file gets a modification time one hour in the past before the build starts.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &name : left + kept) {
        QFile file(Out(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("half");
        // Written out first: a write after the time is set would set it anew.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(Run(TBuildCommand::Gallery).Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    for (const QString &name : left)
        EXPECT_FALSE(QFileInfo::exists(Out(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(Out(name))) << name.toStdString();
}

TEST_F(BuildHardeningTest, BrokenSourcesAreNamedAndEverythingElseIsBuilt)
{
    QByteArray jpeg;
    {
        // A valid JPEG from SetUp supplies the bytes that cut.jpg keeps half of.
        QFile good(Src() + QStringLiteral("/photo1.jpg"));
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        jpeg = good.readAll();
    }
    const struct
    {
        const char *name;
        QByteArray content;
    } broken[] = {
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"notes.jpg", "These are notes, not a picture.\n"},
        {"empty.png", QByteArray()},
        {"clip.mp4", "\0\0\0\x18"
                     "ftypmp42 and nothing playable"},
        {"camera.nef", QByteArray("II*\0 not really a camera file", 30)},
    };
    for (const auto &b : broken) {
        // Every broken file is appended after the three photos, so photo1 to photo3 keep entries 0
        // to 2.
        const QString path = Src() + u'/' + QLatin1String(b.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(b.content);
        file.close();
        fDoc.InsertFiles(fDoc.FileCount(), {path});
    }
    // A long description that is damaged RTF still gives its page.
    TFileInfo described = fDoc.File(0);
    // Entry 0 is photo1.jpg, a good picture. The broken RTF must still let its page be written,
    // and the photo%1 checks below confirm that.
    described.RTFDescription = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b\\u-99999999999 cut");
    fDoc.SetFile(0, described, TChangeReport::Modified);
    Set("imShowLongDescription", QStringLiteral("-1"));

    const TBuildResult result = Run(TBuildCommand::Gallery);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Failed);
    // All the broken sources go into one message, with each full path named, rather than one error
    // per file.
    ASSERT_EQ(fHost.Errors.size(), 1);
    for (const auto &b : broken)
        EXPECT_TRUE(fHost.Errors.first().contains(Src() + u'/' + QLatin1String(b.name)))
            << b.name << ": " << fHost.Errors.first().toStdString();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("img/photo%1.jpg").arg(i))));
        EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("photo%1.html").arg(i))));
    }
    // Every entry keeps its page; no broken file left anything half made.
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("notes.html"))));
    // notes.jpg gets a page but no image, so a failed conversion leaves no partial output behind
    // in img.
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("img/notes.jpg"))));
    // The build record is the one file of the gallery whose name begins with
    // a dot; a temporary file left behind would be another.
    for (const QString &file : TargetFiles())
        EXPECT_FALSE(QFileInfo(file).fileName().startsWith(u'.') &&
                     QFileInfo(file).fileName() != QLatin1String(BuildRecordName))
            << file.toStdString();
}

TEST_F(BuildHardeningTest, TheClosingSaveKeepsAChangeMadeWhileTheBuildRan)
{
    // The build is split into begin, run and end steps, so that another document can save the
    // project between the run and the closing save.
    ASSERT_TRUE(BeginBuildCommand(fDoc, TBuildCommand::Gallery, fHost));
    TBuildResult result = RunBuildCommand(MakeBuildRequest(fDoc, {}), TBuildCommand::Gallery, fHost);
    ASSERT_EQ(result.Outcome, TBuildOutcome::Done);
    // Meanwhile another program (a set on the command line) saved the file.
    TProjectDocument other;
    other.Open(fDoc.FileName());
    // This document has its own copy loaded from the same file, so fDoc does not see the new
    // title.
    other.SetValue(QStringLiteral("DocTitle"), QStringLiteral("set meanwhile"));
    other.Save();
    // One source vanished meanwhile; its entry stays in the project.
    result.Entries[1].Vanished = true;

    EndBuildCommand(fDoc, TBuildCommand::Gallery, result, fHost);
    EXPECT_EQ(result.Outcome, TBuildOutcome::Done) << fHost.Errors.join(u'\n').toStdString();
    TProject saved;
    saved.Open(fDoc.FileName());
    EXPECT_EQ(saved.DocTitle, QStringLiteral("set meanwhile"));
    // Three entries means the vanished one was kept and none were added.
    EXPECT_EQ(saved.FilesList.size(), 3u);
    // SetUp stored the target folder without a trailing slash, so the closing save is what adds
    // one.
    EXPECT_TRUE(saved.TargetDir.endsWith(u'/'));
}

} // namespace
