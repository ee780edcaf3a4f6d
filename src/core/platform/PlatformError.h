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
    // "'<text>' is not a valid integer value", with text's control bytes
    // (below 0x20, and 0x7F) written as \xHH so the message holds all of it.
    static PlatformError invalidInteger(const std::string& text);
    static PlatformError cannotCreateFile(const std::string& path);
    // "Cannot open file <path>: not a regular file", for a folder, named
    // pipe, device or socket where a file's bytes are wanted.
    static PlatformError notRegularFile(const std::string& path);
    static PlatformError jpegError(int code);
    // "<name> holds no screens": the viewer's word for a container opened
    // that lists nothing.
    static PlatformError holdsNoScreens(const std::string& name);
    // message as an error of the file called name: "<name>: <message>",
    // name without its trailing blanks, unless message names it already
    // (as "Cannot read game.tzx: ..." does), so it is never named twice.
    static PlatformError ofFile(const std::string& name, const std::string& message);
};

// "No screens in <name>": a container that lists no screen, nothing having
// failed while it was listed. name() is the container's file name, for
// wording the message otherwise.
class NoScreensError : public PlatformError {
public:
    explicit NoScreensError(const std::string& name) : PlatformError("No screens in " + name), name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace pxw
