#include "core/convert/Converter.h"

#include "core/export/PictureExport.h"
#include "core/export/PngEncoder.h"
#include "core/formats/TrdImage.h"
#include "core/platform/PlatformError.h"
#include "core/settings/SettingsFile.h"
#include "core/sheet/SheetImage.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/EntryNames.h"
#include "core/sources/EntryText.h"
#include "core/sources/ListingWarnings.h"
#include "core/sources/Scans.h"
#include "core/sources/ScreenFiles.h"
#include "core/sources/UnpackBudget.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/stat.h>

#ifndef PIXWELL_VERSION
#define PIXWELL_VERSION "unknown"
#endif

namespace pxw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "pixwell-convert";
constexpr int kProgressWidth = 30;

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A folder as the start of an output path: empty (the current folder) or
// ending in "/".
std::string asFolder(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// True for an entry of a container that holds a screen: a stored file of at
// least a screen's pixels, or a screen inside a tape, snapshot or archive
// (a disk file in one only when big enough).
bool holdsScreen(const std::string& entry)
{
    const auto inner = parseEntry(entry);
    if (!inner)
        return false;
    const InnerStep& last = inner->steps.back();
    return last.kind != InnerStep::Kind::DiskFile || diskFileHoldsPicture(last);
}

// Reads the picture an entry names; throws "Read beyond end of file" when its
// bytes end before its pixels do.
Picture readPicture(const std::string& entry)
{
    Picture picture = readEntryPicture(entry);
    if (picture.cutShort)
        throw PlatformError::readBeyondEndOfFile();
    return picture;
}

// The picture of an entry as the window shows it after loading it: a picture
// without colours in white on black.
ExportSource sourceOf(const std::string& entry, const Palette& palette, DisplayOptions display)
{
    ExportSource source;
    source.picture = readPicture(entry);
    source.palette = palette;
    source.options = shownOptions(source.picture, display);
    source.flash = true;
    return source;
}

// The folders a run makes for its outputs; those still empty at its end
// (every write into them failed) are removed again, so that a failed run
// leaves nothing behind.
class MadeFolders {
public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    ~MadeFolders()
    {
        // Deepest first, so that a parent made for an empty child goes too.
        std::sort(made_.begin(), made_.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& folder : made_) {
            std::error_code ec;
            fs::remove(folder, ec);  // only an empty folder is removed
        }
    }

    // Makes folder and its missing parents; throws when it cannot.
    void make(std::string folder, const std::string& output)
    {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (isFolder(folder))
            return;
        const std::lock_guard lock(mutex_);
        std::vector<std::string> missing;
        for (fs::path p = folder; !p.empty() && !exists(p.string()); p = p.parent_path()) {
            missing.push_back(p.string());
            if (p == p.parent_path())
                break;
        }
        std::error_code ec;
        fs::create_directories(folder, ec);
        made_.insert(made_.end(), missing.begin(), missing.end());
        if (ec)
            throw PlatformError::cannotCreateFile(output);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> made_;
};

enum class Outcome { Converted, Skipped, Failed };

struct ItemResult {
    Outcome outcome = Outcome::Failed;
    std::string message;
};

ItemResult convertOne(const ConvertItem& item, const ConvertOptions& options, const Palette& palette,
                      MadeFolders& folders)
{
    try {
        if (!options.force && exists(item.output))
            return {Outcome::Skipped, item.output + ": exists, not replaced (--force replaces it)"};
        const std::vector<std::uint8_t> bytes = encodeExport(
            options.format, sourceOf(item.entry, palette, options.display), options.scale, options.quality);
        const std::string folder(folderPart(item.output));
        if (!folder.empty())
            folders.make(folder, item.output);
        if (options.force)
            writeExportFile(item.output, bytes);
        else if (!writeNewExportFile(item.output, bytes))
            return {Outcome::Skipped, item.output + ": exists, not replaced (--force replaces it)"};
        return {Outcome::Converted, {}};
    } catch (const PlatformError& e) {
        return {Outcome::Failed, entryFileName(item.entry) + ": " + e.what()};
    } catch (const std::exception& e) {
        return {Outcome::Failed, entryFileName(item.entry) + ": " + e.what()};
    }
}

// Draws the progress bar on err (a terminal) as the outputs finish.
class Progress {
public:
    Progress(std::ostream& err, std::size_t total, bool shown) : err_(err), total_(total), shown_(shown) {}

    void advance()
    {
        if (!shown_)
            return;
        const std::lock_guard lock(mutex_);
        ++done_;
        const auto filled = static_cast<int>(done_ * kProgressWidth / total_);
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kProgressWidth - filled), ' ') << "] " << done_ << "/" << total_
             << std::flush;
    }

    void finish()
    {
        if (shown_ && done_ > 0)
            err_ << "\n";
    }

private:
    std::ostream& err_;
    std::size_t total_;
    bool shown_;
    std::size_t done_ = 0;
    std::mutex mutex_;
};

}  // namespace

