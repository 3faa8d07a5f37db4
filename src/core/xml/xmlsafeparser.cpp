#include "core/xml/xmlsafeparser.h"

#include "core/xml/xmlerror.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <mutex>

namespace {

xmlParserInputPtr refuseEveryEntity(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseEveryEntity);
    });
}

struct FirstError {
    bool set = false;
    int line = 0;
    int column = 0;
    QString reason;
};

thread_local FirstError *currentErrors = nullptr;

void collectError(void *, xmlErrorPtr error)
{
    FirstError *first = currentErrors;
    if (!first || first->set || !error || error->level < XML_ERR_ERROR)
        return;
    first->set = true;
    first->line = error->line;
    first->column = error->int2;
    first->reason = QString::fromUtf8(error->message ? error->message : "").trimmed();
}

}

void TXMLSafeParser::Init()
{
    initOnce();
}

int TXMLSafeParser::Options()
{
    return XML_PARSE_NONET | XML_PARSE_NOWARNING;
}

xmlDocPtr TXMLSafeParser::Parse(const QByteArray &data, const char *encoding)
{
    initOnce();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EXMLError(QStringLiteral("Недостаточно памяти для разбора XML"));
    FirstError first;
    currentErrors = &first;
    ctxt->sax->serror = collectError;
    ctxt->vctxt.error = nullptr;
    ctxt->vctxt.warning = nullptr;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, data.constData(), int(data.size()), nullptr, encoding, Options());
    const bool wellFormed = ctxt->wellFormed;
    const int line = ctxt->input ? ctxt->input->line : 0;
    const int column = ctxt->input ? ctxt->input->col : 0;
    xmlFreeParserCtxt(ctxt);
    currentErrors = nullptr;
    if (doc && wellFormed && xmlDocGetRootElement(doc))
        return doc;
    if (doc)
        xmlFreeDoc(doc);
    if (first.set)
        throw EXMLParseError(first.line, first.column, first.reason);
    throw EXMLParseError(line, column, QStringLiteral("Документ не содержит корневого элемента"));
}
