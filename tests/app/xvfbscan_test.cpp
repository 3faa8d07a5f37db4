// The keyboard-scan pass: the real executable under a virtual X server with
// no window manager, a code typed as a keyboard scanner types it (its keys
// at once, then Enter) into whichever window holds the keyboard, on every
// screen that takes scans, a few screens per start. Each screen shows the
// code it took: a row of its product (read from the program's databases), a
// message or panel naming it (the program logs what they say). A screenshot
// of each step goes to build/xvfb-scan/<test>/.

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "program/maindbdatamodule.h"
#include "egaiswaybill.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);
const QString FSRARID = QStringLiteral("030000123456");

QString ean13(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}
const QString Milk = ean13(QStringLiteral("460000001234"));
const QString Bread = ean13(QStringLiteral("460000003456"));
const QString Unknown = ean13(QStringLiteral("469000009900"));
const QString MarkingCode = QStringLiteral("0104601234567893" "21ABCDEFGHIJKLM");

// Where the screens' controls lie in their windows at 1024x768.
constexpr QPoint NewInvent(45, 721), NewDoc(99, 743), DocRows(512, 570);
constexpr QPoint WaybillsTab(60, 99), FirstWaybill(100, 212), WaybillRows(870, 449), RowsSearch(500, 206);
constexpr QPoint RestsTab(313, 99), RestsOperations(577, 267), InventItem(870, 110), NewActItem(870, 374);
constexpr QPoint NewEGAISInvent(742, 31), EGAISInventRows(505, 493), WriteOffShop(200, 125), ActRowsSearch(500, 95);
constexpr QPoint NewMarkingDoc(946, 31), WithdrawalKind(102, 359), MarkingDocRows(905, 96), FirstMarkingRow(20, 80);

class XvfbScan : public xvfb::ProgramTest {
protected:
    XvfbScan() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-scan"))
    {
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        xvfb::workingUTMHomePages(utm);
        auto options = freshSettings();
        xvfb::alcoholShopOverUTM(*options, utm.host(), utm.port(), FSRARID);
        options->SetUseMarkir(true);
        writeData(*options);
    }

    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
    }

    // Two products in the register's database, the waybill in the EGAIS one.
    void writeData(TOptions &settings)
    {
        xvfb::writeProgramData(settings, [&] {
            xvfb::storeWaybill(FSRARID);
            {
                TDBKassaDataModule kassa;
                kassa.ConnectDB(true);
                for (const auto &[name, code, cod] : {std::tuple{"Молоко", Milk, &milk}, {"Хлеб", Bread, &bread}}) {
                    TProduct p;
                    p.ShortName = p.FullName = QString::fromUtf8(name);
                    p.Price = Currency::fromUnits(80);
                    p.SetProductType(ptNotAlcohol);
                    p.AddBarcode(code);
                    *cod = kassa.SaveProduct(p, false);
                }
            }
        });
    }

    // A code as a keyboard scanner types it, its keys at once and Enter, to
    // whichever window holds the keyboard: one run of xdotool, so no process
    // start comes between the keys and the Enter.
    bool scan(const QString &code)
    {
        const QString script = home.home() + "/scan.xdotool";
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write("type --delay 0 '" + code.toUtf8() + "'\nkey Return\ngetmouselocation\n");
        f.close();
        return !x.xdotool({script}).isEmpty();
    }
    // A click at a point of the window once the screen stands still, the
    // pointer taken away after it.
    bool tap(const QString &window, QPoint at)
    {
        xvfb::stillScreen(x);
        const bool done = x.click(x.windowGeometry(window).topLeft() + at);
        pointerAway();
        return done;
    }


    // The register menu, given the keyboard once (the only time a test names a window).
    QString startAtMenu()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", 60000);
        if (menu.isEmpty())
            return {};
        x.xdotool({"windowfocus", "--sync", menu});
        pointerAway();
        return menu;
    }

    bool logged(const QString &text, int times = 1)
    {
        return xvfb::waitUntil([&] { return logFile().count(text) >= times; }, 20000);
    }
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    // A number read from one of the program's databases while it runs.
    int count(const char *file, const QString &sql)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + file));
            db::Query q(conn, sql);
            return q.next() ? q[0].toInt() : -1;
        } catch (const std::exception &) {
            return -1;   // the program holds the file for a moment
        }
    }
    bool counted(const char *file, const QString &sql, int n)
    {
        return xvfb::waitUntil([&] { return count(file, sql) == n; }, 20000);
    }
    static QString notFound(const QString &code)
    {
        return "Не найден товар по штрихкоду " + code + " в справочнике кассы";
    }

    kit::UTMStandIn utm{FSRARID};
    QByteArray output;
    int milk = 0, bread = 0;
};

} // namespace

