// Text from a project that reaches a terminal cannot steer it: control
// characters are written visibly there, and only there.
#include "cli/CliSupport.h"

#include <QString>

#include <cstdio>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One input string and the exact text the console should show for it on a terminal.
struct TCase
{
    QString Text;
    QString Shown;
};

// Covers sequences led by ESC, BEL, a carriage return, the C1 byte 0x9B and DEL, each shown as a
// \x escape; the last case keeps newline, tab and a non-ASCII letter as they are.
const TCase kCases[] = {
    {QStringLiteral("a\x1b[31mred"), QStringLiteral("a\\x1b[31mred")},
    {QStringLiteral("\x1b]0;title\x07"), QStringLiteral("\\x1b]0;title\\x07")},
    {QStringLiteral("back\rover"), QStringLiteral("back\\x0dover")},
    {QString(QChar(0x9B)) + QStringLiteral("2J\x7f"), QStringLiteral("\\x9b2J\\x7f")},
    {QStringLiteral("two\nlines\tand a tab, caf\u00e9"), QStringLiteral("two\nlines\tand a tab, caf\u00e9")},
};

TEST(TerminalTextTest, ControlCharactersAreWrittenVisibly)
{
    for (const TCase &c : kCases)
        EXPECT_EQ(TerminalText(c.Text), c.Shown) << c.Text.toStdString();
}

TEST(TerminalTextTest, TheConsoleEscapesOnATerminalOnly)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // Raw mode turns off output processing on the pseudo-terminal, so a newline reaches the master
    // side as written, not as CR LF.
    termios raw = {};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
    std::FILE *terminal = fdopen(slave, "w");
    ASSERT_NE(terminal, nullptr);
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    for (const TCase &c : kCases) {
        SCOPED_TRACE(c.Text.toStdString());
        TConsole(terminal, terminal).Print(c.Text);
        const QByteArray expected = c.Shown.toUtf8();
        QByteArray got(expected.size(), '\0');
        qsizetype read = 0;
        // Reads exactly as many bytes as expected, looping because one read may return only part
        // of them.
        while (read < got.size()) {
            const ssize_t n = ::read(master, got.data() + read, size_t(got.size() - read));
            ASSERT_GT(n, 0);
            read += n;
        }
        EXPECT_EQ(got, expected);

        // Into a file or a pipe the text goes as it is.
        std::rewind(file);
        TConsole(file, file).Print(c.Text);
        std::rewind(file);
        char buffer[256] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
        // The file is rewound before each case and written over from the start, so only the first
        // bytes, as many as the case's text has, are compared; an earlier, longer case may have
        // left bytes after them.
        EXPECT_EQ(QByteArray(buffer, qsizetype(n)).left(c.Text.toUtf8().size()), c.Text.toUtf8());
    }
    std::fclose(file);
    std::fclose(terminal);
    ::close(master);
}

} // namespace
