/*
 * Turns reply text from the back office into plain values, without touching settings or databases.
 * Parse checks the outer JSON kind first, and the readers then take fields with a null default, so
 * Text makes an absent field and a null one the same empty string. Problems are mostly raised as
 * exceptions for the caller to log; ReadFormBMarks instead reports an unusable reply through its
 * result.
 */
#include "services/veskadoreplies.h"

#include <QSet>

#include <stdexcept>

using json = nlohmann::ordered_json;

namespace {

bool has(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

// A task's quantity or price as number or text ('.' or ',').
QString numberText(const json &value)
{
    return value.is_number() ? QString::fromStdString(value.dump())
                             : TVeskadoReplies::Text(value).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
}

} // namespace

json TVeskadoReplies::Parse(const QString &aReply, bool aWantArray)
{
    // Exceptions are switched off here, so broken text comes back as a discarded value and gets
    // the message below instead of the library's own.
    json value = json::parse(aReply.toStdString(), nullptr, false);
    if (value.is_discarded())
        throw std::runtime_error("Ответ сервера не является JSON");
    if (aWantArray ? !value.is_array() : !value.is_object())
        throw std::runtime_error(aWantArray ? "Ответ сервера не является массивом JSON"
                                            : "Ответ сервера не является объектом JSON");
    return value;
}

QString TVeskadoReplies::Text(const json &aValue)
{
    if (aValue.is_string())
        return QString::fromStdString(aValue.get<std::string>());
    if (aValue.is_null())
        return QString();
    return QString::fromStdString(aValue.dump(-1, ' ', false, json::error_handler_t::replace));
}

QTime TVeskadoReplies::ReadTime(const QString &aText)
{
    const QString t = aText.trimmed();
    // The formats are tried in turn and the first valid time wins; text that fits none of them
    // raises.
    for (const char *format : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    throw std::runtime_error(("Неверное время: " + t).toStdString());
}

// Each part is compared as a prefix once its stars are gone. "77*-*" becomes "77" and an empty KPP
// part, so it matches INNs that start with 77 with any KPP.
bool TVeskadoReplies::MatchInnKpp(const QString &aPattern, const QString &aINN, const QString &aKPP)
{
    const qsizetype dash = aPattern.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return false;
    QString inn = aPattern.left(dash), kpp = aPattern.mid(dash + 1);
    // This has to come before the stars are removed: here an empty part makes the pattern invalid,
    // afterwards it means "any".
    if (inn.isEmpty() || kpp.isEmpty())
        return false;
    inn.remove(QLatin1Char('*'));
    kpp.remove(QLatin1Char('*'));
    return (inn.isEmpty() || aINN.startsWith(inn)) && (kpp.isEmpty() || aKPP.startsWith(kpp));
}

std::vector<TVeskadoReplies::TBan> TVeskadoReplies::ReadBans(const json &aFile, const QString &aINN, const QString &aKPP,
                                                             bool &aExcepted)
{
    aExcepted = false;
    if (!aFile.is_object())
        throw std::runtime_error("Ответ сервера не является объектом JSON");
    const json exceptions = aFile.value("exception", json());
    const json bans = aFile.value("stopSale", json());
    if (!exceptions.is_array() || !bans.is_array())
        throw std::runtime_error("В файле запретов нет списков exception и stopSale");
    // Exceptions are decided before any ban is looked at, so for an excepted shop a bad date in
    // the bans does not raise.
    for (const json &p : exceptions)
        if (MatchInnKpp(Text(p), aINN, aKPP)) {
            aExcepted = true;
            return {};
        }
    std::vector<TBan> out;
    for (const json &ban : bans) {
        // Bans for other shops are skipped before their dates are read, so only a matching ban can
        // raise over its dates.
        if (!ban.is_object() || !has(ban, "innkpp") || !MatchInnKpp(Text(ban["innkpp"]), aINN, aKPP))
            continue;
        auto moment = [&](const char *dateKey, const char *timeKey) {
            const QString d = Text(ban.value(dateKey, json())), t = Text(ban.value(timeKey, json()));
            const QDate date = QDate::fromString(d, QStringLiteral("yyyy-MM-dd"));
            // Hours and minutes are split by a dash here, not a colon: "08-30" is 08:30. The
            // moment is built in local time.
            const QTime time = QTime::fromString(t, QStringLiteral("HH-mm"));
            if (!date.isValid() || !time.isValid())
                throw std::runtime_error(("Неверная дата запрета: " + d + " " + t).toStdString());
            return QDateTime(date, time);
        };
        out.push_back({Text(ban["innkpp"]), moment("startDate", "startTime"), moment("endDate", "endTime")});
    }
    return out;
}

TVeskadoReplies::TPrintTask TVeskadoReplies::ReadPrintTask(const json &aTask)
{
    if (!aTask.is_object())
        throw std::runtime_error("Задание печати не является объектом JSON");
    TPrintTask t;
    t.id = Text(aTask.value("id", json()));
    t.name = Text(aTask.value("nameGoods", json()));
    t.quantity = numberText(aTask.value("quantity", json())).toDouble();
    t.price = Currency::fromString(numberText(aTask.value("price", json())));
    return t;
}

TVeskadoReplies::TFormBMarks TVeskadoReplies::ReadFormBMarks(const QString &aReply)
{
    TFormBMarks out;
    const json value = json::parse(aReply.toStdString(), nullptr, false);
    if (!value.is_object())
        return out;
    out.alcCode = Text(value.value("AlcoCode", json()));
    const json marks = value.value("Marks", json());
    // An absent "Marks" counts as null too, because null is the default taken above.
    if (marks.is_null()) {
        out.answered = out.marksNull = true;
        return out;
    }
    if (!marks.is_array())
        return out;
    out.answered = true;
    QSet<QString> seen;
    for (const json &m : marks) {
        // Trimming comes before the duplicate check, so "A", " A ", "" and "B" give A and B. The
        // set answers the lookup while the list keeps the order of arrival.
        const QString mark = Text(m).trimmed();
        if (!mark.isEmpty() && !seen.contains(mark)) {
            seen.insert(mark);
            out.marks << mark;
        }
    }
    return out;
}
