// Runs every fuzz check over its seed corpus (tests/fuzz/corpus/<target>)
// and over the inputs the fuzzers once found faults with
// (tests/data/fuzz/<target>), so that none of those comes back.
#include "FuzzChecks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Lists every regular file, hidden ones included, sorted by name and given as full paths; a folder
// that does not exist yields an empty list.
QStringList InputsOf(const QString &folder)
{
    QStringList paths;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        paths << folder + u'/' + name;
    return paths;
}

class FuzzCases : public ::testing::TestWithParam<int>
{
};

TEST_P(FuzzCases, ChecksHoldOnSeedsAndFindings)
{
    int count = 0;
    // GetParam is an index into the static table that FuzzTargets returns.
    const TFuzzTarget &target = FuzzTargets(count)[GetParam()];
    const QString name = QLatin1String(target.Name);
    const QStringList inputs = InputsOf(QStringLiteral(LUMAFOLD_SOURCE_DIR "/tests/fuzz/corpus/") + name) +
                               InputsOf(QStringLiteral(LUMAFOLD_TEST_DATA "/fuzz/") + name);
    // A target must have at least one input across its two folders.
    EXPECT_FALSE(inputs.isEmpty()) << "no seeds for " << target.Name;
    for (const QString &path : inputs) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        try {
            target.Check(file.readAll());
        } catch (const TFuzzFinding &finding) {
            // A TFuzzFinding becomes a failure that names the file, and the loop goes on to the
            // next input. Any other exception ends the test.
            ADD_FAILURE() << path.toStdString() << ": " << finding.what();
        }
    }
}

// The table's name becomes the suffix of each instantiated test's name.
std::string TargetName(const ::testing::TestParamInfo<int> &info)
{
    int count = 0;
    return FuzzTargets(count)[info.param].Name;
}

int TargetCount()
{
    int count = 0;
    FuzzTargets(count);
    return count;
}

// Range excludes its end, so this makes one test per table entry, 0 to count - 1.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCases, ::testing::Range(0, TargetCount()), TargetName);

} // namespace
