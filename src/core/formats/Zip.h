// ZIP archives (.zip), read through libzip (see sources/Archives.h): their
// members are files, recognised and listed in turn.
#pragma once

#include "core/formats/Formats.h"
#include "core/sources/Archives.h"

namespace pxw {

// A ZIP of more members than this is listed up to here, and the listing
// says so (zipMemberLimitMessage): the list of millions of entries would be
// of no use either, and would take memory in proportion.
inline constexpr std::size_t kZipMemberLimit = 262144;

// The member limit zipItems applies: kZipMemberLimit, unless a test has set
// another (setZipMemberLimit) to build small archives past it.
std::size_t zipMemberLimit();
// Sets the member limit zipItems applies and returns the one it replaces.
std::size_t setZipMemberLimit(std::size_t limit);

// What "where: " precedes when a ZIP holds more members than the limit.
std::string zipMemberLimitMessage(std::size_t members, std::size_t limit);

extern const ContainerFormat kZipFormat;

// The items of an open ZIP archive, as kZipFormat lists them: those of its
// first zipMemberLimit() file members, and how many file members its
// directory holds.
struct ZipItems {
    std::vector<ContainerItem> items;
    std::size_t members = 0;
};
ZipItems zipItems(const ZipArchive& archive);

// The member step reaches in an open ZIP archive: "File not found" when the
// directory no longer holds that member under the label's name.
OpenedItem openZipMember(const ZipArchive& archive, const InnerStep& step);

// The place of a file inside an archive or a compressed file for --list: 0,
// as a loose file's.
std::string filePlace(const InnerStep& step);

}  // namespace pxw
