#include "html/ThumbText.h"

#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/Utils.h"
#include "imaging/ImageHeader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// A file name without its last extension.
QString WithoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

// Sizes and amounts as the regional settings write a plain number with two
// decimals: the locale's decimal separator, no digit grouping.
QString TwoDecimals(double value)
{
    QString text = QString::number(value, 'f', 2);
    text.replace(u'.', QLocale::system().decimalPoint());
    return text;
}

// The locale's long time format without its time-zone part: a caption shows
// the clock time of the file, as the short formats do.
QString LongTimeFormat()
{
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (!result.isEmpty() && result.back() == u' ')
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

QString DateText(const QDateTime &time, bool withTime)
{
    if (!time.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    QString text = locale.toString(time.date(), QLocale::ShortFormat);
    if (withTime)
        text += u' ' + locale.toString(time.time(), LongTimeFormat());
    return text;
}

} // namespace

QString GetThumbText(const TProject &project, int thumbID, int descID)
{
    if (thumbID < 0 || thumbID >= int(project.FilesList.size()))
        return QString();
    if (descID < 0 || descID > 8)
        descID = 0;

    const TFileInfo &entry = project.FilesList[size_t(thumbID)];
    const bool movie = project.IsMediaFile(thumbID);
    const QString n0 = FileNameOf(entry.FileName);
    const bool movieSource = movie && project.thLinkToVideos;
    const QString path = movieSource ? entry.FileName : ImagesDir(project) + project.OutputIFiles.value(thumbID);
    // Sizes and dates of a movie are those of its copy beside the pages.
    const QString measured = movie ? TargetFilePath(project, n0) : path;

    switch (descID) {
    case 0: {
        int width = 0;
        int height = 0;
        if (movieSource)
            ReadMovieSize(path, width, height);
        else
            ReadImageSize(path, width, height);
        return QString::number(width) + QStringLiteral(" x ") + QString::number(height);
    }
    case 1:
        return movie ? n0 : WithoutExtension(n0) + QStringLiteral(".jpg");
    case 2:
        return WithoutExtension(n0);
    case 3:
        return QString::number(FileSizeOf(measured)) + QStringLiteral(" bytes");
    case 4:
        return TwoDecimals(double(FileSizeOf(measured)) / 1000.0) + QStringLiteral(" KB");
    case 5:
        return TwoDecimals(double(FileSizeOf(measured)) / 1000000.0) + QStringLiteral(" MB");
    case 6:
    case 7: {
        QFileInfo file(measured);
        // A movie not copied into the gallery is dated by its source.
        if (movie && !file.exists())
            file = QFileInfo(entry.FileName);
        return file.exists() ? DateText(file.lastModified(), descID == 7) : QString();
    }
    default:
        return entry.Description.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : entry.Description;
    }
}

QString GetThumbTextHtml(const TProject &project, int thumbID, int descID)
{
    const QString text = GetThumbText(project, thumbID, descID);
    return descID == 1 || descID == 2 ? EncodeEntities(text) : text;
}
