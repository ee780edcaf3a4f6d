#include "core/sources/Entry.h"

#include "core/formats/Formats.h"
#include "core/formats/StandardScreen.h"
#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Contents.h"
#include "core/sources/EntryList.h"
#include "core/sources/FolderNames.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <memory>
#include <vector>

namespace pxw {
namespace {

constexpr std::string_view kSeparator = " > ";
constexpr std::string_view kUnknownName = "Unknown";
constexpr std::size_t kStoredNameBytes = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Start of the run of decimal digits that ends at end (end itself when none).
std::size_t digitsStart(std::string_view s, std::size_t end)
{
    std::size_t i = end;
    while (i > 0 && isDigit(s[i - 1]))
        --i;
    return i;
}

// The entry split at a stored name of nameBytes characters ending at
// nameEnd, when "/" precedes that name and a non-empty container path that "/".
std::optional<ContainerEntry> splitAtName(std::string_view entry, std::size_t nameEnd, std::size_t nameBytes)
{
    if (nameEnd < nameBytes + 2)
        return std::nullopt;
    const std::size_t slash = nameEnd - nameBytes - 1;
    if (entry[slash] != '/')
        return std::nullopt;
    return ContainerEntry{std::string(entry.substr(0, slash)), std::string(entry.substr(slash + 1, nameBytes)), {}, {}};
}

// The decimal digits text as a signed 32-bit value; digits that do not fit
// fail as the platform's integer conversion does.
std::int32_t toInt32(const std::string& digits)
{
    std::int32_t value = 0;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (err != std::errc() || end != digits.data() + digits.size())
        throw PlatformError::invalidInteger(digits);
    return value;
}

Picture readContainerSlice(const ContainerEntry& c)
{
    const std::int32_t offset = toInt32(c.offset);
    const std::int32_t size = toInt32(c.size);
    const auto maxBytes = std::min(static_cast<std::size_t>(size), kScreenBytes);
    return decodeStandardScreen(readFileSlice(c.container, static_cast<std::uint64_t>(offset), maxBytes));
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The path of the first file in path's folder whose name equals path's
// file-name part ignoring ASCII letter case; listed names are normalised and
// may differ in case from the names on disk.
std::optional<std::string> findIgnoringCase(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return std::nullopt;
    const std::string_view name = fileNamePart(path);
    while (const dirent* e = ::readdir(dir.get())) {
        if (equalIgnoringCase(e->d_name, name))
            return folder + e->d_name;
    }
    return std::nullopt;
}

bool isFileNotFound(const PlatformError& e)
{
    return std::string_view(e.what()) == PlatformError::fileNotFound().what();
}

// Reads the start of the file at path, or nothing when it is missing.
std::optional<std::vector<std::uint8_t>> readIfPresent(const std::string& path, std::size_t maxBytes)
{
    try {
        return readFilePrefix(path, maxBytes);
    } catch (const PlatformError& e) {
        if (!isFileNotFound(e))
            throw;
    }
    return std::nullopt;
}

// Reads the start of the first file that names spells path's file name
// ignoring case; nothing when names does not index path's folder or none
// of its spellings is still there.
std::optional<std::vector<std::uint8_t>> readIndexedSpelling(const std::string& path, std::size_t maxBytes,
                                                             const FolderNames* names)
{
    const std::string_view name = fileNamePart(path);
    const std::string_view folder = std::string_view(path).substr(0, path.size() - name.size());
    if (names == nullptr || !names->indexes(folder))
        return std::nullopt;
    for (const std::string_view spelling : names->spellingsOf(name)) {
        if (spelling == name)
            continue;  // already tried
        std::string other(folder);
        other.append(spelling);
        if (auto bytes = readIfPresent(other, maxBytes))
            return bytes;
    }
    return std::nullopt;
}

// Reads the start of a plain file, retrying under the on-disk spelling of
// its name when the exact name is missing.
std::vector<std::uint8_t> readPlainPrefix(const std::string& path, std::size_t maxBytes, const FolderNames* names)
{
    if (auto bytes = readIfPresent(path, maxBytes))
        return *std::move(bytes);
    if (auto bytes = readIndexedSpelling(path, maxBytes, names))
        return *std::move(bytes);
    const std::optional<std::string> other = findIgnoringCase(path);
    if (!other)
        throw PlatformError::fileNotFound();
    return readFilePrefix(*other, maxBytes);
}

Picture readPlainFile(const std::string& path, const FolderNames* names)
{
    const std::string_view name = fileNamePart(path);
    return decodePicture(name, readPlainPrefix(path, pictureReadBytes(name), names));
}

}  // namespace

std::optional<ContainerEntry> parseContainerEntry(std::string_view entry)
{
    const std::size_t sizeStart = digitsStart(entry, entry.size());
    if (sizeStart == entry.size() || sizeStart == 0 || entry[sizeStart - 1] != ',')
        return std::nullopt;
    const std::size_t offsetEnd = sizeStart - 1;
    const std::size_t offsetStart = digitsStart(entry, offsetEnd);
    if (offsetStart == offsetEnd || offsetStart < kSeparator.size() ||
        entry.substr(offsetStart - kSeparator.size(), kSeparator.size()) != kSeparator)
        return std::nullopt;
    const std::size_t nameEnd = offsetStart - kSeparator.size();
    auto parsed = splitAtName(entry, nameEnd, kStoredNameBytes);
    if (!parsed && nameEnd >= kUnknownName.size() &&
        entry.substr(nameEnd - kUnknownName.size(), kUnknownName.size()) == kUnknownName)
        parsed = splitAtName(entry, nameEnd, kUnknownName.size());
    if (!parsed)
        return std::nullopt;
    parsed->offset = std::string(entry.substr(offsetStart, offsetEnd - offsetStart));
    parsed->size = std::string(entry.substr(sizeStart));
    return parsed;
}

std::string containerEntry(std::string_view container, std::string_view name, std::uint64_t offset,
                           std::uint64_t size)
{
    std::string out;
    out.reserve(container.size() + name.size() + 30);
    out.append(container).append("/").append(name).append(kSeparator);
    out.append(std::to_string(offset)).append(",").append(std::to_string(size));
    return out;
}

std::string_view fileNamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extensionOf(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

Picture readEntryPicture(std::string_view entry, const FolderNames* names)
{
    if (const auto inner = parseInnerEntry(entry))
        return readInnerPicture(*inner);
    if (const auto c = parseContainerEntry(entry))
        return readContainerSlice(*c);
    return readPlainFile(std::string(entry), names);
}

}  // namespace pxw
