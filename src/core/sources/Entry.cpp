#include "core/sources/Entry.h"

#include "core/formats/Formats.h"
#include "core/formats/TrdImage.h"
#include "core/platform/FileRead.h"
#include "core/platform/FolderRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Contents.h"
#include "core/sources/EntryList.h"
#include "core/sources/FolderNames.h"

#include <algorithm>
#include <dirent.h>
#include <vector>

namespace pxw {
namespace {

Picture readDiskSlice(const InnerEntry& disk)
{
    if (!disk.outOfRange.empty())
        throw PlatformError::invalidInteger(disk.outOfRange);
    const InnerStep& file = disk.steps.front();
    const auto maxBytes = static_cast<std::size_t>(std::min<std::uint64_t>(file.size, kLargestPictureBytes));
    return decodeUnnamedPicture(readFileSlice(disk.path, file.number, maxBytes));
}

// The path of the first file in path's folder whose name equals path's
// file-name part ignoring ASCII letter case; listed names are normalised and
// may differ in case from the names on disk.
std::optional<std::string> findIgnoringCase(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const FolderHandle dir = openFolder(folder);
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
// ignoring case (setting readPath to it); nothing when names does not index
// path's folder or none of its spellings is still there.
std::optional<std::vector<std::uint8_t>> readIndexedSpelling(const std::string& path, std::size_t maxBytes,
                                                             const FolderNames* names, std::string& readPath)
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
        if (auto bytes = readIfPresent(other, maxBytes)) {
            readPath = std::move(other);
            return bytes;
        }
    }
    return std::nullopt;
}

// Reads the start of a plain file, retrying under the on-disk spelling of
// its name when the exact name is missing; readPath is set to the path read.
std::vector<std::uint8_t> readPlainPrefix(const std::string& path, std::size_t maxBytes, const FolderNames* names,
                                          std::string& readPath)
{
    readPath = path;
    if (auto bytes = readIfPresent(path, maxBytes))
        return *std::move(bytes);
    if (auto bytes = readIndexedSpelling(path, maxBytes, names, readPath))
        return *std::move(bytes);
    const std::optional<std::string> other = findIgnoringCase(path);
    if (!other)
        throw PlatformError::fileNotFound();
    readPath = *other;
    return readFilePrefix(*other, maxBytes);
}

Picture readPlainFile(const std::string& path, const FolderNames* names)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t maxBytes = pictureReadBytes(name);
    std::string readPath;
    const std::vector<std::uint8_t> bytes = readPlainPrefix(path, maxBytes, names, readPath);
    std::uint64_t fileSize = bytes.size();
    if (fileSize == maxBytes) {
        // The file may go on: its whole size is what a refusal names.
        if (const std::optional<FileStamp> stamp = fileStamp(readPath))
            fileSize = std::max(fileSize, stamp->size);
    }
    // Named as the file on disk is, which a listed name may spell otherwise.
    return decodePicture(fileNamePart(readPath), bytes, fileSize);
}

}  // namespace

Picture readEntryPicture(std::string_view entry, const FolderNames* names)
{
    if (const auto inner = parseEntry(entry))
        return isDiskEntry(*inner) ? readDiskSlice(*inner) : readInnerPicture(*inner);
    return readPlainFile(std::string(entry), names);
}

}  // namespace pxw
