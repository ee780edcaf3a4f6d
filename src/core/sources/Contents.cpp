#include "core/sources/Contents.h"
#include "core/sources/ListingProgress.h"
#include "core/sources/ListingWarnings.h"

#include "core/formats/Formats.h"
#include "core/formats/Tape.h"
#include "core/formats/Zip.h"
#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Archives.h"
#include "core/sources/Entry.h"
#include "core/sources/TapeSnapshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace pxw {
namespace {

// Containers inside containers are followed this deep (a .tap.gz inside a
// ZIP is three), so that an archive of archives cannot recurse for ever.
constexpr int kNestingLimit = 3;

// The picture a picture item of a container holds (a tape block, a
// snapshot's screen, a disk file): read as a file of unknown extension is.
Picture decodeItemPicture(const OpenedItem& item) { return decodeUnnamedPicture(item.bytes); }

class Lister {
public:
    // Lists the file at path; what keeps listing from being whole (a ZIP
    // past the member limit) is a listing warning.
    explicit Lister(std::string path) { at_.path = std::move(path); }

    // Lists what bytes of the file fileName hold, a container of format or a
    // picture file (null); errors go to the caller.
    void listBytes(std::string_view fileName, const ContainerFormat* format, std::span<const std::uint8_t> bytes,
                   int depth)
    {
        if (format == nullptr) {
            add();
            return;
        }
        if (format->holdsFiles && depth >= kNestingLimit)
            return;
        if (format == &kZipFormat) {
            listZip(ZipArchive::openBytes(bytes, fileName), depth);
            return;
        }
        if (format == &kTapeFormat) {
            // Read once: the listing of the file itself is kept for showing
            // its screens (see topTape).
            auto tape = std::make_shared<const TapeListing>(tapeScreens(fileName, bytes));
            if (depth == 0)
                topTape_ = tape;
            listItems(*format, tapeItems(fileName, *tape), depth, [&](const InnerStep& step) {
                return OpenedItem{tapeScreenOf(fileName, *tape, static_cast<std::size_t>(step.number)), {}};
            });
            return;
        }
        listItems(*format, format->list(fileName, bytes), depth,
                  [&](const InnerStep& step) { return format->open(fileName, bytes, step); });
    }

    // Lists the members of an open archive, up to the member limit.
    void listZip(const ZipArchive& archive, int depth)
    {
        const ZipItems zip = zipItems(archive);
        if (zip.items.size() < zip.members)
            warnWhileListing(where() + ": " + zipMemberLimitMessage(zip.members, zip.items.size()));
        listItems(kZipFormat, zip.items, depth, [&](const InnerStep& step) { return openZipMember(archive, step); });
    }

    std::vector<std::string> take() { return std::move(out_); }

    // The screens of the file listed, when it is a tape itself.
    std::shared_ptr<const TapeListing> topTape() const { return topTape_; }

private:
    template <class Open>
    void listItems(const ContainerFormat& format, const std::vector<ContainerItem>& items, int depth, Open&& open)
    {
        for (const ContainerItem& item : items) {
            // A cancelled listing keeps what it has listed.
            if (listingCancelled())
                return;
            at_.steps.push_back(item.step);
            if (!item.isFile)
                add();
            else if (format.step == InnerStep::Kind::ZipMember)
                listMember(item, depth + 1, open);
            else
                listFile(open(item.step), depth + 1);
            at_.steps.pop_back();
        }
    }

    // A member of an archive: a picture by its extension is listed without
    // reading it (it is read when shown, like a picture file in a folder); a
    // member of unknown kind is listed only when its content shows a
    // picture, as other files in an archive are not pictures. A member that
    // its extension or its content makes a tape, snapshot, disk or archive
    // but that cannot be read (encrypted, damaged, too big) lists nothing and
    // is named with its reason as a listing warning; the others still list.
    template <class Open>
    void listMember(const ContainerItem& item, int depth, Open&& open)
    {
        if (pictureFormatByExtension(item.fileName) != nullptr && extensionDecides(item.fileName, item.fileSize)) {
            add();
            return;
        }
        bool known = containerFormatByExtension(item.fileName) != nullptr;
        try {
            const OpenedItem member = open(item.step);
            const ContainerFormat* format = containerFormatOf(member.fileName, member.bytes);
            known = known || format != nullptr;
            // A member of a picture extension that no content makes a
            // container is listed, to say when shown why it is no picture.
            if (format == nullptr && pictureFormatByExtension(member.fileName) == nullptr &&
                !isRecognisedPicture(member.bytes))
                return;
            listBytes(member.fileName, format, member.bytes, depth);
        } catch (const PlatformError& e) {
            if (known)
                warnWhileListing(e.what());
        }
    }

