// Draws the sample screens committed under samples/, so that no third-party picture is needed.
#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The 6912 bytes of a screen, drawn into in place.
using Screen = std::array<std::uint8_t, pxw::kScreenBytes>;

// Spectrum colour numbers, as they appear in the ink and paper fields.
enum Colour { kBlack, kBlue, kRed, kMagenta, kGreen, kCyan, kYellow, kWhite };

// One glyph: 7 rows of 5 pixels, bit 4 is the leftmost pixel.
struct Glyph {
    char ch;
    std::array<std::uint8_t, 7> rows;
};

// Our own 5 x 7 font; each glyph sits at column 1, row 0 of its 8 x 8 cell so
// that letters keep a gap of 3 pixels and a row of 1 pixel between text lines.
constexpr std::array<Glyph, 45> kFont{{
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
}};

// The glyph for ch; characters the font lacks show as '?' so a typo stays visible.
const Glyph& glyphFor(char ch)
{
    for (const Glyph& g : kFont)
        if (g.ch == ch)
            return g;
    return glyphFor('?');
}

// Sets or clears the pixel at (x, y); points off the screen are ignored so shapes may overhang.
void setPixel(Screen& screen, int x, int y, bool on = true)
{
    if (x < 0 || x >= pxw::kScreenWidth || y < 0 || y >= pxw::kScreenHeight)
        return;
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    std::uint8_t& byte = screen[pxw::pixelOffset(y, x / 8)];
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// Gives the cell at cell row `row`, column `col` its colours.
void setAttribute(Screen& screen, int row, int col, int ink, int paper, bool bright = false, bool flash = false)
{
    screen[pxw::attributeOffset(row * 8, col)] =
        static_cast<std::uint8_t>((flash ? pxw::kFlashBit : 0) | (bright ? pxw::kBrightBit : 0) |
                                  (paper & 7) << 3 | (ink & 7));
}

// Colours a rectangle of cells alike.
void fillAttributes(Screen& screen, int row, int col, int rows, int cols, int ink, int paper, bool bright = false,
                    bool flash = false)
{
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c)
            setAttribute(screen, r, c, ink, paper, bright, flash);
}

// Draws text from the top-left corner (x, y) of its first cell, each font pixel `scale` pixels square.
void drawText(Screen& screen, int x, int y, std::string_view text, int scale = 1)
{
    for (const char ch : text) {
        const Glyph& g = glyphFor(ch);
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
                if (g.rows[static_cast<std::size_t>(gy)] & (0x10 >> gx))
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            setPixel(screen, x + (1 + gx) * scale + sx, y + gy * scale + sy);
        x += 8 * scale;
    }
}

// Draws text in cell row `row`, centred on whole cells so each letter keeps to one attribute.
void drawCentredText(Screen& screen, int row, std::string_view text)
{
    const int col = (pxw::kScreenColumns - static_cast<int>(text.size())) / 2;
    drawText(screen, col * 8, row * 8, text);
}

// Draws the outline of a w x h pixel rectangle.
void drawFrame(Screen& screen, int x, int y, int w, int h)
{
    for (int i = 0; i < w; ++i) {
        setPixel(screen, x + i, y);
        setPixel(screen, x + i, y + h - 1);
    }
    for (int i = 0; i < h; ++i) {
        setPixel(screen, x, y + i);
        setPixel(screen, x + w - 1, y + i);
    }
}

// Clears a w x h pixel rectangle.
void clearRect(Screen& screen, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            setPixel(screen, i, j, false);
}

