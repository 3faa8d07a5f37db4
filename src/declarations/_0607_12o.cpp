/*
 * Builds an empty form 12 document and returns its root.
 */
#include "declarations/_0607_12o.h"

namespace decl::_0607_12o {

std::shared_ptr<IXMLФайл> NewDeclaration12Root()
{
    return NewXMLDocumentRoot<TXMLФайл>("Файл", NoNs);
}

} // namespace decl::_0607_12o
