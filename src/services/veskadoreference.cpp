#include "services/veskadodatamodule.h"

#include "catalog/cloudrecords.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"

#include <QUrl>

using json = nlohmann::ordered_json;

namespace {

QString text(const json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return QString();
    return QString::fromStdString(value.dump());
}

json parseReply(const QString &reply, bool wantArray)
{
    json value = json::parse(reply.toStdString());
    if (wantArray ? !value.is_array() : !value.is_object())
        throw std::runtime_error(wantArray ? "Ответ сервера не является массивом JSON"
                                           : "Ответ сервера не является объектом JSON");
    return value;
}

// Present and not null.
bool has(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QTime readTime(const QString &value)
{
    const QString t = value.trimmed();
    for (const char *format : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    throw std::runtime_error(("Неверное время: " + t).toStdString());
}

// A setting the chain changes is logged with its old and new value.
void writeSetting(const char *section, const char *key, const QString &value, const char *tag)
{
    const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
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

QString urlPart(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

bool TVeskadoDataModule::MatchInnKpp(const QString &aPattern, const QString &aINN, const QString &aKPP)
{
    const qsizetype dash = aPattern.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return false;
    QString inn = aPattern.left(dash), kpp = aPattern.mid(dash + 1);
    if (inn.isEmpty() || kpp.isEmpty())
        return false;
    inn.remove(QLatin1Char('*'));
    kpp.remove(QLatin1Char('*'));
    return (inn.isEmpty() || aINN.startsWith(inn)) && (kpp.isEmpty() || aKPP.startsWith(kpp));
}

void TVeskadoDataModule::GetServiceInfo()
{
    const char *tag = "GetServiceInfo";
    try {
        Log().Info(QStringLiteral("Получаем данные техника и график работы"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/") + urlPart(Options->FSRARID())), reply))
            return;
        Log().Info(QStringLiteral("ответ: ") + reply, QString::fromLatin1(tag));
        const json shop = parseReply(reply, false);
        const QString shedule = has(shop, "shedule") ? text(shop["shedule"]) : QString();
        if (!shedule.isEmpty() && shedule.contains(QLatin1Char('-'))) {
            const qsizetype dash = shedule.indexOf(QLatin1Char('-'));
            const QTime from = readTime(shedule.left(dash));
            const QTime to = readTime(shedule.mid(dash + 1));
            writeTime(true, from);
            writeTime(false, to);
        }
        QString tech = has(shop, "techSpecName") ? text(shop["techSpecName"]) : QString();
        if (has(shop, "techSpecTel"))
            tech += QLatin1Char(' ') + text(shop["techSpecTel"]);
        const QString techId = has(shop, "techSpecId") ? text(shop["techSpecId"]) : QString();
        QString cashier = has(shop, "cashierName") ? text(shop["cashierName"]) : QString();
        const QString cashierInn = has(shop, "cashierInn") ? text(shop["cashierInn"]) : QString();
        if (has(shop, "cashierPosition"))
            cashier = text(shop["cashierPosition"]) + QLatin1Char(' ') + cashier;
        if (!cashier.isEmpty()) {
            writeSetting("KASSA", "KassirName", cashier, tag);
            if (!cashierInn.isEmpty())
                writeSetting("KASSA", "KassirINN", cashierInn, tag);
        }
        if (!tech.isEmpty())
            writeSetting("OPTIONS", "TechSpec", tech, tag);
        if (!techId.isEmpty()) {
            if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/tech-spec/") + urlPart(techId)), reply))
                return;
            Log().Info(QStringLiteral("ответ: ") + reply, QString::fromLatin1(tag));
            const json file = parseReply(reply, false);
            if (has(file, "name"))
                tech = text(file["name"]);
            if (has(file, "tel"))
                tech += QLatin1Char(' ') + text(file["tel"]);
            if (!tech.isEmpty())
                writeSetting("OPTIONS", "TechSpec", tech, tag);
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QString::fromLatin1(tag));
    }
}

void TVeskadoDataModule::GetPromo()
{
    try {
        Log().Info(QStringLiteral("Получаем данные акции"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/promo")), reply))
            return;
        const json entries = parseReply(reply, true);
        const std::string fsrarid = Options->FSRARID().toStdString();
        const QDateTime now = DateTimeUtils::Now();
        std::vector<std::unique_ptr<TCloudAction>> actions;
        for (const json &entry : entries) {
            if (!entry.is_object())
                throw std::runtime_error("Элемент акции не является объектом JSON");
            const json ids = entry.value("fsrarId", json::array());
            const bool ours = ids.is_array() && std::any_of(ids.begin(), ids.end(), [&](const json &id) {
                return id.is_string() && id.get<std::string>() == fsrarid;
            });
            if (!ours)
                continue;
            for (const json &g : entry.value("goods", json::array())) {
                const json price = g.value("Price", json());
                if (!price.is_number())
                    throw std::runtime_error("Цена акции не является числом");
                auto a = std::make_unique<TCloudAction>();
                a->falcCode = text(g.value("AlcoCode", json()));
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

void TVeskadoDataModule::GetWhiteList()
{
    try {
        Log().Info(QStringLiteral("Получаем данные о поставщиках"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoStorageUrl", QStringLiteral("/kkm/monitor/suppliers")), reply))
            return;
        const json entries = parseReply(reply, true);
        std::vector<TCloudWhiteFSRARIDEntry> list;
        for (const json &entry : entries) {
            if (!entry.is_object() || !has(entry, "inn"))
                continue;
            const json days = entry.value("acceptDays", json());
            if (!days.is_number())
                throw std::runtime_error("У поставщика нет числа дней приёмки");
            TCloudWhiteFSRARIDEntry e;
            e.fINN = text(entry["inn"]);
            e.fobjectId = e.fINN;
            e.fAutoAccept = true;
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
        const json file = parseReply(reply, false);
        const json exceptions = file.value("exception", json());
        const json bans = file.value("stopSale", json());
        if (!exceptions.is_array() || !bans.is_array())
            throw std::runtime_error("В файле запретов нет списков exception и stopSale");
        bool excepted = false;
        for (const json &p : exceptions) {
            if (MatchInnKpp(text(p), inn, kpp)) {
                Log().Info(QStringLiteral("Этот объект в исключениях на запреты"), QStringLiteral("Veskado"));
                excepted = true;
                break;
            }
        }
        std::vector<std::unique_ptr<TCloudSaleRestrictDate>> list;
        if (!excepted) {
            for (const json &ban : bans) {
                if (!ban.is_object() || !has(ban, "innkpp") || !MatchInnKpp(text(ban["innkpp"]), inn, kpp))
                    continue;
                auto moment = [&](const char *dateKey, const char *timeKey) {
                    const QString d = text(ban.value(dateKey, json())), t = text(ban.value(timeKey, json()));
                    const QDate date = QDate::fromString(d, QStringLiteral("yyyy-MM-dd"));
                    const QTime time = QTime::fromString(t, QStringLiteral("HH-mm"));
                    if (!date.isValid() || !time.isValid())
                        throw std::runtime_error(("Неверная дата запрета: " + d + " " + t).toStdString());
                    return QDateTime(date, time);
                };
                auto r = std::make_unique<TCloudSaleRestrictDate>();
                r->fobjectId = text(ban["innkpp"]);
                r->fFromDate = moment("startDate", "startTime");
                r->fToDate = moment("endDate", "endTime");
                r->fProductTypes = QStringLiteral("110");
                list.push_back(std::move(r));
            }
        }
        TDBKassaDataModule db;
        db.ConnectDB(false);
        db.SaveCloudSaleRestrictDateList(list);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetShedule"));
    }
}
