/*
 * Shared helpers for the project tests: they read and write whole files, take a snapshot of every
 * stored setting of a project by field name, and build a colour template that carries only a name.
 */
#pragma once

#include "QtPrinters.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so it looks the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // The ASSERT macros return only from this void helper, so a caller that goes on must check
    // HasFatalFailure itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// Every stored setting in its stored form, by field name.
inline std::map<std::string, QString> StoredSettings(const TProject &p)
{
    std::map<std::string, QString> values;
    for (const TSetting &s : ProjectSettings())
        values[s.Name] = s.Get(p);
    return values;
}

inline TColorTemplate Named(const QString &name)
{
    TColorTemplate t;
    t.Name = name;
    return t;
}
