#include "core/formats/Gzip.h"

#include "core/formats/CompressedFile.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".gz"};

using GzipFile = CompressedFile<looksLikeGzip, InnerStep::Kind::Gunzip, gunzipBytes>;

}  // namespace

constinit const ContainerFormat kGzipFormat = GzipFile::row("gzip file", kExtensions);

}  // namespace pxw
