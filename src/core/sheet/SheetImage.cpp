#include "core/sheet/SheetImage.h"

#include "core/export/PngEncoder.h"
#include "core/platform/PlatformError.h"
#include "core/sheet/PixelFont.h"
#include "core/sheet/Thumbnail.h"
#include "core/sources/EntryNames.h"

#include <algorithm>
#include <cstring>

namespace pxw {
namespace {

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
    if (width <= 0 || height <= 0)
        return;
    for (int x = 0; x < width; ++x) {
        const int y = static_cast<int>(static_cast<long long>(x) * height / width);
        std::memcpy(rows + y * stride + x * 3, kSheetPlaceholderMark, 3);
        std::memcpy(rows + (height - 1 - y) * stride + x * 3, kSheetPlaceholderMark, 3);
    }
}

SheetPicture composeSheet(int count, int columns, int divisor, const SheetCellSource& source)
{
    const SheetLayout layout = sheetImageLayout(divisor);
    count = std::max(0, count);
    columns = std::max(1, std::min(columns, std::max(1, count)));
    const long long width = static_cast<long long>(columns) * layout.cellWidth();
    const long long height = std::max(1, sheetRows(count, columns)) * static_cast<long long>(layout.cellHeight());
    if (width * height > kMaxSheetPixels)
        throw PlatformError("Contact sheet too large");
    SheetPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.stride = static_cast<std::ptrdiff_t>(picture.width) * 3;
    picture.pixels.resize(static_cast<std::size_t>(picture.stride) * static_cast<std::size_t>(picture.height));
    fill(picture.pixels.data(), picture.stride, picture.width, picture.height, kSheetBackground);

    for (int i = 0; i < count; ++i) {
        const Rect t = thumbnailRect(layout, i, columns);
        std::uint8_t* at = picture.pixels.data() + t.top * picture.stride + t.left * 3;
        if (!source.drawThumbnail(i, at, picture.stride))
            drawPlaceholder(at, picture.stride, t.width, t.height);
        const Rect n = nameRect(layout, i, columns);
        drawText(source.name(i), n.left, n.top + 2, n.width, kSheetNameColor, picture.pixels.data(), picture.stride,
                 picture.width, picture.height);
    }
    return picture;
}

SheetCellSource entryCells(const std::vector<std::string>& entries, const Palette& palette, DisplayOptions switches,
                           int divisor, const FolderNames* names)
{
    SheetCellSource source;
    source.name = [&entries](int i) { return overlayName(entries[static_cast<std::size_t>(i)]); };
    source.drawThumbnail = [&entries, &palette, switches, divisor, names](int i, std::uint8_t* rows,
                                                                          std::ptrdiff_t stride) {
        const SheetScreen s = readSheetScreen(entries[static_cast<std::size_t>(i)], names);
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
    const SheetPicture picture = composeSheet(static_cast<int>(entries.size()), columns, divisor,
                                              entryCells(entries, palette, switches, divisor, names));
    return encodeRgbPng(picture.width, picture.height, picture.pixels.data(), picture.stride);
}

}  // namespace pxw
