#include "core/formats/TimexHiColour.h"

#include "core/formats/AttributedBitmap.h"

namespace pxw {
namespace {

std::size_t attributeRow(int y) { return kPixelBytes + pixelOffset(y, 0); }

constexpr AttributeLayout kLayout{BitmapOrder::Standard, 1, attributeRow};

Picture decode(std::span<const std::uint8_t> bytes) { return decodeBitmapFile(bytes, kTimexHiColourBytes, kLayout); }

}  // namespace

// No extension of its own: it is a screen file, known by its size.
const PictureFormat kTimexHiColourFormat{
    .name = "Timex hi-colour picture",
    .mimeType = "image/x-zx-spectrum-screen",
    .fileBytes = kTimexHiColourBytes,
    .decode = decode,
    .recognisedBySize = true,
    .kind = "a Timex hi-colour picture",
};

}  // namespace pxw
