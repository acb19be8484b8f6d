// Golden-file cases for the image pages and the slideshow page. Each folder
// under tests/data/imagepages holds input.txt and the pages the build must
// write, byte for byte. LUMAFOLD_UPDATE_GOLDEN=1 rewrites the expected pages
// from the current output (review the diff before committing it).
//
// input.txt, one item per line ("#" starts a comment line):
//   NAME=VALUE            a project setting in its stored form
//   file=PATH|W|H         a file-list entry and its output image size
//   desc=TEXT             short description of the last entry
//   rtf=TEXT              long description (RTF) of the last entry, as is
// Other values may hold \n, \r, \t and \\.

#include "html/GalleryOutputs.h"
#include "html/ImagePages.h"
#include "html/OutputNames.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString GoldenRoot()
{
    return QStringLiteral(LUMAFOLD_TEST_DATA "/imagepages");
}

bool UpdateGolden()
{
    return qEnvironmentVariable("LUMAFOLD_UPDATE_GOLDEN") == QLatin1String("1");
}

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

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Fills the project and the stage outputs from input.txt; returns an error
// text, or an empty one.
QString LoadCase(const QString &inputPath, TProject &project, TGalleryOutputs &outputs)
{
    const QStringList lines = QString::fromUtf8(ReadAll(inputPath)).split(u'\n');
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
        const QString value = key == QLatin1String("rtf") ? raw : Unescape(raw);
        if (key == QLatin1String("file")) {
            const QStringList parts = value.split(u'|');
            if (parts.size() != 3)
                return QStringLiteral("bad file line: ") + line;
            project.FilesList.emplace_back(parts.at(0));
            outputs.ImageWidths << parts.at(1);
            outputs.ImageHeights << parts.at(2);
        } else if (key == QLatin1String("desc") || key == QLatin1String("rtf")) {
            if (project.FilesList.empty())
                return QStringLiteral("description before any file: ") + line;
            (key == QLatin1String("desc") ? project.FilesList.back().Description
                                          : project.FilesList.back().RTFDescription) = value;
        } else if (const TSetting *setting = FindSetting(key)) {
            setting->Set(project, value);
        } else {
            return QStringLiteral("unknown setting: ") + key;
        }
    }
    return {};
}

// The first line where two pages differ, for a readable failure.
std::string FirstDifference(const QByteArray &expected, const QByteArray &actual)
{
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QByteArray el = e.value(i), al = a.value(i);
        if (el != al)
            return "line " + std::to_string(i + 1) + "\n  expected: " + el.toStdString() +
                   "\n  actual:   " + al.toStdString();
    }
    return "same lines, different bytes";
}

std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    const QStringList dirs = QDir(GoldenRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &d : dirs)
        names.push_back(d.toStdString());
    return names;
}

class ImagePagesGolden : public testing::TestWithParam<std::string>
{
};

} // namespace

TEST_P(ImagePagesGolden, WritesExpectedPages)
{
    const QString caseDir = GoldenRoot() + u'/' + QString::fromStdString(GetParam());
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());

    TProject project;
    TGalleryOutputs outputs;
    const QString error = LoadCase(caseDir + QStringLiteral("/input.txt"), project, outputs);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    project.TargetDir = target.path() + u'/';
    project.GetOutputFileNames();
    outputs.ImagesDir = ImagesDir(project);

    BuildImagePages(project, outputs, nullptr);

    // Pages only: the navigation pictures are checked where they are made.
    const QStringList written = QDir(target.path()).entryList({u'*' + project.HTMLExt}, QDir::Files, QDir::Name);
    QDir expectedDir(caseDir);
    QStringList expected = expectedDir.entryList(QDir::Files, QDir::Name);
    expected.removeAll(QStringLiteral("input.txt"));

    if (UpdateGolden()) {
        for (const QString &name : expected)
            expectedDir.remove(name);
        for (const QString &name : written)
            ASSERT_TRUE(QFile::copy(target.filePath(name), expectedDir.filePath(name))) << name.toStdString();
        return;
    }

    EXPECT_EQ(written, expected);
    for (const QString &name : written) {
        const QByteArray want = ReadAll(expectedDir.filePath(name));
        const QByteArray got = ReadAll(target.filePath(name));
        EXPECT_TRUE(want == got) << name.toStdString() << ": " << FirstDifference(want, got);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImagePagesGolden, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string> &param) {
                             std::string name = param.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
