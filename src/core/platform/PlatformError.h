// The error type that every failing operation raises, carrying the exact text
// the user sees in the error box.
#pragma once

#include <stdexcept>
#include <string>

namespace pxw {

// A failure reported to the user by the handler guard; what() is the message
// text exactly as shown, and the rest of the failing handler is skipped.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}

    static PlatformError fileNotFound();
    static PlatformError fileAccessDenied();
    static PlatformError readBeyondEndOfFile();
    static PlatformError diskFull();
    static PlatformError ioError(int code);
    static PlatformError listIndexOutOfBounds(int index);
    static PlatformError invalidInteger(const std::string& text);
    static PlatformError cannotCreateFile(const std::string& path);
    static PlatformError jpegError(int code);
};

}  // namespace pxw
