/*
 * Translates the operator's JSON into packets, documents and waybills without sending anything.
 * List items go through ReadPacket, which hands each nested document to ReadDoc; a document's
 * content goes through ReadWaybill. All of them rest on the same small converters, so an absent
 * member falls back to a default while a value of the wrong kind raises TNetError. Numbers in a
 * waybill that do not convert raise std::runtime_error instead.
 */
#include "backoffice/restdoc.h"
#include "edi/edijsonread.h"
#include "edi/edilight.h"

#include <limits>
#include <stdexcept>

using edijson::At;
using edijson::Integer;
using edijson::Text;
using json = nlohmann::ordered_json;

namespace {

// The operator's codes in TEDIDocStatus order.
constexpr int StatusCodes[EDIDocStatusCount] = {0, 11, 1, 2, 12, 3, 13, 4, 5, 15, 7, 8, 14, 9, 10, 9999};
// ... and in TEDIDocType order.
constexpr int TypeCodes[EDIDocTypeCount] = {-4,  -1,  110, 111, 112, 113, 114, 115, 500, 501, 502,
                                            504, 505, 800, 801, 802, 804, 805, 204, 404, -9999};

// Only a missing or null member gives the fallback. A zero is a real time, 1 January 1970 UTC.
QDateTime unixTime(const json &object, const char *name, const QDateTime &fallback = QDateTime())
{
    const json *value = At(object, {name});
    if (!value || value->is_null())
        return fallback;
    return QDateTime::fromSecsSinceEpoch(Integer(value, 0, name), Qt::UTC);
}

Currency kopecks(const json *value, const char *name)
{
    const qint64 k = Integer(value, 0, name);
    // Checked before the multiplication, which could otherwise overflow. One kopeck is 100 raw
    // units, so 12345 kopecks become raw 1234500.
    if (k > Currency::MaxRaw / 100 || k < -(Currency::MaxRaw / 100))
        edijson::Garbled(QString::fromLatin1(name));
    return Currency::fromRaw(k * 100);
}

double quantity(const json *value, const char *name)
{
    if (!value || value->is_null())
        return 0;
    const QString text = Text(value, name);
    bool ok = false;
    // The conversion follows the C locale: "1.5" reads, "1,5" raises. An empty string raises too,
    // whereas a missing value has already given 0.
    const double q = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(("\"" + text + "\" не является числом").toStdString());
    return q;
}

Currency money(const json *value, const char *name)
{
    if (!value || value->is_null())
        return Currency();
    const QString text = Text(value, name).trimmed();
    Currency c;
    // Currency's own parser goes first; only text it declines takes the way through a double,
    // which may round.
    if (Currency::tryParse(text, c))
        return c;
    bool ok = false;
    const double d = text.toDouble(&ok);
    // Written as a negated range so that NaN, for which every comparison is false, is rejected
    // along with infinities and amounts too large.
    if (!ok || !(d > -9e14 && d < 9e14))
        throw std::runtime_error(("\"" + text + "\" не является числом").toStdString());
    return Currency::fromDouble(d);
}

// An absent object leaves the contragent as it was. A present one overwrites the id, INN and short
// name, even with empty text, but a full name already there is kept.
void readParticipant(const json *object, TContragent &c)
{
    if (!edijson::Object(object, "participant"))
        return;
    c.EDI_ID = Text(At(*object, {"id"}), "id");
    c.INN = Text(At(*object, {"inn"}), "inn");
    // Surname, name and patronymic, single blanks between those given.
    QStringList parts;
    for (const char *name : {"surname", "name", "patronymic"}) {
        const QString part = Text(At(*object, {name}), name).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    c.ShortName = parts.join(u' ');
    if (c.FullName.isEmpty())
        c.FullName = c.ShortName;
}

void readContragent(const json *object, TContragent &c)
{
    if (!edijson::Object(object, "contragent"))
        return;
    c.ShortName = c.FullName = Text(At(*object, {"name"}), "name");
    c.INN = Text(At(*object, {"inn"}), "inn");
    c.EDI_ID = Text(At(*object, {"id"}), "id");
    c.EDI_ExtraId = Text(At(*object, {"extra_id"}), "extra_id");
}

void addMarks(const json *array, TRestDocRow &row, const char *name)
{
    // A missing list adds no marks; a value that is not an array raises.
    if (const json *marks = edijson::Array(array, name))
        for (const json &m : *marks)
            row.AddMark(Text(&m, name), false);
}

} // namespace

TEDIDocStatus TEDILight::StatusOf(qint64 code)
{
    // The position in the table is the enum value, so the table and TEDIDocStatus must change
    // together. Code 11 stands at position 1 and gives TEDIDocStatus(1); code 6 is not listed and
    // gives edsDraf.
    for (int i = 0; i < EDIDocStatusCount; ++i)
        if (StatusCodes[i] == code)
            return TEDIDocStatus(i);
    return edsDraf;
}

TEDIDocType TEDILight::TypeOf(qint64 code)
{
    // Works by position as StatusOf does: code 110 stands at position 2 and gives TEDIDocType(2),
    // while 503 is not listed and gives ediUnknown.
    for (int i = 0; i < EDIDocTypeCount; ++i)
        if (TypeCodes[i] == code)
            return TEDIDocType(i);
    return ediUnknown;
}

void TEDILight::ReadDoc(const json &item, const QString &inn, TEDIDoc &aDoc)
{
    if (!item.is_object())
        edijson::Garbled(QStringLiteral("документ"));
    aDoc.id = Text(At(item, {"id"}), "id");
    aDoc.created_at = unixTime(item, "created_at");
    aDoc.DocNumber = Text(At(item, {"number"}), "number");
    aDoc.DocDate = unixTime(item, "date");
    // An absent total leaves the field untouched, whereas ReadPacket sets its totals to zero.
    if (const json *v = At(item, {"total_price"}); v && !v->is_null())
        aDoc.total_price = kopecks(v, "total_price");
    if (const json *v = At(item, {"total_vat_amount"}); v && !v->is_null())
        aDoc.total_vat_amount = kopecks(v, "total_vat_amount");
    aDoc.processed_at = unixTime(item, "processed_at");
    // The table has no code -1, so a document without a status reads as edsDraf.
    aDoc.DocStatus = StatusOf(Integer(At(item, {"status"}), -1, "status"));
    aDoc.DocType = TypeOf(Integer(At(item, {"type"}), -1, "type"));
    aDoc.INN = inn;
}

void TEDILight::ReadPacket(const json &item, TEDIPacketType PacketType, const QString &inn, TEDIPacket &aPacket)
{
    if (!item.is_object())
        edijson::Garbled(QStringLiteral("документ списка"));
    aPacket.EDIOperator = opLite;
    aPacket.PacketType = PacketType;
    aPacket.id = Text(At(item, {"id"}), "id");
    aPacket.created_at = unixTime(item, "created_at");
    aPacket.DocNumber = Text(At(item, {"number"}), "number");
    aPacket.DocDate = unixTime(item, "date");
    aPacket.group_id = Text(At(item, {"group_id"}), "group_id");
    aPacket.total_price = kopecks(At(item, {"total_price"}), "total_price");
    aPacket.total_vat_amount = kopecks(At(item, {"total_vat_amount"}), "total_vat_amount");
    aPacket.modified_at = unixTime(item, "export_time_stamp");
    const qint64 group = Integer(At(item, {"product_group"}), 0, "product_group");
    // The range is checked before narrowing to int, which would otherwise turn a large number into
    // a different group.
    if (group < std::numeric_limits<int>::min() || group > std::numeric_limits<int>::max())
        edijson::Garbled(QStringLiteral("product_group"));
    aPacket.product_group = int(group);
    aPacket.DocStatus = StatusOf(Integer(At(item, {"status"}), -1, "status"));
    aPacket.DocType = TypeOf(Integer(At(item, {"type"}), -1, "type"));
    aPacket.INN = inn;
    // Both calls fill the same Contragent, so the order decides: when an item names both parties,
    // the recipient replaces the sender.
    readContragent(At(item, {"sender"}), aPacket.Contragent);
    readContragent(At(item, {"recipient"}), aPacket.Contragent);
    if (const json *docs = edijson::Array(At(item, {"documents"}), "documents"))
        for (const json &d : *docs) {
            auto doc = std::make_unique<TEDIDoc>();
            ReadDoc(d, inn, *doc);
            aPacket.Documents.push_back(std::move(doc));
        }
}

void TEDILight::ReadWaybill(const QString &content, TEDIDocType DocType, TRestDoc &aTTN)
{
    // Parsing runs with exceptions off, so bad text gives a discarded value and one error message
    // below. That error is not a TNetError, as no request is in progress here.
    const json root = json::parse(content.toStdString(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw std::runtime_error("Содержимое документа не прочитано: это не JSON");
    // Without a "content" object the waybill is left exactly as it came.
    const json *doc = edijson::Object(At(root, {"content"}), "content");
    if (!doc)
        return;
    aTTN.TTNNumber = Text(At(*doc, {"number"}), "number");
    aTTN.TTNDate = unixTime(*doc, "date", aTTN.TTNDate);
    const bool correction = DocType == UKD_204 || DocType == UKDi_404;
    // In a correction the sender is read first and stands as supplier unless a seller is present,
    // which then overwrites it.
    if (correction)
        readParticipant(At(*doc, {"sender"}), aTTN.supplier);
    readParticipant(At(*doc, {"seller"}), aTTN.supplier);
    readParticipant(At(*doc, {"buyer"}), aTTN.recipient);
    const json *products = edijson::Array(At(*doc, {"products"}), "products");
    if (!products)
        return;
    for (const json &p : *products) {
        if (!p.is_object())
            edijson::Garbled(QStringLiteral("products"));
        auto row = std::make_unique<TRestDocRow>();
        row->Product.ShortName = Text(At(p, {"name"}), "name");
        if (correction) {
            // For {"quantity": {"current": 5}} this finds 5. For a plain {"quantity": 3} the path
            // stops at a value that is not an object, and the number itself is read.
            const json *current = At(p, {"quantity", "current"});
            row->Quantity = quantity(current ? current : At(p, {"quantity"}), "quantity");
            row->PriceZak = money(At(p, {"price_per_unit", "current"}), "price_per_unit");
            addMarks(At(p, {"good_identification_numbers", "current", "cis"}), *row, "cis");
        } else {
            row->Quantity = quantity(At(p, {"quantity"}), "quantity");
            row->PriceZak = money(At(p, {"price_per_unit"}), "price_per_unit");
            if (const json *ids = edijson::Array(At(p, {"good_identification_numbers"}), "good_identification_numbers"))
                for (const json &id : *ids) {
                    // Entries that are not objects are skipped without an error, unlike the
                    // products themselves.
                    if (!id.is_object())
                        continue;
                    addMarks(At(id, {"cis"}), *row, "cis");
                    addMarks(At(id, {"pack_num"}), *row, "pack_num");
                }
        }
        // Rows are added to those already in the waybill, and if a later product raises, the rows
        // read so far remain.
        aTTN.Rows.push_back(std::move(row));
    }
}
