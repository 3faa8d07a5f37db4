/*
 * Turns the JSON answers of EDI operators into packets, subscriber and licence data, and access
 * tokens. The small readers at the bottom take a missing or mistyped member as empty text or leave
 * the field alone, so the larger ones can follow nested members without checking each step. An
 * invoice date that cannot be read is different: it throws. ReadEDIFlow translates status codes
 * through the table the caller passes, then adds the nested documents to the packet as a flat
 * list.
 */
#include "edi/ediflowreader.h"

#include "core/currency.h"
#include "core/datetimeutils.h"

#include <cmath>
#include <stdexcept>

using json = nlohmann::ordered_json;

// The position of a code is the ordinal of its TEDIDocStatus, so entries must stay in the order of
// that enumeration, and a new status needs its entry in both tables.
const TEDIStatusCodes PlatformaStatusCodes{
    "-",      "NEW",      "-",        "ACCEPTED",     "-",           "DELIVERED",       "SENT",           "SIGNED",
    "REJECTED", "REJECTED", "edsSpecified", "edsNeedSpecified", "edsNeedSpecified_Seen", "SENDING_FAILED", "SENDING_FAILED",
    "AWAIT_PAINTMENT"};

// Ordinals 13 and 14 have separate codes here, so the two can be told apart when read; in the
// table above they share one.
const TEDIStatusCodes TaxcomStatusCodes{
    "-",      "NEW",      "-",        "ACCEPTED",     "-",           "DELIVERED",       "SENT",           "SIGNED",
    "REJECTED", "REJECTED", "edsSpecified", "edsNeedSpecified", "edsNeedSpecified_Seen", "edsSignError", "edsDeliverError",
    "AWAIT_PAYMENT"};

namespace {

// In TEDIDocType order: the enumerators' own names but for three.
const std::array<const char *, EDIDocTypeCount> TypeCodes{
    "ediDeal", "UNFORMALIZED", "DP_UVUTOCH", "DP_PDPOL", "DP_PDOTPR", "DP_IZVPOL", "DP_PRANNUL",
    "DP_IZVPOL_115", "ON_NSCHFDOPPR", "UPD_501", "UPD_502", "UPD_504", "UPD_505", "UPDi_800",
    "UPDi_801", "UPDi_802", "UPDi_804", "UPDi_805", "ON_KORSCHFDOPPR", "UKDi_404", "DP_TOVTORGPR"};

const json &member(const json &object, const char *key)
{
    // A shared null stands in for whatever is not there, which lets lookups be chained. Otherwise
    // the result refers into object itself, so the object must outlive it.
    static const json none;
    if (!object.is_object())
        return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// True also for a member whose value is null; where null must not count, the callers test for it
// separately.
bool has(const json &object, const char *key) { return object.is_object() && object.contains(key); }

// A count as an int; anything else, or out of range, leaves the field.
void readCount(const json &value, int &out)
{
    if (!value.is_number())
        return;
    // The range is checked on the double, because converting one that does not fit an int is
    // undefined behaviour. A fraction is cut off: 12.7 becomes 12.
    const double d = value.get<double>();
    if (std::isfinite(d) && d >= -2147483648.0 && d <= 2147483647.0)
        out = int(d);
}

// A sum in roubles as the operator writes it: a number or its text.
bool readMoney(const json &value, Currency &out)
{
    if (value.is_number()) {
        const double d = value.get<double>();
        // Numbers that are not finite or exceed 1e14 either way are refused before conversion,
        // leaving out unchanged.
        if (!std::isfinite(d) || std::fabs(d) > 1e14)
            return false;
        out = Currency::fromDouble(d);
        return true;
    }
    if (value.is_string())
        return Currency::tryParse(QString::fromStdString(value.get<std::string>()), out);
    return false;
}

QDateTime invoiceDate(const QString &text)
{
    QDate date;
    if (!DateTimeUtils::textToDate(text, date)) {
        date = QDate::fromString(text, Qt::ISODate);
        // The exception passes through ReadEDIFlow, so a flow with an unreadable invoice date
        // yields no packet at all.
        if (!date.isValid())
            throw std::runtime_error(QStringLiteral("Неверная дата документа: %1").arg(text).toStdString());
    }
    return QDateTime(date, QTime(0, 0));
}

// Flattens the tree of nested documents, each parent before its children: A holding B, followed by
// C, gives A, B, C. Levels 0 to 64 are read, and anything deeper is dropped without an error.
void readSlaves(const json &slaves, const TEDIStatusCodes &codes, const QString &certINN, TEDIDocList &out, int depth)
{
    // Deep enough for any real flow; a hostile nesting stops here.
    if (!slaves.is_array() || depth > 64)
        return;
    for (const json &s : slaves) {
        if (!s.is_object())
            continue;
        auto doc = std::make_unique<TEDIDoc>();
        doc->DocStatus = EDIStatusOfCode(codes, EDIJsonText(s, "status"));
        doc->DocType = PlatformaDocTypeOf(EDIJsonText(s, "type"));
        doc->created_at = EDIIsoTime(EDIJsonText(s, "created"));
        doc->processed_at = EDIIsoTime(EDIJsonText(s, "modified"));
        // No document date is read for a nested document, so its creation time serves as one.
        doc->DocDate = doc->created_at;
        doc->id = EDIJsonText(s, "id");
        doc->INN = certINN;
        out.push_back(std::move(doc));
        readSlaves(member(s, "slaves"), codes, certINN, out, depth + 1);
    }
}

void readSeller(const json &seller, TContragent &c)
{
    c.INN = EDIJsonText(seller, "inn");
    // For any type but "SP" the name is plain text; for "SP" it is an object with the parts of a
    // person's name.
    if (EDIJsonText(seller, "type") != QLatin1String("SP")) {
        c.ShortName = EDIJsonText(seller, "name");
        c.FullName = c.ShortName;
        c.KPP = EDIJsonText(seller, "kpp");
        return;
    }
    const json &name = member(seller, "name");
    // Last name, first name and, when given, middle name are joined by blanks. FullName and KPP
    // are not changed on this path.
    c.ShortName = EDIJsonText(name, "last") + u' ' + EDIJsonText(name, "first");
    if (has(name, "middle") && !member(name, "middle").is_null())
        c.ShortName += u' ' + EDIJsonText(name, "middle");
}

} // namespace

// Raised when it cannot be known whether the operation was carried out. The text asks for a
// refresh before repeating, since a blind repeat could perform it twice.
TEDIUnknownAnswer::TEDIUnknownAnswer(const QString &what)
    : TNetError(QStringLiteral("Ответ оператора ЭДО не получен или не читается (%1): неизвестно, выполнена ли операция. "
                               "Обновите документы перед повтором")
                    .arg(what))
{
}

TEDIDocStatus EDIStatusOfCode(const TEDIStatusCodes &codes, const QString &code)
{
    // The first match wins: "REJECTED" stands at ordinals 8 and 9 in both tables and is read as 8.
    // A code not in the table, or an empty one, becomes edsDraf.
    for (int i = 0; i < EDIDocStatusCount; ++i)
        if (code == QLatin1String(codes[size_t(i)]))
            return TEDIDocStatus(i);
    return edsDraf;
}

TEDIDocType PlatformaDocTypeOf(const QString &code)
{
    // The comparison is exact and minds the case; a code not listed gives ediUnknown, not the
    // first type.
    for (int i = 0; i < EDIDocTypeCount; ++i)
        if (code == QLatin1String(TypeCodes[size_t(i)]))
            return TEDIDocType(i);
    return ediUnknown;
}

QString EDIJsonText(const json &object, const char *key)
{
    const json &v = member(object, key);
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    // Numbers and booleans come back as their JSON text, so 12 gives "12" and true gives "true".
    // Null, arrays, objects and a missing key give an empty string.
    if (v.is_number() || v.is_boolean())
        return QString::fromStdString(v.dump());
    return QString();
}

QDateTime EDIIsoTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    // The result is in UTC: 12:00 with offset +03:00 becomes 09:00. Text without an offset is
    // taken by Qt as local time. Unreadable text gives a null date.
    return t.isValid() ? t.toUTC() : QDateTime();
}

