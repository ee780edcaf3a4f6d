// Loading a screen the ways a user loads one, from a file of any length and
// bytes: a screen or Hobeta file by its own name, by a name in another letter
// case (as listed names are normalised) with and without the folder scan's
// name index, and as a disk entry at any offset and size, or with digit
// texts of any length. Each load is checked against the file itself: the
// bytes read are the file's, from the entry's offset on and never more than
// 6912 (6929 for a Hobeta name), decoded as a standard screen whose missing
// bytes are blank; the Hobeta header is dropped exactly when the name says
// Hobeta and the first 9 bytes read lie in 31..128. A plain file named as a
// screen (or without an extension) of a size a picture row is recognised by
// (7680, 12288) is that row's picture of the whole file.
#include "FuzzFolder.h"
#include "FuzzInput.h"

#include "core/formats/Formats.h"
#include "core/formats/Hobeta.h"
#include "core/formats/StandardScreen.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/entry/EntryText.h"
#include "core/sources/Scans.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace pxw;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kBases[] = {"screen", "Game.Of.Life", "a", "PIC1"};
constexpr const char* kExtensions[] = {".scr", ".SCR", ".s", ".$c", ".$C", ".$c!", ".$C!", "", ".trd", ".Scl"};

enum class Kind { ExactName, OtherCase, ListedWithIndex, DiskEntry, DiskEntryDigits, Count };

