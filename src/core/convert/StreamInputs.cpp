/*
 * Copies inputs that can be read only once into numbered subfolders of one private temporary
 * folder, and puts each copy's path in the input's place. The folder is made by mkdtemp on the
 * first copy only. copies_ pairs each copy with the input as given: isCopy checks a path against
 * it, and shown rewrites copy paths in messages back to what was typed. The destructor removes the
 * whole folder, so the copies last only as long as the object.
 */
#include "core/convert/StreamInputs.h"

#include "core/platform/PlatformError.h"
#include "core/platform/TemporaryFile.h"
#include "core/sources/EntryNames.h"
#include "core/sources/Entry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pxw {
namespace {

constexpr std::size_t kCopyBlockBytes = 64 * 1024;

// The name of a stream input's copy: what its outputs are named after.
std::string copyName(const std::string& input)
{
    if (input == "-")
        return "stdin";
    std::string name = safeFileName(fileNamePart(input));
    // A name that safeFileName reduces to "_" (empty, "." or "..", or a pipe named "_") is named
    // stdin instead.
    return name == "_" ? "stdin" : name;
}

PlatformError copyError(const std::string& input, const std::string& what, int err)
{
    return PlatformError(input + ": " + what + ": " + std::strerror(err));
}

// Copies all of from into the new file path; closes neither.
void copyAll(int from, const std::string& path, const std::string& input)
{
    // The path lies in a freshly made numbered folder, so O_EXCL fails rather than write over
    // anything; mode 0600 keeps the copy private.
    const int to = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0)
        throw copyError(input, "cannot keep a copy", errno);
    std::vector<char> block(kCopyBlockBytes);
    for (;;) {
        const ssize_t got = ::read(from, block.data(), block.size());
        if (got == 0)
            break;
        if (got < 0) {
            // A read interrupted by a signal is retried, not counted as a failure.
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(to);
            throw copyError(input, "cannot read", err);
        }
        // write may put fewer bytes than asked, so this loop goes on from done until the whole
        // block is out.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, block.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0) {
                const int err = errno;
                ::close(to);
                throw copyError(input, "cannot keep a copy", err);
            }
            done += put;
        }
    }
    // close can report a deferred write error, so its failure counts as a failed copy.
    if (::close(to) != 0)
        throw copyError(input, "cannot keep a copy", errno);
}

}  // namespace

bool isStreamInput(const std::string& input)
{
    if (input == "-")
        return true;
    struct stat st {};
    return ::stat(input.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

StreamInputs::~StreamInputs()
{
    if (folder_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void StreamInputs::copy(std::vector<std::string>& inputs)
{
    for (std::string& input : inputs) {
        if (!isStreamInput(input))
            continue;
        if (folder_.empty()) {
            std::string pattern = systemTemporaryFolder() + "pixwell-convert-XXXXXX";
            if (::mkdtemp(pattern.data()) == nullptr)
                throw copyError(input, "cannot keep a copy", errno);
            folder_ = pattern;
        }
        // A folder of its own for each copy, so that two streams of one name
        // stay apart.
        const std::string folder = folder_ + "/" + std::to_string(copies_.size() + 1);
        if (::mkdir(folder.c_str(), 0700) != 0)
            throw copyError(input, "cannot keep a copy", errno);
        const std::string path = folder + "/" + copyName(input);
        if (input == "-") {
            copyAll(STDIN_FILENO, path, input);
        } else {
            const int from = ::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (from < 0)
                throw copyError(input, "cannot read", errno);
            try {
                copyAll(from, path, input);
            } catch (...) {
                ::close(from);
                throw;
            }
            ::close(from);
        }
        copies_.emplace_back(path, input);
        input = path;
    }
}

bool StreamInputs::isCopy(const std::string& path) const
{
    for (const auto& [copy, given] : copies_)
        if (copy == path)
            return true;
    return false;
}

std::string StreamInputs::shown(std::string text) const
{
    for (const auto& [copy, given] : copies_) {
        // Going on by given.size() resumes after the text just put in, so a given name that
        // contains the copy's path is not replaced again.
        for (std::size_t at = 0; (at = text.find(copy, at)) != std::string::npos; at += given.size())
            text.replace(at, copy.size(), given);
    }
    return text;
}

}  // namespace pxw
