// Entry strings of any bytes: every text operation must stay inside the
// string, and a parsed disk entry must give back the text it came from.
#include "core/sources/Entry.h"
#include "core/sources/EntryNames.h"
#include "core/entry/EntryText.h"

#include <cstdlib>
#include <string>
#include <string_view>

// An entry keeps numbers, so only digit texts without leading zeros that fit
// a signed 32-bit value are rebuilt as written.
static bool canonical(std::string_view digits)
{
    return digits.size() < 10 && (digits.size() == 1 || digits[0] != '0');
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
    const auto c = pxw::parseEntry(entry);
    if (!c || !pxw::isDiskEntry(*c))
        return 0;
    const std::string head = c->path + "/" + c->steps[0].label + " > ";
    if (entry.compare(0, head.size(), head) != 0)
        std::abort();
    const std::string_view numbers = std::string_view(entry).substr(head.size());
    const std::size_t comma = numbers.find(',');
    if (comma == std::string_view::npos)
        std::abort();
    if (canonical(numbers.substr(0, comma)) && canonical(numbers.substr(comma + 1)) &&
        (pxw::entryText(*c) != entry || !c->outOfRange.empty()))
        std::abort();
    return 0;
}
