#include "html/NavImages.h"

#include "NavImageData.h"
#include "html/Utils.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray BuiltInNavImage(const QString &resourceName)
{
    for (std::size_t i = 0; i < kNavImageDataCount; ++i) {
        if (resourceName == QLatin1String(kNavImageData[i].Name))
            return QByteArray::fromRawData(reinterpret_cast<const char *>(kNavImageData[i].Data),
                                           qsizetype(kNavImageData[i].Size));
    }
    return QByteArray();
}

QString NavImageExtension(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u'.')
            return path.mid(i);
        if (c == u'/' || c == u'\\')
            break;
    }
    return QString();
}

namespace {

// Built-in pictures replace a file of the same name; a read-only one is an
// error, as for any other file the build cannot write.
void WriteBuiltIn(const QString &resourceName, const QString &destination)
{
    const QByteArray data = BuiltInNavImage(resourceName);
    // Refused like a read-only page, also for a user whose rights would let
    // the write through.
    const QFileInfo existing(destination);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (existing.isFile() && (!existing.isWritable() || !(existing.permissions() & anyWrite)))
        throw EFileError(QStringLiteral("Cannot write %1: the file is read-only").arg(destination));
    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Cannot write %1: %2").arg(destination, file.errorString()));
    if (file.write(data) != data.size() || !file.flush())
        throw EFileError(QStringLiteral("Cannot write %1: %2").arg(destination, file.errorString()));
}

} // namespace

void TProject::CopyNavImages() const
{
    const QDir target(TargetDir);
    auto path = [&target](const QString &name) { return target.filePath(name); };

    if ((!imTextLinks && imInternalImages) || (!thTextLinks && thInternalImages)) {
        WriteBuiltIn(QStringLiteral("RC_FIRST"), path(QStringLiteral("first.gif")));
        WriteBuiltIn(QStringLiteral("RC_PREV"), path(QStringLiteral("prev.gif")));
        WriteBuiltIn(QStringLiteral("RC_HOME"), path(QStringLiteral("home.gif")));
        WriteBuiltIn(QStringLiteral("RC_NEXT"), path(QStringLiteral("next.gif")));
        WriteBuiltIn(QStringLiteral("RC_LAST"), path(QStringLiteral("last.gif")));
    }
    if (!imTextLinks && imSlideShow) {
        WriteBuiltIn(QStringLiteral("RC_STOP"), path(QStringLiteral("pause.gif")));
        WriteBuiltIn(QStringLiteral("RC_NEXT"), path(QStringLiteral("play.gif")));
    }
    // User pictures keep their own extension; missing ones are skipped.
    auto copy = [&path](const QString &source, const QString &baseName) {
        CopyFileOver(source, path(baseName + NavImageExtension(source)));
    };
    if (!imTextLinks && !imInternalImages) {
        copy(imFirstFile, QStringLiteral("navfirst"));
        copy(imPreviousFile, QStringLiteral("navprev"));
        copy(imGalleryFile, QStringLiteral("navhome"));
        copy(imNextFile, QStringLiteral("navnext"));
        copy(imLastFile, QStringLiteral("navlast"));
    }
    if (!thTextLinks && !thInternalImages) {
        copy(thFirstFile, QStringLiteral("thnavfirst"));
        copy(thPreviousFile, QStringLiteral("thnavprev"));
        copy(thNextFile, QStringLiteral("thnavnext"));
        copy(thLastFile, QStringLiteral("thnavlast"));
    }
}
