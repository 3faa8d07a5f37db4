/*
 * Binds a document's root as "Файл", clearing an inactive document first.
 */
#include "edi/bindings/torg12.h"

namespace torg12 {

IXMLФайл *GetTORG12Root(TXMLDocument &document)
{
    if (!document.Active())
        document.Clear();
    return document.GetDocBinding<TXMLФайл>("Файл");
}

} // namespace torg12
