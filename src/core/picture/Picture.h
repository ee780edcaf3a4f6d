// The decoded picture: the one value every picture format decodes to, and
// what the window, exports, thumbnails, the contact sheet and the converter
// colour and scale. Nothing here knows how a format lays out its bytes.
#pragma once

#include "core/screen/Palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pxw {

// The display switches that change how a picture is coloured (the Flash
// switch only drives the flash phase, so it is not one of them).
struct DisplayOptions {
    bool color = true;       // ink and paper colours; off: white ink on black paper
    bool brightness = true;  // bright colours (palette entries 8..15); off: their normal ones
    bool inverse = false;    // palette index k becomes 15 - k; own and blended colours: the RGB complement
    bool ownPalette = true;  // a picture with its own palette (ULA+) shows in it; off: as its standard screen
    bool operator==(const DisplayOptions&) const = default;
};

// A colour by its channels.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The most entries a picture's own palette has (ULA+: four 16-colour sets).
inline constexpr int kOwnPaletteEntries = 64;

// The colour of a ULA+ palette byte, G3R3B2: green bits 7-5, red bits 4-2,
// blue bits 1-0; a 3-bit level v is v * 73 / 2, the 2-bit blue v * 85.
Rgb ulaPlusColour(std::uint8_t paletteByte);

// The colour the eye sees of two frames shown alternately: the mean of each
// channel, rounded down.
constexpr Rgb blendedColour(Rgb first, Rgb second)
{
    return {static_cast<std::uint8_t>((first.red + second.red) / 2),
            static_cast<std::uint8_t>((first.green + second.green) / 2),
            static_cast<std::uint8_t>((first.blue + second.blue) / 2)};
}

// The RGB complement, what Inverse shows of own and blended colours.
constexpr Rgb complementColour(Rgb c)
{
    return {static_cast<std::uint8_t>(255 - c.red), static_cast<std::uint8_t>(255 - c.green),
            static_cast<std::uint8_t>(255 - c.blue)};
}

// A pixel code: bits 0-6 the palette entry the pixel shows, bit 7 set when
// the pixel is ink (a set bit of the picture's pixel data), which is what
// the Color switch keeps.
inline constexpr std::uint8_t kInkCode = 0x80;
inline constexpr std::uint8_t kEntryCodeMask = 0x7F;

constexpr std::uint8_t pixelCode(int paletteEntry, bool ink)
{
    return static_cast<std::uint8_t>((paletteEntry & kEntryCodeMask) | (ink ? kInkCode : 0));
}

// A decoded picture of width x height pixels, row 0 at the top, each pixel a
// code as above. flashPixels holds the picture as it shows in flash phase 1
// (ink and paper exchanged where the picture flashes), empty when nothing
// flashes. hasColour is false for a picture without colours (pixels only,
// or cut short): it shows with Color and Brightness off. fixedColours is
// true for a picture of one colour pair of its own (Timex hi-res): it shows
// in those colours with Color and Brightness on, whatever the switches say.
// cutShort is true when the bytes ended before the picture's pixels did;
// sourceBytes counts the bytes it was decoded from (a header included).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;       // width * height codes, flash phase 0
    std::vector<std::uint8_t> flashPixels;  // width * height codes, flash phase 1, or empty
    std::vector<std::uint8_t> secondPixels;       // the second frame, or empty
    std::vector<std::uint8_t> secondFlashPixels;  // the second frame in flash phase 1, or empty
    std::vector<std::uint8_t> ownPixels;          // codes into ownPalette, or empty
    std::vector<Rgb> ownPalette;                  // at most kOwnPaletteEntries colours
    bool hasColour = true;
    bool fixedColours = false;
    bool cutShort = false;
    std::size_t sourceBytes = 0;
    bool operator==(const Picture&) const = default;
};

// The switches picture shows with: switches, with Color and Brightness off
// when the picture has no colour, on when its colours are fixed.
DisplayOptions shownOptions(const Picture& picture, DisplayOptions switches);

// True when picture shows in its own palette under options.
bool showsOwnPalette(const Picture& picture, DisplayOptions options);

// True when picture is two frames blended.
bool isTwoFrame(const Picture& picture);

// True when picture is one frame of the 16 palette colours under options
// (neither two frames nor in its own palette): its codes map straight to
// palette indices.
bool isOrdinary(const Picture& picture, DisplayOptions options);

// True when the shown picture changes with the flash phase: Color on, not
// in its own palette, and some pixel of either frame flashes.
bool flashes(const Picture& picture, DisplayOptions options);

// The codes shown in flashPhase: flashPixels in phase 1 when there are any.
const std::vector<std::uint8_t>& shownCodes(const Picture& picture, std::uint8_t flashPhase);

// The palette index (0..15) that each pixel code shows under options.
std::array<std::uint8_t, 256> shownIndexTable(DisplayOptions options);

// How picture is coloured in flashPhase under options: every pixel has a
// key (0..255) and key k shows colours[k]. An ordinary picture's keys are
// the palette indices shownIndexTable gives (16 colours); a two-frame
// picture's the pair of its frames' indices (first * 16 + second, the
// blend of the two); a picture in its own palette has its codes as keys.
struct ShownColours {
    std::array<Rgb, 256> colours{};
};
ShownColours shownColours(const Picture& picture, const Palette& palette, DisplayOptions options);

// The key of every pixel of picture in flashPhase under options, row by row.
std::vector<std::uint8_t> shownKeys(const Picture& picture, std::uint8_t flashPhase, DisplayOptions options);

// The size of picture sampled down by a whole divisor: each side divided and
// rounded down, but at least 1 (a divisor below 1 counts as 1).
int sampledSide(int side, int divisor);

// picture sampled down by divisor (nearest neighbour, as renderPicture
// samples it): sampledSide of each side, pixel (x, y) of both frames being
// pixel (x * divisor, y * divisor) of picture's; hasColour, fixedColours,
// cutShort and sourceBytes are kept. Rendering the result with divisor 1 gives what
// rendering picture with divisor gives.
Picture sampledPicture(const Picture& picture, int divisor);

// Colours picture in flashPhase through palette under options, sampled down
// by divisor (pixel (x, y) of the result is pixel (x * divisor, y *
// divisor) of the picture, nearest neighbour), into rows of 32-bit pixels
// 0xFFRRGGBB (the form windows paint from), stride words apart.
void renderPicture(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions options,
                   std::uint32_t* rows, std::ptrdiff_t stride, int divisor = 1);

// As renderPicture, into rows of 3 bytes per pixel in blue, green, red order,
// stride bytes apart.
void renderPictureBgr(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions options,
                      std::uint8_t* rows, std::ptrdiff_t stride, int divisor = 1);

}  // namespace pxw