// The entries of one input: a folder's screen files, a container's entries
// (screensOnly: those that hold a screen), or the file itself. What fails,
// and every part of a container that could not be listed, goes to failures;
// a container that lists no screen and warned of nothing fails with "No
// screens in NAME", whatever its kind.
std::vector<std::string> inputEntries(const std::string& input, bool recursive, bool screensOnly,
                                      std::vector<std::string>& failures)
{
    ListingWarnings warnings;
    std::vector<std::string> entries;
    bool failed = false;
    try {
        if (isFolder(input))
            return screenFilesIn(input, recursive);
        RecognisedFile file = recogniseFile(input);
        if (file.format == nullptr)
            return {input};
        entries = containerEntries(input, std::move(file));
        if (screensOnly)
            std::erase_if(entries, [](const std::string& e) { return !holdsScreen(e); });
    } catch (const PlatformError& e) {
        failures.push_back(input + ": " + e.what());
        entries.clear();
        failed = true;
    }
    // A part of a container that could not be listed fails; the screens
    // listed from the rest are still converted.
    std::vector<std::string> warned = warnings.take();
    if (!failed && entries.empty() && warned.empty())
        failures.push_back(input + ": No screens in " + std::string(fileNamePart(input)));
    failures.insert(failures.end(), std::make_move_iterator(warned.begin()), std::make_move_iterator(warned.end()));
    return entries;
}

std::vector<ConvertItem> convertItems(const ConvertOptions& options, std::vector<std::string>& failures)
{
    std::vector<ConvertItem> items;
    PictureNames names;
    const std::string extension(formatExtension(options.format));
    const auto folderFor = [&options](const std::string& input) {
        return options.outputFolder.empty() ? std::string(folderPart(input)) : asFolder(options.outputFolder);
    };
    const auto add = [&](std::string entry, const std::string& input) {
        std::string output = names.claim(folderFor(input), entry, extension);
        items.push_back({std::move(entry), std::move(output)});
    };
    for (const std::string& input : options.inputs) {
        for (std::string& entry : inputEntries(input, options.recursive, true, failures))
            add(std::move(entry), input);
    }
    return items;
}

std::string listLine(const std::string& entry)
{
    if (const auto inner = parseEntry(entry)) {
        if (isDiskEntry(*inner)) {
            const InnerStep& file = inner->steps.front();
            const bool mono = !diskFileHasColour(file);
            return listLineName(entry) + "\t" + std::to_string(file.number) + "\t" + std::to_string(file.size) +
                   (mono ? "\tmono" : "");
        }
        const Picture picture = readPicture(entry);
        const InnerStep& last = inner->steps.back();
        return listLineName(entry) + "\t" + containerFormatOfStep(last.kind).place(last) + "\t" +
               std::to_string(picture.sourceBytes) + (picture.hasColour ? "" : "\tmono");
    }
    const Picture picture = readPicture(entry);
    std::error_code ec;
    const auto size = fs::file_size(entry, ec);
    return listLineName(entry) + "\t0\t" + std::to_string(ec ? picture.sourceBytes : size) +
           (picture.hasColour ? "" : "\tmono");
}

