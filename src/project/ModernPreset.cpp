/*
 * Keeps the Modern pages choices as name and stored-value pairs, built on the first call and
 * returned by reference; every value is "-1", and settings not listed are left to their current
 * value.
 */
#include "project/ModernPreset.h"

const std::vector<std::pair<QString, QString>> &ModernPagesSettings()
{
    static const std::vector<std::pair<QString, QString>> settings = {
        {QStringLiteral("FitPages"), QStringLiteral("-1")},
        {QStringLiteral("ModernImages"), QStringLiteral("-1")},
        {QStringLiteral("KeyboardPaging"), QStringLiteral("-1")},
        {QStringLiteral("imEmbedMediaPlayer"), QStringLiteral("-1")},
        {QStringLiteral("imEmbedWMP"), QStringLiteral("-1")},
        {QStringLiteral("RemoveGPS"), QStringLiteral("-1")},
        {QStringLiteral("NeverEnlarge"), QStringLiteral("-1")},
    };
    return settings;
}
