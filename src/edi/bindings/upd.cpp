/*
 * Gets the typed UPD root from the caller's document or a newly built one.
 */
#include "edi/bindings/upd.h"

namespace upd {

IXMLФайл *GetUPDRoot(TXMLDocument &document)
{
    if (!document.Active())
        document.Clear();
    return document.GetDocBinding<TXMLФайл>("Файл");
}

std::shared_ptr<IXMLФайл> NewUPDRoot()
{
    return NewXMLDocumentRoot<TXMLФайл>("Файл");
}

} // namespace upd
