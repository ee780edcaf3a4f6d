#include "core/convert/ConvertOptions.h"

#include "core/export/IndexedPicture.h"
#include "core/formats/FormatLists.h"
#include "core/formats/Formats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include <getopt.h>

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
    std::vector<std::string> sizes;
    for (const std::size_t size : sizesRecognisedBySize())
        sizes.push_back(std::to_string(size));
    return "Usage: pixwell-convert [options] INPUT...\n"
           "       pixwell-convert --thumbnail SIZE INPUT OUTPUT\n"
           "       pixwell-convert --sheet COLUMNS INPUT... -o FILE.png\n"
           "Converts ZX Spectrum screens to PNG, GIF, BMP or JPEG pictures. An INPUT is a\n"
           "screen, picture or Hobeta file\n" +
           indentedList(pictureExtensions()) +
           "a disk image, tape, snapshot, archive or compressed file of them\n" +
           indentedList(containerExtensions()) +
           "or a folder of screen files. A screen file (or one of unknown extension) of\n"
           "these sizes is the picture of its size, which 'man pixwell-convert' names,\n" +
           indentedList(sizes) +
           "any other a screen (a whole one, or its pixels only); a file of unknown\n"
           "extension is recognised by its content.\n"
           "An INPUT \"-\" (or a pipe such as /dev/stdin) is read from standard input,\n"
           "recognised by its content and named \"stdin\".\n"
           "\n"
           "  -o DIR          write into DIR (default: beside each input); a container's\n"
           "                  screens go to DIR/<container file name>/<stored name>.<ext>\n"
           "                  (inside tapes and archives: their labels joined by \"-\";\n"
           "                  beside the container the folder's name ends in \".d\")\n"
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
           "  -r              look into the subfolders of folder inputs too (mirrored\n"
           "                  under -o)\n"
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

namespace {

// The codes getopt_long returns for options without a short form.
enum LongOnly : int {
    kInverse = 256,
    kMono,
    kNoBright,
    kNoUlaPlus,
    kPalette,
    kForce,
    kList,
    kHelp,
    kVersion,
    kThumbnail,
    kSheet,
    kSheetScale,
};

constexpr option kLongOptions[] = {
    {"inverse", no_argument, nullptr, kInverse},
    {"mono", no_argument, nullptr, kMono},
    {"no-bright", no_argument, nullptr, kNoBright},
    {"no-ula-plus", no_argument, nullptr, kNoUlaPlus},
    {"palette", required_argument, nullptr, kPalette},
    {"force", no_argument, nullptr, kForce},
    {"list", no_argument, nullptr, kList},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"thumbnail", required_argument, nullptr, kThumbnail},
    {"sheet", required_argument, nullptr, kSheet},
    {"sheet-scale", required_argument, nullptr, kSheetScale},
    {nullptr, 0, nullptr, 0},
};

// "-" keeps every input where it stands (returned as code 1) whatever
// POSIXLY_CORRECT says, so options may follow the inputs; ":" makes a
// missing value return ':' instead of printing getopt's own message.
constexpr const char* kShortOptions = "-:o:f:s:q:j:r";

// The option of code as the user wrote it, for messages: "-s" or "--sheet"
// (no option has both forms).
std::string optionName(int code)
{
    if (code < 256)
        return std::string("-") + static_cast<char>(code);
    for (const option& opt : kLongOptions)
        if (opt.name != nullptr && opt.val == code)
            return std::string("--") + opt.name;
    return {};
}

// The options whose presence, not only their value, matters to the
// checks after the parse.
struct GivenOptions {
    bool format = false;
    bool scale = false;
    bool sheetScale = false;
    int standardInputs = 0;  // inputs "-"
};

// The error of an option getopt did not know (code '?'): word is the word
// getopt just passed. An unknown short option is optopt; a long one (or an
// ambiguous abbreviation) is that word. A long option without a value
// given one is optopt too.
std::string unknownOptionError(const std::string& word)
{
    if (optopt >= 256)
        return "option " + word.substr(0, word.find('=')) + " takes no value";
    if (optopt != 0)
        return std::string("unknown option -") + static_cast<char>(optopt);
    return "unknown option " + word.substr(0, word.find('='));
}

// The error of an option without its value (code ':'): missing is the
// short option, or the long one's code.
std::string missingValueError(int missing)
{
    std::string what;
    switch (missing) {
    case 'o':
        what = "a folder";
        break;
    case 'f':
        what = "a format";
        break;
    case kPalette:
        what = "a settings file";
        break;
    case kSheetScale:
        what = "a scale";
        break;
    default:
        what = "a number";
    }
    return "option " + optionName(missing) + " needs " + what;
}

