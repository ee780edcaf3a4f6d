/*
 * Draws a contact sheet, a grid of cells that each hold a thumbnail above its name, as 3-byte
 * blue-green-red pixels and encodes it as PNG. sheetImageSize fixes the picture's size from the
 * entry count, the columns and the scale divisor. composeSheetBand draws the cell rows from a
 * given one into a band, asking a SheetCellSource for each thumbnail and name, and composeSheet
 * draws the whole picture as one band. writeSheetPng draws one cell row at a time and first tries
 * an indexed PNG, drawing everything again as RGB when the colours overflow the palette;
 * entryCells and sheetPng supply the cells from entry strings.
 */
#include "core/sheet/SheetImage.h"

#include "core/export/PngEncoder.h"
#include "core/platform/FileWrite.h"
#include "core/platform/PlatformError.h"
#include "core/platform/TemporaryFile.h"
#include "core/sheet/PixelFont.h"
#include "core/sheet/Thumbnail.h"
#include "core/sources/EntryNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pxw {
namespace {

// Paints every 3-byte pixel of a width x height area, row by row through stride; a width or height
// of 0 or less paints nothing.
void fill(std::uint8_t* rows, std::ptrdiff_t stride, int width, int height, const std::uint8_t color[3])
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = rows + y * stride;
        for (int x = 0; x < width; ++x)
            std::memcpy(p + x * 3, color, 3);
    }
}

}  // namespace

SheetLayout sheetImageLayout(int divisor) { return {validSheetScale(divisor), kSheetImageNameHeight}; }

void drawPlaceholder(std::uint8_t* rows, std::ptrdiff_t stride, int width, int height)
{
    fill(rows, stride, width, height, kSheetPlaceholder);
    // Stops before the division below, which a width of 0 would break.
    if (width <= 0 || height <= 0)
        return;
    for (int x = 0; x < width; ++x) {
        // Two diagonals, one pixel per column; the product is taken in long long so large sizes do
        // not overflow int. For width 64 and height 48, x 32 gives y 24 and its mirror row 23.
        // Since x stays below width, y stays below height.
        const int y = static_cast<int>(static_cast<long long>(x) * height / width);
        std::memcpy(rows + y * stride + x * 3, kSheetPlaceholderMark, 3);
        std::memcpy(rows + (height - 1 - y) * stride + x * 3, kSheetPlaceholderMark, 3);
    }
}

// The count is clamped to 0 or more and the columns to 1..count, so 5 entries asked for in 20
// columns give 5 columns. An empty sheet still gets one column and one cell row, never a zero
// size.
SheetSize sheetImageSize(int count, int columns, int divisor)
{
    const SheetLayout layout = sheetImageLayout(divisor);
    count = std::max(0, count);
    columns = std::max(1, std::min(columns, std::max(1, count)));
    return {static_cast<long long>(columns) * layout.cellWidth(),
            std::max(1, sheetRows(count, columns)) * static_cast<long long>(layout.cellHeight())};
}

// Uses the same clamping as sheetImageSize, so a band drawn here lines up with the size the
// callers allocate from it.
void composeSheetBand(int count, int columns, int divisor, const SheetCellSource& source, int firstRow,
                      SheetPicture& band)
{
    const SheetLayout layout = sheetImageLayout(divisor);
    count = std::max(0, count);
    columns = std::max(1, std::min(columns, std::max(1, count)));
    fill(band.pixels.data(), band.stride, band.width, band.height, kSheetBackground);
    // The band covers whole cell rows only. top is the band's first pixel row in sheet
    // coordinates, and first and last bound the entry indices it holds: with 4 columns, firstRow 2
    // and a band one cell high, these are 8 up to min(count, 12).
    const int rows = band.height / layout.cellHeight();
    const long long top = static_cast<long long>(firstRow) * layout.cellHeight();
    const long long first = static_cast<long long>(firstRow) * columns;
    const long long last = std::min<long long>(count, first + static_cast<long long>(rows) * columns);
    for (auto i = static_cast<int>(first); i < last; ++i) {
        const Rect t = thumbnailRect(layout, i, columns);
        // thumbnailRect works in sheet coordinates, so top is subtracted to land in the band.
        std::uint8_t* at = band.pixels.data() + (t.top - top) * band.stride + t.left * 3;
        // A source that cannot draw an entry gets the crossed placeholder in the same rectangle.
        if (!source.drawThumbnail(i, at, band.stride))
            drawPlaceholder(at, band.stride, t.width, t.height);
        const Rect n = nameRect(layout, i, columns);
        // The name starts 2 pixels below its rectangle's top and is cut to the rectangle's width;
        // drawText also skips pixels outside the band.
        drawText(source.name(i), n.left, static_cast<int>(n.top - top) + 2, n.width, kSheetNameColor,
                 band.pixels.data(), band.stride, band.width, band.height);
    }
}

