/*
 * Turns a decoded Picture into display pixels and into smaller sampled copies. An ordinary picture
 * goes from code to palette index through shownIndexTable, then through a 256-entry colour table
 * built by colourTable, and sampleInto writes the result. On x86-64 with SSSE3 and no scaling,
 * colourRowVector instead writes sixteen pixels at a time. Two-frame and own-palette pictures go
 * through shownKeys and shownColours instead, and sampleInto writes their keys through a per-key
 * table in sampleKeysInto. sampledPicture does the same nearest-neighbour sampling on the codes
 * themselves, so a picture sampled once renders the same with divisor 1.
 */
#include "core/picture/Picture.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pxw {
namespace {

// The bright bit of a palette index. With kWhiteEntry and kLastEntry it picks among the standard
// entries, and kLastEntry is also used as a bit mask in colourRowVector's and and xor.
constexpr std::uint8_t kBrightEntry = 8;  // entries 8..15 are the bright colours
constexpr std::uint8_t kWhiteEntry = 7;
constexpr std::uint8_t kLastEntry = kPaletteEntries - 1;

// The colour of every pixel code under options, in the output's pixel form.
template <class Pixel, class Colour>
std::array<Pixel, 256> colourTable(const Palette& palette, DisplayOptions options, Colour colour)
{
    // Each of the 256 codes maps to an index and each index to its palette bytes, so rendering
    // needs one lookup per pixel. colour receives a pointer to the entry's first byte, which is
    // blue, as paletteColour reads it.
    const std::array<std::uint8_t, 256> indices = shownIndexTable(options);
    std::array<Pixel, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] = colour(&palette[static_cast<std::size_t>(indices[code]) * 3]);
    return table;
}

// Writes the sampled picture through table, one Pixel per output pixel, with
// store(out, x, pixel) placing pixel x of a row.
template <class Pixel, class Out, class Store>
void sampleInto(const Picture& picture, std::uint8_t flashPhase, const std::array<Pixel, 256>& table, Out* rows,
                std::ptrdiff_t stride, int divisor, Store store)
{
    // A divisor of 0 or below acts as 1, matching sampledSide.
    divisor = std::max(divisor, 1);
    const std::uint8_t* codes = shownCodes(picture, flashPhase).data();
    const int width = sampledSide(picture.width, divisor);
    const int height = sampledSide(picture.height, divisor);
    // sampledSide returns at least 1 even for an empty picture, so an empty picture must stop here
    // before any row is read.
    if (picture.width <= 0 || picture.height <= 0)
        return;
    for (int y = 0; y < height; ++y) {
        // Output row y takes input row y * divisor, from column 0. For example, divisor 4 over a
        // 256-wide picture reads rows 0, 4, 8 and columns 0, 4 … 252 into a 64-wide output.
        const std::uint8_t* in = codes + static_cast<std::ptrdiff_t>(y) * divisor * picture.width;
        // stride counts Out units: words for renderPicture, bytes for renderPictureBgr.
        Out* out = rows + y * stride;
        if (divisor == 1) {
            for (int x = 0; x < width; ++x)
                store(out, x, table[in[x]]);
        } else {
            for (int x = 0; x < width; ++x)
                store(out, x, table[in[static_cast<std::ptrdiff_t>(x) * divisor]]);
        }
    }
}

