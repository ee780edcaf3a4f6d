// Writing a whole file so that readers see either the old file or the new
// one, never a part, and the file keeps the permissions its user gave it.
// Links are written through: a symbolic link keeps pointing at the file it
// names, which gets the new bytes, and all names of a hard-linked file see them.
// A file may also be written only where there is none yet (writeNewFile).
#pragma once

#include "core/platform/PlatformError.h"

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace pxw {

// A failed create, write, close or rename: the text the user sees and the
// system's error number behind it, for callers that name the reason too.
class WriteError : public PlatformError {
public:
    WriteError(const std::string& message, int code) : PlatformError(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The error the user sees for the errno of a failed create, write, close or
// rename: "File access denied", "Disk full" or "I/O error %d".
WriteError writeErrorFor(int err);

// The work a FileReplacement does besides writing and renaming. A writer of
// many files into a few folders turns both off and does them itself, once
// per folder: clearing the leftovers before its first file there, and one
// sync of the file system at the end instead of one flush per file.
struct ReplacementChores {
    bool removeStaleTemporaries = true;  // clear killed writers' temporary files from the folder first
    bool flushReplacement = true;        // flush a file that replaces another before renaming it
};

// A new version of the file at a path. When the path is a symbolic link the
// file written is the one its chain of links ends at (a relative link is
// read from the link's folder; a link to nothing creates the file it names).
// The bytes go to a temporary file in that file's folder and commit renames
// it over the file. A file with more than one hard link is instead copied
// into in place by commit, since a rename would split its names. Until
// commit the file is untouched; a replacement dropped without commit removes
// its temporary file. Creating one also removes the temporary files that
// killed writers left in that folder (see TemporaryFile.h).
// Every failure throws WriteError with the I/O text: "File access
// denied", "Disk full" or "I/O error %d" with the system's error number
// ("I/O error 40" for links that lead round in a loop).
class FileReplacement {
public:
    // What commit does when something already has the path's name.
    enum class Existing {
        Replace,  // writes the bytes into the file there, as described above
        Keep,     // keeps it and writes nothing: the bytes only ever make a new file
    };

    // Follows the path's links, refuses an existing file the process may not
    // write ("File access denied"), then creates the temporary file: with
    // the existing file's permission bits (and its owner and group where the
    // process may set them), or for a new file with 0666 less the umask.
    // With Existing::Keep the path's links are not followed (a link there,
    // even one that leads nowhere, is something that has the name) and the
    // temporary file is made as for a new file.
    explicit FileReplacement(const std::string& path, Existing existing = Existing::Replace,
                             ReplacementChores chores = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends bytes to the temporary file.
    void write(std::span<const std::uint8_t> bytes);

    // Flushes the temporary file to the disk (a replacement only, unless the
    // chores leave that to the caller) and puts its bytes at path():
    // by renaming it over that file, or for a hard-linked file by copying
    // them into it and removing the temporary file. With Existing::Keep the
    // temporary file gets path()'s name only when nothing has it, in one
    // step (a rename that refuses to replace, or where the file system
    // cannot do that a hard link), so a file made there meanwhile is kept;
    // returns false, leaving the temporary file for the destructor to
    // remove, when something has. True when the bytes are at path().
    bool commit();

    // The file that commit writes: the path given, or the file its symbolic
    // links lead to.
    const std::string& path() const { return path_; }

    // The temporary file, present from construction until commit or destruction.
    const std::string& temporaryPath() const { return temporary_; }

private:
    void copyIntoTarget();
    bool nameWithoutReplacing();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    off_t size_ = 0;  // bytes written to the temporary file
    // commit copies into the existing file instead of renaming it (a regular
    // file with more than one hard link keeps its links so).
    bool inPlace_ = false;
    bool keepExisting_ = false;
    bool flushReplacement_ = true;
    bool committed_ = false;
};

// Writes bytes to path through a FileReplacement, so that on failure the
// file is left as it was (a hard-linked one unless the in-place copy itself
// breaks off) and no temporary file remains. Throws as FileReplacement.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes bytes to path only when nothing has that name yet, a symbolic link
// included (even one that leads nowhere); returns false, writing nothing,
// when something has. The bytes go to a temporary file in path's folder,
// which is flushed and then given path's name by a rename that refuses to
// replace (or, on a file system that cannot do that, by a hard link), so
// that path never names a part of the bytes and a file made there in the
// meantime is kept. The file gets 0666 less the umask. Throws PlatformError
// with the I/O text as FileReplacement does.
bool writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace pxw
