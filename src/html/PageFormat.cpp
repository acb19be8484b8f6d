#include "html/PageFormat.h"

#include <cstring>

QString FormatLine(const char *templ, std::initializer_list<TFormatArg> args)
{
    QString result;
    result.reserve(qsizetype(std::strlen(templ)) + 32);
    auto next = args.begin();
    for (const char *p = templ; *p; ++p) {
        if (*p == '%' && p[1] == '%') {
            result += u'%';
            ++p;
        } else if (*p == '%' && (p[1] == 's' || p[1] == 'd')) {
            // A template with more placeholders than values leaves the rest
            // empty rather than reading past the list.
            if (next != args.end())
                result += (next++)->Text();
            ++p;
        } else {
            result += QLatin1Char(*p);
        }
    }
    return result;
}
