// The file names pixwell-convert writes: safe names made from stored names
// and input names, with "-2", "-3", ... where they repeat.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace pxw {

// name as a file name: trailing blanks dropped, then every byte that is
// unsafe in a file name ("/", "\", ":", "*", "?", '"', "<", ">", "|",
// control bytes, and bytes above 126, which are no portable characters)
// replaced by "_"; an empty name, "." and ".." become "_".
std::string safeFileName(std::string_view name);

// The base name of an input: its file-name part cut before its last "."
// when that is not the first character (game.trd gives game, .scr stays).
std::string inputBaseName(std::string_view path);

// The names handed out in one run, so no two outputs share a path.
class OutputNames {
public:
    // folder + base + extension, or when that was handed out before,
    // folder + base + "-2" + extension, "-3", ... the first not handed out.
    std::string claim(const std::string& folder, const std::string& base, std::string_view extension);

private:
    std::set<std::string> claimed_;
};

}  // namespace pxw
