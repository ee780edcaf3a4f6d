// Exporting the 256 x 192 picture as a BMP or JPEG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// The rows of a 24-bit picture, three bytes per pixel in blue, green, red
// order, row 0 at the top.
struct PictureRows {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from the start of one row to the next
};

// The save dialog's default name for an entry: its file name (for a
// container entry the container's file name, "/" and the rest of the
// entry), cut before its last "." when it has one; "" for an empty entry.
// /pics/Game.scr gives Game, every entry of /disks/game.trd gives game. An
// inner entry gives its file's and members' names joined by "-"
// (GAMES-MANIC-SCREEN, see innerExportName).
std::string exportDefaultName(std::string_view entry);

enum class ExportFormat { Bmp, Jpeg };

// The format of an export saved under path with the save dialog's filter
// filterIndex (1-based): the Bitmap filter (1) BMP, the Jpeg filter (2) JPEG;
// under any other ("All files") the extension of the file-name part decides,
// .jpg or .jpeg in any letter case JPEG, anything else (or none) BMP.
ExportFormat exportFormat(int filterIndex, std::string_view path);

// An uncompressed 24-bit bottom-up Windows bitmap of the picture.
std::vector<std::uint8_t> encodeBmp(const PictureRows& picture);

// A baseline JPEG of the picture at quality 1..100, compressed with libjpeg
// from RGB rows top to bottom with every table written. Throws PlatformError
// "JPEG error #%d" with the library's message number when it fails.
std::vector<std::uint8_t> encodeJpeg(const PictureRows& picture, int quality);

// Writes bytes to path, replacing an existing file only once all of them
// are written (through a temporary file renamed over it) and keeping its
// permission bits. Throws PlatformError "Cannot create file %s" when the
// file cannot be written, an existing file the user may not write included.
void writeExportFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pxw
