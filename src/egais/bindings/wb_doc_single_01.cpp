/*
 * Resolves the root document inside the envelope and gives access to the envelope itself. Root
 * checks the name against the registry before it touches the tree, so a refused name adds no
 * element; childFactory offers the registered class for an element in the body's own namespace.
 */
#include "egais/bindings/wb_doc_single_01.h"

TXMLNode *TXMLDocBody::Root(const QString &name)
{
    const QByteArray root = name.toUtf8();
    const char *className = TEgaisRootRegistry::ClassNameOf(root.constData());
    if (!className)
        throw EXMLError(QStringLiteral("\"%1\" не является корневым документом ЕГАИС").arg(name));
    if (!TEgaisRootRegistry::Find(root.constData()))
        throw EXMLInterfaceCastError(QStringLiteral("Класс корневого документа \"%1\" (%2) не подключён")
                                         .arg(name, QString::fromLatin1(className)));
    TXMLNode *node = FindNode(name, QString());
    if (!node)
        return ChildNode(name);
    if (&node->ClassInfo() == &TXMLNode::StaticClassInfo())   // the element is in another namespace
        throw EXMLInterfaceCastError(node->NodeName(), className);
    return node;
}

TXMLFactory TXMLDocBody::childFactory(const unsigned char *localName, const char *ns) const
{
    // Each root is registered without a namespace, so in the body's own.
    const char *own = registeringNs();
    // Null and empty namespaces count as equal: ns null with own "" matches, ns null with own set
    // does not.
    const bool sameNs = (!ns || !*ns) ? (!own || !*own) : (own && qstrcmp(ns, own) == 0);
    if (!sameNs)
        return nullptr;
    return TEgaisRootRegistry::Find(reinterpret_cast<const char *>(localName));
}

TXMLDocuments *GetDocuments(TXMLDocument *document)
{
    return document->GetDocBinding<TXMLDocuments>("Documents", NsWB_DOC_SINGLE_01);
}
