/*
 * Tests the HTML and file helpers: escaping text for pages, entity encoding, web-safe file names,
 * percent-encoding names and folder paths for links, server addresses, file sizes past 4 GB and
 * CopyFileOver. Text cases are tables of UTF-8 input and expected output, each run through one
 * call. File cases work in a temporary folder, using small helpers that write and read whole
 * files.
 */
#include "html/Utils.h"
#include "project/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct TextCase
{
    const char *input;
    const char *expected;
};

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure, as does a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Utils, HtmlEscape)
{
    const TextCase cases[] = {
        {"", ""},
        {"a < b & c > \"d\"", "a &lt; b &amp; c &gt; &quot;d&quot;"},
        {"&amp;", "&amp;amp;"},
        {"it's Äpfel", "it's Äpfel"},
        {"a\r\nb", "a<br>b"},
        {"a\r\n\r\nb", "a<br><br><br>b"}, // the LF CR in the middle goes first
        {"a\n\rb", "a<br>b"},
        {"a\nb\rc", "a<br>b<br>c"},
    };
    // In the double break, once the middle LF CR has been replaced, the CR before it and the LF
    // after it each give one more break, three in all. A lone CR or LF is a break too.
    for (const TextCase &c : cases)
        EXPECT_EQ(HtmlEscape(U(c.input)), U(c.expected)) << c.input;
}

TEST(Utils, EncodeEntities)
{
    const TextCase cases[] = {
        {"", ""},
        {"\"&<>'", "&quot;&amp;&lt;&gt;'"},
        {"&amp;", "&amp;amp;"},
        {"line\r\nbreak", "line\r\nbreak"},
    };
    // Unlike HtmlEscape, this keeps the apostrophe and line breaks, and an existing entity is
    // escaped a second time.
    for (const TextCase &c : cases)
        EXPECT_EQ(EncodeEntities(U(c.input)), U(c.expected)) << c.input;
}

TEST(Utils, WebSafeName)
{
    const TextCase cases[] = {
        {"Summer Trip.JPG", "summer_trip.jpg"},
        {"x.y.z", "x_y.z"},
        {"Ä.png", "_.png"},
        {"a`b_c.txt", "a`b_c.txt"},
        {"no extension", "no_extension"},
        {"[x]{y}~.gif", "_x__y__.gif"}, // "{" and "~" lie above "z"
        {"", ""},
    };
    // Names are lowercased, only the last dot is kept, and the other listed characters become
    // underscores; a backquote and an underscore survive unchanged.
    for (const TextCase &c : cases)
        EXPECT_EQ(WebSafeName(U(c.input)), U(c.expected)) << c.input;
}

TEST(Utils, UrlEncodeName)
{
    // UTF-8 escapes: what servers and browsers decode.
    const TextCase cases[] = {
        {"my photo.jpg", "my%20photo.jpg"},          {"a/b", "a%2Fb"},    {"price€.jpg", "price%E2%82%AC.jpg"},
        {"Über-file_1.PNG", "%C3%9Cber-file_1.PNG"}, {"tab\t", "tab%09"}, {"😀", "%F0%9F%98%80"},
    };
    // In these cases every byte except letters, digits, hyphen, underscore and dot is
    // percent-encoded from UTF-8, the slash included.
    for (const TextCase &c : cases)
        EXPECT_EQ(UrlEncodeName(U(c.input)), U(c.expected)) << c.input;
}

TEST(Utils, UrlPathName)
{
    // Plain ASCII stays byte for byte (the page escapes "&" and quotes for
    // its attribute); what a link cannot carry, or would read otherwise,
    // becomes UTF-8 escapes.
    const TextCase cases[] = {
        {"Tom & Jerry's (2).jpg", "Tom%20&%20Jerry's%20(2).jpg"},
        {"plain-name_1.jpg", "plain-name_1.jpg"},
        {"Łódź 2024.jpg", "%C5%81%C3%B3d%C5%BA%202024.jpg"},
        {"a#1.jpg", "a%231.jpg"},
        {"100%.jpg", "100%25.jpg"},
        {"what?.jpg", "what%3F.jpg"},
        {"a:b.html", "a%3Ab.html"},
        {"we\\ird.jpg", "we%5Cird.jpg"},
        {"tab\tcr\rlf\n\x01.jpg", "tab%09cr%0Dlf%0A%01.jpg"},
        {"日本.jpg", "%E6%97%A5%E6%9C%AC.jpg"},
        {"😀.jpg", "%F0%9F%98%80.jpg"},
        {"Mum's \"best\" cake.jpg", "Mum's%20%22best%22%20cake.jpg"},
        {"<a>`{b}`.jpg", "%3Ca%3E%60%7Bb%7D%60.jpg"},
    };
    // Ampersand, apostrophe and parentheses stay as they are. Space, hash, percent, question mark,
    // colon, backslash, control characters, double quote, angle brackets, backquote, braces and
    // all non-ASCII text are escaped from UTF-8.
    for (const TextCase &c : cases)
        EXPECT_EQ(UrlPathName(U(c.input)), U(c.expected)) << c.input;
    // Backslashes become slashes and each segment is encoded, while the separators are kept.
    EXPECT_EQ(UrlFolderPath(U("img\\Łódź #2/")), U("img/%C5%81%C3%B3d%C5%BA%20%232/"));
}

