#include "core/platform/TemporaryFile.h"

#include "core/platform/FolderRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

// Why a named temporary file, and how its leftovers go.
//
// A save writes the new bytes to a temporary file beside the target and
// renames it over the target, so readers see the old file or the new one.
// A writer killed (or a machine losing power) between creating that file and
// renaming it leaves the file behind; nothing else will ever remove it.
//
// An unnamed file (open with O_TMPFILE, then linkat into place) has no name
// to leave behind, but it does not do the whole job: linkat cannot replace
// an existing file, so the file still needs a name of its own for the rename
// (only a much shorter window), and O_TMPFILE fails on file systems without
// it (NFS, many FUSE file systems, vfat), which then need the named file
// anyway. Two ways of saving, one of them rarely tested, for a small gain.
//
// So the file is always named, and the name says who wrote it:
// ".pxw-<process id>-<16 random hex digits>.tmp". Each save first removes
// the leftovers in its folder: files of that form whose process no longer
// exists (kill(id, 0) fails with ESRCH), once they are a few minutes old, and
// any of that form that is older than a day. A file of a running writer is
// never taken away from it: another Pixwell or a thread of this one has a
// live id, and a writer whose id means nothing here (another PID namespace,
// another machine on a shared folder) has finished its save within the
// grace period. A process id reused since a crash keeps a leftover alive
// for at most the day.
namespace pxw {
namespace {

constexpr std::string_view kPrefix = ".pxw-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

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

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a decimal process id without a leading zero, from 1 up to the
// largest pid_t; nothing for any other text.
std::optional<pid_t> processId(std::string_view digits)
{
    constexpr std::size_t kMaxDigits = 10;  // 2147483647
    if (digits.empty() || digits.size() > kMaxDigits || digits[0] == '0')
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<pid_t>(value);
}

bool processIsGone(pid_t id)
{
    // EPERM means the process exists under another user; only ESRCH says
    // there is none.
    return id > 0 && ::kill(id, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string systemTemporaryFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && dir[0] == '/' ? std::string(dir) + "/" : std::string("/tmp/");
}

std::string temporaryFileName(const std::string& folder)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = folder;
    name.append(kPrefix).append(std::to_string(::getpid())).append("-");
    std::uint64_t bits = uniqueBits();
    for (std::size_t i = 0; i < kRandomDigits; ++i, bits >>= 4)
        name += kHex[bits & 0xF];
    name.append(kSuffix);
    return name;
}

std::optional<pid_t> temporaryFileWriter(std::string_view name)
{
    if (name.size() < kPrefix.size() + kRandomDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    const std::string_view random = name.substr(name.size() - kRandomDigits);
    if (!std::all_of(random.begin(), random.end(), isLowerHex))
        return std::nullopt;
    name.remove_suffix(kRandomDigits);
    if (name.empty())
        return pid_t{0};
    if (!name.ends_with('-'))
        return std::nullopt;
    name.remove_suffix(1);
    return processId(name);
}

bool isStaleTemporaryFile(pid_t writer, std::time_t ageSeconds)
{
    if (ageSeconds >= kAbandonedTemporaryAge)
        return true;
    return ageSeconds >= kDeadWriterGrace && processIsGone(writer);
}

void removeStaleTemporaryFiles(const std::string& folder)
{
    const FolderHandle dir = openFolder(folder);
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir.get());
    const std::time_t now = std::time(nullptr);
    // Removing the entry just read does not disturb the walk.
    while (const dirent* e = ::readdir(dir.get())) {
        const std::optional<pid_t> writer = temporaryFileWriter(e->d_name);
        if (!writer)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (isStaleTemporaryFile(*writer, now - st.st_mtime))
            (void)::unlinkat(dirFd, e->d_name, 0);
    }
}

}  // namespace pxw
