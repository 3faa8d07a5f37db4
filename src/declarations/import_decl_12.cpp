/*
 * Creates the empty form-12 import document and returns its typed root.
 */
#include "declarations/import_decl_12.h"

namespace decl::import_decl_12 {

std::shared_ptr<IXMLФайл> NewImportDecl12Root()
{
    return NewXMLDocumentRoot<TXMLФайл>("Файл", NoNs);
}

} // namespace decl::import_decl_12
