#pragma once
// The exception classes that failing toolkit operations raise. Each carries
// the exact message the player reads in the error report.

#include <QString>
#include <exception>
#include <string>

namespace toolkit {

/// The C library's description of an error code, without the trailing
/// blanks, control characters and full stops some descriptions carry.
QString SystemErrorText(int errorCode);

/// The message of a failing system call: "System Error.  Code: N." and, on a
/// line of its own, the system's description of the error code.
QString SystemErrorMessage(int errorCode);

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

/// Ends a handler silently: the error report shows nothing for it.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

/// A failing text-file operation (open, end-of-data test, read, close).
class EInOutError : public Exception {
public:
    EInOutError(QString message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

/// A file that cannot be opened as a stream.
class EFOpenError : public Exception {
    using Exception::Exception;
};

/// A stream that ends before the data a reader needs.
class EReadError : public Exception {
    using Exception::Exception;
};

/// A picture file whose contents the bitmap reader refuses.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

/// A system call that failed with an error code.
class EOSError : public Exception {
public:
    EOSError(QString message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

} // namespace toolkit
