/*
 * Runs the built program as a child process with every display variable removed, then checks its
 * exit status and output. Command-line commands work without a display, and an unknown command
 * exits with 2. Asking for the window exits with 1 and a message that points to the help.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    // The status stays -1 when the program runs longer than a minute or does not exit normally, so
    // any status check then fails.
    int Status = -1;
    QString Out, Err;
};

// Runs the real program where no display exists.
TRun RunWithoutDisplay(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these three variables leaves Qt with no X11 or Wayland display and no forced
    // platform plugin.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(LUMAFOLD_EXE), args);
    TRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Status = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(Program, TheCommandLineNeedsNoDisplay)
{
    TRun version = RunWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.trimmed(), QStringLiteral("Lumafold 1.0.0.0"));

    // A command name alone is the command, not a project to open.
    TRun settings = RunWithoutDisplay({QStringLiteral("settings")});
    EXPECT_EQ(settings.Status, 0);
    EXPECT_TRUE(settings.Out.contains(QStringLiteral("ImageWidth")));

    TRun typo = RunWithoutDisplay({QStringLiteral("bulid")});
    EXPECT_EQ(typo.Status, 2);
    EXPECT_TRUE(typo.Err.contains(QStringLiteral("unknown command 'bulid'"))) << typo.Err.toStdString();
}

TEST(Program, TheWindowWithoutADisplayIsExplained)
{
    QTemporaryDir dir;
    // Both with no arguments and with a project path to open, the program is asked for its window.
    for (const QStringList &args : {QStringList{}, QStringList{dir.filePath(QStringLiteral("album.lfp"))}}) {
        TRun run = RunWithoutDisplay(args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("no display"))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("lumafold --help")));
    }
}
