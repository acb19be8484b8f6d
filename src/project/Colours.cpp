/*
 * Converts between a TColor, which holds red in its lowest byte, and "#RRGGBB" text, so red is
 * written first although it sits lowest in the number.
 */
#include "project/Colours.h"

#include "project/Errors.h"

QString ColorToHtml(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor HtmlToColor(const QString &text)
{
    const qsizetype start = text.indexOf(u'#') + 1; // 0 when there is no "#"
    auto pair = [&](qsizetype offset) {
        const QString digits = text.mid(start + offset, 2);
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        // toUInt accepts a sign or a single digit; a colour pair does not.
        if (!ok || digits.size() != 2 || !digits.at(0).isLetterOrNumber() || !digits.at(1).isLetterOrNumber())
            throw EConvertError(QStringLiteral("'%1' is not a valid colour").arg(text));
        return value;
    };
    // Red is the first pair but the lowest byte: "#FF8000" gives 255 + 256 * 128 + 65536 * 0 =
    // 0x0080FF, and ColorToHtml turns 0x0080FF back into "#FF8000".
    return pair(0) + 256 * pair(2) + 65536 * pair(4);
}
