// How pixwell-convert writes its outputs: through a temporary file renamed
// into place, into folders made and cleaned once each, with a stop that the
// run heeds between outputs and between the pieces of one.
#pragma once

#include "core/platform/FileWrite.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace pxw {

// Whether path is a folder (following links), and whether anything has its
// name (a dangling link included).
bool isFolder(const std::string& path);
bool exists(const std::string& path);

// "Cannot create file PATH: <the system's reason>".
std::string cannotCreateText(const std::string& path, const WriteError& error);

// A stop that the run heeds between outputs and between the pieces of one:
// a signal (its number in signal, set by the program's handler) or a write
// failure that every further output would meet too.
class StopRequest {
public:
    explicit StopRequest(const std::atomic<int>* signal) : signal_(signal) {}

    bool stopped() const { return signalNumber() != 0 || failed_.load(std::memory_order_relaxed); }
    int signalNumber() const { return signal_ != nullptr ? signal_->load(std::memory_order_relaxed) : 0; }

    // Stops the run for a failure; true for the first such failure only, so
    // that one message tells of it.
    bool stopForFailure() { return !failed_.exchange(true); }

private:
    const std::atomic<int>* signal_;
    std::atomic<bool> failed_{false};
};

// The folders a run writes into. Before the first output goes into one it
// is made (with its missing parents) and the temporary files that killed
// runs left there are removed: once per folder, so that a folder of many
// outputs is read once rather than once per output. Outputs are not flushed
// one by one; sync flushes each file system written to at the end. Folders
// made that are still empty at the end (every write into them failed) are
// removed again, so that a failed run leaves nothing behind.
class OutputFolders {
public:
    OutputFolders() = default;
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;
    ~OutputFolders();

    // Readies folder (an output's folder as folderPart gives it, empty for
    // the current one) for writing; throws WriteError when it cannot be made
    // (ENOTDIR when something other than a folder has its name or a parent's).
    void prepare(const std::string& folder);

    // Flushes what the run wrote to the disk: one syncfs per file system
    // among the folders. The failures, each naming its folder and reason.
    std::vector<std::string> sync() const;

private:
    void make(std::string folder);

    std::mutex mutex_;
    std::unordered_set<std::string> ready_;
    std::vector<std::string> made_;
};

// Whether a write failure will meet every further output as well: no space
// or quota left, a read-only file system, a folder the user may not write
// in, or a file where the output folder should be.
bool failsEveryOutput(int code, const std::string& folder);

enum class WriteOutcome { Written, Taken, Stopped };

// Writes bytes to output through a temporary file in its folder that is
// given output's name once complete (replace: over an existing file; else
// only where nothing has the name yet: Taken when something has), so that
// no run, however it ends, leaves part of a file under an output's name.
// Stopped, leaving nothing behind, when stop asks for it before the name is
// given. Throws WriteError.
WriteOutcome writeOutput(const std::string& output, std::span<const std::uint8_t> bytes, bool replace,
                         const StopRequest& stop);

}  // namespace pxw
