#include "core/formats/Bzip2.h"

#include "core/formats/CompressedFile.h"
#include "core/sources/Archives.h"  // the unpacker and its signature test

#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".bz2"});

using Bzip2File = CompressedFile<looksLikeBzip2, InnerStep::Kind::Bunzip2, bunzip2Bytes>;

}  // namespace

constinit const ContainerFormat kBzip2Format = Bzip2File::row("bzip2 file", kExtensions);

}  // namespace pxw
