#include "core/sources/Archives.h"

#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/UnpackBudget.h"

#include <bzlib.h>
#include <zip.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace pxw {
namespace {

constexpr std::size_t kChunkBytes = 64u << 10;
constexpr int kGzipWindowBits = 15 + 32;  // zlib's automatic gzip/zlib header detection

PlatformError damaged(std::string_view what, std::string_view kind)
{
    return PlatformError("Cannot unpack " + std::string(what) + ": damaged " + std::string(kind) + " data");
}

// The most a stream's buffer holds: the limit plus the chunk that passes it.
constexpr std::size_t kStreamBufferBytes = kUnpackedByteLimit + kChunkBytes;

// Makes room for a stream of unknown length: the whole bound is reserved
// (address space only until written) and charged to the job's unpack budget,
// so the buffer never moves while it fills.
void reserveStream(std::vector<std::uint8_t>& out)
{
    UnpackBudget::charge(kStreamBufferBytes);
    out.reserve(kStreamBufferBytes);
}

// Appends up to one chunk to out and returns where the new bytes start; the
// buffer grows a chunk at a time inside its reservation, so a stream never
// holds more than the limit plus one chunk and is never copied.
std::uint8_t* growByChunk(std::vector<std::uint8_t>& out, std::size_t& used)
{
    if (out.size() < used + kChunkBytes)
        out.resize(used + kChunkBytes);
    return out.data() + used;
}

// Cuts a stream's buffer to the used bytes and gives the rest of its charge
// back.
void finishStream(std::vector<std::uint8_t>& out, std::size_t used)
{
    out.resize(used);
    if (used < out.capacity() / 2)
        out.shrink_to_fit();
    UnpackBudget::refund(kStreamBufferBytes - used);
}

// What a libzip error code means for the user, in our words (libzip's own
// texts name its internals).
std::string zipProblem(int code)
{
    switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return "the member is encrypted";
    case ZIP_ER_COMPNOTSUPP: return "the member is packed with a method Pixwell cannot unpack";
    case ZIP_ER_CRC: return "damaged ZIP data (its checksum does not match)";
    case ZIP_ER_MEMORY: return "not enough memory";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return "the file cannot be read";
    case ZIP_ER_NOZIP: return "not a ZIP archive";
    default: return "damaged ZIP data";
    }
}

}  // namespace

std::string unpackedLimitMessage(std::string_view what)
{
    return "Cannot unpack " + std::string(what) + ": its content is larger than the limit of " +
           std::to_string(kUnpackedByteLimit >> 20) + " MB";
}

bool looksLikeZip(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t kLocal[] = {'P', 'K', 3, 4};
    static constexpr std::uint8_t kEmpty[] = {'P', 'K', 5, 6};
    return bytes.size() >= 4 &&
           (std::equal(kLocal, kLocal + 4, bytes.begin()) || std::equal(kEmpty, kEmpty + 4, bytes.begin()));
}

bool looksLikeGzip(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == 8;
}

bool looksLikeBzip2(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'B' && bytes[1] == 'Z' && bytes[2] == 'h' && bytes[3] >= '1' &&
           bytes[3] <= '9';
}

std::vector<std::uint8_t> gunzipBytes(std::span<const std::uint8_t> bytes, std::string_view what)
{
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK)
        throw damaged(what, "gzip");
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    std::vector<std::uint8_t> out;
    reserveStream(out);
    std::size_t used = 0;
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    for (;;) {
        z.next_out = growByChunk(out, used);
        z.avail_out = static_cast<uInt>(kChunkBytes);
        const int rc = inflate(&z, Z_NO_FLUSH);
        used += kChunkBytes - z.avail_out;
        if (used > kUnpackedByteLimit)
            throw PlatformError(unpackedLimitMessage(what));
        if (rc == Z_STREAM_END) {
            // Another gzip member may follow (as "cat a.gz b.gz" makes).
            if (z.avail_in == 0 || !looksLikeGzip({z.next_in, z.avail_in}))
                break;
            if (inflateReset(&z) != Z_OK)
                throw damaged(what, "gzip");
            continue;
        }
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            throw damaged(what, "gzip");  // cut short
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw damaged(what, "gzip");
    }
    finishStream(out, used);
    return out;
}

std::vector<std::uint8_t> bunzip2Bytes(std::span<const std::uint8_t> bytes, std::string_view what)
{
    bz_stream z{};
    if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK)
        throw damaged(what, "bzip2");
    struct End {
        bz_stream& z;
        ~End() { BZ2_bzDecompressEnd(&z); }
    } end{z};
    std::vector<std::uint8_t> out;
    reserveStream(out);
    std::size_t used = 0;
    z.next_in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data()));
    z.avail_in = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    for (;;) {
        z.next_out = reinterpret_cast<char*>(growByChunk(out, used));
        z.avail_out = static_cast<unsigned>(kChunkBytes);
        const int rc = BZ2_bzDecompress(&z);
        used += kChunkBytes - z.avail_out;
        if (used > kUnpackedByteLimit)
            throw PlatformError(unpackedLimitMessage(what));
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_OK || (z.avail_in == 0 && z.avail_out != 0))
            throw damaged(what, "bzip2");  // an error, or input ended inside the stream
    }
    finishStream(out, used);
    return out;
}

