#pragma once

#include "core/datetimeutils.h"
#include "core/db/error.h"
#include "core/db/value.h"
#include "core/log.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <stdexcept>
#include <initializer_list>
#include <vector>
#include <QStringList>

// Helpers shared by the topic files of TDBEGAISDataModule.
namespace egaisdb {

inline QString errorText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

// The document columns every document list reads, and the waybill columns a
// type-0 row is completed from.
inline const QString DocsColumns = QStringLiteral(
    "Docs.Cod, Docs.FSRARID, Docs.DocDate, Docs.DocNumber, Docs.DocType, Docs.Adres, Docs.replyId, Docs.TTNCod, "
    "Docs.RegID, Docs.Parsed, Docs.SendedOffice, Docs.Comment, Docs.TaskID, Docs.XML");
inline const QString TTNColumns = QStringLiteral(
    "TTN.TTNNum, TTN.TTNDate, TTN.ShipperCod, TTN.Notes, TTN.Summa, TTN.LoadPoint, TTN.UnLoadPoint, TTN.StatusCod, "
    "TTN.EGAISStatusCod, TTN.Accepted");

// The waybill of a document: one registration id is stored once per
// organisation (the shipper's and the consignee's copy in one database), so
// the organisation is part of the match.
inline const QString TTNOfDoc = QStringLiteral("TTN.RegID = Docs.RegID and TTN.FSRARID = Docs.FSRARID");

// A list of document types for an "in (...)" condition: integers only.
inline QString typeList(const std::vector<int> &types)
{
    QStringList out;
    for (int t : types)
        out << QString::number(t);
    return out.join(QStringLiteral(", "));
}

// The condition of a waybill status group: 0 new, 1 in work, 2 done.
inline QString statusGroupCondition(int group)
{
    switch (group) {
    case 0: return QStringLiteral(" and (TTN.StatusCod = 0 or TTN.StatusCod = 5 or TTN.StatusCod is null)");
    case 1: return QStringLiteral(" and TTN.StatusCod <> 0 and TTN.StatusCod <> 5 and TTN.EGAISStatusCod <> 2");
    case 2: return QStringLiteral(" and TTN.EGAISStatusCod = 2");
    default: return QString();
    }
}

inline const QString DocPrefix = QStringLiteral("Ошибка сохранения документа в БД: ");
inline const QString RefPrefix = QStringLiteral("Ошибка сохранения справочника в БД: ");
inline const QString RestsPrefix = QStringLiteral("Ошибка сохранения остатков в БД: ");
inline const QString MarkPrefix = QStringLiteral("Ошибка сохранения статуса марки в БД: ");

// Logs the failure under the store's tag and raises prefix + cause.
[[noreturn]] inline void fail(const std::exception &e, const QString &tag, const QString &prefix)
{
    const QString cause = errorText(e);
    Log().Error(cause, tag);
    throw std::runtime_error((prefix + cause).toStdString());
}

inline bool isZero(const QDateTime &d)
{
    return !d.isValid() || DateTimeUtils::isZero(d);
}

// A date-time or null when zero.
inline db::Value dateValue(const QDateTime &d)
{
    return isZero(d) ? db::Value() : db::Value(d);
}

inline QDateTime dayStart(const QDateTime &d)
{
    return QDateTime(d.date(), QTime(0, 0));
}

inline QDateTime dayEnd(const QDateTime &d)
{
    return QDateTime(d.date(), QTime(23, 59, 59, 999));
}

inline QDateTime readDate(const db::Value &v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d : DateTimeUtils::zeroDateTime();
}

inline bool in(int v, std::initializer_list<int> set)
{
    for (int s : set)
        if (s == v)
            return true;
    return false;
}

} // namespace egaisdb
