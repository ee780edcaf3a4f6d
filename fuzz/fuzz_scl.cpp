// SCL headers of any bytes: the walk must stay inside the span, and
// every listed entry must parse back to the archive path and the name of one
// of the records.
#include "sources/Catalogues.h"
#include "sources/Entry.h"
#include "sources/EntryList.h"

#include <cstdlib>
#include <cstring>

// True when name is "Unknown" or stands at the start of a record.
static bool isRecordName(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    for (std::size_t at = 9; name.size() == 8 && at + 8 <= size; at += pxw::kSclRecordBytes) {
        if (std::memcmp(data + at, name.data(), 8) == 0)
            return true;
    }
    return name == "Unknown";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = "archive.scl";
    pxw::EntryList list;
    list.addAbsent(pxw::sclCatalogueEntries(path, {data, size}));
    for (const std::string& text : list.entries()) {
        const auto c = pxw::parseContainerEntry(text);
        if (!c || c->container != path || !isRecordName(c->name, data, size) ||
            std::stoull(c->size) > pxw::kMaxScreenSectors * pxw::kSectorBytes ||
            pxw::containerEntry(path, c->name, std::stoull(c->offset), std::stoull(c->size)) != text)
            std::abort();
    }
    return 0;
}
