#include "core/formats/Bzip2.h"

#include "core/formats/Zip.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".bz2"};

bool recognises(std::string_view, std::span<const std::uint8_t> bytes) { return looksLikeBzip2(bytes); }

std::vector<ContainerItem> listContent(std::string_view fileName, std::span<const std::uint8_t>)
{
    const std::string inner = compressedContentName(fileName);
    return {{{InnerStep::Kind::Bunzip2, 0, 0, printableLabel(inner)}, true, inner}};
}

OpenedItem openContent(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    return {bunzip2Bytes(bytes, fileName), step.label};
}

}  // namespace

const ContainerFormat kBzip2Format{"bzip2 file", kExtensions, "",         InnerStep::Kind::Bunzip2,
                                   true,         false,       recognises, listContent,
                                   openContent,  filePlace};

}  // namespace pxw
