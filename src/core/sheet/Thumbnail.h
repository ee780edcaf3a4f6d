// Thumbnails of pictures for the contact sheet: the coloured picture sampled
// down by a whole divisor (nearest neighbour, so pixels stay sharp) and
// centred in the sheet's thumbnail box.
#pragma once

#include "core/picture/Picture.h"
#include "core/screen/Palette.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pxw {

class FolderNames;

// A picture as the sheet shows it, or the error text the user sees when
// reading it failed.
struct SheetScreen {
    Picture picture;
    std::string error;  // empty unless reading failed
};

// Reads the picture an entry names (names as readEntryPicture takes it); a
// failed read gives its error text instead of throwing.
SheetScreen readSheetScreen(const std::string& entry, const FolderNames* names = nullptr);

// The whole divisor picture is sampled down by to fit a box of boxWidth x
// boxHeight: divisor itself for a picture no larger than 256 x 192 in a box
// of 256 / divisor x 192 / divisor, a larger one for larger pictures.
int thumbnailDivisor(const Picture& picture, int boxWidth, int boxHeight, int divisor);

// picture as drawThumbnail draws it with divisor into a box of boxWidth x
// boxHeight, sampled down beforehand: drawn with divisor 1 into that box it
// gives exactly those pixels, from a fraction of the memory (a 256 x 192
// screen at divisor 2 keeps a quarter of its codes). An empty picture when
// the box has no room for any.
Picture thumbnailPicture(Picture picture, int boxWidth, int boxHeight, int divisor);

// Draws picture as the sheet shows it (with shownOptions of switches) into a
// box of boxWidth x boxHeight pixels of 32 bits, 0xFFRRGGBB, rows stride
// words apart: sampled down by thumbnailDivisor and centred, the rest of the
// box black.
void drawThumbnail(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions switches,
                   int divisor, int boxWidth, int boxHeight, std::uint32_t* rows, std::ptrdiff_t stride);

// As drawThumbnail, into pixels of 3 bytes (blue, green, red), rows stride
// bytes apart.
void drawThumbnailBgr(const Picture& picture, const Palette& palette, std::uint8_t flashPhase, DisplayOptions switches,
                      int divisor, int boxWidth, int boxHeight, std::uint8_t* rows, std::ptrdiff_t stride);

}  // namespace pxw
