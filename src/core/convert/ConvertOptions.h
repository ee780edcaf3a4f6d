// The command line of pixwell-convert, parsed into options.
#pragma once

#include "core/export/Export.h"
#include "core/picture/Picture.h"
#include "core/screen/Palette.h"

#include <optional>
#include <string>
#include <vector>

namespace pxw {

inline constexpr int kMaxSheetColumns = 64;

struct ConvertOptions {
    std::vector<std::string> inputs;
    std::string outputFolder;  // empty: beside each input
    ExportFormat format = ExportFormat::Png;
    int scale = 1;
    int quality = 90;
    DisplayOptions display{};
    std::optional<std::string> paletteFile;  // a pxw.ini to take the 16 colours from
    unsigned jobs = 0;                       // 0: one per core
    bool recursive = false;
    bool force = false;
    bool list = false;
    bool help = false;
    bool version = false;
    // --thumbnail SIZE INPUT OUTPUT
    bool thumbnail = false;
    int thumbnailSize = 0;
    std::string thumbnailOutput;
    // --sheet COLUMNS INPUT... -o FILE.png (--sheet-scale 1|2|4)
    bool sheet = false;
    int sheetColumns = 0;
    int sheetScale = 2;  // the thumbnails' divisor: 4 1/4 x, 2 1/2 x, 1 1 x
    std::string sheetOutput;
};

// The options of args (the arguments after the program name), or the usage
// error text when they are not valid: an unknown option, a missing or bad
// value, no input, a --sheet without "-o FILE.png" or with options that do
// not apply to it.
struct ParsedArguments {
    ConvertOptions options;
    std::string error;  // empty when the arguments are valid
};
ParsedArguments parseConvertArguments(const std::vector<std::string>& args);

// The text --help prints.
std::string convertUsage();

}  // namespace pxw
