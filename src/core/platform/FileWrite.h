// Writing a whole file so that readers see either the old file or the new
// one, never a part, and the file keeps the permissions its user gave it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pxw {

// A new version of the file at a path: written to a temporary file in the
// same folder and renamed over the path by commit. Until then the path is
// untouched; a replacement dropped without commit removes its temporary file.
// Every failure throws PlatformError with the I/O text: "File access
// denied", "Disk full" or "I/O error %d" with the system's error number.
class FileReplacement {
public:
    // Refuses an existing file the process may not write ("File access
    // denied"), then creates the temporary file: with the existing file's
    // permission bits (and its owner and group where the process may set
    // them), or for a new file with 0666 less the process's umask.
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends bytes to the temporary file.
    void write(std::span<const std::uint8_t> bytes);

    // Closes the temporary file and renames it over the path.
    void commit();

    // The path that commit replaces.
    const std::string& path() const { return path_; }

    // The temporary file, present from construction until commit or destruction.
    const std::string& temporaryPath() const { return temporary_; }

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes bytes to path through a FileReplacement, so that on failure path is
// left as it was and no temporary file remains. Throws as FileReplacement.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace pxw
