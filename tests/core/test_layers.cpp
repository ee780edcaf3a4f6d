// The core's folders import downward only: entry values and path texts sit
// below the format table, and the table reaches into sources/ only for the
// readers that still live there. Each include that breaks the rule is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every "core/..." include of the files in src/core/folder, as
// "src/core/folder/File.cpp includes core/other/Header.h".
std::vector<std::string> coreIncludes(const std::string& folder)
{
    std::vector<std::string> found;
    const fs::path dir = fs::path(PIXWELL_SOURCE_DIR) / "src/core" / folder;
    for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
        std::ifstream in(file.path());
        std::string line;
        const std::string marker = "#include \"core/";
        while (std::getline(in, line)) {
            if (line.rfind(marker, 0) != 0)
                continue;
            const std::size_t end = line.find('"', marker.size());
            found.push_back("src/core/" + folder + "/" + file.path().filename().string() + " includes " +
                            line.substr(marker.size() - 5, end - marker.size() + 5));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The folder an include line names: "core/sources/Entry.h" gives "sources".
std::string includedFolder(const std::string& line)
{
    const std::size_t from = line.find(" includes core/") + 15;
    return line.substr(from, line.find('/', from) - from);
}

std::string includedHeader(const std::string& line) { return line.substr(line.rfind('/') + 1); }

TEST(Layers, EntryTextsSitBelowTheFormatTable)
{
    for (const std::string& line : coreIncludes("entry")) {
        const std::string folder = includedFolder(line);
        EXPECT_TRUE(folder == "entry" || folder == "platform") << line;
    }
}

TEST(Layers, TheFormatTableReachesIntoSourcesOnlyForTheReadersStillThere)
{
    // The tape, snapshot, catalogue and archive readers that the table's
    // container rows call; nothing else of sources/ (entry values and path
    // texts are in entry/).
    const std::set<std::string> readers = {"Archives.h", "Catalogues.h", "TapeSnapshot.h", "ListingWarnings.h"};
    for (const std::string& line : coreIncludes("formats")) {
        const std::string folder = includedFolder(line);
        EXPECT_TRUE(folder != "sources" || readers.count(includedHeader(line)) != 0) << line;
        EXPECT_TRUE(folder == "entry" || folder == "formats" || folder == "picture" || folder == "platform" ||
                    folder == "screen" || folder == "sources")
            << line;
    }
}

}  // namespace
