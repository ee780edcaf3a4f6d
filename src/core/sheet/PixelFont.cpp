#include "core/sheet/PixelFont.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

// Printable ASCII from the blank (32) to the tilde (126); each row holds a
// glyph row in its low five bits, the leftmost pixel in bit 4.
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr std::array<std::array<std::uint8_t, kGlyphHeight>, kLastGlyph - kFirstGlyph + 1> kGlyphs{{
#include "core/sheet/glyphs.inc"
}};

}  // namespace

bool glyphPixel(unsigned char c, int x, int y)
{
    if (x < 0 || x >= kGlyphWidth || y < 0 || y >= kGlyphHeight)
        return false;
    const int code = c < kFirstGlyph || c > kLastGlyph ? '?' : c;
    return (kGlyphs[static_cast<std::size_t>(code - kFirstGlyph)][static_cast<std::size_t>(y)] >> (4 - x)) & 1;
}

std::size_t fittingChars(std::string_view text, int width)
{
    // The last glyph needs only its 5 pixels, not the gap after it.
    if (width < kGlyphWidth)
        return 0;
    return std::min(text.size(), static_cast<std::size_t>((width - kGlyphWidth) / kGlyphAdvance + 1));
}

void drawText(std::string_view text, int left, int top, int maxWidth, const std::uint8_t color[3], std::uint8_t* rows,
              std::ptrdiff_t stride, int width, int height)
{
    const std::size_t n = fittingChars(text, maxWidth);
    for (std::size_t i = 0; i < n; ++i) {
        const int gx = left + static_cast<int>(i) * kGlyphAdvance;
        for (int y = 0; y < kGlyphHeight; ++y) {
            const int py = top + y;
            if (py < 0 || py >= height)
                continue;
            for (int x = 0; x < kGlyphWidth; ++x) {
                const int px = gx + x;
                if (px < 0 || px >= width || !glyphPixel(static_cast<unsigned char>(text[i]), x, y))
                    continue;
                std::uint8_t* p = rows + py * stride + px * 3;
                std::copy(color, color + 3, p);
            }
        }
    }
}

}  // namespace pxw
