// A 256 x 192 bitmap coloured by Spectrum attributes: what the standard
// screen, the multicolour pictures, Timex hi-colour and attributes-only
// pictures share. They differ only in where a pixel row's bytes lie and how
// many pixel rows one row of attributes colours; the colouring (ink and
// paper, BRIGHT, FLASH) is the standard screen's in all of them.
#pragma once

#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxw {

// Where pixel row y's 32 bytes lie: at pixelOffset(y, 0) (the display's
// interleaved order), or at y * 32.
enum class BitmapOrder { Standard, Linear };

struct AttributeLayout {
    BitmapOrder bitmap;
    int rowsPerAttribute;  // 1, 2, 4 or 8 pixel rows share one attribute row
    // The offset of the first of the 32 attributes of attribute row r, which
    // colours pixel rows r * rowsPerAttribute onwards.
    std::size_t (*attributeRow)(int r);
};

// The offset of the bitmap's row y.
constexpr std::size_t bitmapRowOffset(BitmapOrder order, int y)
{
    return order == BitmapOrder::Linear ? static_cast<std::size_t>(y) * kScreenColumns : pixelOffset(y, 0);
}

// Attribute rows one after the other, 32 bytes each, after a 6144-byte bitmap.
std::size_t attributeRowAfterBitmap(int r);

// The 256 x 192 picture of data as layout places it, data holding every byte
// the layout addresses: each pixel shows its attribute's ink (bits 0-2) or
// paper (bits 3-5), from palette entries 8-15 where the bright bit (6) is
// set; where the flash bit (7) is set flashPixels has ink and paper
// exchanged (left empty when no attribute flashes). Only the size and the
// codes are set.
Picture decodeAttributedBitmap(const std::uint8_t* data, const AttributeLayout& layout);

// The picture of a file of exactly size bytes whose first 6144 are the
// bitmap and the rest attributes, as layout places them. A file of another
// size is refused before it comes here; should one come all the same, the
// bytes it lacks read as blank (pixels 0, attributes white on black) and it
// is cut short.
Picture decodeBitmapFile(std::span<const std::uint8_t> bytes, std::size_t size, const AttributeLayout& layout);

// The two-frame picture of frames first and second (each decoded as
// above): first's codes, and second's as the second frame; the rest is
// first's.
Picture twoFramePicture(Picture first, Picture second);

}  // namespace pxw