ZipArchive::ZipArchive(zip* archive, std::string what)
    : archive_(archive), what_(std::move(what)), lock_(std::make_unique<std::mutex>())
{
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)), what_(std::move(other.what_)), lock_(std::move(other.lock_))
{
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept
{
    if (this != &other) {
        if (archive_ != nullptr)
            zip_discard(archive_);
        archive_ = std::exchange(other.archive_, nullptr);
        what_ = std::move(other.what_);
        lock_ = std::move(other.lock_);
    }
    return *this;
}

ZipArchive::~ZipArchive()
{
    if (archive_ != nullptr)
        zip_discard(archive_);
}

namespace {

// Opens an archive on source, which it then owns (freed here on failure).
zip* openSource(zip_source_t* source, zip_error_t& error, std::string_view what)
{
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        std::string text = "Cannot read " + std::string(what) + ": " +
                           (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS ? std::string("not a ZIP archive") : zipProblem(code));
        zip_error_fini(&error);
        throw PlatformError(text);
    }
    return archive;
}

}  // namespace

ZipArchive ZipArchive::openFile(const std::string& path)
{
    // Opened through the file-read layer, once: its texts for a missing or
    // unreadable file, and libzip reads the descriptor it hands over.
    const int fd = openFileForReading(path);
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        throw PlatformError::fileAccessDenied();
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (source == nullptr) {
        std::fclose(file);
        zip_error_fini(&error);
        throw PlatformError::fileAccessDenied();
    }
    const std::string what(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    return ZipArchive(openSource(source, error, what), what);
}

ZipArchive ZipArchive::openBytes(std::span<const std::uint8_t> bytes, std::string_view what)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw PlatformError("Cannot read " + std::string(what) + ": not a ZIP archive");
    }
    return ZipArchive(openSource(source, error, what), std::string(what));
}

std::vector<ArchiveMember> ZipArchive::members() const
{
    const std::lock_guard lock(*lock_);
    std::vector<ArchiveMember> out;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    out.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 ||
            st.name == nullptr)
            continue;
        std::string name(st.name);
        if (name.empty() || name.back() == '/')
            continue;  // a folder
        out.push_back({static_cast<std::uint64_t>(i), std::move(name), (st.valid & ZIP_STAT_SIZE) ? st.size : 0});
    }
    return out;
}

namespace {

bool statMember(zip* archive, std::uint64_t index, zip_stat_t& st)
{
    zip_stat_init(&st);
    return index < static_cast<std::uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0)) &&
           zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_NAME) != 0 && st.name != nullptr;
}

}  // namespace

std::optional<std::string> ZipArchive::memberName(std::uint64_t index) const
{
    const std::lock_guard lock(*lock_);
    zip_stat_t st;
    if (!statMember(archive_, index, st))
        return std::nullopt;
    return std::string(st.name);
}

std::vector<std::uint8_t> ZipArchive::readMember(std::uint64_t index) const
{
    const std::lock_guard lock(*lock_);
    zip_stat_t st;
    if (!statMember(archive_, index, st))
        throw PlatformError::fileNotFound();
    const std::string what = what_ + "/" + st.name;
    if ((st.valid & ZIP_STAT_SIZE) == 0)
        throw damaged(what, "ZIP");
    if (st.size > kUnpackedByteLimit)
        throw PlatformError(unpackedLimitMessage(what));
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (file == nullptr)
        throw PlatformError("Cannot unpack " + what + ": " + zipProblem(zip_error_code_zip(zip_get_error(archive_))));
    struct Close {
        zip_file_t* f;
        ~Close() { zip_fclose(f); }
    } close{file};
    // The member is read straight into a buffer of the size its directory
    // entry declares (checked against the limit above); data that ends
    // before that size or goes on past it is damaged, so a lying entry can
    // neither make the buffer grow nor expand the member further.
    const auto size = static_cast<std::size_t>(st.size);
    UnpackBudget::charge(size);
    std::vector<std::uint8_t> out(size);
    std::size_t used = 0;
    while (used < size) {
        const zip_int64_t got = zip_fread(file, out.data() + used, size - used);
        if (got < 0)
            throw PlatformError("Cannot unpack " + what + ": " + zipProblem(zip_error_code_zip(zip_file_get_error(file))));
        if (got == 0)
            throw damaged(what, "ZIP");
        used += static_cast<std::size_t>(got);
    }
    std::uint8_t past = 0;
    const zip_int64_t more = zip_fread(file, &past, 1);
    if (more < 0)
        throw PlatformError("Cannot unpack " + what + ": " + zipProblem(zip_error_code_zip(zip_file_get_error(file))));
    if (more > 0)
        throw damaged(what, "ZIP");
    return out;
}

}  // namespace pxw
