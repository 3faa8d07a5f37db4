/*
 * Builds and runs the SQL behind the declaration files. Each query shares the condition
 * ConfirmedInPeriod, so :aFromDate and :aToDate must be bound wherever it is used. Producers and
 * Shippers hand a subselect of codes to organisations, which loads the matching contractors;
 * Turnover sums volumes per waybill, kind, producer and shipper. Only Turnover looks at the chosen
 * shipper, so the reference lists can hold organisations that the filtered turnover does not
 * mention.
 */
#include "declarations/declarationqueries.h"

#include "core/db/query.h"
#include "egais/dbegaisdatamodule.h"

namespace {

// Confirmed by EGAIS (TEGAISStatus Done) and dated inside the period.
const char *const ConfirmedInPeriod =
    "TTN.EGAISStatusCod = 2 and TTN.TTNDate >= :aFromDate and TTN.TTNDate < :aToDate";

} // namespace

// Turnover spells out six placeholders, :k0 to :k5, and binds one per entry here, so the list and
// that SQL text must change together.
const QStringList &TDeclarationQueries::Form12Kinds()
{
    static const QStringList kinds{"261", "262", "263", "500", "510", "520"};
    return kinds;
}

// codes is a subselect spliced in as text and has to contain both date parameters, since they are
// bound here. The "in" test returns an organisation once however many waybills name it, and a null
// code matches nothing.
std::vector<TEGAISContragent> TDeclarationQueries::organisations(const QString &codes)
{
    db::Query q = m_db.CreateQuery(QStringLiteral("select * from EGAISContragents where Cod in (") + codes
                                   + QStringLiteral(") order by Cod"));
    q.bind("aFromDate", m_params.FromDate).bind("aToDate", m_params.ToDate);
    std::vector<TEGAISContragent> out;
    while (q.next()) {
        out.emplace_back();
        m_db.LoadQueryContragent(q, out.back());
    }
    return out;
}

std::vector<TEGAISContragent> TDeclarationQueries::Producers()
{
    return organisations(QStringLiteral("select EGAISProducts.ProducerCod from TTN "
                                        "join TTNRows on TTNRows.TTNCod = TTN.Cod "
                                        "join EGAISProducts on EGAISProducts.Cod = TTNRows.ProductCod where ")
                         + QLatin1String(ConfirmedInPeriod));
}

std::vector<TEGAISContragent> TDeclarationQueries::Shippers()
{
    return organisations(QStringLiteral("select TTN.ShipperCod from TTN where ") + QLatin1String(ConfirmedInPeriod));
}

std::vector<TDeclarationTurnoverRow> TDeclarationQueries::Turnover(bool withProducers)
{
    const QString producer = withProducers ? QStringLiteral(", EGAISContragents.INN, EGAISContragents.KPP, "
                                                            "EGAISContragents.ShortName, EGAISContragents.FullName")
                                           : QString();
    QString sql = QStringLiteral(
        "select EGAISProducts.ProductVCode as ProductVCode, COALESCE(EGAISProducts.ProducerCod, 0) as ProducerCod, "
        "COALESCE(TTN.ShipperCod, 0) as ShipperCod, TTN.TTNDate as TTNDate, TTN.TTNNum as TTNNum")
        + producer
        + QStringLiteral(", COALESCE(SUM(TTNRows.Decalitres), 0.0) as Quantity from TTN "
                         "join TTNRows on TTNRows.TTNCod = TTN.Cod "
                         "join EGAISProducts on EGAISProducts.Cod = TTNRows.ProductCod ");
    // The inner join drops products whose producer code is null or unknown, so there can be fewer
    // rows than without producers.
    if (withProducers)
        sql += QStringLiteral("join EGAISContragents on EGAISContragents.Cod = EGAISProducts.ProducerCod ");
    sql += QStringLiteral("where ") + QLatin1String(ConfirmedInPeriod)
           + QStringLiteral(" and EGAISProducts.ProductVCode in (:k0, :k1, :k2, :k3, :k4, :k5)");
    // The same test guards the bind further down; the parameter and its value have to come and go
    // together.
    if (m_params.ShiperCod > 0)
        sql += QStringLiteral(" and TTN.ShipperCod = :aShipperCod");
    // The producer columns are repeated here because PostgreSQL wants such plain selected columns
    // grouped. They follow the first five in the select list, so the positions in "order by" hold
    // in both forms.
    sql += QStringLiteral(" group by EGAISProducts.ProductVCode, COALESCE(EGAISProducts.ProducerCod, 0), "
                          "COALESCE(TTN.ShipperCod, 0), TTN.TTNDate, TTN.TTNNum")
           + producer + QStringLiteral(" order by 1, 2, 3, 4, 5");

    db::Query q = m_db.CreateQuery(sql);
    q.bind("aFromDate", m_params.FromDate).bind("aToDate", m_params.ToDate);
    const QStringList &kinds = Form12Kinds();
    for (int i = 0; i < kinds.size(); ++i)
        q.bind(QStringLiteral("k%1").arg(i), kinds[i]);
    if (m_params.ShiperCod > 0)
        q.bind("aShipperCod", m_params.ShiperCod);
    std::vector<TDeclarationTurnoverRow> out;
    while (q.next()) {
        TDeclarationTurnoverRow row;
        row.ProductVCode = q["ProductVCode"].toString();
        row.ProducerCod = q["ProducerCod"].toInt();
        row.ShipperCod = q["ShipperCod"].toInt();
        row.TTNDate = q["TTNDate"].toDateTime();
        row.TTNNum = q["TTNNum"].toString();
        if (withProducers) {
            row.Producer.Cod = row.ProducerCod;
            row.Producer.INN = q["INN"].toString();
            row.Producer.KPP = q["KPP"].toString();
            row.Producer.ShortName = q["ShortName"].toString();
            row.Producer.FullName = q["FullName"].toString();
        }
        row.Quantity = q["Quantity"].toDouble();
        out.push_back(std::move(row));
    }
    return out;
}
