#include "core/export/Export.h"

#include "core/platform/FileWrite.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace pxw {
namespace {

// ---------------------------------------------------------------- BMP

constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::size_t kBmpInfoHeaderBytes = 40;
constexpr std::size_t kBmpPixelOffset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
static_assert(kBmpPixelOffset == 54);
constexpr std::uint16_t kBmpPlanes = 1;
constexpr std::uint16_t kBmpBitsPerPixel = 24;
constexpr std::uint32_t kBmpUncompressed = 0;
constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kBmpRowAlignment = 4;

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

const std::uint8_t* rowStart(const PictureRows& picture, int y) { return picture.bits + y * picture.stride; }

// ---------------------------------------------------------------- JPEG

// libjpeg's error manager extended with the place to jump back to; the
// manager comes first so libjpeg's pointer to it also points to the whole.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// libjpeg must not return to its caller after an error, and a C++ exception
// may not unwind through C frames, so the error jumps back to compressJpeg.
[[noreturn]] void jumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->back, 1);
}

// Warnings and traces would otherwise go to stderr; a failure is reported
// through the thrown error alone.
void discardMessage(j_common_ptr) {}

// The buffer jpeg_mem_dest allocates with malloc and hands back.
struct JpegOutput {
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

// Releases what libjpeg allocated with malloc.
struct FreeWithC {
    void operator()(unsigned char* p) const { std::free(p); }
};

// The compression steps proper; runs below compressJpeg's setjmp, so an
// error may jump out of it and it must hold nothing with a destructor.
void writeJpeg(jpeg_compress_struct& cinfo, const PictureRows& picture, int quality, JSAMPLE* row,
               JpegOutput& out)
{
    jpeg_mem_dest(&cinfo, &out.data, &out.size);
    cinfo.image_width = static_cast<JDIMENSION>(std::max(picture.width, 0));
    cinfo.image_height = static_cast<JDIMENSION>(std::max(picture.height, 0));
    cinfo.input_components = static_cast<int>(kBytesPerPixel);
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Full-resolution chroma (4:4:4): the defaults halve the colour both
    // ways, which smears every colour edge of pixel art over its neighbours.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPROW rows[1] = {row};
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* bgr = rowStart(picture, static_cast<int>(cinfo.next_scanline));
        for (JDIMENSION x = 0; x < cinfo.image_width; ++x) {
            row[x * kBytesPerPixel + 0] = bgr[x * kBytesPerPixel + 2];
            row[x * kBytesPerPixel + 1] = bgr[x * kBytesPerPixel + 1];
            row[x * kBytesPerPixel + 2] = bgr[x * kBytesPerPixel + 0];
        }
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
}

// Compresses picture into out (which the caller frees, also after a
// failure). Returns false with libjpeg's message number in errorCode when
// the library failed. Only plain C data lives in this frame and in the
// frames the jump skips, so longjmp leaves no destructor unrun.
bool compressJpeg(const PictureRows& picture, int quality, JSAMPLE* row, JpegOutput& out, int& errorCode)
{
    jpeg_compress_struct cinfo;
    JumpingErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.output_message = discardMessage;
    if (setjmp(errors.back) != 0) {
        errorCode = errors.manager.msg_code;
        // jpeg_mem_dest frees a buffer it outgrows and tells out only at the
        // end, so out may name a freed buffer; letting the destination finish
        // points out at the live one. A non-null out.data means jpeg_mem_dest
        // got as far as setting up its destination.
        if (out.data != nullptr)
            (*cinfo.dest->term_destination)(&cinfo);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    writeJpeg(cinfo, picture, quality, row, out);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::optional<ExportFormat> formatOfName(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (extension == "bmp")
        return ExportFormat::Bmp;
    if (extension == "jpg" || extension == "jpeg")
        return ExportFormat::Jpeg;
    if (extension == "png")
        return ExportFormat::Png;
    if (extension == "gif")
        return ExportFormat::Gif;
    return std::nullopt;
}

std::string_view formatExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Bmp: return ".bmp";
    case ExportFormat::Jpeg: return ".jpg";
    case ExportFormat::Png: return ".png";
    case ExportFormat::Gif: return ".gif";
    }
    return ".bmp";
}

namespace {

// The format of a filter of the save dialog; nothing for All files.
std::optional<ExportFormat> filterFormat(int filterIndex)
{
    switch (filterIndex) {
    case 1: return ExportFormat::Bmp;
    case 2: return ExportFormat::Jpeg;
    case 3: return ExportFormat::Png;
    case 4: return ExportFormat::Gif;
    default: return std::nullopt;
    }
}

}  // namespace

ExportFormat exportFormat(int filterIndex, std::string_view path)
{
    if (const auto named = formatOfName(path))
        return *named;
    return filterFormat(filterIndex).value_or(ExportFormat::Bmp);
}

std::string exportPath(int filterIndex, std::string_view path)
{
    std::string out(path);
    const auto filter = filterFormat(filterIndex);
    if (!formatOfName(path) && filter)
        out += formatExtension(*filter);
    return out;
}

std::vector<std::uint8_t> encodeBmp(const PictureRows& picture)
{
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    const std::size_t pixelBytes = width * kBytesPerPixel;
    const std::size_t rowBytes = (pixelBytes + kBmpRowAlignment - 1) / kBmpRowAlignment * kBmpRowAlignment;
    const std::size_t imageBytes = rowBytes * height;

    std::vector<std::uint8_t> out;
    out.reserve(kBmpPixelOffset + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    putU32(out, static_cast<std::uint32_t>(kBmpPixelOffset + imageBytes));
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, static_cast<std::uint32_t>(kBmpPixelOffset));
    // Info header.
    putU32(out, static_cast<std::uint32_t>(kBmpInfoHeaderBytes));
    putU32(out, static_cast<std::uint32_t>(width));
    putU32(out, static_cast<std::uint32_t>(height));
    putU16(out, kBmpPlanes);
    putU16(out, kBmpBitsPerPixel);
    putU32(out, kBmpUncompressed);
    putU32(out, static_cast<std::uint32_t>(imageBytes));
    putU32(out, 0);  // horizontal pixels per metre
    putU32(out, 0);  // vertical pixels per metre
    putU32(out, 0);  // colours used
    putU32(out, 0);  // important colours
    // Rows bottom-up; the picture already holds blue, green, red.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* row = rowStart(picture, y);
        out.insert(out.end(), row, row + pixelBytes);
        out.insert(out.end(), rowBytes - pixelBytes, 0);
    }
    return out;
}

std::vector<std::uint8_t> encodeJpeg(const PictureRows& picture, int quality)
{
    std::vector<JSAMPLE> row(static_cast<std::size_t>(std::max(picture.width, 0)) * kBytesPerPixel);
    JpegOutput out;
    int errorCode = 0;
    const bool done = compressJpeg(picture, quality, row.data(), out, errorCode);
    const std::unique_ptr<unsigned char, FreeWithC> owned(out.data);
    if (!done)
        throw PlatformError::jpegError(errorCode);
    return {out.data, out.data + out.size};
}

void writeExportFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const WriteError& e) {
        throw WriteError(PlatformError::cannotCreateFile(path).what(), e.code());
    }
}

bool writeNewExportFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    try {
        return writeNewFile(path, bytes);
    } catch (const WriteError& e) {
        throw WriteError(PlatformError::cannotCreateFile(path).what(), e.code());
    }
}

}  // namespace pxw
