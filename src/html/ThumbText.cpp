#include "html/ThumbText.h"

#include "html/OutputNames.h"
#include "html/PageHead.h"
#include "html/Utils.h"
#include "project/Texts.h"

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

QString GetThumbText(const TProject &project, const TGalleryOutputs &outputs, int thumbID, TThumbText descID)
{
    if (thumbID < 0 || thumbID >= int(project.FilesList.size()))
        return QString();
    if (!IsThumbTextShown(descID))
        descID = ttDimensions;

    const TFileInfo &entry = project.FilesList[size_t(thumbID)];
    const TOutputEntry &output = outputs.Entry(thumbID);
    const bool movie = project.IsMediaFile(thumbID);
    const QString n0 = FileNameOf(entry.FileName);
    const bool movieSource = movie && project.thLinkToVideos;
    // Sizes and dates of a movie are those of its copy beside the pages.
    const QString measured = movie ? TargetFilePath(project, n0) : ImagesDir(project) + output.ImageName;

    switch (descID) {
    case ttDimensions: {
        int width = 0;
        int height = 0;
        if (movieSource) {
            width = output.MovieWidth;
            height = output.MovieHeight;
        } else if (output.ImageFound) {
            width = output.ImageWidth;
            height = output.ImageHeight;
        }
        return QString::number(width) + QStringLiteral(" x ") + QString::number(height);
    }
    case ttFileName:
        return movie ? n0 : WithoutExtension(n0) + QStringLiteral(".jpg");
    case ttFileNameWithoutExt:
        return WithoutExtension(n0);
    case ttFileSizeBytes:
        return QString::number(FileSizeOf(measured)) + QStringLiteral(" bytes");
    case ttFileSizeKB:
        return TwoDecimals(double(FileSizeOf(measured)) / 1000.0) + QStringLiteral(" KB");
    case ttFileSizeMB:
        return TwoDecimals(double(FileSizeOf(measured)) / 1000000.0) + QStringLiteral(" MB");
    case ttFileDate:
    case ttFileDateTime: {
        QFileInfo file(measured);
        // A movie not copied into the gallery is dated by its source.
        if (movie && !file.exists())
            file = QFileInfo(entry.FileName);
        return file.exists() ? DateText(file.lastModified(), descID == ttFileDateTime) : QString();
    }
    case ttDateTaken:
    case ttDateTimeTaken: {
        // The build reads the camera's date; without one, the source's time.
        QDateTime taken = output.DateTaken;
        if (!taken.isValid() && QFileInfo::exists(entry.FileName))
            taken = QFileInfo(entry.FileName).lastModified();
        return DateText(taken, descID == ttDateTimeTaken);
    }
    default:
        return IsBlank(entry.Description) ? QStringLiteral("&nbsp;") : entry.Description;
    }
}

QString GetThumbTextHtml(const TProject &project, const TGalleryOutputs &outputs, int thumbID, TThumbText descID)
{
    const QString text = GetThumbText(project, outputs, thumbID, descID);
    return descID == ttFileName || descID == ttFileNameWithoutExt ? EncodeEntities(text) : text;
}
