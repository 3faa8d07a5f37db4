/*
 * Creates the empty contractor reference document and returns its typed root.
 */
#include "declarations/import_contr.h"

namespace decl::import_contr {

std::shared_ptr<IXMLСправочники> NewImportContrRoot()
{
    return NewXMLDocumentRoot<TXMLСправочники>("Справочники", NoNs);
}

} // namespace decl::import_contr