// Copies code (x * divisor, y * divisor) of in (rows inWidth codes long) to
// (x, y) of out, width x height codes; Step is divisor when it is fixed, 0
// otherwise.
template <int Step>
void sampleCodes(const std::uint8_t* in, int inWidth, std::uint8_t* out, int width, int height, int divisor)
{
    // Step 0 means the divisor is known only at run time. The fixed steps let the loop unroll and
    // enable the vector blocks below.
    const int step = Step > 0 ? Step : divisor;
    for (int y = 0; y < height; ++y, out += width) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * step * inWidth;
        int x = 0;
#if defined(__x86_64__)
        // Sixteen codes at a time: the low byte of every 16-bit (Step 2) or
        // 32-bit (Step 4) word, packed; the 16 * Step codes read lie in the
        // row, as width * Step <= inWidth.
        if constexpr (Step == 2) {
            // Each 16-bit word holds the wanted code in its low byte and a skipped neighbour in
            // its high byte. After masking, every value is 0..255, so the saturating pack copies
            // it unchanged.
            const __m128i low = _mm_set1_epi16(0x00FF);
            for (; x + 16 <= width; x += 16) {
                const auto* from = reinterpret_cast<const __m128i*>(row + 2 * x);
                const __m128i a = _mm_and_si128(_mm_loadu_si128(from), low);
                const __m128i b = _mm_and_si128(_mm_loadu_si128(from + 1), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
            }
        } else if constexpr (Step == 4) {
            const __m128i low = _mm_set1_epi32(0x000000FF);
            for (; x + 16 <= width; x += 16) {
                const auto* from = reinterpret_cast<const __m128i*>(row + 4 * x);
                const __m128i a = _mm_and_si128(_mm_loadu_si128(from), low);
                const __m128i b = _mm_and_si128(_mm_loadu_si128(from + 1), low);
                const __m128i c = _mm_and_si128(_mm_loadu_si128(from + 2), low);
                const __m128i d = _mm_and_si128(_mm_loadu_si128(from + 3), low);
                // The first packs turn each 32-bit word v into the bytes v, 0. The second pack
                // reads each v, 0 pair as the 16-bit word v and packs it to one byte, so 64 bytes
                // give 16 codes.
                const __m128i words = _mm_packus_epi16(_mm_packus_epi16(a, b), _mm_packus_epi16(c, d));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), words);
            }
        }
#endif
        // The scalar tail finishes the last width % 16 codes. It does the whole row when the step
        // is neither 2 nor 4, or off x86-64.
        for (; x < width; ++x)
            out[x] = row[static_cast<std::ptrdiff_t>(x) * step];
    }
}

#if defined(__x86_64__)
// Sixteen pixels at a time: the switches are byte arithmetic on the codes
// (shownIndexTable in vector form), and the palette, whose 16 entries fit
// one register per colour byte, is looked up by byte shuffles. Every x86-64
// processor of the last fifteen years has SSSE3; the scalar loop serves the
// others.
__attribute__((target("ssse3"))) int colourRowVector(const std::uint8_t* in, int count, std::uint32_t* out,
                                                     const Palette& palette, DisplayOptions options)
{
    // One 16-byte array per channel lets _mm_shuffle_epi8 look up 16 indices at once. Every index
    // byte below stays within 0..15, so its high bit, which would make the shuffle give 0, is
    // never set.
    alignas(16) std::uint8_t blue[16], green[16], red[16];
    for (int k = 0; k < kPaletteEntries; ++k) {
        blue[k] = palette[static_cast<std::size_t>(k) * 3];
        green[k] = palette[static_cast<std::size_t>(k) * 3 + 1];
        red[k] = palette[static_cast<std::size_t>(k) * 3 + 2];
    }
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
    const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
    const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
    // Alpha is 0xFF for every pixel, matching the 0xFF000000 of the scalar table.
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i low4 = _mm_set1_epi8(kLastEntry);
    const __m128i bright = _mm_set1_epi8(kBrightEntry);
    const __m128i white = _mm_set1_epi8(kWhiteEntry);
    const __m128i normal = _mm_set1_epi8(kWhiteEntry);
    int x = 0;
    for (; x + 16 <= count; x += 16, out += 16) {
        const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // The code's low four bits are its palette index, as code & kLastEntry gives in
        // shownIndexTable.
        __m128i index = _mm_and_si128(codes, low4);
        if (!options.color) {
            // The ink bit is the sign bit: ink pixels white, paper black.
            const __m128i ink = _mm_cmplt_epi8(codes, _mm_setzero_si128());
            index = _mm_or_si128(_mm_and_si128(ink, white), _mm_and_si128(codes, bright));
        }
        if (!options.brightness)
            index = _mm_and_si128(index, normal);
        if (options.inverse)
            index = _mm_xor_si128(index, low4);  // 15 - k for k in 0..15
        const __m128i pb = _mm_shuffle_epi8(b, index);
        const __m128i pg = _mm_shuffle_epi8(g, index);
        const __m128i pr = _mm_shuffle_epi8(r, index);
        // Interleaving blue with green and red with alpha, then those pairs together, lays each
        // pixel out as bytes B, G, R, A. Read as a little-endian word this is 0xFFRRGGBB, and the
        // four stores cover 16 pixels.
        const __m128i bgLow = _mm_unpacklo_epi8(pb, pg);
        const __m128i bgHigh = _mm_unpackhi_epi8(pb, pg);
        const __m128i raLow = _mm_unpacklo_epi8(pr, alpha);
        const __m128i raHigh = _mm_unpackhi_epi8(pr, alpha);
        auto* o = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    // Returns the number of pixels coloured, a multiple of 16, so the caller finishes the rest
    // from its table.
    return x;
}

bool hasVectorColouring()
{
    // Checked once, on the first call; the static local is initialised thread-safely.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// Palette entries are three bytes with blue first, so entry k's red is byte 3k + 2.
Rgb paletteColour(const Palette& palette, int k)
{
    const std::uint8_t* bgr = &palette[static_cast<std::size_t>(k) * 3];
    return {bgr[2], bgr[1], bgr[0]};
}

// Writes the sampled keys of picture through colours, in the output's pixel
// form (pixel(Rgb)), with store(out, x, pixel) placing pixel x of a row.
template <class Pixel, class Out, class Make, class Store>
void sampleKeysInto(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions options,
                    Out* rows, std::ptrdiff_t stride, int divisor, Make make, Store store)
{
    // The shown colours become output pixels once, and each pixel's key is then looked up the same
    // way an ordinary picture's code is.
    const ShownColours shown = shownColours(picture, palette, options);
    std::array<Pixel, 256> table{};
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k] = make(shown.colours[k]);
    // A temporary picture carrying the keys as its pixels lets sampleInto reuse the same sampling.
    // Flash phase 0 is passed because shownKeys has already chosen the phase, and keyed has no
    // flashPixels.
    Picture keyed;
    keyed.width = picture.width;
    keyed.height = picture.height;
    keyed.pixels = shownKeys(picture, flashPhase, options);
    sampleInto(keyed, 0, table, rows, stride, divisor, store);
}

}  // namespace