// Draws a circle of radius r round (cx, cy) with the midpoint method, which leaves no gaps.
void drawCircle(Screen& screen, int cx, int cy, int r)
{
    int x = r;
    int y = 0;
    int err = 1 - r;
    while (x >= y) {
        for (const auto& [dx, dy] : {std::array{x, y}, std::array{y, x}}) {
            setPixel(screen, cx + dx, cy + dy);
            setPixel(screen, cx - dx, cy + dy);
            setPixel(screen, cx + dx, cy - dy);
            setPixel(screen, cx - dx, cy - dy);
        }
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// A ruler of alternating black and white cells with inward ticks every 8 pixels, to spot lost columns.
void drawRuler(Screen& screen, int row)
{
    const bool top = row == 0;
    for (int c = 0; c < pxw::kScreenColumns; ++c) {
        setAttribute(screen, row, c, c % 2 ? kBlack : kWhite, c % 2 ? kWhite : kBlack, true);
        const int length = c % 4 == 0 ? 6 : 3;  // longer every 32 pixels
        for (int i = 0; i < length; ++i)
            setPixel(screen, c * 8, top ? i : row * 8 + 7 - i);
    }
}

// The 16 colour bars: normal colours above, bright below, each labelled with its palette index.
void drawColourBars(Screen& screen, int firstRow)
{
    for (int bright = 0; bright < 2; ++bright) {
        const int row = firstRow + bright * 3;
        for (int colour = kBlack; colour <= kWhite; ++colour) {
            // Dark papers get white labels and light papers black ones, so every label reads.
            const int ink = colour < kGreen ? kWhite : kBlack;
            fillAttributes(screen, row, colour * 4, 3, 4, ink, colour, bright != 0);
            const std::string label = std::to_string(colour + 8 * bright);
            // The bar shares one attribute, so the label may straddle cells to sit centred.
            const int x = colour * 32 + (32 - 8 * static_cast<int>(label.size())) / 2 - 1;
            drawText(screen, x, (row + 1) * 8, label);
        }
    }
}

// A row of flashing cells: half-filled cells in complementary ink and paper at the sides, so
// each visibly swaps its two colours, and a white-on-red label that stays readable in both phases.
void drawFlashRow(Screen& screen, int row)
{
    constexpr std::string_view kLabel = "FLASHING";
    constexpr int kLabelCol = (pxw::kScreenColumns - static_cast<int>(kLabel.size())) / 2;
    for (int c = 0; c < pxw::kScreenColumns; ++c) {
        if (c >= kLabelCol && c < kLabelCol + static_cast<int>(kLabel.size())) {
            setAttribute(screen, row, c, kWhite, kRed, true, true);
            continue;
        }
        const int ink = c % 8;
        setAttribute(screen, row, c, ink, kWhite - ink, true, true);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                setPixel(screen, c * 8 + x, row * 8 + y);
    }
    drawText(screen, kLabelCol * 8, row * 8, kLabel);
}

// The four pixel patterns in 48 x 48 framed boxes, named underneath.
void drawPatterns(Screen& screen, int firstRow)
{
    constexpr std::array<std::string_view, 4> kNames{"CHECK", "VLINES", "HLINES", "DIAG"};
    constexpr int kSize = 48;
    for (int p = 0; p < 4; ++p) {
        const int col = 1 + p * 8;
        const int x0 = col * 8;
        const int y0 = firstRow * 8;
        fillAttributes(screen, firstRow, col, 6, 6, kBlack, kWhite, true);
        for (int y = 2; y < kSize - 2; ++y) {
            for (int x = 2; x < kSize - 2; ++x) {
                bool on = false;
                switch (p) {
                case 0: on = (x + y) % 2 == 0; break;
                case 1: on = x % 2 == 0; break;
                case 2: on = y % 2 == 0; break;
                default: on = (x - y + kSize) % 8 == 0 || x == kSize - 1 - y; break;
                }
                setPixel(screen, x0 + x, y0 + y, on);
            }
        }
        drawFrame(screen, x0, y0, kSize, kSize);
        drawText(screen, x0, y0 + kSize, kNames[static_cast<std::size_t>(p)]);
    }
}

// The full test card: ruler, title, colour bars, flashing row, patterns and the whole font.
Screen makeTestCard()
{
    Screen screen{};
    fillAttributes(screen, 0, 0, 24, 32, kWhite, kBlack, true);

    drawRuler(screen, 0);
    fillAttributes(screen, 1, 0, 3, 32, kBlack, kWhite, true);
    drawCentredText(screen, 2, "PIXWELL TEST CARD");
    drawFrame(screen, 4, 8 + 3, 248, 18);
    drawColourBars(screen, 4);
    drawFlashRow(screen, 11);
    drawPatterns(screen, 13);
    fillAttributes(screen, 21, 0, 2, 32, kYellow, kBlue, true);
    drawCentredText(screen, 21, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    drawCentredText(screen, 22, "0123456789 .,:-!?/= 6912");
    drawRuler(screen, 23);
    return screen;
}

// A pixels-only screen: concentric circles with the word MONO large in a clear box at the centre.
Screen makePixelsOnly()
{
    Screen screen{};
    constexpr int kCx = pxw::kScreenWidth / 2;
    constexpr int kCy = pxw::kScreenHeight / 2;
    for (int r = 8; r < 170; r += 8)
        drawCircle(screen, kCx, kCy, r);

    constexpr std::string_view kWord = "MONO";
    constexpr int kScale = 4;
    // Measure the letters' ink, not their cells, or the trailing cell gap pushes the word off centre.
    constexpr int kInkW = (static_cast<int>(kWord.size()) - 1) * 8 * kScale + 5 * kScale;
    constexpr int kInkH = 7 * kScale;
    constexpr int kMargin = 8;
    const int boxX = kCx - kInkW / 2 - kMargin;
    const int boxY = kCy - kInkH / 2 - kMargin;
    clearRect(screen, boxX - 2, boxY - 2, kInkW + 2 * kMargin + 4, kInkH + 2 * kMargin + 4);
    drawFrame(screen, boxX, boxY, kInkW + 2 * kMargin, kInkH + 2 * kMargin);
    drawText(screen, kCx - kInkW / 2 - kScale, kCy - kInkH / 2, kWord, kScale);
    return screen;
}

// A screen of diagonal colour bands, one colour per cell, with a title: the
// third screen of the sample disk and archive.
Screen makeBands(std::string_view title)
{
    Screen screen{};
    for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 32; ++col)
            setAttribute(screen, row, col, kWhite, (row + col) / 4 % 8, (row + col) / 32 % 2 == 1);
    fillAttributes(screen, 10, 4, 3, 24, kWhite, kBlack, true);
    drawCentredText(screen, 11, title);
    return screen;
}

// One file stored on the sample disk or in the sample archive.
struct StoredFile {
    std::string_view name;  // up to 8 characters, padded with blanks
    char type;
    std::vector<std::uint8_t> data;
    std::uint8_t sectors() const { return static_cast<std::uint8_t>((data.size() + 255) / 256); }
};

// The 8-byte blank-padded name, type, start and length fields shared by
// TR-DOS catalogue records and SCL records (13 bytes), then the sector count.
void putRecordHead(std::vector<std::uint8_t>& out, std::size_t at, const StoredFile& f)
{
    for (std::size_t i = 0; i < 8; ++i)
        out[at + i] = static_cast<std::uint8_t>(i < f.name.size() ? f.name[i] : ' ');
    out[at + 8] = static_cast<std::uint8_t>(f.type);
    out[at + 9] = 0x00;
    out[at + 10] = 0x40;  // loaded at 16384
    out[at + 11] = static_cast<std::uint8_t>(f.data.size() & 0xFF);
    out[at + 12] = static_cast<std::uint8_t>(f.data.size() >> 8);
    out[at + 13] = f.sectors();
}

// A full 640 KB double-sided 80-track TR-DOS disk image holding files from
// track 1 on, with its catalogue and disk information sector.
std::vector<std::uint8_t> makeTrdImage(const std::vector<StoredFile>& files)
{
    constexpr int kSectors = 2560;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kSectors) * 256, 0);
    int next = 16;  // track 1, sector 0
    for (std::size_t n = 0; n < files.size(); ++n) {
        const StoredFile& f = files[n];
        const std::size_t rec = 16 * n;
        putRecordHead(image, rec, f);
        image[rec + 14] = static_cast<std::uint8_t>(next % 16);
        image[rec + 15] = static_cast<std::uint8_t>(next / 16);
        std::copy(f.data.begin(), f.data.end(), image.begin() + next * 256);
        next += f.sectors();
    }
    // Disk information sector (track 0, sector 8).
    std::uint8_t* info = &image[8 * 256];
    info[225] = static_cast<std::uint8_t>(next % 16);  // first free sector
    info[226] = static_cast<std::uint8_t>(next / 16);  // first free track
    info[227] = 0x16;                                  // 80 tracks, two sides
    info[228] = static_cast<std::uint8_t>(files.size());
    info[229] = static_cast<std::uint8_t>((kSectors - next) & 0xFF);
    info[230] = static_cast<std::uint8_t>((kSectors - next) >> 8);
    info[231] = 0x10;  // TR-DOS disk
    const std::string_view label = "PIXWELL ";
    std::copy(label.begin(), label.end(), info + 245);
    return image;
}

