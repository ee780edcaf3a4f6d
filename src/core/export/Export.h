// Exporting the picture: the save dialog's formats, the BMP and
// JPEG encodings (PNG and GIF in their own files) and writing the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

enum class ExportFormat { Bmp, Jpeg, Png, Gif };

// The format a file name's extension names: .bmp, .jpg or .jpeg, .png, .gif
// in any letter case; nothing for any other extension or none. Only the
// file-name part counts, not a folder's extension.
std::optional<ExportFormat> formatOfName(std::string_view path);

// The extension of a format's files with its dot: ".bmp", ".jpg", ".png", ".gif".
std::string_view formatExtension(ExportFormat format);

// The format of an export saved under path with the save dialog's filter
// filterIndex (1-based): the name's extension when it names a format (so
// "shot.jpg" is a JPEG under any filter), else the filter's (1 BMP, 2 JPEG,
// 3 PNG, 4 GIF), else (All files) BMP.
ExportFormat exportFormat(int filterIndex, std::string_view path);

// The file an export saved under path with filter filterIndex is written to:
// path itself when its extension names a format or the filter is All files,
// else path with the filter's extension added.
std::string exportPath(int filterIndex, std::string_view path);

// An uncompressed 24-bit bottom-up Windows bitmap of the picture.
std::vector<std::uint8_t> encodeBmp(const PictureRows& picture);

// A baseline JPEG of the picture at quality 1..100, compressed with libjpeg
// from RGB rows top to bottom with every table written, its colour
// components at full resolution (4:4:4 sampling). Throws PlatformError
// "JPEG error #%d" with the library's message number when it fails.
std::vector<std::uint8_t> encodeJpeg(const PictureRows& picture, int quality);

// Writes bytes to path, replacing an existing file only once all of them
// are written (through a temporary file renamed over it) and keeping its
// permission bits. Throws WriteError "Cannot create file %s" (with the
// system's error number) when the file cannot be written, an existing file
// the user may not write included.
void writeExportFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// As writeExportFile, but only when nothing has path's name yet
// (writeNewFile): false, writing nothing, when something has.
bool writeNewExportFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pxw
