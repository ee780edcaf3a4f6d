#include "core/platform/FileWrite.h"

#include "core/platform/PlatformError.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pxw {
namespace {

// Maps the errno of a failed create, write, close or rename to the message
// the user sees.
PlatformError writeErrorFor(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return PlatformError::fileAccessDenied();
    case ENOSPC:
    case EDQUOT: return PlatformError::diskFull();
    default: return PlatformError::ioError(err);
    }
}

// Removes the temporary file unless it has been renamed into place, so no
// failure path can leave one behind.
class TempFile {
public:
    explicit TempFile(const std::string& path) : name_(path.begin(), path.end())
    {
        static constexpr char kSuffix[] = ".XXXXXX";
        name_.insert(name_.end(), kSuffix, kSuffix + sizeof kSuffix); // with the terminating NUL
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0)
            throw writeErrorFor(errno);
    }
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(name_.data());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const char* name() const { return name_.data(); }

    // Closes the descriptor and reports the error of close itself, since a
    // delayed write error (NFS, quotas) may only show up there.
    void close()
    {
        const int descriptor = fd_;
        fd_ = -1;
        if (::close(descriptor) != 0)
            throw writeErrorFor(errno);
    }

    // Marks the file as renamed, so the destructor leaves it alone.
    void commit() { committed_ = true; }

private:
    std::vector<char> name_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    TempFile temp(path);
    // mkstemp creates the file private to the owner; a settings or picture
    // file should be readable like any other file the user saves.
    if (::fchmod(temp.fd(), 0644) != 0)
        throw writeErrorFor(errno);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw writeErrorFor(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    temp.close();

    if (::rename(temp.name(), path.c_str()) != 0)
        throw writeErrorFor(errno);
    temp.commit();
}

} // namespace pxw