// The sale screen takes a scanned code as a row; the goods catalogue opened
// over it ("+") shows the code in its search with the one product it finds,
// which Enter puts into the receipt.
TEST_F(XvfbScan, TheSaleScreenAndTheGoodsCatalogueTakeScannedCodes)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000)) << "the sale screen did not take the keyboard";
    ASSERT_TRUE(scan(Milk));
    EXPECT_TRUE(counted(KassaDB, "select count(*) from CheckRows where Barcode = '" + Milk + "'", 1));
    EXPECT_TRUE(logged("Считан код: " + Milk));
    shot("sale_01_row");

    ASSERT_TRUE(keys({"plus"}));
    QString catalogue;
    ASSERT_TRUE(xvfb::waitUntil([&] { return !(catalogue = keyboardWindow()).isEmpty() && catalogue != sale; }, 20000))
        << "the catalogue did not take the keyboard";
    shot("catalogue_01_open");
    ASSERT_TRUE(scan(Bread));
    shot("catalogue_02_scanned");
    // The first product the list shows is the one picked: the scanned one
    // alone, where an unfiltered list would begin with "Молоко".
    ASSERT_TRUE(keys({"Down", "Return"}));
    EXPECT_TRUE(counted(KassaDB, QString("select count(*) from CheckRows where ProductCod = %1").arg(bread), 1));
    EXPECT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000)) << "the keyboard did not come back";
    shot("catalogue_03_row");
}

// The shop inventory and a stock document count a scanned code on its own
// product's row, and name an unknown one in their message.
TEST_F(XvfbScan, TheShopInventoryAndAStockDocumentTakeScannedCodes)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"6"}));
    QString back;
    ASSERT_TRUE(xvfb::waitUntil([&] { return !(back = keyboardWindow()).isEmpty() && back != menu; }, 20000))
        << "the back office did not take the keyboard";

    ASSERT_TRUE(keys({"3"}));
    const QString invent = keyboardWindowTitled("Инвентаризация");
    ASSERT_FALSE(invent.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    shot("invent_01_list");
    ASSERT_TRUE(tap(invent, NewInvent));
    shot("invent_02_rows");
    ASSERT_TRUE(scan(Milk));
    EXPECT_TRUE(counted(KassaDB, QString("select count(*) from KassaInventRows where ProductCod = %1").arg(milk), 1))
        << logFile().right(2000).toStdString();
    shot("invent_03_counted");
    ASSERT_TRUE(scan(Unknown));
    EXPECT_TRUE(logged(notFound(Unknown))) << logFile().right(2000).toStdString();
    shot("invent_04_unknown");
    // The message, then back: the rows, the header, the list.
    ASSERT_TRUE(keys({"Return", "Escape", "Escape", "Escape"}));

    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == back; }, 20000)) << "the back office did not get the keyboard back";
    ASSERT_TRUE(keys({"1"}));
    const QString docs = keyboardWindowTitled("Поступление товаров");
    ASSERT_FALSE(docs.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    shot("naklad_01_list");
    ASSERT_TRUE(tap(docs, NewDoc));
    shot("naklad_02_header");
    ASSERT_TRUE(tap(docs, DocRows));
    shot("naklad_03_rows");
    ASSERT_TRUE(scan(Bread));
    EXPECT_TRUE(counted(KassaDB, QString("select count(*) from RestDocRows where ProductCod = %1").arg(bread), 1))
        << logFile().right(2000).toStdString();
    shot("naklad_04_row");
    ASSERT_TRUE(scan(Unknown));
    EXPECT_TRUE(logged(notFound(Unknown), 2)) << logFile().right(2000).toStdString();
    shot("naklad_05_unknown");
    EXPECT_FALSE(logFile().contains(notFound(QString()))) << "a code arrived empty";
}

// On the waybill's rows page a mark scanned with the keyboard in "Поиск"
// reaches the mark check, which shows it on its panel and checks it off;
// Escape then steps back: the panel, the rows, and from the main page the
// waybill itself, to the list.
TEST_F(XvfbScan, TheWaybillsRowsPageChecksAMarkScannedIntoItsSearchAndEscapeLeavesIt)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    const QString egais = keyboardWindowTitled(FSRARID);
    ASSERT_FALSE(egais.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString() << "\n" << log().toStdString();
    const QImage list = shot("waybill_01_list");
    const QRgb listTab = list.pixel(x.windowGeometry(egais).topLeft() + WaybillsTab);

    ASSERT_TRUE(tap(egais, FirstWaybill));
    shot("waybill_02_main");
    ASSERT_TRUE(tap(egais, WaybillRows));
    ASSERT_TRUE(tap(egais, RowsSearch));
    shot("waybill_03_rows");
    const QString mark = xvfb::waybillMark(2, 1);
    ASSERT_TRUE(scan(mark));
    EXPECT_TRUE(logged("Вино 2 0.75:" + mark)) << logFile().right(2000).toStdString();
    EXPECT_TRUE(counted(EgaisDB, "select count(*) from TTNMarks where Checked = 1 and Mark = '" + mark + "'", 1));
    shot("waybill_04_checked");

    ASSERT_TRUE(keys({"Escape", "Escape"}));   // the panel, the rows page
    const QImage main = shot("waybill_05_main");
    EXPECT_NE(main.pixel(x.windowGeometry(egais).topLeft() + WaybillsTab), listTab) << "the list shows already";
    ASSERT_TRUE(keys({"Escape"}));
    EXPECT_TRUE(xvfb::waitUntil([&] { return x.screen().pixel(x.windowGeometry(egais).topLeft() + WaybillsTab) == listTab; }, 10000))
        << "Escape on the main page left the waybill open";
    shot("waybill_06_list");
    EXPECT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == egais; }, 10000));
}

