// Help, the manual page and the shell completions, all made from the
// command and settings tables.
#include "cli/CliCommands.h"
#include "cli/RunProgram.h"
#include "project/ProjectSettings.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString DocsFile(const char *name)
{
    return QStringLiteral(LUMAFOLD_DOCS_DIR) + u'/' + S(name);
}

TEST(CliHelp, EachCommandHasItsOwnHelpBothWays)
{
    QTemporaryDir dir;
    for (const TCliCommand &c : CliCommands()) {
        SCOPED_TRACE(c.Name);
        const TRun asked = RunProgram(dir.path(), {S("help"), c.NameText()});
        const TRun option = RunProgram(dir.path(), {c.NameText(), S("--help")});
        EXPECT_EQ(asked.Status, 0);
        EXPECT_EQ(option.Status, 0);
        EXPECT_EQ(asked.Out, option.Out);
        EXPECT_TRUE(asked.Out.startsWith(S("Usage: lumafold ") + c.NameText())) << asked.Out.toStdString();
        // Every option of the table is in the command's usage line and its
        // help, so the three cannot tell different stories.
        for (const TCliOption &o : c.Options) {
            EXPECT_TRUE(QLatin1String(c.Usage).contains(QLatin1String(o.Name))) << o.Name;
            EXPECT_TRUE(asked.Out.contains(S("  ") + QLatin1String(o.Name))) << o.Name;
        }
    }
    const TRun unknown = RunProgram(dir.path(), {S("help"), S("frobnicate")});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_TRUE(unknown.Err.contains(S("help: unknown command 'frobnicate'")));
}

TEST(CliDocs, TheManualPageDescribesEveryCommandOptionAndSetting)
{
    const QString page = ReadText(DocsFile("lumafold.1"));
    ASSERT_FALSE(page.isEmpty()) << "no manual page at " << DocsFile("lumafold.1").toStdString();
    EXPECT_TRUE(page.startsWith(S(".\\\" "))) << page.left(80).toStdString();
    EXPECT_TRUE(page.contains(S("\n.TH LUMAFOLD 1 ")));
    for (const TCliCommand &c : CliCommands()) {
        EXPECT_TRUE(page.contains(S(".TP\n\\fB") + c.NameText() + S("\\fR"))) << c.Name;
        for (const TCliOption &o : c.Options) {
            QString name = QLatin1String(o.Name);
            EXPECT_TRUE(page.contains(S("\\fB") + name.replace(u'-', S("\\-")) + S("\\fR"))) << o.Name;
        }
    }
    // Every setting with its meaning, its range or values, and its default.
    const qsizetype settings = page.indexOf(S("\n.SH SETTINGS\n"));
    ASSERT_GE(settings, 0);
    auto roff = [](QString text) { return text.replace(u'-', S("\\-")); };
    for (const TSetting &s : ProjectSettings()) {
        const qsizetype at = page.indexOf(S(".TP\n.B ") + s.NameText() + u'\n', settings);
        ASSERT_GE(at, 0) << s.Name;
        // Without the break points long values carry.
        const QString entry = page.mid(at).section(u'\n', 2, 2).remove(S("\\:"));
        EXPECT_TRUE(entry.startsWith(roff(QString::fromUtf8(s.Meaning)))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(S(" Default: "))) << entry.toStdString();
        if (s.IsEnumerated()) {
            EXPECT_TRUE(entry.contains(S(" Values: 0 ") + roff(s.Values().first()))) << entry.toStdString();
        } else if (s.Kind == TSettingKind::Integer && s.HasRange()) {
            EXPECT_TRUE(entry.contains(roff(S(" Range: %1..%2").arg(s.Min).arg(s.Max))))
                << entry.toStdString();
        }
    }
    // The compressed copy the package installs is the same page.
    QProcess gunzip;
    gunzip.start(S("gzip"), {S("-dc"), DocsFile("lumafold.1.gz")});
    ASSERT_TRUE(gunzip.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(gunzip.readAllStandardOutput()), page);

    // man reads it without a complaint, where man is installed.
    const QString man = QStandardPaths::findExecutable(S("man"));
    if (man.isEmpty())
        return;
    QProcess render;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("MANWIDTH"), S("80"));
    render.setProcessEnvironment(env);
    render.start(man, {S("--warnings"), S("-l"), DocsFile("lumafold.1")});
    ASSERT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(render.readAllStandardError()), QString());
    EXPECT_TRUE(QString::fromUtf8(render.readAllStandardOutput()).contains(S("ImageResizeMethod")));
}

