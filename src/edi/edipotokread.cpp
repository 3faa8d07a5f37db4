#include "core/datetimeutils.h"
#include "edi/edijsonread.h"
#include "edi/edipotok.h"

using edijson::At;
using edijson::Text;
using json = nlohmann::ordered_json;

namespace {

// Only edsSeen_need_Sign has a code in the operator's table; 22 comes after it.
constexpr int SeenNeedSignCode = 0;
constexpr int DeliveredNeedSignCode = 22;

struct TypeCode {
    int code;
    TEDIDocType type;
};
constexpr TypeCode TypeCodes[] = {{14, ediDeal}, {-1, ediUnknown}, {3, DP_IZVPOL},
                                  {0, DP_PRANNUL}, {8, UPD_500},   {12, UKD_204}};

QDateTime dateTime(const json &object, const char *name)
{
    QDateTime value;
    const QString text = Text(At(object, {name}), name);
    if (!text.isEmpty() && DateTimeUtils::textToDateTime(text, value))
        return value;
    return QDateTime();
}

QString addressPart(const json &address, const char *name)
{
    const QString text = Text(At(address, {name}), name);
    return text == QLatin1String("null") ? QString() : text;
}

} // namespace

TEDIDocStatus TEDIPotok::StatusOf(qint64 code)
{
    if (code == SeenNeedSignCode)
        return edsSeen_need_Sign;
    if (code == DeliveredNeedSignCode)
        return edsDelivered_need_Sign;
    return edsDraf;
}

TEDIDocType TEDIPotok::TypeOf(qint64 code)
{
    for (const TypeCode &t : TypeCodes)
        if (t.code == code)
            return t.type;
    return ediUnknown;
}

void TEDIPotok::ReadPacket(const json &item, TEDIPacketType PacketType, const QString &inn, TEDIPacket &aPacket)
{
    if (!item.is_object())
        edijson::Garbled(QStringLiteral("документ списка"));
    aPacket.EDIOperator = opPotok;
    aPacket.PacketType = PacketType;
    aPacket.id = Text(At(item, {"docId"}), "docId");
    aPacket.modified_at = dateTime(item, "updated");
    aPacket.DocDate = dateTime(item, "docDate");
    aPacket.DocStatus = StatusOf(edijson::Integer(At(item, {"docStateId"}), -1, "docStateId"));
    aPacket.DocType = TypeOf(edijson::Integer(At(item, {"docTypeId"}), -2, "docTypeId"));
    aPacket.DocStatusName = Text(At(item, {"docStateName"}), "docStateName");
    aPacket.INN = inn;
    aPacket.Contragent.EDI_ID = PacketType == edtIncomming ? Text(At(item, {"edoIdFrom"}), "edoIdFrom")
                                                           : Text(At(item, {"edoIdTo"}), "edoIdTo");
    aPacket.DocNumber = Text(At(item, {"docNumber"}), "docNumber");
    if (const json *sum = At(item, {"sumAll"}); sum && !sum->is_null()) {
        const QString text = Text(sum, "sumAll");
        Currency value;
        if (!Currency::tryParse(text.trimmed(), value))
            edijson::Garbled(QStringLiteral("sumAll"));
        aPacket.total_price = value;
    }
    aPacket.total_vat_amount = Currency();
}

void TEDIPotok::ReadClient(const json &result, TEDIUserInfo &u)
{
    if (!result.is_object())
        edijson::Garbled(QStringLiteral("result"));
    u.ID.clear();
    u.EDIID = Text(At(result, {"clientId"}), "clientId");
    u.inn = Text(At(result, {"inn"}), "inn");
    u.ogrn = Text(At(result, {"ogrn"}), "ogrn");
    u.kpp = Text(At(result, {"kpp"}), "kpp");
    u.OrgType = 0;
    u.name = Text(At(result, {"fullName"}), "fullName");
    if (u.inn.length() == 12) {
        const QStringList words = u.name.split(u' ', Qt::SkipEmptyParts);
        if (words.size() > 0)
            u.LastName = words[0];
        if (words.size() > 1)
            u.FirstName = words[1];
        if (words.size() > 2)
            u.MiddleName = words[2];
    }
    if (const json *address = edijson::Object(At(result, {"legalAddress"}), "legalAddress")) {
        u.zip = addressPart(*address, "postalCode");
        const QString ifns = Text(At(result, {"ifns"}), "ifns");
        u.state = ifns == QLatin1String("null") ? QString() : ifns.left(2);
        u.city = addressPart(*address, "settlement");
        u.street = addressPart(*address, "street");
        u.house = addressPart(*address, "houseNumber");
        u.apartment = addressPart(*address, "office");
    }
}
