/*
 * Supplies the ZIP, gzip and bzip2 entries of the container format table. Each one recognises a
 * file only by its bytes and ignores its name. A ZIP is opened afresh from the file's bytes, both
 * to list it and to open a member, and the member's stored name must still match the label the
 * listing gave it. A gzip or bzip2 file is listed as one item named after the file without its
 * extension, and opening it unpacks the whole content in memory.
 */
#include "core/formats/Archives.h"

#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 1> kZipExtensions{".zip"};
constexpr std::array<std::string_view, 1> kGzipExtensions{".gz"};
constexpr std::array<std::string_view, 1> kBzip2Extensions{".bz2"};

bool recognisesZip(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeZip(bytes); }
bool recognisesGzip(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeGzip(bytes); }
bool recognisesBzip2(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeBzip2(bytes); }

std::vector<ContainerItem> listZip(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return zipItems(ZipArchive::openBytes(bytes, fileName));
}

OpenedItem openZip(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    return openZipMember(ZipArchive::openBytes(bytes, fileName), step);
}

// The name inside a compressed file: its name without ".gz" or ".bz2".
std::string innerFileName(std::string_view name)
{
    // The name is shortened by exactly the extension extensionOf reports; when that is empty, the
    // whole name is kept.
    const std::string_view ext = extensionOf(name);
    return std::string(name.substr(0, name.size() - ext.size()));
}

template <InnerStep::Kind Kind>
std::vector<ContainerItem> listCompressed(std::string_view fileName, std::span<const std::uint8_t>)
{
    // Listing does not decompress anything, so the bytes go unused; the single item has the
    // numbers 0 and 0.
    const std::string inner = innerFileName(fileName);
    return {{{Kind, 0, 0, printableLabel(inner)}, true, inner}};
}

template <std::vector<std::uint8_t> (*Unpack)(std::span<const std::uint8_t>, std::string_view)>
OpenedItem openCompressed(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    // The opened file is named by the step's label, which was made from the inner name when the
    // file was listed.
    return {Unpack(bytes, fileName), step.label};
}

// A file inside an archive or a compressed file is listed at 0, as a loose
// file is.
std::string filePlace(const InnerStep&) { return "0"; }

}  // namespace

std::vector<ContainerItem> zipItems(const ZipArchive& archive)
{
    std::vector<ArchiveMember> members = archive.members();
    // Members past the limit are dropped from the listing, so with 70000 members only the first
    // 65536 are listed.
    if (members.size() > kZipMemberLimit)
        members.resize(kZipMemberLimit);
    std::vector<ContainerItem> out;
    out.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ArchiveMember& m = members[i];
        // The step keeps the archive's own member index to read it by later, while the label
        // numbers members from 1 against the total count listed.
        out.push_back({{InnerStep::Kind::ZipMember, m.index, 0, orderedLabel(i + 1, members.size(), m.name)},
                       true,
                       std::string(fileNamePart(m.name))});
    }
    return out;
}

OpenedItem openZipMember(const ZipArchive& archive, const InnerStep& step)
{
    const std::optional<std::string> stored = archive.memberName(step.number);
    // A member that is gone, or whose index now holds another name (for example after the archive
    // changed on disk), is reported as not found rather than opened as the wrong file.
    if (!stored || printableLabel(*stored) != labelName(step.label))
        throw PlatformError::fileNotFound();
    return {archive.readMember(step.number), std::string(fileNamePart(*stored))};
}

// The fields are positional in ContainerFormat's declared order, so any reordering there must be
// matched here.
const ContainerFormat kZipFormat{"ZIP archive", kZipExtensions, "application/zip", InnerStep::Kind::ZipMember,
                                 true,          false,          recognisesZip,     listZip,
                                 openZip,       filePlace};
// Compressed files are offered by what they hold (game.tap.gz), so no type
// of their own is claimed.
const ContainerFormat kGzipFormat{"gzip file",
                                  kGzipExtensions,
                                  "",
                                  InnerStep::Kind::Gunzip,
                                  true,
                                  false,
                                  recognisesGzip,
                                  listCompressed<InnerStep::Kind::Gunzip>,
                                  openCompressed<gunzipBytes>,
                                  filePlace};
const ContainerFormat kBzip2Format{"bzip2 file",
                                   kBzip2Extensions,
                                   "",
                                   InnerStep::Kind::Bunzip2,
                                   true,
                                   false,
                                   recognisesBzip2,
                                   listCompressed<InnerStep::Kind::Bunzip2>,
                                   openCompressed<bunzip2Bytes>,
                                   filePlace};

}  // namespace pxw
