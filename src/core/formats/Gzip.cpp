#include "core/formats/Gzip.h"

#include "core/formats/CompressedFile.h"
#include "core/sources/Archives.h"  // the unpacker and its signature test

#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".gz"});

using GzipFile = CompressedFile<looksLikeGzip, InnerStep::Kind::Gunzip, gunzipBytes>;

}  // namespace

constinit const ContainerFormat kGzipFormat = GzipFile::row("gzip file", kExtensions);

}  // namespace pxw
