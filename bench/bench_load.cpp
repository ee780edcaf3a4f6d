// Loading one screen the three ways an entry names it: a plain .scr, a
// Hobeta file whose header is dropped, and a slice of a large disk image.
#include "BenchSupport.h"
#include "core/formats/Hobeta.h"
#include "core/sources/Entry.h"
#include "core/entry/EntryText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDiskBytes = 640 * 1024;
constexpr std::uint64_t kSliceOffset = 400 * 1024;

// The benchmark files, written once and removed when the program ends.
class Files {
public:
    // The same 6912 screen bytes in all three files, so the benchmarks differ only in how the
    // entry reaches them.
    Files()
    {
        std::vector<char> screen(pxw::kScreenBytes);
        for (std::size_t i = 0; i < screen.size(); ++i)
            screen[i] = static_cast<char>(i * 7);
        plain = folder_.write("PIC.SCR", screen);
        // The screen follows the Hobeta header, and the name is written at the header's start.
        std::vector<char> hob(pxw::hobetaFileBytes(), 0);
        const std::string name = "PIC     $";
        std::copy(name.begin(), name.end(), hob.begin());
        std::copy(screen.begin(), screen.end(), hob.begin() + pxw::kHobetaHeaderBytes);
        hobeta = folder_.write("PIC.$C", hob);
        // The 0x55 filler around the slice makes a read at the wrong offset give a different
        // picture.
        std::vector<char> disk(kDiskBytes, 0x55);
        std::copy(screen.begin(), screen.end(), disk.begin() + static_cast<std::ptrdiff_t>(kSliceOffset));
        // The entry text names the disk, the stored name, the slice's offset and its length, so a
        // load reads just those 6912 bytes.
        container = pxw::entryText(pxw::diskEntry(folder_.write("DISK.TRD", disk), "PIC     ", kSliceOffset, pxw::kScreenBytes));
    }
    std::string plain, hobeta, container;

private:
    // Constructed before the constructor body runs, so the body can write into it; the folder is
    // removed when the static Files is destroyed.
    pxw::bench::TempFolder folder_{"pxw_bench_load"};
};

const Files& files()
{
    // Written on first use and shared by the three benchmarks.
    static const Files f;
    return f;
}

void loadLoop(benchmark::State& state, const std::string& entry)
{
    for (auto _ : state) {
        pxw::Picture picture = pxw::readEntryPicture(entry);
        benchmark::DoNotOptimize(picture);
        benchmark::ClobberMemory();
    }
    // Counts the screen's bytes, not file or disk bytes, so the three rates compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pxw::kScreenBytes));
}

void BM_LoadPlain(benchmark::State& state) { loadLoop(state, files().plain); }
void BM_LoadHobeta(benchmark::State& state) { loadLoop(state, files().hobeta); }
void BM_LoadContainer(benchmark::State& state) { loadLoop(state, files().container); }

}  // namespace

BENCHMARK(BM_LoadPlain);
BENCHMARK(BM_LoadHobeta);
BENCHMARK(BM_LoadContainer);
