/*
 * Turns a receipt's marked alcohol rows into XML for EGAIS in two layouts, a flat Cheque element
 * and a ChequeV3 document in an envelope, and reads XML that comes back. Both builders use the
 * same row filter and the same date fallback, so they report the same bottles and time for a given
 * receipt. They differ in how they express a return and a missing barcode. The reply readers fill
 * their output arguments and return false when the expected text is absent, while the goods
 * attribute reader changes the product in place.
 */
#include "catalog/kassaxmldatamodule.h"

#include "catalog/check.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "core/xml/xmldocument.h"
#include "egais/bindings/chequev3.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/wb_doc_single_01.h"

#include <stdexcept>
#include <vector>

namespace {

// The rows reported to EGAIS with their positions: not deleted, not weighed,
// marked alcohol.
std::vector<const TCheckRow *> reportedRows(const TCheck &check)
{
    // Borrowed pointers into check.Rows, usable only while the receipt and its rows stay alive. An
    // empty list is no error: the builders then write a document without bottles.
    std::vector<const TCheckRow *> rows;
    for (size_t i = 0; i < check.Rows.size(); ++i) {
        const TCheckRow *r = check.Rows[i].get();
        if (r->Deleted || r->Product.Weight || r->Product.ProductType() != ptAlcohol)
            continue;
        // Tested after the filter, so a deleted or weighed row without a mark does not stop the
        // receipt. The message carries the zero-based index in check.Rows, skipped rows included.
        if (r->AM.isEmpty())
            throw std::runtime_error(QStringLiteral("Ошибка формирования чека для отправки в ЕГАИС. Строка %1: "
                                                    "Нет акцизной марки")
                                         .arg(i)
                                         .toStdString());
        rows.push_back(r);
    }
    return rows;
}

QDateTime chequeTime(const TCheck &check, const QDateTime &date)
{
    // A zero date means the caller has no time of its own.
    return DateTimeUtils::isZero(date) ? check.DocDate : date;
}

QString price(Currency value)
{
    // QString::number ignores the locale, so the separator is a point: 150 gives "150.00".
    return QString::number(value.toDouble(), 'f', 2);
}

} // namespace

QString TKassaXMLDataModule::CreateCheck(const TCheck &aCheck, bool isReturn, const QDateTime &aDate)
{
    // Collected first, so a missing mark throws before any XML is built.
    const std::vector<const TCheckRow *> rows = reportedRows(aCheck);
    TXMLDocument doc;
    doc.LoadFromXML(QStringLiteral("<Cheque/>"), TXMLDocKind::Built);
    TXMLNode *root = doc.DocumentElement();
    root->SetAttribute(QStringLiteral("inn"), Options->KassaINN());
    if (!Options->KassaKPP().isEmpty())
        root->SetAttribute(QStringLiteral("kpp"), Options->KassaKPP());
    root->SetAttribute(QStringLiteral("kassa"), aCheck.FNSerialNumber.isEmpty() ? QStringLiteral("1") : aCheck.FNSerialNumber);
    root->SetAttribute(QStringLiteral("address"), Options->KassaAdres());
    root->SetAttribute(QStringLiteral("name"), Options->KassaName());
    root->SetAttribute(QStringLiteral("datetime"), chequeTime(aCheck, aDate).toString(QStringLiteral("ddMMyyHHmm")));
    root->SetAttribute(QStringLiteral("shift"), QString::number(aCheck.Smena));
    // The offset keeps a return's number apart from the sale's: receipt 57 goes out as 57 when
    // sold and 10057 when returned.
    root->SetAttribute(QStringLiteral("number"), QString::number(aCheck.DocNumber + (isReturn ? 10000 : 0)));
    for (const TCheckRow *r : rows) {
        TXMLNode *bottle = root->AddChild(QStringLiteral("Bottle"));
        bottle->SetAttribute(QStringLiteral("barcode"), r->AM);
        if (IsValidEAN(r->Barcode))
            bottle->SetAttribute(QStringLiteral("ean"), r->Barcode);
        // This layout has no operation type, so the sign marks a return: a price of 150 becomes
        // "-150.00".
        bottle->SetAttribute(QStringLiteral("price"), price(isReturn ? Currency() - r->Price() : r->Price()));
    }
    return doc.XML();
}

