#include "core/convert/Converter.h"

#include "core/convert/OutputWrite.h"
#include "core/convert/StreamInputs.h"
#include "core/export/PictureExport.h"
#include "core/export/PngEncoder.h"
#include "core/formats/TrdImage.h"
#include "core/platform/FileWrite.h"
#include "core/platform/PlatformError.h"
#include "core/platform/TemporaryFile.h"
#include "core/settings/SettingsFile.h"
#include "core/sheet/SheetImage.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/EntryNames.h"
#include "core/entry/EntryText.h"
#include "core/sources/ListingWarnings.h"
#include "core/sources/Scans.h"
#include "core/sources/ScreenFiles.h"
#include "core/sources/UnpackBudget.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#ifndef PIXWELL_VERSION
#define PIXWELL_VERSION "unknown"
#endif

namespace pxw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "pixwell-convert";
constexpr int kProgressWidth = 30;
// The exit status of a run stopped by a signal: 128 and its number, as a
// shell reports a command the signal ended.
constexpr int kExitSignalBase = 128;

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

// What became of one output. NotDone: never started, or dropped unwritten
// when the run stopped (also for a write failure that stopped the run and
// was told of by another output's message).
enum class Outcome { NotDone, Converted, Skipped, Failed };

struct ItemResult {
    Outcome outcome = Outcome::NotDone;
    std::string message;
};

