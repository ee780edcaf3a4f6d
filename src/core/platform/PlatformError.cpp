#include "core/platform/PlatformError.h"

#include <algorithm>

namespace pxw {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// text with every control byte (below 0x20, and 0x7F) written as \xHH, so a
// NUL or a line break cannot cut or split the message.
std::string escapedControlBytes(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= kFirstPrintable && byte != kDelete) {
            out += c;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Whether message names name as a word of its own (a..z in either case, as
// a listed name may be spelled otherwise than the file on disk): after its
// start, a blank or a "/", and before its end, a blank, ":" or ",".
bool namesFile(const std::string& message, const std::string& name)
{
    const auto sameLetters = [](char a, char b) { return upper(a) == upper(b); };
    const auto find = [&](std::size_t from) {
        const auto it = std::search(message.begin() + static_cast<std::ptrdiff_t>(from), message.end(), name.begin(),
                                    name.end(), sameLetters);
        return it == message.end() ? std::string::npos : static_cast<std::size_t>(it - message.begin());
    };
    for (std::size_t at = find(0); at != std::string::npos; at = find(at + 1)) {
        const std::size_t end = at + name.size();
        const bool starts = at == 0 || message[at - 1] == ' ' || message[at - 1] == '/';
        const bool ends = end == message.size() || message[end] == ' ' || message[end] == ':' || message[end] == ',';
        if (starts && ends)
            return true;
    }
    return false;
}

}  // namespace

PlatformError PlatformError::fileNotFound() { return PlatformError("File not found"); }

PlatformError PlatformError::fileAccessDenied() { return PlatformError("File access denied"); }

PlatformError PlatformError::readBeyondEndOfFile() { return PlatformError("Read beyond end of file"); }

PlatformError PlatformError::diskFull() { return PlatformError("Disk full"); }

PlatformError PlatformError::ioError(int code) { return PlatformError("I/O error " + std::to_string(code)); }

PlatformError PlatformError::listIndexOutOfBounds(int index)
{
    return PlatformError("List index out of bounds (" + std::to_string(index) + ")");
}

PlatformError PlatformError::invalidInteger(const std::string& text)
{
    return PlatformError("'" + escapedControlBytes(text) + "' is not a valid integer value");
}

PlatformError PlatformError::cannotCreateFile(const std::string& path)
{
    return PlatformError("Cannot create file " + path);
}

PlatformError PlatformError::notRegularFile(const std::string& path)
{
    return PlatformError("Cannot open file " + path + ": not a regular file");
}

PlatformError PlatformError::jpegError(int code) { return PlatformError("JPEG error #" + std::to_string(code)); }

PlatformError PlatformError::holdsNoScreens(const std::string& name) { return PlatformError(name + " holds no screens"); }

PlatformError PlatformError::ofFile(const std::string& name, const std::string& message)
{
    const std::string shown = name.substr(0, name.find_last_not_of(' ') + 1);
    if (shown.empty() || namesFile(message, shown))
        return PlatformError(message);
    return PlatformError(shown + ": " + message);
}

}  // namespace pxw