QString TKassaXMLDataModule::CreateNewCheck(const TCheck &aCheck, bool isReturn, const QDateTime &aDate)
{
    const std::vector<const TCheckRow *> rows = reportedRows(aCheck);
    const QString envelope =
        QStringLiteral("<ns:Documents Version=\"1.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:ns=\"%1\" xmlns:ck=\"%2\" xmlns:oref=\"%3\" xmlns:pref=\"%4\"> </ns:Documents>")
            .arg(EgaisNamespace(QStringLiteral("WB_DOC_SINGLE_01")), EgaisNamespace(QStringLiteral("ChequeV3")),
                 EgaisNamespace(QStringLiteral("ClientRef_v2")), EgaisNamespace(QStringLiteral("ProductRef_v2")));
    TXMLDocument doc;
    doc.LoadFromXML(envelope, TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(aCheck.FSRARID);
    TXMLChequeV3Type_chqv3 *cheque = docs->Get_Document()->Get_ChequeV3();
    // Identity is the plain DocNumber for sales and returns alike; the offset goes only into the
    // header's Number.
    cheque->Set_Identity(QString::number(aCheck.DocNumber));
    const QDateTime t = chequeTime(aCheck, aDate);
    TXMLHeader_chqv3 *header = cheque->Get_Header();
    // Zero-padded fields with milliseconds and no zone suffix: nine seconds and 7 ms end in
    // "09.007".
    header->Set_Date(QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", t.date().year(), t.date().month(),
                                       t.date().day(), t.time().hour(), t.time().minute(), t.time().second(),
                                       t.time().msec()));
    header->Set_Kassa(aCheck.FNSerialNumber.isEmpty() ? aCheck.FRSerialNumber : aCheck.FNSerialNumber);
    header->Set_Shift(aCheck.Smena);
    header->Set_Number(int(aCheck.DocNumber + (isReturn ? 10000 : 0)));
    header->Set_Type(isReturn ? QStringLiteral("Возврат") : QStringLiteral("Продажа"));
    TXMLContent_chqv3 *content = cheque->Get_Content();
    for (const TCheckRow *r : rows) {
        TXMLBottle_chqv3 *bottle = content->Get_Bottle()->Add();
        bottle->Set_Barcode(r->AM);
        // Unlike CreateCheck, which leaves the attribute out, EAN is written for each bottle, with
        // zeros when the barcode fails the check.
        bottle->Set_EAN(IsValidEAN(r->Barcode) ? r->Barcode : QStringLiteral("0000000000000"));
        // Stays positive for a return, because the header's Type already tells the direction.
        bottle->Set_Price(price(r->Price()));
    }
    return doc.XML();
}

bool TKassaXMLDataModule::GetCheckResult(const QString &aResponse, QString &aUrl, QString &aSign)
{
    // Without a url, aSign keeps the caller's value and the result is false.
    aUrl = TextBetween(aResponse, QStringLiteral("<url>"), QStringLiteral("</url>")).trimmed();
    if (!aUrl.isEmpty())
        aSign = TextBetween(aResponse, QStringLiteral("<sign>"), QStringLiteral("</sign>")).trimmed();
    return !aUrl.isEmpty() && !aSign.isEmpty();
}

bool TKassaXMLDataModule::ParseResporseError(const QString &aResponse, QString &aError)
{
    TXMLDocument doc;
    doc.LoadFromXML(aResponse, TXMLDocKind::Received);
    TXMLNode *root = doc.DocumentElement();
    // A missing root or error element, or an empty one, gives false, so false means only that no
    // error text was found.
    TXMLNode *error = root ? root->FindNode(QStringLiteral("error"), QString()) : nullptr;
    aError = error ? error->Text() : QString();
    return !aError.isEmpty();
}

// Handles one goods_attr element per call; another root or an unknown attr_id leaves the product
// unchanged.
void TKassaXMLDataModule::ParseShtrihDopData(TProduct &aProduct, const QString &aXML)
{
    TXMLDocument doc;
    doc.LoadFromXML(aXML, TXMLDocKind::Received);
    TXMLNode *root = doc.DocumentElement();
    if (!root || root->LocalName() != QLatin1String("goods_attr"))
        return;
    const QString id = root->Attribute(QStringLiteral("attr_id"));
    const QString text = root->Text();
    if (id == QLatin1String("22"))
        aProduct.ProductVCode = text;
    else if (id == QLatin1String("23"))
        aProduct.Capacity = text;
    else if (id == QLatin1String("24")) {
        // Other values keep the current type. Ids 32 and 33 change only ptNotAlcohol, so they do
        // not overwrite beer set here earlier.
        if (text == QLatin1String("1"))
            aProduct.SetProductType(ptBeer);
    } else if (id == QLatin1String("27"))
        aProduct.AlcVolume = text;
    else if (id == QLatin1String("28"))
        aProduct.FreePrice = text == QLatin1String("1");
    else if (id == QLatin1String("30"))
        aProduct.AddAlcCodes(text);
    else if ((id == QLatin1String("32") || id == QLatin1String("33")) && aProduct.ProductType() == ptNotAlcohol)
        aProduct.SetProductType(ptAlcohol);
}
