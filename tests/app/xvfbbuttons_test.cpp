// The check view's buttons and keys on the real program under a virtual X
// server with no window manager, at 1024x768: the receipt parameters (F9),
// the card's clear, a PLU list's button, the opening receipt (F6), and the
// restaurant's table change (F2), pre-bill (F5) and kitchen order. Each is
// judged by what the program stores or logs. A screenshot of each step goes
// to build/xvfb-buttons/<test>/.

#include "catalog/card.h"
#include "catalog/check.h"
#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/productplulist.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QDateTime>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);
const QString FSRARID = QStringLiteral("030000123456");
const QString Tea = QStringLiteral("4600000000011");

class XvfbButtons : public xvfb::ProgramTest {
protected:
    XvfbButtons() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-buttons")) {}

    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
    }

    // Into the sale screen from the register menu, which it takes the keyboard from.
    QString openSale()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty())
            return {};
        x.xdotool({"windowfocus", "--sync", menu});
        if (!keys({"1"}))
            return {};
        const QString sale = window("POS");
        if (sale.isEmpty() || !xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 20000))
            return {};
        return sale;
    }

    bool logged(const QString &text, int times = 1)
    {
        return xvfb::waitUntil([&] { return logFile().count(text) >= times; }, 20000);
    }
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    // A number read from the register's database while the program runs.
    int count(const QString &sql)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, sql);
            return q.next() ? q[0].toInt() : -1;
        } catch (const std::exception &) {
            return -1;   // the program holds the file for a moment
        }
    }
    bool counted(const QString &sql, int n) { return xvfb::waitUntil([&] { return count(sql) == n; }, 20000); }

    // The buttons of one line of the window, left to right: what lies
    // between runs of the window's background on that line.
    static QList<QRect> buttonsOnLine(const QImage &shot, const QRect &frame, int y)
    {
        const QRgb background = shot.pixel(frame.left() + 1, y);
        QList<QRect> found;
        int start = -1;
        for (int px = frame.left(); px <= frame.right() + 1; ++px) {
            const bool inside = px <= frame.right() && shot.pixel(px, y) != background;
            if (inside && start < 0)
                start = px;
            if (!inside && start >= 0) {
                if (px - start >= 40)
                    found << QRect(start, y - 10, px - start, 20);
                start = -1;
            }
        }
        return found;
    }
    QByteArray output;
};

// A shop with cards: a receipt left open with a card whose level prices the
// tea at 80.00 instead of 100.00; the register's PLU list "Напитки" with juice.
class XvfbButtonsShop : public XvfbButtons {
protected:
    void SetUp() override
    {
        XvfbButtons::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        options->SetUseCards(true);
        xvfb::writeProgramData(*options, [&] {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            TProduct tea;
            tea.ShortName = tea.FullName = QStringLiteral("Чай");
            tea.Price = Currency::fromUnits(100);
            tea.ProductPrices.Price2 = Currency::fromUnits(80);
            tea.SetProductType(ptNotAlcohol);
            tea.AddBarcode(Tea);
            tea.Cod = kassa.SaveProduct(tea, false);
            kassa.SaveProductPrices(tea);
            TProduct juice;
            juice.ShortName = juice.FullName = QStringLiteral("Сок");
            juice.Price = Currency::fromUnits(150);
            juice.SetProductType(ptNotAlcohol);
            juiceCod = kassa.SaveProduct(juice, false);

            TCardType level;
            level.Name = QStringLiteral("Оптовая");
            level.DiscountType = 1;
            level.PriceNum = 2;
            kassa.SaveCardType(level);
            TCard card;
            card.Number = QStringLiteral("777");
            card.Owner = QStringLiteral("Петров");
            card.CardType = level;
            kassa.SaveCard(card);

            TProductPLUList drinks;
            drinks.Name = QStringLiteral("Напитки");
            drinks.ShowInKassa = true;
            TProductPLU *entry = drinks.Add();
            entry->PLU = 1;
            entry->Product.Assign(juice);
            entry->Product.Cod = juiceCod;
            kassa.SaveProductPLUList(drinks);

            TCheck left;
            left.Status = csNew;
            left.DocDate = QDateTime::currentDateTime();
            left.CardNumber = card.Number;
            left.Card = card;
            auto row = std::make_unique<TCheckRow>();
            row->Product.Assign(tea);
            row->Product.Cod = tea.Cod;
            row->Barcode = Tea;
            row->SetPrice(Currency::fromUnits(80));
            row->SetQuantity(1);
            left.AddRow(row.release());
            kassa.SaveCheck(left, false);
        });
    }
    int juiceCod = 0;
};

} // namespace