TEDIFlow ReadEDIFlow(const json &flow, TEDIPacketType direction, const TEDIStatusCodes &codes, TEDIOperator op,
                     const QString &certINN)
{
    TEDIFlow out;
    out.packet = std::make_unique<TEDIPacket>();
    TEDIPacket &p = *out.packet;
    p.EDIOperator = op;
    p.PacketType = direction;
    p.id = EDIJsonText(flow, "id");
    p.created_at = EDIIsoTime(EDIJsonText(flow, "created"));
    p.modified_at = EDIIsoTime(EDIJsonText(flow, "modified"));
    // The creation time is the fallback; the invoice date replaces it below when there is one.
    p.DocDate = p.created_at;
    p.DocStatus = EDIStatusOfCode(codes, EDIJsonText(flow, "status"));
    p.DocType = PlatformaDocTypeOf(EDIJsonText(flow, "type"));
    p.INN = certINN;
    // The partner is the other side of the flow: the sender of an incoming one, the recipient of
    // an outgoing one.
    const json &partner = member(flow, direction == edtIncomming ? "sender" : "recipient");
    if (partner.is_object())
        p.Contragent.EDI_ID = EDIJsonText(partner, "id");

    const json &invoice = member(flow, "invoice");
    if (invoice.is_object()) {
        if (has(invoice, "date") && !member(invoice, "date").is_null())
            p.DocDate = invoiceDate(EDIJsonText(invoice, "date"));
        if (has(invoice, "num"))
            p.DocNumber = EDIJsonText(invoice, "num");
        Currency sum;
        if (readMoney(member(invoice, "vat"), sum))
            p.total_vat_amount = sum;
        if (readMoney(member(invoice, "sum"), sum))
            p.total_price = sum;
        const json &seller = member(invoice, "seller");
        if (seller.is_object()) {
            out.hasSeller = true;
            out.sellerSoleTrader = EDIJsonText(seller, "type") == QLatin1String("SP");
            // Starts from the packet's partner so that its EDI_ID is carried along. The packet's
            // own Contragent stays without the seller's details, which the caller receives
            // separately.
            out.seller = p.Contragent;
            readSeller(seller, out.seller);
        }
    }
    readSlaves(member(flow, "slaves"), codes, certINN, p.Documents, 0);
    return out;
}

