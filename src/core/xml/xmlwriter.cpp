#include "core/xml/xmlwriter.h"

#include "core/xml/xmlerror.h"

#include <libxml/tree.h>
#include <cstring>

namespace {

bool isBlank(const xmlChar *text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

bool isTextLike(xmlNodePtr n)
{
    return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_ENTITY_REF_NODE;
}

// Decodes one UTF-8 sequence; returns its length.
int decodeUtf8(const xmlChar *p, char32_t &cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) { cp = c; return 1; }
    if ((c >> 5) == 0x6 && p[1]) { cp = ((c & 0x1F) << 6) | (p[1] & 0x3F); return 2; }
    if ((c >> 4) == 0xE && p[1] && p[2]) {
        cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if ((c >> 3) == 0x1E && p[1] && p[2] && p[3]) {
        cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return 4;
    }
    cp = 0xFFFD;
    return 1;
}

}

QString TXMLWriter::Document(xmlDocPtr doc, bool declaration, const QString &version, const QString &encoding)
{
    m_out.clear();
    if (declaration) {
        m_out += "<?xml version=\"";
        m_out += version.toStdString();
        m_out += "\" encoding=\"";
        m_out += encoding.toStdString();
        m_out += "\"?>\n";
    }
    for (xmlNodePtr n = doc ? doc->children : nullptr; n; n = n->next) {
        if (n->type == XML_DTD_NODE) {
            xmlBufferPtr buf = xmlBufferCreate();
            xmlNodeDump(buf, doc, n, 0, 0);
            m_out.append(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
            xmlBufferFree(buf);
            m_out += '\n';
            continue;
        }
        node(n, 0);
        m_out += '\n';
    }
    return QString::fromUtf8(m_out.data(), qsizetype(m_out.size()));
}

QString TXMLWriter::Element(xmlNodePtr el)
{
    m_out.clear();
    element(el, 0);
    return QString::fromUtf8(m_out.data(), qsizetype(m_out.size()));
}

void TXMLWriter::StripBlanks(xmlNodePtr node)
{
    bool hasElement = false;
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            hasElement = true;
            break;
        }
    xmlNodePtr c = node->children;
    while (c) {
        xmlNodePtr next = c->next;
        if (c->type == XML_TEXT_NODE && hasElement && isBlank(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            StripBlanks(c);
        }
        c = next;
    }
}

void TXMLWriter::indent(int depth)
{
    if (m_inline)
        return;
    m_out.append(size_t(depth) * 2, ' ');
}

void TXMLWriter::node(xmlNodePtr n, int depth)
{
    switch (n->type) {
    case XML_ELEMENT_NODE:
        element(n, depth);
        break;
    case XML_COMMENT_NODE:
        indent(depth);
        m_out += "<!--";
        plain(n->content, "комментарий");
        m_out += "-->";
        break;
    case XML_PI_NODE:
        indent(depth);
        m_out += "<?";
        plain(n->name, "инструкция обработки");
        if (n->content && *n->content) {
            m_out += ' ';
            plain(n->content, "инструкция обработки");
        }
        m_out += "?>";
        break;
    default:
        indent(depth);
        inlineContent(n);
        break;
    }
}

void TXMLWriter::name(xmlNodePtr el)
{
    if (el->ns && el->ns->prefix) {
        plain(el->ns->prefix, "имя");
        m_out += ':';
    }
    plain(el->name, "имя");
}

void TXMLWriter::element(xmlNodePtr el, int depth)
{
    indent(depth);
    m_out += '<';
    name(el);
    for (xmlNsPtr ns = el->nsDef; ns; ns = ns->next) {
        m_out += " xmlns";
        if (ns->prefix) {
            m_out += ':';
            plain(ns->prefix, "имя");
        }
        m_out += "=\"";
        escaped(ns->href, true);
        m_out += '"';
    }
    for (xmlAttrPtr a = el->properties; a; a = a->next) {
        m_out += ' ';
        if (a->ns && a->ns->prefix) {
            plain(a->ns->prefix, "имя");
            m_out += ':';
        }
        plain(a->name, "имя");
        m_out += "=\"";
        for (xmlNodePtr v = a->children; v; v = v->next) {
            if (v->type == XML_ENTITY_REF_NODE) {
                m_out += '&';
                plain(v->name, "имя");
                m_out += ';';
            } else {
                escaped(v->content, true);
            }
        }
        m_out += '"';
    }

    bool empty = true, hasText = false, hasBlank = false, hasElement = false;
    for (xmlNodePtr c = el->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE && (!c->content || !*c->content))
            continue;
        empty = false;
        if (c->type == XML_TEXT_NODE && isBlank(c->content))
            hasBlank = true;
        else if (isTextLike(c))
            hasText = true;
        else
            hasElement = true;
    }
    // Blanks between elements (a template's layout) give way to the indentation.
    if (hasBlank && !hasElement)
        hasText = true;
    if (empty) {
        m_out += "/>";
        return;
    }
    m_out += '>';
    if (hasText || m_inline) {
        // A text element, or mixed content whose text must stay as it is.
        inlineContent(el->children);
    } else {
        for (xmlNodePtr c = el->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE)
                continue;
            m_out += '\n';
            node(c, depth + 1);
        }
        m_out += '\n';
        indent(depth);
    }
    m_out += "</";
    name(el);
    m_out += '>';
}

