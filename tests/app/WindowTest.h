#pragma once

#include "ScriptedDialogs.h"
#include "app/window/MainWindow.h"
#include "project/DataDir.h"
#include "project/ProjectDocument.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A fresh main window over scripted dialogs, started and shown, with a
// folder for the test's files and no per-user settings left from another
// test.
class TWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QSettings().clear();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        SetDataDir(QString());
        MakeWindow();
    }

    void TearDown() override
    {
        // Closing asks nothing more of the script than the test arranged.
        if (Window) {
            Window->Document().SetModified(false);
            Window.reset();
        }
        SetDataDir(QString());
    }

    void MakeWindow()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        Window = std::make_unique<TMainForm>(std::move(dialogs));
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Window->Start();
    }

    // A path inside the test's folder.
    QString Path(const QString &name) const { return QDir(fDir.path()).filePath(name); }

    template<typename T = QWidget> T *Find(const char *name) const
    {
        return Window->findChild<T *>(QLatin1String(name));
    }

    TProjectDocument &Document() const { return Window->Document(); }

    std::unique_ptr<TMainForm> Window;
    TScriptedDialogs *Dialogs = nullptr;

private:
    QTemporaryDir fDir;
};
