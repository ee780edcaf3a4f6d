#include "core/sources/Contents.h"

#include "core/formats/StandardScreen.h"
#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Archives.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/TapeSnapshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace pxw {
namespace {

// Containers inside containers are followed this deep (a .tap.gz inside a
// ZIP is three), so that an archive of archives cannot recurse for ever.
constexpr int kNestingLimit = 3;
// A ZIP of more members than this is listed up to here: the list of a
// million entries would be of no use either.
constexpr std::size_t kMemberLimit = 65536;

// The name inside a compressed file: its name without ".gz" or ".bz2".
std::string innerFileName(std::string_view name)
{
    const std::string_view ext = extensionOf(name);
    return std::string(name.substr(0, name.size() - ext.size()));
}

// A disk file's name, offset and size from the entry text the catalogue
// walkers write (container "/" name " > " offset "," size).
std::optional<InnerStep> diskStep(const std::string& text)
{
    const auto c = parseContainerEntry(text);
    if (!c)
        return std::nullopt;
    InnerStep step;
    step.kind = InnerStep::Kind::DiskFile;
    step.number = std::stoull(c->offset);
    step.size = std::stoull(c->size);
    step.label = printableLabel(c->name);
    return step;
}

// The disk files the catalogue of a TR-DOS image or SCL archive lists.
std::vector<InnerStep> diskSteps(ContainerKind kind, std::span<const std::uint8_t> bytes)
{
    // The walkers name a container; a stand-in path is cut off again.
    const std::vector<std::string> texts =
        kind == ContainerKind::TrdImage ? trdCatalogueEntries("d", bytes) : sclCatalogueEntries("d", bytes);
    std::vector<InnerStep> out;
    for (const std::string& t : texts) {
        if (auto s = diskStep(t))
            out.push_back(std::move(*s));
    }
    return out;
}

class Lister {
public:
    explicit Lister(std::string path) { at_.path = std::move(path); }

    // Lists what bytes of the named file hold; errors go to the caller.
    void listBytes(std::string_view name, std::optional<ContainerKind> container, std::span<const std::uint8_t> bytes,
                   int depth)
    {
        if (!container) {
            add();  // a picture file
            return;
        }
        const ContainerKind kind = *container;
        switch (kind) {
        case ContainerKind::TrdImage:
        case ContainerKind::SclArchive:
            if (bytes.size() < (kind == ContainerKind::TrdImage ? kTrdCatalogueBytes : kSclHeaderBytes))
                throw PlatformError::readBeyondEndOfFile();
            for (InnerStep& s : diskSteps(kind, bytes))
                addWith(std::move(s));
            break;
        case ContainerKind::Tape: {
            const std::vector<TapeScreen> screens = tapeScreens(name, bytes);
            for (std::size_t i = 0; i < screens.size(); ++i) {
                addWith({InnerStep::Kind::TapeBlock, screens[i].block, 0,
                         orderedLabel(i + 1, screens.size(), screens[i].name)});
            }
            break;
        }
        case ContainerKind::Snapshot: {
            // Read now, so that a damaged snapshot is reported when opened.
            (void)readSnapshotScreen(name, bytes);
            addWith({InnerStep::Kind::Snapshot, 0, 0, std::string(kSnapshotLabel)});
            break;
        }
        case ContainerKind::ZipArchive: listZip(ZipArchive::openBytes(bytes, name), depth); break;
        case ContainerKind::Gzip:
        case ContainerKind::Bzip2: listUnpacked(name, kind, bytes, depth); break;
        }
    }

    void listZip(const ZipArchive& archive, int depth)
    {
        if (depth >= kNestingLimit)
            return;
        std::vector<ArchiveMember> members = archive.members();
        if (members.size() > kMemberLimit)
            members.resize(kMemberLimit);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const ArchiveMember& m = members[i];
            at_.steps.push_back({InnerStep::Kind::ZipMember, m.index, 0, orderedLabel(i + 1, members.size(), m.name)});
            try {
                listMember(archive, m, depth + 1);
            } catch (const PlatformError&) {
                // A damaged or unreadable member lists nothing; the others still do.
            }
            at_.steps.pop_back();
        }
    }

