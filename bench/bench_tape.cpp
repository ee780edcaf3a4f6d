// A hostile tape: 16 MB of one-byte TZX "group end" blocks with one screen
// block at its end, opened as the viewer opens it (named .tzx, and known by
// its content alone). The time to the refusal, and the peak memory of a
// fresh process opening it once (a child, measured with getrusage).
#include "core/platform/PlatformError.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "core/sources/TapeSnapshot.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tape: the TZX header, one-byte blocks, then a standard speed data
// block of a screen (flag, 6912 bytes, checksum), kTapeByteLimit bytes in all.
std::vector<std::uint8_t> tinyBlockTape()
{
    std::vector<std::uint8_t> screenBlock{0x10, 0, 0, 0x02, 0x1B, 0xFF};
    std::uint8_t sum = 0xFF;
    for (std::size_t i = 0; i < 6912; ++i) {
        const auto b = static_cast<std::uint8_t>(i * 7);
        screenBlock.push_back(b);
        sum ^= b;
    }
    screenBlock.push_back(sum);
    std::vector<std::uint8_t> tape{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    tape.resize(pxw::kTapeByteLimit - screenBlock.size(), 0x22);
    tape.insert(tape.end(), screenBlock.begin(), screenBlock.end());
    return tape;
}

class Inputs {
public:
    Inputs() : root_(fs::temp_directory_path() / ("pxw_bench_tape_" + std::to_string(::getpid())))
    {
        fs::create_directories(root_);
        const std::vector<std::uint8_t> tape = tinyBlockTape();
        for (const char* name : {"tiny.tzx", "tiny"})
            std::ofstream(root_ / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(tape.data()), static_cast<std::streamsize>(tape.size()));
    }
    ~Inputs() { fs::remove_all(root_); }
    Inputs(const Inputs&) = delete;
    Inputs& operator=(const Inputs&) = delete;

    std::string path(bool named) const { return (root_ / (named ? "tiny.tzx" : "tiny")).string(); }

private:
    fs::path root_;
};

Inputs& inputs()
{
    static Inputs i;
    return i;
}

// Opens path as the viewer does; the number of entries listed, or -1 when
// it was refused.
long opened(const std::string& path)
{
    pxw::EntryList list;
    pxw::Selection selection;
    try {
        pxw::scanSource(list, path, selection);
    } catch (const pxw::PlatformError&) {
        return -1;
    }
    return list.count();
}

// The peak resident memory, in MB, of a child process that opens path once.
double childPeakMegabytes(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        opened(path);
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Opening the tape: arg 1 named .tzx, 0 known by its content. A .tzx is
// refused past the block bound; by content it is no tape, and is listed as
// the one file it is.
void BM_TinyBlockTape(benchmark::State& state)
{
    const std::string path = inputs().path(state.range(0) != 0);
    long entries = 0;
    for (auto _ : state) {
        entries = opened(path);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["peak_MB"] = childPeakMegabytes(path);
}
BENCHMARK(BM_TinyBlockTape)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
