// Entry strings of any bytes: every text operation must stay inside the
// string, and a parsed container entry must give back the text it came from.
#include "core/sources/Entry.h"
#include "core/sources/EntryNames.h"

#include <cstdlib>
#include <string>

// containerEntry takes numbers, so only digit texts without leading zeros
// that fit 64 bits can be rebuilt through it.
static bool canonical(const std::string& digits)
{
    return digits.size() < 20 && (digits.size() == 1 || digits[0] != '0');
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string entry(reinterpret_cast<const char*>(data), size);
    (void)pxw::entryFileName(entry);
    (void)pxw::entryLabel(entry);
    (void)pxw::overlayName(entry);
    (void)pxw::listLineName(entry);
    (void)pxw::pictureName(entry);
    (void)pxw::fileNamePart(entry);
    (void)pxw::extensionOf(entry);
    const auto c = pxw::parseContainerEntry(entry);
    if (!c)
        return 0;
    if (c->container + "/" + c->name + " > " + c->offset + "," + c->size != entry)
        std::abort();
    if (canonical(c->offset) && canonical(c->size) &&
        pxw::containerEntry(c->container, c->name, std::stoull(c->offset), std::stoull(c->size)) != entry)
        std::abort();
    return 0;
}