Rgb ulaPlusColour(std::uint8_t paletteByte)
{
    // Spreads 3-bit levels over 0..255: 7 gives 511 / 2 = 255 and 1 gives 36. Blue's two bits
    // times 85 give 0, 85, 170 or 255.
    const auto level = [](int v) { return static_cast<std::uint8_t>(v * 73 / 2); };
    return {level((paletteByte >> 2) & 7), level((paletteByte >> 5) & 7),
            static_cast<std::uint8_t>((paletteByte & 3) * 85)};
}

bool showsOwnPalette(const Picture& picture, DisplayOptions options)
{
    // Both the palette and the codes into it must be present; otherwise the picture shows through
    // its standard codes.
    return options.ownPalette && !picture.ownPalette.empty() && !picture.ownPixels.empty();
}

bool isTwoFrame(const Picture& picture) { return !picture.secondPixels.empty(); }

bool isOrdinary(const Picture& picture, DisplayOptions options)
{
    // Only ordinary pictures take the renderers' colourTable and vector paths.
    return !isTwoFrame(picture) && !showsOwnPalette(picture, options);
}

ShownColours shownColours(const Picture& picture, const Palette& palette, DisplayOptions options)
{
    ShownColours shown;
    if (showsOwnPalette(picture, options)) {
        // Without colour, white ink on black paper as a standard screen shows
        // them; there is no BRIGHT to drop.
        for (std::size_t code = 0; code < shown.colours.size(); ++code) {
            // Only the low seven bits pick the entry. Entries past the end of ownPalette show as
            // black (Rgb{}).
            const std::size_t entry = code & kEntryCodeMask;
            Rgb c = entry < picture.ownPalette.size() ? picture.ownPalette[entry] : Rgb{};
            if (!options.color)
                c = paletteColour(palette, (code & kInkCode) != 0 ? kWhiteEntry : 0);
            shown.colours[code] = options.inverse ? complementColour(c) : c;
        }
    } else if (isTwoFrame(picture)) {
        // Key first * 16 + second holds the blend of the two frames' indices, matching what
        // shownKeys writes. Color and Brightness have already shaped those indices, so only
        // Inverse is applied here, as the complement of the blend.
        for (int first = 0; first < kPaletteEntries; ++first) {
            for (int second = 0; second < kPaletteEntries; ++second) {
                const Rgb c = blendedColour(paletteColour(palette, first), paletteColour(palette, second));
                shown.colours[static_cast<std::size_t>(first * kPaletteEntries + second)] =
                    options.inverse ? complementColour(c) : c;
            }
        }
    } else {
        // Ordinary keys are indices already switched by shownIndexTable, so entries 0..15 need
        // only the raw palette. Higher keys stay black.
        for (int k = 0; k < kPaletteEntries; ++k)
            shown.colours[static_cast<std::size_t>(k)] = paletteColour(palette, k);
    }
    return shown;
}

