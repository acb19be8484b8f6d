/*
 * Finds the read-only data folder and builds mask file paths from it. An override set by
 * SetDataDir, kept in a function-local static, takes precedence over the search; DataDir always
 * ends with a separator, and MaskFilePath gives a path only for plain file names.
 */
#include "project/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Function-local, so it is created on first use; empty means no override.
QString &Override()
{
    static QString folder;
    return folder;
}

QString WithSeparator(QString folder)
{
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

QString DataDir()
{
    if (!Override().isEmpty())
        return Override();
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {appDir + QStringLiteral("/data"), appDir + QStringLiteral("/../share/lumafold"),
                                    QStringLiteral(LUMAFOLD_RESOURCE_DIR)};
    for (const QString &c : candidates) {
        // A candidate counts only when templates.dat is in it, not just when the folder exists.
        if (QFileInfo::exists(c + QStringLiteral("/templates.dat")))
            return WithSeparator(QDir::cleanPath(c));
    }
    // With no candidate holding templates.dat, the build-time folder is still returned.
    return WithSeparator(QStringLiteral(LUMAFOLD_RESOURCE_DIR));
}

QString MasksDir()
{
    return DataDir() + QStringLiteral("masks") + QDir::separator();
}

bool IsMaskFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

QString MaskFilePath(const QString &name)
{
    return IsMaskFileName(name) ? MasksDir() + name : QString();
}

void SetDataDir(const QString &folder)
{
    // An empty folder clears the override, and DataDir searches again.
    Override() = folder.isEmpty() ? QString() : WithSeparator(folder);
}
