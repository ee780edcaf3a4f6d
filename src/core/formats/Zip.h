// ZIP archives (.zip), read through libzip (see sources/Archives.h): their
// members are files, recognised and listed in turn.
#pragma once

#include "core/formats/Formats.h"
#include "core/sources/Archives.h"

namespace pxw {

// A ZIP of more members than this is listed up to here: the list of a
// million entries would be of no use either.
inline constexpr std::size_t kZipMemberLimit = 65536;

extern const ContainerFormat kZipFormat;

// The items of an open ZIP archive, as kZipFormat lists them.
std::vector<ContainerItem> zipItems(const ZipArchive& archive);

// The member step reaches in an open ZIP archive: "File not found" when the
// directory no longer holds that member under the label's name.
OpenedItem openZipMember(const ZipArchive& archive, const InnerStep& step);

// The place of a file inside an archive or a compressed file for --list: 0,
// as a loose file's.
std::string filePlace(const InnerStep& step);

}  // namespace pxw
