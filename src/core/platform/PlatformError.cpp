#include "core/platform/PlatformError.h"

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

}  // namespace pxw
