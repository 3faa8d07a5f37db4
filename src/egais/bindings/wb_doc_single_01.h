#pragma once

#include "core/xml/xmlbinding.h"
#include "egais/bindings/egaisrootregistry.h"
#include "egais/bindings/egaisroottable.h"

// The envelope of every EGAIS document: "Documents" with "Owner"/"FSRAR_ID"
// and "Document", which holds one root document.

inline constexpr TXMLNsRef NsWB_DOC_SINGLE_01 = Egais("WB_DOC_SINGLE_01");

class TXMLSenderInfo : public TXMLNode {
    MV_XML_CLASS(TXMLSenderInfo, XMLRulesEgais)
    MV_XML_TEXT(FSRAR_ID)
};

class TXMLDocBody : public TXMLNode {
    MV_XML_CLASS(TXMLDocBody, XMLRulesEgais)
    // One getter per root of the table; calling one needs its unit's header.
#define MV_EGAIS_ROOT_GETTER(Name, Class)                                                          \
    static constexpr ::TXMLLookup mvRoot_##Name = ::ByName(#Name);                                 \
    template <class T = Class> T *Get_##Name() { return root<T>(mvRoot_##Name); }
    MV_EGAIS_ROOT_DOCUMENTS(MV_EGAIS_ROOT_GETTER)
#undef MV_EGAIS_ROOT_GETTER

    // A root by name, as the class its unit linked; fails naming the root
    // when no unit linked one.
    TXMLNode *Root(const QString &name);

protected:
    TXMLFactory childFactory(const unsigned char *localName, const char *ns) const override;

private:
    template <class T> T *root(const TXMLLookup &lookup)
    {
        TEgaisRootRegistry::Register<T>(lookup.name);
        return childAs<T>(lookup);
    }
};

class TXMLDocuments : public TXMLNode {
    MV_XML_CLASS(TXMLDocuments, XMLRulesEgais, Reg<TXMLSenderInfo>("Owner"), Reg<TXMLDocBody>("Document"))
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