SheetPicture composeSheet(int count, int columns, int divisor, const SheetCellSource& source)
{
    const SheetSize size = sheetImageSize(count, columns, divisor);
    // The pixel count is checked in long long before anything is allocated.
    if (size.width * size.height > kMaxSheetPixels)
        throw PlatformError("Contact sheet too large");
    SheetPicture picture;
    picture.width = static_cast<int>(size.width);
    picture.height = static_cast<int>(size.height);
    picture.stride = static_cast<std::ptrdiff_t>(picture.width) * 3;
    picture.pixels.resize(static_cast<std::size_t>(picture.stride) * static_cast<std::size_t>(picture.height));
    // Row 0 with a band the picture's full height draws every cell.
    composeSheetBand(count, columns, divisor, source, 0, picture);
    return picture;
}

namespace {

// An unnamed temporary file the pixel data of a sheet waits in while its
// palette grows; gone when closed, or when the process dies.
class Spool {
public:
    // Opens an unnamed read-write file in folder, or in the system temporary folder when folder is
    // empty; throws the write error when no file can be made.
    explicit Spool(const std::string& folder)
    {
        const std::string where = folder.empty() ? systemTemporaryFolder() : folder;
        fd_ = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            // A file system without unnamed files: a named one, unlinked at once.
            std::string name = (where.back() == '/' ? where : where + "/") + ".pxw-sheet-XXXXXX";
            // The name is removed right away, so only the open descriptor keeps the data and
            // nothing is left behind on disk.
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd_ < 0)
                throw writeErrorFor(errno);
            ::unlink(name.c_str());
        }
    }
    ~Spool() { ::close(fd_); }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Loops until every byte is written, since write may take only part. It retries on EINTR, and
    // a write of 0 bytes throws as a full disk.
    void write(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw writeErrorFor(n < 0 ? errno : ENOSPC);
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
    }

    // Hands everything written to sink, a piece at a time.
    void copyTo(const std::function<void(std::span<const std::uint8_t>)>& sink)
    {
        std::vector<std::uint8_t> piece(256 * 1024);
        for (off_t at = 0;;) {
            // pread from an explicit offset reads the spool from its start whatever the write
            // position is; a read of 0 bytes ends the copy.
            const ssize_t n = ::pread(fd_, piece.data(), piece.size(), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw writeErrorFor(errno);
            if (n == 0)
                return;
            sink(std::span<const std::uint8_t>(piece.data(), static_cast<std::size_t>(n)));
            at += n;
        }
    }

private:
    int fd_ = -1;
};

// Draws the sheet band by band, handing each pixel row (blue, green, red) to
// row; stops early when row returns false.
void drawSheetRows(int count, int columns, int divisor, const SheetCellSource& source, const SheetSize& size,
                   const std::function<bool(const std::uint8_t*)>& row)
{
    const int cellHeight = sheetImageLayout(divisor).cellHeight();
    SheetPicture band;
    band.width = static_cast<int>(size.width);
    band.height = cellHeight;
    band.stride = static_cast<std::ptrdiff_t>(band.width) * 3;
    band.pixels.resize(static_cast<std::size_t>(band.stride) * static_cast<std::size_t>(band.height));
    // sheetImageSize always yields whole cell rows, at least one, so this division is exact.
    const auto rows = static_cast<int>(size.height / cellHeight);
    for (int r = 0; r < rows; ++r) {
        composeSheetBand(count, columns, divisor, source, r, band);
        for (int y = 0; y < band.height; ++y)
            if (!row(band.pixels.data() + y * band.stride))
                return;
    }
}

}  // namespace