// The candidates bash's completion offers for a command line typed up to
// its end, one a line; and what bash said on its error stream.
struct TCompletion
{
    QString Candidates;
    QString Errors;
};

TCompletion BashCompletes(const QString &line, const QString &dir)
{
    // COMP_WORDS as bash splits the line: at blanks, and "=" a word of its
    // own.
    QStringList words;
    for (const QString &blank : line.split(u' ')) {
        const QStringList parts = blank.split(u'=');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                words << S("=");
            if (!parts.at(i).isEmpty() || i == parts.size() - 1)
                words << parts.at(i);
        }
    }
    QString script = S("source \"$1\" || exit 9\nCOMP_WORDS=(");
    for (const QString &w : words)
        script += u'\'' + w + S("' ");
    script += S(")\nCOMP_CWORD=%1\nCOMP_LINE='%2'\nCOMP_POINT=%3\n_lumafold\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n")
                  .arg(words.size() - 1)
                  .arg(line)
                  .arg(line.size());
    QProcess bash;
    bash.setWorkingDirectory(dir);
    bash.start(S("bash"), {S("--norc"), S("--noprofile"), S("-c"), script, S("bash"), DocsFile("lumafold.bash")});
    bash.waitForFinished(30000);
    TCompletion result;
    result.Candidates = QString::fromUtf8(bash.readAllStandardOutput());
    result.Errors = QString::fromUtf8(bash.readAllStandardError());
    if (bash.exitCode() != 0)
        result.Errors += S("exit status %1").arg(bash.exitCode());
    return result;
}

TEST(CliDocs, BashCompletesCommandsSettingsValuesAndFiles)
{
    QTemporaryDir dir;
    QFile(dir.filePath(S("p.lfp"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(S("photo.jpg"))).open(QIODevice::WriteOnly);

    // Loading the script alone says nothing.
    QProcess load;
    load.start(S("bash"), {S("--norc"), S("-c"), S("source \"$1\" && complete -p lumafold"), S("bash"),
                           DocsFile("lumafold.bash")});
    ASSERT_TRUE(load.waitForFinished(30000));
    EXPECT_EQ(load.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(load.readAllStandardError()), QString());
    EXPECT_EQ(QString::fromUtf8(load.readAllStandardOutput()), S("complete -F _lumafold lumafold\n"));

    const struct
    {
        const char *Line;
        const char *Candidates;
    } cases[] = {
        {"lumafold set p.lfp ImageRes", "ImageResizeMethod=\n"},
        {"lumafold set p.lfp ImageResizeMethod=Lan", "Lanczos3\n"},
        {"lumafold set p.lfp ThumbDescription=Short", "Short\\ description\n"},
        {"lumafold set p.lfp ShowWhenReady=t", "true\n"},
        {"lumafold get p.lfp --json ThumbWid", "ThumbWidth\n"},
        {"lumafold ro", "rotate\n"},
        {"lumafold build p.lfp --existing s", "skip\n"},
        {"lumafold build p.lfp --q", "--quiet\n"},
        {"lumafold rotate p.lfp 2 1", "180\n"},
        {"lumafold frame p.lfp 3 m", "middle\n"},
        {"lumafold files p", "p.lfp\n"},
        {"lumafold add p.lfp pho", "photo.jpg\n"},
        {"lumafold help tem", "template\ntemplates\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const TCompletion got = BashCompletes(S(c.Line), dir.path());
        EXPECT_EQ(got.Errors, QString());
        EXPECT_EQ(got.Candidates, S(c.Candidates));
    }
}

TEST(CliDocs, ZshAndFishScriptsParse)
{
    for (const char *shell : {"zsh", "fish"}) {
        const QString program = QStandardPaths::findExecutable(S(shell));
        if (program.isEmpty())
            continue;
        SCOPED_TRACE(shell);
        QProcess check;
        check.start(program, {S("-n"), DocsFile(shell == std::string("zsh") ? "_lumafold" : "lumafold.fish")});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(ReadText(DocsFile("_lumafold")).startsWith(S("#compdef lumafold\n")));
    EXPECT_TRUE(ReadText(DocsFile("lumafold.fish")).contains(S("complete -c lumafold -n __fish_use_subcommand -a rotate")));
}

} // namespace