    std::vector<std::string> take() { return std::move(out_); }

private:
    void listMember(const ZipArchive& archive, const ArchiveMember& m, int depth)
    {
        const std::string_view name = fileNamePart(m.name);
        if (pictureFormatByExtension(name) != nullptr) {
            add();  // read when shown, like a screen file in a folder
            return;
        }
        const std::vector<std::uint8_t> bytes = archive.readMember(m.index);
        const std::optional<ContainerKind> kind = containerKindOf(name, bytes);
        // A member of unknown kind is a picture only when its content shows a
        // picture format or it has a screen's size; other files in an archive
        // are not pictures.
        if (!kind && !hasKnownExtension(name) && !isRecognisedPicture(bytes))
            return;
        listBytes(name, kind, bytes, depth);
    }

    void listUnpacked(std::string_view name, ContainerKind kind, std::span<const std::uint8_t> bytes, int depth)
    {
        if (depth >= kNestingLimit)
            return;
        const std::string inner = innerFileName(name);
        const std::vector<std::uint8_t> content =
            kind == ContainerKind::Gzip ? gunzipBytes(bytes, name) : bunzip2Bytes(bytes, name);
        at_.steps.push_back({kind == ContainerKind::Gzip ? InnerStep::Kind::Gunzip : InnerStep::Kind::Bunzip2, 0, 0,
                             printableLabel(inner)});
        listBytes(inner, containerKindOf(inner, content), content, depth + 1);
        at_.steps.pop_back();
    }

    void add()
    {
        if (!at_.steps.empty())
            out_.push_back(innerEntryText(at_));
    }

    void addWith(InnerStep step)
    {
        at_.steps.push_back(std::move(step));
        add();
        at_.steps.pop_back();
    }

    InnerEntry at_;
    std::vector<std::string> out_;
};

PlatformError notThisEntry() { return PlatformError::fileNotFound(); }

// What the steps into a container reached: the bytes of the file they name
// (a tape, a snapshot, a disk image, a ZIP member) and that file's name.
struct Unpacked {
    std::vector<std::uint8_t> bytes;
    std::string name;
};

// Follows inner's steps [0, end), each a ZIP member, gzip or bzip2 step,
// from the bytes of the file named name (or, for a first ZIP step, the
// archive opened from disk).
Unpacked unpackSteps(const InnerEntry& inner, std::size_t end, std::string name, std::span<const std::uint8_t> bytes,
                     const ZipArchive* openArchive)
{
    Unpacked out;
    for (std::size_t index = 0; index < end; ++index) {
        const InnerStep& step = inner.steps[index];
        switch (step.kind) {
        case InnerStep::Kind::ZipMember: {
            std::optional<ZipArchive> own;
            if (openArchive == nullptr)
                own.emplace(ZipArchive::openBytes(bytes, name));
            const ZipArchive& archive = openArchive != nullptr ? *openArchive : *own;
            openArchive = nullptr;
            const std::optional<std::string> stored = archive.memberName(step.number);
            if (!stored || printableLabel(*stored) != labelName(step.label))
                throw notThisEntry();
            std::vector<std::uint8_t> member = archive.readMember(step.number);
            out.bytes = std::move(member);
            name = std::string(fileNamePart(*stored));
            break;
        }
        case InnerStep::Kind::Gunzip:
        case InnerStep::Kind::Bunzip2: {
            std::vector<std::uint8_t> content =
                step.kind == InnerStep::Kind::Gunzip ? gunzipBytes(bytes, name) : bunzip2Bytes(bytes, name);
            out.bytes = std::move(content);
            name = step.label;
            break;
        }
        case InnerStep::Kind::TapeBlock:
        case InnerStep::Kind::Snapshot:
        case InnerStep::Kind::DiskFile: throw notThisEntry();  // only ever the last step
        }
        bytes = out.bytes;
    }
    if (out.bytes.empty() && !bytes.empty())
        out.bytes.assign(bytes.begin(), bytes.end());
    out.name = std::move(name);
    return out;
}

