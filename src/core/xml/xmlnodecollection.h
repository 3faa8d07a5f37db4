#pragma once

#include "core/xml/xmlnode.h"

#include <vector>

// A node whose items are its repeated children (a wrapped collection), or a
// list hosted by its parent over the parent's own repeated children (the
// parent's MV_XML_LIST names the items). The item list is built once and
// kept in step with every change of the children made through the nodes.
class TXMLNodeCollection : public TXMLNode {
public:
    static constexpr const char *ClassName = "TXMLNodeCollection";

    int Count();
    TXMLNode *Nodes(int index);            // untyped item
    void Delete(int index);
    int Remove(TXMLNode *item);            // the item's former index, or -1
    void Clear();

    // A wrapped collection's items; a hosted list has its parent's.
    virtual const TXMLItemSpec *ItemSpec() const { return nullptr; }

protected:
    TXMLNodeCollection() = default;

    TXMLNode *itemAt(int index);
    TXMLNode *addItem(int index);          // -1 appends
    QString itemText(int index);
    TXMLNode *addTextItem(int index, const QString &value);

    template <class C> C *itemAs(int index) { return XmlCast<C>(itemAt(index)); }
    template <class C> C *addAs(int index) { return XmlCast<C>(addItem(index)); }

private:
    friend class TXMLNode;

    const std::vector<TXMLNode *> &items();
    const TXMLItemSpec &spec() const;

    const TXMLItemSpec *m_hostedItems = nullptr;

    std::vector<TXMLNode *> m_items;
    unsigned m_itemsVersion = ~0u;
    bool m_itemsBuilt = false;
};