FuzzFolder& folder()
{
    static FuzzFolder f("load");
    return f;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// name with the case of its i-th letter flipped where bit i of mask is set.
std::string flipCase(std::string name, std::uint32_t mask)
{
    int letter = 0;
    for (char& c : name) {
        if (isLetter(c) && letter < 32 && ((mask >> letter++) & 1))
            c = static_cast<char>(c ^ 0x20);
    }
    return name;
}

using Loaded = Picture;

constexpr std::size_t kHobetaFileBytes = kHobetaHeaderBytes + kScreenBytes;

// What a plain load of file gives: its first 6912 bytes (6929 for a Hobeta
// name, without the header when the first 9 of them look like one, and with
// colour when at least 6912 were read, header included; a header whose
// length says more than 6912 gives the picture of that many bytes); for a
// screen's name or none, the picture of the row recognised by the file's
// size, if any.
Loaded plainLoad(const Bytes& file, bool hobetaName, bool sizeDecides)
{
    for (const PictureFormat* f : pictureFormats()) {
        if (sizeDecides && f->recognisedBySize && f->exactBytes == file.size())
            return f->decode(file);
    }
    const std::size_t got = std::min(file.size(), hobetaName ? kHobetaFileBytes : kScreenBytes);
    const bool header = hobetaName && got >= kHobetaTestedBytes &&
                        std::all_of(file.begin(), file.begin() + kHobetaTestedBytes,
                                    [](std::uint8_t b) { return b >= 31 && b <= 128; });
    const std::size_t from = header ? std::min(got, kHobetaHeaderBytes) : 0;
    // A header whose length field says more than a screen: that many bytes
    // after it, read as a file of unknown extension.
    const std::size_t declared = header && file.size() > 12 ? file[11] | std::size_t{file[12]} << 8 : 0;
    if (declared > kScreenBytes) {
        const std::size_t body = std::min({file.size(), kHobetaHeaderBytes + kLargestPictureBytes}) - from;
        Loaded out = decodeUnnamedPicture(std::span(file).subspan(from, std::min(body, declared)));
        out.sourceBytes += kHobetaHeaderBytes;
        return out;
    }
    Loaded out = decodeStandardScreen(std::span(file).subspan(from, got - from));
    out.hasColour = got >= kScreenBytes;
    out.sourceBytes = got;  // the header included
    return out;
}

// What a disk entry's load of file gives: the picture the bytes from offset
// make as a file of unknown extension (at most the largest picture's bytes),
// none from at or past the end.
Loaded sliceLoad(const Bytes& file, std::uint64_t offset, std::uint64_t size)
{
    std::size_t got = 0;
    if (offset < file.size())
        got = static_cast<std::size_t>(std::min<std::uint64_t>({size, kLargestPictureBytes, file.size() - offset}));
    const auto from = static_cast<std::size_t>(std::min<std::uint64_t>(offset, file.size()));
    return decodeUnnamedPicture(std::span(file).subspan(from, got));
}

Loaded load(const std::string& entry, const FolderNames* names = nullptr) { return readEntryPicture(entry, names); }

bool isHobetaName(std::string_view path)
{
    const std::string_view ext = extensionOf(path);
    return equalIgnoringCase(ext, ".$c") || equalIgnoringCase(ext, ".$c!");
}

// A screen's extension, or one that says nothing (none, or one no format
// knows, such as "Game.Of.Life"): the file's size picks among the rows
// recognised by size.
bool isScreenOrBareName(std::string_view path)
{
    const std::string_view ext = extensionOf(path);
    return !hasKnownExtension(path) || equalIgnoringCase(ext, ".scr") || equalIgnoringCase(ext, ".s");
}

std::string digitText(FuzzInput& in)
{
    std::string digits(static_cast<std::size_t>(in.inRange(1, 24)), '0');
    for (char& c : digits)
        c = static_cast<char>('0' + in.inRange(0, 9));
    return digits;
}

// The value of a digit text as loading takes it, or nothing when it does
// not fit a signed 32-bit integer.
std::optional<std::uint64_t> int32Value(const std::string& digits)
{
    std::int32_t value = 0;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (err != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// A file on disk and what loading it plainly gives.
struct File {
    std::string name;
    Loaded plain;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const auto kind = static_cast<Kind>(in.inRange(0, static_cast<int>(Kind::Count) - 1));
    const std::string base = kBases[in.inRange(0, std::size(kBases) - 1)];
    const std::string diskName = base + kExtensions[in.inRange(0, std::size(kExtensions) - 1)];
    const auto mask = static_cast<std::uint32_t>(in.bytes(2));
    const bool withTwin = in.flag();
    const auto length = static_cast<std::size_t>(in.inRange(0, 2 * kHobetaFileBytes + 64));
    const auto offset = static_cast<std::uint64_t>(in.inRange(0, static_cast<std::int64_t>(length) + 16));
    const auto sliceSize = static_cast<std::uint64_t>(in.inRange(0, 2 * kScreenBytes));
    std::string storedName = in.text(8);
    storedName.resize(8, ' ');
    const std::string offsetDigits = digitText(in);
    const std::string sizeDigits = digitText(in);
    // The rest is the file's bytes, repeated to its length.
    const auto pattern = in.rest();
    Bytes bytes(length);
    for (std::size_t i = 0; i < length && !pattern.empty(); ++i)
        bytes[i] = pattern[i % pattern.size()];

    FuzzFolder& files = folder();
    files.clear();
    const std::string dir = files.path();
    const std::string path = files.write(diskName, bytes);
    const bool hobeta = isHobetaName(diskName);
    const bool sizeDecides = isScreenOrBareName(diskName);
    std::vector<File> onDisk = {{diskName, plainLoad(bytes, hobeta, sizeDecides)}};
    // A case twin: the same name in other letters' case, other bytes.
    const std::string twinName = flipCase(diskName, ~mask);
    if (withTwin && twinName != diskName) {
        Bytes other(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length * 2 / 3));
        for (std::uint8_t& b : other)
            b ^= 0x5A;
        files.write(twinName, other);
        onDisk.push_back({twinName, plainLoad(other, hobeta, sizeDecides)});
    }
    // The file spelled exactly as name, else nothing.
    const auto spelledAs = [&](std::string_view name) -> const File* {
        for (const File& f : onDisk) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    };
    // Any file of the same name ignoring case may be found by reading the
    // folder, in whatever order it lists them.
    const auto isAnyOf = [&](const Loaded& got) {
        return std::any_of(onDisk.begin(), onDisk.end(), [&](const File& f) { return f.plain == got; });
    };

    switch (kind) {
    case Kind::ExactName:
        if (load(path) != onDisk.front().plain)
            std::abort();
        break;
    case Kind::OtherCase: {
        const std::string asked = flipCase(diskName, mask);
        const Loaded got = load(dir + asked);
        const File* exact = spelledAs(asked);
        if (exact ? got != exact->plain : !isAnyOf(got))
            std::abort();
        break;
    }
    case Kind::ListedWithIndex: {
        // Opening the file lists its folder's screen files under normalised
        // names; a file of another kind is listed as it was opened.
        EntryList list;
        Selection selection;
        FolderNames names;
        scanFolder(list, path, selection, &names);
        const bool screenName = isScreenFileName(diskName);
        if (!names.indexes(dir) || list.count() != 1 || names.count() != (screenName ? onDisk.size() : 0) ||
            list.get(0) != (screenName ? dir + normalisedName(diskName) : path))
            std::abort();
        // The exact spelling first, else the index's first spelling in byte
        // order.
        const File* expected = spelledAs(fileNamePart(list.get(0)));
        if (!expected)
            expected = spelledAs(std::min(onDisk.front().name, onDisk.back().name));
        if (load(list.get(0), &names) != expected->plain)
            std::abort();
        // A name the index does not hold falls back to reading the folder.
        if (!screenName && !isAnyOf(load(dir + flipCase(diskName, mask), &names)))
            std::abort();
        break;
    }
    case Kind::DiskEntry:
        if (load(entryText(diskEntry(path, storedName, offset, sliceSize))) != sliceLoad(bytes, offset, sliceSize))
            std::abort();
        break;
    case Kind::DiskEntryDigits: {
        const std::string entry = path + "/" + storedName + " > " + offsetDigits + "," + sizeDigits;
        const auto parsed = parseEntry(entry);
        if (!parsed || !isDiskEntry(*parsed) || parsed->path != path || parsed->steps[0].label != storedName)
            std::abort();
        const auto at = int32Value(offsetDigits);
        const auto count = int32Value(sizeDigits);
        try {
            const Loaded got = load(entry);
            if (!at || !count || got != sliceLoad(bytes, *at, *count))
                std::abort();
        } catch (const PlatformError& e) {
            // Digits beyond a 32-bit integer fail as the integer conversion
            // does, the offset's first.
            const std::string& bad = !at ? offsetDigits : sizeDigits;
            if ((at && count) || std::string_view(e.what()) != PlatformError::invalidInteger(bad).what())
                std::abort();
        }
        break;
    }
    case Kind::Count: break;
    }
    return 0;
}
