#include "core/platform/FileWrite.h"

#include "core/platform/PlatformError.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pxw {
namespace {

// Tries with other names when a temporary name is taken; only a folder
// filled with our own names on purpose could use them all up.
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, which the kernel applies
constexpr mode_t kPermissionBits = 07777;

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

// The folder part of path, up to and including its last "/"; empty for a
// name in the current folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The status of the file at path, or nothing when there is none (or it
// cannot be looked at, which creating the temporary file then reports).
std::optional<struct stat> existingFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

// Throws "File access denied" when the process may not write the existing
// file at path: renaming over it would replace a file the user protected.
// The check uses the effective ids, as opening the file would.
void refuseUnwritable(const std::string& path)
{
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw writeErrorFor(errno);
}

// 64 bits that differ between calls, also from several threads at once.
std::uint64_t uniqueBits()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^ counter.fetch_add(1) * 0x9E3779B97F4A7C15u;
}

// A temporary file name in folder: ".pxw-", 16 hexadecimal digits, ".tmp",
// hidden and of the same length whatever the target's name.
std::string temporaryName(const std::string& folder)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = folder + ".pxw-";
    std::uint64_t bits = uniqueBits();
    for (int i = 0; i < 16; ++i, bits >>= 4)
        name += kHex[bits & 0xF];
    name += ".tmp";
    return name;
}

// Gives the temporary file the owner, group and permission bits of the file
// it replaces. Changing the owner needs privileges and the group membership
// of it; what cannot be changed stays the writer's, and then the set-user-ID
// and set-group-ID bits are dropped rather than granted to the writer's ids.
void takeOverAttributes(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        throw writeErrorFor(errno);
    bool ownerKept = now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    if (!ownerKept) {
        ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (!ownerKept && now.st_gid != old.st_gid)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    mode_t mode = old.st_mode & kPermissionBits;
    if (!ownerKept)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    // After fchown, which may clear the set-ID bits.
    if (::fchmod(fd, mode) != 0)
        throw writeErrorFor(errno);
}

}  // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path))
{
    const std::optional<struct stat> old = existingFile(path_);
    if (old)
        refuseUnwritable(path_);

    const std::string folder = folderOf(path_);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(folder);
        fd_ = ::open(temporary_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kNewFileMode);
        if (fd_ < 0 && (errno != EEXIST || attempt + 1 == kTemporaryNameTries)) {
            const int err = errno;
            temporary_.clear();
            throw writeErrorFor(err);
        }
    }
    if (old) {
        try {
            takeOverAttributes(fd_, *old);
        } catch (...) {
            ::close(fd_);
            ::unlink(temporary_.c_str());
            throw;
        }
    }
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void FileReplacement::write(std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw writeErrorFor(errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void FileReplacement::commit()
{
    // close reports its own error, since a delayed write error (NFS, quotas)
    // may only show up there.
    const int descriptor = fd_;
    fd_ = -1;
    if (::close(descriptor) != 0)
        throw writeErrorFor(errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        throw writeErrorFor(errno);
    committed_ = true;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    FileReplacement file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace pxw
