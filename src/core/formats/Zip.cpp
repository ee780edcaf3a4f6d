/*
 * Adapts ZipArchive to the container interface. Listing and opening each reopen the archive from
 * the bytes they are given. Listing keeps only the first zipMemberLimit() members, and opening
 * refuses a step whose member no longer carries the name its label shows.
 */
#include "core/formats/Zip.h"

#include "core/entry/PathText.h"
#include "core/platform/PlatformError.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".zip"});

// Atomic, so a load and a setZipMemberLimit call on different threads do not form a data race.
std::atomic<std::size_t> memberLimit{kZipMemberLimit};

bool recognisesZip(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeZip(bytes); }

std::vector<ContainerItem> listZip(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    // The full member count that zipItems also returns is dropped here.
    return zipItems(ZipArchive::openBytes(bytes, fileName)).items;
}

OpenedItem openZip(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    return openZipMember(ZipArchive::openBytes(bytes, fileName), step);
}

}  // namespace

std::size_t zipMemberLimit() { return memberLimit.load(); }

std::size_t setZipMemberLimit(std::size_t limit) { return memberLimit.exchange(limit); }

std::string zipMemberLimitMessage(std::size_t members, std::size_t limit)
{
    // For 300000 members and the default limit this reads "only the first 262144 of its 300000
    // members are read (the limit for a ZIP archive)".
    return "only the first " + std::to_string(limit) + " of its " + std::to_string(members) +
           " members are read (the limit for a ZIP archive)";
}

ZipItems zipItems(const ZipArchive& archive)
{
    std::vector<ArchiveMember> members = archive.members();
    ZipItems out;
    // Counted before the cut below, so members reports the directory's full count.
    out.members = members.size();
    members.resize(std::min(members.size(), zipMemberLimit()));
    out.items.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        ArchiveMember& m = members[i];
        std::string fileName(fileNamePart(m.name));
        out.items.push_back(
            {{InnerStep::Kind::ZipMember, m.index, 0, orderedLabel(i + 1, members.size(), printableLabel(m.name))},
             true,
             std::move(fileName),
             m.size});
    }
    return out;
}

OpenedItem openZipMember(const ZipArchive& archive, const InnerStep& step)
{
    const std::optional<std::string> stored = archive.memberName(step.number);
    // The name part of the label is compared with the stored name made printable; a missing index
    // and a renamed member fail alike.
    if (!stored || printableLabel(*stored) != labelName(step.label))
        throw PlatformError::fileNotFound();
    return {archive.readMember(step.number), std::string(fileNamePart(*stored))};
}

// The same for every file, whatever the step.
std::string filePlace(const InnerStep&) { return "0"; }

const ContainerFormat kZipFormat{
    .name = "ZIP archive",
    .extensions = kExtensions,
    .mimeType = "application/zip",
    .step = InnerStep::Kind::ZipMember,
    .holdsFiles = true,
    .recognises = recognisesZip,
    .list = listZip,
    .open = openZip,
    .place = filePlace,
};

}  // namespace pxw
