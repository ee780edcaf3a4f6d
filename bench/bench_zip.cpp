// Big ZIP archives: listing one of 2 000 and of 70 000 screen members as the
// viewer's open does, and stepping through the screens of 2 000 members as
// Space does, against the same screens as loose files in a folder.
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "support/SpectrumFiles.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pxw::test::Bytes;

constexpr int kDistinctScreens = 64;

std::string memberName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "SCREENS/PIC%05d.SCR", i);
    return name;
}

// A ZIP of a given number of screen members and, for the smaller sizes, the
// same screens as loose files; written once per size, removed at exit.
class Inputs {
public:
    Inputs() : root_(fs::temp_directory_path() / ("pxw_bench_zip_" + std::to_string(::getpid())))
    {
        fs::create_directories(root_);
        for (int s = 0; s < kDistinctScreens; ++s)
            screens_.push_back(pxw::test::seededScreen(static_cast<std::uint8_t>(s * 3)));
    }
    ~Inputs() { fs::remove_all(root_); }
    Inputs(const Inputs&) = delete;
    Inputs& operator=(const Inputs&) = delete;

    const std::string& zip(int members)
    {
        auto it = zips_.find(members);
        if (it != zips_.end())
            return it->second;
        const std::string path = (root_ / ("screens" + std::to_string(members) + ".zip")).string();
        // The members share a few buffers, so that 70 000 screens do not
        // have to be held at once.
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (archive == nullptr)
            throw std::runtime_error("zip_open");
        for (int i = 0; i < members; ++i) {
            const Bytes& bytes = screens_[static_cast<std::size_t>(i % kDistinctScreens)];
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            const zip_int64_t index =
                source == nullptr ? -1 : zip_file_add(archive, memberName(i).c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0 ||
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0)
                throw std::runtime_error("zip_file_add");
        }
        if (zip_close(archive) != 0)
            throw std::runtime_error("zip_close");
        return zips_.emplace(members, path).first->second;
    }

    // The folder (with a trailing "/") of the same screens as loose files.
    const std::string& loose(int members)
    {
        auto it = folders_.find(members);
        if (it != folders_.end())
            return it->second;
        const fs::path dir = root_ / ("loose" + std::to_string(members));
        fs::create_directories(dir);
        for (int i = 0; i < members; ++i) {
            const Bytes& bytes = screens_[static_cast<std::size_t>(i % kDistinctScreens)];
            std::ofstream(dir / fs::path(memberName(i)).filename(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        return folders_.emplace(members, dir.string() + "/").first->second;
    }

private:
    fs::path root_;
    std::vector<Bytes> screens_;
    std::map<int, std::string> zips_;
    std::map<int, std::string> folders_;
};

Inputs& inputs()
{
    static Inputs i;
    return i;
}

// The file list after opening path as the viewer does.
pxw::EntryList opened(const std::string& path)
{
    pxw::EntryList list;
    pxw::Selection selection;
    pxw::scanSource(list, path, selection);
    return list;
}

// Opening the ZIP: its central directory and the entry texts, sorted into
// the file list.
void BM_ZipListing(benchmark::State& state)
{
    const std::string& zip = inputs().zip(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const pxw::EntryList list = opened(zip);
        if (list.count() != state.range(0))
            state.SkipWithError("not every member was listed");
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["members"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ZipListing)->Arg(2000)->Arg(70000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every screen of a ZIP read in list order, as Space after Space shows them
// (the archive opened once), against the same folder of loose files.
template <bool kZip>
void stepThrough(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    const std::string path =
        kZip ? inputs().zip(members) : inputs().loose(members) + fs::path(memberName(0)).filename().string();
    const pxw::EntryList list = opened(path);
    if (list.count() != members) {
        state.SkipWithError("not every screen was listed");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < list.count(); ++i)
            benchmark::DoNotOptimize(pxw::readEntryPicture(list.get(i)).pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * members);
}

void BM_ZipStepping(benchmark::State& state) { stepThrough<true>(state); }
void BM_LooseStepping(benchmark::State& state) { stepThrough<false>(state); }
BENCHMARK(BM_ZipStepping)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LooseStepping)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
