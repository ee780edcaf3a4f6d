// What the viewer does per picture change and per repaint, each against a
// physical reference: a next/previous step against reading its file alone
// (also in a 100 000-file folder whose names differ in case from the list),
// and a zoomed repaint against filling the same window area.
#include "BenchSupport.h"
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"
#include "core/platform/FileRead.h"
#include "core/sources/Entry.h"
#include "core/sources/FolderNames.h"
#include "core/sources/Scans.h"
#include "core/view/StatusText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using pxw::bench::bestSecondsPerCall;
using pxw::bench::busyScreen;

namespace fs = std::filesystem;

// Two different plain screens, so consecutive steps load different bytes as
// stepping through a folder does; written once, removed when the program ends.
class Files {
public:
    Files()
    {
        const std::vector<std::uint8_t> busy = busyScreen();
        std::vector<char> screen(busy.begin(), busy.end());
        paths[0] = folder_.write("BUSY.SCR", screen);
        for (std::size_t i = 0; i < screen.size(); ++i)
            screen[i] = static_cast<char>(i * 7);
        paths[1] = folder_.write("PATTERN.SCR", screen);
    }

    std::string paths[2];

private:
    pxw::bench::TempFolder folder_{"pxw_bench_viewer"};
};

const Files& files()
{
    static const Files f;
    return f;
}

// One next/previous step up to, not including, the repaint, as the main
// window takes it: show a blank screen, load the entry's picture, work out
// the status texts, colour the picture into a 32-bit image and hand that to
// the picture control, which keeps it and its display form.
class Step {
public:
    void operator()(const std::string& entry, const pxw::FolderNames* names = nullptr)
    {
        picture_ = pxw::blankScreen();
        picture_ = pxw::readEntryPicture(entry, names);
        pxw::StatusTexts texts =
            pxw::statusTexts(pxw::kScreenWidth, pxw::kScreenHeight, {picture_.width, picture_.height});
        benchmark::DoNotOptimize(texts);
        QImage image(picture_.width, picture_.height, QImage::Format_RGB32);
        pxw::renderPicture(picture_, palette_, 0, pxw::DisplayOptions{}, reinterpret_cast<std::uint32_t*>(image.bits()),
                           image.bytesPerLine() / 4);
        shown_ = image;
        display_ = image.convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(display_.constBits());
        benchmark::ClobberMemory();
    }

private:
    pxw::Picture picture_;
    pxw::Palette palette_ = pxw::defaultPalette();
    QImage shown_;
    QImage display_;
};

