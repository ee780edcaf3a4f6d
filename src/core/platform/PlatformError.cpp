#include "core/platform/PlatformError.h"

namespace pxw {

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
    return PlatformError("'" + text + "' is not a valid integer value");
}

PlatformError PlatformError::cannotCreateFile(const std::string& path)
{
    return PlatformError("Cannot create file " + path);
}

PlatformError PlatformError::jpegError(int code) { return PlatformError("JPEG error #" + std::to_string(code)); }

}  // namespace pxw
