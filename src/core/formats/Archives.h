// ZIP archives (.zip), whose members are files, and gzip (.gz) and bzip2
// (.bz2) files, whose content is one file named like them without the
// extension; read through libzip, zlib and libbz2 (see sources/Archives.h).
#pragma once

#include "core/formats/Formats.h"
#include "core/sources/Archives.h"

namespace pxw {

// A ZIP of more members than this is listed up to here: the list of a
// million entries would be of no use either.
inline constexpr std::size_t kZipMemberLimit = 65536;

extern const ContainerFormat kZipFormat;
extern const ContainerFormat kGzipFormat;
extern const ContainerFormat kBzip2Format;

// The items of an open ZIP archive, as kZipFormat lists them.
std::vector<ContainerItem> zipItems(const ZipArchive& archive);

// The member step reaches in an open ZIP archive: "File not found" when the
// directory no longer holds that member under the label's name.
OpenedItem openZipMember(const ZipArchive& archive, const InnerStep& step);

}  // namespace pxw
