#pragma once

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "declarations/declarationexportparams.h"
#include "declarations/declarationperiod.h"
#include "egais/dbegaisdatamodule.h"
#include "kit/dbfixture.h"
#include "kit/settingsscope.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace decltest {

// An EGAIS database made by the start-up path on the dialect, holding the
// waybills of 2021 around the second quarter:
//   organisations 1 UL producer and shipper (name in FullName only, quoted),
//   2 FL producer, 3 FO producer (quoted name and address), 4 TS producer,
//   7 and 9 UL shippers, 20 the shop itself (KASSA/FSRARID, region 54);
//   products 101 kind 261 of 1, 102 kind 500 of 2, 103 kind 270 of 3,
//   104 kind 261 without producer, 105 kind 262 of 4, 106 kind 500 of 1;
//   confirmed waybills in the quarter: Н-1 (1 April 00:00, shipper 7),
//   Н-2 (10 May, shipper 9), Н-3 (30 June 23:59, no shipper), Н-6 (1 June,
//   shipper 1); outside it or unconfirmed: Н-0 (31 March 23:59:59), Н-4
//   (status 1), Н-5 (1 July 00:00).
class DeclarationDBTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        egais = std::make_unique<TDBEGAISDataModule>();
        egais->ConnectDB(true);
        TOptions &o = settings->options();
        o.SetKassaName(QStringLiteral("Магазин Ромашка"));
        o.SetKassaINN(QStringLiteral("5400000020"));
        o.SetKassaKPP(QStringLiteral("540001020"));
        o.SetFSRARID(QStringLiteral("030000000020"));
        fill();
    }
    void TearDown() override
    {
        egais.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }

    db::Connection &edb() { return egais->Database; }

    void org(int cod, int type, const QString &regId, const QString &full, const QString &shortName, const QString &inn,
             const QString &kpp, const QString &country, const QString &region, const QString &description = {})
    {
        db::Query q(edb(), QStringLiteral("insert into EGAISContragents(Cod, ContragentType, ClientRegId, FullName, "
                                          "ShortName, INN, KPP, AdresCountry, AdresRegionCode, AdresDescription) "
                                          "values(:Cod, :T, :R, :F, :S, :I, :K, :C, :G, :D)"));
        q.bind("Cod", cod).bind("T", type).bind("R", regId).bind("F", full).bind("S", shortName).bind("I", inn);
        q.bind("K", kpp).bind("C", country).bind("G", region).bind("D", description);
        q.exec();
    }
    void product(int cod, const QString &kind, int producer)
    {
        db::Query q(edb(), QStringLiteral("insert into EGAISProducts(Cod, AlcCod, ProductVCode, FullName, ProducerCod) "
                                          "values(:Cod, :A, :K, :F, :P)"));
        q.bind("Cod", cod).bind("A", QString::number(cod)).bind("K", kind).bind("F", QStringLiteral("Товар"));
        q.bind("P", producer ? db::Value(producer) : db::Value());
        q.exec();
    }
    void waybill(int cod, const QString &num, const QDateTime &date, int status, int shipper,
                 std::initializer_list<std::pair<int, double>> rows)
    {
        db::Query q(edb(), QStringLiteral("insert into TTN(Cod, FSRARID, TTNNum, TTNDate, RegID, ShipperCod, EGAISStatusCod) "
                                          "values(:Cod, '030000000020', :N, :D, :R, :S, :E)"));
        q.bind("Cod", cod).bind("N", num).bind("D", date).bind("R", QStringLiteral("TTN-%1").arg(cod));
        q.bind("S", shipper ? db::Value(shipper) : db::Value()).bind("E", status);
        q.exec();
        for (const auto &[productCod, decalitres] : rows) {
            db::Query r(edb(), QStringLiteral("insert into TTNRows(TTNCod, ProductCod, Decalitres) values(:T, :P, :D)"));
            r.bind("T", cod).bind("P", productCod).bind("D", decalitres);
            r.exec();
        }
    }
    void fill()
    {
        org(1, 0, "010000000001", "ООО \"Вега\"", "", "2200000001", "220001001", "643", "22");
        org(2, 1, "010000000002", "Индивидуальный предприниматель Петров", "ИП Петров", "220000000002", "", "643", "54");
        org(3, 2, "050000000003", "Vinos Sol S.A.", "Vinos \"Sol\"", "", "", "724", "", "Spain, \"Rioja\"");
        org(4, 3, "040000000004", "ОАО Беларусь", "ОАО Беларусь", "", "", "112", "", "Минск");
        org(7, 0, "010000000007", "Общество Опт-7", "ООО Опт-7", "5400000007", "540001007", "643", "54");
        org(9, 0, "010000000009", "ООО \"Склад 9\"", "", "5400000009", "540001009", "643", "54");
        org(20, 0, "030000000020", "Магазин Ромашка", "Ромашка", "5400000020", "540001020", "643", "54");
        product(101, "261", 1);
        product(102, "500", 2);
        product(103, "270", 3);
        product(104, "261", 0);
        product(105, "262", 4);
        product(106, "500", 1);
        const auto at = [](int m, int d, int h = 0, int min = 0, int s = 0) {
            return QDateTime(QDate(2021, m, d), QTime(h, min, s));
        };
        waybill(10, "Н-0", at(3, 31, 23, 59, 59), 2, 9, {{102, 5.0}});
        waybill(11, "Н-1", at(4, 1), 2, 7, {{101, 1.5}, {104, 0.5}});
        waybill(12, "Н-2", at(5, 10, 12), 2, 9, {{101, 1.0}, {101, 0.25}, {103, 3.0}});
        waybill(13, "Н-3", at(6, 30, 23, 59), 2, 0, {{102, 2.0}});
        waybill(14, "Н-4", at(5, 15), 1, 7, {{105, 9.0}});
        waybill(15, "Н-5", at(7, 1), 2, 7, {{106, 10.0}});
        waybill(16, "Н-6", at(6, 1, 9, 30), 2, 1, {{105, 0.75}, {106, 3.5}});
    }

    TDeclarationExportParams params(const QString &year, int quarter, int shipper = 0)
    {
        const TDeclarationPeriod period(year, quarter);
        TDeclarationExportParams p;
        p.FromDate = period.FromDate;
        p.ToDate = period.ToDate;
        p.ShiperCod = shipper;
        p.YearText = year;
        p.Period = quarter;
        p.FileName = QDir(folder()).filePath(QStringLiteral("declaration.xml"));
        p.Today = QDate(2021, 7, 15);
        return p;
    }

    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TDBEGAISDataModule> egais;
};

} // namespace decltest