TEST(Utils, PathsAndServerUrl)
{
    // Only swaps backslashes for slashes; nothing is encoded.
    EXPECT_EQ(ToUrlPath(QStringLiteral("img\\sub\\a.jpg")), QStringLiteral("img/sub/a.jpg"));

    const TextCase cases[] = {
        {"", "http://"},
        {"myserver/pics", "http://myserver/pics/"},
        {"https://example.com/", "https://example.com/"},
        {"ftp://host/dir", "ftp://host/dir/"},
        {"see http://x", "see http://x/"}, // a scheme anywhere counts
        {"HTTP://x", "http://HTTP://x/"},  // case-sensitive
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ServerUrl(U(c.input)), U(c.expected)) << c.input;
}

TEST(Utils, FileSizeOf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing path and a folder both give zero.
    EXPECT_EQ(FileSizeOf(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(FileSizeOf(dir.path()), 0);

    const QString small = dir.filePath(QStringLiteral("small.bin"));
    ASSERT_TRUE(WriteFile(small, QByteArray(1234, 'x')));
    EXPECT_EQ(FileSizeOf(small), 1234);

    // Movies pass 4 GB; a sparse file shows the size without the disk space.
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    // 5 << 30 is 5368709120 bytes, more than 32 bits can hold.
    const qint64 fiveGiB = qint64(5) << 30;
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Where the file system refuses a file this large, the size check is skipped.
        if (!f.resize(fiveGiB))
            GTEST_SKIP() << "the file system refuses a 5 GiB file";
    }
    EXPECT_EQ(FileSizeOf(big), fiveGiB);
}

TEST(Utils, CopyFileOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.gif"));
    const QString destination = dir.filePath(QStringLiteral("dest.gif"));

    // A missing source does nothing, silently.
    EXPECT_NO_THROW(CopyFileOver(dir.filePath(QStringLiteral("missing.gif")), destination));
    EXPECT_FALSE(QFile::exists(destination));

    ASSERT_TRUE(WriteFile(source, QByteArray("GIF89a new content")));
    CopyFileOver(source, destination);
    EXPECT_EQ(ReadFile(destination), QByteArray("GIF89a new content"));

    // A longer, read-only destination is replaced whole.
    ASSERT_TRUE(WriteFile(destination, QByteArray(100, 'o')));
    // Owner and group may only read, yet the copy must still replace the whole contents.
    ASSERT_TRUE(QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    CopyFileOver(source, destination);
    EXPECT_EQ(ReadFile(destination), QByteArray("GIF89a new content"));

    // The same file, by the same or another path or through a link, stays whole.
    CopyFileOver(source, source);
    EXPECT_EQ(ReadFile(source), QByteArray("GIF89a new content"));
    // The paths differ as text through ./ but name the same file.
    CopyFileOver(source, dir.path() + QStringLiteral("/./source.gif"));
    EXPECT_EQ(ReadFile(source), QByteArray("GIF89a new content"));
    const QString link = dir.filePath(QStringLiteral("link.gif"));
    // A symbolic link in either direction names the same file as its target.
    ASSERT_TRUE(QFile::link(source, link));
    CopyFileOver(link, source);
    CopyFileOver(source, link);
    const QString hardLink = dir.filePath(QStringLiteral("hard.gif"));
    // A hard link is the same file under an unrelated path, and copying between the two must leave
    // the contents whole.
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(hardLink).constData()), 0);
    CopyFileOver(hardLink, source);
    EXPECT_EQ(ReadFile(source), QByteArray("GIF89a new content"));

    // A destination that cannot be written names the file.
    const QString unwritable = dir.filePath(QStringLiteral("no-such-folder/dest.gif"));
    try {
        // The folder does not exist, so the destination cannot be created.
        CopyFileOver(source, unwritable);
        ADD_FAILURE() << "no error for an unwritable destination";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(unwritable)) << e.what();
    }
}