// Takes the last step of an entry from the bytes of the file named name.
Picture readLastStep(const InnerEntry& inner, std::string name, std::span<const std::uint8_t> bytes,
                     const ZipArchive* openArchive)
{
    const InnerStep& step = inner.steps.back();
    switch (step.kind) {
    case InnerStep::Kind::ZipMember:
    case InnerStep::Kind::Gunzip:
    case InnerStep::Kind::Bunzip2: {
        // A screen file inside an archive or a compressed file.
        InnerEntry one{inner.path, {step}};
        const Unpacked content = unpackSteps(one, 1, std::move(name), bytes, openArchive);
        return decodePicture(content.name, content.bytes);
    }
    case InnerStep::Kind::TapeBlock:
        return decodeStandardScreen(readTapeScreen(name, bytes, static_cast<std::size_t>(step.number)));
    case InnerStep::Kind::Snapshot: return decodeStandardScreen(readSnapshotScreen(name, bytes));
    case InnerStep::Kind::DiskFile: {
        // As for a disk entry: an offset past the end reads nothing.
        if (step.number >= bytes.size())
            return decodeStandardScreen({});
        const auto from = static_cast<std::size_t>(step.number);
        const std::size_t got = std::min({bytes.size() - from, kScreenBytes,
                                          static_cast<std::size_t>(std::min<std::uint64_t>(step.size, kScreenBytes))});
        return decodeStandardScreen(bytes.subspan(from, got));
    }
    }
    throw notThisEntry();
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
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;
        std::string steps;
        bool operator==(const Key&) const = default;
    };

    std::shared_ptr<const Unpacked> find(const Key& key)
    {
        const std::lock_guard lock(mutex_);
        return held_ && key_ == key ? held_ : nullptr;
    }

    void keep(Key key, std::shared_ptr<const Unpacked> held)
    {
        if (held->bytes.size() > kCachedByteLimit)
            return;
        const std::lock_guard lock(mutex_);
        key_ = std::move(key);
        held_ = std::move(held);
    }

private:
    static constexpr std::size_t kCachedByteLimit = kTapeByteLimit;
    std::mutex mutex_;
    Key key_;
    std::shared_ptr<const Unpacked> held_;
};

ContainerCache& containerCache()
{
    static ContainerCache cache;
    return cache;
}

// The cache key of inner's file and of the steps before its last one;
// nothing when the file cannot be looked at (reading it reports why).
std::optional<ContainerCache::Key> cacheKey(const InnerEntry& inner)
{
    struct stat st {};
    if (::stat(inner.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    ContainerCache::Key key;
    key.path = inner.path;
    key.device = static_cast<std::uint64_t>(st.st_dev);
    key.inode = static_cast<std::uint64_t>(st.st_ino);
    key.size = static_cast<std::uint64_t>(st.st_size);
    key.modifiedSeconds = st.st_mtim.tv_sec;
    key.modifiedNanoseconds = st.st_mtim.tv_nsec;
    key.changedSeconds = st.st_ctim.tv_sec;
    key.changedNanoseconds = st.st_ctim.tv_nsec;
    for (std::size_t i = 0; i + 1 < inner.steps.size(); ++i) {
        const InnerStep& step = inner.steps[i];
        key.steps += std::to_string(static_cast<int>(step.kind)) + ' ' + std::to_string(step.number) + ' ' +
                     std::to_string(step.size) + ' ' + step.label + '\n';
    }
    return key;
}

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes = readFilePrefix(path, kUnpackedByteLimit + 1);
    if (bytes.size() > kUnpackedByteLimit)
        throw PlatformError("Cannot read " + std::string(fileNamePart(path)) + ": larger than the limit of " +
                            std::to_string(kUnpackedByteLimit >> 20) + " MB");
    return bytes;
}

}  // namespace