    void listFile(const OpenedItem& file, int depth)
    {
        listBytes(file.fileName, containerFormatOf(file.fileName, file.bytes), file.bytes, depth);
    }

    void add()
    {
        if (at_.steps.empty())
            return;
        out_.push_back(entryText(at_));
        countListed();
    }

    // The file being listed in messages: its path and the labels of the
    // steps into it.
    std::string where() const
    {
        std::string out = at_.path;
        for (const InnerStep& step : at_.steps)
            out.append("/").append(step.label);
        return out;
    }

    InnerEntry at_;
    std::vector<std::string> out_;
    std::shared_ptr<const TapeListing> topTape_;
};

// What the steps into a container reached: the bytes of the file they name
// (a tape, a snapshot, a disk image, a ZIP member) and that file's name.
struct Unpacked {
    std::vector<std::uint8_t> bytes;
    std::string name;
};

// Takes step from the bytes of the file named name (or, for a ZIP step, from
// the archive opened from disk).
OpenedItem openStep(const InnerStep& step, std::string_view name, std::span<const std::uint8_t> bytes,
                    const ZipArchive* openArchive)
{
    if (openArchive != nullptr && step.kind == InnerStep::Kind::ZipMember)
        return openZipMember(*openArchive, step);
    return containerFormatOfStep(step.kind).open(name, bytes, step);
}

// Follows inner's steps [0, end), each into a file (a ZIP member, a gzip or
// bzip2 content), from the bytes of the file named name (or, for a first ZIP
// step, the archive opened from disk).
Unpacked unpackSteps(const InnerEntry& inner, std::size_t end, std::string name, std::span<const std::uint8_t> bytes,
                     const ZipArchive* openArchive)
{
    Unpacked out;
    out.name = std::move(name);
    std::span<const std::uint8_t> current = bytes;
    for (std::size_t index = 0; index < end; ++index) {
        const InnerStep& step = inner.steps[index];
        if (!containerFormatOfStep(step.kind).holdsFiles)
            throw PlatformError::fileNotFound();  // a picture step is only ever the last
        OpenedItem file = openStep(step, out.name, current, index == 0 ? openArchive : nullptr);
        out.bytes = std::move(file.bytes);
        out.name = std::move(file.fileName);
        current = out.bytes;
    }
    if (end == 0)
        out.bytes.assign(bytes.begin(), bytes.end());
    return out;
}

// Takes the last step of an entry from the bytes of the file named name.
Picture readLastStep(const InnerEntry& inner, std::string name, std::span<const std::uint8_t> bytes,
                     const ZipArchive* openArchive)
{
    const InnerStep& step = inner.steps.back();
    const OpenedItem item = openStep(step, name, bytes, openArchive);
    if (!containerFormatOfStep(step.kind).holdsFiles)
        return decodeItemPicture(item);
    // A file inside an archive or a compressed file is a picture file, which
    // must hold at least its picture's pixels: an empty or cut member is an
    // error, not a blank picture.
    Picture picture = decodePicture(item.fileName, item.bytes);
    if (picture.cutShort)
        throw PlatformError::readBeyondEndOfFile();
    return picture;
}

// Follows every step of inner from bytes, the content of the file named name.
Picture readSteps(const InnerEntry& inner, std::string name, std::span<const std::uint8_t> bytes,
                  const ZipArchive* openArchive)
{
    if (inner.steps.empty())
        return decodePicture(name, bytes);
    if (inner.steps.size() == 1)
        return readLastStep(inner, std::move(name), bytes, openArchive);
    const Unpacked held = unpackSteps(inner, inner.steps.size() - 1, std::move(name), bytes, openArchive);
    return readLastStep(inner, held.name, held.bytes, nullptr);
}

// A file held for reading its entries, and when it is a tape, its screens
// as they were listed, or as first read for showing one of them: a tape is
// read through the library once while it is held.
class HeldFile {
public:
    HeldFile(Unpacked file, std::shared_ptr<const TapeListing> tape) : file_(std::move(file)), tape_(std::move(tape)) {}

    const Unpacked& file() const { return file_; }

