// The keyboard-scan pass over the row and card pages: the real executable
// under a virtual X server with no window manager, a code typed as a
// keyboard scanner types it (its keys at once, then Enter) into the field
// that holds the keyboard on the back office's row pages, its rows pages'
// search and the goods card. The page's scan handler takes it (a row's
// product, a card's barcode, the message the page gives), and no field keeps
// it: what Enter or "Сохранить" then stores has no trace of it, while a word
// typed by hand stays. A screenshot of each step goes to
// build/xvfb-scanpages/<test>/.

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QVariant>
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
const QString NewCode = ean13(QStringLiteral("460000007777"));

// Where the screens' controls lie in their windows at 1024x768.
// The inventories' "Новая", their rows' "Поиск" and its box; the documents' "Новый документ", a document's
// "Перейти к строкам", its rows list's search box and first row, the row
// page's "Сохранить"; the catalogue's "Добавить", the card's "Не
// алкоголь" and "Сохранить".
constexpr QPoint NewInvent(45, 721), InventSearchButton(970, 87), InventSearch(500, 140);
constexpr QPoint NewDoc(99, 743), DocRows(512, 570);
constexpr QPoint DocRowsSearch(500, 86), FirstDocRow(300, 185), SaveDocRow(940, 707);
constexpr QPoint NewCard(199, 740), NotAlcohol(302, 259), SaveCard(824, 31);

class XvfbScanPages : public xvfb::ProgramTest {
protected:
    XvfbScanPages()
        : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-scanpages"))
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
        xvfb::writeProgramData(*options, [&] {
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
        });
    }

    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
    }

    // Keys as one run of xdotool (its script), so no process start comes
    // between them: a scanner's code (its keys at once, then Enter), or a
    // word as a hand types it, a key every 200 ms.
    bool typed(const QString &text, int delayMs, bool enter)
    {
        const QString script = home.home() + "/keys.xdotool";
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write("type --delay " + QByteArray::number(delayMs) + " '" + text.toUtf8() + "'\n" +
                (enter ? "key Return\n" : "") + "getmouselocation\n");
        f.close();
        return !x.xdotool({script}).isEmpty();
    }
    bool scan(const QString &code) { return typed(code, 0, true); }
    bool typeByHand(const QString &word) { return typed(word, 200, false); }
    bool tap(const QString &window, QPoint at)
    {
        xvfb::stillScreen(x);
        const bool done = x.click(x.windowGeometry(window).topLeft() + at);
        pointerAway();
        return done;
    }
    // The back office from the register menu, holding the keyboard.
    QString startAtBackOffice()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty())
            return {};
        x.xdotool({"windowfocus", "--sync", menu});
        pointerAway();
        if (!keys({"6"}))
            return {};
        return keyboardWindowTitled("Остатки и склад");
    }
    bool logged(const QString &text, int times = 1)
    {
        return xvfb::waitUntil([&] { return logFile().count(text) >= times; }, 20000);
    }
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    // One value of the register's database; invalid while the program holds the file.
    QVariant value(const QString &sql)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, sql);
            return q.next() ? QVariant(q[0].toString()) : QVariant();
        } catch (const std::exception &) {
            return {};
        }
    }
    bool holds(const QString &sql, const QString &expected)
    {
        return xvfb::waitUntil([&] { return value(sql).toString() == expected; }, 20000);
    }

    kit::UTMStandIn utm{FSRARID};
    QByteArray output;
    int milk = 0, bread = 0;
};

} // namespace

