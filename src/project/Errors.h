#pragma once

#include <QString>

#include <stdexcept>

// Errors carry the text the user sees. They are raised where an operation
// cannot go on and shown once, by the command that started it.
class EError : public std::runtime_error
{
public:
    explicit EError(const QString &message)
        : std::runtime_error(message.toStdString())
        , fMessage(message)
    {}

    const QString &Message() const noexcept { return fMessage; }

private:
    QString fMessage;
};

// A text that does not convert to the number, Boolean or colour it stands for.
class EConvertError : public EError
{
public:
    using EError::EError;
};

// A scrambled bottom title without its marker.
class ECryptError : public EError
{
public:
    using EError::EError;
};

// A file that cannot be read, parsed or written; the message names the file.
class EFileError : public EError
{
public:
    using EError::EError;
};

// A file that could not be written: "Cannot write <file>: <cause>". The cause
// alone is kept for callers that word the message their own way.
class EWriteError : public EFileError
{
public:
    EWriteError(const QString &fileName, const QString &cause);
    const QString &Cause() const noexcept { return fCause; }

private:
    QString fCause;
};
