#pragma once

#include <QString>
#include <string>

struct _xmlDoc;
struct _xmlNode;

// The indented form of built documents: UTF-8, LF line ends, one element per
// line indented two spaces per level, a text element on one line, an empty
// element as <Name/>, declarations before attributes in the order made.
// Characters the target encoding lacks are written as numeric references.
class TXMLWriter {
public:
    using Encodable = bool (*)(char32_t);

    explicit TXMLWriter(Encodable encodable = nullptr) : m_encodable(encodable) {}

    QString Document(_xmlDoc *doc, bool declaration, const QString &version, const QString &encoding);
    QString Element(_xmlNode *element);

    // Drops whitespace-only text between elements, so a given text can be
    // indented afresh.
    static void StripBlanks(_xmlNode *node);

private:
    void node(_xmlNode *n, int depth);
    void element(_xmlNode *el, int depth);
    void inlineContent(_xmlNode *first);
    void name(_xmlNode *el);
    void escaped(const unsigned char *text, bool attribute);
    void plain(const unsigned char *text, const char *what);
    void indent(int depth);

    Encodable m_encodable;
    int m_inline = 0;
    std::string m_out;
};
