/*
 * Runs TSaleEGAISPorts against real SQLite files instead of fakes. Each test registers the two
 * named connections in the shared connection registry, connects both data modules with
 * ConnectDB(true) in a block of their own, and builds the ports only after that block has ended.
 * What the ports then read and write goes through the files, not through objects left over from
 * the preparation. The registry outlives a test, so each test clears it.
 */
#include "catalog/check.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/markarhivdatamodule.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/settingsscope.h"
#include "sale/saleegaisports.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// One marked alcohol row of shift 3, receipt 7.
std::unique_ptr<TCheck> markedCheck(TCheckType type, const QString &mark)
{
    auto c = std::make_unique<TCheck>();
    TCheck &check = *c;
    check.CheckType = type;
    check.Smena = 3;
    check.DocNumber = 7;
    // Shift, number and date all appear in the refusal text: shift 3, receipt 7 and this moment
    // give "3-7 05.01.24 09.05".
    check.DocDate = QDateTime(QDate(2024, 1, 5), QTime(9, 5));
    auto *row = new TCheckRow;
    row->Product.SetProductType(ptAlcohol);
    row->AM = mark;
    check.AddRow(row);
    return c;
}

} // namespace

// The sale screen's ports over the real EGAIS database and sold-marks archive:
// a sold mark is refused until it is returned; without the archive every mark
// is refused.
TEST(SaleEGAISPorts, ASoldMarkIsRefusedUntilItsReturnAndNoneWithoutTheArchive)
{
    kit::SettingsScope settings;
    auto &defs = db::ConnectionDefs::instance();
    defs.add(QStringLiteral("MIRVALT-EGAIS"), db::ConnectionDef::sqlite(settings.filePath(QStringLiteral("EgaisDB.db"))));
    defs.add(QStringLiteral("MIRVALT-ARHIV"), db::ConnectionDef::sqlite(settings.filePath(QStringLiteral("ArhivDB.db"))));
    {
        TDBEGAISDataModule egais;
        egais.ConnectDB(true);
        TMarkArhivDataModule arhiv;
        arhiv.ConnectDB(true);
    }
    const QString mark = QString(68, QLatin1Char('A'));
    {
        TSaleEGAISPorts ports;
        QString sale;
        EXPECT_TRUE(ports.ValidateAM(mark, sale));
        // The check type decides the direction: the same call with the same mark records it for
        // ctSale and takes it off for ctReturn.
        ports.AddCheckMarksToArhiv(*markedCheck(ctSale, mark), false);
        EXPECT_FALSE(ports.ValidateAM(mark, sale));
        EXPECT_EQ(sale, "3-7 05.01.24 09.05");
        ports.AddCheckMarksToArhiv(*markedCheck(ctReturn, mark), false);
        EXPECT_TRUE(ports.ValidateAM(mark, sale));
        // Opening a bottle uses the mark up just as a sale does, so it is refused again.
        ports.AddCheckMarksToArhiv(*markedCheck(ctOpenBottle, mark), true);
        EXPECT_FALSE(ports.ValidateAM(mark, sale));
        EXPECT_EQ(ports.GetMarksByBoxCount(QStringLiteral("no such box")), 0);
    }
    defs.clear();
    QString why;
    EXPECT_FALSE(TUnavailableMarkArhiv().ValidateAM(mark, why));
    EXPECT_FALSE(why.isEmpty());
}

// The EGAIS reference of the row editor: only products with a rest on the
// current rests day of the organisation, by name.
TEST(SaleEGAISPorts, ProductsOnRestsAreThoseWithARestByName)
{
    kit::SettingsScope settings;
    auto &defs = db::ConnectionDefs::instance();
    defs.add(QStringLiteral("MIRVALT-EGAIS"), db::ConnectionDef::sqlite(settings.filePath(QStringLiteral("EgaisDB.db"))));
    defs.add(QStringLiteral("MIRVALT-ARHIV"), db::ConnectionDef::sqlite(settings.filePath(QStringLiteral("ArhivDB.db"))));
    const QString id = QStringLiteral("030000000001");
    const QDateTime day(QDate(2024, 5, 6), QTime(0, 0));
    // The current day is set for registers 1 and 2 separately, because the rests below lie on both
    // and ProductsOnRests is asked by organisation alone.
    Options->SetRestsDate(id, 1, day);
    Options->SetRestsDate(id, 2, day);
    {
        TDBEGAISDataModule egais;
        egais.ConnectDB(true);
        TMarkArhivDataModule arhiv;
        arhiv.ConnectDB(true);
        // The codes run in the opposite order to the expected names: "Вино белое" is product 2 but
        // must come before "Пиво светлое", product 1, so a list in code order fails.
        egais.Database.execScript(QStringLiteral(
            "insert into EGAISProducts(Cod, AlcCod, FullName) values (1, '0300000000000000001', 'Пиво светлое'), "
            "(2, '0300000000000000002', 'Вино белое'), (3, '0300000000000000003', 'Коньяк');"));
        db::Query rest(egais.Database, QStringLiteral("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity) "
                                                      "values (:F, :P, :D, :R, :Q)"));
        // Product 3 has a row for the right day but quantity 0, so it must be left out and two
        // products remain.
        const struct { int product, registr; double quantity; } rests[] = {{1, 2, 3}, {2, 1, 1.5}, {3, 1, 0}};
        for (const auto &r : rests) {
            rest.bind("F", id).bind("P", r.product).bind("D", day).bind("R", r.registr).bind("Q", r.quantity);
            rest.exec();
        }
    }
    TSaleEGAISPorts ports;
    const auto products = ports.ProductsOnRests(id);
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products[0].first, "0300000000000000002");
    EXPECT_EQ(products[0].second, "Вино белое");
    EXPECT_EQ(products[1].second, "Пиво светлое");
    EXPECT_TRUE(ports.ProductsOnRests(QStringLiteral("030000000009")).isEmpty());
    defs.clear();
}
