// TR-DOS catalogues of any bytes: the walk must stay inside the span, and
// every listed entry must parse back to the image path and the name of one
// of the records.
#include "CatalogueCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = "disk.trd";
    checkCatalogue(path, pxw::trdCatalogueEntries(path, {data, size}, pxw::diskFileBytes()), data, size, 0,
                   pxw::kTrdRecordBytes);
    return 0;
}
