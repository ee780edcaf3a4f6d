// The files listed in a TR-DOS disk image's catalogue and in an SCL
// archive's header, as disk entries: those of a screen's size or less, and
// larger ones whose length a picture has.
//
// TR-DOS image: 256-byte sectors, 16 per logical track. Bytes 0..2047 hold
// 128 catalogue records of 16 bytes; byte 2048 starts the disk information
// sector (0 there ends a full catalogue). Record:
//   0  8 bytes  name, space padded (byte 0: 0 ends the catalogue, 1..31 a
//               deleted file, listed as "Unknown")
//   8  type, 9 start (2) not used; 11 length in bytes (2)
//   13 length in sectors   14 first sector   15 first logical track
// Offset of a file: (first sector + 16 * first track) * 256.
//
// SCL archive: 8-byte signature, N at byte 8, then N records of 14 bytes
// (name 8, type 1, start 2, length 2, length in sectors 1), then the files'
// data one after another, each length-in-sectors * 256 bytes. Data of file
// k starts at 9 + 14 * N + 256 * (sectors of files 0..k-1). Byte 0 of a name
// below 32 lists as "Unknown".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

inline constexpr std::size_t kTrdCatalogueBytes = 2064;  // 128 records + 16 bytes of sector 8
inline constexpr std::size_t kTrdRecordBytes = 16;
inline constexpr std::size_t kSclHeaderBytes = 2048;
inline constexpr std::size_t kSclRecordBytes = 14;
inline constexpr int kSclMaxRecords = 145;  // records wholly inside the first 2048 bytes
inline constexpr int kSectorBytes = 256;

// One catalogued file: its stored name (8 characters, or "Unknown") and
// where its bytes lie in the image or archive.
struct DiskFile {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool operator==(const DiskFile&) const = default;
};

// The files of at most largestFile bytes (their whole sectors counted) in a
// TR-DOS catalogue, in record order (duplicates kept). bytes is what was read from the image's start; only its
// first 2064 bytes are examined, and a shorter span ends the walk at its end.
// A larger file is listed too when listsLength holds for its length field
// and its sectors hold that many bytes; its size is then that length.
std::vector<DiskFile> trdCatalogue(std::span<const std::uint8_t> bytes, std::uint64_t largestFile,
                                   bool (*listsLength)(std::uint64_t) = nullptr);

// The files of at most largestFile bytes in an SCL header, in record order
// (duplicates kept), and larger ones as trdCatalogue lists them. Only the
// first 2048 bytes are examined: at most 145 records, while the data offsets
// still count all N files.
std::vector<DiskFile> sclCatalogue(std::span<const std::uint8_t> bytes, std::uint64_t largestFile,
                                   bool (*listsLength)(std::uint64_t) = nullptr);

// The entries of trdCatalogue's files as the file list names them: imagePath
// "/" name " > " offset "," size.
std::vector<std::string> trdCatalogueEntries(std::string_view imagePath, std::span<const std::uint8_t> bytes,
                                             std::uint64_t largestFile);

// As trdCatalogueEntries, for sclCatalogue's files.
std::vector<std::string> sclCatalogueEntries(std::string_view archivePath, std::span<const std::uint8_t> bytes,
                                             std::uint64_t largestFile);

}  // namespace pxw
