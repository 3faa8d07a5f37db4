// The receipt rows of the real program under a virtual X server with no
// window manager, driven as a cashier drives them: keys to whichever window
// holds the keyboard (the rows' list takes it) and taps. What each step did
// is read from the program's register database and its log. A screenshot of
// each step goes to build/xvfb-rows/<test>/.

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);

QString ean13(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}

const QString Milk = ean13(QStringLiteral("460000001234"));
const QString Bread = ean13(QStringLiteral("460000003456"));
const QString Butter = ean13(QStringLiteral("460000005678"));

class XvfbRows : public xvfb::ProgramTest {
protected:
    XvfbRows() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-rows")) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        xvfb::writeProgramData(*options, [] {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            for (const auto &[name, code, price] :
                 {std::tuple{"Молоко", Milk, 80}, {"Хлеб", Bread, 45}, {"Масло", Butter, 150}}) {
                TProduct p;
                p.ShortName = p.FullName = QString::fromUtf8(name);
                p.Price = Currency::fromUnits(price);
                p.SetProductType(ptNotAlcohol);
                p.AddBarcode(code);
                kassa.SaveProduct(p, false);
            }
        });
    }
    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
    }
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    // A code as a keyboard scanner types it: its keys at once, then Enter.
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
    bool logged(const QString &text, int times)
    {
        return xvfb::waitUntil([&] { return logFile().count(text) >= times; }, 20000);
    }
    // A number read from the register database while the program runs; -1
    // while the program holds the file.
    double number(const QString &sql)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, sql);
            return q.next() ? q[0].toDouble() : -1;
        } catch (const std::exception &) {
            return -1;
        }
    }
    // The quantity of the code's live row in the open receipt; 0 without one.
    double quantity(const QString &code)
    {
        return number("select coalesce(sum(Quantity), 0) from CheckRows where coalesce(Deleted, 0) = 0 and Barcode = '"
                      + code + "'");
    }
    int liveRows() { return int(number("select count(*) from CheckRows where coalesce(Deleted, 0) = 0")); }
    bool rowsAre(double milk, double bread, double butter)
    {
        return xvfb::waitUntil([&] { return quantity(Milk) == milk && quantity(Bread) == bread && quantity(Butter) == butter; },
                               20000);
    }
    QString rowsText()
    {
        return QStringLiteral("Молоко %1, Хлеб %2, Масло %3, строк %4")
            .arg(quantity(Milk))
            .arg(quantity(Bread))
            .arg(quantity(Butter))
            .arg(liveRows());
    }

    QByteArray output;
};

} // namespace

// Three rows (milk twice): F10 then Enter stores the last row as it was; Up
// from nothing selected picks the last row and Delete removes it after its
// question; Down from nothing picks the last row, which F10 and Enter store
// as it was; a tap on a row's delete image removes that row after the question.
TEST_F(XvfbRows, ArrowsPickTheLastRowDeleteRemovesItAndAnEditIsStoredNotAdded)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(start());
    const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    x.xdotool({"windowfocus", "--sync", menu});
    pointerAway();
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000)) << "the sale screen did not take the keyboard";
    for (const QString &code : {Milk, Milk, Bread, Butter})
        ASSERT_TRUE(scan(code));
    ASSERT_TRUE(rowsAre(2, 1, 1)) << rowsText().toStdString() << "\n" << log().toStdString();
    shot("01_three_rows");

    // F10 with nothing selected edits the last row, the butter; Enter without
    // a change stores it as it was.
    ASSERT_TRUE(keys({"F10"}));
    shot("02_row_editor");
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(logged("Добавление строки в чек", 5)) << log().toStdString();
    EXPECT_TRUE(rowsAre(2, 1, 1)) << rowsText().toStdString();
    EXPECT_EQ(liveRows(), 3);
    EXPECT_EQ(number("select coalesce(sum(Price * Quantity - coalesce(DiscountSumma, 0)), 0) from CheckRows "
                     "where coalesce(Deleted, 0) = 0"),
              355.0);

    // Up with nothing selected: the last row, the butter; Delete asks and Enter answers "Да".
    ASSERT_TRUE(keys({"Up", "Delete"}));
    shot("03_delete_question");
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(logged("Удаление строки", 1)) << log().toStdString();
    EXPECT_TRUE(rowsAre(2, 1, 0)) << rowsText().toStdString();
    shot("04_butter_deleted");

    // Down with nothing selected: the last row, the bread; F10 and Enter
    // without a change store it as it was, and nothing else moves.
    ASSERT_TRUE(keys({"Down", "F10"}));
    shot("05_row_editor");
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(logged("Добавление строки в чек", 6)) << log().toStdString();
    EXPECT_TRUE(rowsAre(2, 1, 0)) << rowsText().toStdString();
    EXPECT_EQ(liveRows(), 2);
    EXPECT_EQ(number("select coalesce(sum(Price * Quantity - coalesce(DiscountSumma, 0)), 0) from CheckRows "
                     "where coalesce(Deleted, 0) = 0"), 205.0);
    const QImage rows = shot("06_edit_stored");

    // The rows' delete images (a red disc at each row's trailing edge): a tap
    // on the first row's asks, and Enter removes the milk.
    const QRect frame = x.windowGeometry(sale);
    const QRect crosses = xvfb::colourArea(rows, frame, qRgb(0xC6, 0x28, 0x28));
    ASSERT_FALSE(crosses.isEmpty()) << "no delete image on the rows";
    // Two images one item (95 px) apart: the first one's middle.
    const QPoint first(crosses.center().x(), crosses.top() + std::max(1, crosses.height() - 95) / 2);
    ASSERT_TRUE(x.click(first));
    pointerAway();
    shot("07_tap_question");
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(logged("Удаление строки", 2)) << log().toStdString();
    EXPECT_TRUE(rowsAre(0, 1, 0)) << rowsText().toStdString();
    shot("08_milk_deleted");
}
