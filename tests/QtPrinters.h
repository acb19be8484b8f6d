#pragma once

#include <QString>

#include <ostream>

// Readable output for QString in assertions and test names.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
