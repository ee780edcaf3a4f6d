#include "core/platform/FileRead.h"

#include "core/platform/PlatformError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace pxw {
namespace {

std::atomic<std::uint64_t> openCount{0};

// Maps the errno of a failed open or read to the message the user sees.
PlatformError errorFor(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return PlatformError::fileNotFound();
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return PlatformError::fileAccessDenied();
    default:
        return PlatformError::ioError(err);
    }
}

// Opens a regular file for reading and closes it however the read ends.
class Fd {
public:
    // O_NONBLOCK makes opening a named pipe return at once instead of waiting
    // for a writer; regular files ignore it, and anything else is refused
    // before a read could block. O_NOCTTY keeps a terminal from becoming ours.
    explicit Fd(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
        openCount.fetch_add(1, std::memory_order_relaxed);
        // A socket, or a device without its driver, cannot even be opened.
        if (fd_ < 0 && (errno == ENXIO || errno == ENODEV))
            throw PlatformError::notRegularFile(path);
        if (fd_ < 0)
            throw errorFor(errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            const int err = errno;
            ::close(fd_);
            throw errorFor(err);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw PlatformError::notRegularFile(path);
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Gives up the descriptor: the caller closes it.
    int release() { return std::exchange(fd_, -1); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// Room to read into when the size gives no hint (a file of size 0 in /proc
// may still hold bytes).
constexpr std::size_t kFirstReadBytes = 4096;

std::vector<std::uint8_t> readAt(const std::string& path, std::uint64_t offset, std::size_t maxBytes)
{
    Fd fd(path);
    // The buffer starts at what the file holds, not at maxBytes (a cap far
    // above the usual size), and grows while a growing file has more.
    const std::uint64_t left = fd.size() > offset ? fd.size() - offset : 0;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, left + 1)));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == out.size())
            out.resize(std::min(maxBytes, std::max(2 * out.size(), kFirstReadBytes)));
        const ssize_t n = ::pread(fd.get(), out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errorFor(errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

}  // namespace

std::vector<std::uint8_t> readFilePrefix(const std::string& path, std::size_t maxBytes)
{
    return readAt(path, 0, maxBytes);
}

std::vector<std::uint8_t> readFileSlice(const std::string& path, std::uint64_t offset, std::size_t maxBytes)
{
    // Offsets beyond what off_t holds are past the end of any real file.
    if (offset > static_cast<std::uint64_t>(INT64_MAX) - maxBytes) {
        Fd fd(path);  // still report a missing or unreadable file
        return {};
    }
    return readAt(path, offset, maxBytes);
}

int openFileForReading(const std::string& path)
{
    Fd fd(path);
    // Reads block again: the library reads a regular file.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.release();
}

std::uint64_t fileOpenCount() { return openCount.load(std::memory_order_relaxed); }

}  // namespace pxw
