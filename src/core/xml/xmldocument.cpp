/*
 * Owns one libxml2 tree together with the node objects bound to it, and turns the tree back into
 * text or bytes. Loading closes what was open, parses, and then either strips blanks (built) or
 * keeps the incoming text beside the tree (received). Saving follows the same split: an unmodified
 * received document is answered from the kept copy where possible, a modified one is dumped by
 * libxml2, and a built one goes through TXMLWriter. Removed elements, replaced strings and
 * resolved URIs are held until Close, because node objects may still point at them.
 */
#include "core/xml/xmldocument.h"

#include "core/atomicfile.h"
#include "core/xml/cp1251codec.h"
#include "core/xml/xmlnamespacefamily.h"
#include "core/xml/xmlsafeparser.h"
#include "core/xml/xmltree.h"
#include "core/xml/xmlwriter.h"

#include <QDir>
#include <QFileInfo>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

using namespace XmlTree;

namespace {

// Looks at the first 64 bytes only. Whitespace must follow the five characters, so
// "<?xml-stylesheet" does not pass for a declaration.
bool startsWithDeclaration(const QByteArray &text)
{
    QByteArray t = text.left(64);
    if (t.startsWith("\xEF\xBB\xBF"))
        t.remove(0, 3);
    t = t.trimmed();
    return t.startsWith("<?xml") && t.size() > 5 && (t[5] == ' ' || t[5] == '\t' || t[5] == '\r' || t[5] == '\n');
}

// The same test on decoded text, where the byte order mark is the single character U+FEFF instead
// of three bytes.
bool startsWithDeclaration(const QString &text)
{
    QString t = text.left(64);
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    t = t.trimmed();
    return t.startsWith(QLatin1String("<?xml")) && t.size() > 5 && t[5].isSpace();
}

// True for empty input as well, so an empty text and one made of line breaks are treated alike in
// load.
bool isBlank(const QByteArray &bytes)
{
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

// Gives one of two canonical labels, or an empty string for any other encoding. " CP1251 " becomes
// "windows-1251", an empty name becomes "UTF-8", and "koi8-r" becomes "".
QString normalizedEncoding(const QString &encoding)
{
    const QString e = encoding.trimmed().toLower();
    if (e.isEmpty() || e == QLatin1String("utf-8") || e == QLatin1String("utf8"))
        return QStringLiteral("UTF-8");
    if (e == QLatin1String("windows-1251") || e == QLatin1String("cp1251"))
        return QStringLiteral("windows-1251");
    return QString();
}

void writeFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    auto fail = [&](const QString &why) {
        return EXMLError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(fileName, why));
    };
    if (fileName.isEmpty())
        throw EXMLError(QStringLiteral("Не задано имя файла для записи XML"));
    const QFileInfo target(fileName);
    const QDir folder = target.absoluteDir();
    // The folder is not created here; a missing one is an error before anything is written.
    if (!folder.exists())
        throw fail(QStringLiteral("папка не существует"));

    // Rethrown as EXMLError so that callers of the XML layer have one exception type to catch.
    try {
        AtomicFile::save(target.absoluteFilePath(), bytes);
    } catch (const std::runtime_error &e) {
        throw EXMLError(QString::fromUtf8(e.what()));
    }
}

}

TXMLDocument::TXMLDocument()
{
    TXMLSafeParser::Init();
}

TXMLDocument::~TXMLDocument()
{
    Close();
}

// The version, the encoding, the declaration flag and the default rules survive a Close. Clear or
// a successful load sets the encoding and the flag again; the version stays what SetVersion gave.
void TXMLDocument::Close()
{
    m_nodes.clear();
    // xmlFreeDoc no longer reaches unlinked elements, and xmlFreeNode consults the node's document
    // for its string dictionary, so they must be freed while the document still exists.
    for (xmlNodePtr n : m_unlinked)
        xmlFreeNode(n);
    m_unlinked.clear();
    if (m_xml)
        xmlFreeDoc(m_xml);
    m_xml = nullptr;
    for (unsigned char *s : m_strings)
        xmlFree(s);
    m_strings.clear();
    m_schemaUris.clear();
    m_prefixCounter = 0;
    m_modified = false;
    m_kind = TXMLDocKind::Built;
    m_original.clear();
    m_originalText.clear();
    m_originalIsText = false;
}

// Leaves a document without a root element; bindRoot adds one on first use.
void TXMLDocument::Clear()
{
    Close();
    m_xml = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    m_declaration = false;
    m_encoding = QStringLiteral("UTF-8");
}

