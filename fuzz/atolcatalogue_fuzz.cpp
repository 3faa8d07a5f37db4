// A goods file of the accounting program in the Frontol command format, read into a
// register database (cataloguefuzz.h).
#include "backoffice/atolcataloguereader.h"
#include "cataloguefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return cataloguefuzz::ReadOne<TAtolCatalogueReader>(data, size);
}
