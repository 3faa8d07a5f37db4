// Rests requests.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/queryparameters.h"
#include "egais/bindings/replyrests_mini.h"
#include "egais/bindings/replyrests_v2.h"
#include "egais/bindings/replyrestsshop_mini.h"
#include "egais/bindings/replyrestsshop_v2.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

#include <stdexcept>

// Builds the requests for rests and the mark filter query, and reads the rests replies of the two
// registers in their full and mini forms. The register number ties both directions together: 1
// selects the warehouse query and 2 the shop query, and the parsers store the same numbers in
// Doc.Registr. The four parsers close and load XMLDocument1 themselves, then hand parseRestsReply
// an accessor for the reply and a lambda that reads one position. CreateQueryFilter stands apart,
// as it writes its text directly and leaves XMLDocument1 alone.
QString TEGAISXMLDataModule::CreateRestRequest(const QString &FSRARID, int Registr)
{
    return CreateRests("QueryRests_v2", "QueryRestsShop_v2", FSRARID, Registr);
}

QString TEGAISXMLDataModule::CreateRestRequestMini(const QString &FSRARID, int Registr)
{
    return CreateRests("QueryRests_Mini", "QueryRestsShop_Mini", FSRARID, Registr);
}

QString TEGAISXMLDataModule::CreateRests(const char *Warehouse, const char *Shop, const QString &FSRARID, int Registr)
{
    // No template: the envelope is made empty, in its namespace by default.
    XMLDocument1.Close();
    // The document is emptied as well as closed, since no template is loaded over it and nodes of
    // the previous document must not reach the new envelope.
    XMLDocument1.Clear();
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    docs->Get_Owner()->Set_FSRAR_ID(FSRARID);
    // Root only has to create the bare query element, which takes no parameters. Any other Registr
    // value gives an envelope that holds the owner but no query.
    if (Registr == 1 || Registr == 2)
        docs->Get_Document()->Root(QLatin1String(Registr == 1 ? Warehouse : Shop));
    return EndBuild();
}

namespace {

// A rest must have a readable quantity: "12.5" passes, while "12,5" or empty text raises and so
// aborts the whole parse instead of recording a zero.
double restsQuantity(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);   // C locale: the decimal point
    if (!ok)
        throw std::runtime_error(QStringLiteral("\"%1\" не является числом (количество в остатках ЕГАИС)").arg(text).toStdString());
    return value;
}

} // namespace

// Holds what the four rests parsers have in common. root is a pointer to the TXMLDocBody getter
// that yields the typed reply, and read fills one row from position i. The caller must have loaded
// the document already.
template <class Reply, class Read>
static void parseRestsReply(TXMLDocument &document, TEGAISRests &Doc, int Registr, Reply *(TXMLDocBody::*root)(), Read read)
{
    // Closes the document on leaving the function, also when read raises on a bad quantity.
    struct Closer {
        TXMLDocument &d;
        ~Closer() { d.Close(); }
    } closer{document};
    Reply *reply = (GetDocuments(&document)->Get_Document()->*root)();
    TEGAISXMLDataModule::TryReadDateTime(reply->Get_RestsDate(), Doc.DocDate);
    Doc.Registr = Registr;
    // Old rows go only once the reply has been reached, and new ones are added when fully read. If
    // the third position raises, Doc keeps the first two rows, with the date and register already
    // set.
    Doc.Rows.clear();
    auto *products = reply->Get_Products();
    const int count = products->Count();
    Doc.Rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<TEGAISRow>();
        read(*row, i, products);
        Doc.Rows.push_back(std::move(row));
    }
}

void TEGAISXMLDataModule::ParseRests(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    // Empty XML leaves Doc untouched, including its old rows and register, and the shared document
    // stays closed.
    if (Doc.XML.isEmpty())
        return;
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    parseRestsReply(XMLDocument1, Doc, 1, &TXMLDocBody::Get_ReplyRests_v2<>, [this](TEGAISRow &row, int i, TXMLProducts_rst2 *products) {
        TXMLStockPositionType_rst2 *p = products->Get_StockPosition(i);
        row.ARegID = p->Get_InformF1RegId();
        row.BRegID = p->Get_InformF2RegId();
        ParceProduct(row.Product, p->Get_Product());
        row.Quantity = restsQuantity(p->Get_Quantity());
    });
}

void TEGAISXMLDataModule::ParseRestsShop(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    if (Doc.XML.isEmpty())
        return;
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    parseRestsReply(XMLDocument1, Doc, 2, &TXMLDocBody::Get_ReplyRestsShop_v2<>,
                    [this](TEGAISRow &row, int i, TXMLProducts_rsts2 *products) {
                        // Shop positions give only a product and a quantity here, so ARegID and
                        // BRegID keep their initial values.
                        TXMLShopPositionType_rsts2 *p = products->Get_ShopPosition(i);
                        ParceProduct(row.Product, p->Get_Product());
                        row.Quantity = restsQuantity(p->Get_Quantity());
                    });
}

void TEGAISXMLDataModule::ParseRestsMini(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    if (Doc.XML.isEmpty())
        return;
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    parseRestsReply(XMLDocument1, Doc, 1, &TXMLDocBody::Get_ReplyRests_Mini<>, [](TEGAISRow &row, int i, TXMLProducts_rstm *products) {
        TXMLStockPositionType_rstm *p = products->Get_StockPosition(i);
        row.ARegID = p->Get_Inform1RegId();
        row.BRegID = p->Get_Inform2RegId();
        // The mini form names the product by its code alone, so no other product field is filled
        // and ParceProduct is not needed.
        row.Product.AlcCod = p->Get_AlcCode();
        row.Quantity = restsQuantity(p->Get_Quantity());
    });
}

void TEGAISXMLDataModule::ParseRestsShopMini(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    if (Doc.XML.isEmpty())
        return;
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    parseRestsReply(XMLDocument1, Doc, 2, &TXMLDocBody::Get_ReplyRestsShop_Mini<>,
                    [](TEGAISRow &row, int i, TXMLProducts_rstsm *products) {
                        TXMLShopPositionType_rstsm *p = products->Get_ShopPosition(i);
                        row.Product.AlcCod = p->Get_AlcCode();
                        row.Quantity = restsQuantity(p->Get_Quantity());
                    });
}

QString TEGAISXMLDataModule::CreateQueryFilter(const QString &FSRARID, const TEGAISRests &aRests)
{
    // The default namespace is that of QueryFilter, so the unprefixed "bc" elements fall into it.
    // The three values are substituted in a single arg call, which does not look for placeholders
    // inside text already inserted.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents Version=\"1.0\" xmlns=\"%1\" xmlns:ns=\"%2\">"
                                  "<ns:Owner><ns:FSRAR_ID>%3</ns:FSRAR_ID></ns:Owner><ns:Document><ns:QueryFilter>")
                       .arg(EgaisNamespace(QStringLiteral("QueryFilter")).toHtmlEscaped(),
                            EgaisNamespace(QStringLiteral("WB_DOC_SINGLE_01")).toHtmlEscaped(), FSRARID.toHtmlEscaped());
    // Marks of all rows form one flat list in row order; which row a mark came from is not
    // recorded.
    for (const auto &row : aRests.Rows)
        for (const TEGAISMark *mark : row->Marks())
            text += QStringLiteral("<bc>") + mark->Mark.toHtmlEscaped() + QStringLiteral("</bc>");
    return text + QStringLiteral("</ns:QueryFilter></ns:Document></ns:Documents>");
}