ItemResult convertOne(const ConvertItem& item, const ConvertOptions& options, const Palette& palette,
                      OutputFolders& folders, StopRequest& stop)
{
    const std::string folder(folderPart(item.output));
    try {
        if (!options.force && exists(item.output))
            return {Outcome::Skipped, item.output + ": exists, not replaced (--force replaces it)"};
        const std::vector<std::uint8_t> bytes = encodeExport(
            options.format, sourceOf(item.entry, palette, options.display), options.scale, options.quality);
        folders.prepare(folder);
        switch (writeOutput(item.output, bytes, options.force, stop)) {
        case WriteOutcome::Written: return {Outcome::Converted, {}};
        case WriteOutcome::Taken:
            return {Outcome::Skipped, item.output + ": exists, not replaced (--force replaces it)"};
        case WriteOutcome::Stopped: return {Outcome::NotDone, {}};
        }
        return {};
    } catch (const WriteError& e) {
        if (failsEveryOutput(e.code(), folder) && !stop.stopForFailure())
            return {Outcome::NotDone, {}};
        return {Outcome::Failed, entryFileName(item.entry) + ": " + cannotCreateText(item.output, e)};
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

std::vector<ConvertItem> convertItems(const ConvertOptions& options, std::vector<std::string>& failures,
                                      const StreamInputs* streams)
{
    std::vector<ConvertItem> items;
    PictureNames names;
    const std::string extension(formatExtension(options.format));
    const bool toFolder = !options.outputFolder.empty();
    // Without -o outputs go beside their input; a stream's copy lies in a
    // private folder, so its outputs go to the current folder.
    const auto besideInput = [streams](const std::string& input) {
        if (streams != nullptr && streams->isCopy(input))
            return std::string();
        return std::string(folderPart(input));
    };
    for (const std::string& input : options.inputs) {
        const std::vector<std::string> entries = inputEntries(input, options.recursive, true, failures);
        if (isFolder(input)) {
            // The folder's tree is mirrored under -o: in/x/title.scr becomes
            // OUT/x/title.png. Without -o each output lies beside its file.
            const std::string root = asFolder(input);
            for (const std::string& entry : entries) {
                std::string folder(folderPart(entry));
                if (toFolder)
                    folder = asFolder(options.outputFolder) +
                             (folder.starts_with(root) ? folder.substr(root.size()) : std::string());
                std::string output = names.claimName(folder, pictureName(entry), extension);
                items.push_back({entry, std::move(output)});
            }
            continue;
        }
        const std::string base = toFolder ? asFolder(options.outputFolder) : besideInput(input);
        if (entries.size() == 1 && entries.front() == input) {
            items.push_back({input, names.claimName(base, pictureName(input), extension)});
            continue;
        }
        // A container's screens go into a folder named after its whole file
        // name; where a file has that name (always the container itself when
        // they go beside it), ".d" is added.
        const std::string folderName = containerFolderName(input);
        std::string inside = base + folderName;
        if (exists(inside) && !isFolder(inside))
            inside = base + fileNameWithin(folderName, ".d", {});
        inside += "/";
        for (const std::string& entry : entries)
            items.push_back({entry, names.claimName(inside, pictureNameInside(entry), extension)});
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

namespace {

// What the steps of one run share: its options, its streams, where it
// prints and what may stop it.
struct Run {
    const ConvertOptions& options;
    const StreamInputs& streams;
    std::ostream& out;
    std::ostream& err;
    StopRequest& stop;

    // Every name printed is printable and names a stream as it was given.
    std::string shown(const std::string& text) const { return printableText(streams.shown(text)); }

    // Prints each failure on err as "pixwell-convert: <failure>".
    void report(const std::vector<std::string>& failures) const
    {
        for (const std::string& f : failures)
            err << kProgram << ": " << shown(f) << "\n";
    }

    // The exit status of a run a signal stopped, else 0.
    int interrupted() const { return stop.signalNumber() != 0 ? kExitSignalBase + stop.signalNumber() : 0; }

    // The exit status of a finished run: a signal's, else whether it failed.
    int status(const std::vector<std::string>& failures) const
    {
        if (const int signalStatus = interrupted())
            return signalStatus;
        return failures.empty() ? kExitConverted : kExitFailed;
    }
};

int runThumbnail(const Run& run)
{
    const ConvertOptions& options = run.options;
    try {
        writeThumbnail(options.inputs.front(), options.thumbnailSize, options.thumbnailOutput);
        return kExitConverted;
    } catch (const WriteError& e) {
        run.err << kProgram << ": "
                << run.shown(options.inputs.front() + ": " + cannotCreateText(options.thumbnailOutput, e)) << "\n";
        return kExitFailed;
    } catch (const std::exception& e) {
        run.err << kProgram << ": " << run.shown(options.inputs.front() + ": " + e.what()) << "\n";
        return kExitFailed;
    }
}

// The palette of --palette, or the default one; nothing (after telling why
// on err) when the settings file cannot be read.
std::optional<Palette> runPalette(const Run& run)
{
    if (!run.options.paletteFile)
        return defaultPalette();
    try {
        return readSettingsState(*run.options.paletteFile).palette;
    } catch (const PlatformError& e) {
        run.err << kProgram << ": " << run.shown("--palette " + *run.options.paletteFile + ": " + e.what()) << "\n";
        return std::nullopt;
    }
}

// Draws the contact sheet of entries into its output through a temporary
// file, streamed as it is drawn: the sheet of any number of entries takes
// the memory of one row of cells. Taken when something took the output's
// name while the sheet was drawn; Stopped, dropping the temporary file,
// when the run was stopped. Throws PlatformError naming the output when a
// write fails.
WriteOutcome writeSheet(const Run& run, const std::vector<std::string>& entries, const Palette& palette)
{
    const ConvertOptions& options = run.options;
    const std::string& output = options.sheetOutput;
    const auto writing = [&output](const auto& step) {
        try {
            step();
        } catch (const WriteError& e) {
            throw PlatformError(cannotCreateText(output, e));
        } catch (const PlatformError&) {
            throw PlatformError::cannotCreateFile(output);
        }
    };
    std::optional<FileReplacement> file;
    writing([&] {
        file.emplace(output, options.force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep);
    });
    const std::string folder(folderPart(output));
    writeSheetPng(
        static_cast<int>(entries.size()), options.sheetColumns, options.sheetScale,
        entryCells(entries, palette, options.display, options.sheetScale),
        [&](std::span<const std::uint8_t> bytes) { writing([&] { file->write(bytes); }); },
        folder.empty() ? "." : folder);
    if (run.stop.stopped())
        return WriteOutcome::Stopped;
    bool written = false;
    writing([&] { written = file->commit(); });
    return written ? WriteOutcome::Written : WriteOutcome::Taken;
}

// --sheet. Entries that cannot be read show their placeholder; only inputs
// that list nothing and the picture itself count as failures. An existing
// picture is left as it is, as converted files are.
int runSheet(const Run& run, const Palette& palette)
{
    std::vector<std::string> failures;
    const std::vector<std::string> entries = sheetEntries(run.options, failures);
    const std::string& output = run.options.sheetOutput;
    const auto keep = [&] {
        run.err << kProgram << ": " << run.shown(output) << ": exists, not replaced (--force replaces it)\n";
    };
    bool written = false;
    if (!run.options.force && exists(output)) {
        keep();
    } else if (entries.empty()) {
        failures.push_back(output + ": no entries to show");
    } else {
        try {
            const WriteOutcome outcome = writeSheet(run, entries, palette);
            written = outcome == WriteOutcome::Written;
            if (outcome == WriteOutcome::Taken)
                keep();  // made while the sheet was drawn
        } catch (const std::exception& e) {
            failures.push_back(output + ": " + e.what());
        }
    }
    run.report(failures);
    if (written)
        run.out << "wrote " << run.shown(output) << ": " << entries.size() << " entries\n";
    return run.status(failures);
}

// --list: a line for each item, until the run is stopped.
int runList(const Run& run, const std::vector<ConvertItem>& items, std::vector<std::string>& failures)
{
    for (const ConvertItem& item : items) {
        if (run.stop.stopped())
            break;
        try {
            run.out << run.streams.shown(listLine(item.entry)) << "\n";
        } catch (const std::exception& e) {
            failures.push_back(entryFileName(item.entry) + ": " + e.what());
        }
    }
    run.report(failures);
    return run.status(failures);
}

// Converts the items in parallel (-j, else one job per core), drawing the
// progress bar on a terminal; what became of each, in the items' order.
std::vector<ItemResult> convertAll(const Run& run, bool errIsTerminal, const std::vector<ConvertItem>& items,
                                   const Palette& palette, OutputFolders& folders)
{
    StopRequest& stop = run.stop;
    std::vector<ItemResult> results(items.size());
    Progress progress(run.err, items.size(), errIsTerminal && items.size() > 1);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // Every job stops taking outputs once the run is asked to stop.
        for (std::size_t i; !stop.stopped() && (i = next.fetch_add(1)) < items.size();) {
            // The bytes the jobs unpack at once are bounded together, so that
            // big members do not take memory once per job.
            const UnpackBudget::Job job(sharedUnpackBudget());
            results[i] = convertOne(items[i], run.options, palette, folders, stop);
            progress.advance();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t jobs = std::min<std::size_t>(run.options.jobs != 0 ? run.options.jobs : cores, items.size());
    if (jobs <= 1) {
        work();
    } else {
        std::vector<std::jthread> workers;
        for (std::size_t k = 0; k < jobs; ++k)
            workers.emplace_back(work);
    }
    progress.finish();
    return results;
}

// Tells what became of the outputs: the skipped, the failures (a failure
// that stopped the run is the last: the outputs after it were not
// attempted), the folders not synced, a stop and the summary line. The exit
// status.
int reportConversions(const Run& run, const std::vector<ItemResult>& results, std::vector<std::string>& failures,
                      const std::vector<std::string>& unsynced)
{
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::size_t notDone = 0;
    for (const ItemResult& r : results) {
        if (r.outcome == Outcome::Converted)
            ++converted;
        else if (r.outcome == Outcome::Skipped)
            ++skipped;
        else if (r.outcome == Outcome::NotDone)
            ++notDone;
        else
            failures.push_back(r.message);
        if (r.outcome == Outcome::Skipped)
            run.err << kProgram << ": " << run.shown(r.message) << "\n";
    }
    run.report(failures);
    run.report(unsynced);
    const int status = run.interrupted();
    if (status != 0) {
        const int signal = run.stop.signalNumber();
        const char* name = ::sigabbrev_np(signal);
        run.err << kProgram << ": stopped by SIG" << (name != nullptr ? name : std::to_string(signal)) << "; "
                << notDone << " not converted (a new run converts them)\n";
    }
    run.out << "converted " << converted << ", skipped " << skipped << ", failed " << failures.size() << "\n";
    if (status != 0)
        return status;
    return failures.empty() && unsynced.empty() ? kExitConverted : kExitFailed;
}

}  // namespace

int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal,
               const std::atomic<int>* stopSignal)
{
    StopRequest stop(stopSignal);
    ParsedArguments parsed = parseConvertArguments(args);
    if (!parsed.error.empty()) {
        err << kProgram << ": " << printableText(parsed.error) << "\nTry '" << kProgram
            << " --help' for more information.\n";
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
    // Standard input and pipes are read once, into copies read in their place.
    StreamInputs streams;
    const Run run{options, streams, out, err, stop};
    try {
        streams.copy(parsed.options.inputs);
    } catch (const PlatformError& e) {
        err << kProgram << ": " << run.shown(e.what()) << "\n";
        return kExitFailed;
    }
    if (options.thumbnail)
        return runThumbnail(run);
    const std::optional<Palette> palette = runPalette(run);
    if (!palette)
        return kExitUsage;
    if (options.sheet)
        return runSheet(run, *palette);

    std::vector<std::string> failures;
    const std::vector<ConvertItem> items = convertItems(options, failures, &streams);
    if (options.list)
        return runList(run, items, failures);
    OutputFolders folders;
    const std::vector<ItemResult> results = convertAll(run, errIsTerminal, items, *palette, folders);
    // What was written reaches the disk before the run reports it, also when
    // it was stopped.
    const std::vector<std::string> unsynced = folders.sync();
    return reportConversions(run, results, failures, unsynced);
}

}  // namespace pxw
