#include "core/convert/ConvertOptions.h"

#include "core/export/IndexedPicture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace pxw {
namespace {

// The decimal integer text, or nothing when text is anything else.
std::optional<int> wholeNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::optional<ExportFormat> formatNamed(const std::string& name)
{
    if (name == "png")
        return ExportFormat::Png;
    if (name == "gif")
        return ExportFormat::Gif;
    if (name == "bmp")
        return ExportFormat::Bmp;
    if (name == "jpg" || name == "jpeg")
        return ExportFormat::Jpeg;
    return std::nullopt;
}

// Whether name ends in ".png", in any letter case.
bool hasPngSuffix(const std::string& name)
{
    constexpr std::string_view kSuffix = ".png";
    if (name.size() <= kSuffix.size())
        return false;
    return std::equal(kSuffix.begin(), kSuffix.end(), name.end() - static_cast<std::ptrdiff_t>(kSuffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::string convertUsage()
{
    return "Usage: pixwell-convert [options] INPUT...\n"
           "       pixwell-convert --thumbnail SIZE INPUT OUTPUT\n"
           "       pixwell-convert --sheet COLUMNS INPUT... -o FILE.png\n"
           "Converts ZX Spectrum screens to PNG, GIF, BMP or JPEG pictures. An INPUT is a\n"
           "screen file (.scr, .s; a whole screen, its pixels only, or by its size a ULA+\n"
           "screen, a multicolour 8x4, Timex hi-colour or Timex hi-res picture), a\n"
           "multicolour picture (.mlt, .mc, .ifl), an attributes-only picture (.atr,\n"
           ".53c), a gigascreen picture (.img, .mg1, .mg2, .mg4, .mg8), a border screen\n"
           "(.bsc, .bmc4), a Hobeta file (.$c, .$c!), a\n"
           "TR-DOS disk image (.trd), an SCL archive (.scl), a tape (.tap, .tzx, .pzx), a\n"
           "snapshot (.z80, .sna, .szx), a ZIP archive (.zip), a .gz or .bz2 file, or a\n"
           "folder of screen files.\n"
           "\n"
           "  -o DIR          write into DIR (default: beside each input); a container's\n"
           "                  screens go to DIR/<container name>/<stored name>.<ext>\n"
           "                  (inside tapes and archives: their labels joined by \"-\")\n"
           "  -f FORMAT       png, gif, bmp or jpg (default png)\n"
           "  -s N            scale 1..8, nearest neighbour (default 1)\n"
           "  -q N            JPEG quality 1..100 (default 90)\n"
           "  --inverse       swap each palette index k for 15 - k (blended and ULA+\n"
           "                  colours: their RGB complement)\n"
           "  --mono          white ink on black paper, no attribute colours\n"
           "  --no-bright     ignore the bright bit\n"
           "  --no-ula-plus   show a ULA+ screen as the standard screen it also is\n"
           "  --palette FILE  take the 16 colours from a Pixwell settings file (pxw.ini)\n"
           "  -j N            run N conversions at once (default: one per core)\n"
           "  -r              look into the subfolders of folder inputs too\n"
           "  --force         replace outputs that exist already\n"
           "  --list          list the screen entries (name, offset, size, \"mono\" for\n"
           "                  pixels only; \"block N\" for a tape's block, \"snapshot\")\n"
           "                  instead of converting\n"
           "  --thumbnail SIZE INPUT OUTPUT\n"
           "                  write a PNG no larger than SIZE x SIZE of INPUT's first screen\n"
           "  --sheet COLUMNS INPUT... -o FILE.png\n"
           "                  write the contact sheet of every entry of the inputs (as the\n"
           "                  viewer's file list holds them), COLUMNS (1..64) thumbnails a\n"
           "                  row with their names beneath, as one PNG picture\n"
           "  --sheet-scale N the sheet's thumbnail size: 4 1/4 x, 2 1/2 x (default), 1 1 x\n"
           "  --help          show this text\n"
           "  --version       show the version\n"
           "\n"
           "Exit status: 0 all converted, 1 some inputs failed, 2 usage error.\n";
}

ParsedArguments parseConvertArguments(const std::vector<std::string>& args)
{
    ParsedArguments out;
    ConvertOptions& o = out.options;
    bool optionsEnded = false;
    bool formatGiven = false;
    bool scaleGiven = false;
    bool sheetScaleGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
            continue;
        }
        // The value of an option that takes one; sets the error when missing.
        const auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                out.error = "option " + a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        const auto number = [&](int low, int high) -> std::optional<int> {
            const auto text = value("a number");
            if (!text)
                return std::nullopt;
            const auto n = wholeNumber(*text);
            if (!n || *n < low || *n > high) {
                out.error = "option " + a + " takes a number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not '" + *text + "'";
                return std::nullopt;
            }
            return n;
        };
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "-o") {
            if (const auto v = value("a folder"))
                o.outputFolder = *v;
        } else if (a == "-f") {
            formatGiven = true;
            if (const auto v = value("a format")) {
                if (const auto f = formatNamed(*v))
                    o.format = *f;
                else
                    out.error = "unknown format '" + *v + "' (png, gif, bmp or jpg)";
            }
        } else if (a == "-s") {
            scaleGiven = true;
            if (const auto n = number(kMinExportScale, kMaxExportScale))
                o.scale = *n;
        } else if (a == "-q") {
            if (const auto n = number(1, 100))
                o.quality = *n;
        } else if (a == "-j") {
            if (const auto n = number(1, 1024))
                o.jobs = static_cast<unsigned>(*n);
        } else if (a == "--palette") {
            if (const auto v = value("a settings file"))
                o.paletteFile = *v;
        } else if (a == "--inverse") {
            o.display.inverse = true;
        } else if (a == "--mono") {
            o.display.color = false;
        } else if (a == "--no-bright") {
            o.display.brightness = false;
        } else if (a == "--no-ula-plus") {
            o.display.ownPalette = false;
        } else if (a == "-r") {
            o.recursive = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--thumbnail") {
            o.thumbnail = true;
            if (const auto n = number(1, 4096))
                o.thumbnailSize = *n;
        } else if (a == "--sheet") {
            o.sheet = true;
            if (const auto n = number(1, kMaxSheetColumns))
                o.sheetColumns = *n;
        } else if (a == "--sheet-scale") {
            sheetScaleGiven = true;
            if (const auto v = value("a scale")) {
                if (*v == "1" || *v == "2" || *v == "4")
                    o.sheetScale = std::stoi(*v);
                else
                    out.error = "option --sheet-scale takes 1, 2 or 4, not '" + *v + "'";
            }
        } else {
            out.error = "unknown option " + a;
        }
        if (!out.error.empty())
            return out;
    }
    if (o.help || o.version)
        return out;
    if (sheetScaleGiven && !o.sheet) {
        out.error = "--sheet-scale applies to --sheet only";
    } else if (o.sheet) {
        if (o.thumbnail || o.list)
            out.error = std::string("--sheet does not go with ") + (o.thumbnail ? "--thumbnail" : "--list");
        else if (formatGiven || scaleGiven)
            out.error = std::string("--sheet writes one PNG; ") + (formatGiven ? "-f" : "-s") +
                        " does not apply (--sheet-scale sets the thumbnail size)";
        else if (o.outputFolder.empty())
            out.error = "--sheet needs -o FILE.png";
        else if (!hasPngSuffix(o.outputFolder))
            out.error = "--sheet writes a PNG picture: -o " + o.outputFolder + " must end in .png";
        else if (o.inputs.empty())
            out.error = "no input given";
        else
            o.sheetOutput = o.outputFolder;
    } else if (o.thumbnail) {
        if (o.inputs.size() != 2)
            out.error = "--thumbnail takes SIZE INPUT OUTPUT";
        else {
            o.thumbnailOutput = o.inputs.back();
            o.inputs.pop_back();
        }
    } else if (o.inputs.empty()) {
        out.error = "no input given";
    }
    return out;
}

}  // namespace pxw
