/*
 * Keeps per-user strings in QSettings under a group named by the running version, makes a writable
 * per-user copy of the shipped templates file, and gives each running instance a temporary folder
 * for its preview files. QSettings is built with no arguments, so it uses the organisation and
 * application names set on the application object.
 */
#include "app/UserSettings.h"

#include "app/AppInfo.h"
#include "project/DataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString GroupOf(const QString &subKey)
{
    // Example: with ShortVersion() giving V, an empty subKey uses group V and "Paths" uses
    // "V/Paths".
    return subKey.isEmpty() ? ShortVersion() : ShortVersion() + u'/' + subKey;
}

} // namespace

QString ReadRegString(const QString &subKey, const QString &name, const QString &defaultValue)
{
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        return defaultValue;
    settings.beginGroup(GroupOf(subKey));
    const QVariant value = settings.value(name);
    // A missing key, or a value that cannot become text, yields the default.
    return value.isValid() && value.canConvert<QString>() ? value.toString() : defaultValue;
}

void WriteRegString(const QString &subKey, const QString &name, const QString &value)
{
    QSettings settings;
    if (!settings.isWritable())
        return;
    settings.beginGroup(GroupOf(subKey));
    settings.setValue(name, value);
}

QString PrepareTemplateFile()
{
    const QString shipped = DataDir() + QStringLiteral("templates.dat");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With no writable data location, the shipped file is used directly, or an empty path is
    // returned when it is missing too.
    if (folder.isEmpty())
        return QFileInfo::exists(shipped) ? shipped : QString();
    const QString own = QDir(folder).filePath(QStringLiteral("templates.dat"));
    if (QFileInfo::exists(own))
        return own;
    // Without a shipped file, the user's path is returned even though nothing exists there yet.
    if (!QFileInfo::exists(shipped))
        return own;
    if (QDir().mkpath(folder) && QFile::copy(shipped, own)) {
        // The shipped file may be read-only; the user's copy is theirs to
        // change.
        QFile::setPermissions(own, QFile::permissions(own) | QFileDevice::WriteOwner);
        return own;
    }
    return shipped;
}

// QTemporaryDir creates the folder at once and replaces XXXXXX with random characters. If creation
// fails, isValid() is false and every accessor below returns an empty string.
TInstanceFiles::TInstanceFiles()
    : fFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("lumafold-XXXXXX")))
{}

QString TInstanceFiles::Folder() const
{
    return fFolder.isValid() ? fFolder.path() : QString();
}

QString TInstanceFiles::WatermarkPreviewFile() const
{
    return fFolder.isValid() ? fFolder.filePath(QStringLiteral("wm.tmp")) : QString();
}

QString TInstanceFiles::MoviePreviewFile() const
{
    return fFolder.isValid() ? fFolder.filePath(QStringLiteral("mv.tmp")) : QString();
}

void TInstanceFiles::RemovePreviewFiles() const
{
    // Both paths are empty when the folder is invalid, so nothing is removed then.
    for (const QString &file : {WatermarkPreviewFile(), MoviePreviewFile()}) {
        if (!file.isEmpty() && QFileInfo::exists(file))
            QFile::remove(file);
    }
}
