#pragma once

#include <QString>

#include <initializer_list>

// One value for a markup template: a text or a decimal integer.
class TFormatArg
{
public:
    TFormatArg(const QString &text)
        : fText(text)
    {}
    TFormatArg(int number)
        : fText(QString::number(number))
    {}
    const QString &Text() const { return fText; }

private:
    QString fText;
};

// Fills a markup template the way the pages' templates are written: "%s"
// and "%d" take the next value in order, "%%" is one "%". Values are
// inserted as they are (no escaping, no further substitution), so a value
// holding "%s" stays intact. The template is ASCII.
QString FormatLine(const char *templ, std::initializer_list<TFormatArg> args = {});
