// Loads galleries made for today's browsers in headless Chromium: at a
// phone's and a desktop's width the pages fit, the keyboard pages through
// the image pages, and a movie plays in the browser's own player. Skipped
// when no Chromium is installed.

#include "Chromium.h"
#include "MediaSamples.h"
#include "QtPrinters.h"
#include "html/GalleryOutputs.h"
#include "html/ImagePages.h"
#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts script before the end of the page.
bool AddScript(const QString &page, const QByteArray &script)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.contains("</body></html>"))
        return false;
    bytes.replace(QByteArrayLiteral("</body></html>"), QByteArray(script).append("</body></html>"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The text between "name:" and the next ":" in the DOM the browser left.
QString Probe(const QString &dom, const char *name)
{
    // The last one: the probe's own script, earlier in the page, holds the
    // name too.
    const QRegularExpression re(QLatin1String(name) + QStringLiteral(":([^:<\"]*):"));
    QString found = QStringLiteral("(no probe)");
    for (QRegularExpressionMatchIterator it = re.globalMatch(dom); it.hasNext();)
        found = it.next().captured(1);
    return found;
}

// A gallery written into a temporary folder by the page writers, with real
// pictures of the sizes the build would have made.
class BrowserGallery
{
public:
    explicit BrowserGallery(int files, bool slideShow = false)
    {
        fProject.TargetDir = fTarget.path() + u'/';
        fProject.FitPages = true;
        fProject.ModernImages = true;
        fProject.KeyboardPaging = true;
        fProject.imSlideShow = slideShow;
        fProject.JumpMenu = true;
        for (int i = 0; i < files; ++i)
            fProject.FilesList.emplace_back(QStringLiteral("/photos/photo %1.jpg").arg(QChar(u'a' + i)));
    }

    // Writes the pictures (full-size images of 1600 x 1200, thumbnails with
    // their shadow) and every page.
    void Write()
    {
        fOutputs.ImagesDir = ImagesDir(fProject);
        fOutputs.ThumbsDir = ThumbsDir(fProject);
        GetOutputFileNames(fProject, fOutputs);
        QDir().mkpath(fOutputs.ImagesDir);
        QDir().mkpath(fOutputs.ThumbsDir);
        for (size_t i = 0; i < fOutputs.Entries.size(); ++i) {
            TOutputEntry &e = fOutputs.Entries[i];
            const bool movie = fProject.IsMediaFile(int(i));
            e.ImageWidth = movie ? 320 : 1600;
            e.ImageHeight = movie ? 240 : 1200;
            e.ImageFound = true;
            e.ThumbWidth = 149;
            e.ThumbHeight = 114;
            MakePicture(fOutputs.ImagesDir + e.ImageName, e.ImageWidth, e.ImageHeight);
            MakePicture(fOutputs.ThumbsDir + e.ThumbName, e.ThumbWidth, e.ThumbHeight);
        }
        WriteStyleSheet(fProject);
        if (!fProject.imSlideShow)
            BuildThumbPages(fProject, fOutputs);
        BuildImagePages(fProject, fOutputs);
    }

    QString Path(const QString &name) const { return fTarget.filePath(name); }
    QStringList PageNames() const { return ImagePageNames(fProject, fOutputs); }

    QTemporaryDir fTarget;
    TProject fProject;
    TGalleryOutputs fOutputs;
};

// Once loaded, the page tells its parent frame what sticks out of its
// viewport: horizontal scrolling, pictures and links not wholly inside.
const char *const FitProbe =
    "<script>window.addEventListener(\"load\",function(){setTimeout(function(){"
    "var d=document.documentElement,w=d.clientWidth,bad=[];"
    "if(d.scrollWidth>w)bad.push(\"scrolls \"+d.scrollWidth+\">\"+w);"
    "function check(kind,list){[].forEach.call(list,function(e){var r=e.getBoundingClientRect();"
    "if(r.width>0&&(r.left<-0.5||r.right>w+0.5))bad.push(kind+\" \"+(e.getAttribute(\"src\")||e.getAttribute(\"href\"))"
    "+\" \"+Math.round(r.left)+\"..\"+Math.round(r.right));});}"
    "check(\"picture\",document.images);check(\"link\",document.links);"
    "parent.postMessage(\"fit:\"+(bad.length?w+\" \"+bad.join(\"; \"):\"ok\")+\":\",\"*\");},200);});</script>";

// Shows a page in a frame of the given size and returns what its probe said.
QString FitAt(const QString &chromium, const QString &folder, const QString &page, int width, int height)
{
    const QString frame = folder + QStringLiteral("/frame-%1.html").arg(width);
    QFile file(frame);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the frame");
    file.write(QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0\"><iframe src=\"%1\" width=\"%2\" "
                              "height=\"%3\" style=\"border:0;display:block\"></iframe><pre id=\"r\"></pre><script>"
                              "window.addEventListener(\"message\",function(e){document.getElementById(\"r\")"
                              ".textContent=e.data;});</script></body></html>")
                   .arg(page)
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    const QString dom = DumpDom(chromium, frame, folder + QStringLiteral("/profile-%1").arg(width));
    return Probe(dom, "fit");
}

struct TScreen
{
    int Width, Height;
};
const TScreen Screens[] = {{390, 844}, {1366, 768}};

} // namespace

TEST(ModernPagesBrowser, PagesFitAPhoneAndADesktop)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";

    // Seven photos in three columns: two index pages, the last with fillers.
    BrowserGallery gallery(7);
    gallery.fProject.TableRows = 2;
    gallery.Write();
    BrowserGallery slides(3, true);
    slides.Write();
    const QStringList pages = {QStringLiteral("index.html"), QStringLiteral("page2.html"), gallery.PageNames().at(3)};
    for (const QString &page : pages)
        ASSERT_TRUE(AddScript(gallery.Path(page), FitProbe)) << page.toStdString();
    ASSERT_TRUE(AddScript(slides.Path(QStringLiteral("index.html")), FitProbe));

    for (const TScreen &screen : Screens) {
        for (const QString &page : pages) {
            SCOPED_TRACE(page.toStdString() + " at " + std::to_string(screen.Width));
            EXPECT_EQ(FitAt(chromium, gallery.fTarget.path(), page, screen.Width, screen.Height),
                      QStringLiteral("ok"));
        }
        SCOPED_TRACE("slideshow at " + std::to_string(screen.Width));
        EXPECT_EQ(FitAt(chromium, slides.fTarget.path(), QStringLiteral("index.html"), screen.Width, screen.Height),
                  QStringLiteral("ok"));
    }
}

