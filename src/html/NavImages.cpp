/*
 * Looks up built-in navigation GIFs by resource name, takes the extension from a path, and puts
 * the navigation pictures the pages need into the project's TargetDir. CopyNavImages reads the im*
 * and th* link settings to pick a mode. In one mode it writes built-in pictures through
 * WriteBuiltIn. In the other it copies the user's chosen files through the writePicture callback.
 */
#include "html/NavImages.h"

#include "NavImageData.h"
#include "html/Utils.h"
#include "project/AtomicFile.h"
#include "project/Errors.h"
#include "project/PictureFiles.h"
#include "project/Project.h"

#include <QDir>
#include <QFileInfo>

QByteArray BuiltInNavImage(const QString &resourceName)
{
    // A linear search; the first entry whose Name matches is returned. fromRawData does not copy,
    // so the array points into the static table.
    for (std::size_t i = 0; i < kNavImageDataCount; ++i) {
        if (resourceName == QLatin1String(kNavImageData[i].Name))
            return QByteArray::fromRawData(reinterpret_cast<const char *>(kNavImageData[i].Data),
                                           qsizetype(kNavImageData[i].Size));
    }
    // An unknown name gives an empty array.
    return QByteArray();
}

QString NavImageExtension(const QString &path)
{
    // The scan runs backward and stops at the first separator, so a dot in a folder name is never
    // taken. "dir/arrow.png" gives ".png", "a.tar.gz" gives ".gz", "pics.v2\arrow" gives empty,
    // and "arrow." gives ".".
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
    WriteFileAtomically(destination, BuiltInNavImage(resourceName), TReadOnlyPolicy::Refuse);
}

} // namespace

void CopyNavImages(const TProject &project, const TPictureWriter &writePicture)
{
    const QDir target(project.TargetDir);
    // Joins a bare name onto TargetDir with QDir::filePath.
    auto path = [&target](const QString &name) { return target.filePath(name); };

    // The five buttons are needed when image pages or thumbnail pages use internal pictures
    // instead of text links. They are written once even when both kinds use them.
    if ((!project.imTextLinks && project.imInternalImages) || (!project.thTextLinks && project.thInternalImages)) {
        WriteBuiltIn(QStringLiteral("RC_FIRST"), path(QStringLiteral("first.gif")));
        WriteBuiltIn(QStringLiteral("RC_PREV"), path(QStringLiteral("prev.gif")));
        WriteBuiltIn(QStringLiteral("RC_HOME"), path(QStringLiteral("home.gif")));
        WriteBuiltIn(QStringLiteral("RC_NEXT"), path(QStringLiteral("next.gif")));
        WriteBuiltIn(QStringLiteral("RC_LAST"), path(QStringLiteral("last.gif")));
    }
    if (!project.imTextLinks && project.imSlideShow) {
        WriteBuiltIn(QStringLiteral("RC_STOP"), path(QStringLiteral("pause.gif")));
        // The play button reuses the RC_NEXT bytes under a different file name.
        WriteBuiltIn(QStringLiteral("RC_NEXT"), path(QStringLiteral("play.gif")));
    }
    // User pictures keep their own extension; missing ones are skipped, and
    // only pictures are written. One that already lies where it goes stays.
    auto copy = [&path, &writePicture](const char *setting, const QString &source, const QString &baseName) {
        // This check runs for every setting passed, before the file is known to exist.
        CheckPictureSetting(setting, source);
        const QString destination = path(baseName + NavImageExtension(source));
        // canonicalFilePath is empty for a file that does not exist. A missing destination
        // therefore never matches an existing source, and the copy goes ahead.
        if (!writePicture || !QFileInfo(source).isFile() ||
            QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
            return;
        writePicture(source, destination);
    };
    // The user's own image-page pictures are used only when neither text links nor internal
    // pictures are chosen.
    if (!project.imTextLinks && !project.imInternalImages) {
        copy("imFirstFile", project.imFirstFile, QStringLiteral("navfirst"));
        copy("imPreviousFile", project.imPreviousFile, QStringLiteral("navprev"));
        copy("imGalleryFile", project.imGalleryFile, QStringLiteral("navhome"));
        copy("imNextFile", project.imNextFile, QStringLiteral("navnext"));
        copy("imLastFile", project.imLastFile, QStringLiteral("navlast"));
    }
    // The thumbnail set has no home picture, so only four are copied.
    if (!project.thTextLinks && !project.thInternalImages) {
        copy("thFirstFile", project.thFirstFile, QStringLiteral("thnavfirst"));
        copy("thPreviousFile", project.thPreviousFile, QStringLiteral("thnavprev"));
        copy("thNextFile", project.thNextFile, QStringLiteral("thnavnext"));
        copy("thLastFile", project.thLastFile, QStringLiteral("thnavlast"));
    }
}
