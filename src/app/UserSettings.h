#pragma once

#include <QString>
#include <QTemporaryDir>

// Per-user values of the running version, kept in the user's settings of
// organisation "Orvanta", application "Lumafold", under the group named by
// ShortVersion() (plus subKey, empty in every use). Reading never fails:
// any problem gives the default. Writing that cannot be done is skipped.
QString ReadRegString(const QString &subKey, const QString &name, const QString &defaultValue);
void WriteRegString(const QString &subKey, const QString &name, const QString &value);

// The user's colour templates file: a copy of the shipped templates.dat in
// the user's data folder, made the first time it is needed so the user can
// save templates of their own. When no copy can be made, the shipped file
// (which may be read-only). Empty when neither exists.
QString PrepareTemplateFile();

// A folder of this running instance for its temporary files (the watermark
// and movie previews), private to the user and removed with everything in
// it when the object is destroyed.
class TInstanceFiles
{
public:
    TInstanceFiles();

    // Empty when no temporary folder could be made.
    QString Folder() const;
    // "wm.tmp" and "mv.tmp" in that folder.
    QString WatermarkPreviewFile() const;
    QString MoviePreviewFile() const;
    // Deletes the preview files that exist.
    void RemovePreviewFiles() const;

private:
    QTemporaryDir fFolder;
};
