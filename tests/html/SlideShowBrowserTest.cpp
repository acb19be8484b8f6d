// Loads a generated slideshow in headless Chromium, presses pause from a
// script and reads back what the page's own script holds. Skipped when no
// Chromium is installed.

#include "Chromium.h"
#include "html/GalleryOutputs.h"
#include "html/OutputNames.h"
#include "html/SlideShow.h"
#include "project/Project.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The UTF-16 codes of a text, as the probe script writes them.
QString Codes(const QString &text)
{
    QStringList codes;
    for (const QChar c : text)
        codes << QString::number(c.unicode());
    return codes.join(u',');
}

// After the page's own load handler: pause once, then list the script's
// captions and addresses as character codes, and the pause picture.
const char *const ProbeScript =
    "<script>window.addEventListener(\"load\",function(){pauseResumeAd();"
    "function codes(a){return a.map(function(s){return s.split(\"\").map(function(c){return c.charCodeAt(0)})"
    ".join(\",\")}).join(\";\")}"
    "var p=document.createElement(\"pre\");p.id=\"probe\";"
    "p.textContent=\"descs=\"+codes(imgDescs)+\"|src=\"+codes(src)+\"|pause=\"+"
    "(document[\"pauseImg\"]?document[\"pauseImg\"].getAttribute(\"src\"):\"\")+\"|\";"
    "document.body.appendChild(p);});</script>\r\n";

// Either the DOM as the browser dumped it, or an empty DOM with a short reason saying which step
// failed; callers check Error first.
struct TBrowserRun
{
    QString Dom;
    QString Error;
};

// Builds a slideshow with one picture per file into a temporary folder, injects the probe before
// the closing tags and runs the browser on the page. The folder is removed when this call returns,
// so the DOM is read before returning.
TBrowserRun RunSlideShow(const QString &chromium, bool textLinks, const QStringList &descriptions,
                         const QStringList &files)
{
    QTemporaryDir target;
    TProject project;
    project.TargetDir = target.path() + u'/';
    project.imSlideShow = true;
    project.imShowDescription = true;
    project.ThumbDescription = ttShortDescription;
    project.imTextLinks = textLinks;
    project.imInternalImages = true;
    project.imTransition = 1;
    // descriptions must have at least as many items as files, since each file takes the
    // description at its own index.
    for (qsizetype i = 0; i < files.size(); ++i) {
        project.FilesList.emplace_back(files.at(i));
        project.FilesList.back().Description = descriptions.at(i);
    }
    TGalleryOutputs outputs;
    // Output names must be assigned before CreateSlideShow writes the page under them.
    GetOutputFileNames(project, outputs);
    CreateSlideShow(project, outputs);

    const QString page = target.filePath(QStringLiteral("index.html"));
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("no page written")};
    QByteArray bytes = file.readAll();
    file.close();
    // The probe goes just before the closing tags, so its load listener comes after the page's own
    // script. If that tag pair is absent, replace changes nothing and the expected probe text
    // never appears.
    bytes.replace(QByteArrayLiteral("</body></html>"), QByteArray(ProbeScript).append("</body></html>"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {{}, QStringLiteral("cannot rewrite the page")};
    file.write(bytes);
    file.close();

    // The browser profile lives inside the temporary folder, so it is removed along with the page.
    const QString dom = DumpDom(chromium, page, target.filePath(QStringLiteral("profile")));
    // An empty dump is taken to mean the run did not complete.
    if (dom.isEmpty())
        return {{}, QStringLiteral("the browser did not finish")};
    return {dom, {}};
}

} // namespace

TEST(SlideShowBrowser, HostileTextsStayInsideTheirStringsAndPauseShowsResume)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";

    // Quotes, backslash, apostrophe, CR LF and a closing script tag must all stay inside the
    // script's string literals. The probe reads them back as character codes, which shows they
    // arrived unaltered.
    const QStringList descriptions{QStringLiteral("She said \"hi\" \\ it's"),
                                   QStringLiteral("one\r\ntwo </script><script>alert(1)</script>")};
    const QStringList files{QStringLiteral("/p/it's \"odd\".jpg"), QStringLiteral("/p/b&c.jpg")};

    const TBrowserRun run = RunSlideShow(chromium, true, descriptions, files);
    ASSERT_TRUE(run.Error.isEmpty()) << run.Error.toStdString();

    // The descriptions come back exactly as given. The addresses are the file names under img/,
    // with space and double quote percent-encoded but apostrophe and ampersand kept. An empty
    // pause value means there is no pause picture, because this run uses text links.
    const QString expected = QStringLiteral("descs=") + Codes(descriptions.at(0)) + u';' + Codes(descriptions.at(1)) +
                             QStringLiteral("|src=") + Codes(QStringLiteral("img/it's%20%22odd%22.jpg")) + u';' +
                             Codes(QStringLiteral("img/b&c.jpg")) + QStringLiteral("|pause=|");
    EXPECT_TRUE(run.Dom.contains(expected)) << run.Dom.toStdString();
    // After the probe's single pauseResumeAd call, the text link reads Resume and the heading
    // gains the paused mark.
    EXPECT_TRUE(run.Dom.contains(QStringLiteral("<a href=\"javascript:pauseResumeAd();\">[ Resume ]</a>")))
        << run.Dom.toStdString();
    EXPECT_TRUE(run.Dom.contains(QStringLiteral(" (Paused)</h3>"))) << run.Dom.toStdString();
}

TEST(SlideShowBrowser, PausePictureTurnsIntoPlay)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";

    // Picture links put a pause image on the page; after one pause, its source must be the play
    // picture.
    const TBrowserRun run = RunSlideShow(chromium, false, {QStringLiteral("a"), QStringLiteral("b")},
                                         {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")});
    ASSERT_TRUE(run.Error.isEmpty()) << run.Error.toStdString();
    EXPECT_TRUE(run.Dom.contains(QStringLiteral("|pause=play.gif|"))) << run.Dom.toStdString();
}
