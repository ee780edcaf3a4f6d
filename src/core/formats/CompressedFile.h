// The row of a compressed file that holds one file in one stream (gzip,
// bzip2): its content is named like it without the extension (game.tap.gz
// holds game.tap), is one item of the row's step kind, and is recognised and
// listed in turn. A row differs from another only in its magic test and the
// library that unpacks it, which are the template's arguments.
#pragma once

#include "core/entry/EntryText.h"
#include "core/entry/PathText.h"
#include "core/formats/Formats.h"
#include "core/formats/Zip.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

template <bool (*looksLike)(std::span<const std::uint8_t>), InnerStep::Kind kind,
          std::vector<std::uint8_t> (*unpack)(std::span<const std::uint8_t>, std::string_view)>
struct CompressedFile {
    static bool recognises(std::string_view, std::span<const std::uint8_t> bytes) { return looksLike(bytes); }

    static std::vector<ContainerItem> list(std::string_view fileName, std::span<const std::uint8_t>)
    {
        const std::string inner = compressedContentName(fileName);
        return {{{kind, 0, 0, printableLabel(inner)}, true, inner}};
    }

    static OpenedItem open(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
    {
        return {unpack(bytes, fileName), step.label};
    }

    static constexpr ContainerFormat row(std::string_view name, std::span<const std::string_view> extensions)
    {
        return {.name = name,
                .extensions = extensions,
                .step = kind,
                .holdsFiles = true,
                .recognises = recognises,
                .list = list,
                .open = open,
                .place = filePlace};
    }
};

}  // namespace pxw
