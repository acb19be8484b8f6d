// The commands that read and edit the file list, checked by reading the
// project back.
#include "cli/RunProgram.h"
#include "project/Project.h"
#include "project/ProjectLock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vips/vips8>

namespace {

// Returns an empty array when the file cannot be opened, so a project that is gone compares
// unequal to any earlier non-empty read.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only leaves this function, so the caller goes on after a failed
// open, with the test already marked failed.
void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Turns C string literals into a QStringList in the same order, for command lines and for expected
// name lists alike.
QStringList Args(std::initializer_list<const char *> args)
{
    QStringList list;
    for (const char *a : args)
        list << S(a);
    return list;
}

// Each test gets a fresh folder with four one-byte files and a project p.lfp listing them, plus a
// second empty folder used as the program's data home.
class FileCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(fData.isValid());
        // Files that are never read: only their names and existence count.
        for (const char *name : {"a.jpg", "b.png", "c.mp4", "d.JPG"})
            WriteAll(Path(S(name)), "x");
        // Each file must exist before "new" so that the project lists it, and the order of the
        // arguments fixes the entry numbers 1 to 4 that every test uses.
        ASSERT_EQ(Lumafold(Args({"new", "p.lfp", "a.jpg", "b.png", "c.mp4", "d.JPG"})).Status, 0);
    }

    QString Path(const QString &name) const { return fDir.filePath(name); }
    // The tests expect file names as absolute paths under the folder's canonical path, with . and
    // .. removed, so the comparisons still hold when the temporary folder is reached through a
    // symbolic link.
    QString Stored(const QString &name) const
    {
        return QDir::cleanPath(QDir(QDir(fDir.path()).canonicalPath()).absoluteFilePath(name));
    }

    // The real program, with a data home of its own (no user templates).
    TRun Lumafold(const QStringList &args, const QByteArray &input = QByteArray()) const
    {
        QProcess process;
        process.setWorkingDirectory(fDir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("XDG_DATA_HOME"), fData.path());
        process.setProcessEnvironment(env);
        process.start(S(LUMAFOLD_EXE), args);
        // The input is written before anything is read, and then the channel is closed, so a
        // command that reads standard input, such as describe --long -, sees its end instead of
        // waiting.
        process.write(input);
        process.closeWriteChannel();
        TRun run;
        // A run that takes more than 60 seconds, or that crashes, returns the default TRun with
        // Status -1, which fails every status check.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.Status = process.exitCode();
        run.Out = QString::fromUtf8(process.readAllStandardOutput());
        run.Err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Opens p.lfp afresh from disk on each call, so a check sees what the last command saved.
    TProject Opened() const
    {
        TProject p;
        p.Open(Path(S("p.lfp")));
        return p;
    }

    // Keeps only the last path component of each entry, in list order, so order checks do not
    // depend on where the temporary folder is.
    QStringList Names() const
    {
        QStringList names;
        for (const TFileInfo &f : Opened().FilesList)
            names << QFileInfo(f.FileName).fileName();
        return names;
    }

    QTemporaryDir fDir;
    QTemporaryDir fData;
};