void writeSheetPng(int count, int columns, int divisor, const SheetCellSource& source,
                   const std::function<void(std::span<const std::uint8_t>)>& sink, const std::string& spoolFolder)
{
    const SheetSize size = sheetImageSize(count, columns, divisor);
    // Both sides are checked before any drawing or spooling starts, and the message gives the size
    // asked for and the limits.
    if (size.width > kMaxSheetWidth || size.height > kMaxPngSide)
        throw PlatformError("Contact sheet too large: " + std::to_string(size.width) + " x " +
                            std::to_string(size.height) + " pixels (at most " + std::to_string(kMaxSheetWidth) + " x " +
                            std::to_string(kMaxPngSide) + ")");
    const auto width = static_cast<std::size_t>(size.width);
    const PngFormat indexed{static_cast<int>(size.width), static_cast<int>(size.height), 8, PngColour::Indexed};
    {
        // While the colours fit a palette: indices into the spool, then the
        // head with the palette, the spooled data and the end.
        Spool spool(spoolFolder);
        PngColourIndex colours;
        std::vector<std::uint8_t> indices(width);
        bool fits = true;
        {
            // The PNG head has to carry the palette, and the palette is known only after the last
            // row. So the compressed index data goes to the spool first, and sink gets nothing
            // from this pass unless the whole sheet fits.
            PngImageData data(indexed, [&spool](std::span<const std::uint8_t> chunk) { spool.write(chunk); });
            drawSheetRows(count, columns, divisor, source, size, [&](const std::uint8_t* row) {
                // indexRow returning false stops the drawing at once, and the indexed pass is
                // given up.
                fits = colours.indexRow(row, width, indices.data());
                if (fits)
                    data.addRow(indices.data());
                return fits;
            });
            // data is destroyed at the end of this block, before the spool is read back.
            if (fits)
                data.finish();
        }
        if (fits) {
            // Head with the gathered palette, then the spooled image data, then the end: a
            // complete PNG in file order.
            sink(pngHead(indexed, colours.palette()));
            spool.copyTo(sink);
            sink(pngEnd());
            return;
        }
    }
    // More colours than a palette holds: drawn again, red, green, blue bytes.
    const PngFormat rgb{indexed.width, indexed.height, 8, PngColour::Rgb};
    // Reached only after the spool's scope has closed its file. An RGB PNG takes no palette, so
    // its head can go out first and the rows can stream straight to sink.
    sink(pngHead(rgb, {}));
    std::vector<std::uint8_t> converted(width * 3);
    PngImageData data(rgb, sink);
    drawSheetRows(count, columns, divisor, source, size, [&](const std::uint8_t* row) {
        // drawSheetRows hands blue-green-red rows, and RGB PNG rows need red, green, blue.
        bgrToRgb(row, width, converted.data());
        data.addRow(converted.data());
        return true;
    });
    data.finish();
    sink(pngEnd());
}

// The lambdas hold entries and palette by reference, so the returned source must not outlive them.
SheetCellSource entryCells(const std::vector<std::string>& entries, const Palette& palette, DisplayOptions switches,
                           int divisor, const FolderNames* names)
{
    SheetCellSource source;
    source.name = [&entries](int i) { return overlayName(entries[static_cast<std::size_t>(i)], SpectrumCharacters::Ascii); };
    source.drawThumbnail = [&entries, &palette, switches, divisor, names](int i, std::uint8_t* rows,
                                                                          std::ptrdiff_t stride) {
        const SheetScreen s = readSheetScreen(entries[static_cast<std::size_t>(i)], names);
        // An entry that cannot be read as a screen returns false, which puts the placeholder in
        // its cell.
        if (!s.error.empty())
            return false;
        const SheetLayout layout{validSheetScale(divisor)};
        drawThumbnailBgr(s.picture, palette, 0, switches, layout.divisor, layout.thumbnailWidth(),
                         layout.thumbnailHeight(), rows, stride);
        return true;
    };
    return source;
}

std::vector<std::uint8_t> sheetPng(const std::vector<std::string>& entries, const Palette& palette,
                                   DisplayOptions switches, int columns, int divisor, const FolderNames* names)
{
    std::vector<std::uint8_t> png;
    // The temporary source lives until this call returns, so the references it holds stay valid
    // while writeSheetPng uses it.
    writeSheetPng(static_cast<int>(entries.size()), columns, divisor,
                  entryCells(entries, palette, switches, divisor, names),
                  [&png](std::span<const std::uint8_t> bytes) { png.insert(png.end(), bytes.begin(), bytes.end()); });
    return png;
}

}  // namespace pxw