// The EGAIS inventory counts a scanned mark on its rows page, and the act
// editor takes one scanned into the "Поиск" of its rows page; each names the
// mark on its panel.
TEST_F(XvfbScan, TheEGAISInventoryAndTheActEditorTakeScannedMarks)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    const QString egais = keyboardWindowTitled(FSRARID);
    ASSERT_FALSE(egais.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString() << "\n" << log().toStdString();
    ASSERT_TRUE(tap(egais, RestsTab));
    ASSERT_TRUE(tap(egais, RestsOperations));
    shot("egais_01_operations");
    ASSERT_TRUE(tap(egais, InventItem));
    const QString invent = keyboardWindowTitled("Инвентаризация");
    ASSERT_FALSE(invent.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    shot("egaisinvent_01_list");
    ASSERT_TRUE(tap(invent, NewEGAISInvent));
    shot("egaisinvent_02_header");
    ASSERT_TRUE(tap(invent, EGAISInventRows));
    shot("egaisinvent_03_rows");
    const QString mark = xvfb::waybillMark(1, 1);
    ASSERT_TRUE(scan(mark));
    EXPECT_TRUE(counted(EgaisDB, "select count(*) from InventMarks where Mark = '" + mark + "'", 1))
        << logFile().right(2000).toStdString();
    shot("egaisinvent_04_counted");
    ASSERT_TRUE(keys({"Escape", "Escape", "Escape", "Escape"}));   // the panel, the rows, the header, the list
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == egais; }, 20000)) << "the EGAIS window did not get the keyboard back";

    ASSERT_TRUE(tap(egais, RestsOperations));
    ASSERT_TRUE(tap(egais, NewActItem));
    const QString act = keyboardWindowTitled("Работа с остатками");
    ASSERT_FALSE(act.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    shot("act_01_kinds");
    ASSERT_TRUE(tap(act, WriteOffShop));
    ASSERT_TRUE(tap(act, ActRowsSearch));
    shot("act_02_rows");
    const QString written = xvfb::waybillMark(1, 2);
    ASSERT_TRUE(scan(written));
    EXPECT_TRUE(logged(written + ":Вино 1")) << logFile().right(2000).toStdString();
    shot("act_03_scanned");
}

// The marking screens: the marks printing screen names an unknown code in
// its message; a marking document's rows page lists a scanned marking code.
TEST_F(XvfbScan, TheMarkingScreensTakeScannedCodes)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"4"}));
    const QString marking = keyboardWindowTitled("Маркировка товаров");
    ASSERT_FALSE(marking.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    ASSERT_TRUE(keys({"3"}));
    const QString labels = keyboardWindowTitled("Печать марок");
    ASSERT_FALSE(labels.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    ASSERT_TRUE(scan(Unknown));
    EXPECT_TRUE(logged(notFound(Unknown))) << logFile().right(2000).toStdString();
    shot("marks_01_unknown");
    ASSERT_TRUE(keys({"Return", "Escape"}));   // the message, the printing screen
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == marking; }, 20000)) << "the marking window did not get the keyboard back";

    ASSERT_TRUE(keys({"5"}));
    const QString docs = keyboardWindowTitled("Документы маркировки");
    ASSERT_FALSE(docs.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    ASSERT_TRUE(tap(docs, NewMarkingDoc));
    ASSERT_TRUE(tap(docs, WithdrawalKind));
    ASSERT_TRUE(tap(docs, MarkingDocRows));
    const QRect firstRow(x.windowGeometry(docs).topLeft() + FirstMarkingRow, QSize(400, 30));
    const QImage before = shot("markdocs_01_rows");
    const QRgb empty = before.pixel(firstRow.topLeft());
    const auto drawn = [&](const QImage &screen) {
        for (int row = firstRow.top(); row <= firstRow.bottom(); ++row)
            for (int column = firstRow.left(); column <= firstRow.right(); ++column)
                if (screen.pixel(column, row) != empty)
                    return true;
        return false;
    };
    ASSERT_FALSE(drawn(before));
    ASSERT_TRUE(scan(MarkingCode));
    // The list shows a row where it was empty (its text is checked by the
    // document list's own screen test).
    EXPECT_TRUE(xvfb::waitUntil([&] { return drawn(x.screen()); }, 10000)) << "no row came";
    shot("markdocs_02_scanned");
}
