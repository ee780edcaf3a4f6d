// Helpers shared by the benchmark programs: a noise-resistant timing, a busy
// screen and a temporary folder of input files.
#pragma once

#include "core/formats/StandardScreen.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace pxw::bench {

// The fastest of several batches of calls to f(i), in seconds per call: the
// figure least disturbed by other work on the machine.
template <class F>
double bestSecondsPerCall(int batches, int calls, F&& f)
{
    double best = 1e9;
    for (int b = 0; b < batches; ++b) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            f(i);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls);
    }
    return best;
}

// The 6912 bytes of a screen of random pixels and attributes: every cell
// different, flash and bright mixed.
inline std::vector<std::uint8_t> busyScreen()
{
    std::mt19937 rng(42);
    std::vector<std::uint8_t> s(kScreenBytes);
    for (auto& b : s)
        b = static_cast<std::uint8_t>(rng());
    return s;
}

// A folder of input files, removed when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of the file name in the folder.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes bytes to the file name in the folder and returns its path.
    std::string write(const std::string& name, const std::vector<char>& bytes) const
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path dir_;
};

// Fills folder with a folder of entries screens named s000000.scr and on:
// hard links to two busy screens, the first half to one, the rest to the
// other (the page cache holds two files, as it would hold a folder that was
// read recently; file systems allow some 65 000 links to a file). Returns
// the first screen's path.
inline std::string writeBigFolder(const TempFolder& folder, int entries)
{
    std::vector<std::uint8_t> busy = busyScreen();
    const std::string first = folder.write("s000000.scr", std::vector<char>(busy.begin(), busy.end()));
    std::reverse(busy.begin(), busy.end());
    char name[32];
    std::snprintf(name, sizeof name, "s%06d.scr", entries / 2);
    const std::string second = folder.write(name, std::vector<char>(busy.begin(), busy.end()));
    const std::filesystem::path dir = std::filesystem::path(first).parent_path();
    for (int i = 1; i < entries; ++i) {
        if (i == entries / 2)
            continue;
        std::snprintf(name, sizeof name, "s%06d.scr", i);
        std::filesystem::create_hard_link(i < entries / 2 ? first : second, dir / name);
    }
    return first;
}

}  // namespace pxw::bench