TEST(ModernPagesBrowser, WithoutFitPagesAPhoneScrollsSideways)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";
    BrowserGallery gallery(3);
    gallery.fProject.FitPages = false;
    gallery.Write();
    const QString page = gallery.PageNames().at(0);
    ASSERT_TRUE(AddScript(gallery.Path(page), FitProbe));
    const QString fit = FitAt(chromium, gallery.fTarget.path(), page, 390, 844);
    EXPECT_TRUE(fit.contains(QStringLiteral(" scrolls "))) << fit.toStdString();
}

// Presses keys on image pages one after the other; window.name carries the
// plan and the pages seen from page to page. A step that must not leave the
// page goes on to the next one by itself.
const char *const KeysProbe =
    "<script>window.addEventListener(\"load\",function(){"
    "var s=window.name?JSON.parse(window.name):{steps:[[\"field\",\"ArrowRight\",0],[\"\",\"ArrowLeft\",0],"
    "[\"\",\"ArrowRight\",1],[\"\",\"ArrowRight\",1],[\"\",\"ArrowRight\",0],[\"\",\"Home\",1],[\"\",\"End\",1],"
    "[\"\",\"ArrowLeft\",1],[\"\",\"Escape\",1]],seen:[]};"
    "s.seen.push(location.pathname.split(\"/\").pop());"
    "function next(){var p=document.getElementById(\"keys\")||document.createElement(\"pre\");p.id=\"keys\";"
    "p.textContent=\"keys:\"+s.seen.join(\",\")+\":\";document.body.appendChild(p);"
    "var step=s.steps.shift();window.name=JSON.stringify(s);if(!step)return;"
    "var target=document;if(step[0]==\"field\"){target=document.createElement(\"input\");"
    "document.body.appendChild(target);target.focus();}"
    "target.dispatchEvent(new KeyboardEvent(\"keydown\",{key:step[1],bubbles:true,cancelable:true}));"
    "if(!step[2]){s.seen.push(\"stay\");setTimeout(next,0);}}"
    "next();});</script>";

