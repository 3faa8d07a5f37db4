#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/egaisroottable.h"

// The envelope of every EGAIS document: "Documents" with "Owner"/"FSRAR_ID"
// and "Document", which holds one root document.

inline constexpr TXMLNsRef NsWB_DOC_SINGLE_01 = Egais("WB_DOC_SINGLE_01");

class TXMLSenderInfo : public TXMLNode {
    MV_XML_CLASS(TXMLSenderInfo, XMLRulesEgais)
    MV_XML_TEXT(FSRAR_ID)
};

// The roots' classes are the ones their units linked into the registry when
// the program started; a getter only finds or makes the element. A root is
// found by local name, so one in another namespace is refused with the
// interface-cast error instead of a second root being added beside it.
class TXMLDocBody : public TXMLNode {
    MV_XML_CLASS(TXMLDocBody, XMLRulesEgais)
    // One getter per root of the table; calling one needs its unit's header.
#define MV_EGAIS_ROOT_GETTER(Name, Class)                                                          \
    static constexpr ::TXMLLookup mvRoot_##Name = ::ByNs(#Name, AnyNs).WrittenByName();            \
    template <class T = Class> T *Get_##Name() { return childAs<T>(mvRoot_##Name); }
    MV_EGAIS_ROOT_DOCUMENTS(MV_EGAIS_ROOT_GETTER)
#undef MV_EGAIS_ROOT_GETTER

    // A root by name, as the class its unit linked; fails naming the root
    // when no unit linked one, or when the element is in another namespace.
    TXMLNode *Root(const QString &name);

protected:
    TXMLFactory childFactory(const unsigned char *localName, const char *ns) const override;
};

class TXMLDocuments : public TXMLNode {
    MV_XML_CLASS(TXMLDocuments, XMLRulesEgais)
    MV_XML_ATTR(Version)
    MV_XML_CHILD(Owner, TXMLSenderInfo)
    MV_XML_CHILD(Document, TXMLDocBody)
};

using IXMLSenderInfo = TXMLSenderInfo;
using IXMLDocBody = TXMLDocBody;
using IXMLDocuments = TXMLDocuments;

// Binds the document to the envelope root "Documents": an empty document gets
// it, with the envelope namespace as its default namespace; a loaded one must
// have it, else the interface-cast error.
TXMLDocuments *GetDocuments(TXMLDocument *document);
