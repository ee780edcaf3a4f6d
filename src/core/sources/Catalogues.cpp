#include "core/sources/Catalogues.h"

#include "core/entry/EntryText.h"

#include <algorithm>
#include <optional>

namespace pxw {
namespace {

constexpr std::size_t kNameBytes = 8;
constexpr std::size_t kLengthField = 11;  // the same in both kinds of record
constexpr std::size_t kTrdSectorsField = 13;
constexpr std::size_t kTrdSectorField = 14;
constexpr std::size_t kTrdTrackField = 15;
constexpr std::size_t kSclSectorsField = 13;
constexpr std::size_t kSclCountField = 8;
constexpr std::size_t kSclRecordsStart = 9;
constexpr int kSectorsPerTrack = 16;

// The name a record lists under: its 8 bytes as they stand, or "Unknown" for
// a deleted file, whose first byte was overwritten with a control code.
std::string_view recordName(const std::uint8_t* record)
{
    if (record[0] < 32)
        return "Unknown";
    return {reinterpret_cast<const char*>(record), kNameBytes};
}

std::vector<std::string> entriesOf(std::string_view path, const std::vector<DiskFile>& files)
{
    std::vector<std::string> out;
    out.reserve(files.size());
    for (const DiskFile& f : files)
        out.push_back(entryText(diskEntry(std::string(path), f.name, f.offset, f.size)));
    return out;
}

// The bytes of a record's file listed: its whole sectors when they are at
// most largestFile, else its length field when listsLength holds for it and
// its sectors hold that many bytes; nothing when the file is not listed.
std::optional<std::uint64_t> listedSize(const std::uint8_t* record, unsigned sectors, std::uint64_t largestFile,
                                        bool (*listsLength)(std::uint64_t))
{
    const std::uint64_t whole = std::uint64_t{sectors} * kSectorBytes;
    if (whole <= largestFile)
        return whole;
    const std::uint64_t length = record[kLengthField] | std::uint64_t{record[kLengthField + 1]} << 8;
    if (listsLength != nullptr && length <= whole && listsLength(length))
        return length;
    return std::nullopt;
}

}  // namespace

std::vector<DiskFile> trdCatalogue(std::span<const std::uint8_t> bytes, std::uint64_t largestFile,
                                   bool (*listsLength)(std::uint64_t))
{
    std::vector<DiskFile> out;
    // The record at 2048 is the disk information sector's start: a full
    // catalogue ends on its 0, anything else there is taken as a 129th record.
    const std::size_t limit = std::min(bytes.size(), kTrdCatalogueBytes);
    for (std::size_t at = 0; at + kTrdRecordBytes <= limit; at += kTrdRecordBytes) {
        const std::uint8_t* record = bytes.data() + at;
        if (record[0] == 0)
            break;
        const std::optional<std::uint64_t> size =
            listedSize(record, record[kTrdSectorsField], largestFile, listsLength);
        if (!size)
            continue;
        const std::uint64_t sector = record[kTrdSectorField] + kSectorsPerTrack * record[kTrdTrackField];
        out.push_back({std::string(recordName(record)), sector * kSectorBytes, *size});
    }
    return out;
}

std::vector<DiskFile> sclCatalogue(std::span<const std::uint8_t> bytes, std::uint64_t largestFile,
                                   bool (*listsLength)(std::uint64_t))
{
    std::vector<DiskFile> out;
    if (bytes.size() <= kSclCountField)
        return out;
    const std::size_t files = bytes[kSclCountField];
    const std::size_t records = std::min<std::size_t>(files, kSclMaxRecords);
    const std::size_t limit = std::min(bytes.size(), kSclHeaderBytes);
    // The data area follows all N records, even those past the examined header.
    const std::uint64_t dataStart = kSclRecordsStart + kSclRecordBytes * files;
    std::uint64_t sectorsBefore = 0;
    for (std::size_t k = 0; k < records; ++k) {
        const std::size_t at = kSclRecordsStart + kSclRecordBytes * k;
        if (at + kSclRecordBytes > limit)
            break;
        const std::uint8_t* record = bytes.data() + at;
        const unsigned sectors = record[kSclSectorsField];
        const std::uint64_t offset = dataStart + sectorsBefore * kSectorBytes;
        // Skipped files still occupy their sectors in the data area.
        sectorsBefore += sectors;
        const std::optional<std::uint64_t> size = listedSize(record, sectors, largestFile, listsLength);
        if (!size)
            continue;
        out.push_back({std::string(recordName(record)), offset, *size});
    }
    return out;
}

std::vector<std::string> trdCatalogueEntries(std::string_view imagePath, std::span<const std::uint8_t> bytes,
                                             std::uint64_t largestFile)
{
    return entriesOf(imagePath, trdCatalogue(bytes, largestFile));
}

std::vector<std::string> sclCatalogueEntries(std::string_view archivePath, std::span<const std::uint8_t> bytes,
                                             std::uint64_t largestFile)
{
    return entriesOf(archivePath, sclCatalogue(bytes, largestFile));
}

}  // namespace pxw
