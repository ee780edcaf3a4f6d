/*
 * Turns stored names and input paths into file names and hands out output paths so that none
 * repeats within a run. claim keeps every path it returned in a set, so one OutputNames object
 * must serve the whole run for the outputs to stay apart.
 */
#include "core/convert/OutputNames.h"

#include "core/sources/Entry.h"

namespace pxw {

std::string safeFileName(std::string_view name)
{
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    static constexpr std::string_view kUnsafe = "/\\:*?\"<>|";
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = byte < 32 || byte > 126 || kUnsafe.find(c) != std::string_view::npos;
        out.push_back(unsafe ? '_' : c);
    }
    // Only an empty or all-blank name leaves out empty here; dots are not unsafe, so "." and ".."
    // survive the loop and are caught here too.
    if (out.empty() || out == "." || out == "..")
        return "_";
    return out;
}

std::string inputBaseName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

std::string OutputNames::claim(const std::string& folder, const std::string& base, std::string_view extension)
{
    std::string path = folder + base + std::string(extension);
    // With folder out/, base game and .png: when out/game.png is taken, out/game-2.png is tried,
    // then out/game-3.png, until insert succeeds.
    for (int n = 2; !claimed_.insert(path).second; ++n)
        path = folder + base + "-" + std::to_string(n) + std::string(extension);
    return path;
}

}  // namespace pxw
