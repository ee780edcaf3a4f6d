// The whole path from a file's bytes to its inner entries and their screens:
// every listed entry must read back as an inner entry of the same file and
// load from the same bytes to a whole picture, or fail with
// the user's message (PlatformError); anything else is a crash.
#pragma once

#include "core/platform/PlatformError.h"
#include "core/sources/Contents.h"
#include "core/entry/EntryText.h"

#include <cstdlib>
#include <span>
#include <string>

inline void checkInnerEntries(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::vector<std::string> entries;
    try {
        const pxw::ContainerFormat* format = pxw::containerFormatOf(path, bytes);
        if (format == nullptr || !pxw::holdsInnerEntries(*format))
            return;
        entries = pxw::listInnerEntriesOfBytes(path, *format, bytes);
    } catch (const pxw::PlatformError&) {
        return;
    }
    for (const std::string& text : entries) {
        const auto inner = pxw::parseEntry(text);
        if (!inner || inner->path != path || inner->steps.empty())
            std::abort();
        try {
            const pxw::Picture picture = pxw::readInnerPictureOfBytes(*inner, bytes);
            if (picture.width <= 0 || picture.height <= 0 ||
                picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
                std::abort();
        } catch (const pxw::PlatformError&) {
        }
    }
}
