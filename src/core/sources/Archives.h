// ZIP archives and gzip / bzip2 files: the members of a ZIP in their stored
// order, one member's bytes, and a compressed file's content, each bounded
// by kUnpackedByteLimit so that a member that claims or expands to gigabytes
// is refused instead of unpacked into memory.
//
// ZIP (read through libzip): local file headers start "PK\3\4"; the central
// directory at the end lists every member with its name, its compressed and
// uncompressed sizes. A member is refused when its declared size is above
// the limit; its data is read into a buffer of the declared size, and data
// that is shorter or longer than declared is refused as damaged.
// gzip: starts 1F 8B (RFC 1952); bzip2: starts "BZh" and a block size digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace pxw {

// The most bytes one ZIP member or one compressed file may unpack to.
inline constexpr std::size_t kUnpackedByteLimit = 64u << 20;

// The text of the error for content beyond kUnpackedByteLimit: names what
// was refused and the limit.
std::string unpackedLimitMessage(std::string_view what);

// True when bytes start like a ZIP archive (a local file header, or the end
// record of an empty archive).
bool looksLikeZip(std::span<const std::uint8_t> bytes);
// True when bytes start with the gzip signature.
bool looksLikeGzip(std::span<const std::uint8_t> bytes);
// True when bytes start with the bzip2 signature.
bool looksLikeBzip2(std::span<const std::uint8_t> bytes);

// The content of a gzip stream (several members are joined), at most
// kUnpackedByteLimit bytes. Throws PlatformError for a damaged stream or one
// that unpacks to more than the limit; what names the file in the messages.
std::vector<std::uint8_t> gunzipBytes(std::span<const std::uint8_t> bytes, std::string_view what);

// The content of a bzip2 stream, bounded and failing as gunzipBytes does.
std::vector<std::uint8_t> bunzip2Bytes(std::span<const std::uint8_t> bytes, std::string_view what);

// One member of a ZIP archive as its central directory lists it.
struct ArchiveMember {
    std::uint64_t index = 0;  // position in the central directory
    std::string name;         // as stored, folders included ("GAMES/MANIC.TAP")
    std::uint64_t size = 0;   // declared uncompressed size
};

// An open ZIP archive, read from a file (only the parts that are asked for
// are read) or from bytes held by the caller. Opening reads the central
// directory; the calls below may come from several threads at once (they
// take turns on the archive).
class ZipArchive {
public:
    // Opens the archive at path. Throws PlatformError with the file error
    // texts, or a message naming the path when it is not a ZIP archive.
    static ZipArchive openFile(const std::string& path);
    // Opens the archive held in bytes, which must outlive the archive.
    static ZipArchive openBytes(std::span<const std::uint8_t> bytes, std::string_view what);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // The members that are files (folders left out), in directory order.
    std::vector<ArchiveMember> members() const;

    // The stored name of the member at index, or nothing when there is none.
    std::optional<std::string> memberName(std::uint64_t index) const;

    // The bytes of the member at index. Throws "File not found" when there
    // is no such member, the limit message when it declares more than the
    // limit, "Cannot unpack NAME/MEMBER: damaged ZIP data" when its data
    // unpacks to another size than it declares, a message naming the
    // member when its data cannot be read. The bytes are charged to the
    // thread's UnpackBudget job.
    std::vector<std::uint8_t> readMember(std::uint64_t index) const;

private:
    ZipArchive(zip* archive, std::string what);

    zip* archive_ = nullptr;
    std::string what_;                  // the archive's name in messages
    std::unique_ptr<std::mutex> lock_;  // libzip reads one archive from one thread at a time
};

}  // namespace pxw
