// Golden-file cases of the generated pages. Each folder under
// tests/data/pages/ holds case.txt (the project) and expected/ (main.css and
// every thumbnail page, byte for byte). Run with LUMAFOLD_UPDATE_GOLDEN=1 to
// rewrite expected/ from the current output, then review the diff.
//
// case.txt lines:
//   Name=value       a project setting in its stored form ("\n" = line break)
//   BottomTitle=text the bottom title in clear (stored scrambled)
//   File=path|description|thumbWidth|thumbHeight
#include "QtPrinters.h"
#include "html/GalleryOutputs.h"
#include "html/PageHead.h"
#include "html/ThumbPages.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kCasesDir = QStringLiteral(LUMAFOLD_TEST_DATA "/pages");

QString Unescape(const QString &value)
{
    QString s = value;
    s.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return s;
}

void LoadCase(const QString &path, TProject &project, TGalleryOutputs &outputs)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        ASSERT_GT(eq, 0) << line.toStdString();
        const QString name = line.left(eq);
        const QString value = Unescape(line.mid(eq + 1));
        if (name == QLatin1String("File")) {
            const QStringList parts = value.split(u'|');
            ASSERT_EQ(parts.size(), 4) << line.toStdString();
            TFileInfo info(parts[0]);
            info.Description = parts[1];
            project.FilesList.push_back(info);
            outputs.ThumbWidths << parts[2];
            outputs.ThumbHeights << parts[3];
        } else if (name == QLatin1String("BottomTitle")) {
            project.BottomTitle = EncBottomTitle(value);
        } else {
            const TSetting *setting = FindSetting(name);
            ASSERT_NE(setting, nullptr) << "unknown setting " << name.toStdString();
            setting->Set(project, value);
        }
    }
}

QStringList CaseNames()
{
    return QDir(kCasesDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageGolden : public ::testing::TestWithParam<QString>
{
};

TEST_P(PageGolden, MatchesExpectedFiles)
{
    const QString caseDir = kCasesDir + u'/' + GetParam();
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());

    TProject project;
    project.TargetDir = target.path() + u'/';
    TGalleryOutputs outputs;
    LoadCase(caseDir + QStringLiteral("/case.txt"), project, outputs);
    if (HasFatalFailure())
        return;
    project.SetTableAlignment(project.TableAlignment());
    project.GetOutputFileNames();

    WriteStyleSheet(project, nullptr);
    ASSERT_TRUE(BuildThumbPages(project, outputs, nullptr));

    // Only pages and the style sheet are ours to compare; navigation
    // pictures and copies are checked where they are made.
    const QStringList pageFilters{QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.css")};
    const QStringList written = QDir(target.path()).entryList(pageFilters, QDir::Files, QDir::Name);
    const QString expectedDir = caseDir + QStringLiteral("/expected");

    if (qEnvironmentVariableIntValue("LUMAFOLD_UPDATE_GOLDEN") == 1) {
        QDir(expectedDir).removeRecursively();
        QDir().mkpath(expectedDir);
        for (const QString &name : written)
            ASSERT_TRUE(QFile::copy(target.path() + u'/' + name, expectedDir + u'/' + name));
        GTEST_SKIP() << "expected files rewritten";
    }

    const QStringList expected = QDir(expectedDir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, expected);
    for (const QString &name : expected) {
        const QByteArray want = ReadAll(expectedDir + u'/' + name);
        const QByteArray got = ReadAll(target.path() + u'/' + name);
        EXPECT_TRUE(got == want) << name.toStdString() << " differs; got:\n" << got.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageGolden, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<QString> &param) {
                             QString name = param.param;
                             name.replace(u'-', u'_');
                             return name.toStdString();
                         });

} // namespace
