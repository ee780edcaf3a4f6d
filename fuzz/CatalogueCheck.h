// The check both catalogue fuzz targets make: every listed entry parses back
// to the container path, a name that stands at a record's start (or
// "Unknown"), at most a screen's size, and rebuilds to the same text.
#pragma once

#include "core/formats/TrdImage.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Entry.h"
#include "core/entry/EntryText.h"
#include "core/sources/EntryList.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline void checkCatalogue(const std::string& path, std::vector<std::string> texts, const std::uint8_t* data,
                           std::size_t size, std::size_t firstRecord, std::size_t recordBytes)
{
    const auto isRecordName = [&](const std::string& name) {
        for (std::size_t at = firstRecord; name.size() == 8 && at + 8 <= size; at += recordBytes) {
            if (std::memcmp(data + at, name.data(), 8) == 0)
                return true;
        }
        return name == "Unknown";
    };
    pxw::EntryList list;
    list.addAbsent(std::move(texts));
    for (const std::string& text : list.entries()) {
        const auto c = pxw::parseEntry(text);
        if (!c || !pxw::isDiskEntry(*c) || c->path != path || !isRecordName(c->steps[0].label) ||
            c->steps[0].size > pxw::diskFileBytes() || pxw::entryText(*c) != text)
            std::abort();
    }
}