std::size_t recognitionBytes() { return kTapeByteLimit; }

std::optional<ContainerKind> containerKindOf(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    if (const ContainerFormat* byName = containerFormatByExtension(fileName))
        return byName->kind;
    if (hasKnownExtension(fileName))
        return std::nullopt;  // a picture format's extension
    for (const ContainerFormat& f : containerFormats()) {
        if (f.recognises != nullptr && f.recognises(bytes))
            return f.kind;
    }
    // A picture format recognised by content (a Hobeta file) wins over the
    // tape and snapshot library's guess.
    if (isRecognisedPicture(bytes))
        return std::nullopt;
    switch (identifySpectrumImage(fileName, bytes)) {
    case SpectrumImageKind::Tape: return ContainerKind::Tape;
    case SpectrumImageKind::Snapshot: return ContainerKind::Snapshot;
    case SpectrumImageKind::None: break;
    }
    return std::nullopt;
}

bool holdsInnerEntries(ContainerKind kind)
{
    return kind == ContainerKind::Tape || kind == ContainerKind::Snapshot || kind == ContainerKind::ZipArchive ||
           kind == ContainerKind::Gzip || kind == ContainerKind::Bzip2;
}

std::vector<std::string> listInnerEntries(const std::string& path, ContainerKind kind)
{
    Lister lister(path);
    if (kind == ContainerKind::ZipArchive) {
        lister.listZip(ZipArchive::openFile(path), 0);
        return lister.take();
    }
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    lister.listBytes(fileNamePart(path), kind, bytes, 0);
    return lister.take();
}

std::vector<std::string> listInnerEntriesOfBytes(const std::string& path, ContainerKind kind,
                                                 std::span<const std::uint8_t> bytes)
{
    Lister lister(path);
    lister.listBytes(fileNamePart(path), kind, bytes, 0);
    return lister.take();
}

Picture readInnerPicture(const InnerEntry& inner)
{
    const std::string name(fileNamePart(inner.path));
    const bool zipFirst = !inner.steps.empty() && inner.steps.front().kind == InnerStep::Kind::ZipMember;
    if (inner.steps.empty())
        return decodePicture(name, readWholeFile(inner.path));
    if (zipFirst && inner.steps.size() == 1) {
        // Only the central directory and the one member are read.
        const ZipArchive archive = ZipArchive::openFile(inner.path);
        return readSteps(inner, name, {}, &archive);
    }
    const std::optional<ContainerCache::Key> key = cacheKey(inner);
    if (key) {
        if (const std::shared_ptr<const Unpacked> held = containerCache().find(*key))
            return readLastStep(inner, held->name, held->bytes, nullptr);
    }
    std::shared_ptr<const Unpacked> held;
    if (zipFirst) {
        const ZipArchive archive = ZipArchive::openFile(inner.path);
        held = std::make_shared<const Unpacked>(unpackSteps(inner, inner.steps.size() - 1, name, {}, &archive));
    } else {
        std::vector<std::uint8_t> bytes = readWholeFile(inner.path);
        held = inner.steps.size() == 1
                   ? std::make_shared<const Unpacked>(Unpacked{std::move(bytes), name})
                   : std::make_shared<const Unpacked>(unpackSteps(inner, inner.steps.size() - 1, name, bytes, nullptr));
    }
    if (key)
        containerCache().keep(*key, held);
    return readLastStep(inner, held->name, held->bytes, nullptr);
}

Picture readInnerPictureOfBytes(const InnerEntry& inner, std::span<const std::uint8_t> bytes)
{
    return readSteps(inner, std::string(fileNamePart(inner.path)), bytes, nullptr);
}

}  // namespace pxw
