// Draws what the viewer shows for a file opened from the command line or the
// open dialog, as a BMP of the picture's size (256 x 192 for a screen), so
// end-to-end tests can compare a screenshot with the renderer's picture
// pixel for pixel.
// Usage: render_entry FILE OUT.bmp [FLASH-PHASE [inverse]]
#include "core/export/Export.h"
#include "core/picture/Picture.h"
#include "core/platform/PlatformError.h"
#include "core/screen/Palette.h"
#include "core/sources/Entry.h"
#include "core/sources/Scans.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: render_entry FILE OUT.bmp [FLASH-PHASE [inverse]]\n");
        return 2;
    }
    try {
        const std::string path = argv[1];
        // The entry the viewer loads: a container's first listed screen
        // (through the same dispatch as the viewer's open), or the file itself.
        pxw::EntryList list;
        pxw::Selection selection;
        pxw::FolderNames names;
        pxw::scanSource(list, path, selection, &names);
        const std::string entry = pxw::entryToLoad(list.get(selection.currentIndex), path, names);
        const pxw::Picture picture = pxw::readEntryPicture(entry, &names);
        // Only whole screens are compared: one read in part shows without colour.
        if (!picture.hasColour) {
            std::fprintf(stderr, "render_entry: %s holds no whole screen\n", argv[1]);
            return 1;
        }
        const std::uint8_t phase = argc >= 4 && argv[3][0] == '1' ? 1 : 0;
        pxw::DisplayOptions options;
        options.inverse = argc == 5 && std::string(argv[4]) == "inverse";
        const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(picture.width) * 3;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture.height));
        pxw::renderPictureBgr(picture, pxw::defaultPalette(), phase, options, rows.data(), stride);
        pxw::writeExportFile(argv[2], pxw::encodeBmp({rows.data(), picture.width, picture.height, stride}));
    } catch (const pxw::PlatformError& e) {
        std::fprintf(stderr, "render_entry: %s\n", e.what());
        return 1;
    }
    return 0;
}
