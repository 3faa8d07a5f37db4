#pragma once

#include "declarations/declarationexportparams.h"
#include "egais/egaiscontragent.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TDBEGAISDataModule;

// One waybill of one shipper for one product kind and one producer, with the
// total volume of its rows of that kind and producer.
struct TDeclarationTurnoverRow {
    QString ProductVCode;
    int ProducerCod = 0;     // 0: the product has no producer
    int ShipperCod = 0;      // 0: the waybill has no shipper
    QDateTime TTNDate;
    QString TTNNum;
    TEGAISContragent Producer;   // INN, KPP and names; only with producers
    double Quantity = 0;         // decalitres
};

// The queries of the declaration files over the waybills EGAIS confirmed in
// the period. Each is read whole before it is walked; one SQL text serves
// SQLite and PostgreSQL, every value bound.
class TDeclarationQueries {
public:
    TDeclarationQueries(TDBEGAISDataModule &db, const TDeclarationExportParams &params) : m_db(db), m_params(params) {}

    // Organisations that produced a product on a waybill of the period, any kind.
    std::vector<TEGAISContragent> Producers();
    // Organisations that shipped a waybill of the period.
    std::vector<TEGAISContragent> Shippers();
    // The form-12 kinds only, narrowed to the shipper when one is chosen,
    // ordered by kind, producer, shipper, date and number. With producers:
    // only products whose producer is known, with its details.
    std::vector<TDeclarationTurnoverRow> Turnover(bool withProducers);

    // The kinds of the form-12 turnover.
    static const QStringList &Form12Kinds();

private:
    std::vector<TEGAISContragent> organisations(const QString &codes);

    TDBEGAISDataModule &m_db;
    const TDeclarationExportParams &m_params;
};