// An SCL archive: signature, file count, records, the files' sectors, and
// the sum of all those bytes as a 32-bit little-endian checksum.
std::vector<std::uint8_t> makeSclArchive(const std::vector<StoredFile>& files)
{
    const std::string_view signature = "SINCLAIR";
    std::vector<std::uint8_t> out(9 + 14 * files.size(), 0);
    std::copy(signature.begin(), signature.end(), out.begin());
    out[8] = static_cast<std::uint8_t>(files.size());
    for (std::size_t k = 0; k < files.size(); ++k)
        putRecordHead(out, 9 + 14 * k, files[k]);
    for (const StoredFile& f : files) {
        std::vector<std::uint8_t> sectors(f.sectors() * std::size_t{256}, 0);
        std::copy(f.data.begin(), f.data.end(), sectors.begin());
        out.insert(out.end(), sectors.begin(), sectors.end());
    }
    std::uint32_t sum = 0;
    for (const std::uint8_t b : out)
        sum += b;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return out;
}

// The 17-byte Hobeta header of a code file `name` of `length` bytes loaded at `start`.
std::array<std::uint8_t, 17> hobetaHeader(std::string_view name, std::uint16_t start,
                                          std::uint16_t length)
{
    std::array<std::uint8_t, 17> h{};
    for (std::size_t i = 0; i < 8; ++i)
        h[i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
    h[8] = 'C';
    h[9] = static_cast<std::uint8_t>(start & 0xFF);
    h[10] = static_cast<std::uint8_t>(start >> 8);
    h[11] = static_cast<std::uint8_t>(length & 0xFF);
    h[12] = static_cast<std::uint8_t>(length >> 8);
    h[13] = 0;
    h[14] = static_cast<std::uint8_t>((length + 255) / 256);  // whole 256-byte sectors
    unsigned sum = 0;
    for (unsigned i = 0; i < 15; ++i)
        sum += h[i] * 257u + i;
    h[15] = static_cast<std::uint8_t>(sum & 0xFF);
    h[16] = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
    return h;
}

// Writes the byte parts to path one after another; false if any write fails.
bool writeFile(const std::filesystem::path& path,
               std::initializer_list<std::span<const std::uint8_t>> parts)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto part : parts)
        out.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_samples: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_samples: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    const Screen card = makeTestCard();
    const Screen mono = makePixelsOnly();
    const std::span<const std::uint8_t> cardBytes(card.data(), pxw::kScreenBytes);
    const std::span<const std::uint8_t> monoBytes(mono.data(), pxw::kPixelBytes);
    const auto header = hobetaHeader("testcard", 16384, static_cast<std::uint16_t>(pxw::kScreenBytes));

    const auto bytesOf = [](std::span<const std::uint8_t> s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const Screen diskBands = makeBands("FROM A TR-DOS DISK");
    const Screen archiveBands = makeBands("FROM AN SCL ARCHIVE");
    // A 40-sector program stands between the screens: too long to be listed.
    const std::vector<std::uint8_t> program(40 * 256, 0xC9);
    const std::vector<StoredFile> onDisk = {
        {"testcard", 'C', bytesOf(cardBytes)},
        {"program", 'B', program},
        {"pixels", 'C', bytesOf(monoBytes)},
        {"bands", 'C', bytesOf({diskBands.data(), pxw::kScreenBytes})},
    };
    std::vector<StoredFile> inArchive = onDisk;
    inArchive[3].data = bytesOf({archiveBands.data(), pxw::kScreenBytes});
    const std::vector<std::uint8_t> trd = makeTrdImage(onDisk);
    const std::vector<std::uint8_t> scl = makeSclArchive(inArchive);

    const bool ok = writeFile(dir / "testcard.scr", {cardBytes}) &&
                    writeFile(dir / "pixels.scr", {monoBytes}) &&
                    writeFile(dir / "testcard.$c", {header, cardBytes}) &&
                    writeFile(dir / "screens.trd", {trd}) &&
                    writeFile(dir / "screens.scl", {scl});
    return ok ? 0 : 1;
}
