#pragma once

#include "project/Project.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

// The build record: what the last build left in the target folder, kept in
// the target folder itself (BuildRecordName) as JSON a person can read:
// indented, with one line for each output and each file. An update build compares the project with it and makes again only
// what changed; a sharded build leaves one partial record per shard, which
// the page build merges.

inline constexpr const char *BuildRecordName = ".lumafold-build.json";
inline constexpr int BuildRecordFormat = 1;

// Where a built picture came from, as it was when the picture was made.
struct TSourceStamp
{
    QString Path;
    qint64 Size = -1;
    qint64 ModifiedMs = 0; // modification time, milliseconds since the epoch (UTC)
    QByteArray Hash;       // hexadecimal content hash; empty when not known
    bool operator==(const TSourceStamp &) const = default;
};

// Reads the size and modification time of a file; Size stays -1 when there
// is no such file.
TSourceStamp StatSource(const QString &path);
// The hexadecimal content hash of a file, or empty when it cannot be read.
QByteArray HashFile(const QString &path);
// The same hash of a file's content already in memory.
QByteArray HashBytes(const char *data, std::size_t size);

// One built picture: the output image or the thumbnail of an entry.
struct TOutputRecord
{
    enum TKind { Image, Thumb };
    TKind Kind = Image;
    TSourceStamp Source;
    QString Entry;    // EntryStamp of the file-list entry it was made for
    QString Settings; // the id of the set of setting values it was made with
    int Width = 0;
    int Height = 0;
    qint64 Bytes = 0;
    qint64 ModifiedMs = 0; // the output's own modification time
};

// The fields of a file-list entry that a picture depends on (rotation,
// flips, the movie frame), as one comparable text.
QString EntryStamp(const TFileInfo &entry);

// The values of the settings drawn into one kind of picture (SettingOutputs
// of the settings table), by name.
using TSettingValues = QMap<QString, QString>;
TSettingValues PictureSettingValues(const TProject &project, TOutputRecord::TKind kind);
// A short id that stands for a set of values: equal sets, equal ids.
QString SettingValuesId(const TSettingValues &values);

struct TBuildRecord
{
    int Format = BuildRecordFormat;
    QString Program;   // name and version of the program that wrote it
    QDateTime Started; // when the build that wrote it began (UTC)
    // Partial records of a sharded build: this is shard Shard (from 1) of
    // ShardCount; 0 for a whole build's record.
    int Shard = 0;
    int ShardCount = 0;
    // The file list the shard was cut from (FileListId), and the entries it
    // built, by position in that list.
    QString FileList;
    QList<int> ShardEntries;
    QMap<QString, TSettingValues> SettingSets; // id -> values
    // Every built picture, by its path relative to the target folder with
    // "/" separators.
    QHash<QString, TOutputRecord> Outputs;
    // The other files the build wrote into the target folder (pages, the
    // style sheet, navigation pictures, movie copies), relative as above.
    QStringList Files;
    // What the pages were written from (PagesInputId), when they were.
    QString PagesInput;
    // The random names drawn for entries, by source path, one per entry of
    // that source in list order.
    QHash<QString, QStringList> RandomNames;

    // Reads a record. Returns nothing, and says why in note, when there is
    // none or it cannot be used (damaged, or written by a newer version).
    static std::optional<TBuildRecord> Read(const QString &path, QString &note);
    // Writes the record atomically. Throws EFileError.
    void Write(const QString &path) const;

    // Adds the set of values and returns its id.
    QString AddSettings(const TSettingValues &values);
};

// An id of everything the pages are written from: every setting and every
// entry with its descriptions.
QString PagesInputId(const TProject &project);

// An id of the file list's sources in order: shards cut from the same list
// agree on it.
QString FileListId(const TProject &project);

// The path of shard's partial record in targetDir.
QString ShardRecordPath(const QString &targetDir, int shard, int count);
// The partial records in targetDir.
QStringList ShardRecordPaths(const QString &targetDir);

// Puts the random names of the record into the entries that have the same
// source (the k-th entry of a source takes the k-th name), so that a build
// keeps the names an earlier one gave. Entries the record does not name get
// letters drawn from their source path and position when derived is set
// (every shard then draws the same), otherwise keep what they hold.
void ApplyRandomNames(const TBuildRecord &record, TProject &project, bool derived);
// The random names of the project's entries, for the record.
QHash<QString, QStringList> RandomNamesOf(const TProject &project);

// Whether relative names a file inside the target folder (no "..", not
// absolute): the record is read from disk and must not be able to point a
// removal elsewhere.
bool IsInsideTarget(const QString &relative);
