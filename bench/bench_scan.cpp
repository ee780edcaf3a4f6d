// Scanning a large folder, against the floor of listing it with
// opendir/readdir alone, and adding a disk catalogue to a long list.
#include "core/sources/Catalogues.h"
#include "core/sources/FolderNames.h"
#include "core/sources/Scans.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders of empty files, written once per size and removed when the
// program ends.
class Folders {
public:
    Folders() : root_(fs::temp_directory_path() / ("pxw_bench_scan_" + std::to_string(::getpid()))) {}
    ~Folders() { fs::remove_all(root_); }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // The folder (with a trailing "/") holding screens screen files and one
    // non-screen file for every ten screens.
    const std::string& withScreens(int screens)
    {
        auto it = made_.find(screens);
        if (it != made_.end())
            return it->second;
        const fs::path dir = root_ / std::to_string(screens);
        fs::create_directories(dir);
        char name[32];
        for (int i = 0; i < screens; ++i) {
            std::snprintf(name, sizeof name, "SCREEN%05d.SCR", i);
            touch(dir / name);
            if (i % 10 == 0) {
                std::snprintf(name, sizeof name, "NOTES%05d.TXT", i);
                touch(dir / name);
            }
        }
        return made_.emplace(screens, dir.string() + "/").first->second;
    }

    // A file of bytes in the root folder.
    std::string write(const std::string& name, const std::vector<char>& bytes)
    {
        fs::create_directories(root_);
        const std::string path = (root_ / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    static void touch(const fs::path& p) { ::close(::open(p.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)); }

    fs::path root_;
    std::map<int, std::string> made_;
};

Folders& folders()
{
    static Folders f;
    return f;
}

// The number of names in folder, read with nothing but opendir/readdir.
int readdirOnly(const std::string& folder)
{
    DIR* d = ::opendir(folder.c_str());
    int n = 0;
    while (const dirent* e = ::readdir(d)) {
        benchmark::DoNotOptimize(e->d_name[0]);
        ++n;
    }
    ::closedir(d);
    return n;
}

// The fastest of several timed runs of f: the figure least disturbed by
// other work on the machine.
template <class F>
double bestSeconds(F&& f, int runs = 7)
{
    double best = 1e9;
    for (int r = 0; r < runs; ++r)
        best = std::min(best, f());
    return best;
}

template <class F>
double secondsOf(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Arg 0: the folder's screens; arg 1: also keeping the folder index that
// loads use (1) or not (0).
void BM_ScanFolder(benchmark::State& state)
{
    const std::string& folder = folders().withScreens(static_cast<int>(state.range(0)));
    const std::string named = folder + "SCREEN00000.SCR";
    pxw::FolderNames names;
    pxw::FolderNames* const index = state.range(1) != 0 ? &names : nullptr;
    for (auto _ : state) {
        pxw::EntryList list;
        pxw::Selection sel;
        pxw::scanFolder(list, named, sel, index);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));

    // The scan as a multiple of listing the folder alone (target: at most 3);
    // the scan's time leaves out freeing the list.
    const double listing = bestSeconds([&] { return secondsOf([&] { benchmark::DoNotOptimize(readdirOnly(folder)); }); });
    const double scan = bestSeconds([&] {
        pxw::EntryList list;
        pxw::Selection sel;
        return secondsOf([&] { pxw::scanFolder(list, named, sel, index); });
    });
    state.counters["readdir_ms"] = listing * 1e3;
    state.counters["scan_ms"] = scan * 1e3;
    state.counters["ratio_to_readdir"] = scan / listing;
}
BENCHMARK(BM_ScanFolder)
    ->ArgNames({"screens", "index"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

constexpr int kListed = 100000;
constexpr int kCatalogueFiles = 128;

// A list already holding 100 000 folder entries.
const pxw::EntryList& longList()
{
    static const pxw::EntryList list = [] {
        std::vector<std::string> texts;
        texts.reserve(kListed);
        char name[64];
        for (int i = 0; i < kListed; ++i) {
            std::snprintf(name, sizeof name, "/home/user/screens/Screen%06d.scr", i);
            texts.emplace_back(name);
        }
        pxw::EntryList l;
        l.addAbsent(std::move(texts));
        return l;
    }();
    return list;
}

std::vector<char> trdImage()
{
    std::vector<char> b(pxw::kTrdCatalogueBytes, 0);
    for (int k = 0; k < kCatalogueFiles; ++k) {
        char* r = b.data() + k * pxw::kTrdRecordBytes;
        std::snprintf(r, 9, "PIC%05d", k);
        r[8] = 'C';
        r[13] = 27;
        r[14] = static_cast<char>(k % 16);
        r[15] = static_cast<char>(1 + k / 16);
    }
    return b;
}

std::vector<char> sclHeader()
{
    std::vector<char> b(pxw::kSclHeaderBytes, 0);
    std::copy_n("SINCLAIR", 8, b.begin());
    b[8] = static_cast<char>(kCatalogueFiles);
    for (int k = 0; k < kCatalogueFiles; ++k) {
        char* r = b.data() + 9 + k * pxw::kSclRecordBytes;
        std::snprintf(r, 9, "PIC%05d", k);
        r[8] = 'C';
        r[13] = 27;
    }
    return b;
}

// Scans a catalogue into a fresh copy of the long list each iteration; the
// copy is made and freed outside the timed region.
template <class Scan>
void scanIntoLongList(benchmark::State& state, const std::string& path, Scan scan)
{
    std::optional<pxw::EntryList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = longList();
        state.ResumeTiming();
        pxw::Selection sel;
        benchmark::DoNotOptimize(scan(*list, path, sel));
    }
    state.counters["added"] = static_cast<double>(list->count() - kListed);
}

void BM_ScanTrdInto100k(benchmark::State& state)
{
    scanIntoLongList(state, folders().write("DISK.TRD", trdImage()), pxw::scanContainer);
}
BENCHMARK(BM_ScanTrdInto100k)->Unit(benchmark::kMillisecond);

void BM_ScanSclInto100k(benchmark::State& state)
{
    scanIntoLongList(state, folders().write("ARCHIVE.SCL", sclHeader()), pxw::scanContainer);
}
BENCHMARK(BM_ScanSclInto100k)->Unit(benchmark::kMillisecond);

}  // namespace