void TXMLWriter::inlineContent(xmlNodePtr first)
{
    for (xmlNodePtr c = first; c; c = c->next) {
        switch (c->type) {
        case XML_TEXT_NODE:
            escaped(c->content, false);
            break;
        case XML_CDATA_SECTION_NODE: {
            // "]]>" cannot stand inside one section, so it is split there.
            std::string text = c->content ? reinterpret_cast<const char *>(c->content) : "";
            m_out += "<![CDATA[";
            size_t pos = 0, hit;
            while ((hit = text.find("]]>", pos)) != std::string::npos) {
                plain(reinterpret_cast<const xmlChar *>(text.substr(pos, hit + 2 - pos).c_str()), "CDATA");
                m_out += "]]><![CDATA[";
                pos = hit + 2;
            }
            plain(reinterpret_cast<const xmlChar *>(text.substr(pos).c_str()), "CDATA");
            m_out += "]]>";
            break;
        }
        case XML_ENTITY_REF_NODE:
            m_out += '&';
            plain(c->name, "имя");
            m_out += ';';
            break;
        case XML_ELEMENT_NODE:
            // Mixed content: written as it stands, without indentation.
            ++m_inline;
            element(c, 0);
            --m_inline;
            break;
        default:
            ++m_inline;
            node(c, 0);
            --m_inline;
            break;
        }
    }
}

void TXMLWriter::escaped(const xmlChar *text, bool attribute)
{
    if (!text)
        return;
    for (const xmlChar *p = text; *p;) {
        const xmlChar c = *p;
        switch (c) {
        case '&': m_out += "&amp;"; ++p; continue;
        case '<': m_out += "&lt;"; ++p; continue;
        case '>': m_out += "&gt;"; ++p; continue;
        case '\r': m_out += "&#13;"; ++p; continue;
        case '"':
            m_out += attribute ? "&quot;" : "\"";
            ++p;
            continue;
        case '\n':
            m_out += attribute ? "&#10;" : "\n";
            ++p;
            continue;
        case '\t':
            m_out += attribute ? "&#9;" : "\t";
            ++p;
            continue;
        default:
            break;
        }
        if (c < 0x80 || !m_encodable) {
            m_out += char(c);
            ++p;
            continue;
        }
        char32_t cp;
        const int len = decodeUtf8(p, cp);
        if (m_encodable(cp))
            m_out.append(reinterpret_cast<const char *>(p), size_t(len));
        else
            m_out += "&#" + std::to_string(unsigned(cp)) + ';';
        p += len;
    }
}

// Names, comments and the like cannot hold references: a character the
// target encoding lacks there is an error.
void TXMLWriter::plain(const xmlChar *text, const char *what)
{
    if (!text)
        return;
    for (const xmlChar *p = text; *p;) {
        if (*p < 0x80 || !m_encodable) {
            m_out += char(*p);
            ++p;
            continue;
        }
        char32_t cp;
        const int len = decodeUtf8(p, cp);
        if (!m_encodable(cp))
            throw EXMLError(QStringLiteral("Символ U+%1 нельзя записать в выбранной кодировке (%2)")
                                .arg(uint(cp), 4, 16, QLatin1Char('0'))
                                .arg(QString::fromUtf8(what)));
        m_out.append(reinterpret_cast<const char *>(p), size_t(len));
        p += len;
    }
}
