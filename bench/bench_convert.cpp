// The export path's costs: a thumbnail of a 640 KB disk image (the file
// manager's wait; target under 5 ms of CPU, printed as target_over_cpu, above
// 1 when met) and one screen encoded in each format.
#include "BenchSupport.h"
#include "ConvertInput.h"
#include "core/convert/Converter.h"
#include "core/export/PictureExport.h"
#include "core/formats/StandardScreen.h"

#include <benchmark/benchmark.h>

namespace {

// Each thumbnail's CPU budget: the counter below is iterations times this, divided by the run's
// time, so 1000 thumbnails in 4 s gives 1000 × 0.005 / 4 = 1.25, above 1 because each took 4 ms.
constexpr double kThumbnailTargetSeconds = 0.005;

void BM_ThumbnailOf640KTrd(benchmark::State& state)
{
    const pxw::bench::TempFolder folder("pxw_bench_thumbnail");
    // Ninety-four art screens from seeds 1 to 94; at 27 sectors each from offset 4096 they end at
    // 4096 + 94 × 6912 = 653 824 bytes, inside the 655 360-byte disk.
    const std::string disk = folder.write("GAME.TRD", pxw::bench::trdDisk(1, 94));
    // An empty file, so the thumbnail's path lies in the folder that goes with the benchmark.
    const std::string out = folder.write("thumb.png", {});
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state)
        pxw::writeThumbnail(disk, size, out);
    state.counters["target_over_cpu"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kThumbnailTargetSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThumbnailOf640KTrd)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_EncodeScreen(benchmark::State& state)
{
    pxw::ExportSource source;
    const std::vector<char> art = pxw::bench::artScreen(7);
    // Decoded once outside the loop, so only encoding is timed.
    source.picture = pxw::decodeStandardScreen(std::vector<std::uint8_t>(art.begin(), art.end()));
    const auto format = static_cast<pxw::ExportFormat>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Range 1 is the scale, 1 or 3; the last size is kept for the file_bytes counter.
        bytes = pxw::encodeExport(format, source, static_cast<int>(state.range(1))).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(pxw::formatExtension(format)) + " at " + std::to_string(state.range(1)) + "x");
}
BENCHMARK(BM_EncodeScreen)
    ->ArgsProduct({{static_cast<int>(pxw::ExportFormat::Png), static_cast<int>(pxw::ExportFormat::Gif),
                    static_cast<int>(pxw::ExportFormat::Bmp), static_cast<int>(pxw::ExportFormat::Jpeg)},
                   {1, 3}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
