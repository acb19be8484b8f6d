#pragma once

#include "ScriptedDialogs.h"
#include "app/files/FilesPage.h"
#include "app/window/MainWindow.h"
#include "controls/PictureButton.h"
#include "project/DataDir.h"
#include "project/ProjectDocument.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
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

    // The window's parts, found as a screen reader finds them: by their
    // names.
    QAction *Action(const char *name) const { return Find<QAction>(name); }
    QMenu *Menu(const char *name) const { return Find<QMenu>(name); }
    QStackedWidget *Pages() const { return Find<QStackedWidget>("PageControl"); }
    QTabWidget *Tabs(const char *name) const { return Find<QTabWidget>(name); }
    TFilesPage *FilesPage() const { return Find<TFilesPage>("FilesTabSheet"); }
    // The navigation bar's button and the action of a page: both carry the
    // page's tag.
    TPictureButton *NavButton(int tag) const
    {
        for (auto *button : Find("NavBar")->findChildren<TPictureButton *>()) {
            if (button->property("tag").toInt() == tag)
                return button;
        }
        return nullptr;
    }
    QAction *PageAction(int tag) const
    {
        for (QAction *action : Menu("Design1")->actions()) {
            if (action->property("tag").toInt() == tag)
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<TMainForm> Window;
    TScriptedDialogs *Dialogs = nullptr;

private:
    QTemporaryDir fDir;
};
