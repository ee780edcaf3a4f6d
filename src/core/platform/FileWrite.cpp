#include "core/platform/FileWrite.h"

#include "core/platform/PlatformError.h"
#include "core/platform/TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>  // renameat2
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pxw {
WriteError writeErrorFor(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return {PlatformError::fileAccessDenied().what(), err};
    case ENOSPC:
    case EDQUOT: return {PlatformError::diskFull().what(), err};
    default: return {PlatformError::ioError(err).what(), err};
    }
}

namespace {

// Tries with other names when a temporary name is taken; only a folder
// filled with our own names on purpose could use them all up.
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, which the kernel applies
constexpr mode_t kPermissionBits = 07777;
// The number of links followed before a chain counts as a loop, as the
// kernel counts them when it opens a path.
constexpr int kMaxLinkHops = 40;
constexpr std::size_t kCopyBlockBytes = 64 * 1024;

// The folder part of path, up to and including its last "/"; empty for a
// name in the current folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The text of the symbolic link at path.
std::string linkText(const std::string& path, std::size_t sizeHint)
{
    std::string text(std::max<std::size_t>(sizeHint, 64) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            throw writeErrorFor(errno);
        // A full buffer may hold a cut-off text (the link may have changed
        // since it was looked at): read again with room to spare.
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The file a write to path must change: path itself unless it is a symbolic
// link, else the end of its chain of links, each relative one taken from the
// folder of the link that holds it. The end need not exist (a link to
// nothing names the file to create). Only the last part of the path is
// followed here; links among the folders lead where they lead for every call.
std::string finalTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        // Anything that cannot be looked at is left for creating the
        // temporary file to report.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (hops == kMaxLinkHops)
            throw writeErrorFor(ELOOP);
        const std::string target = linkText(current, static_cast<std::size_t>(st.st_size));
        current = target.starts_with('/') ? target : folderOf(current) + target;
    }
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

// Writes all of bytes at offset, retrying short and interrupted writes.
void writeAllAt(int fd, const std::uint8_t* bytes, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw writeErrorFor(errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Closes a descriptor however the code holding it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a delayed write may only show here.
    void close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw writeErrorFor(errno);
    }

private:
    int fd_;
};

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
        // The group alone, where the writer belongs to it; when that fails
        // too the writer's group stays (the set-ID bits go either way).
        if (!ownerKept && now.st_gid != old.st_gid) {
            [[maybe_unused]] const int groupChanged = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    mode_t mode = old.st_mode & kPermissionBits;
    if (!ownerKept)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    // After fchown, which may clear the set-ID bits.
    if (::fchmod(fd, mode) != 0)
        throw writeErrorFor(errno);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, Existing existing, ReplacementChores chores)
    : path_(existing == Existing::Keep ? path : finalTarget(path)),
      keepExisting_(existing == Existing::Keep),
      flushReplacement_(chores.flushReplacement)
{
    const std::string folder = folderOf(path_);
    if (chores.removeStaleTemporaries)
        removeStaleTemporaryFiles(folder);
    const std::optional<struct stat> old = keepExisting_ ? std::nullopt : existingFile(path_);
    if (old)
        refuseUnwritable(path_);
    inPlace_ = old && S_ISREG(old->st_mode) && old->st_nlink > 1;

    std::string temporaryFolder = folder;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryFileName(temporaryFolder);
        // Readable too: an in-place commit copies the bytes back out of it.
        fd_ = ::open(temporary_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, kNewFileMode);
        // A file the user may write in a folder they may not (a settings
        // file kept beside an installed program): the bytes wait in the
        // system's temporary folder and are copied into the file in place.
        if (fd_ < 0 && (errno == EACCES || errno == EPERM) && old && S_ISREG(old->st_mode) && !inPlace_) {
            inPlace_ = true;
            temporaryFolder = systemTemporaryFolder();
            attempt = -1;
            continue;
        }
        if (fd_ < 0 && (errno != EEXIST || attempt + 1 == kTemporaryNameTries)) {
            const int err = errno;
            temporary_.clear();
            throw writeErrorFor(err);
        }
    }
    if (old) {
        try {
            // Also for an in-place commit: the bytes wait in the temporary
            // file, which must not let anyone read what the file does not.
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
    writeAllAt(fd_, bytes.data(), bytes.size(), size_);
    size_ += static_cast<off_t>(bytes.size());
}

bool FileReplacement::commit()
{
    // A replacement is flushed first: renamed unflushed, a power loss soon
    // after could leave the name on a file whose bytes never reached the
    // disk, the old file lost as well as the new one. And a file system that
    // allocates late (NFS, quotas) reports a full disk here, before the file
    // is touched. A new file has no old one to lose, and its name appears
    // only once its bytes are all written, so it is not flushed one by one:
    // a batch of thousands would wait on the disk for each.
    // A caller that writes many files may sync them all at its end instead.
    if (!keepExisting_ && flushReplacement_ && ::fsync(fd_) != 0)
        throw writeErrorFor(errno);
    if (inPlace_) {
        copyIntoTarget();
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
        committed_ = true;
        return true;
    }
    // close reports its own error, since a delayed write error (NFS, quotas)
    // may only show up there.
    const int descriptor = fd_;
    fd_ = -1;
    if (::close(descriptor) != 0)
        throw writeErrorFor(errno);
    if (keepExisting_)
        return nameWithoutReplacing();
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        throw writeErrorFor(errno);
    committed_ = true;
    return true;
}

// A plain rename would replace a file made at the path since the caller
// looked, and opening the path with O_EXCL would show a part of the bytes
// under it while they are written (and leave that part there when the
// writer is killed); a rename that refuses to replace does neither.
// Network file systems may not offer that rename; a hard link of the
// finished temporary file is just as atomic and fails just as on a taken name.
bool FileReplacement::nameWithoutReplacing()
{
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0) {
        committed_ = true;
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        throw writeErrorFor(errno);
    if (::link(temporary_.c_str(), path_.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        throw writeErrorFor(errno);
    }
    ::unlink(temporary_.c_str());
    committed_ = true;
    return true;
}

// A file with several hard links is one file under several names; renaming
// the new bytes over one name would give that name a new file and leave the
// others on the old one, silently undoing the link the user made. So its
// bytes are copied into it in place (no O_TRUNC: the old bytes are
// overwritten, then the file is cut to the new size, then flushed). The
// cost: a copy cut short (the process killed, the power lost, a disk error
// in the middle) leaves a file that is new at the start and old after that,
// where a rename leaves the old file or the new one. It is still the right
// call: the window is the copy of a few kilobytes from a file just flushed,
// a full disk or quota has already failed on the temporary file before the
// old file was touched, and reserving the blocks first catches one on the
// file itself where the file system can reserve them; whereas a rename
// splits the names every single time.
void FileReplacement::copyIntoTarget()
{
    Descriptor target(::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (target.get() < 0)
        throw writeErrorFor(errno);
    if (size_ > 0 && ::fallocate(target.get(), FALLOC_FL_KEEP_SIZE, 0, size_) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        throw writeErrorFor(errno);
    std::vector<std::uint8_t> block(kCopyBlockBytes);
    for (off_t at = 0; at < size_;) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(size_ - at, static_cast<off_t>(block.size())));
        const ssize_t n = ::pread(fd_, block.data(), want, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw writeErrorFor(errno);
        if (n == 0)
            throw writeErrorFor(EIO);  // the temporary file was cut short under us
        writeAllAt(target.get(), block.data(), static_cast<std::size_t>(n), at);
        at += n;
    }
    if (::ftruncate(target.get(), size_) != 0 || ::fsync(target.get()) != 0)
        throw writeErrorFor(errno);
    target.close();
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    FileReplacement file(path);
    file.write(bytes);
    file.commit();
}

bool writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // A name that is taken already costs no temporary file.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return false;
    FileReplacement file(path, FileReplacement::Existing::Keep);
    file.write(bytes);
    return file.commit();
}

}  // namespace pxw