    // The screens of the tape held, read now when they were not listed.
    std::shared_ptr<const TapeListing> tape() const
    {
        const std::lock_guard lock(mutex_);
        if (!tape_)
            tape_ = std::make_shared<const TapeListing>(tapeScreens(file_.name, file_.bytes));
        return tape_;
    }

private:
    Unpacked file_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const TapeListing> tape_;
};

// Takes the last step of inner from a file held: a tape block's screen
// from the tape's screens, any other step from its bytes.
Picture readLastStepOfHeld(const InnerEntry& inner, const HeldFile& held)
{
    const InnerStep& step = inner.steps.back();
    if (step.kind == InnerStep::Kind::TapeBlock) {
        const std::shared_ptr<const TapeListing> tape = held.tape();
        return decodeItemPicture({tapeScreenOf(held.file().name, *tape, static_cast<std::size_t>(step.number)), {}});
    }
    return readLastStep(inner, held.file().name, held.file().bytes, nullptr);
}

// The last file that inner entries were read from, after the steps into it:
// stepping through one tape, or the screens of one ZIP member, reads and
// unpacks it once. Keyed by the path, the file's identity (device, inode),
// size, modification and change times and the steps taken, so a file
// replaced or changed on disk is read again. One file of
// at most kCachedByteLimit bytes is held. Entries are read from several
// threads by pixwell-convert, hence the lock.
class ContainerCache {
public:
    struct Key {
        std::string path;
        FileStamp stamp;
        std::string steps;
        bool operator==(const Key&) const = default;
    };

    std::shared_ptr<const HeldFile> find(const Key& key)
    {
        const std::lock_guard lock(mutex_);
        return held_ && key_ == key ? held_ : nullptr;
    }

    void keep(Key key, std::shared_ptr<const HeldFile> held)
    {
        if (held->file().bytes.size() > kCachedByteLimit)
            return;
        const std::lock_guard lock(mutex_);
        key_ = std::move(key);
        held_ = std::move(held);
    }

private:
    static constexpr std::size_t kCachedByteLimit = kTapeByteLimit;
    std::mutex mutex_;
    Key key_;
    std::shared_ptr<const HeldFile> held_;
};

ContainerCache& containerCache()
{
    static ContainerCache cache;
    return cache;
}

// The ZIP archive last opened from disk, held open with its central directory
// read, so that stepping from member to member (the viewer, the contact
// sheet, pixwell-convert's jobs) reads one member each instead of opening
// the archive again. Listing an archive opens it anew and leaves it here.
// Keyed by the path and the file's stamp taken before it was opened, so an
// archive changed or replaced on disk since is opened again.
class OpenZipCache {
public:
    // The archive at path: the one held when the file is unchanged, else
    // opened now (and held).
    std::shared_ptr<const ZipArchive> open(const std::string& path)
    {
        const std::optional<FileStamp> stamp = fileStamp(path);
        if (stamp) {
            const std::lock_guard lock(mutex_);
            if (held_ && path_ == path && stamp_ == *stamp)
                return held_;
        }
        return openAnew(path, stamp);
    }

    // The archive at path, opened now (and held).
    std::shared_ptr<const ZipArchive> openAnew(const std::string& path) { return openAnew(path, fileStamp(path)); }

private:
    std::shared_ptr<const ZipArchive> openAnew(const std::string& path, const std::optional<FileStamp>& stamp)
    {
        auto archive = std::make_shared<const ZipArchive>(ZipArchive::openFile(path));
        if (stamp) {
            const std::lock_guard lock(mutex_);
            path_ = path;
            stamp_ = *stamp;
            held_ = archive;
        }
        return archive;
    }

    std::mutex mutex_;
    std::string path_;
    FileStamp stamp_;
    std::shared_ptr<const ZipArchive> held_;
};

OpenZipCache& openZips()
{
    static OpenZipCache cache;
    return cache;
}

// The cache key of inner's file and of the steps before its last one;
// nothing when the file cannot be looked at (reading it reports why).
std::optional<ContainerCache::Key> cacheKey(const InnerEntry& inner)
{
    const std::optional<FileStamp> stamp = fileStamp(inner.path);
    if (!stamp)
        return std::nullopt;
    ContainerCache::Key key{inner.path, *stamp, {}};
    for (std::size_t i = 0; i + 1 < inner.steps.size(); ++i) {
        const InnerStep& step = inner.steps[i];
        key.steps += std::to_string(static_cast<int>(step.kind)) + ' ' + std::to_string(step.number) + ' ' +
                     std::to_string(step.size) + ' ' + step.label + '\n';
    }
    return key;
}

}  // namespace

std::size_t recognitionBytes() { return kTapeByteLimit; }

std::optional<FileStamp> fileStamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     st.st_mtim.tv_sec,
                     st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec,
                     st.st_ctim.tv_nsec};
}

