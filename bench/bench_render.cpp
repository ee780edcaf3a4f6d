// Colouring a busy screen's picture into window pixels, against the physical
// floor of writing the same pixels: copying their 196 608 bytes; and decoding
// the screen into its picture, what every load does.
#include "BenchSupport.h"
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

using pxw::bench::bestSecondsPerCall;
using pxw::bench::busyScreen;

constexpr std::size_t kPixels = static_cast<std::size_t>(pxw::kScreenWidth) * pxw::kScreenHeight;
constexpr std::size_t kPictureBytes = kPixels * sizeof(std::uint32_t);  // 196 608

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

void BM_RenderPicture(benchmark::State& state)
{
    const pxw::Picture picture = pxw::decodeStandardScreen(busyScreen());
    const pxw::Palette palette = pxw::defaultPalette();
    std::vector<std::uint32_t> rows(kPixels);
    const pxw::DisplayOptions options{.color = true, .brightness = true, .inverse = state.range(0) != 0};
    std::uint8_t phase = 0;
    for (auto _ : state) {
        pxw::renderPicture(picture, palette, phase, options, rows.data(), pxw::kScreenWidth);
        phase ^= 1;  // as the flash timer does
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPictureBytes));

    // The render time as a multiple of one copy of the output's bytes
    // (target: at most 3), each the best of several batches.
    std::vector<std::uint8_t> from(kPictureBytes, 1), to(kPictureBytes);
    const double copy = bestSecondsPerCall(30, 500, [&](int) {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    const double render = bestSecondsPerCall(30, 500, [&](int i) {
        pxw::renderPicture(picture, palette, static_cast<std::uint8_t>(i & 1), options, rows.data(), pxw::kScreenWidth);
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    });
    state.counters["ratio_to_copy"] = render / copy;
}
BENCHMARK(BM_RenderPicture)->Arg(0)->Arg(1);

// The busy screen's bytes to its picture (half its cells flash, so both
// phases are decoded), against copying the codes the picture holds.
void BM_DecodeStandardScreen(benchmark::State& state)
{
    const std::vector<std::uint8_t> screen = busyScreen();
    for (auto _ : state) {
        pxw::Picture picture = pxw::decodeStandardScreen(screen);
        benchmark::DoNotOptimize(picture);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pxw::kScreenBytes));

    const pxw::Picture decoded = pxw::decodeStandardScreen(screen);
    const std::size_t codeBytes = decoded.pixels.size() + decoded.flashPixels.size();
    std::vector<std::uint8_t> from(codeBytes, 1), to(codeBytes);
    const double copy = bestSecondsPerCall(30, 500, [&](int) {
        std::memcpy(to.data(), from.data(), codeBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    const double decode = bestSecondsPerCall(30, 500, [&](int) {
        pxw::Picture picture = pxw::decodeStandardScreen(screen);
        benchmark::DoNotOptimize(picture);
        benchmark::ClobberMemory();
    });
    state.counters["decode_us"] = decode * 1e6;
    state.counters["ratio_to_copy"] = decode / copy;
}
BENCHMARK(BM_DecodeStandardScreen);

}  // namespace
