#include "core/xml/xmlnodecollection.h"

#include "core/xml/xmldocument.h"

#include <libxml/tree.h>
#include <algorithm>

const TXMLItemSpec &TXMLNodeCollection::spec() const
{
    const TXMLItemSpec *s = m_hostedItems ? m_hostedItems : ItemSpec();
    if (!s || !s->tag.name || !*s->tag.name)
        throw EXMLError(QStringLiteral("У коллекции \"%1\" не задано имя элемента").arg(NodeName()));
    return *s;
}

const std::vector<TXMLNode *> &TXMLNodeCollection::items()
{
    TXMLNode *b = box();
    if (!m_itemsBuilt || m_itemsVersion != b->m_childVersion) {
        b->collectItems(spec(), rules(), m_items);
        m_itemsVersion = b->m_childVersion;
        m_itemsBuilt = true;
    }
    return m_items;
}

int TXMLNodeCollection::Count()
{
    return int(items().size());
}

TXMLNode *TXMLNodeCollection::itemAt(int index)
{
    const auto &list = items();
    if (index < 0 || index >= int(list.size()))
        throw EXMLListIndexError(index);
    return list[size_t(index)];
}

TXMLNode *TXMLNodeCollection::Nodes(int index)
{
    return itemAt(index);
}

TXMLNode *TXMLNodeCollection::addItem(int index)
{
    const TXMLItemSpec &s = spec();
    TXMLNode *b = box();
    items();   // so an append can keep the list without a rebuild
    const bool inStep = m_itemsBuilt && m_itemsVersion == b->m_childVersion;
    _xmlNode *el = b->createItem(s, rules(), index, index < 0 && s.declareOnAdd);
    b->changed();
    TXMLNode *item = b->wrap(el);
    if (inStep && index < 0 && s.isItem(item)) {
        m_items.push_back(item);
        m_itemsVersion = b->m_childVersion;
    }
    return item;
}

QString TXMLNodeCollection::itemText(int index)
{
    return itemAt(index)->Text();
}

TXMLNode *TXMLNodeCollection::addTextItem(int index, const QString &value)
{
    TXMLNode *item = addItem(index);
    item->SetText(value);
    return item;
}

void TXMLNodeCollection::Delete(int index)
{
    TXMLNode *item = itemAt(index);
    TXMLNode *b = box();
    const bool inStep = m_itemsVersion == b->m_childVersion;
    xmlUnlinkNode(item->m_el);
    m_doc->discard(item->m_el);
    b->changed();
    if (inStep) {
        m_items.erase(m_items.begin() + index);
        m_itemsVersion = b->m_childVersion;
    }
}

int TXMLNodeCollection::Remove(TXMLNode *item)
{
    const auto &list = items();
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return -1;
    const int index = int(it - list.begin());
    Delete(index);
    return index;
}

void TXMLNodeCollection::Clear()
{
    TXMLNode *b = box();
    const std::vector<TXMLNode *> list = items();
    if (list.empty())
        return;
    for (TXMLNode *item : list) {
        xmlUnlinkNode(item->m_el);
        m_doc->discard(item->m_el);
    }
    b->changed();
    m_items.clear();
    m_itemsVersion = b->m_childVersion;
}