// Takes the option of code with its value (empty for an option without
// one) into o; the usage error, or empty.
std::string applyOption(int code, const std::string& value, ConvertOptions& o, GivenOptions& given)
{
    const std::string name = optionName(code);
    std::string error;
    const auto number = [&](int low, int high) -> std::optional<int> {
        const auto n = wholeNumber(value);
        if (!n || *n < low || *n > high) {
            error = "option " + name + " takes a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not '" + value + "'";
            return std::nullopt;
        }
        return n;
    };
    switch (code) {
    case 'o':
        o.outputFolder = value;
        break;
    case 'f':
        given.format = true;
        if (const auto f = formatNamed(value))
            o.format = *f;
        else
            error = "unknown format '" + value + "' (png, gif, bmp or jpg)";
        break;
    case 's':
        given.scale = true;
        if (const auto n = number(kMinExportScale, kMaxExportScale))
            o.scale = *n;
        break;
    case 'q':
        if (const auto n = number(1, 100))
            o.quality = *n;
        break;
    case 'j':
        if (const auto n = number(1, 1024))
            o.jobs = static_cast<unsigned>(*n);
        break;
    case 'r':
        o.recursive = true;
        break;
    case kPalette:
        o.paletteFile = value;
        break;
    case kInverse:
        o.display.inverse = true;
        break;
    case kMono:
        o.display.color = false;
        break;
    case kNoBright:
        o.display.brightness = false;
        break;
    case kNoUlaPlus:
        o.display.ownPalette = false;
        break;
    case kForce:
        o.force = true;
        break;
    case kList:
        o.list = true;
        break;
    case kHelp:
        o.help = true;
        break;
    case kVersion:
        o.version = true;
        break;
    case kThumbnail:
        o.thumbnail = true;
        if (const auto n = number(1, 4096))
            o.thumbnailSize = *n;
        break;
    case kSheet:
        o.sheet = true;
        if (const auto n = number(1, kMaxSheetColumns))
            o.sheetColumns = *n;
        break;
    case kSheetScale:
        given.sheetScale = true;
        if (value == "1" || value == "2" || value == "4")
            o.sheetScale = std::stoi(value);
        else
            error = "option --sheet-scale takes 1, 2 or 4, not '" + value + "'";
        break;
    default:
        error = "unknown option " + name;
    }
    return error;
}

// Checks the options together once all are read: what --sheet and
// --thumbnail need and what does not go with them, an input given, standard
// input read once. Takes --sheet's picture and --thumbnail's output (the
// last input) from where the parse left them. The usage error, or empty.
std::string combinationError(ConvertOptions& o, const GivenOptions& given)
{
    std::string error;
    if (given.sheetScale && !o.sheet) {
        error = "--sheet-scale applies to --sheet only";
    } else if (o.sheet) {
        if (o.thumbnail || o.list)
            error = std::string("--sheet does not go with ") + (o.thumbnail ? "--thumbnail" : "--list");
        else if (given.format || given.scale)
            error = std::string("--sheet writes one PNG; ") + (given.format ? "-f" : "-s") +
                    " does not apply (--sheet-scale sets the thumbnail size)";
        else if (o.outputFolder.empty())
            error = "--sheet needs -o FILE.png";
        else if (!hasPngSuffix(o.outputFolder))
            error = "--sheet writes a PNG picture: -o " + o.outputFolder + " must end in .png";
        else if (o.inputs.empty())
            error = "no input given";
        else
            o.sheetOutput = o.outputFolder;
    } else if (o.thumbnail) {
        if (o.inputs.size() != 2)
            error = "--thumbnail takes SIZE INPUT OUTPUT";
        else {
            o.thumbnailOutput = o.inputs.back();
            o.inputs.pop_back();
        }
    } else if (o.inputs.empty()) {
        error = "no input given";
    }
    if (error.empty() && given.standardInputs > 1)
        error = "standard input (-) can be read only once";
    return error;
}

}  // namespace

ParsedArguments parseConvertArguments(const std::vector<std::string>& args)
{
    ParsedArguments out;
    ConvertOptions& o = out.options;
    GivenOptions given;

    // getopt_long permutes its argv: give it copies, after a program name.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.emplace_back("pixwell-convert");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    const auto addInput = [&](const std::string& input) {
        if (input == "-")
            ++given.standardInputs;
        o.inputs.push_back(input);
    };
    optind = 0;  // glibc: start over, forgetting any earlier parse
    opterr = 0;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (code == -1)
            break;
        if (code == 1) {
            addInput(optarg);
            continue;
        }
        if (code == '?')
            out.error = unknownOptionError(argv[static_cast<std::size_t>(optind - 1)]);
        else if (code == ':')
            out.error = missingValueError(optopt);
        else
            out.error = applyOption(code, optarg != nullptr ? optarg : "", o, given);
        if (!out.error.empty())
            return out;
    }
    // What follows "--" (or, under POSIXLY_CORRECT, the first input) is all input.
    for (int i = optind; i < argc; ++i)
        addInput(argv[static_cast<std::size_t>(i)]);
    if (o.help || o.version)
        return out;
    out.error = combinationError(o, given);
    return out;
}

}  // namespace pxw
