#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of the program's own exceptions. The text is what the user sees in an
// error box: either an internal fault in the form "Class.Method() >> problem"
// or a Polish message about something the user can correct.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Ends the current action without a word (a declined confirmation).
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "SilentAbort"; }
};

// Conversion of a text to a number or date failed.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// An XML document could not be parsed or is not what the reader expects.
class EXmlError : public Exception
{
public:
    using Exception::Exception;
};

// An index outside the range of a list (tasks, sub-tasks).
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};
