#include "core/formats/Zip.h"

#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".zip"};

bool recognisesZip(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeZip(bytes); }

std::vector<ContainerItem> listZip(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return zipItems(ZipArchive::openBytes(bytes, fileName));
}

OpenedItem openZip(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    return openZipMember(ZipArchive::openBytes(bytes, fileName), step);
}

}  // namespace

std::vector<ContainerItem> zipItems(const ZipArchive& archive)
{
    std::vector<ArchiveMember> members = archive.members();
    if (members.size() > kZipMemberLimit)
        members.resize(kZipMemberLimit);
    std::vector<ContainerItem> out;
    out.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ArchiveMember& m = members[i];
        out.push_back({{InnerStep::Kind::ZipMember, m.index, 0, orderedLabel(i + 1, members.size(), m.name)},
                       true,
                       std::string(fileNamePart(m.name))});
    }
    return out;
}

OpenedItem openZipMember(const ZipArchive& archive, const InnerStep& step)
{
    const std::optional<std::string> stored = archive.memberName(step.number);
    if (!stored || printableLabel(*stored) != labelName(step.label))
        throw PlatformError::fileNotFound();
    return {archive.readMember(step.number), std::string(fileNamePart(*stored))};
}

std::string filePlace(const InnerStep&) { return "0"; }

const ContainerFormat kZipFormat{"ZIP archive", kExtensions, "application/zip", InnerStep::Kind::ZipMember,
                                 true,          false,       recognisesZip,     listZip,
                                 openZip,       filePlace};

}  // namespace pxw
