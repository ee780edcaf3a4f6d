/*
 * Works out the contact sheet's grid from a SheetLayout: the thumbnail is the screen size divided
 * by the divisor, and the cell adds kCellPadding on each side plus the name strip. Every
 * rectangle, hit test, visible range and scroll offset comes from cellWidth and cellHeight.
 * Highlight moves work on indexes alone, with each row holding columns entries. The functions keep
 * no state.
 */
#include "core/sheet/SheetLayout.h"

#include "core/formats/StandardScreen.h"

#include <algorithm>

namespace pxw {

int validSheetScale(int value) { return value == 1 || value == 2 || value == 4 ? value : kDefaultSheetScale; }

int SheetLayout::thumbnailWidth() const { return kScreenWidth / divisor; }

int SheetLayout::thumbnailHeight() const { return kScreenHeight / divisor; }

int SheetLayout::cellWidth() const { return thumbnailWidth() + 2 * kCellPadding; }

int SheetLayout::cellHeight() const { return thumbnailHeight() + nameHeight + 2 * kCellPadding; }

int sheetColumns(const SheetLayout& layout, int viewWidth) { return std::max(1, viewWidth / layout.cellWidth()); }

int sheetRows(int count, int columns)
{
    if (count <= 0 || columns <= 0)
        return 0;
    // Rounds up: 7 entries in 3 columns give 6 / 3 + 1 = 3 rows. The guard above keeps count 0
    // from giving (-1) / 3 + 1 = 1 row.
    return (count - 1) / columns + 1;
}

int sheetHeight(const SheetLayout& layout, int count, int columns)
{
    return sheetRows(count, columns) * layout.cellHeight();
}

Rect cellRect(const SheetLayout& layout, int index, int columns)
{
    // columns must be positive; index is taken row by row, left to right.
    const int row = index / columns;
    const int column = index % columns;
    return {column * layout.cellWidth(), row * layout.cellHeight(), layout.cellWidth(), layout.cellHeight()};
}

Rect thumbnailRect(const SheetLayout& layout, int index, int columns)
{
    const Rect cell = cellRect(layout, index, columns);
    return {cell.left + kCellPadding, cell.top + kCellPadding, layout.thumbnailWidth(), layout.thumbnailHeight()};
}

Rect nameRect(const SheetLayout& layout, int index, int columns)
{
    const Rect thumb = thumbnailRect(layout, index, columns);
    return {thumb.left, thumb.top + thumb.height, thumb.width, layout.nameHeight};
}

int indexAt(const SheetLayout& layout, int x, int y, int columns, int count)
{
    if (x < 0 || y < 0 || columns <= 0)
        return -1;
    const int column = x / layout.cellWidth();
    if (column >= columns)
        return -1;
    // Multiplied in long long so a huge y cannot overflow before the check against count. At
    // divisor 2 with a 12-pixel name strip, cells are 136 x 116, so the point (300, 250) in 3
    // columns is column 2, row 2, index 8.
    const long long index = static_cast<long long>(y / layout.cellHeight()) * columns + column;
    return index < count ? static_cast<int>(index) : -1;
}

IndexRange visibleRange(const SheetLayout& layout, int scrollY, int viewHeight, int columns, int count)
{
    if (count <= 0 || columns <= 0 || viewHeight <= 0)
        return {};
    const int top = std::max(0, scrollY);
    const int firstRow = top / layout.cellHeight();
    // Uses the last visible pixel, so a view that ends exactly on a row boundary does not count
    // the next row. With scrollY 100, viewHeight 200 and cellHeight 116, rows 0 to 2 show.
    const int lastRow = (top + viewHeight - 1) / layout.cellHeight();
    const long long first = static_cast<long long>(firstRow) * columns;
    const long long last = (static_cast<long long>(lastRow) + 1) * columns;
    return {static_cast<int>(std::min<long long>(first, count)), static_cast<int>(std::min<long long>(last, count))};
}

int rowsPerPage(const SheetLayout& layout, int viewHeight) { return std::max(1, viewHeight / layout.cellHeight()); }

int movedIndex(int index, SheetMove move, int columns, int count, int pageRows)
{
    if (count <= 0)
        return -1;
    if (index < 0 || index >= count)
        return 0;
    columns = std::max(1, columns);
    const long long page = static_cast<long long>(std::max(1, pageRows)) * columns;
    long long to = index;
    switch (move) {
    case SheetMove::Left: to = index - 1; break;
    case SheetMove::Right: to = index + 1; break;
    // Up in the first row and Down with no entry below leave the highlight where it is.
    case SheetMove::Up: to = index >= columns ? index - columns : index; break;
    case SheetMove::Down: to = index + columns < count ? index + columns : index; break;
    case SheetMove::PageUp: to = index - page; break;
    case SheetMove::PageDown: to = index + page; break;
    case SheetMove::Home: to = 0; break;
    case SheetMove::End: to = count - 1; break;
    }
    // A page step that runs past an end stops in the first or last row,
    // keeping its column where that row has it.
    if (to < 0)
        to = index % columns;
    // Example: count 10, 3 columns, index 4, PageDown by 6 gives 10. lastRowStart is 9, and 9 + 4
    // % 3 = 10 is clamped to entry 9, the last one.
    if (to >= count) {
        const long long lastRowStart = static_cast<long long>(count - 1) / columns * columns;
        to = std::min<long long>(lastRowStart + index % columns, count - 1);
    }
    return static_cast<int>(to);
}

int scrollToShow(const SheetLayout& layout, int index, int columns, int scrollY, int viewHeight)
{
    const Rect cell = cellRect(layout, index, columns);
    if (cell.top < scrollY)
        return cell.top;
    // A cell below the view is brought in by lining its bottom up with the view's bottom.
    if (cell.top + cell.height > scrollY + viewHeight)
        return std::max(0, cell.top + cell.height - viewHeight);
    return scrollY;
}

}  // namespace pxw
