// A cashier with few rights on the kiosk: the real program under the
// virtual X server with no window manager, keys to whichever window holds the
// keyboard. The menu's refusal closes with the cashier's Enter, also after
// another tile's digit pressed over it; on the sale screen the keys of what
// the cashier may not do ask nothing and open nothing. A screenshot of each
// step goes to build/xvfb-rights/<test>/.

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "kit/tempdir.h"
#include "program/maindbdatamodule.h"
#include "../programdata.h"
#include "../xvfbprogramtest.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);
const QString Card = QStringLiteral("77001");
const QString Milk = QStringLiteral("460000001234") + EANCheckDigit(QStringLiteral("460000001234"));
const QString Bread = QStringLiteral("460000003456") + EANCheckDigit(QStringLiteral("460000003456"));
const QString Refusal = QStringLiteral("MessageDialog: Недостаточно прав для выполнения операции");

class XvfbRights : public xvfb::ProgramTest {
protected:
    XvfbRights() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-rights")) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto options = freshSettings();
        xvfb::menuOffThePointer(*options);
        options->SetUseUsers(true);
        options->SetUseEGAIS(false);
        options->SetUseChange(false);
        options->SetCanAddSumma(false);   // typed digits are codes, as a scanner types them
        writeUsersAndGoods(*options);
    }
    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
        xvfb::expectNoSanitizerReport(output);
    }

    // An administrator with a password and a cashier who logs in by card,
    // with every right but the menu's archive and reports and the sale
    // screen's cancel, new goods and rows from a receipt; two goods to scan.
    void writeUsersAndGoods(TOptions &settings)
    {
        xvfb::writeProgramData(settings, [&] {
            {
                TDBKassaDataModule kassa;
                kassa.ConnectDB(true);
                for (const auto &[name, code] : {std::pair{"Молоко", Milk}, {"Хлеб", Bread}}) {
                    TProduct p;
                    p.ShortName = p.FullName = QString::fromUtf8(name);
                    p.Price = Currency::fromUnits(50);
                    p.SetProductType(ptNotAlcohol);
                    p.AddBarcode(code);
                    kassa.SaveProduct(p, false);
                }
                TDBUsersDataModule users;
                users.ConnnectDB(true);
                users.DeleteAllUsers();
                TUser admin;
                admin.SetAllRights(true);
                admin.name = QStringLiteral("Администратор");
                admin.SetPassword(QStringLiteral("222"));
                users.SaveUser(admin);
                TUser cashier;
                cashier.SetAllRights(true);
                cashier.admin = false;
                cashier.CheckArhiv = false;
                cashier.Reports = false;
                cashier.CancelCheck = false;
                cashier.addProduct = false;
                cashier.addFromCheck = false;
                cashier.name = QStringLiteral("Кассир");
                cashier.CardNumber = Card;
                users.SaveUser(cashier);
            }
        });
    }

    bool scan(const QString &code)
    {
        x.xdotool({"type", "--delay", "20", code});
        return keys({"Return"});
    }
    bool shown(const QString &id) { return x.xdotool({"search", "--onlyvisible", "--class", "."}).split('\n').contains(id); }
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }
    int logged(const QString &line) const { return int(logFile().count(line)); }
    // Rows of the register's receipts with the barcode, read from its database.
    int rowsOf(const QString &barcode)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, "select count(*) from CheckRows where Barcode = '" + barcode + "'");
            return q.next() ? q[0].toInt() : -1;
        } catch (const std::exception &) {
            return -1;   // the program holds the file for a moment
        }
    }

    // The register menu with the cashier logged in by card.
    QString menuAsCashier()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty()) {
            ADD_FAILURE() << "no register menu; " << whyNotShown().toStdString();
            return {};
        }
        x.xdotool({"windowfocus", "--sync", menu});
        x.xdotool({"mousemove", QString::number(Screen.width() - 9), QString::number(Screen.height() - 8)});
        const QImage login = shot("00_login");
        scan(Card);
        if (!xvfb::waitUntil([&] { return logFile().contains("Смена пользователя: Кассир"); }, 20000)) {
            ADD_FAILURE() << "the card did not log the cashier in\n" << logFile().right(4000).toStdString();
            return {};
        }
        // The log comes before the tiles are drawn (long before, in the sanitized program).
        if (!xvfb::waitUntil([&] { return x.screen() != login; }, 20000)) {
            ADD_FAILURE() << "the menu was never drawn after the login";
            return {};
        }
        return menu;
    }

    QByteArray output;
};

} // namespace

// "5. Архив операций" refused: Enter closes the message, also when the
// cashier pressed the next tile's digit over it first; so does Escape.
TEST_F(XvfbRights, TheMenusRefusalClosesWithEnterAfterAnotherDigitAndWithEscape)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = menuAsCashier();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    const QPoint centre = x.windowGeometry(menu).center();
    const QRgb idle = shot("01_menu").pixel(centre);
    struct Case {
        const char *name;
        QStringList after;   // the keys over the message
        const char *answer;
    } cases[] = {{"enter", {"Return"}, "MessageDialog: Ok"},
                 {"digit_enter", {"7", "Return"}, "MessageDialog: Ok"},
                 {"escape", {"Escape"}, "MessageDialog: Cancel"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int refused = logged(Refusal), answered = logged(c.answer);
        ASSERT_TRUE(keys({"5"}));
        ASSERT_TRUE(xvfb::waitUntil([&] { return logged(Refusal) == refused + 1; }, 20000)) << logFile().toStdString();
        shot(QStringLiteral("02_%1_message").arg(c.name));
        EXPECT_NE(x.screen().pixel(centre), idle) << "the message is not over the menu";
        ASSERT_TRUE(keys(c.after));
        EXPECT_TRUE(xvfb::waitUntil([&] { return logged(c.answer) == answered + 1; }, 20000))
            << "the message did not close\n" << logFile().right(2000).toStdString();
        EXPECT_TRUE(xvfb::waitUntil([&] { return x.screen().pixel(centre) == idle; }, 10000)) << "the message stayed";
        shot(QStringLiteral("03_%1_closed").arg(c.name));
        EXPECT_EQ(keyboardWindow(), menu);
    }
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}

// On the sale screen F3, F1 and F4 of a cashier without those rights ask
// nothing and open no window; the sale goes on with the next scan.
TEST_F(XvfbRights, TheSaleScreensKeysOfWhatIsNotAllowedDoNothing)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = menuAsCashier();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS", startTimeOut());
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000)) << "the sale screen did not take the keyboard";
    ASSERT_TRUE(scan(Milk));
    ASSERT_TRUE(xvfb::waitUntil([&] { return rowsOf(Milk) == 1; }, 20000)) << "rows: " << rowsOf(Milk);
    shot("10_sale");
    ASSERT_TRUE(keys({"F3", "F1", "F4"}));
    // Keys are taken in order: once the next scan is a row, those three were handled.
    ASSERT_TRUE(scan(Bread));
    ASSERT_TRUE(xvfb::waitUntil([&] { return rowsOf(Bread) == 1; }, 20000))
        << "the next scan was no row: something took the keyboard\n" << logFile().right(3000).toStdString();
    shot("11_after_keys");
    EXPECT_EQ(keyboardWindow(), sale);
    EXPECT_FALSE(logFile().contains("Отменить чек?"));
    EXPECT_EQ(rowsOf(Milk), 1);
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}