void BM_NextStep(benchmark::State& state)
{
    const Files& f = files();
    Step step;
    std::size_t which = 0;
    for (auto _ : state) {
        step(f.paths[which]);
        which ^= 1;
    }

    // The step as a multiple of just reading its file: everything else it
    // does should cost little next to the unavoidable open/read/close.
    const double read = bestSecondsPerCall(30, 500, [&](int i) {
        auto bytes = pxw::readFilePrefix(f.paths[i & 1], pxw::kScreenBytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    });
    const double whole = bestSecondsPerCall(30, 500, [&](int i) { step(f.paths[i & 1]); });
    state.counters["read_us"] = read * 1e6;
    state.counters["step_us"] = whole * 1e6;
    state.counters["ratio_to_read"] = whole / read;
}
BENCHMARK(BM_NextStep);

constexpr int kBigFolderFiles = 100000;
constexpr int kDistinctScreens = 16;

// A folder of 100 000 screen files, hard links to 16 different screens (so
// it takes the disk space of 16), named as the list normalises them
// (Screen000000.scr) or all in upper case (SCREEN000000.SCR), in which case
// every listed name misses its exact spelling on disk. Made once per
// spelling; removed when the program ends.
class BigFolder {
public:
    explicit BigFolder(bool upperCase)
        : folder_(upperCase ? "pxw_bench_big_upper" : "pxw_bench_big_normal")
    {
        const std::vector<std::uint8_t> busy = busyScreen();
        std::vector<char> screen(busy.begin(), busy.end());
        std::vector<std::string> screens;
        for (int k = 0; k < kDistinctScreens; ++k) {
            screen[0] = static_cast<char>(k);
            screens.push_back(folder_.write("source" + std::to_string(k), screen));
        }
        const std::string dir = fs::path(screens[0]).parent_path().string() + "/sub/";
        fs::create_directories(dir);
        char name[32];
        for (int i = 0; i < kBigFolderFiles; ++i) {
            std::snprintf(name, sizeof name, upperCase ? "SCREEN%06d.SCR" : "Screen%06d.scr", i);
            if (::link(screens[static_cast<std::size_t>(i % kDistinctScreens)].c_str(), (dir + name).c_str()) != 0)
                throw std::runtime_error("cannot link " + dir + name);
        }
        first_ = dir + name;
        pxw::Selection selection;
        pxw::scanFolder(list_, first_, selection, &names_);
    }

    const pxw::EntryList& list() const { return list_; }
    const pxw::FolderNames& names() const { return names_; }

    // The path of the listed entry at index as it is spelled on disk.
    std::string diskPath(int index) const
    {
        std::string path = list_.get(index);
        const std::string_view name = pxw::fileNamePart(path);
        const std::vector<std::string_view> spellings = names_.spellingsOf(name);
        return path.substr(0, path.size() - name.size()) + std::string(spellings.front());
    }

private:
    pxw::bench::TempFolder folder_;
    std::string first_;
    pxw::EntryList list_;
    pxw::FolderNames names_;
};

const BigFolder& bigFolder(bool upperCase)
{
    static const BigFolder normal(false);
    static const BigFolder upper(true);
    return upperCase ? upper : normal;
}

// Stepping through the 100 000-file folder, arg 0: names in upper case on
// disk (1) or as listed (0); arg 1: with the scan's folder index (1) or
// without (0). Every upper-case step misses the exact name and looks the file
// up ignoring case: through the index, or by reading the whole folder again.
void BM_NextStepInBigFolder(benchmark::State& state)
{
    const bool upperCase = state.range(0) != 0;
    const BigFolder& folder = bigFolder(upperCase);
    const pxw::FolderNames* names = state.range(1) != 0 ? &folder.names() : nullptr;
    const int count = folder.list().count();
    Step step;
    int index = 0;
    for (auto _ : state) {
        step(folder.list().get(index), names);
        index = pxw::steppedIndex(index, +1, count);
    }

    // The step as a multiple of reading its file under its name on disk;
    // the slow case (the folder read per step) gets fewer calls.
    const bool slow = upperCase && names == nullptr;
    const int batches = slow ? 3 : 30;
    const int calls = slow ? 10 : 500;
    std::vector<std::string> diskPaths;
    for (int i = 0; i < calls; ++i)
        diskPaths.push_back(folder.diskPath(i % count));
    const double read = bestSecondsPerCall(30, calls, [&](int i) {
        auto bytes = pxw::readFilePrefix(diskPaths[static_cast<std::size_t>(i)], pxw::kScreenBytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    });
    const double whole = bestSecondsPerCall(batches, calls, [&](int i) { step(folder.list().get(i % count), names); });
    state.counters["read_us"] = read * 1e6;
    state.counters["step_us"] = whole * 1e6;
    state.counters["ratio_to_read"] = whole / read;
}
BENCHMARK(BM_NextStepInBigFolder)
    ->ArgNames({"upper", "index"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The picture control's picture holding a busy screen, in the given format.
QImage busyPicture(QImage::Format format)
{
    QImage picture(pxw::kScreenWidth, pxw::kScreenHeight, QImage::Format_RGB32);
    pxw::renderPicture(pxw::decodeStandardScreen(busyScreen()), pxw::defaultPalette(), 0, pxw::DisplayOptions{},
                       reinterpret_cast<std::uint32_t*>(picture.bits()), picture.bytesPerLine() / 4);
    return format == picture.format() ? picture : picture.convertToFormat(format);
}

// One paint event of the picture control at width x height, painted into a
// target like a window's backing store.
void repaint(QImage& target, const QImage& picture)
{
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(0, 0, target.width(), target.height()), picture);
}

void repaintLoop(benchmark::State& state, int width, int height, QImage::Format pictureFormat)
{
    const QImage picture = busyPicture(pictureFormat);
    QImage target(width, height, QImage::Format_RGB32);
    target.fill(Qt::black);
    for (auto _ : state) {
        repaint(target, picture);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    const auto targetBytes = static_cast<std::int64_t>(target.sizeInBytes());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * targetBytes);

    // The repaint as a multiple of the least a repaint can do: write every
    // pixel of the target once.
    const int calls = std::max(5, static_cast<int>(200'000'000 / targetBytes));
    const double fill = bestSecondsPerCall(15, calls, [&](int i) {
        target.fill(i & 1 ? Qt::black : Qt::white);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    });
    const double paint = bestSecondsPerCall(15, calls, [&](int) {
        repaint(target, picture);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    });
    state.counters["fill_us"] = fill * 1e6;
    state.counters["repaint_us"] = paint * 1e6;
    state.counters["ratio_to_fill"] = paint / fill;
}

// Repaints from a picture of 24-bit rows, BGR888.
void BM_Repaint800(benchmark::State& state) { repaintLoop(state, 2048, 1536, QImage::Format_BGR888); }
void BM_Repaint300(benchmark::State& state) { repaintLoop(state, 768, 576, QImage::Format_BGR888); }

// The same repaints from an RGB32 picture, the target's own format and the
// one the picture control paints from, to see what scaling from BGR888 costs.
void BM_Repaint800FromRgb32(benchmark::State& state) { repaintLoop(state, 2048, 1536, QImage::Format_RGB32); }
void BM_Repaint300FromRgb32(benchmark::State& state) { repaintLoop(state, 768, 576, QImage::Format_RGB32); }

// Real time: Qt may hand parts of a scaled draw to its thread pool, which
// the main thread's CPU time would not count.
BENCHMARK(BM_Repaint800)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Repaint300)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Repaint800FromRgb32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Repaint300FromRgb32)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// QPainter on a QImage needs no display, but a running QGuiApplication is
// what the viewer paints under, so the repaints run with one; the offscreen
// platform lets this run on machines without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