// Entry 1 gets a description and entry 2 a rotation, entry 3 is a movie left at its default frame,
// and d.JPG is deleted from disk, so the four lines show each kind of note.
TEST_F(FileCommands, FilesListsEveryEntryAsTextAndJson)
{
    ASSERT_EQ(Lumafold(Args({"describe", "p.lfp", "1", "Sunset"})).Status, 0);
    ASSERT_EQ(Lumafold(Args({"rotate", "p.lfp", "2", "270"})).Status, 0);
    ASSERT_TRUE(QFile::remove(Path(S("d.JPG"))));

    const TRun text = Lumafold(Args({"files", "p.lfp"}));
    ASSERT_EQ(text.Status, 0) << text.Err.toStdString();
    const QStringList lines = text.Out.split(u'\n', Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty piece after the final newline, leaving exactly one line per
    // entry.
    ASSERT_EQ(lines.size(), 4) << text.Out.toStdString();
    EXPECT_EQ(lines.at(0), S("  1  ") + Stored(S("a.jpg")) + S("  \"Sunset\""));
    EXPECT_EQ(lines.at(1), S("  2  ") + Stored(S("b.png")) + S("  [rotated 270]"));
    EXPECT_EQ(lines.at(2), S("  3  ") + Stored(S("c.mp4")) + S("  [frame: first]"));
    EXPECT_EQ(lines.at(3), S("  4  ") + Stored(S("d.JPG")) + S("  [MISSING]"));

    const TRun json = Lumafold(Args({"files", "p.lfp", "--json"}));
    ASSERT_EQ(json.Status, 0) << json.Err.toStdString();
    const QJsonArray files = QJsonDocument::fromJson(json.Out.toUtf8()).array();
    ASSERT_EQ(files.size(), 4) << json.Out.toStdString();
    const QJsonObject first = files.at(0).toObject();
    EXPECT_EQ(first.value(S("number")).toInt(), 1);
    EXPECT_EQ(first.value(S("file")).toString(), Stored(S("a.jpg")));
    EXPECT_EQ(first.value(S("description")).toString(), S("Sunset"));
    EXPECT_TRUE(first.value(S("exists")).toBool());
    // A picture has null under "frame", while the movie in entry 3 has an object whose "choice" is
    // "first".
    EXPECT_TRUE(first.value(S("frame")).isNull());
    EXPECT_EQ(files.at(1).toObject().value(S("rotate")).toInt(), 270);
    EXPECT_EQ(files.at(2).toObject().value(S("frame")).toObject().value(S("choice")).toString(), S("first"));
    EXPECT_FALSE(files.at(3).toObject().value(S("exists")).toBool());
}

TEST_F(FileCommands, DescribeSetsTheShortDescriptionCutAtFortyCharacters)
{
    // An entry can be named by its number, as here, or by its file name, as a.jpg below.
    ASSERT_EQ(Lumafold(Args({"describe", "p.lfp", "2", "Harbour at dawn"})).Status, 0);
    EXPECT_EQ(Opened().FilesList[1].Description, S("Harbour at dawn"));

    const QString longText = S("A very long description that goes on and on, past the edit's end");
    const TRun cut = Lumafold({S("describe"), S("p.lfp"), S("a.jpg"), longText});
    EXPECT_EQ(cut.Status, 0) << cut.Err.toStdString();
    // The 64-character text keeps only its first 40 characters, "A very long description that goes
    // on and"; the command still exits with 0 and warns on standard error.
    EXPECT_EQ(Opened().FilesList[0].Description, longText.left(40));
    EXPECT_TRUE(cut.Err.contains(S("warning: a short description holds at most 40 characters"))) << cut.Err.toStdString();

    // Forty characters fit without a word.
    const TRun exact = Lumafold({S("describe"), S("p.lfp"), S("1"), longText.left(40)});
    EXPECT_EQ(exact.Status, 0);
    EXPECT_TRUE(exact.Err.isEmpty()) << exact.Err.toStdString();
}

TEST_F(FileCommands, DescribeLongReadsRtfTextAndStandardInput)
{
    WriteAll(Path(S("d.rtf")), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} world\\par}");
    ASSERT_EQ(Lumafold(Args({"describe", "p.lfp", "1", "--long", "d.rtf"})).Status, 0);
    const QString rtf = Opened().FilesList[0].RTFDescription;
    // An RTF file is stored as RTF, so it still starts with the {\rtf header and keeps its text.
    EXPECT_TRUE(rtf.startsWith(S("{\\rtf"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(S("bold"))) << rtf.toStdString();

    WriteAll(Path(S("d.txt")), "First line\nZweite Zeile \xC3\xA4\n");
    const TRun text = Lumafold(Args({"describe", "p.lfp", "2", "--long", "d.txt"}));
    ASSERT_EQ(text.Status, 0) << text.Err.toStdString();
    const QString wrapped = Opened().FilesList[1].RTFDescription;
    EXPECT_TRUE(wrapped.startsWith(S("{\\rtf"))) << wrapped.toStdString();
    EXPECT_TRUE(wrapped.contains(S("First line\\par"))) << wrapped.toStdString();
    EXPECT_TRUE(wrapped.contains(S("\\u228"))) << wrapped.toStdString();

    // "-" reads the long description from standard input, which is fed here through Lumafold's
    // input argument.
    const TRun piped = Lumafold(Args({"describe", "p.lfp", "3", "--long", "-"}), "From a pipe");
    ASSERT_EQ(piped.Status, 0) << piped.Err.toStdString();
    EXPECT_TRUE(Opened().FilesList[2].RTFDescription.contains(S("From a pipe")));

    // An empty file clears it.
    WriteAll(Path(S("empty.txt")), "");
    ASSERT_EQ(Lumafold(Args({"describe", "p.lfp", "1", "--long", "empty.txt"})).Status, 0);
    EXPECT_TRUE(Opened().FilesList[0].RTFDescription.isEmpty());
}

TEST_F(FileCommands, BadDescriptionFilesLeaveTheProjectAsItWas)
{
    // The byte 0xE9 on its own is not valid UTF-8, so this Latin-1 text is refused rather than
    // guessed at.
    WriteAll(Path(S("latin1.txt")), "Caf\xE9 au lait\n");
    // The explicit length of 7 keeps the NUL byte and the three bytes after it.
    WriteAll(Path(S("binary.txt")), QByteArray("abc\0def", 7));
    // The braces are never closed, so the document is cut short.
    WriteAll(Path(S("cut.rtf")), "{\\rtf1\\ansi Hello {\\b bold");
    {
        // resize pads the file to 50 MiB with zero bytes after the header, well over the 8 MB
        // limit; the inner block closes the file before any run reads it.
        QFile big(Path(S("big.rtf")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("{\\rtf1\\ansi ");
        ASSERT_TRUE(big.resize(50 * 1024 * 1024));
    }
    const QByteArray before = ReadAll(Path(S("p.lfp")));
    const struct
    {
        const char *File;
        const char *Message;
    } cases[] = {
        {"latin1.txt", "latin1.txt is neither RTF nor UTF-8 text"},
        {"binary.txt", "binary.txt is neither RTF nor UTF-8 text"},
        {"cut.rtf", "cut.rtf is not a whole RTF document"},
        {"big.rtf", "big.rtf is larger than 8 MB"},
        {"nope.rtf", "Cannot read nope.rtf: no such file"},
    };
    // Every case must exit with status 1 and leave the project byte for byte as it was; nope.rtf
    // is never created.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        const TRun run = Lumafold({S("describe"), S("p.lfp"), S("1"), S("--long"), S(c.File)});
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.contains(S(c.Message))) << run.Err.toStdString();
        EXPECT_EQ(ReadAll(Path(S("p.lfp"))), before);
    }
}

TEST_F(FileCommands, RotateFlipAndFrameChangeTheEntries)
{
    // "*.jpg" matches a.jpg and d.JPG, while b.png keeps its rotation of 0.
    ASSERT_EQ(Lumafold(Args({"rotate", "p.lfp", "*.jpg", "90"})).Status, 0);
    ASSERT_EQ(Lumafold(Args({"flip", "p.lfp", "2", "both"})).Status, 0);
    // Giving a number of seconds sets ssCustom and stores that number in Second.
    ASSERT_EQ(Lumafold(Args({"frame", "p.lfp", "3", "seconds", "12"})).Status, 0);
    TProject p = Opened();
    EXPECT_EQ(p.FilesList[0].Rotate, 90);
    EXPECT_EQ(p.FilesList[1].Rotate, 0);
    EXPECT_EQ(p.FilesList[3].Rotate, 90); // d.JPG: patterns ignore letter case
    EXPECT_TRUE(p.FilesList[1].FlipHorz && p.FilesList[1].FlipVert);
    EXPECT_EQ(p.FilesList[2].SecondSettings, ssCustom);
    EXPECT_EQ(p.FilesList[2].Second, 12);

    // "1,4" names several entries separated by a comma.
    ASSERT_EQ(Lumafold(Args({"rotate", "p.lfp", "1,4", "0"})).Status, 0);
    // "vertical" replaces the earlier "both", so it clears the horizontal flip rather than adding
    // to it.
    ASSERT_EQ(Lumafold(Args({"flip", "p.lfp", "b.png", "vertical"})).Status, 0);
    ASSERT_EQ(Lumafold(Args({"frame", "p.lfp", "3", "middle"})).Status, 0);
    p = Opened();
    EXPECT_EQ(p.FilesList[0].Rotate, 0);
    EXPECT_EQ(p.FilesList[3].Rotate, 0);
    EXPECT_FALSE(p.FilesList[1].FlipHorz);
    EXPECT_TRUE(p.FilesList[1].FlipVert);
    EXPECT_EQ(p.FilesList[2].SecondSettings, ssMid);
    // Going back to "middle" changes only the setting, and the 12 seconds stored earlier stay.
    EXPECT_EQ(p.FilesList[2].Second, 12);
}

TEST_F(FileCommands, RemoveMoveAndSort)
{
    // Moving entry 1 to position 4 shifts the other entries up one place.
    ASSERT_EQ(Lumafold(Args({"move", "p.lfp", "1", "4"})).Status, 0);
    EXPECT_EQ(Names(), Args({"b.png", "c.mp4", "d.JPG", "a.jpg"}));
    ASSERT_EQ(Lumafold(Args({"sort", "p.lfp"})).Status, 0);
    EXPECT_EQ(Names(), Args({"a.jpg", "b.png", "c.mp4", "d.JPG"}));

    // Both numbers refer to the list before anything is removed, so 2 is b.png and 4 is d.JPG;
    // counted one at a time, 4 would no longer exist.
    ASSERT_EQ(Lumafold(Args({"remove", "p.lfp", "2", "4"})).Status, 0);
    EXPECT_EQ(Names(), Args({"a.jpg", "c.mp4"}));

    ASSERT_TRUE(QFile::remove(Path(S("c.mp4"))));
    // --missing drops the entries whose file is gone, here c.mp4, and reports one file in the
    // singular.
    const TRun missing = Lumafold(Args({"remove", "p.lfp", "--missing"}));
    ASSERT_EQ(missing.Status, 0) << missing.Err.toStdString();
    EXPECT_EQ(missing.Out, S("Removed 1 file; 1 file left.\n"));
    EXPECT_EQ(Names(), Args({"a.jpg"}));
}

// Usage mistakes exit with 2 and a project that cannot be opened exits with 1; in every case the
// project's bytes must stay the same. Rotate takes pictures only and frame takes movies only, so
// the range 1-3 already fails on file 1.
TEST_F(FileCommands, BadArgumentsLeaveTheProjectAsItWas)
{
    const QByteArray before = ReadAll(Path(S("p.lfp")));
    const struct
    {
        QStringList Args;
        int Status;
        const char *Message;
    } cases[] = {
        {Args({"rotate", "p.lfp", "5", "90"}), 2, "rotate: there is no file 5; the project has files 1 to 4"},
        {Args({"rotate", "p.lfp", "0", "90"}), 2, "there is no file 0; the project has files 1 to 4"},
        {Args({"remove", "p.lfp", "2-9"}), 2, "remove: there is no file 9; the project has files 1 to 4"},
        {Args({"move", "p.lfp", "1", "x"}), 2, "move: 'x' is not a file number; the project has files 1 to 4"},
        {Args({"describe", "p.lfp", "*.gif", "x"}), 2, "describe: no file of the project matches '*.gif'"},
        {Args({"flip", "p.lfp", "nothere.jpg", "none"}), 2, "'nothere.jpg' is neither a file number nor the name"},
        {Args({"rotate", "p.lfp", "1", "45"}), 2, "the angle is 0, 90, 180 or 270, not '45'"},
        {Args({"rotate", "p.lfp", "3", "90"}), 2, "file 3 (c.mp4) is a movie"},
        {Args({"frame", "p.lfp", "1-3", "last"}), 2, "file 1 (a.jpg) is not a movie"},
        {Args({"frame", "p.lfp", "3", "seconds", "1000000"}), 2, "seconds takes a number from 0 to 999999"},
        {Args({"template", "p.lfp", "Plaid"}), 2, "there is no colour template 'Plaid'; there are: Default"},
        {Args({"remove", "p.lfp", "1", "--missing"}), 2, "give file numbers or --missing, not both"},
        {Args({"rotate", "gone.lfp", "1", "90"}), 1, "Cannot open project gone.lfp: no such file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const TRun run = Lumafold(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_TRUE(run.Err.contains(S(c.Message))) << run.Err.toStdString();
        EXPECT_EQ(ReadAll(Path(S("p.lfp"))), before);
    }
    // The failed open of gone.lfp must not create it.
    EXPECT_FALSE(QFileInfo::exists(Path(S("gone.lfp"))));
}

TEST_F(FileCommands, ALockedProjectIsNotChanged)
{
    const QByteArray before = ReadAll(Path(S("p.lfp")));
    // The lock is held until the test ends, so the program run meanwhile finds the project in use
    // and exits with 1 without writing.
    const TProjectLock held(Path(S("p.lfp")));
    const TRun run = Lumafold(Args({"describe", "p.lfp", "1", "Lost"}));
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(S(" is in use"))) << run.Err.toStdString();
    EXPECT_EQ(ReadAll(Path(S("p.lfp"))), before);
}

TEST_F(FileCommands, TemplatesAreListedAndApplied)
{
    const TRun list = Lumafold(Args({"templates"}));
    ASSERT_EQ(list.Status, 0) << list.Err.toStdString();
    // Only the start of the list is checked: Default comes first, then the other templates.
    EXPECT_TRUE(list.Out.startsWith(S("Default\nBeige\nBlack\nDark Blue\n"))) << list.Out.toStdString();

    // "dark blue" selects Dark Blue, so template names are matched regardless of letter case.
    ASSERT_EQ(Lumafold(Args({"template", "p.lfp", "dark blue"})).Status, 0);
    TProject expected;
    // The expected colours are loaded from the templates file in the source tree into a separate
    // project.
    expected.LoadTemplates(QStringLiteral(LUMAFOLD_SOURCE_DIR "/resources/templates.dat"));
    expected.LoadTemplate(S("Dark Blue"));
    const TProject p = Opened();
    EXPECT_EQ(p.BackColor, expected.BackColor);
    EXPECT_EQ(p.LinkColor, expected.LinkColor);
    // Shows that the template changed the colour, so the two equalities above cannot pass merely
    // through defaults.
    EXPECT_NE(p.BackColor, TProject().BackColor);
}

// A JPEG carrying one metadata block.
void MakeTaggedPhoto(const QString &path, const char *field, const QByteArray &block)
{
    // An 8 by 8 black image with three bands of 8-bit samples.
    vips::VImage image = vips::VImage::black(8, 8, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_UCHAR);
    // copy() gives the image its own header, so the metadata set below belongs to this image
    // alone.
    image = image.copy();
    // A null field saves the photo with no metadata block; otherwise the blob's bytes are copied,
    // so block need not outlive the image.
    if (field)
        vips_image_set_blob_copy(image.get_image(), field, block.constData(), size_t(block.size()));
    image.jpegsave(QFile::encodeName(path).constData());
}

// A little-endian TIFF block with one IFD0 entry, ImageDescription.
QByteArray ExifWithDescription(const QByteArray &text)
{
    QByteArray tiff("Exif\0\0II*\0\x08\0\0\0", 14);
    // The terminating NUL is part of the value and is counted in its length.
    const QByteArray value = text + '\0';
    auto le16 = [&](int v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    // The comma operator runs the low half first, which gives little-endian order for 32-bit
    // values.
    auto le32 = [&](int v) { le16(v & 0xFFFF), le16(v >> 16); };
    le16(1);
    le16(0x010E);
    // Type 2 is ASCII text in TIFF.
    le16(2);
    le32(int(value.size()));
    // The value's offset counts from the start of the TIFF header: 8 bytes of header, 2 for the
    // entry count, 12 for the one entry and 4 for the next-directory offset make 26.
    le32(8 + 2 + 12 + 4);
    // A next-directory offset of 0 ends the chain after this one directory.
    le32(0);
    tiff += value;
    return tiff;
}

TEST_F(FileCommands, AddTakesCaptionsFromThePhotos)
{
    // An IPTC block in its Photoshop wrapper carrying the caption "Harbour lights"; the final NUL
    // pads the block.
    QByteArray iptc("Photoshop 3.0\0008BIM\x04\x04\0\0\0\0\0\x13", 26);
    iptc += QByteArray("\x1C\x02\x78\0\x0E", 5) + "Harbour lights";
    iptc += '\0';
    // The XMP holds a German text and an x-default text, and the x-default one is expected as the
    // caption.
    const QByteArray xmp =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:description><rdf:Alt>"
        "<rdf:li xml:lang=\"de\">Berge</rdf:li><rdf:li xml:lang=\"x-default\">Mountains at noon</rdf:li>"
        "</rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>";
    // The spaces before and after the text are expected to be trimmed away.
    MakeTaggedPhoto(Path(S("exif.jpg")), VIPS_META_EXIF_NAME, ExifWithDescription("  Old town \xC3\xA0 night "));
    MakeTaggedPhoto(Path(S("iptc.jpg")), VIPS_META_IPTC_NAME, iptc);
    MakeTaggedPhoto(Path(S("xmp.jpg")), VIPS_META_XMP_NAME, xmp);
    MakeTaggedPhoto(Path(S("plain.jpg")), nullptr, QByteArray());

    const TRun run = Lumafold(Args({"add", "p.lfp", "--captions", "exif.jpg", "iptc.jpg", "xmp.jpg", "plain.jpg"}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // Three of the four added photos carry a caption; plain.jpg has none.
    EXPECT_TRUE(run.Out.contains(S("4 files to ") + Stored(S("p.lfp")) + S(", 3 with a caption."))) << run.Out.toStdString();
    const TProject p = Opened();
    // The 4 entries from SetUp plus the 4 added make 8, and the new ones take places 4 to 7 in
    // argument order.
    ASSERT_EQ(p.FilesList.size(), 8u);
    EXPECT_EQ(p.FilesList[4].Description, S("Old town \u00E0 night"));
    EXPECT_EQ(p.FilesList[5].Description, S("Harbour lights"));
    EXPECT_EQ(p.FilesList[6].Description, S("Mountains at noon"));
    EXPECT_EQ(p.FilesList[7].Description, QString());
}

TEST_F(FileCommands, GetJsonGivesTypedValues)
{
    // Each requested key becomes one member whose JSON type follows the setting: a number, a
    // boolean, the colour's default value and an empty string.
    const TRun run = Lumafold(Args({"get", "p.lfp", "--json", "ImageWidth", "ResizeImages", "BackColor", "DocTitle"}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    EXPECT_EQ(o.size(), 4) << run.Out.toStdString();
    EXPECT_EQ(o.value(S("ImageWidth")), QJsonValue(800));
    EXPECT_EQ(o.value(S("ResizeImages")), QJsonValue(false));
    EXPECT_EQ(o.value(S("BackColor")), QJsonValue(TProject().BackColor));
    EXPECT_EQ(o.value(S("DocTitle")), QJsonValue(QString()));
}

} // namespace
