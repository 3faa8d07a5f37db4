/*
 * Reads short XML replies into plain values: a child text such as the address, error or CN, a
 * timestamp, and the list of waiting documents. The methods share the XMLDocument1 member, loading
 * the text and closing the document again before they return, so they must not be nested or run in
 * parallel on one module. The list parser only creates typed entries with an address and a reply
 * id; it does not read the documents themselves.
 */
#include "egais/egaisxmldatamodule.h"

#include "core/datetimeutils.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"

namespace {

// The document of a list entry; the list's types differ from the stored ones.
TEGAISDOCPtr NewListedDoc(int type)
{
    // Several type numbers may share one class: 5 and 37 both give TEGAISRests. A number without a
    // case still yields a plain TEGAISDOC, so the caller can use the pointer without a null test.
    switch (type) {
    case 0: return std::make_unique<TEGAISTTN>();
    case 8: return std::make_unique<TEGAISInformB>();
    case 6: return std::make_unique<TEGAISTicket>();
    case 5: case 17: case 29: case 32: case 36: case 37: case 38: return std::make_unique<TEGAISRests>();
    case 4: return std::make_unique<TEGAISReplyAP>();
    case 3: return std::make_unique<TEGAISReplyClient>();
    case 1: case 15: return std::make_unique<TEGAISWayBillAct>();
    default: return std::make_unique<TEGAISDOC>();
    }
}

// A reply's root child text by local name, in any namespace.
QString RootChildText(TXMLDocument &doc, const QString &aXML, const char *name, bool *hasRoot = nullptr)
{
    doc.LoadFromXML(aXML, TXMLDocKind::Received);
    // A missing root, a missing child and an empty child all end as the same empty text.
    QString text;
    TXMLNode *root = doc.DocumentElement();
    if (hasRoot)
        *hasRoot = root && root->Exists();
    if (root && root->Exists()) {
        TXMLNode *child = root->FindNode(QString::fromLatin1(name), QString());
        if (child)
            text = child->Text();
    }
    doc.Close();
    return text;
}

} // namespace

QString TEGAISXMLDataModule::GetResultUrl(const QString &aXML)
{
    return RootChildText(XMLDocument1, aXML, "url");
}

bool TEGAISXMLDataModule::ParseResporseError(const QString &aXML, QString &MessageText)
{
    MessageText = RootChildText(XMLDocument1, aXML, "error");
    if (!MessageText.isEmpty())
        return true;
    // Without an error text the whole reply becomes the message, so MessageText is overwritten
    // whichever result is returned.
    MessageText = aXML;
    return false;
}

QString TEGAISXMLDataModule::ParseFSRARID(const QString &XML)
{
    return RootChildText(XMLDocument1, XML, "CN");
}

QDateTime TEGAISXMLDataModule::ParseLastUnsendedChechDate(const QString &aXML)
{
    XMLDocument1.LoadFromXML(aXML, TXMLDocKind::Received);
    TXMLNode *root = XMLDocument1.DocumentElement();
    QString stamp;
    // A root without children gives the zero date; with children but no timestamp, an empty text
    // goes to the converter.
    const bool hasChildren = root && root->Exists() && root->ChildCount() > 0;
    if (hasChildren) {
        TXMLNode *child = root->FindNode(QStringLiteral("timestamp"), QString());
        if (child)
            stamp = child->Text();
    }
    XMLDocument1.Close();
    return hasChildren ? UTMTimestampToDateTime(stamp) : DateTimeUtils::zeroDateTime();
}

void TEGAISXMLDataModule::ParseDocList(const QString &aXML, TEGAISDOCList &DOCList)
{
    XMLDocument1.LoadFromXML(aXML, TXMLDocKind::Received);
    try {
        TXMLNode *root = XMLDocument1.DocumentElement();
        const int count = root && root->Exists() ? root->ChildCount() : 0;
        for (int i = 0; i < count; ++i) {
            TXMLNode *entry = root->Child(i);
            if (!entry || entry->LocalName() != QStringLiteral("url"))
                continue;
            const QString text = entry->Text().trimmed();
            // The type is worked out from the listed address, before StripOptOutPrefix is applied
            // to it for Adres.
            const int type = GetEGAISDocType(text);
            TEGAISDOCPtr doc = NewListedDoc(type);
            doc->DocType = type;
            doc->Adres = StripOptOutPrefix(text);
            if (entry->HasAttribute(QStringLiteral("replyId")))
                doc->replyId = entry->Attribute(QStringLiteral("replyId"));
            DOCList.push_back(std::move(doc));
        }
    } catch (...) {
        // The shared document is closed on failure too; entries already pushed stay in DOCList.
        XMLDocument1.Close();
        throw;
    }
    XMLDocument1.Close();
}
