// Real galleries of files named in several scripts and with the characters
// links are made of: every link of every page must reach its file, in every
// page encoding, and every name must read back in the captions.

#include "BuildTestHost.h"
#include "MediaSamples.h"
#include "PageLinks.h"
#include "QtPrinters.h"
#include "builder/BuildCommand.h"
#include "project/ProjectDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class GalleryLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QDir().mkpath(Src());
        TProject project;
        project.TargetDir = Target();
        project.FileName = fDir.filePath(QStringLiteral("gallery.lfp"));
        project.ResizeImages = true;
        project.ImageWidth = 64;
        project.ImageHeight = 48;
        project.ThumbWidth = 32;
        project.ThumbHeight = 32;
        project.TableCols = 3;
        project.TableRows = 2;
        project.ThumbDescription = ttFileName;
        project.imShowDescription = true;
        // Without a server folder the main image links to itself.
        project.imLinkImages = true;
        project.imShowLongDescription = true;
        project.ShowWhenReady = false;
        fDoc.Reset(project);
    }

    QString Src() const { return fDir.filePath(QStringLiteral("src")); }
    QString Target() const { return fDir.filePath(QStringLiteral("out")); }

    // Builds the gallery afresh and checks every link of every page; returns
    // the text of all pages.
    QString BuildAndCheckLinks()
    {
        QDir(Target()).removeRecursively();
        TTestBuildHost host;
        host.YesNo = {true};
        const TBuildResult result = RunBuild(fDoc, TBuildCommand::Gallery, host, {});
        EXPECT_EQ(result.Outcome, TBuildOutcome::Done) << host.Errors.join(u'\n').toStdString();
        QString all;
        int links = 0;
        QDirIterator it(Target(), {QStringLiteral("*.html")}, QDir::Files);
        while (it.hasNext()) {
            const QString page = it.next();
            QFile f(page);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = DecodedPage(f.readAll());
            for (const QString &link : PageLinks(text)) {
                const QString problem = LinkProblem(link, Target());
                EXPECT_TRUE(problem.isEmpty()) << page.toStdString() << ": " << problem.toStdString();
                ++links;
            }
            // No character HTML forbids, not even from a name or a text
            // that holds control characters.
            const QString shown = WithoutReferences(text);
            const bool forbidden = std::any_of(shown.begin(), shown.end(),
                                               [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
            EXPECT_FALSE(forbidden) << page.toStdString();
            all += shown;
        }
        EXPECT_GT(links, 0);
        return all;
    }

    QTemporaryDir fDir;
    TProjectDocument fDoc;
};

TEST_F(GalleryLinksTest, EveryNameLinksInEveryPageEncoding)
{
    // Names outside Windows-1252, and the characters that end or change a
    // link. (A backslash reads as a folder separator of a project written on
    // Windows, so "we\ird" is linked by the part after it.)
    const QStringList names = {
        U("\u0141\u00F3d\u017A 2024.jpg"),
        U("\u0391\u03B8\u03AE\u03BD\u03B1.jpg"),
        U("\u6771\u4EAC\u30BF\u30EF\u30FC.jpg"),
        U("\u041C\u043E\u0441\u043A\u0432\u0430.jpg"),
        U("a#1.jpg"),
        U("100%.jpg"),
        U("what?.jpg"),
        U("a:b.jpg"),
        U("we\\ird.jpg"),
        U("tab\tname.jpg"),
        U("line\nbreak.jpg"),
        U("ctl\x01"
          "char.jpg"),
        U("\U0001F600 smile.jpg"),
        U("Mum's \"best\" cake.jpg"),
    };
    QStringList files;
    for (const QString &name : names) {
        files << Src() + u'/' + name;
        MakePicture(files.last(), 80, 60);
    }
    fDoc.InsertFiles(0, files);
    // A long description that is no RTF, with control bytes in it.
    TFileInfo first = fDoc.File(0);
    static const char text[] = "Nul\0, bell\a and escape\x1B";
    first.RTFDescription = QString::fromLatin1(text, sizeof text - 1);
    fDoc.SetFile(0, first, TChangeReport::None);

    const struct
    {
        THTMLFilesEncoding encoding;
        bool slideShow;
    } cases[] = {{hfeANSI, false},    {hfeUTF8, false},      {hfeUTF8BOM, false},
                 {hfeUnicode, false}, {hfeUnicodeBE, false}, {hfeANSI, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "encoding " << int(c.encoding) << (c.slideShow ? " slideshow" : ""));
        fDoc.SetValue(QStringLiteral("HTMLFilesEncoding"), QString::number(int(c.encoding)));
        fDoc.SetValue(QStringLiteral("imSlideShow"), c.slideShow ? QStringLiteral("-1") : QStringLiteral("0"));
        const QString pages = BuildAndCheckLinks();
        if (c.slideShow)
            continue;
        for (QString name : names) {
            // HTML has no place for U+0001: the caption shows U+FFFD.
            name.replace(QChar(1), QChar::ReplacementCharacter);
            if (!name.contains(u'\\')) {
                EXPECT_TRUE(pages.contains(name)) << name.toStdString();
            }
        }
    }

    // The project the build saved names every file exactly as the file
    // system does, so the next build finds them all.
    TProject reopened;
    reopened.Open(fDoc.Project().FileName);
    ASSERT_EQ(reopened.FilesList.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(reopened.FilesList[size_t(i)].FileName, files.at(i));
}

TEST_F(GalleryLinksTest, MovieIsCopiedUnderTheNameItIsLinkedBy)
{
    // The copy beside the pages and every link to it (player, direct video
    // link) take the movie's name from one helper.
    const QStringList files = {Src() + QStringLiteral("/we\\ird clip.mp4"),
                               Src() + QStringLiteral("/\u0141\u00F3d\u017A #1.mp4")};
    for (const QString &file : files) {
        if (!MakeMovie(file, 64, 48))
            GTEST_SKIP() << "no ffmpeg to make a movie";
    }
    fDoc.InsertFiles(0, files);
    fDoc.SetValue(QStringLiteral("imCopyVideoFiles"), QStringLiteral("-1"));
    fDoc.SetValue(QStringLiteral("imEmbedMediaPlayer"), QStringLiteral("-1"));
    for (const char *linkToVideos : {"0", "-1"}) {
        SCOPED_TRACE(linkToVideos);
        fDoc.SetValue(QStringLiteral("thLinkToVideos"), QLatin1String(linkToVideos));
        const QString pages = BuildAndCheckLinks();
        EXPECT_TRUE(pages.contains(QStringLiteral("ird%20clip.mp4"))) << pages.toStdString();
        EXPECT_TRUE(pages.contains(QStringLiteral("%C5%81%C3%B3d%C5%BA%20%231.mp4")));
    }
}

} // namespace