std::vector<std::string> sheetEntries(const ConvertOptions& options, std::vector<std::string>& failures)
{
    std::vector<std::string> found;
    for (const std::string& input : options.inputs) {
        std::vector<std::string> entries = inputEntries(input, options.recursive, false, failures);
        found.insert(found.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    }
    // In the file list's order, each entry once, as adding the inputs to it
    // leaves them.
    EntryList list;
    list.addAbsent(std::move(found));
    return list.entries();
}

int thumbnailScale(int size, int widerSide)
{
    widerSide = std::max(widerSide, 1);
    if (size >= widerSide)
        return std::min(size / widerSide, kMaxExportScale);
    return -((widerSide + size - 1) / std::max(size, 1));
}

// The picture a thumbnail of input shows: for a container, the first
// complete picture (one with its colours) in the order the window lists the
// entries, else the first picture at all; a short file such as a BASIC
// program before the screen is passed over.
ExportSource thumbnailSource(const std::string& input)
{
    RecognisedFile file = recogniseFile(input);
    if (file.format == nullptr)
        return sourceOf(input, defaultPalette(), DisplayOptions{});
    EntryList list;
    list.addAbsent(containerEntries(input, std::move(file)));
    std::optional<ExportSource> first;
    std::optional<PlatformError> firstError;
    for (const std::string& entry : list.entries()) {
        if (!holdsScreen(entry))
            continue;
        const auto disk = parseEntry(entry);
        // A stored file too short for colours is no complete picture; it is
        // read only when no complete one comes.
        if (first && disk && isDiskEntry(*disk) && !diskFileHasColour(disk->steps.front()))
            continue;
        try {
            ExportSource source = sourceOf(entry, defaultPalette(), DisplayOptions{});
            if (source.picture.hasColour)
                return source;
            if (!first)
                first = std::move(source);
        } catch (const PlatformError& e) {
            if (!firstError)
                firstError = e;
        }
    }
    if (first)
        return *std::move(first);
    if (firstError)
        throw *firstError;
    throw PlatformError("No screen in " + input);
}

void writeThumbnail(const std::string& input, int size, const std::string& output)
{
    const ExportSource source = thumbnailSource(input);
    const int scale = thumbnailScale(size, std::max(source.picture.width, source.picture.height));
    const IndexedPicture full = exportPicture(source, 1);
    if (scale > 0) {
        // Up (or at 1x) by whole factors, nearest neighbour: the indexed picture.
        writeExportFile(output, encodePng(scaledUp(full, scale)));
        return;
    }
    // Down: the divided size, every pixel the area average of what it covers.
    const int width = std::max(full.width / -scale, 1);
    const int height = std::max(full.height / -scale, 1);
    const std::vector<std::uint8_t> pixels = averagedDownBgr(full, width, height);
    writeExportFile(output, encodeRgbPng(width, height, pixels.data(), static_cast<std::ptrdiff_t>(width) * 3));
}

int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    const ParsedArguments parsed = parseConvertArguments(args);
    if (!parsed.error.empty()) {
        err << kProgram << ": " << parsed.error << "\nTry '" << kProgram << " --help' for more information.\n";
        return kExitUsage;
    }
    const ConvertOptions& options = parsed.options;
    if (options.help) {
        out << convertUsage();
        return kExitConverted;
    }
    if (options.version) {
        out << kProgram << " " << PIXWELL_VERSION << "\n";
        return kExitConverted;
    }
    if (options.thumbnail) {
        try {
            writeThumbnail(options.inputs.front(), options.thumbnailSize, options.thumbnailOutput);
            return kExitConverted;
        } catch (const std::exception& e) {
            err << kProgram << ": " << options.inputs.front() << ": " << e.what() << "\n";
            return kExitFailed;
        }
    }
    Palette palette = defaultPalette();
    if (options.paletteFile) {
        try {
            palette = readSettingsState(*options.paletteFile).palette;
        } catch (const PlatformError& e) {
            err << kProgram << ": --palette " << *options.paletteFile << ": " << e.what() << "\n";
            return kExitUsage;
        }
    }

    std::vector<std::string> failures;
    if (options.sheet) {
        // Entries that cannot be read show their placeholder; only inputs
        // that list nothing and the picture itself count as failures. An
        // existing picture is left as it is, as converted files are.
        const std::vector<std::string> entries = sheetEntries(options, failures);
        const std::string& output = options.sheetOutput;
        const auto keep = [&] {
            err << kProgram << ": " << output << ": exists, not replaced (--force replaces it)\n";
        };
        bool written = false;
        if (!options.force && exists(output)) {
            keep();
        } else if (entries.empty()) {
            failures.push_back(output + ": no entries to show");
        } else {
            try {
                const std::vector<std::uint8_t> png =
                    sheetPng(entries, palette, options.display, options.sheetColumns, options.sheetScale);
                if (options.force)
                    writeExportFile(output, png);
                written = options.force || writeNewExportFile(output, png);
                if (!written)
                    keep();  // made while the sheet was drawn
            } catch (const std::exception& e) {
                failures.push_back(output + ": " + e.what());
            }
        }
        for (const std::string& f : failures)
            err << kProgram << ": " << f << "\n";
        if (written)
            out << "wrote " << output << ": " << entries.size() << " entries\n";
        return failures.empty() ? kExitConverted : kExitFailed;
    }
    const std::vector<ConvertItem> items = convertItems(options, failures);
    if (options.list) {
        for (const ConvertItem& item : items) {
            try {
                out << listLine(item.entry) << "\n";
            } catch (const std::exception& e) {
                failures.push_back(entryFileName(item.entry) + ": " + e.what());
            }
        }
        for (const std::string& f : failures)
            err << kProgram << ": " << f << "\n";
        return failures.empty() ? kExitConverted : kExitFailed;
    }

    std::vector<ItemResult> results(items.size());
    MadeFolders folders;
    Progress progress(err, items.size(), errIsTerminal && items.size() > 1);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < items.size();) {
            // The bytes the jobs unpack at once are bounded together, so that
            // big members do not take memory once per job.
            const UnpackBudget::Job job(sharedUnpackBudget());
            results[i] = convertOne(items[i], options, palette, folders);
            progress.advance();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs = std::min<std::size_t>(options.jobs != 0 ? options.jobs : cores, items.size());
    if (jobs <= 1) {
        work();
    } else {
        std::vector<std::jthread> workers;
        for (std::size_t k = 0; k < jobs; ++k)
            workers.emplace_back(work);
    }
    progress.finish();

    std::size_t converted = 0;
    std::size_t skipped = 0;
    for (const ItemResult& r : results) {
        if (r.outcome == Outcome::Converted)
            ++converted;
        else if (r.outcome == Outcome::Skipped)
            ++skipped;
        else
            failures.push_back(r.message);
        if (r.outcome == Outcome::Skipped)
            err << kProgram << ": " << r.message << "\n";
    }
    for (const std::string& f : failures)
        err << kProgram << ": " << f << "\n";
    out << "converted " << converted << ", skipped " << skipped << ", failed " << failures.size() << "\n";
    return failures.empty() ? kExitConverted : kExitFailed;
}

}  // namespace pxw
