// A goods file of the accounting program in the Shtrih-M format, read into a
// register database (cataloguefuzz.h).
#include "backoffice/shtrihcataloguereader.h"
#include "cataloguefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return cataloguefuzz::ReadOne<TShtrihCatalogueReader>(data, size);
}
