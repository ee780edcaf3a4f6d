/*
 * Builds the exported picture by indexing the source at its flash phase and scaling it up, then
 * hands it to the chosen format's encoder. BMP and JPEG go through BGR pixels, while PNG and GIF
 * keep the indices.
 */
#include "core/export/PictureExport.h"

#include "core/export/GifEncoder.h"
#include "core/export/PngEncoder.h"

#include <algorithm>

namespace pxw {

IndexedPicture exportPicture(const ExportSource& source, int scale)
{
    return scaledUp(indexedPicture(source.picture, source.palette, source.flashPhase, source.options),
                    std::clamp(scale, kMinExportScale, kMaxExportScale));
}

std::vector<std::uint8_t> encodeExport(ExportFormat format, const ExportSource& source, int scale, int jpegQuality)
{
    const IndexedPicture picture = exportPicture(source, scale);
    switch (format) {
    case ExportFormat::Bmp: {
        const std::vector<std::uint8_t> pixels = bgrPixels(picture);
        return encodeBmp(pictureRows(picture, pixels));
    }
    case ExportFormat::Jpeg: {
        const std::vector<std::uint8_t> pixels = bgrPixels(picture);
        return encodeJpeg(pictureRows(picture, pixels), jpegQuality);
    }
    case ExportFormat::Png: return encodePng(picture);
    case ExportFormat::Gif: {
        // The GIF is a still picture unless Flash is on and the picture flashes; a single frame
        // gets no delay block.
        if (!source.flash || !flashes(source.picture, source.options))
            return encodeGif({picture}, kFlashDelayCentiseconds);
        // Both phases are built afresh, whatever phase is shown. indexedPicture gives both phases
        // one shared palette, so the second frame's indices fit the first frame's global table.
        ExportSource phase = source;
        phase.flashPhase = 0;
        IndexedPicture first = exportPicture(phase, scale);
        phase.flashPhase = 1;
        IndexedPicture second = exportPicture(phase, scale);
        return encodeGif({std::move(first), std::move(second)}, kFlashDelayCentiseconds);
    }
    }
    return {};
}

}  // namespace pxw
