#pragma once

#include <exception>
#include <string>
#include <utility>

// The failures the program reports through its error box. Messages are held as
// bytes of the ANSI code page (Windows-1251), the same encoding as test files,
// so a text read from a file can be quoted in a message unchanged.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    // The whole message, NUL bytes of a quoted text included.
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created, opened, read, written or closed.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);

    const int ErrorCode;
};

// A slot of a question bank outside 1 to 255 was asked for.
class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
};

// The message for an input/output error code: "File not found" for 2 and so on.
std::string InOutErrorMessage(int errorCode);
