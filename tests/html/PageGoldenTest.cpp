// Golden-file cases of the generated pages. Each folder under
// tests/data/pages/ holds case.txt (the project and what the image stages
// left) and expected/ (the style sheet and every page the build writes from
// them). See Golden.h for rewriting the expected files.
//
// case.txt, one item a line ("#" starts a comment line):
//   NAME=VALUE              a project setting in its stored form
//   BottomTitle=TEXT        the bottom title in clear (stored scrambled)
//   File=PATH               a file-list entry; the lines below fill in the last one
//   File.Description=TEXT   its short description
//   File.RTF=TEXT           its long description, as it is (no escapes)
//   File.Image=WxH          the size of its output image
//   File.Thumb=WxH          the size of its thumbnail
// Values other than File.RTF take \n, \r, \t and \\.
#include "Golden.h"
#include "QtPrinters.h"
#include "html/GalleryOutputs.h"
#include "html/ImagePages.h"
#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QString kCasesDir = QStringLiteral(LUMAFOLD_TEST_DATA "/pages");

QString Unescape(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\\' || i + 1 == text.size()) {
            result += text.at(i);
            continue;
        }
        const QChar next = text.at(++i);
        result += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next == u't' ? QChar(u'\t') : next;
    }
    return result;
}

bool ReadSize(const QString &text, int &width, int &height)
{
    const QStringList parts = text.split(u'x');
    bool okW = false, okH = false;
    if (parts.size() == 2) {
        width = parts[0].toInt(&okW);
        height = parts[1].toInt(&okH);
    }
    return okW && okH;
}

// Fills the project and the stage outputs from case.txt; returns an error
// text, or an empty one.
QString LoadCase(const QString &path, TProject &project, std::vector<TOutputEntry> &sizes)
{
    const QStringList lines = QString::fromUtf8(GoldenRead(path)).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            return QStringLiteral("bad line: ") + line;
        const QString key = line.left(eq);
        const QString raw = line.mid(eq + 1);
        const QString value = key == QLatin1String("File.RTF") ? raw : Unescape(raw);
        if (key == QLatin1String("File")) {
            project.FilesList.emplace_back(value);
            sizes.emplace_back();
        } else if (key.startsWith(QLatin1String("File."))) {
            if (project.FilesList.empty())
                return QStringLiteral("no File line before: ") + line;
            TFileInfo &entry = project.FilesList.back();
            TOutputEntry &size = sizes.back();
            bool ok = true;
            if (key == QLatin1String("File.Description"))
                entry.Description = value;
            else if (key == QLatin1String("File.RTF"))
                entry.RTFDescription = value;
            else if (key == QLatin1String("File.Image"))
                ok = ReadSize(value, size.ImageWidth, size.ImageHeight);
            else if (key == QLatin1String("File.Thumb"))
                ok = ReadSize(value, size.ThumbWidth, size.ThumbHeight);
            else
                return QStringLiteral("unknown item: ") + key;
            if (!ok)
                return QStringLiteral("bad size: ") + line;
        } else if (key == QLatin1String("BottomTitle")) {
            project.BottomTitle = EncBottomTitle(value);
        } else if (const TSetting *setting = FindSetting(key)) {
            setting->Set(project, value);
        } else {
            return QStringLiteral("unknown setting: ") + key;
        }
    }
    return {};
}

class PageGolden : public ::testing::TestWithParam<std::string>
{
};

TEST_P(PageGolden, WritesTheExpectedPages)
{
    const QString caseDir = kCasesDir + u'/' + QString::fromStdString(GetParam());
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());

    TProject project;
    std::vector<TOutputEntry> sizes;
    const QString error = LoadCase(caseDir + QStringLiteral("/case.txt"), project, sizes);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    project.TargetDir = target.path() + u'/';
    TGalleryOutputs outputs;
    outputs.ImagesDir = ImagesDir(project);
    outputs.ThumbsDir = ThumbsDir(project);
    GetOutputFileNames(project, outputs);
    for (size_t i = 0; i < sizes.size(); ++i) {
        TOutputEntry &entry = outputs.Entries[i];
        entry.ImageWidth = sizes[i].ImageWidth;
        entry.ImageHeight = sizes[i].ImageHeight;
        entry.ThumbWidth = sizes[i].ThumbWidth;
        entry.ThumbHeight = sizes[i].ThumbHeight;
    }

    // The pages a gallery build writes from these outputs.
    WriteStyleSheet(project);
    if (!project.imSlideShow) {
        ASSERT_TRUE(BuildThumbPages(project, outputs));
    }
    if (project.imSlideShow || !project.thLinkToImages)
        BuildImagePages(project, outputs);

    // Only pages and the style sheet are compared; navigation pictures and
    // copies are checked where they are made.
    ExpectGoldenFiles(caseDir, target.path(),
                      {u'*' + project.HTMLExt, QStringLiteral("*.html"), QStringLiteral("*.css")});
}

INSTANTIATE_TEST_SUITE_P(Pages, PageGolden, ::testing::ValuesIn(GoldenCases(kCasesDir)), GoldenTestName);

} // namespace
