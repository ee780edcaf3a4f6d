// Listing the screens of a 100-member ZIP of tapes and snapshots and stepping
// through every one, against reading the same bytes from disk: the ZIP file
// once per listing, and the members as loose files once per step.
#include "BenchSupport.h"
#include "core/platform/FileRead.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/Scans.h"
#include "support/SpectrumFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using pxw::test::Bytes;

constexpr int kMembers = 100;

std::vector<char> chars(const Bytes& b) { return {b.begin(), b.end()}; }

}  // namespace

int main()
{
    pxw::bench::TempFolder folder("pxw_bench_archive");
    // 50 tapes of three screens and 50 48K snapshots, as loose files and in one ZIP.
    std::vector<std::pair<std::string, Bytes>> members;
    std::vector<std::string> loose;
    for (int i = 0; i < kMembers; ++i) {
        const auto seed = static_cast<std::uint8_t>(i);
        std::string name = "game" + std::to_string(i) + (i % 2 == 0 ? ".tap" : ".sna");
        Bytes bytes = i % 2 == 0 ? pxw::test::sampleTap() : pxw::test::sna48(pxw::test::seededScreen(seed));
        loose.push_back(folder.write(name, chars(bytes)));
        members.emplace_back(std::move(name), std::move(bytes));
    }
    const std::string zip = folder.write("games.zip", {});
    pxw::test::writeZip(zip, members);

    pxw::EntryList list;
    pxw::Selection selection;
    pxw::scanSource(list, zip, selection);
    const int entries = list.count();

    const double listing = pxw::bench::bestSecondsPerCall(5, 5, [&](int) {
        pxw::EntryList l;
        pxw::Selection s;
        pxw::scanSource(l, zip, s);
    });
    const double stepping = pxw::bench::bestSecondsPerCall(5, 1, [&](int) {
        for (int i = 0; i < entries; ++i)
            (void)pxw::readEntryPicture(list.get(i));
    });
    const double readZip =
        pxw::bench::bestSecondsPerCall(5, 5, [&](int) { (void)pxw::readFilePrefix(zip, std::size_t{1} << 30); });
    // One loose file read per entry: the same member bytes, uncompressed.
    const double readLoose = pxw::bench::bestSecondsPerCall(5, 1, [&](int) {
        for (int i = 0; i < entries; ++i)
            (void)pxw::readFilePrefix(loose[static_cast<std::size_t>(i * kMembers / entries)], std::size_t{1} << 30);
    });
    std::printf("ZIP of %d members (tapes and snapshots), %d screens\n", kMembers, entries);
    std::printf("listing:  %8.3f ms   reading the ZIP file: %8.3f ms   ratio %.1f\n", listing * 1e3, readZip * 1e3,
                listing / readZip);
    std::printf("stepping: %8.3f ms   reading the loose files: %8.3f ms   ratio %.1f   (%.1f us a screen)\n",
                stepping * 1e3, readLoose * 1e3, stepping / readLoose, stepping / entries * 1e6);
    return 0;
}
