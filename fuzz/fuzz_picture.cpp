// Decoding any bytes as a picture file of any name, and through every
// picture row's own decoder. The first input byte picks the name's
// extension (each of the format table's picture rows', as written, in
// capitals and with its first letter a capital; an unknown one or none),
// the next ones the length:
// one of the rows' exact sizes, one byte either side of it, or any length up
// to 20000; the next one the display switches and flash phase of the check
// that the picture renders and exports; the rest is the file's bytes,
// repeated to its length.
//
// Checked: a file is refused exactly when its extension belongs to rows of
// exact sizes and it has none of them (or, for a MultiArtist file, not its
// header), with a message naming the file and its length; otherwise the row
// chosen takes the file's length when it takes an exact one, and every picture (also each row's decoding of the bytes as
// they are) is 256 x 192, 384 x 304 (border screens) or 512 x 384 (Timex
// hi-res, each row twice) with a code for each pixel, a palette entry below
// 16, and flash frames (of either frame of a two-frame picture) that are
// empty or of the same size, keep each pixel's ink bit and only exchange
// colours of the same brightness; a 384 x 304 picture's border is paper of
// normal colours in both flash frames; a ULA+ picture's own codes index its
// palette; and the picture decoded renders and exports within 256 colours, the
// export's colours being the rendered ones.
#include "FuzzInput.h"

#include "core/export/IndexedPicture.h"
#include "core/formats/FormatLists.h"
#include "core/formats/Formats.h"
#include "core/platform/PlatformError.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pxw;

constexpr std::size_t kMostLength = 20000;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// True for a pixel of a 384 x 304 picture's border.
bool inBorder(const Picture& p, std::size_t i)
{
    const auto x = static_cast<int>(i % static_cast<std::size_t>(p.width));
    const auto y = static_cast<int>(i / static_cast<std::size_t>(p.width));
    return x < 64 || x >= 320 || y < 64 || y >= 256;
}

// One frame's codes and its flash frame.
void checkFrame(const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& flashPixels)
{
    check(flashPixels.empty() || flashPixels.size() == pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t code = pixels[i];
        check((code & kEntryCodeMask) < 16);
        if (flashPixels.empty())
            continue;
        const std::uint8_t flashed = flashPixels[i];
        check((flashed & kEntryCodeMask) < 16);
        check((flashed & kInkCode) == (code & kInkCode));
        check(((flashed & kEntryCodeMask) >= 8) == ((code & kEntryCodeMask) >= 8));
    }
}

// Every picture: one of three sizes; a first frame; a second one of the same
// size or none; own codes of the same size whose entries its own palette
// holds, or none.
void checkPicture(const Picture& p)
{
    const bool bordered = p.width == 384 && p.height == 304;
    const bool hiRes = p.width == 512 && p.height == 384;
    check((p.width == 256 && p.height == 192) || bordered || hiRes);
    check(p.fixedColours == hiRes);
    check(p.pixels.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        const std::uint8_t code = p.pixels[i];
        if (bordered && inBorder(p, i))
            check(code < 8 && (p.flashPixels.empty() || p.flashPixels[i] == code));
        if (hiRes && i / 512 % 2 == 1)
            check(code == p.pixels[i - 512]);
    }
    checkFrame(p.pixels, p.flashPixels);
    check(p.secondPixels.empty() || p.secondPixels.size() == p.pixels.size());
    check(p.secondFlashPixels.empty() || !p.secondPixels.empty());
    checkFrame(p.secondPixels, p.secondFlashPixels);
    check(p.ownPalette.size() <= static_cast<std::size_t>(kOwnPaletteEntries));
    check(p.ownPixels.empty() || (p.ownPixels.size() == p.pixels.size() && !p.ownPalette.empty()));
    for (const std::uint8_t code : p.ownPixels)
        check((code & kEntryCodeMask) < p.ownPalette.size());
}

// A picture renders and exports (indexed, at most 256 colours, the export's
// colours being the rendered ones) under the switches and flash phase that
// choice (0-31) picks.
void checkShown(const Picture& p, int choice)
{
    const DisplayOptions options{(choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0, (choice & 8) != 0};
    const auto phase = static_cast<std::uint8_t>(choice >> 4 & 1);
    std::vector<std::uint32_t> rows(p.pixels.size());
    renderPicture(p, defaultPalette(), phase, options, rows.data(), p.width);
    const IndexedPicture indexed = indexedPicture(p, defaultPalette(), phase, options);
    check(indexed.entries() >= 1 && indexed.entries() <= 256);
    check(indexed.indices.size() == p.pixels.size());
    const std::vector<std::uint8_t> bgr = bgrPixels(indexed);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint32_t shown = 0xFF000000u | std::uint32_t{bgr[3 * i + 2]} << 16 |
                                    std::uint32_t{bgr[3 * i + 1]} << 8 | bgr[3 * i];
        check(indexed.indices[i] < indexed.entries() && shown == rows[i]);
    }
}

// The extensions a name may end in, from the format table.
std::vector<std::string> nameExtensions()
{
    std::vector<std::string> out = {"", ".bin"};
    for (const std::string_view e : pictureExtensions()) {
        std::string upper(e);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string capital(e);
        capital[1] = upper[1];
        for (const std::string& spelling : {std::string(e), upper, capital}) {
            if (std::find(out.begin(), out.end(), spelling) == out.end())
                out.push_back(spelling);
        }
    }
    return out;
}

// The exact sizes of the rows, the lengths most worth trying.
std::vector<std::size_t> exactSizes()
{
    std::vector<std::size_t> out = {6144, 6912};
    for (const PictureFormat* f : pictureFormats()) {
        if (f->exactBytes != 0)
            out.push_back(f->exactBytes);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> extensions = nameExtensions();
    static const std::vector<std::size_t> sizes = exactSizes();
    FuzzInput in(data, size);
    const std::string name =
        "picture" + extensions[static_cast<std::size_t>(in.inRange(0, static_cast<std::int64_t>(extensions.size()) - 1))];
    const auto lengthChoice = static_cast<std::size_t>(in.inRange(0, static_cast<std::int64_t>(sizes.size() * 3)));
    std::size_t length = 0;
    if (lengthChoice < sizes.size() * 3)
        length = sizes[lengthChoice / 3] + lengthChoice % 3 - 1;  // the size, one less or one more
    else
        length = static_cast<std::size_t>(in.inRange(0, kMostLength));
    const auto switches = static_cast<int>(in.inRange(0, 31));
    const auto pattern = in.rest();
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length && !pattern.empty(); ++i)
        bytes[i] = pattern[i % pattern.size()];

    const PictureFormat* row = pictureFormatOf(name, bytes);
    try {
        const Picture p = decodePicture(name, bytes);
        check(row != nullptr);
        check(row->exactBytes == 0 || row->exactBytes == length);
        if (row->exactBytes != 0)
            check(p.sourceBytes == length && !p.cutShort && p.hasColour);
        checkPicture(p);
        checkShown(p, switches);
    } catch (const PlatformError& e) {
        const std::string message = e.what();
        const std::string lengthText = ": " + std::to_string(length) + " bytes, expected ";
        const std::string headerText = ": its header is not that of a " + std::to_string(length) + "-byte one";
        check(row == nullptr);
        check(message.rfind(name + " is not a", 0) == 0 &&
              (message.find(lengthText) != std::string::npos || message.ends_with(headerText)));
    }

    // Each row's decoder with the bytes as they are, whatever their length.
    for (const PictureFormat* f : pictureFormats())
        checkPicture(f->decode(bytes));
    return 0;
}
