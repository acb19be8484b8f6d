#include "html/OutputNames.h"

#include "html/Utils.h"
#include "project/Project.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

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

// The longest file name (in bytes) the file systems take, less room for a
// counter ("_" and up to seven digits) that may still be added.
constexpr qsizetype kNameMax = 255;
constexpr qsizetype kCounterRoom = 8;

// A name within the file system's limit: a longer one keeps its extension
// and as much of its beginning as fits, then "~" and a short hash of the
// whole name, so that two long names that begin alike stay apart.
QString FitName(const QString &name)
{
    if (QFile::encodeName(name).size() <= kNameMax - kCounterRoom)
        return name;
    const qsizetype dot = ExtensionStart(name);
    QString extension = dot >= 0 ? name.mid(dot) : QString();
    if (QFile::encodeName(extension).size() > 16)
        extension.clear(); // a "extension" that long is part of the name
    QString stem = dot >= 0 && !extension.isEmpty() ? name.left(dot) : name;
    const QString hash =
        u'~' + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const qsizetype room = kNameMax - kCounterRoom - QFile::encodeName(hash + extension).size();
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + hash + extension;
}

// Hands out names that are unique ignoring case. A name already given (or
// reserved) gets the first free counter "_1", "_2", ... before its extension.
// The counter replaces, it does not pile up (photo, photo_1, photo_2), so a
// name never grows past its first form plus one counter. Each name remembers
// where its last search ended: counters below that are all taken, so a name
// repeated n times costs n look-ups in all, as n different names do.
class TUniqueNames
{
public:
    explicit TUniqueNames(std::function<bool(const QString &)> reserved = {})
        : fReserved(std::move(reserved))
    {}

    QString Take(const QString &wanted)
    {
        const QString name = FitName(wanted);
        QString candidate = name;
        if (Taken(candidate)) {
            int &counter = fNextCounter[NameKey(name)];
            do
                candidate = WithCounter(name, ++counter);
            while (Taken(candidate));
        }
        fTaken.insert(NameKey(candidate));
        return candidate;
    }

private:
    bool Taken(const QString &name) const { return fTaken.contains(NameKey(name)) || (fReserved && fReserved(name)); }

    std::function<bool(const QString &)> fReserved;
    QSet<QString> fTaken;
    QHash<QString, int> fNextCounter; // the last counter tried, by name key
};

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
    // Thumbnails live in their own folder, so only their own names count.
    TUniqueNames images;
    TUniqueNames thumbs;
    for (int i = 0; i < count; ++i) {
        // An entry without letters of its own gets one set for both names.
        const QString letters = project.FilesList[size_t(i)].RandomName.isEmpty() ? RandomLetters() : QString();
        TOutputEntry &entry = outputs.Entries[size_t(i)];
        entry.ImageName = images.Take(GetOutputFileName(project, project.iPrefix, project.iSuffix, i,
                                                        project.iRenameIndex, project.iStartNumber, letters));
        entry.ThumbName = thumbs.Take(GetOutputFileName(project, project.thPrefix, project.thSuffix, i,
                                                        project.thRenameIndex, project.thStartNumber, letters));
    }
}

QStringList ImagePageNames(const TProject &project, const TGalleryOutputs &outputs)
{
    QStringList pages;
    pages.reserve(qsizetype(outputs.Entries.size()));
    // An index page name counts as taken, whatever the number of pages: the
    // names then do not change when the table size does.
    TUniqueNames names([&project](const QString &n) { return IsThumbPageName(project, n); });
    for (const TOutputEntry &entry : outputs.Entries) {
        const QString &image = entry.ImageName;
        const qsizetype dot = ExtensionStart(image);
        pages.append(names.Take((dot >= 0 ? image.left(dot) : image) + project.HTMLExt));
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
