// The peak memory of pixwell-convert --sheet against the number of entries:
// the sheet of ZIP archives of 1 000 and of 100 000 members in all (768-byte
// attribute pictures, a .scr screen of varied kinds every 100th member), run as a
// child process whose peak resident memory (getrusage's ru_maxrss) is
// printed with its time and the sheet's size, and beside it the peak of
// --list on the same archives, whose memory grows with the entries (names,
// the archives' directories) as the sheet's does: the sheet's picture itself
// takes one row of cells at any count. Target: under 64 MB at 100 000
// entries.
// Usage: bench_sheet_memory PIXWELL_CONVERT [SCALE]   (SCALE 4, 2 or 1; default 4)
#include "BenchSupport.h"
#include "ConvertInput.h"

#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kScreenEvery = 100;
constexpr unsigned kAttributePictures = 64;
constexpr long kTargetKilobytes = 64 * 1024;

// Member data compressed once and stored in many members.
struct Compressed {
    std::vector<unsigned char> data;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
};

Compressed deflated(const std::vector<char>& bytes)
{
    Compressed c;
    c.size = static_cast<std::uint32_t>(bytes.size());
    const auto* in = reinterpret_cast<const Bytef*>(bytes.data());
    c.crc = static_cast<std::uint32_t>(crc32(0, in, static_cast<uInt>(bytes.size())));
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);  // raw, as ZIP stores it
    c.data.resize(deflateBound(&z, bytes.size()));
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = c.data.data();
    z.avail_out = static_cast<uInt>(c.data.size());
    deflate(&z, Z_FINISH);
    c.data.resize(c.data.size() - z.avail_out);
    deflateEnd(&z);
    return c;
}

void put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// ZIP archives of count members in all, at most kMembersPerArchive each
// (so no ZIP64 records), written directly: each distinct member's data is
// compressed once, so the archives take a second or two to make. Returns
// their paths.
constexpr int kMembersPerArchive = 50000;

std::vector<std::string> writeArchives(const pxw::bench::TempFolder& folder, int count)
{
    std::vector<Compressed> attributes;
    for (unsigned k = 0; k < kAttributePictures; ++k) {
        std::vector<char> a(768);
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<char>((i / 32 + k) % 8 << 3 | (i + k) % 8);
        attributes.push_back(deflated(a));
    }
    std::vector<Compressed> screens;
    for (unsigned k = 0; k < 2 * pxw::bench::kScreenKinds; ++k)
        screens.push_back(deflated(pxw::bench::variedScreen(k)));

    std::vector<std::string> paths;
    for (int first = 0; first < count; first += kMembersPerArchive) {
        const int members = std::min(kMembersPerArchive, count - first);
        std::string file;
        std::string directory;
        for (int i = first; i < first + members; ++i) {
            const bool screen = i % kScreenEvery == 0;
            const Compressed& c = screen ? screens[static_cast<std::size_t>(i / kScreenEvery) % screens.size()]
                                         : attributes[static_cast<std::size_t>(i) % attributes.size()];
            char name[32];
            std::snprintf(name, sizeof name, "p%06d.%s", i, screen ? "scr" : "atr");
            const std::string n = name;
            const auto offset = static_cast<std::uint32_t>(file.size());
            const auto header = [&](std::string& out, bool central) {
                put32(out, central ? 0x02014B50 : 0x04034B50);
                if (central)
                    put16(out, 20);  // made by
                put16(out, 20);      // needed
                put16(out, 0);       // flags
                put16(out, 8);       // deflated
                put16(out, 0);       // time
                put16(out, 0x21);    // date: 1 January 1980
                put32(out, c.crc);
                put32(out, static_cast<std::uint32_t>(c.data.size()));
                put32(out, c.size);
                put16(out, static_cast<unsigned>(n.size()));
                put16(out, 0);  // extra field
                if (central) {
                    put16(out, 0);  // comment
                    put16(out, 0);  // disk
                    put16(out, 0);  // internal attributes
                    put32(out, 0);  // external attributes
                    put32(out, offset);
                }
                out += n;
            };
            header(file, false);
            file.append(reinterpret_cast<const char*>(c.data.data()), c.data.size());
            header(directory, true);
        }
        const auto directoryOffset = static_cast<std::uint32_t>(file.size());
        file += directory;
        put32(file, 0x06054B50);
        put16(file, 0);
        put16(file, 0);
        put16(file, static_cast<unsigned>(members));
        put16(file, static_cast<unsigned>(members));
        put32(file, static_cast<std::uint32_t>(directory.size()));
        put32(file, directoryOffset);
        put16(file, 0);
        const std::string path =
            folder.path("members" + std::to_string(count) + "-" + std::to_string(paths.size()) + ".zip");
        std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
        paths.push_back(path);
    }
    return paths;
}

struct Run {
    int status = -1;
    long peakKilobytes = 0;
    double seconds = 0;
};

Run runChild(const std::vector<std::string>& args)
{
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    std::fflush(stdout);  // the child's stdout is reopened, which would write our buffer again
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.peakKilobytes = usage.ru_maxrss;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

// The width and height an IHDR declares; zeros for a file that is no PNG.
std::pair<long, long> pngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || head[1] != 'P' || head[12] != 'I')
        return {0, 0};
    const auto u32 = [&head](int at) {
        return static_cast<long>(head[at]) << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    return {u32(16), u32(20)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sheet_memory PIXWELL_CONVERT [SCALE]\n");
        return 2;
    }
    const std::string program = argv[1];
    const std::string scale = argc > 2 ? argv[2] : "4";
    const pxw::bench::TempFolder folder("pxw_bench_sheet_memory");
    bool met = true;
    long smallPeak = 0;
    for (const int count : {1000, 100000}) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<std::string> archives = writeArchives(folder, count);
        const double setup = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string out = folder.path("sheet" + std::to_string(count) + ".png");
        std::vector<std::string> args = {program, "--sheet", "10", "--sheet-scale", scale, "--force", "-o", out};
        args.insert(args.end(), archives.begin(), archives.end());
        const Run r = runChild(args);
        const auto [width, height] = pngSize(out);
        // Listing the same entries alone: what the entries themselves take
        // (their names and the archives' directories), which the sheet adds to.
        std::vector<std::string> list = {program, "--list"};
        list.insert(list.end(), archives.begin(), archives.end());
        const Run listed = runChild(list);
        std::printf("%6d entries: peak %.1f MB, %.2f s (archives made in %.2f s), sheet %ld x %ld, status %d; "
                    "--list of the same entries %.1f MB\n",
                    count, r.peakKilobytes / 1024.0, r.seconds, setup, width, height, r.status,
                    listed.peakKilobytes / 1024.0);
        if (r.status != 0 || width == 0)
            met = false;
        if (count == 1000)
            smallPeak = r.peakKilobytes;
        else
            std::printf("peak at 100 000 entries: %.1f MB (target < 64 MB), %.2fx the peak at 1 000\n",
                        r.peakKilobytes / 1024.0, static_cast<double>(r.peakKilobytes) / std::max(1L, smallPeak));
        if (count == 100000 && r.peakKilobytes >= kTargetKilobytes)
            met = false;
    }
    std::printf("%s\n", met ? "target met" : "target NOT met");
    return met ? 0 : 1;
}
