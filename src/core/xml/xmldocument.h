#pragma once

#include "core/xml/xmlclassinfo.h"
#include "core/xml/xmlnode.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// Built: made empty or from the owner's own template text; reads create what
// they reach (the output order is the order of first touch), and the text is
// written indented. Received: any other text (replies of peers, stored
// documents, files); reads create nothing and the text stays as it came
// until a write.
enum class TXMLDocKind { Built, Received };

// One XML document over libxml2. Text from outside is parsed without network
// access, without DTD loading and without entity expansion.
class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument &) = delete;
    TXMLDocument &operator=(const TXMLDocument &) = delete;

    // Both make the document active. An empty text gives an empty built
    // document. Malformed text raises EXMLParseError and leaves the document
    // closed.
    void LoadFromXML(const QString &text, TXMLDocKind kind);
    // Bytes in the encoding their declaration names (UTF-8 without one).
    void LoadFromBytes(const QByteArray &data, TXMLDocKind kind);
    void Clear();                          // active, empty, built
    void Close();                          // frees the tree and every node object
    bool Active() const { return m_xml != nullptr; }
    TXMLDocKind Kind() const { return m_kind; }

    TXMLNode *DocumentElement();

    // Binds the root element to T: an empty document gets the root, unprefixed,
    // with the namespace as its default namespace; an existing root must have
    // that local name and namespace, else the interface-cast error.
    template <class T> T *GetDocBinding(const char *tag, TXMLNsRef ns = NoNs)
    {
        return XmlCast<T>(bindRoot(tag, ns, &XmlMake<T>, &T::StaticClassInfo()));
    }

    // <?xml version="1.0" encoding="..."?> is written when the loaded text
    // had one or the owner asks for it.
    void SetXMLDeclaration(bool on) { m_declaration = on; }
    bool XMLDeclaration() const { return m_declaration; }
    void SetVersion(const QString &version) { m_version = version; }
    // "UTF-8" or "windows-1251": the label of the declaration and the
    // encoding of SaveToBytes and SaveToFile.
    void SetEncoding(const QString &encoding);
    QString Encoding() const { return m_encoding; }

    QString XML() const;
    QByteArray SaveToBytes() const;
    // Through a temporary file in the target folder, synced, then renamed.
    void SaveToFile(const QString &fileName) const;

    // The text re-indented (one element per line, two spaces per level); its
    // XML declaration, when it has one, is kept.
    static QString FormatXMLText(const QString &text);
    // Re-indents the text and writes it with a declaration of the encoding.
    static void SaveTextToFile(const QString &text, const QString &fileName, const QString &encoding);

    // Rules of elements that no binding class covers (namespace-aware unless
    // the owner sets its family's).
    void SetDefaultRules(const TXMLRules &rules) { m_defaultRules = &rules; }
    const TXMLRules &DefaultRules() const { return *m_defaultRules; }

private:
    friend class TXMLNode;
    friend class TXMLNodeCollection;

    _xmlDoc *xmlDoc() const { return m_xml; }
    const char *namespaceOf(const TXMLNsRef &ref);
    QByteArray nextPrefix(_xmlNode *scope);
    void adopt(TXMLNode *node);
    void discard(_xmlNode *unlinked);
    void keepString(unsigned char *text);
    void markModified() { m_modified = true; }

    TXMLNode *bindRoot(const char *tag, TXMLNsRef ns, TXMLFactory make, const TXMLClassInfo *info);
    void load(const QByteArray &utf8OrRaw, bool forceUtf8, TXMLDocKind kind);
    QByteArray encodeBuilt(const QString &encoding) const;
    QByteArray dumpReceived(const char *encoding) const;

    _xmlDoc *m_xml = nullptr;
    TXMLDocKind m_kind = TXMLDocKind::Built;
    bool m_modified = false;
    bool m_declaration = false;
    QString m_version = QStringLiteral("1.0");
    QString m_encoding = QStringLiteral("UTF-8");
    QByteArray m_original;                 // received: the bytes as they came
    QString m_originalText;                // received from text: the text as it came
    bool m_originalIsText = false;
    int m_prefixCounter = 0;
    const TXMLRules *m_defaultRules = &XMLRulesNamespaced;
    std::vector<std::unique_ptr<TXMLNode>> m_nodes;
    std::vector<_xmlNode *> m_unlinked;
    std::vector<unsigned char *> m_strings;
    struct SchemaUri {
        const TXMLNamespaceFamily *family;
        const char *schema;
        unsigned generation;
        std::string uri;
    };
    std::vector<std::unique_ptr<SchemaUri>> m_schemaUris;
};
