// Rendering a busy screen, against the physical floor of writing the same
// picture: copying its 147 456 bytes.
#include "BenchSupport.h"
#include "core/screen/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

using pxw::bench::bestSecondsPerCall;
using pxw::bench::busyScreen;

constexpr std::size_t kPictureBytes = pxw::kScreenWidth * 3 * pxw::kScreenHeight;  // 147 456

void BM_CopyPicture(benchmark::State& state)
{
    std::vector<std::uint8_t> from(kPictureBytes, 1), to(kPictureBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPictureBytes));
}
BENCHMARK(BM_CopyPicture);

void BM_RenderScreen(benchmark::State& state)
{
    const pxw::ScreenData screen = busyScreen();
    const pxw::Palette palette = pxw::defaultPalette();
    std::vector<std::uint8_t> rows(kPictureBytes);
    const pxw::DisplayOptions options{.color = true, .brightness = true, .inverse = state.range(0) != 0};
    std::uint8_t phase = 0;
    for (auto _ : state) {
        pxw::renderScreen(screen, palette, phase, options, rows.data(), pxw::kScreenWidth * 3);
        phase ^= 1;  // as the flash timer does
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPictureBytes));

    // The render time as a multiple of one copy of the picture's bytes
    // (target: at most 3), each the best of several batches.
    std::vector<std::uint8_t> from(kPictureBytes, 1), to(kPictureBytes);
    const double copy = bestSecondsPerCall(30, 500, [&](int) {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    const double render = bestSecondsPerCall(30, 500, [&](int i) {
        pxw::renderScreen(screen, palette, static_cast<std::uint8_t>(i & 1), options, rows.data(),
                          pxw::kScreenWidth * 3);
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    });
    state.counters["ratio_to_copy"] = render / copy;
}
BENCHMARK(BM_RenderScreen)->Arg(0)->Arg(1);

}  // namespace