// The shop inventory: a scan on a counted row's page, the counted quantity
// holding the keyboard, is answered "Нельзя менять товар в строке!" and
// Enter then stores the count as it was; one into the rows' "Поиск" is
// counted. A stock document: a scan into its
// rows' "Поиск" adds a row; one on a row's page makes the scanned card the
// row's product, and "Сохранить" stores the quantity as it was. Before, the
// code became the count and the quantity (trillions).
TEST_F(XvfbScanPages, TheBackOfficesRowPagesTakeAScanTypedIntoTheirFields)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString back = startAtBackOffice();
    ASSERT_FALSE(back.isEmpty()) << log().toStdString();

    ASSERT_TRUE(keys({"3"}));
    const QString invent = keyboardWindowTitled("Инвентаризация");
    ASSERT_FALSE(invent.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    ASSERT_TRUE(tap(invent, NewInvent));
    ASSERT_TRUE(scan(Milk));
    const QString milkCount = QString("select RealCount from KassaInventRows where ProductCod = %1").arg(milk);
    ASSERT_TRUE(holds(milkCount, "1")) << logFile().right(2000).toStdString();
    shot("invent_01_rows");
    // Enter on the selected row opens its page, the count holding the keyboard.
    ASSERT_TRUE(keys({"Return"}));
    shot("invent_02_row");
    ASSERT_TRUE(scan(Bread));
    EXPECT_TRUE(logged("Нельзя менять товар в строке!")) << logFile().right(2000).toStdString();
    shot("invent_03_scanned");
    ASSERT_TRUE(keys({"Return"}));   // the message
    ASSERT_TRUE(keys({"Return"}));   // the row page's save
    xvfb::stillScreen(x);
    shot("invent_04_saved");
    EXPECT_TRUE(holds(milkCount, "1")) << value(milkCount).toString().toStdString();
    // The rows' "Поиск" shows the list's search box: a scan typed there is
    // counted on its own row.
    ASSERT_TRUE(tap(invent, InventSearchButton));
    ASSERT_TRUE(tap(invent, InventSearch));
    shot("invent_05_search");
    ASSERT_TRUE(scan(Bread));
    EXPECT_TRUE(holds(QString("select RealCount from KassaInventRows where ProductCod = %1").arg(bread), "1"))
        << logFile().right(2000).toStdString();
    shot("invent_06_searched");
    // Back from the rows: the header, the list, the back office.
    ASSERT_TRUE(keys({"Escape", "Escape", "Escape"}));

    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == back; }, 20000)) << "the back office did not get the keyboard back";
    ASSERT_TRUE(keys({"1"}));
    const QString docs = keyboardWindowTitled("Поступление товаров");
    ASSERT_FALSE(docs.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    ASSERT_TRUE(tap(docs, NewDoc));
    ASSERT_TRUE(tap(docs, DocRows));
    shot("naklad_01_rows");
    ASSERT_TRUE(tap(docs, DocRowsSearch));
    shot("naklad_02_search");
    ASSERT_TRUE(scan(Milk));
    const QString rows = "select count(*) || ' ' || group_concat(ProductCod || ':' || Quantity) from RestDocRows";
    EXPECT_TRUE(holds(rows, QString("1 %1:1.0").arg(milk))) << value(rows).toString().toStdString();
    shot("naklad_03_row");
    ASSERT_TRUE(tap(docs, FirstDocRow));
    shot("naklad_04_row_page");
    ASSERT_TRUE(scan(Bread));
    shot("naklad_05_scanned");
    ASSERT_TRUE(tap(docs, SaveDocRow));
    shot("naklad_06_saved");
    EXPECT_TRUE(holds(rows, QString("1 %1:1.0").arg(bread))) << value(rows).toString().toStdString();
}

// The goods card: a code scanned with the keyboard in its name becomes the
// card's barcode, a name typed by hand stays in the name, and the card
// stored with "Сохранить" has both. Before, the code went into the name.
TEST_F(XvfbScanPages, TheGoodsCardTakesAScanTypedIntoItsName)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString back = startAtBackOffice();
    ASSERT_FALSE(back.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"4"}));
    QString catalogue;
    ASSERT_TRUE(xvfb::waitUntil([&] { return !(catalogue = keyboardWindow()).isEmpty() && catalogue != back; }, 20000))
        << "the catalogue did not take the keyboard";
    shot("card_01_list");
    ASSERT_TRUE(tap(catalogue, NewCard));
    ASSERT_TRUE(tap(catalogue, NotAlcohol));
    shot("card_02_new");
    // The name holds the keyboard: the scan, then the name by hand.
    ASSERT_TRUE(scan(NewCode));
    shot("card_03_scanned");
    ASSERT_TRUE(typeByHand("Kvas"));
    shot("card_04_named");
    ASSERT_TRUE(tap(catalogue, SaveCard));
    shot("card_05_saved");
    const QString card = "select p.ShortName || ' ' || b.Cod from Products p join Barcodes b on b.ProductCod = p.Cod "
                         "where b.Cod = '" + NewCode + "'";
    EXPECT_TRUE(holds(card, "Kvas " + NewCode)) << value(card).toString().toStdString() << "\n"
                                                << logFile().right(2000).toStdString();
}
