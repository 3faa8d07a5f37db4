/*
 * Pulls the shop's reference data from the chain back office and stores it locally: service
 * contacts and sale hours go into the settings; promotions, suppliers and sale bans go into the
 * databases. Every method follows one path: GetRequest fills a reply, TVeskadoReplies turns it
 * into plain values, and the result is written. The three list methods open the database only
 * after the whole reply has been read, so an entry that raises leaves the stored list untouched.
 * Standard exceptions are caught and logged inside each method, so one failed fetch does not stop
 * a caller from running the next.
 */
#include "services/veskadodatamodule.h"

#include "catalog/cloudrecords.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "services/veskadoreplies.h"

#include <QUrl>

#include <cmath>

using json = nlohmann::ordered_json;

namespace {

// Present and not null.
bool has(const json &object, const char *key)
{
    // find gives end() on a value that is not an object, so the wrong kind counts as absent. The
    // check is needed before operator[], because reading a missing key of a const json that way is
    // undefined behaviour.
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

// A setting the chain changes is logged with its old and new value.
void writeSetting(const char *section, const char *key, const QString &value, const char *tag)
{
    const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
    // The default is an empty string, so an empty value for a key that is not set counts as
    // unchanged.
    const QString old = Options->ReadString(s, k, QString());
    if (old == value)
        return;
    Options->WriteString(s, k, value);
    Log().Info(s + QLatin1Char('/') + k + QStringLiteral(": \"") + old + QStringLiteral("\" -> \"") + value
                   + QLatin1Char('"'),
               QString::fromLatin1(tag));
}

void writeTime(bool from, const QTime &value)
{
    // Equal times return early, so fetching the same schedule again neither writes nor logs.
    const QTime old = from ? Options->AlcSaleFrom() : Options->AlcSaleTo();
    if (old == value)
        return;
    if (from)
        Options->SetAlcSaleFrom(value);
    else
        Options->SetAlcSaleTo(value);
    Log().Info(QStringLiteral("KASSA/") + (from ? QStringLiteral("AlcSaleFrom") : QStringLiteral("AlcSaleTo"))
                   + QStringLiteral(": ") + old.toString(QStringLiteral("HH:mm")) + QStringLiteral(" -> ")
                   + value.toString(QStringLiteral("HH:mm")),
               QStringLiteral("GetServiceInfo"));
}

} // namespace

// Works in two requests: the shop record gives the hours, the cashier and a first technician text,
// then techSpecId leads to the technician's own record. Settings are written as they are reached,
// so a later failure leaves the earlier ones in place.
void TVeskadoDataModule::GetServiceInfo()
{
    const char *tag = "GetServiceInfo";
    try {
        Log().Info(QStringLiteral("Получаем данные техника и график работы"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/") + UrlPart(Options->FSRARID())), reply))
            return;
        Log().Info(QStringLiteral("ответ: ") + reply, QString::fromLatin1(tag));
        const json shop = TVeskadoReplies::Parse(reply, false);
        const QString shedule = has(shop, "shedule") ? TVeskadoReplies::Text(shop["shedule"]) : QString();
        // A schedule without a dash is ignored and the stored hours stay; it does not raise.
        if (!shedule.isEmpty() && shedule.contains(QLatin1Char('-'))) {
            const qsizetype dash = shedule.indexOf(QLatin1Char('-'));
            // "10:00-22:00" splits into "10:00" and "22:00". Both halves are read before either is
            // written, so a bad one raises without leaving a new start beside an old end.
            const QTime from = TVeskadoReplies::ReadTime(shedule.left(dash));
            const QTime to = TVeskadoReplies::ReadTime(shedule.mid(dash + 1));
            writeTime(true, from);
            writeTime(false, to);
        }
        QString tech = has(shop, "techSpecName") ? TVeskadoReplies::Text(shop["techSpecName"]) : QString();
        if (has(shop, "techSpecTel"))
            tech += QLatin1Char(' ') + TVeskadoReplies::Text(shop["techSpecTel"]);
        const QString techId = has(shop, "techSpecId") ? TVeskadoReplies::Text(shop["techSpecId"]) : QString();
        QString cashier = has(shop, "cashierName") ? TVeskadoReplies::Text(shop["cashierName"]) : QString();
        const QString cashierInn = has(shop, "cashierInn") ? TVeskadoReplies::Text(shop["cashierInn"]) : QString();
        // The position goes in front: position "Senior" and name "Anna" are stored as "Senior
        // Anna".
        if (has(shop, "cashierPosition"))
            cashier = TVeskadoReplies::Text(shop["cashierPosition"]) + QLatin1Char(' ') + cashier;
        // A reply without a cashier leaves both the stored name and the stored INN alone, even if
        // it carries an INN.
        if (!cashier.isEmpty()) {
            writeSetting("KASSA", "KassirName", cashier, tag);
            if (!cashierInn.isEmpty())
                writeSetting("KASSA", "KassirINN", cashierInn, tag);
        }
        // Stored before the second request, so this text remains if that request fails.
        if (!tech.isEmpty())
            writeSetting("OPTIONS", "TechSpec", tech, tag);
        if (!techId.isEmpty()) {
            if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/tech-spec/") + UrlPart(techId)), reply))
                return;
            Log().Info(QStringLiteral("ответ: ") + reply, QString::fromLatin1(tag));
            const json file = TVeskadoReplies::Parse(reply, false);
            // A name here starts the text anew, so the phone below follows it once and is not
            // added to the phone from the shop record.
            if (has(file, "name"))
                tech = TVeskadoReplies::Text(file["name"]);
            if (has(file, "tel"))
                tech += QLatin1Char(' ') + TVeskadoReplies::Text(file["tel"]);
            if (!tech.isEmpty())
                writeSetting("OPTIONS", "TechSpec", tech, tag);
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QString::fromLatin1(tag));
    }
}

// Gathers the goods of the promotions addressed to this shop into one list and saves it in a
// single call, also when the list is empty.
void TVeskadoDataModule::GetPromo()
{
    try {
        Log().Info(QStringLiteral("Получаем данные акции"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/promo")), reply))
            return;
        const json entries = TVeskadoReplies::Parse(reply, true);
        const std::string fsrarid = Options->FSRARID().toStdString();
        // Read once, so the actions of one fetch share the same twelve-month period.
        const QDateTime now = DateTimeUtils::Now();
        std::vector<std::unique_ptr<TCloudAction>> actions;
        for (const json &entry : entries) {
            if (!entry.is_object())
                throw std::runtime_error("Элемент акции не является объектом JSON");
            // A missing or non-array fsrarId means the entry is not for this shop. Only strings
            // are compared, so an id sent as a JSON number does not match.
            const json ids = entry.value("fsrarId", json::array());
            const bool ours = ids.is_array() && std::any_of(ids.begin(), ids.end(), [&](const json &id) {
                return id.is_string() && id.get<std::string>() == fsrarid;
            });
            if (!ours)
                continue;
            for (const json &g : entry.value("goods", json::array())) {
                const json price = g.value("Price", json());
                // The price has to be a JSON number; a missing one or a text such as "199" raises,
                // and nothing of the fetch is saved.
                if (!price.is_number())
                    throw std::runtime_error("Цена акции не является числом");
                auto a = std::make_unique<TCloudAction>();
                a->falcCode = TVeskadoReplies::Text(g.value("AlcoCode", json()));
                // The number's JSON text is handed over, so 199.9 reaches Currency as "199.9" and
                // no arithmetic is done on a double.
                a->fprice = Currency::fromString(QString::fromStdString(price.dump()));
                a->ffromDate = now;
                a->ftoDate = now.addMonths(12);
                actions.push_back(std::move(a));
            }
        }
        TDBKassaDataModule db;
        db.ConnectDB(false);
        db.SaveCloudActionsList(actions);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetPromo"));
    }
}

// An entry without an INN is skipped, while one with an INN but no usable day count abandons the
// whole list before the database is opened.
void TVeskadoDataModule::GetWhiteList()
{
    try {
        Log().Info(QStringLiteral("Получаем данные о поставщиках"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/suppliers")), reply))
            return;
        const json entries = TVeskadoReplies::Parse(reply, true);
        std::vector<TCloudWhiteFSRARIDEntry> list;
        for (const json &entry : entries) {
            if (!entry.is_object() || !has(entry, "inn"))
                continue;
            const json days = entry.value("acceptDays", json());
            // A float far outside an int has no int to be read as.
            if (!days.is_number() || !(std::fabs(days.get<double>()) < 2147483647.0))
                throw std::runtime_error("У поставщика нет числа дней приёмки");
            TCloudWhiteFSRARIDEntry e;
            e.fINN = TVeskadoReplies::Text(entry["inn"]);
            e.fobjectId = e.fINN;
            e.fAutoAccept = true;
            // A fraction is cut off, so 3.7 days become 3; the range check above keeps this
            // conversion defined.
            e.fAutoAcceptDays = days.get<int>();
            list.push_back(e);
        }
        TDBEGAISDataModule db;
        db.ConnectDB(false);
        db.SaveWhiteFSRARIDList(list);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetWhiteList"));
    }
}

// Bans are matched by INN and KPP, so without either of them the method returns before any request
// is made.
void TVeskadoDataModule::GetShedule()
{
    try {
        const QString inn = Options->KassaINN(), kpp = Options->KassaKPP();
        if (inn.isEmpty() || kpp.isEmpty())
            return;
        Log().Info(QStringLiteral("Получаем данные о запретах продаж"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/shedule")), reply))
            return;
        bool excepted = false;
        const std::vector<TVeskadoReplies::TBan> bans =
            TVeskadoReplies::ReadBans(TVeskadoReplies::Parse(reply, false), inn, kpp, excepted);
        // For an excepted shop ReadBans has returned no bans, and the empty list still goes to the
        // save below.
        if (excepted)
            Log().Info(QStringLiteral("Этот объект в исключениях на запреты"), QStringLiteral("Veskado"));
        std::vector<std::unique_ptr<TCloudSaleRestrictDate>> list;
        for (const TVeskadoReplies::TBan &ban : bans) {
            auto r = std::make_unique<TCloudSaleRestrictDate>();
            // The object id is the pattern that matched, such as "77*-*", and not the shop's own
            // INN and KPP.
            r->fobjectId = ban.pattern;
            r->fFromDate = ban.from;
            r->fToDate = ban.to;
            r->fProductTypes = QStringLiteral("110");
            list.push_back(std::move(r));
        }
        TDBKassaDataModule db;
        db.ConnectDB(false);
        db.SaveCloudSaleRestrictDateList(list);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetShedule"));
    }
}
