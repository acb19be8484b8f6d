// Loads generated thumbnail pages in headless Chromium and reads back what
// the browser made of them. Skipped when no Chromium is installed.

#include "Chromium.h"
#include "html/GalleryOutputs.h"
#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "project/Project.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PageBrowser, StyleSheetAppliesFromEveryPageEncoding)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "no Chromium installed";

    for (const THTMLFilesEncoding encoding : {hfeANSI, hfeUTF8, hfeUTF8BOM, hfeUnicode, hfeUnicodeBE}) {
        SCOPED_TRACE(int(encoding));
        QTemporaryDir target;
        TProject project;
        project.TargetDir = target.path() + u'/';
        project.HTMLFilesEncoding = encoding;
        project.TextColor = QStringLiteral("#123456");
        project.FontFamily = 1;
        project.FilesList.emplace_back(QStringLiteral("/p/a.jpg"));
        // The footer is the user's HTML: a probe that reports the body's
        // computed style.
        project.AddPageFooter = true;
        project.AddThumbFooter = true;
        project.PageFooter =
            QStringLiteral("<script>var s=getComputedStyle(document.body);"
                           "document.body.setAttribute('data-probe',s.color+'|'+s.fontFamily);</script>");
        TGalleryOutputs outputs;
        GetOutputFileNames(project, outputs);
        WriteStyleSheet(project);
        ASSERT_TRUE(BuildThumbPages(project, outputs));

        const QString dom = DumpDom(chromium, target.filePath(QStringLiteral("index.html")),
                                    target.filePath(QStringLiteral("profile")));
        ASSERT_FALSE(dom.isEmpty()) << "the browser did not finish";
        EXPECT_TRUE(dom.contains(QStringLiteral("data-probe=\"rgb(18, 52, 86)|&quot;Courier New&quot;")))
            << dom.toStdString();
    }
}
