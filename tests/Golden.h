#pragma once

// Golden files. A case is a folder holding its input and the folder
// expected/ with every file the case writes, byte for byte. Run the tests
// with LUMAFOLD_UPDATE_GOLDEN=1 to rewrite expected/ from what was written,
// then review the difference before committing it.

#include "QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline QByteArray GoldenRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The case folders under root, sorted.
inline std::vector<std::string> GoldenCases(const QString &root)
{
    std::vector<std::string> names;
    for (const QString &d : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(d.toStdString());
    return names;
}

// A test name for a case folder: letters and digits, the rest "_".
inline std::string GoldenTestName(const ::testing::TestParamInfo<std::string> &param)
{
    std::string name = param.param;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// The first line where two files differ, for a readable failure.
inline std::string GoldenDifference(const QByteArray &expected, const QByteArray &actual)
{
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        if (e.value(i) != a.value(i))
            return "line " + std::to_string(i + 1) + "\n  expected: " + e.value(i).toStdString() +
                   "\n  actual:   " + a.value(i).toStdString();
    }
    return "same lines, different bytes";
}

// Compares the files of writtenDir that match nameFilters with the case's
// expected/ folder: the same names, the same bytes.
inline void ExpectGoldenFiles(const QString &caseDir, const QString &writtenDir, const QStringList &nameFilters)
{
    const QStringList written = QDir(writtenDir).entryList(nameFilters, QDir::Files, QDir::Name);
    const QString expectedDir = caseDir + QStringLiteral("/expected");
    if (qEnvironmentVariableIntValue("LUMAFOLD_UPDATE_GOLDEN") == 1) {
        QDir(expectedDir).removeRecursively();
        QDir().mkpath(expectedDir);
        for (const QString &name : written)
            ASSERT_TRUE(QFile::copy(writtenDir + u'/' + name, expectedDir + u'/' + name)) << name.toStdString();
        return;
    }
    const QStringList expected = QDir(expectedDir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, expected);
    for (const QString &name : expected) {
        const QByteArray want = GoldenRead(expectedDir + u'/' + name);
        const QByteArray got = GoldenRead(writtenDir + u'/' + name);
        EXPECT_TRUE(got == want) << name.toStdString() << ": " << GoldenDifference(want, got);
    }
}

// Compares one output held in memory with the case's expected/name.
inline void ExpectGoldenBytes(const QString &caseDir, const QString &name, const QByteArray &actual)
{
    const QString path = caseDir + QStringLiteral("/expected/") + name;
    if (qEnvironmentVariableIntValue("LUMAFOLD_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(caseDir + QStringLiteral("/expected"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual);
        return;
    }
    const QByteArray want = GoldenRead(path);
    EXPECT_TRUE(actual == want) << name.toStdString() << ": " << GoldenDifference(want, actual);
}
