/*
 * Decodes MultiArtist 8x2, 8x4 and 8x8 files and supplies the shared decoder that the 8x1 form
 * also uses. decodeMultiArtist copies the input into a buffer of the full size padded with blank
 * bytes. decodeFrame then copies each frame's bitmap and spreads its attributes out to one row per
 * pixel row, so a single 8x1 layout decodes every attribute height. Per-height templates choose
 * the attribute offset, the exact size and the header height 2^K.
 */
#include "core/formats/MultiArtist.h"

#include "core/formats/AttributedBitmap.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pxw {
namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kVersionAt = 3;
constexpr std::size_t kHeightAt = 4;
// Checking five bytes covers the three signature letters, the version at byte 3 and the attribute
// height at byte 4.
constexpr std::size_t kHeaderTestBytes = 5;

// Rows of 32 attributes, one for every pixel row, after the bitmap: the
// layout a frame is decoded through once its attributes are spread out to
// every pixel row.
constexpr std::size_t kRowLayoutBytes = kPixelBytes + kScreenHeight * kScreenColumns;
constexpr AttributeLayout kRowLayout{BitmapOrder::Standard, 1, attributeRowAfterBitmap};

// Frame frame of file: its bitmap as it stands, its attributes spread out
// to one row of 32 for every pixel row.
Picture decodeFrame(const std::vector<std::uint8_t>& file, int frame,
                    std::size_t (*attributeAt)(int frame, int y, int c))
{
    // The buffer holds 12288 bytes: the 6144-byte bitmap followed by 192 attribute rows of 32.
    std::vector<std::uint8_t> spread(kRowLayoutBytes);
    const std::size_t bitmap = frame == 0 ? kMultiArtistFirstBitmap : kMultiArtistSecondBitmap;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(bitmap), kPixelBytes, spread.begin());
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int c = 0; c < kScreenColumns; ++c)
            spread[attributeRowAfterBitmap(y) + static_cast<std::size_t>(c)] = file[attributeAt(frame, y, c)];
    }
    return decodeAttributedBitmap(spread.data(), kRowLayout);
}

template <int K>
std::size_t attributeAt(int frame, int y, int c)
{
    // Frame 1's block follows frame 0's block of 6144 >> K bytes, and pixel row y reads attribute
    // row y >> K. Example for K=2, frame 1, y=10, c=3: 12544 + 1536 + 64 + 3 = 14147.
    return kMultiArtistAttributes + (frame == 0 ? 0 : std::size_t{6144} >> K) +
           static_cast<std::size_t>((y >> K) * kScreenColumns + c);
}

template <int K>
bool recognises(std::span<const std::uint8_t> bytes)
{
    // A file is recognised only at its exact size and when the header's height byte equals 2^K,
    // that is 2, 4 or 8.
    return bytes.size() == multiArtistBytes(K) && hasMultiArtistHeader(bytes, 1 << K);
}

template <int K>
Picture decode(std::span<const std::uint8_t> bytes)
{
    return decodeMultiArtist(bytes, multiArtistBytes(K), attributeAt<K>);
}

constexpr auto k8x2Extensions = std::to_array<std::string_view>({".mg2"});
constexpr auto k8x4Extensions = std::to_array<std::string_view>({".mg4"});
constexpr auto k8x8Extensions = std::to_array<std::string_view>({".mg8"});

}  // namespace

bool hasMultiArtistHeader(std::span<const std::uint8_t> bytes, int attributeHeight)
{
    return bytes.size() >= kHeaderTestBytes && bytes[0] == 'M' && bytes[1] == 'G' && bytes[2] == 'H' &&
           bytes[kVersionAt] == kVersion && bytes[kHeightAt] == attributeHeight;
}

Picture decodeMultiArtist(std::span<const std::uint8_t> bytes, std::size_t size,
                          std::size_t (*attributeAt)(int frame, int y, int c))
{
    // Bytes a short file lacks stay blank: the header and both bitmaps, everything below 12544,
    // become 0, and the attribute bytes become 7.
    std::vector<std::uint8_t> file(size, kBlankAttribute);
    std::fill_n(file.begin(), kMultiArtistAttributes, std::uint8_t{0});
    const std::size_t have = std::min(bytes.size(), size);
    // Input longer than size is truncated, and sourceBytes counts only the bytes actually copied.
    std::copy_n(bytes.begin(), have, file.begin());
    Picture picture = twoFramePicture(decodeFrame(file, 0, attributeAt), decodeFrame(file, 1, attributeAt));
    picture.cutShort = have < size;
    picture.sourceBytes = have;
    return picture;
}

// All three forms share the gigascreen MIME type, and each is told apart by its exact size and
// header height.
const PictureFormat kMultiArtist8x2Format{
    .name = "MultiArtist 8x2 picture",
    .extensions = k8x2Extensions,
    .mimeType = "image/x-zx-spectrum-gigascreen",
    .fileBytes = multiArtistBytes(1),
    .recognises = recognises<1>,
    .decode = decode<1>,
    .kind = "a MultiArtist picture",
};
const PictureFormat kMultiArtist8x4Format{
    .name = "MultiArtist 8x4 picture",
    .extensions = k8x4Extensions,
    .mimeType = "image/x-zx-spectrum-gigascreen",
    .fileBytes = multiArtistBytes(2),
    .recognises = recognises<2>,
    .decode = decode<2>,
    .kind = "a MultiArtist picture",
};
const PictureFormat kMultiArtist8x8Format{
    .name = "MultiArtist 8x8 picture",
    .extensions = k8x8Extensions,
    .mimeType = "image/x-zx-spectrum-gigascreen",
    .fileBytes = multiArtistBytes(3),
    .recognises = recognises<3>,
    .decode = decode<3>,
    .kind = "a MultiArtist picture",
};

}  // namespace pxw