std::vector<std::uint8_t> shownKeys(const Picture& picture, std::uint8_t flashPhase, DisplayOptions options)
{
    if (showsOwnPalette(picture, options))
        return picture.ownPixels;
    const std::vector<std::uint8_t>& codes = shownCodes(picture, flashPhase);
    std::vector<std::uint8_t> keys(codes.size());
    if (isTwoFrame(picture)) {
        // Each frame's index without Inverse, which complements the blend.
        DisplayOptions frame = options;
        frame.inverse = false;
        const std::array<std::uint8_t, 256> table = shownIndexTable(frame);
        const std::vector<std::uint8_t>& second =
            flashPhase != 0 && !picture.secondFlashPixels.empty() ? picture.secondFlashPixels : picture.secondPixels;
        // When the frames differ in length, keys past the shorter one stay 0.
        const std::size_t count = std::min(codes.size(), second.size());
        for (std::size_t i = 0; i < count; ++i)
            keys[i] = static_cast<std::uint8_t>(table[codes[i]] * kPaletteEntries + table[second[i]]);
        return keys;
    }
    const std::array<std::uint8_t, 256> table = shownIndexTable(options);
    std::transform(codes.begin(), codes.end(), keys.begin(), [&table](std::uint8_t code) { return table[code]; });
    return keys;
}

DisplayOptions shownOptions(const Picture& picture, DisplayOptions switches)
{
    // No colour takes precedence over fixedColours, because it is checked first.
    if (!picture.hasColour) {
        switches.color = false;
        switches.brightness = false;
    } else if (picture.fixedColours) {
        switches.color = true;
        switches.brightness = true;
    }
    return switches;
}

bool flashes(const Picture& picture, DisplayOptions options)
{
    // With Color off this is false even when flash data exists.
    return options.color && !showsOwnPalette(picture, options) &&
           (!picture.flashPixels.empty() || !picture.secondFlashPixels.empty());
}

const std::vector<std::uint8_t>& shownCodes(const Picture& picture, std::uint8_t flashPhase)
{
    // Phase 1 falls back to pixels when there is no flash version, and any nonzero phase acts as
    // phase 1.
    return flashPhase != 0 && !picture.flashPixels.empty() ? picture.flashPixels : picture.pixels;
}

std::array<std::uint8_t, 256> shownIndexTable(DisplayOptions options)
{
    std::array<std::uint8_t, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        const bool ink = (code & kInkCode) != 0;
        // code & kLastEntry gives the index, so the code bits between it and the ink bit play no
        // part here.
        auto index = static_cast<std::uint8_t>(code & kLastEntry);
        // Without colour an ink pixel is white and a paper pixel black; the
        // bright bit still counts.
        if (!options.color)
            index = static_cast<std::uint8_t>((ink ? kWhiteEntry : 0) | (index & kBrightEntry));
        if (!options.brightness)
            index &= static_cast<std::uint8_t>(~kBrightEntry);
        if (options.inverse)
            index = static_cast<std::uint8_t>(kLastEntry - index);
        table[code] = index;
    }
    return table;
}

// For example, side 3 with divisor 4 gives 0, raised to 1; side 256 with divisor 3 gives 85.
int sampledSide(int side, int divisor) { return std::max(side / std::max(divisor, 1), 1); }

