/*
 * Reads marking codes from JSON, converts their dates and keeps them in an owning list. FromJSON
 * stores the status only as text; FillStatus has to be called afterwards to set Status, which
 * StatusName shows. Dates pass through CRPTDateFromISO or are read as seconds since the epoch, and
 * both ways end in UTC. The list refuses duplicates only through AddMark.
 */
#include "crpt/crptmark.h"

#include <QTimeZone>

#include <cmath>
#include <cstdint>

namespace {

using json = nlohmann::ordered_json;

QString textOf(const json &o, const char *key)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

QDateTime dateOf(const json &o, const char *key, TCRPTMark::TDates dates)
{
    auto it = o.find(key);
    if (it == o.end())
        return QDateTime();
    if (dates == TCRPTMark::TDates::UnixTime) {
        // A date far outside any calendar (or a fraction that does not fit a
        // whole number of seconds) is no date, not a wrapped one.
        constexpr qint64 limit = qint64(1) << 40;   // some 35,000 years either way
        qint64 seconds = 0;
        // Unsigned is tested first because nlohmann's is_number_integer() is true for unsigned
        // values too, and a huge one would turn negative when read as qint64.
        if (it->is_number_unsigned()) {
            const auto u = it->get<std::uint64_t>();
            if (u > std::uint64_t(limit))
                return QDateTime();
            seconds = qint64(u);
        } else if (it->is_number_integer()) {
            seconds = it->get<qint64>();
        } else if (it->is_number_float()) {
            const double d = it->get<double>();
            // Checked before the cast, since converting NaN or an out-of-range double to an
            // integer is undefined behaviour.
            if (!std::isfinite(d) || std::fabs(d) > double(limit))
                return QDateTime();
            seconds = qint64(std::trunc(d));
        } else {
            return QDateTime();
        }
        // The limit is 1,099,511,627,776 seconds, so a present-day time given in milliseconds,
        // such as 1,700,000,000,000, yields no date.
        if (seconds > limit || seconds < -limit)
            return QDateTime();
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    }
    if (!it->is_string())
        return QDateTime();
    return CRPTDateFromISO(QString::fromStdString(it->get<std::string>()));
}

} // namespace

// The Z is printed without converting, so pass a UTC value, as CRPTDateFromISO returns.
QString CRPTDateText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QDateTime CRPTDateFromISO(const QString &text)
{
    QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!d.isValid())
        return QDateTime();
    // setTimeZone keeps the clock reading and changes only its zone, while toUTC converts:
    // 10:00:00 without a zone stays 10:00 UTC, and 10:00:00+03:00 becomes 07:00 UTC.
    if (d.timeSpec() == Qt::LocalTime)   // no zone in the text
        d.setTimeZone(QTimeZone::utc());
    return d.toUTC();
}

// An unknown text leaves Status as it was, which is msEMITTED on a new object.
void TCRPTMark::FillStatus()
{
    for (int i = 0; i < 4; ++i)
        if (fstatus == QLatin1String(TCRPTMarkStatusID[i]))
            Status = TCRPTMarkStatus(i);
}

QString TCRPTMark::StatusName() const
{
    const int s = int(Status);
    return s >= 0 && s < 4 ? QString::fromUtf8(TCRPTMarkStatusName[s]) : QString();
}

void TCRPTMark::Assign(const TCRPTMark &aMark)
{
    fcis = aMark.fcis;
    fgtin = aMark.fgtin;
    ftnVedEaes = aMark.ftnVedEaes;
    ftnVedEaesGroupL = aMark.ftnVedEaesGroupL;
    fproductName = aMark.fproductName;
    femissionDate = aMark.femissionDate;
    fintroducedDate = aMark.fintroducedDate;
    fownerInn = aMark.fownerInn;
    fownerName = aMark.fownerName;
    fstatus = aMark.fstatus;
    femissionType = aMark.femissionType;
    fcountChildren = aMark.fcountChildren;
    fpackType = aMark.fpackType;
    fparent = aMark.fparent;
    fprevCis = aMark.fprevCis;
    Status = aMark.Status;
}

// The result is never null: a value that is not an object gives a mark with its defaults.
std::unique_ptr<TCRPTMark> TCRPTMark::FromJSON(const json &o, TDates dates)
{
    auto m = std::make_unique<TCRPTMark>();
    if (!o.is_object())
        return m;
    m->fcis = textOf(o, "cis");
    m->fgtin = textOf(o, "gtin");
    m->ftnVedEaes = textOf(o, "tnVedEaes");
    m->ftnVedEaesGroupL = textOf(o, "tnVedEaesGroupL");
    m->fproductName = textOf(o, "productName");
    m->femissionDate = dateOf(o, "emissionDate", dates);
    m->fintroducedDate = dateOf(o, "introducedDate", dates);
    m->fownerInn = textOf(o, "ownerInn");
    m->fproducerName = textOf(o, "producerName");
    m->fownerName = textOf(o, "ownerName");
    m->fstatus = textOf(o, "status");
    m->femissionType = textOf(o, "emissionType");
    auto c = o.find("countChildren");
    if (c != o.end() && c->is_number_integer()) {
        const qint64 v = c->get<qint64>();
        // 3,000,000,000 lies above INT32_MAX, so the field keeps 0 instead of a truncated number.
        if (v >= INT32_MIN && v <= INT32_MAX)
            m->fcountChildren = int(v);
    }
    m->fpackType = textOf(o, "packType");
    m->fparent = textOf(o, "parent");
    m->fprevCis = textOf(o, "prevCis");
    m->fproductGroup = textOf(o, "productGroup");
    return m;
}

bool TCRPTMarkList::Contains(const QString &cis) const
{
    for (const auto &m : m_items)
        if (m->fcis == cis)
            return true;
    return false;
}

// Taken by reference so that a refused code remains with the caller; after success aMark is null.
// It must not be null on entry, as its fcis is read at once.
bool TCRPTMarkList::AddMark(std::unique_ptr<TCRPTMark> &aMark)
{
    if (Contains(aMark->fcis))
        return false;
    m_items.push_back(std::move(aMark));
    return true;
}

void TCRPTMarkList::Assign(const TCRPTMarkList &aList)
{
    // Copied aside first so that a list can be assigned to itself: appending during the loop could
    // invalidate its iterators. Three codes then become six.
    std::vector<std::unique_ptr<TCRPTMark>> copies;
    for (const auto &m : aList.m_items) {
        auto c = std::make_unique<TCRPTMark>();
        c->Assign(*m);
        copies.push_back(std::move(c));
    }
    for (auto &c : copies)
        m_items.push_back(std::move(c));
}

// "0104601234567893215abc" gives 04601234567893, the 14 characters after the prefix. A bare
// 14-digit number starting with 01 leaves only 12 characters and is refused by the size test. The
// check digit is not verified.
QString TCRPTMark::GTINOfCode(const QString &code)
{
    QString digits;
    if (code.startsWith(QLatin1String("(01)")))
        digits = code.mid(4, 14);
    else if (code.startsWith(QLatin1String("01")))
        digits = code.mid(2, 14);
    if (digits.size() != 14)
        return QString();
    // Compared with ASCII digits because QChar::isDigit would also accept digits of other scripts.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return QString();
    return digits;
}

QString TCRPTMark::GTIN() const
{
    const QString own = GTINOfCode(fcis);
    return own.isEmpty() ? fgtin : own;
}
