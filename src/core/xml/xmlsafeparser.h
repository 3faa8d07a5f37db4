#pragma once

#include <QByteArray>

struct _xmlDoc;

// Parses text from anywhere without network access, DTD loading, default
// attributes, validation, XInclude, entity substitution or raised limits;
// every external entity is refused. Malformed text raises EXMLParseError
// with line, column and the parser's reason.
class TXMLSafeParser {
public:
    // encoding: nullptr to follow the text's own declaration.
    static _xmlDoc *Parse(const QByteArray &data, const char *encoding);
    static int Options();
    // Sets libxml2 up once per process (also refusing every external entity).
    static void Init();
};
