// SCL headers of any bytes: the walk must stay inside the span, and every
// listed entry must parse back to the archive path and the name of one of
// the records.
#include "CatalogueCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = "archive.scl";
    checkCatalogue(path, pxw::sclCatalogueEntries(path, {data, size}, pxw::diskFileBytes()), data, size, 9,
                   pxw::kSclRecordBytes);
    return 0;
}
