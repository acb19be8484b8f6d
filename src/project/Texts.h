#pragma once

#include <QByteArray>
#include <QString>

// Text rules every layer shares.

// Removes every leading and trailing character whose code is at or below the
// space (blanks, tabs, line breaks, other control characters) and nothing
// else: a no-break space is text.
QString TrimBlanks(const QString &text);
// True when the text holds nothing but such characters.
bool IsBlank(const QString &text);

// Windows-1252 ("ANSI"): characters it cannot hold become "?".
QByteArray ToAnsi(const QString &text);
// True when ToAnsi writes the character (a Unicode code point) as itself.
bool AnsiHolds(char32_t c);
QString FromAnsi(const QByteArray &bytes);
