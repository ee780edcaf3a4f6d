#include "core/convert/OutputWrite.h"

#include "core/platform/TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pxw {
namespace {

namespace fs = std::filesystem;

// The size of the pieces an output is written in; a stop request is heeded
// between them.
constexpr std::size_t kWritePieceBytes = 256 * 1024;

// The system's text for an error number: "No space left on device".
std::string reasonText(int code) { return std::generic_category().message(code); }

// Flushes the file system that holds folder (empty: the current one) to the
// disk, unless synced (the file systems done already) holds it. A failure
// names the folder and the reason; a folder that cannot be opened (removed
// since) has nothing of ours to flush.
std::optional<std::string> syncFileSystemOf(const std::string& folder, std::set<dev_t>& synced)
{
    const std::string name = folder.empty() ? std::string(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> failure;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && synced.insert(st.st_dev).second && ::syncfs(fd) != 0)
        failure = name + ": Cannot write to the disk: " + reasonText(errno);
    ::close(fd);
    return failure;
}

}  // namespace

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "Cannot create file PATH: <the system's reason>".
std::string cannotCreateText(const std::string& path, const WriteError& error)
{
    return std::string(PlatformError::cannotCreateFile(path).what()) + ": " + reasonText(error.code());
}

OutputFolders::~OutputFolders()
{
    // Deepest first, so that a parent made for an empty child goes too.
    std::sort(made_.begin(), made_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : made_) {
        std::error_code ec;
        fs::remove(folder, ec);  // only an empty folder is removed
    }
}

void OutputFolders::prepare(const std::string& folder)
{
    const std::lock_guard lock(mutex_);
    if (ready_.contains(folder))
        return;
    make(folder);
    removeStaleTemporaryFiles(folder);
    ready_.insert(folder);
}

std::vector<std::string> OutputFolders::sync() const
{
    std::vector<std::string> failures;
    std::set<dev_t> synced;
    for (const std::string& folder : ready_) {
        if (std::optional<std::string> failure = syncFileSystemOf(folder, synced))
            failures.push_back(*std::move(failure));
    }
    return failures;
}

void OutputFolders::make(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || isFolder(folder))
        return;
    std::vector<std::string> missing;
    for (fs::path p = folder; !p.empty() && !exists(p.string()); p = p.parent_path()) {
        missing.push_back(p.string());
        if (p == p.parent_path())
            break;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    made_.insert(made_.end(), missing.begin(), missing.end());
    if (ec) {
        // A file where a folder must be: the folder or one of its parents.
        const int code = ec.value() == EEXIST ? ENOTDIR : ec.value();
        throw WriteError(ec.message(), code);
    }
}

bool failsEveryOutput(int code, const std::string& folder)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case ENOTDIR: return true;
    case EACCES:
    case EPERM:
        // Not when only the existing output is protected (--force).
        return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0;
    default: return false;
    }
}

WriteOutcome writeOutput(const std::string& output, std::span<const std::uint8_t> bytes, bool replace,
                         const StopRequest& stop)
{
    const ReplacementChores batch{.removeStaleTemporaries = false, .flushReplacement = false};
    FileReplacement file(output, replace ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep, batch);
    for (std::size_t at = 0; at < bytes.size(); at += kWritePieceBytes) {
        if (stop.stopped())
            return WriteOutcome::Stopped;
        file.write(bytes.subspan(at, std::min(kWritePieceBytes, bytes.size() - at)));
    }
    if (stop.stopped())
        return WriteOutcome::Stopped;
    return file.commit() ? WriteOutcome::Written : WriteOutcome::Taken;
}

}  // namespace pxw