TEST(ModernPagesBrowser, KeyboardPagesThroughAThreePageGallery)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";
    BrowserGallery gallery(3);
    gallery.Write();
    const QStringList names = gallery.PageNames();
    for (const QString &page : names + QStringList{QStringLiteral("index.html")})
        ASSERT_TRUE(AddScript(gallery.Path(page), KeysProbe)) << page.toStdString();

    const QString dom =
        DumpDom(chromium, gallery.Path(names.at(0)), gallery.fTarget.filePath(QStringLiteral("profile")));
    const QString a = QString(names.at(0)).replace(u' ', QStringLiteral("%20"));
    const QString b = QString(names.at(1)).replace(u' ', QStringLiteral("%20"));
    const QString c = QString(names.at(2)).replace(u' ', QStringLiteral("%20"));
    const QStringList expected = {
        a, QStringLiteral("stay"),      QStringLiteral("stay"), b, c, QStringLiteral("stay"), a, c,
        b, QStringLiteral("index.html")};
    EXPECT_EQ(Probe(dom, "keys"), expected.join(u','));
}

namespace {

// A short H.264 movie, as cameras and phones write them; false when ffmpeg
// or its H.264 encoder is missing.
bool MakeH264Movie(const QString &path)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return false;
    QProcess process;
    process.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=320x240:rate=10"), QStringLiteral("-t"), QStringLiteral("1"),
                           QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                           QStringLiteral("yuv420p"), QStringLiteral("-movflags"), QStringLiteral("+faststart"), path});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Waits until the movie's data and the poster have loaded, then says how far.
const char *const VideoProbe =
    "<script>var v=document.querySelector(\"video\"),poster=new Image();poster.src=v?v.poster:\"\";"
    "var timer=setInterval(function(){if(!v||v.readyState<1||!poster.complete)return;clearInterval(timer);"
    "var p=document.createElement(\"pre\");p.textContent=\"video:\"+(v.readyState>=1?\"ready\":\"not ready\")+\" \""
    "+v.videoWidth+\"x\"+v.videoHeight+\" poster \"+poster.naturalWidth+\"x\"+poster.naturalHeight+\":\";"
    "document.body.appendChild(p);},50);</script>";

} // namespace

TEST(ModernPagesBrowser, MoviePlaysInTheBrowsersOwnPlayerWithItsFrameAsPoster)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";
    BrowserGallery gallery(0);
    gallery.fProject.FilesList.emplace_back(QStringLiteral("/clips/holiday clip.mp4"));
    gallery.fProject.imEmbedMediaPlayer = true;
    gallery.fProject.imEmbedWMP = true;
    if (!MakeH264Movie(gallery.Path(QStringLiteral("holiday clip.mp4"))))
        GTEST_SKIP() << "ffmpeg cannot make an H.264 movie";
    gallery.Write();
    const QString page = gallery.PageNames().at(0);
    ASSERT_TRUE(AddScript(gallery.Path(page), VideoProbe));
    const QString dom = DumpDom(chromium, gallery.Path(page), gallery.fTarget.filePath(QStringLiteral("profile")));
    EXPECT_EQ(Probe(dom, "video"), QStringLiteral("ready 320x240 poster 320x240"));
}
