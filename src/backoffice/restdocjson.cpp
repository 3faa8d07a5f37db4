/*
 * Turns a loaded stock document into one JSON object: header members first, then an array whose
 * elements hold a full product object beside the row's quantity and prices. It only reads the
 * document.
 */
#include "backoffice/restdocjson.h"

#include "backoffice/jsontextwriter.h"
#include "backoffice/productobjectwriter.h"
#include "backoffice/restdoc.h"
#include "catalog/productinfo.h"

namespace {
const char *docTypeName(TRestsDocType t)
{
    switch (t) {
    case rdtTTNPlus: return "IncommingTTN";
    case rdtSkladPlus: return "IncommingOrder";
    case rdtSkladMinus: return "OutcommingOrder";
    case rdtTTNMinus: return "OutcommingTTN";
    case rdtCheck: break;
    }
    return nullptr;
}
} // namespace

QString RestDocToJSON(const TRestDoc &Doc)
{
    // The final fromLatin1 depends on this mode: raw UTF-8 bytes would become wrong characters
    // there.
    TJsonTextWriter out(TJsonTextWriter::Escape::AsciiOnly);
    out.BeginObject();
    // The document's key goes out as text, while the product's "cod" inside a row is a number.
    out.Key("Cod").String(QString::number(Doc.Cod));
    out.Key("DocDate").String(TJsonTextWriter::LocalTimeWithOffsetText(Doc.DocDate));
    out.Key("DocType").Integer(int(Doc.DocType));
    // For rdtCheck there is no name and the member is left out; DocType still carries 3.
    if (const char *name = docTypeName(Doc.DocType))
        out.Key("DocTypeName").String(QString::fromLatin1(name));
    out.Key("TTNNumber").String(Doc.TTNNumber);
    out.Key("TTNDate").String(TJsonTextWriter::LocalTimeWithOffsetText(Doc.TTNDate));
    out.Key("AcceptDate").String(TJsonTextWriter::LocalTimeWithOffsetText(Doc.AcceptDate));
    out.Key("PartnerName").String(Doc.supplier.Name());
    out.Key("PartnerINN").String(Doc.supplier.INN);
    out.Key("PartnerKPP").String(Doc.supplier.KPP);
    out.Key("Notes").String(Doc.Notes);
    out.Key("rows").BeginArray();
    for (const auto &row : Doc.Rows) {
        TProductInfo info;
        ProductToProductInfo(info, row->Product, true);
        out.BeginObject();
        // The key is left open here, and the object written next becomes its value.
        out.Key("product");
        TProductObjectWriter::Write(out, info);
        out.Key("Quantity").Number(row->Quantity);
        out.Key("PriceZak").Number(row->PriceZak.toDouble());
        out.Key("PriceRoz").Number(row->PriceRoz.toDouble());
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return QString::fromLatin1(out.Text());
}
