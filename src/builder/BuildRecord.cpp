/*
 * Reads, writes and keys the build record that an update build compares against. A source file is
 * stamped with one stat and, when needed, a 128-bit XXH3 content hash. Setting sets, page inputs
 * and file lists are reduced to truncated SHA-1 ids, so equal inputs give equal ids. Read first
 * tries a line-by-line parse of the exact layout TRecordWriter produces, and falls back to parsing
 * the whole JSON document when any line differs. Every output key and file name read from disk
 * must pass IsInsideTarget before it is stored.
 */
#include "builder/BuildRecord.h"

#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/ProjectSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include <sys/stat.h>
#include <xxhash.h>

TSourceStamp StatSource(const QString &path)
{
    TSourceStamp stamp;
    stamp.Path = path;
    // One stat, nothing opened: an update build does this for every source.
    struct stat st;
    // A failed stat, or anything that is not a regular file (a folder, a device), leaves Size at
    // -1 and ModifiedMs at 0, the stamp of a missing source.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.Size = qint64(st.st_size);
    // Seconds and nanoseconds are folded into whole milliseconds: 12 s and 345678901 ns give 12345
    // ms. The sub-millisecond part is dropped, so two times within the same millisecond compare
    // equal.
    stamp.ModifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + qint64(st.st_mtim.tv_nsec) / 1000000;
    return stamp;
}

QByteArray HashFile(const QString &path)
{
    // XXH3 tells a changed file from an unchanged one at the speed of
    // memory; nothing here needs a hash that resists a forger.
    QFile file(path);
    // A folder or an unreadable path gives an empty hash, which the stamps treat as unknown
    // content.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The unique_ptr's deleter calls XXH3_freeState on every return path, the early failures
    // included.
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> state(XXH3_createState(), XXH3_freeState);
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK)
        return QByteArray();
    // The file is read in 1 MiB pieces, so memory stays flat however large the source is. A read
    // error part-way returns empty rather than a hash of part of the file.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return QByteArray();
        if (got == 0)
            break;
        XXH3_128bits_update(state.get(), buffer.constData(), size_t(got));
    }
    XXH128_canonical_t digest;
    // The canonical form fixes the byte order of the 128-bit digest: 16 bytes, or 32 hexadecimal
    // characters, alike on every machine.
    XXH128_canonicalFromHash(&digest, XXH3_128bits_digest(state.get()));
    return QByteArray(reinterpret_cast<const char *>(digest.digest), sizeof digest.digest).toHex();
}

QByteArray HashBytes(const char *data, std::size_t size)
{
    XXH128_canonical_t digest;
    // The one-shot XXH3 over the same bytes gives the same digest as the streaming HashFile, so a
    // hash of bytes already in memory compares equal to one taken from the file.
    XXH128_canonicalFromHash(&digest, XXH3_128bits(data, size));
    return QByteArray(reinterpret_cast<const char *>(digest.digest), sizeof digest.digest).toHex();
}

QString EntryStamp(const TFileInfo &entry)
{
    // Both flips fold into one two-letter code: horizontal only gives "h-", vertical only "-v",
    // both "hv" and neither "--". So rotate 90 with only a horizontal flip starts "rotate 90, flip
    // h-, ...".
    return QStringLiteral("rotate %1, flip %2, frame %3 at %4")
        .arg(entry.Rotate)
        .arg(QLatin1String(entry.FlipHorz ? (entry.FlipVert ? "hv" : "h-") : (entry.FlipVert ? "-v" : "--")))
        .arg(int(entry.SecondSettings))
        .arg(entry.Second);
}

TSettingValues PictureSettingValues(const TProject &project, TOutputRecord::TKind kind)
{
    // Only the settings whose SettingOutputs include the wanted kind's bit are collected, keyed by
    // name. The QMap keeps them sorted by name, which gives SettingValuesId a steady order.
    const unsigned wanted = kind == TOutputRecord::Image ? soImage : soThumb;
    TSettingValues values;
    for (const TSetting &s : ProjectSettings()) {
        if (SettingOutputs(s) & wanted)
            values.insert(s.NameText(), s.Get(project));
    }
    return values;
}

