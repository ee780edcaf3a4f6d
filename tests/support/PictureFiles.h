// Helpers of the picture format tests: noise files, a scratch folder, the
// standard bitmap's row offsets and decoding exported PNG files back.
#pragma once

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pxw::test {

// The offset of row y in a standard (interleaved) bitmap.
inline std::size_t line(int y) { return static_cast<std::size_t>((y & 0xC0) << 5 | (y & 7) << 8 | (y & 0x38) << 2); }

// How many codes differ, or -1 when the sizes do.
inline int differences(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want)
{
    if (got.size() != want.size())
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        n += got[i] != want[i];
    return n;
}

// size bytes of noise from seed (and a stream's own offset): every attribute
// value, flashing or not, bright or not, turns up.
inline std::vector<std::uint8_t> noise(std::size_t size, std::uint32_t seed, std::uint32_t offset = 1)
{
    std::vector<std::uint8_t> out(size);
    std::uint32_t s = seed * 2654435761u + offset;
    for (std::uint8_t& b : out) {
        s = s * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(s >> 24);
    }
    return out;
}

// A folder of its own under the temporary folder, removed with it.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "pxw-pictures-")
    {
        root_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() { std::filesystem::remove_all(root_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return (root_ / name).string(); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string p = path(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path root_;
    static inline int count_ = 0;
};

inline std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded picture file: its size and blue-green-red pixels.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;
    bool indexed = false;    // a PNG with a palette
    int paletteEntries = 0;  // its entries
};

// A MultiArtist file of size bytes: its header ("MGH", version 1, the
// attribute height), then noise of seed.
inline std::vector<std::uint8_t> multiArtistFile(std::size_t size, int height, std::uint32_t seed)
{
    std::vector<std::uint8_t> file = noise(size, seed);
    const std::uint8_t header[] = {'M', 'G', 'H', 1, static_cast<std::uint8_t>(height)};
    std::copy(std::begin(header), std::end(header), file.begin());
    return file;
}

// A 24-bit bottom-up BMP read by its header fields.
inline DecodedPicture decodeBmp(const std::vector<std::uint8_t>& file)
{
    const auto u32 = [&](std::size_t at) {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
    };
    DecodedPicture d{static_cast<int>(u32(18)), static_cast<int>(u32(22)), {}};
    const std::size_t offset = u32(10);
    const std::size_t rowBytes = (static_cast<std::size_t>(d.width) * 3 + 3) / 4 * 4;
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t* row = &file[offset + static_cast<std::size_t>(d.height - 1 - y) * rowBytes];
        d.bgr.insert(d.bgr.end(), row, row + static_cast<std::size_t>(d.width) * 3);
    }
    return d;
}

// A PNG file decoded by libpng, with its palette's form; empty when it is
// none.
inline DecodedPicture decodePng(const std::vector<std::uint8_t>& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    DecodedPicture out;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return out;
    out.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    out.paletteEntries = static_cast<int>(image.colormap_entries);
    image.format = PNG_FORMAT_BGR;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.bgr.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.bgr.data(), 0, nullptr))
        out.bgr.clear();
    return out;
}

}  // namespace pxw::test