Picture sampledPicture(const Picture& picture, int divisor)
{
    divisor = std::max(divisor, 1);
    // Returns a plain copy when nothing is scaled, including for an empty picture.
    if (divisor == 1 || picture.width <= 0 || picture.height <= 0)
        return picture;
    Picture sampled;
    sampled.width = sampledSide(picture.width, divisor);
    sampled.height = sampledSide(picture.height, divisor);
    sampled.hasColour = picture.hasColour;
    sampled.fixedColours = picture.fixedColours;
    sampled.cutShort = picture.cutShort;
    sampled.sourceBytes = picture.sourceBytes;
    const auto sample = [&picture, &sampled, divisor](const std::vector<std::uint8_t>& codes) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(sampled.width) *
                                      static_cast<std::size_t>(sampled.height));
        switch (divisor) {  // the sheet's divisors at a fixed step, so the loop unrolls
        case 2: sampleCodes<2>(codes.data(), picture.width, out.data(), sampled.width, sampled.height, 2); break;
        case 4: sampleCodes<4>(codes.data(), picture.width, out.data(), sampled.width, sampled.height, 4); break;
        default: sampleCodes<0>(codes.data(), picture.width, out.data(), sampled.width, sampled.height, divisor); break;
        }
        return out;
    };
    // Every non-empty code layer is sampled at the same positions, so flash, second-frame and own
    // codes stay aligned with pixels. ownPalette holds colours, not pixels, so it is copied whole.
    sampled.pixels = sample(picture.pixels);
    if (!picture.flashPixels.empty())
        sampled.flashPixels = sample(picture.flashPixels);
    if (!picture.secondPixels.empty())
        sampled.secondPixels = sample(picture.secondPixels);
    if (!picture.secondFlashPixels.empty())
        sampled.secondFlashPixels = sample(picture.secondFlashPixels);
    if (!picture.ownPixels.empty())
        sampled.ownPixels = sample(picture.ownPixels);
    sampled.ownPalette = picture.ownPalette;
    return sampled;
}

void renderPicture(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions options,
                   std::uint32_t* rows, std::ptrdiff_t stride, int divisor)
{
    if (!isOrdinary(picture, options)) {
        sampleKeysInto<std::uint32_t>(
            picture, palette, flashPhase, options, rows, stride, divisor,
            [](Rgb c) { return 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue; },
            [](std::uint32_t* out, int x, std::uint32_t pixel) { out[x] = pixel; });
        return;
    }
    const auto table = colourTable<std::uint32_t>(palette, options, [](const std::uint8_t* bgr) {
        return 0xFF000000u | std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
    });
#if defined(__x86_64__)
    // The vector path serves unscaled ordinary pictures only. It reads the palette itself, and the
    // table built above colours only the row tails.
    if (divisor <= 1 && picture.width > 0 && hasVectorColouring()) {
        const std::uint8_t* codes = shownCodes(picture, flashPhase).data();
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* in = codes + static_cast<std::ptrdiff_t>(y) * picture.width;
            std::uint32_t* out = rows + y * stride;
            // colourRowVector returns the first column it did not write, so the scalar loop starts
            // there.
            for (int x = colourRowVector(in, picture.width, out, palette, options); x < picture.width; ++x)
                out[x] = table[in[x]];
        }
        return;
    }
#endif
    sampleInto(picture, flashPhase, table, rows, stride, divisor,
               [](std::uint32_t* out, int x, std::uint32_t pixel) { out[x] = pixel; });
}

void renderPictureBgr(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions options,
                      std::uint8_t* rows, std::ptrdiff_t stride, int divisor)
{
    // The store needs the output row width so it can tell which pixel is last in a row.
    const int width = sampledSide(picture.width, divisor);
    const auto store = [width](std::uint8_t* out, int x, std::uint32_t pixel) {
        // A 4-byte copy writes one spare byte into the next pixel's slot, which that pixel then
        // overwrites. The last pixel copies 3 bytes, so nothing past the row's end is written.
        // With width 2, pixel 0 writes bytes 0..3 and pixel 1 writes bytes 3..5.
        std::memcpy(out + 3 * x, &pixel, x + 1 < width ? 4 : 3);
    };
    if (!isOrdinary(picture, options)) {
        sampleKeysInto<std::uint32_t>(
            picture, palette, flashPhase, options, rows, stride, divisor,
            [](Rgb c) {
                // The bytes go in memory order blue, green, red, spare, so the copy in store
                // writes them in that order whatever the machine's byte order.
                const std::uint8_t bgr[4] = {c.blue, c.green, c.red, 0};
                std::uint32_t v = 0;
                std::memcpy(&v, bgr, sizeof v);
                return v;
            },
            store);
        return;
    }
    // Each entry holds the three bytes in memory order and a spare fourth,
    // so a pixel is one 4-byte copy of which the next pixel overwrites the
    // spare; the last pixel of a row is copied as 3 bytes.
    const auto table = colourTable<std::uint32_t>(palette, options, [](const std::uint8_t* bgr) {
        std::uint32_t v = 0;
        // Copying the palette's three bytes straight in keeps them in memory order, blue first.
        std::memcpy(&v, bgr, 3);
        return v;
    });
    sampleInto(picture, flashPhase, table, rows, stride, divisor, store);
}

}  // namespace pxw
