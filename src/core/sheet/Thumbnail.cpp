/*
 * Reads entry pictures for the sheet and draws them as thumbnails. place asks thumbnailDivisor for
 * the divisor and centres the sampled size in the box. Both draw functions use that placement,
 * blacken the box when the picture leaves a margin, then render at that divisor. thumbnailPicture
 * samples ahead of time, so a later draw at divisor 1 lands the same pixels.
 */
#include "core/sheet/Thumbnail.h"

#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pxw {
namespace {

// Where the sampled picture lies in its box.
struct Placement {
    int divisor = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Placement place(const Picture& picture, int divisor, int boxWidth, int boxHeight)
{
    Placement p;
    p.divisor = thumbnailDivisor(picture, boxWidth, boxHeight, divisor);
    p.width = std::min(sampledSide(picture.width, p.divisor), boxWidth);
    p.height = std::min(sampledSide(picture.height, p.divisor), boxHeight);
    // Centres any margin: a sampled width of 100 in a 128-wide box gives left 14.
    p.left = (boxWidth - p.width) / 2;
    p.top = (boxHeight - p.height) / 2;
    return p;
}

}  // namespace

SheetScreen readSheetScreen(const std::string& entry, const FolderNames* names)
{
    SheetScreen s;
    try {
        s.picture = readEntryPicture(entry, names);
    } catch (const PlatformError& e) {
        s.error = e.what();
        // An empty message is replaced so that an empty error keeps meaning the read succeeded.
        if (s.error.empty())
            s.error = "Error";
    }
    return s;
}

int thumbnailDivisor(const Picture& picture, int boxWidth, int boxHeight, int divisor)
{
    int d = std::max(divisor, 1);
    // Raises d by one until both divided sides fit. Example: a 512 x 384 picture in a 128 x 96 box
    // from divisor 2 tries 256, then 170, then fits at d = 4. The cap at the longer side ends the
    // loop for boxes too small for any picture.
    while ((picture.width / d > boxWidth || picture.height / d > boxHeight) &&
           d < std::max(picture.width, picture.height))
        ++d;
    return d;
}

Picture thumbnailPicture(Picture picture, int boxWidth, int boxHeight, int divisor)
{
    const int d = thumbnailDivisor(picture, boxWidth, boxHeight, divisor);
    // This is the same test drawThumbnail uses to give up, so both agree on when nothing is drawn.
    if (picture.width / d > boxWidth || picture.height / d > boxHeight)
        return {};  // drawThumbnail draws nothing of it
    // Sampled, the picture fits its box at divisor 1, so drawThumbnail
    // places it where it placed the whole one.
    return d == 1 ? std::move(picture) : sampledPicture(picture, d);
}

void drawThumbnail(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions switches,
                   int divisor, int boxWidth, int boxHeight, std::uint32_t* rows, std::ptrdiff_t stride)
{
    const Placement p = place(picture, divisor, boxWidth, boxHeight);
    // The margin is blackened only when the picture will not cover the whole box.
    if (p.width != boxWidth || p.height != boxHeight) {
        for (int y = 0; y < boxHeight; ++y)
            std::fill_n(rows + y * stride, boxWidth, 0xFF000000u);
    }
    if (picture.width / p.divisor > boxWidth || picture.height / p.divisor > boxHeight)
        return;  // a box too small for any picture
    // The start is moved down top rows and right left pixels. The BGR version below multiplies
    // left by 3 bytes.
    renderPicture(picture, palette, flashPhase, shownOptions(picture, switches), rows + p.top * stride + p.left, stride,
                  p.divisor);
}

void drawThumbnailBgr(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions switches,
                      int divisor, int boxWidth, int boxHeight, std::uint8_t* rows, std::ptrdiff_t stride)
{
    const Placement p = place(picture, divisor, boxWidth, boxHeight);
    if (p.width != boxWidth || p.height != boxHeight) {
        for (int y = 0; y < boxHeight; ++y)
            std::memset(rows + y * stride, 0, static_cast<std::size_t>(boxWidth) * 3);
    }
    if (picture.width / p.divisor > boxWidth || picture.height / p.divisor > boxHeight)
        return;
    renderPictureBgr(picture, palette, flashPhase, shownOptions(picture, switches), rows + p.top * stride + p.left * 3,
                     stride, p.divisor);
}

}  // namespace pxw