void TXMLDocument::load(const QByteArray &data, bool forceUtf8, TXMLDocKind kind)
{
    Close();
    // Blank text is accepted only for a built document; for a received one it goes to the parser
    // like any other input.
    if (kind == TXMLDocKind::Built && isBlank(data)) {
        Clear();
        return;
    }
    xmlDocPtr doc = TXMLSafeParser::Parse(data, forceUtf8 ? "UTF-8" : nullptr);
    m_xml = doc;
    m_kind = kind;
    m_encoding = QStringLiteral("UTF-8");
    if (kind == TXMLDocKind::Built) {
        // Comments and processing instructions beside the root are passed over; only the root's
        // subtree is stripped.
        for (xmlNodePtr n = doc->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                TXMLWriter::StripBlanks(n);
    } else if (!forceUtf8 && doc->encoding) {
        // A declared encoding counts only for raw bytes. A label outside the two known ones is
        // kept as written, and dumpReceived later asks libxml2 for it.
        const QString declared = normalizedEncoding(QString::fromUtf8(reinterpret_cast<const char *>(doc->encoding)));
        m_encoding = declared.isEmpty() ? QString::fromUtf8(reinterpret_cast<const char *>(doc->encoding)) : declared;
    }
}

void TXMLDocument::LoadFromXML(const QString &text, TXMLDocKind kind)
{
    // The text is UTF-8 by now whatever its declaration names, so the parser is told to use UTF-8.
    load(text.toUtf8(), true, kind);
    m_declaration = startsWithDeclaration(text);
    // The copy is stored after load has returned, because the Close inside load would wipe it.
    if (kind == TXMLDocKind::Received && Active()) {
        m_originalText = text;
        m_originalIsText = true;
    }
}

void TXMLDocument::LoadFromBytes(const QByteArray &data, TXMLDocKind kind)
{
    load(data, false, kind);
    m_declaration = startsWithDeclaration(data);
    if (kind == TXMLDocKind::Received && Active())
        m_original = data;
}

void TXMLDocument::SetEncoding(const QString &encoding)
{
    const QString e = normalizedEncoding(encoding);
    // An unsupported name throws before the assignment, so the previous encoding stays in place.
    if (e.isEmpty())
        throw EXMLError(QStringLiteral("Кодировка \"%1\" не поддерживается").arg(encoding));
    m_encoding = e;
}

TXMLNode *TXMLDocument::DocumentElement()
{
    xmlNodePtr root = m_xml ? xmlDocGetRootElement(m_xml) : nullptr;
    if (!root)
        return nullptr;
    // The element's _private field leads back to its node object, so repeated calls return the
    // same one. Without one, a plain TXMLNode is made, which bindRoot may later replace with a
    // typed object.
    if (root->_private)
        return static_cast<TXMLNode *>(root->_private);
    auto *node = new TXMLNode();
    adopt(node);
    node->attach(this, root, nullptr);
    return node;
}

TXMLNode *TXMLDocument::bindRoot(const char *tag, TXMLNsRef ns, TXMLFactory make, const TXMLClassInfo *info)
{
    if (!m_xml)
        Clear();
    const char *uri = namespaceOf(ns);
    xmlNodePtr root = xmlDocGetRootElement(m_xml);
    if (!root) {
        root = xmlNewDocNode(m_xml, nullptr, reinterpret_cast<const xmlChar *>(tag), nullptr);
        xmlDocSetRootElement(m_xml, root);
        if (uri)
            root->ns = xmlNewNs(root, reinterpret_cast<const xmlChar *>(uri), nullptr);
        m_modified = true;
    } else {
        // Any accepts the root in whatever namespace it has. The other kinds compare URIs, where
        // None and Default stand for a null URI.
        const bool matches = xmlStrEqual(root->name, reinterpret_cast<const xmlChar *>(tag))
                             && (ns.kind == TXMLNsRef::Any || nsEqual(hrefOf(root->ns), uri));
        // No error is raised here; the cast in GetDocBinding judges the object that comes back.
        if (!matches)
            return DocumentElement();
        // Classes are told apart by the address of their class info. For a different class a new
        // object takes over _private, while the old one stays in m_nodes, so pointers to it remain
        // valid until Close.
        if (root->_private && &static_cast<TXMLNode *>(root->_private)->ClassInfo() == info)
            return static_cast<TXMLNode *>(root->_private);
    }
    TXMLNode *node = make();
    adopt(node);
    node->attach(this, root, nullptr);
    return node;
}

// Null means no namespace URI, and an empty URI counts as none. A Uri reference returns the
// caller's own pointer, a Family one a string held in m_schemaUris.
const char *TXMLDocument::namespaceOf(const TXMLNsRef &ref)
{
    switch (ref.kind) {
    case TXMLNsRef::Default:
    case TXMLNsRef::Any:
    case TXMLNsRef::None:
        return nullptr;
    case TXMLNsRef::Uri:
        return ref.value && *ref.value ? ref.value : nullptr;
    case TXMLNsRef::Family:
        break;
    }
    if (!ref.family || !ref.value)
        return nullptr;
    // Read before resolving: a change racing with this call leaves an entry
    // of the old generation, resolved again next time.
    const unsigned generation = ref.family->Generation();
    // Comparing pointers first settles repeated use of the same literal cheaply. The second pass
    // compares the text, since equal literals need not share an address.
    for (const auto &entry : m_schemaUris)
        if (entry->schema == ref.value && entry->family == ref.family && entry->generation == generation)
            return entry->uri.empty() ? nullptr : entry->uri.c_str();
    for (const auto &entry : m_schemaUris)
        if (entry->family == ref.family && entry->generation == generation && std::strcmp(entry->schema, ref.value) == 0)
            return entry->uri.empty() ? nullptr : entry->uri.c_str();
    // Entries are never dropped while the document lives: nodes point at them.
    auto entry = std::make_unique<SchemaUri>();
    entry->family = ref.family;
    entry->schema = ref.value;
    entry->generation = generation;
    entry->uri = ref.family->NamespaceURI(ref.value).toStdString();
    // Each entry is allocated on its own because callers keep c_str() pointers: growth of the
    // vector then moves the unique_ptr, not the string and its characters.
    m_schemaUris.push_back(std::move(entry));
    const std::string &uri = m_schemaUris.back()->uri;
    return uri.empty() ? nullptr : uri.c_str();
}

// Counts on until the prefix is unbound in the scope: if NS1 is already declared there, the first
// result is NS2.
QByteArray TXMLDocument::nextPrefix(xmlNodePtr scope)
{
    for (;;) {
        const QByteArray prefix = "NS" + QByteArray::number(++m_prefixCounter);
        if (!xmlSearchNs(m_xml, scope, reinterpret_cast<const xmlChar *>(prefix.constData())))
            return prefix;
    }
}

// Ownership passes to the document, so node pointers handed out live until Close.
void TXMLDocument::adopt(TXMLNode *node)
{
    m_nodes.emplace_back(node);
}

// The element must already be unlinked, or Close would free it twice.
void TXMLDocument::discard(xmlNodePtr unlinked)
{
    m_unlinked.push_back(unlinked);
}

// The text must come from libxml2's allocator, since Close releases it with xmlFree.
void TXMLDocument::keepString(unsigned char *text)
{
    m_strings.push_back(text);
}

QByteArray TXMLDocument::dumpReceived(const char *encoding) const
{
    xmlBufferPtr buf = xmlBufferCreate();
    int options = XML_SAVE_AS_XML;
    if (!m_declaration)
        options |= XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, encoding, options);
    if (!ctx) {
        xmlBufferFree(buf);
        throw EXMLError(QStringLiteral("Кодировка \"%1\" не поддерживается").arg(QString::fromUtf8(encoding)));
    }
    xmlSaveDoc(ctx, m_xml);
    // Closing the context flushes what it still buffers, so the buffer is read only after this.
    xmlSaveClose(ctx);
    QByteArray out(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return out;
}

QByteArray TXMLDocument::encodeBuilt(const QString &encoding) const
{
    // The writer gets the codec's own CanEncode test, so the text it produces and the conversion
    // that follows rest on the same character set.
    if (encoding == QLatin1String("windows-1251"))
        return TCp1251Codec::Encode(
            TXMLWriter(&TCp1251Codec::CanEncode).Document(m_xml, m_declaration, m_version, encoding));
    return TXMLWriter().Document(m_xml, m_declaration, m_version, encoding).toUtf8();
}

QString TXMLDocument::XML() const
{
    if (!m_xml)
        return QString();
    if (m_kind == TXMLDocKind::Received) {
        if (!m_modified) {
            if (m_originalIsText)
                return m_originalText;
            // Kept bytes can be decoded directly for these two encodings; any other label falls
            // through to a UTF-8 dump of the tree.
            if (m_encoding == QLatin1String("UTF-8"))
                return QString::fromUtf8(m_original);
            if (m_encoding == QLatin1String("windows-1251"))
                return TCp1251Codec::Decode(m_original);
        }
        return QString::fromUtf8(dumpReceived("UTF-8"));
    }
    return TXMLWriter().Document(m_xml, m_declaration, m_version, m_encoding);
}

QByteArray TXMLDocument::SaveToBytes() const
{
    if (!m_xml)
        return QByteArray();
    if (m_kind == TXMLDocKind::Received) {
        if (!m_modified)
            return m_originalIsText ? m_originalText.toUtf8() : m_original;
        return dumpReceived(m_encoding.toUtf8().constData());
    }
    return encodeBuilt(m_encoding);
}

void TXMLDocument::SaveToFile(const QString &fileName) const
{
    writeFileAtomically(fileName, SaveToBytes());
}

QString TXMLDocument::FormatXMLText(const QString &text)
{
    TXMLDocument doc;
    // Loading as Built is what re-indents, since blanks are stripped on load and the writer lays
    // the text out anew. Parse errors reach the caller.
    doc.LoadFromXML(text, TXMLDocKind::Built);
    return doc.XML();
}

void TXMLDocument::SaveTextToFile(const QString &text, const QString &fileName, const QString &encoding)
{
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Built);
    doc.SetVersion(QStringLiteral("1.0"));
    // These settings must follow the load, which resets the encoding and the declaration flag. An
    // unsupported encoding throws here, before the file is touched.
    doc.SetEncoding(encoding);
    doc.SetXMLDeclaration(true);
    doc.SaveToFile(fileName);
}
