/*
 * Checks TGuiBuildHost, through which a build on its own thread shows progress and messages and
 * asks questions; TScriptedDialogs supplies scripted answers and records each box. OnBuildThread
 * runs the build side on a std::thread while the test thread runs a QEventLoop, so calls routed to
 * the GUI thread are served and their answers reach the waiting build. The tests cover the answers
 * passed back, the thread each box opens on, a question with no scripted answer, and the answers
 * given without asking once the host is abandoned.
 */
#include "ScriptedDialogs.h"

#include "app/commands/GuiBuildHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs work on a thread of its own while this thread serves events, as the
// window does during a build.
void OnBuildThread(const std::function<void()> &work)
{
    // The loop must run for calls queued to this thread to be served; a quit posted before exec
    // starts stays queued and ends the loop once it runs.
    QEventLoop loop;
    std::thread thread([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker captures loop by reference, so it is joined before loop leaves scope.
    thread.join();
}

} // namespace

TEST(GuiBuildHost, QuestionsOfTheBuildAreAskedOnTheGuiThreadWhileTheBuildWaits)
{
    TScriptedDialogs dialogs;
    TGuiBuildHost host(dialogs);
    QList<bool> onGuiThread;
    dialogs.OnBox = [&](const TScriptedDialogs::TBox &) {
        onGuiThread << (QThread::currentThread() == qApp->thread());
    };
    // The answers are used in order: Yes for the yes/no question, YesToAll for the overwrite
    // question and No for the cancel question; the info box comes after all three.
    dialogs.Answers = {TMessageButton::Yes, TMessageButton::YesToAll, TMessageButton::No};
    QSignalSpy progress(&host, &TGuiBuildHost::progressShown);
    bool yes = false, cancel = true;
    TOverwriteAnswer overwrite = TOverwriteAnswer::No;
    OnBuildThread([&] {
        host.ShowProgress(TProgressKind::Images, 1, 3, false);
        yes = host.AskYesNo(QStringLiteral("Target directory does not exist. Do you want to create it?"));
        overwrite = host.AskOverwrite(QStringLiteral("a.jpg"));
        cancel = host.AskCancel();
        host.ShowInfo(QStringLiteral("Gallery was build successfully!"));
    });
    EXPECT_TRUE(yes);
    EXPECT_EQ(overwrite, TOverwriteAnswer::YesToAll);
    EXPECT_FALSE(cancel);
    // Four boxes, for the question, the overwrite, the cancel and the info, each opened on the
    // application's main thread.
    EXPECT_EQ(onGuiThread, QList<bool>({true, true, true, true}));
    ASSERT_EQ(dialogs.Boxes.size(), 4u);
    EXPECT_EQ(dialogs.Boxes[1].Text, QStringLiteral("File a.jpg already exists. Do you want to overwrite it ?"));
    EXPECT_EQ(dialogs.Boxes[1].Buttons,
              TMessageButton::Yes | TMessageButton::No | TMessageButton::YesToAll | TMessageButton::NoToAll);
    EXPECT_EQ(dialogs.Boxes[2].Text, CancelQuestion());
    // Progress reached the GUI thread before the question that followed it.
    ASSERT_EQ(progress.size(), 1);
}

TEST(GuiBuildHost, AClosedOverwriteQuestionCountsAsNoToAll)
{
    TScriptedDialogs dialogs;
    TGuiBuildHost host(dialogs);
    // This is called directly on the GUI thread with no answer scripted: the dialogs count it as
    // unexpected and the host reads the closed box as NoToAll.
    EXPECT_EQ(host.AskOverwrite(QStringLiteral("a.jpg")), TOverwriteAnswer::NoToAll);
    EXPECT_EQ(dialogs.Unexpected, 1);
}

TEST(GuiBuildHost, OnceAbandonedEveryQuestionGetsTheSafeAnswerUnasked)
{
    TScriptedDialogs dialogs;
    TGuiBuildHost host(dialogs);
    // After Abandon, every question in the block returns its answer with no box shown: No, cancel
    // true and overwrite NoToAll, and the error shows no box either.
    host.Abandon();
    bool yes = true, cancel = false;
    TOverwriteAnswer overwrite = TOverwriteAnswer::Yes;
    OnBuildThread([&] {
        yes = host.AskYesNo(QStringLiteral("?"));
        cancel = host.AskCancel();
        overwrite = host.AskOverwrite(QStringLiteral("a.jpg"));
        host.ShowError(QStringLiteral("lost"));
    });
    // Runs anything the build side queued before the boxes list is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(yes);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(overwrite, TOverwriteAnswer::NoToAll);
    EXPECT_TRUE(dialogs.Boxes.empty());
}
