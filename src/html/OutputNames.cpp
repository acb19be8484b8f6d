#include "html/OutputNames.h"

#include "html/Utils.h"
#include "project/Project.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kJpegExt = QStringLiteral(".jpg");

// Position of the dot that starts the last extension of a plain file name,
// or -1 when it has none.
qsizetype ExtensionStart(const QString &name)
{
    return name.lastIndexOf(u'.');
}

// The source's file name without folder and without its last extension.
// Projects written on Windows hold backslashes, so both separators count.
QString BaseNameOf(const QString &path)
{
    QString name = FileNameOf(path);
    const qsizetype dot = ExtensionStart(name);
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString LowerAsciiLetters(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    }
    return text;
}

// Name comparisons of the output lists ignore letter case.
QString NameKey(const QString &name)
{
    return name.toLower();
}

// "_" + k inserted before the extension.
QString WithCounter(const QString &name, int k)
{
    qsizetype dot = ExtensionStart(name);
    if (dot < 0)
        dot = name.size();
    return name.left(dot) + u'_' + QString::number(k) + name.mid(dot);
}

// Tries "_1", "_2", ... until the name is free. Each counter is added to the
// name of the previous try, so they accumulate (photo_1_2.jpg): names of
// galleries built earlier stay the same.
template<typename Taken> QString MakeUnique(QString name, Taken taken)
{
    for (int k = 1; taken(name); ++k)
        name = WithCounter(name, k);
    return name;
}

QString Numbered(qint64 number, int width)
{
    const QString digits = QString::number(number < 0 ? -number : number).rightJustified(width, u'0');
    return number < 0 ? u'-' + digits : digits;
}

// A folder setting as a path part: "/" separators and a final separator,
// empty when the setting is empty.
QString FolderPart(const QString &folder)
{
    QString f = ToUrlPath(folder);
    if (!f.isEmpty() && !f.endsWith(u'/'))
        f += u'/';
    return f;
}

QString DirOf(const TProject &project, const QString &folder)
{
    QString dir = project.TargetDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\'))
        dir += u'/';
    return dir + FolderPart(folder);
}

QString RefOf(const QString &folder, bool useServer, const QString &serverPath, const QString &fileName, bool strict)
{
    const QString name = strict ? UrlEncodeName(fileName) : UrlPathName(fileName);
    if (useServer)
        return ServerUrl(serverPath) + name;
    return UrlFolderPath(FolderPart(folder)) + name;
}

// True for the names the thumbnail index pages take: IndexFile + HTMLExt and
// "page" + n + HTMLExt, n >= 2 written without leading zeros.
bool IsThumbPageName(const TProject &project, const QString &name)
{
    const QString key = NameKey(name);
    if (key == NameKey(project.IndexFile + project.HTMLExt))
        return true;
    const QString ext = NameKey(project.HTMLExt);
    if (!key.startsWith(QLatin1String("page")) || !key.endsWith(ext))
        return false;
    const QString digits = key.mid(4, key.size() - 4 - ext.size());
    if (digits.isEmpty() || digits.at(0) == u'0')
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return digits != QLatin1String("1");
}

} // namespace

const TOutputEntry &TGalleryOutputs::Entry(int i) const
{
    static const TOutputEntry none;
    return i >= 0 && size_t(i) < Entries.size() ? Entries[size_t(i)] : none;
}

QString GetOutputFileName(const TProject &project, const QString &prefix, const QString &suffix, int fileIndex,
                          TRenameMethod renameIndex, int startNumber, const QString &randomName)
{
    const TFileInfo &file = project.FilesList.at(size_t(fileIndex));
    const QString base = BaseNameOf(file.FileName);
    QString middle;
    switch (renameIndex) {
    case rmOriginalLowercase:
        middle = LowerAsciiLetters(base);
        break;
    case rmWebSafe:
        middle = WebSafeName(base);
        break;
    case rmNumbered:
        middle = Numbered(qint64(startNumber) + fileIndex, int(QString::number(project.FilesList.size()).size()));
        break;
    case rmRandom:
        // Drawn once per entry (DrawRandomNames) so that images, thumbnails
        // and the pages linking them agree however often names are made.
        middle = file.RandomName.isEmpty() ? randomName : file.RandomName;
        break;
    default: // rmOriginal, and any value outside the list: the name as it is
        middle = base;
    }
    return prefix + middle + suffix + kJpegExt;
}

void GetOutputFileNames(const TProject &project, TGalleryOutputs &outputs)
{
    const int count = int(project.FilesList.size());
    outputs.Entries.resize(size_t(count));
    QSet<QString> images;
    QSet<QString> thumbs;
    for (int i = 0; i < count; ++i) {
        // An entry without letters of its own gets one set for both names.
        const QString letters = project.FilesList[size_t(i)].RandomName.isEmpty() ? RandomLetters() : QString();
        TOutputEntry &entry = outputs.Entries[size_t(i)];
        entry.ImageName = MakeUnique(GetOutputFileName(project, project.iPrefix, project.iSuffix, i,
                                                       project.iRenameIndex, project.iStartNumber, letters),
                                     [&](const QString &n) { return images.contains(NameKey(n)); });
        images.insert(NameKey(entry.ImageName));

        // Thumbnails live in their own folder, so only their own names count.
        entry.ThumbName = MakeUnique(GetOutputFileName(project, project.thPrefix, project.thSuffix, i,
                                                       project.thRenameIndex, project.thStartNumber, letters),
                                     [&](const QString &n) { return thumbs.contains(NameKey(n)); });
        thumbs.insert(NameKey(entry.ThumbName));
    }
}

QStringList ImagePageNames(const TProject &project, const TGalleryOutputs &outputs)
{
    QStringList pages;
    pages.reserve(qsizetype(outputs.Entries.size()));
    QSet<QString> taken;
    for (const TOutputEntry &entry : outputs.Entries) {
        const QString &image = entry.ImageName;
        const qsizetype dot = ExtensionStart(image);
        // An index page name counts as taken, whatever the number of pages:
        // the names then do not change when the table size does.
        const QString name = MakeUnique((dot >= 0 ? image.left(dot) : image) + project.HTMLExt, [&](const QString &n) {
            return IsThumbPageName(project, n) || taken.contains(NameKey(n));
        });
        taken.insert(NameKey(name));
        pages.append(name);
    }
    return pages;
}

QString ThumbPageName(const TProject &project, int pageNumber)
{
    if (pageNumber <= 1)
        return project.IndexFile + project.HTMLExt;
    return QStringLiteral("page") + QString::number(pageNumber) + project.HTMLExt;
}

QString ImagesDir(const TProject &project)
{
    return DirOf(project, project.iFolder);
}

QString ThumbsDir(const TProject &project)
{
    return DirOf(project, project.thFolder);
}

QString ImageRef(const TProject &project, const QString &fileName, bool strict)
{
    return RefOf(project.iFolder, project.iUseServerPath, project.iServerPath, fileName, strict);
}

QString ThumbRef(const TProject &project, const QString &fileName, bool strict)
{
    return RefOf(project.thFolder, project.thUseServerPath, project.thServerPath, fileName, strict);
}