bool ReadEDILicenses(const json &answer, TEDIUserInfo &info)
{
    if (!answer.is_array())
        return false;
    // Reset only once the answer is known to be an array, so an answer of another shape leaves
    // info as it was. An empty array returns false too, but with the tariff marked inactive.
    info.TarifActive = false;
    if (answer.empty())
        return false;
    for (const json &l : answer) {
        info.TarifActive = EDIJsonText(l, "status") == QLatin1String("ACTIVE");
        readCount(member(l, "documentBalance"), info.DocBalance);
        if (has(l, "activationInstant"))
            info.TarifFromDate = EDIIsoTime(EDIJsonText(l, "activationInstant"));
        if (has(l, "deactivationInstant"))
            info.TarifToDate = EDIIsoTime(EDIJsonText(l, "deactivationInstant"));
        const json &type = member(l, "type");
        if (type.is_object()) {
            readCount(member(type, "documentLimit"), info.DocLimit);
            if (has(type, "name"))
                info.TarifName = EDIJsonText(type, "name");
        }
        // The first active licence ends the search. With none active, the last one listed is the
        // last to fill the fields.
        if (info.TarifActive)
            break;
    }
    return true;
}

bool ReadEDISubscribers(const json &answer, const QString &branchKPP, TEDIUserInfo &info)
{
    if (!answer.is_array() || answer.empty())
        return false;
    // Each subscriber overwrites the one before. The search stops at the one whose KPP equals
    // branchKPP; without a match, or with an empty branchKPP, the last subscriber is what remains.
    for (const json &s : answer) {
        const json &details = member(s, "details");
        info.ID = EDIJsonText(s, "id");
        info.EDIID = EDIJsonText(s, "gid");
        if (has(details, "inn"))
            info.inn = EDIJsonText(details, "inn");
        if (has(details, "taxBranch"))
            info.taxBranch = EDIJsonText(details, "taxBranch");
        if (has(details, "ogrn"))
            info.ogrn = EDIJsonText(details, "ogrn");
        const QString type = EDIJsonText(s, "type");
        if (type == QLatin1String("SP") || type == QLatin1String("ExSP")) {
            const json &name = member(details, "name");
            info.OrgType = 1;
            info.FirstName = EDIJsonText(name, "first");
            info.LastName = EDIJsonText(name, "last");
            if (has(name, "middle"))
                info.MiddleName = EDIJsonText(name, "middle");
            info.name = info.LastName + u' ' + info.FirstName + u' ' + info.MiddleName;
        } else {
            info.OrgType = 0;
            info.name = EDIJsonText(details, "name");
            info.kpp = EDIJsonText(details, "kpp");
        }
        const json &address = member(details, "address");
        if (address.is_object()) {
            const std::pair<const char *, QString *> fields[] = {{"zip", &info.zip},       {"state", &info.state},
                                                                 {"city", &info.city},     {"street", &info.street},
                                                                 {"house", &info.house},   {"apartment", &info.apartment}};
            for (const auto &[key, field] : fields)
                if (has(address, key))
                    *field = EDIJsonText(address, key);
        }
        // An address part may arrive as the word "null" in text; it is emptied so that it does not
        // pass for a real value.
        for (QString *field : {&info.zip, &info.state, &info.city, &info.street, &info.house, &info.apartment})
            if (*field == QLatin1String("null"))
                field->clear();
        if (!branchKPP.isEmpty() && !info.kpp.isEmpty() && info.kpp == branchKPP)
            break;
    }
    return true;
}

QString EDITokenOfAnswer(const QByteArray &body)
{
    // With the last argument false a parse error gives a discarded value instead of an exception,
    // and the body can then be tried as bare text.
    const json value = json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).trimmed();
    if (value.is_object()) {
        // access_token is preferred; token is used when the first is missing or blank.
        for (const char *key : {"access_token", "token"}) {
            const QString t = EDIJsonText(value, key).trimmed();
            if (!t.isEmpty())
                return t;
        }
        return QString();
    }
    // Valid JSON of another kind, such as a number, null or an array, is not taken as a token.
    if (!value.is_discarded())
        return QString();
    const QString text = QString::fromUtf8(body).trimmed();
    // A bare token may hold only printable ASCII without blanks, so a web page or a message in
    // words is refused. An empty body passes the loop and returns empty text.
    for (QChar c : text)
        if (c.unicode() <= 32 || c.unicode() >= 127)
            return QString();
    return text;
}