TEST_F(XvfbButtonsShop, TheCardsClearTheReceiptParametersAndAPLUButton)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString sale = openSale();
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(logged("Восстановлен не закрытый чек")) << logFile().right(2000).toStdString();
    const QRect frame = x.windowGeometry(sale);
    const QImage carded = shot("01_card");

    // The discount bar (its forest green) with the clear button at its left end.
    const QRect bar = xvfb::colourArea(carded, frame, qRgb(0x22, 0x8b, 0x22));
    ASSERT_FALSE(bar.isEmpty()) << "no discount bar";
    ASSERT_TRUE(x.click(QPoint(bar.left() + 30, bar.center().y())));
    EXPECT_TRUE(logged("Отменена карта клиента")) << logFile().right(2000).toStdString();
    EXPECT_TRUE(counted("select count(*) from CheckData where CardNumber = '777'", 0));
    // The tea's price of the card's level went with the card.
    EXPECT_TRUE(counted("select count(*) from CheckRows where Barcode = '" + Tea + "' and Price > 99", 1))
        << logFile().right(2000).toStdString();
    shot("02_card_cleared");

    // F9: the receipt parameters; F1 there asks for the buyer's contact.
    ASSERT_TRUE(keys({"F9"}));
    shot("03_params");
    ASSERT_TRUE(keys({"F1"}));
    shot("04_contact_asked");
    ASSERT_TRUE(keys({"7", "9", "0", "0", "1", "2", "3", "4", "5", "6", "7", "Return"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 20000)) << "the keyboard did not come back";
    shot("05_contact");

    // The PLU lists follow the picks in their line; at 1024 px they have no
    // room of their own and "…", the last button before "Закрыть чек",
    // offers them. The list's catalogue opens, whose first product goes into
    // the receipt, and the receipt is stored with the contact typed.
    const int picks = frame.bottom() - 30;
    const QList<QRect> line = buttonsOnLine(xvfb::stillScreen(x), frame, picks);
    ASSERT_GE(line.size(), 2) << "no line of picks";
    ASSERT_TRUE(x.click(line[line.size() - 2].center()));
    shot("06_lists");
    ASSERT_TRUE(keys({"Down", "Return"}));
    QString catalogue;
    ASSERT_TRUE(xvfb::waitUntil([&] { return !(catalogue = keyboardWindow()).isEmpty() && catalogue != sale; }, 20000))
        << "the PLU button opened nothing";
    shot("07_plu_list");
    ASSERT_TRUE(keys({"Down", "Return"}));
    EXPECT_TRUE(counted(QString("select count(*) from CheckRows where ProductCod = %1").arg(juiceCod), 1))
        << logFile().right(2000).toStdString();
    EXPECT_TRUE(counted("select count(*) from CheckData where ClientContact = '79001234567'", 1));
    shot("08_plu_row");
}

// The restaurant: a table's order, its pre-bill (F5) and kitchen order (the
// button), then another table (F2) with an order of its own.
TEST_F(XvfbButtons, TheRestaurantsTableChangePreBillAndKitchenOrder)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    {
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        options->SetKassaMode(kmHoReCa);
        options->SetTablesCount(5);
        options->SetServiceDocPrinter(1);
    }
    const QString sale = openSale();
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    shot("01_tables");
    ASSERT_TRUE(keys({"1"}));
    ASSERT_TRUE(keys({"1", "5", "0", "Return"}));
    EXPECT_TRUE(counted("select count(*) from CheckData where OrderNumber = 1", 1)) << logFile().right(2000).toStdString();
    shot("02_order");

    ASSERT_TRUE(keys({"F5"}));
    EXPECT_TRUE(logged("Пречек напечатан")) << logFile().right(2000).toStdString();

    // "НА КУХНЮ" ends the operations' line: the line turned to its end by the
    // wheel, it is the third button from the right of that row ("Кол-во / вес"
    // and "Изменить" follow it).
    const QRect frame = x.windowGeometry(sale);
    QImage now = xvfb::stillScreen(x);
    const int row = frame.bottom() - 90;
    QList<QRect> line = buttonsOnLine(now, frame, row);
    ASSERT_GE(line.size(), 3) << "no operations line";
    x.xdotool({"mousemove", QString::number(line.first().center().x()), QString::number(row)});
    for (int i = 0; i < 8; ++i)
        x.xdotool({"click", "5"});
    now = shot("03_operations_end");
    line = buttonsOnLine(now, frame, row);
    ASSERT_GE(line.size(), 3);
    ASSERT_TRUE(x.click(line[line.size() - 3].center()));
    EXPECT_TRUE(logged("Заказ на кухню напечатан")) << logFile().right(2000).toStdString();
    shot("04_kitchen");

    // F2: the table choice, where table 2 gets its own order.
    ASSERT_TRUE(keys({"F2"}));
    shot("05_tables_again");
    ASSERT_TRUE(keys({"2"}));
    ASSERT_TRUE(keys({"2", "0", "0", "Return"}));
    EXPECT_TRUE(counted("select count(*) from CheckData where OrderNumber = 2", 1)) << logFile().right(2000).toStdString();
    EXPECT_TRUE(counted("select count(*) from CheckData where OrderNumber = 1", 1));
    shot("06_second_table");
}

// A shop that opens bottles for sale by the glass: F6 turns the empty
// receipt into an opening one, stored as such.
TEST_F(XvfbButtons, F6TurnsTheReceiptIntoAnOpeningOne)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    kit::UTMStandIn utm{FSRARID};
    {
        auto options = freshSettings();
        xvfb::alcoholShopOverUTM(*options, utm.host(), utm.port(), FSRARID);
        options->SetUseOpenBottle(true);
    }
    const QString sale = openSale();
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    shot("01_sale");
    ASSERT_TRUE(keys({"F6"}));
    // The question whether to switch: Enter answers "Да".
    shot("02_question");
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(counted(QString("select count(*) from CheckData where CheckTypeCod = %1").arg(int(ctOpenBottle)), 1))
        << logFile().right(2000).toStdString();
    shot("03_opening");
}
