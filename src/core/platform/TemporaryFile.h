// The temporary files that FileReplacement writes beside its target, and the
// clean-up of those whose writer was killed before it could rename them.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pxw {

// A temporary file older than this is removed whoever wrote it: a save takes
// milliseconds, so such a file is a crash's leftover even when its process id
// has since been given to another process.
inline constexpr std::time_t kAbandonedTemporaryAge = 24 * 60 * 60;

// A temporary file of a writer this system no longer runs is removed once it
// is this old: a writer in another PID namespace (a sandboxed copy of the
// program) or on another machine sharing the folder looks dead from here,
// and its save must have ended long before.
inline constexpr std::time_t kDeadWriterGrace = 10 * 60;

// The folder for temporary files, ending in "/": $TMPDIR when it names one
// by its full path, else /tmp.
std::string systemTemporaryFolder();

// A new temporary file name in folder (given up to and including its last
// "/"; empty for the current folder): ".pxw-", this process's id, "-", 16
// random hexadecimal digits, ".tmp". Hidden, and at most 36 bytes beside the
// folder whatever the length of the target's name.
std::string temporaryFileName(const std::string& folder);

// The writer's process id in a temporary file name (the name alone, without
// its folder): the id for ".pxw-<id>-<16 hex digits>.tmp"; 0 for the form
// without an id (".pxw-<16 hex digits>.tmp", written before ids were part
// of the name); nothing for any other name, which is never ours to remove.
std::optional<pid_t> temporaryFileWriter(std::string_view name);

// Whether a temporary file of writer (as temporaryFileWriter gives it) that
// was last written ageSeconds ago may be removed: when older than
// kAbandonedTemporaryAge, or when older than kDeadWriterGrace and no process
// writer exists here. A running writer's file, this process's included, is
// kept; so is one with a modification time in the future.
bool isStaleTemporaryFile(pid_t writer, std::time_t ageSeconds);

// Removes the stale temporary files (see isStaleTemporaryFile) among the
// regular files of folder (as for temporaryFileName). Anything that fails,
// from reading the folder to removing a file, is left as it is: the clean-up
// never stops a save.
void removeStaleTemporaryFiles(const std::string& folder);

}  // namespace pxw
