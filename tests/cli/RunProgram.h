#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The outcome of one run of the real program.
struct TRun
{
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the real program (or another) in dir.
inline TRun RunProgram(const QString &dir, const QStringList &args,
                       const QString &program = QStringLiteral(LUMAFOLD_EXE))
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(program, args);
    TRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Status = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