RecognisedFile recogniseFile(const std::string& path)
{
    RecognisedFile out;
    const std::string_view name = fileNamePart(path);
    if (const ContainerFormat* byName = containerFormatByExtension(name)) {
        out.format = byName;
        return out;
    }
    if (const PictureFormat* byName = pictureFormatByExtension(name)) {
        // A picture extension decides, unless its rows take exact sizes and
        // the file has none of them: then its content may prove a container.
        if (byName->exactBytes == 0)
            return out;
        out.stamp = fileStamp(path);
        if (!out.stamp || extensionDecides(name, out.stamp->size))
            return out;
    } else {
        out.stamp = fileStamp(path);
    }
    try {
        // One byte more than is judged tells whether this is the whole file.
        out.bytes = readFilePrefix(path, recognitionBytes() + 1);
    } catch (const PlatformError&) {
        out.bytes.clear();
        return out;
    }
    out.wholeFile = out.bytes.size() <= recognitionBytes();
    if (!out.wholeFile)
        out.bytes.resize(recognitionBytes());
    out.format = containerFormatOf(name, out.bytes, out.stamp ? out.stamp->size : out.bytes.size());
    return out;
}

bool holdsInnerEntries(const ContainerFormat& format) { return format.step != InnerStep::Kind::DiskFile; }

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes = readFilePrefix(path, kUnpackedByteLimit + 1);
    if (bytes.size() > kUnpackedByteLimit)
        throw PlatformError("Cannot read " + std::string(fileNamePart(path)) + ": larger than the limit of " +
                            std::to_string(kUnpackedByteLimit >> 20) + " MB");
    return bytes;
}

std::vector<std::string> listInnerEntries(const std::string& path, const ContainerFormat& format)
{
    Lister lister(path);
    if (&format == &kZipFormat) {
        // Only the central directory and the members are read, not the whole file.
        lister.listZip(*openZips().openAnew(path), 0);
        return lister.take();
    }
    RecognisedFile file;
    file.format = &format;
    file.stamp = fileStamp(path);
    file.bytes = readWholeFile(path);
    file.wholeFile = true;
    return listRecognisedFile(path, std::move(file));
}

std::vector<std::string> listRecognisedFile(const std::string& path, RecognisedFile file)
{
    Lister lister(path);
    lister.listBytes(fileNamePart(path), file.format, file.bytes, 0);
    std::vector<std::string> texts = lister.take();
    // Kept only when the file is as it was before it was read: a file
    // written meanwhile is read again when an entry is shown.
    if (file.stamp && fileStamp(path) == file.stamp) {
        containerCache().keep({path, *file.stamp, {}},
                              std::make_shared<const HeldFile>(
                                  Unpacked{std::move(file.bytes), std::string(fileNamePart(path))}, lister.topTape()));
    }
    return texts;
}

std::vector<std::string> listInnerEntriesOfBytes(const std::string& path, const ContainerFormat& format,
                                                 std::span<const std::uint8_t> bytes)
{
    Lister lister(path);
    lister.listBytes(fileNamePart(path), &format, bytes, 0);
    return lister.take();
}

Picture readInnerPicture(const InnerEntry& inner)
{
    const std::string name(fileNamePart(inner.path));
    const bool zipFirst = !inner.steps.empty() && inner.steps.front().kind == InnerStep::Kind::ZipMember;
    if (inner.steps.empty())
        return decodePicture(name, readWholeFile(inner.path));
    if (zipFirst && inner.steps.size() == 1) {
        // Only the one member is read, from the archive held open.
        const std::shared_ptr<const ZipArchive> archive = openZips().open(inner.path);
        return readSteps(inner, name, {}, archive.get());
    }
    const std::optional<ContainerCache::Key> key = cacheKey(inner);
    if (key) {
        if (const std::shared_ptr<const HeldFile> held = containerCache().find(*key))
            return readLastStepOfHeld(inner, *held);
    }
    Unpacked unpacked;
    if (zipFirst) {
        const std::shared_ptr<const ZipArchive> archive = openZips().open(inner.path);
        unpacked = unpackSteps(inner, inner.steps.size() - 1, name, {}, archive.get());
    } else {
        std::vector<std::uint8_t> bytes = readWholeFile(inner.path);
        unpacked = inner.steps.size() == 1 ? Unpacked{std::move(bytes), name}
                                           : unpackSteps(inner, inner.steps.size() - 1, name, bytes, nullptr);
    }
    const auto held = std::make_shared<const HeldFile>(std::move(unpacked), nullptr);
    if (key)
        containerCache().keep(*key, held);
    return readLastStepOfHeld(inner, *held);
}

Picture readInnerPictureOfBytes(const InnerEntry& inner, std::span<const std::uint8_t> bytes)
{
    return readSteps(inner, std::string(fileNamePart(inner.path)), bytes, nullptr);
}

}  // namespace pxw