QString SettingValuesId(const TSettingValues &values)
{
    // The map is walked in key order and each pair is hashed as "key=value\n", so two maps holding
    // the same pairs give the same id whatever order they were filled in. The id is the first 12
    // hexadecimal digits (48 bits) of the SHA-1.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        hash.addData(it.key().toUtf8());
        hash.addData(QByteArrayView("=", 1));
        hash.addData(it.value().toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

QString TBuildRecord::AddSettings(const TSettingValues &values)
{
    // Equal sets give equal ids, so adding a set that is already present replaces it with
    // identical values and returns the id it already had.
    const QString id = SettingValuesId(values);
    SettingSets.insert(id, values);
    return id;
}

QString PagesInputId(const TProject &project)
{
    // Every setting goes into this hash, not only the picture ones, together with each entry's
    // name, both descriptions and random name. A change to any of them therefore changes the id.
    // Each part of an entry is ended by a zero byte, so text moved from one field into the next
    // still changes the hash. The id is 16 hexadecimal digits.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const TSetting &s : ProjectSettings()) {
        hash.addData(s.NameText().toString().toUtf8());
        hash.addData(QByteArrayView("=", 1));
        hash.addData(s.Get(project).toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    for (const TFileInfo &entry : project.FilesList) {
        for (const QString &part : {entry.FileName, entry.Description, entry.RTFDescription, entry.RandomName}) {
            hash.addData(part.toUtf8());
            hash.addData(QByteArrayView("\0", 1));
        }
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString FileListId(const TProject &project)
{
    // Only the source paths, in list order and each ended by a newline, are hashed. Descriptions,
    // random names and settings leave this id unchanged.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const TFileInfo &entry : project.FilesList) {
        hash.addData(entry.FileName.toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString ShardRecordPath(const QString &targetDir, int shard, int count)
{
    // Shard and count go into the name itself: shard 2 of 4 ends in "shard-2-of-4.json".
    return QDir(targetDir).filePath(QStringLiteral(".lumafold-build.shard-%1-of-%2.json").arg(shard).arg(count));
}

QStringList ShardRecordPaths(const QString &targetDir)
{
    const QDir dir(targetDir);
    QStringList paths;
    // The pattern matches any shard and count, and hidden files are included because the names
    // begin with a dot. Sorting by name is textual, so "shard-10" comes before "shard-2".
    const QStringList names =
        dir.entryList({QStringLiteral(".lumafold-build.shard-*-of-*.json")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

bool IsInsideTarget(const QString &relative)
{
    // An empty name, any backslash or an absolute path is refused before the parts are looked at.
    if (relative.isEmpty() || relative.contains(u'\\') || QDir::isAbsolutePath(relative))
        return false;
    const QStringList parts = relative.split(u'/');
    // Empty parts (as in "a//b" or a trailing slash) and "." or ".." are refused. So "pages/../x"
    // fails even though it would resolve inside the folder.
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// ------------------------------------------------------------- random names

namespace {

// Eight letters "a" to "y" from a text, as the random names draw them.
QString LettersFrom(const QString &text)
{
    // Each of the first eight of the twenty SHA-1 bytes is taken modulo 25 and added to 'a', so
    // the same text always gives the same eight letters.
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    QString letters;
    for (int i = 0; i < 8; ++i)
        letters += QChar(u'a' + quint8(digest.at(i)) % 25);
    return letters;
}

} // namespace

void ApplyRandomNames(const TBuildRecord &record, TProject &project, bool derived)
{
    // seen counts how often each source path has come up so far. The k-th entry of a path, counted
    // from 0, takes the k-th stored name; k is read before the count is raised.
    QHash<QString, int> seen;
    for (size_t i = 0; i < project.FilesList.size(); ++i) {
        TFileInfo &entry = project.FilesList[i];
        const int k = seen[entry.FileName]++;
        const QStringList names = record.RandomNames.value(entry.FileName);
        // A stored name is used only when it has exactly eight characters. Otherwise the letters
        // are drawn from the path and k when derived is set, and the entry keeps its own name when
        // it is not. For example, the third entry of a path listed three times has k = 2 and,
        // without a stored name, hashes "path\n2".
        if (k < names.size() && names.at(k).size() == 8)
            entry.RandomName = names.at(k);
        else if (derived)
            entry.RandomName = LettersFrom(entry.FileName + u'\n' + QString::number(k));
    }
}

QHash<QString, QStringList> RandomNamesOf(const TProject &project)
{
    QHash<QString, QStringList> names;
    // Names are appended in list order, empty ones included, so their positions match the k that
    // ApplyRandomNames counts.
    for (const TFileInfo &entry : project.FilesList)
        names[entry.FileName] << entry.RandomName;
    return names;
}

// ------------------------------------------------------------------ reading

namespace {

QJsonObject SourceToJson(const TSourceStamp &s)
{
    // Size and time are written as JSON numbers, which are doubles and exact for whole numbers up
    // to 2^53.
    QJsonObject o{{QStringLiteral("path"), s.Path},
                  {QStringLiteral("size"), double(s.Size)},
                  {QStringLiteral("modified"), double(s.ModifiedMs)}};
    // An unknown hash is left out rather than written as an empty string.
    if (!s.Hash.isEmpty())
        o.insert(QStringLiteral("xxh128"), QString::fromLatin1(s.Hash));
    return o;
}

TSourceStamp SourceFromJson(const QJsonObject &o)
{
    TSourceStamp s;
    s.Path = o.value(QStringLiteral("path")).toString();
    // A missing size reads back as -1, the same as a missing source.
    s.Size = qint64(o.value(QStringLiteral("size")).toDouble(-1));
    s.ModifiedMs = qint64(o.value(QStringLiteral("modified")).toDouble());
    // A record of an earlier version holds another hash ("sha1"): the
    // source's content is then taken as unknown.
    s.Hash = o.value(QStringLiteral("xxh128")).toString().toLatin1();
    return s;
}

QJsonObject ValuesToJson(const TSettingValues &values)
{
    QJsonObject o;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

} // namespace

namespace {

// One output of a record; false, with why, when it is not one.
bool OutputFromJson(const QString &key, const QJsonObject &o, TOutputRecord &out, QString &why)
{
    // The key is checked before anything else, so a record naming any path outside the target
    // folder is refused as damaged.
    if (!IsInsideTarget(key)) {
        why = QStringLiteral("it names %1, which is outside the target folder").arg(key);
        return false;
    }
    const QString kind = o.value(QStringLiteral("kind")).toString();
    if (kind != QLatin1String("image") && kind != QLatin1String("thumbnail")) {
        why = QStringLiteral("%1 is neither an image nor a thumbnail").arg(key);
        return false;
    }
    out.Kind = kind == QLatin1String("image") ? TOutputRecord::Image : TOutputRecord::Thumb;
    out.Source = SourceFromJson(o.value(QStringLiteral("source")).toObject());
    out.Entry = o.value(QStringLiteral("entry")).toString();
    out.Settings = o.value(QStringLiteral("settings")).toString();
    out.Width = o.value(QStringLiteral("width")).toInt();
    out.Height = o.value(QStringLiteral("height")).toInt();
    // A missing bytes field reads as -1.
    out.Bytes = qint64(o.value(QStringLiteral("bytes")).toDouble(-1));
    out.ModifiedMs = qint64(o.value(QStringLiteral("modified")).toDouble());
    return true;
}

bool FileFromJson(const QString &name, QStringList &files, QString &why)
{
    if (!IsInsideTarget(name)) {
        why = QStringLiteral("it names %1, which is outside the target folder").arg(name);
        return false;
    }
    files << name;
    return true;
}

// One "key": value line of a member written a line for each entry, without
// its comma.
QByteArray EntryText(QByteArray line)
{
    line = line.trimmed();
    // Every entry but the last is followed by a comma, which would make the wrapped text invalid
    // JSON, so it is dropped here.
    if (line.endsWith(','))
        line.chop(1);
    return line;
}

// Reads a record laid out as TRecordWriter writes it (the head, then one
// line for each output and each file) a line at a time, so that a large
// record never sits in memory whole, beside what it is read into. False
// when the file is laid out otherwise (a person may have reformatted it) or
// holds anything unexpected: it is then read whole, which tells why.
bool ReadByLines(QFile &file, QJsonObject &head, TBuildRecord &r)
{
    QByteArray headText;
    QByteArray line;
    for (;;) {
        // Lines up to the exact indented "outputs" opener are gathered as the head. Reaching end
        // of file first means the layout is not the writer's.
        line = file.readLine();
        if (line.isEmpty())
            return false;
        if (line == "    \"outputs\": {\n")
            break;
        headText += line;
    }
    // The head ends with a comma before the outputs member. Dropping that comma and adding a
    // closing brace makes the head a complete JSON object.
    headText = headText.trimmed();
    if (headText.endsWith(','))
        headText.chop(1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(headText + "\n}", &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    head = doc.object();
    // Only the current format is read line by line. Any other number falls back to the
    // whole-document read, which then gives the newer-version or no-format note.
    if (head.value(QStringLiteral("format")).toInt(0) != BuildRecordFormat)
        return false;
    QString why;
    for (;;) {
        line = file.readLine();
        if (line == "    },\n")
            break;
        // Each line is wrapped in braces and must parse to an object of exactly one member, an
        // output key and its record. At end of file the line is empty, "{}" has no member, and the
        // read falls back.
        const QJsonDocument entry = QJsonDocument::fromJson("{" + EntryText(line) + "}", &error);
        if (error.error != QJsonParseError::NoError || !entry.isObject() || entry.object().size() != 1)
            return false;
        const QJsonObject member = entry.object();
        TOutputRecord out;
        if (!OutputFromJson(member.begin().key(), member.begin().value().toObject(), out, why))
            return false;
        r.Outputs.insert(member.begin().key(), out);
    }
    // The files array must open on the line right after the outputs' closing line.
    if (file.readLine() != "    \"files\": [\n")
        return false;
    for (;;) {
        line = file.readLine();
        if (line == "    ]\n")
            break;
        // Each line is wrapped in brackets and must give an array of exactly one string.
        const QJsonDocument entry = QJsonDocument::fromJson("[" + EntryText(line) + "]", &error);
        if (error.error != QJsonParseError::NoError || entry.array().size() != 1 ||
            !entry.array().first().isString() || !FileFromJson(entry.array().first().toString(), r.Files, why))
            return false;
    }
    // After the files only the closing brace may remain, with nothing after it.
    return file.readLine().trimmed() == "}" && file.atEnd();
}

} // namespace

std::optional<TBuildRecord> TBuildRecord::Read(const QString &path, QString &note)
{
    // note is cleared first, so it holds text only when the record is not returned.
    note.clear();
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        note =
            QStringLiteral("There is no build record %1 yet: every file is made.").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        note = QStringLiteral("The build record %1 cannot be read (%2): every file is made again.")
                   .arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    const auto damaged = [&](const QString &why) {
        note = QStringLiteral("The build record %1 is damaged (%2): every file is made again.")
                   .arg(QDir::toNativeSeparators(path), why);
        return std::nullopt;
    };
    TBuildRecord r;
    QJsonObject root;
    const bool byLines = ReadByLines(file, root, r);
    if (!byLines) {
        // A line read that gave up may already have filled Outputs. The record is reset and the
        // file is read again from its start, so nothing of the partial read survives.
        r = TBuildRecord();
        if (!file.seek(0))
            return damaged(file.errorString());
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            return damaged(error.errorString());
        if (!doc.isObject())
            return damaged(QStringLiteral("it holds no object"));
        root = doc.object();
    }
    r.Format = root.value(QStringLiteral("format")).toInt(0);
    r.Program = root.value(QStringLiteral("program")).toString();
    // A newer format is refused before anything else is read. A missing format reads as 0 and
    // counts as damaged.
    if (r.Format > BuildRecordFormat) {
        note = QStringLiteral("The build record %1 was written by a newer version (%2): every file is made again.")
                   .arg(QDir::toNativeSeparators(path), r.Program);
        return std::nullopt;
    }
    if (r.Format < 1)
        return damaged(QStringLiteral("it has no format number"));
    r.Started = QDateTime::fromString(root.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
    r.Shard = root.value(QStringLiteral("shard")).toInt(0);
    r.ShardCount = root.value(QStringLiteral("shards")).toInt(0);
    r.FileList = root.value(QStringLiteral("fileList")).toString();
    r.PagesInput = root.value(QStringLiteral("pagesInput")).toString();
    // A shard entry that is not a number reads as -1.
    for (const QJsonValue v : root.value(QStringLiteral("shardEntries")).toArray())
        r.ShardEntries << v.toInt(-1);
    const QJsonObject sets = root.value(QStringLiteral("settings")).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        TSettingValues values;
        const QJsonObject o = it.value().toObject();
        // Setting values that are not strings read as empty.
        for (auto v = o.begin(); v != o.end(); ++v)
            values.insert(v.key(), v.value().toString());
        r.SettingSets.insert(it.key(), values);
    }
    // The line read has already filled Outputs and Files. Only the whole-document read fills them
    // here, with the same path checks.
    if (!byLines) {
        QString why;
        const QJsonObject outputs = root.value(QStringLiteral("outputs")).toObject();
        for (auto it = outputs.begin(); it != outputs.end(); ++it) {
            TOutputRecord out;
            if (!OutputFromJson(it.key(), it.value().toObject(), out, why))
                return damaged(why);
            r.Outputs.insert(it.key(), out);
        }
        for (const QJsonValue v : root.value(QStringLiteral("files")).toArray()) {
            if (!FileFromJson(v.toString(), r.Files, why))
                return damaged(why);
        }
    }
    // The writer puts the random names in the head, so both paths read them from the root object.
    const QJsonObject random = root.value(QStringLiteral("randomNames")).toObject();
    for (auto it = random.begin(); it != random.end(); ++it) {
        QStringList names;
        for (const QJsonValue v : it.value().toArray())
            names << v.toString();
        r.RandomNames.insert(it.key(), names);
    }
    return r;
}

namespace {

// Writes a JSON object whose small members come first, as one indented
// document, and whose large members follow one entry a line, through a
// buffer into the atomic file.
class TRecordWriter
{
public:
    explicit TRecordWriter(const QString &path)
        : fFile(path, TReadOnlyPolicy::Replace)
    {}

    void Begin(const QJsonObject &head)
    {
        // Qt's indented output ends in "}\n". Cutting at the last brace and the whitespace before
        // it leaves the text ending right after the last head member, ready for a comma. An empty
        // head leaves just "{".
        QByteArray text = QJsonDocument(head).toJson(QJsonDocument::Indented);
        // Drop the closing brace: the large members go on after the head.
        text.truncate(text.lastIndexOf('}'));
        while (text.endsWith('\n') || text.endsWith(' '))
            text.chop(1);
        fBuffer = text;
        // fMembers tells Open whether a comma must come before the first large member.
        fMembers = !head.isEmpty();
    }

    void BeginObject(const QString &name) { Open(name, '{'); }
    void BeginArray(const QString &name) { Open(name, '['); }
    void EndObject() { Close('}'); }
    void EndArray() { Close(']'); }

    void Member(const QString &key, const QJsonObject &value)
    {
        Next();
        fBuffer += Quoted(key);
        fBuffer += ": ";
        fBuffer += QJsonDocument(value).toJson(QJsonDocument::Compact);
        Flush(false);
    }

    void Element(const QString &value)
    {
        Next();
        fBuffer += Quoted(value);
        Flush(false);
    }

    void Commit()
    {
        fBuffer += "\n}\n";
        Flush(true);
        fFile.Commit();
    }

private:
    static QByteArray Quoted(const QString &text)
    {
        // A one-element array gives the string as JSON quotes and escapes it.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        // The compact output is ["..."]; dropping its first and last bytes leaves the quoted,
        // escaped string.
        return array.mid(1, array.size() - 2);
    }

    void Open(const QString &name, char bracket)
    {
        fBuffer += fMembers ? ",\n    " : "\n    ";
        fMembers = true;
        fBuffer += Quoted(name);
        fBuffer += ": ";
        fBuffer += bracket;
        // fEntries counts the entries of the member now open. Next uses it to put a comma before
        // all but the first entry, and Close uses it to see whether the member was empty.
        fEntries = 0;
    }

    void Close(char bracket)
    {
        // An empty member closes on its own line, as in "outputs": {}. The line reader does not
        // match that layout, so such a record is read whole.
        fBuffer += fEntries > 0 ? "\n    " : "";
        fBuffer += bracket;
    }

    void Next()
    {
        // Entries sit one per line behind eight spaces, the layout ReadByLines expects.
        fBuffer += fEntries++ > 0 ? ",\n        " : "\n        ";
    }

    void Flush(bool all)
    {
        // The buffer is written out once it reaches 1 MiB, and in full at Commit, so it never
        // holds much more than 1 MiB and one entry.
        if (all || fBuffer.size() >= (1 << 20)) {
            fFile.Write(fBuffer);
            fBuffer.clear();
        }
    }

    TAtomicFile fFile;
    QByteArray fBuffer;
    bool fMembers = false;
    qint64 fEntries = 0;
};

} // namespace

void TBuildRecord::Write(const QString &path) const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), Format);
    root.insert(QStringLiteral("program"), Program);
    root.insert(QStringLiteral("started"), Started.toUTC().toString(Qt::ISODateWithMs));
    // The shard fields appear only in a shard's record. A whole build's record leaves them out,
    // and they read back as 0.
    if (ShardCount > 0) {
        root.insert(QStringLiteral("shard"), Shard);
        root.insert(QStringLiteral("shards"), ShardCount);
        QJsonArray entries;
        for (int i : ShardEntries)
            entries.append(i);
        root.insert(QStringLiteral("shardEntries"), entries);
    }
    if (!FileList.isEmpty())
        root.insert(QStringLiteral("fileList"), FileList);
    if (!PagesInput.isEmpty())
        root.insert(QStringLiteral("pagesInput"), PagesInput);
    QJsonObject sets;
    for (auto it = SettingSets.cbegin(); it != SettingSets.cend(); ++it)
        sets.insert(it.key(), ValuesToJson(it.value()));
    root.insert(QStringLiteral("settings"), sets);
    QJsonObject random;
    for (auto it = RandomNames.cbegin(); it != RandomNames.cend(); ++it) {
        // A source whose names are all empty is left out, and randomNames itself is left out when
        // no source remains.
        bool any = false;
        for (const QString &n : it.value())
            any = any || !n.isEmpty();
        if (any)
            random.insert(it.key(), QJsonArray::fromStringList(it.value()));
    }
    if (!random.isEmpty())
        root.insert(QStringLiteral("randomNames"), random);

    // The outputs and the files run to hundreds of thousands in a large
    // gallery: each is written on a line of its own as it comes, instead of
    // building the whole document in memory first.
    TRecordWriter writer(path);
    writer.Begin(root);
    QStringList keys = Outputs.keys();
    keys.sort(); // in a steady order, as a person compares two records
    writer.BeginObject(QStringLiteral("outputs"));
    for (const QString &key : std::as_const(keys)) {
        const TOutputRecord &o = Outputs[key];
        writer.Member(key, QJsonObject{{QStringLiteral("kind"), o.Kind == TOutputRecord::Image
                                                                        ? QStringLiteral("image")
                                                                        : QStringLiteral("thumbnail")},
                                           {QStringLiteral("source"), SourceToJson(o.Source)},
                                           {QStringLiteral("entry"), o.Entry},
                                           {QStringLiteral("settings"), o.Settings},
                                           {QStringLiteral("width"), o.Width},
                                           {QStringLiteral("height"), o.Height},
                                           {QStringLiteral("bytes"), double(o.Bytes)},
                                           {QStringLiteral("modified"), double(o.ModifiedMs)}});
    }
    writer.EndObject();
    // Sorting first lets removeDuplicates drop the repeated neighbours, and the list stays sorted.
    QStringList files = Files;
    files.sort();
    files.removeDuplicates();
    writer.BeginArray(QStringLiteral("files"));
    for (const QString &file : std::as_const(files))
        writer.Element(file);
    writer.EndArray();
    // Commit adds the closing brace, writes what remains in the buffer and then commits the atomic
    // file.
    writer.Commit();
}
