#include "core/formats/Gzip.h"

#include "core/formats/Zip.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".gz"};

bool recognises(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeGzip(bytes); }

std::vector<ContainerItem> listContent(std::string_view fileName, std::span<const std::uint8_t>)
{
    const std::string inner = compressedContentName(fileName);
    return {{{InnerStep::Kind::Gunzip, 0, 0, printableLabel(inner)}, true, inner}};
}

OpenedItem openContent(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    return {gunzipBytes(bytes, fileName), step.label};
}

}  // namespace

const ContainerFormat kGzipFormat{"gzip file", kExtensions, "",       InnerStep::Kind::Gunzip, true, false, recognises,
                                  listContent, openContent, filePlace};

}  // namespace pxw
