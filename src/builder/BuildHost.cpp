/*
 * Turns the build's progress, status, current-file and cancel events into the fixed English texts
 * that every host shows, so that the window and the terminal word them alike. Each function only
 * builds a string from its arguments and keeps no state.
 */
#include "builder/BuildHost.h"

// The done flag picks the past-tense wording, and otherwise the ongoing one is used. The style
// sheet texts ignore current and total and always read 1/1. A kind value outside the enum falls
// through both switches and gives an empty string.
QString ProgressText(TProgressKind kind, int current, int total, bool done)
{
    if (done) {
        switch (kind) {
        case TProgressKind::Images:
            return QStringLiteral("Created %1/%2 Images.").arg(current).arg(total);
        case TProgressKind::Thumbs:
            return QStringLiteral("Created %1/%2 Thumbnails.").arg(current).arg(total);
        case TProgressKind::ImagePages:
            return QStringLiteral("Created %1/%2 Image Pages.").arg(current).arg(total);
        case TProgressKind::ThumbPages:
            return QStringLiteral("Created %1/%2 Thumbnail Pages.").arg(current).arg(total);
        case TProgressKind::StyleSheet:
            return QStringLiteral("Created 1/1 CSS File.");
        }
        return QString();
    }
    switch (kind) {
    case TProgressKind::Images:
        return QStringLiteral("Creating Image - %1/%2 ...").arg(current).arg(total);
    case TProgressKind::Thumbs:
        return QStringLiteral("Creating Thumbnail - %1/%2 ...").arg(current).arg(total);
    case TProgressKind::ImagePages:
        return QStringLiteral("Creating Image Page - %1/%2 ...").arg(current).arg(total);
    case TProgressKind::ThumbPages:
        return QStringLiteral("Creating Thumbnail Page - %1/%2 ...").arg(current).arg(total);
    case TProgressKind::StyleSheet:
        return QStringLiteral("Creating Cascading Style Sheet (CSS) - 1/1 ...");
    }
    return QString();
}

QString StatusText(TBuildStatus status)
{
    switch (status) {
    case TBuildStatus::ProcessingImage:
        return QStringLiteral("Status: Processing Image...");
    case TBuildStatus::CreatingThumbnail:
        return QStringLiteral("Status: Creating Thumbnail");
    case TBuildStatus::Ready:
        break;
    }
    // Only the two busy states return early, so Ready, and any value outside the three named ones,
    // shows "Status: Ready".
    return QStringLiteral("Status: Ready");
}

QString CurrentFileText(const QString &fileName)
{
    return fileName.isEmpty() ? QString() : QStringLiteral("File: ") + fileName;
}

QString CancelQuestion()
{
    return QStringLiteral("Do you want to cancel the job?");
}
