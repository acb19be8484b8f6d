/*
 * Sorts out source file names by extension and gives the file list's sort order. The extension
 * lists are built once on first use, and SupportedExtensions includes the RAW and movie lists;
 * every Is...FileName check goes through HasExtension, which looks only at the part after the last
 * separator.
 */
#include "project/FileNames.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

QString FileNameOf(const QString &path)
{
    // Takes whichever separator comes last: "C:\pics/a.jpg" gives "a.jpg"; with no separator both
    // indexes are -1, so the whole path is returned.
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

const QStringList &MovieExtensions()
{
    static const QStringList list = {QStringLiteral(".avi"), QStringLiteral(".mpg"),  QStringLiteral(".mpeg"),
                                     QStringLiteral(".m2v"), QStringLiteral(".asf"),  QStringLiteral(".wmv"),
                                     QStringLiteral(".rm"),  QStringLiteral(".rmvb"), QStringLiteral(".ram"),
                                     QStringLiteral(".mkv"), QStringLiteral(".mov"),  QStringLiteral(".qt"),
                                     QStringLiteral(".avs"), QStringLiteral(".mp4")};
    return list;
}

const QStringList &RawExtensions()
{
    static const QStringList list = {QStringLiteral(".crw"), QStringLiteral(".cr2"), QStringLiteral(".nef"),
                                     QStringLiteral(".raw"), QStringLiteral(".pef"), QStringLiteral(".raf"),
                                     QStringLiteral(".x3f"), QStringLiteral(".bay"), QStringLiteral(".orf"),
                                     QStringLiteral(".srf"), QStringLiteral(".mrw"), QStringLiteral(".dcr"),
                                     QStringLiteral(".sr2"), QStringLiteral(".dng"), QStringLiteral(".erf"),
                                     QStringLiteral(".mef"), QStringLiteral(".arw"), QStringLiteral(".rw2")};
    return list;
}

const QStringList &SupportedExtensions()
{
    // Built once: the picture extensions, then RawExtensions, then MovieExtensions.
    static const QStringList list = [] {
        QStringList l = {QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".jpe"),
                         QStringLiteral(".gif"),  QStringLiteral(".pcx"),  QStringLiteral(".bmp"),
                         QStringLiteral(".dib"),  QStringLiteral(".rle"),  QStringLiteral(".png"),
                         QStringLiteral(".tif"),  QStringLiteral(".tiff"), QStringLiteral(".fax"),
                         QStringLiteral(".jp2"),  QStringLiteral(".psd"),  QStringLiteral(".webp"),
                         QStringLiteral(".heic"), QStringLiteral(".heif"), QStringLiteral(".avif")};
        l += RawExtensions();
        l += MovieExtensions();
        return l;
    }();
    return list;
}

namespace {

bool HasExtension(const QString &path, const QStringList &extensions)
{
    const QString name = FileNameOf(path);
    // The dot is searched in the file name only, so "dir.v2/readme" has no extension; "a.tar.JPG"
    // gives ".JPG", which matches ".jpg" because case is ignored.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    // A name that is only an extension, such as ".jpg", counts as having it.
    return extensions.contains(name.mid(dot), Qt::CaseInsensitive);
}

} // namespace

bool IsMovieFileName(const QString &path)
{
    return HasExtension(path, MovieExtensions());
}

bool IsRawFileName(const QString &path)
{
    return HasExtension(path, RawExtensions());
}

bool IsSupportedFileName(const QString &path)
{
    return HasExtension(path, SupportedExtensions());
}

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Empty when Qt reports no Documents location, so callers must handle an empty folder.
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

bool FileNameSortLess(const QString &a, const QString &b)
{
    // Only ASCII a-z is folded; other letters, accented ones included, compare by their raw code.
    auto folded = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = folded(a.at(i));
        const char16_t y = folded(b.at(i));
        if (x != y)
            return x < y;
    }
    // All shared characters are equal, so the shorter comes first: "IMG" before "img1"; names of
    // equal length that fold to the same text are equal, and the caller's stable sort keeps their
    // order.
    return a.size() < b.size();
}
