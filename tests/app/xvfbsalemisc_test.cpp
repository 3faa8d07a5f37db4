// The real program under a virtual X server with no window manager, from a
// fresh installation, driven by keys at 1024x768: goods made by an unknown
// scan as "Не алкоголь" are stored as goods, the row editor with a long price
// and a row discount keeps the sale window on the screen, and a scanned user
// card switches the user. A screenshot of each step goes to
// build/xvfb-salemisc/<test>/.

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);

class XvfbSaleMisc : public xvfb::ProgramTest {
protected:
    XvfbSaleMisc() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-salemisc")) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        // No name look-up of new goods: nothing here talks to an outside address.
        options->SetUseCloudSprav(false);
    }
    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
        xvfb::expectNoSanitizerReport(output);
    }

    QString log() { return output += program.readAll(), QString::fromUtf8(output); }
    int logged(const QString &line) const { return int(logFile().count(line)); }

    // The sale screen, opened from the register menu by its digit, holding the keyboard.
    QString saleScreen()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty()) {
            ADD_FAILURE() << "no register menu\n" << log().toStdString();
            return {};
        }
        x.key(menu, {"1"});
        const QString sale = window("POS", startTimeOut());
        if (sale.isEmpty() || !xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 20000)) {
            ADD_FAILURE() << "the sale screen did not take the keyboard\n" << log().toStdString();
            return {};
        }
        return sale;
    }
    // A keyboard scanner: the code's keys, then Enter.
    bool scan(const QString &code)
    {
        x.xdotool({"type", "--delay", "20", code});
        return keys({"Return"});
    }
    // An unknown code scanned: the new-product form, "Не алкоголь" chosen with
    // Left from the first kind (alcohol), the name typed after F1.
    void newGoods(const QString &code, const QString &name)
    {
        const QImage before = shot(QStringLiteral("%1_01_sale").arg(code));
        ASSERT_TRUE(scan(code));
        ASSERT_TRUE(xvfb::waitUntil([&] { return x.screen() != before; }, 20000)) << "the code opened nothing";
        shot(QStringLiteral("%1_02_form").arg(code));
        ASSERT_TRUE(keys({"Left", "F1"}));
        x.xdotool({"type", "--delay", "40", name});
        // Enter in the name ends the name, not the row.
        ASSERT_TRUE(keys({"Return"}));
        shot(QStringLiteral("%1_03_named").arg(code));
    }
    // The stored card of that name: "NotAlc ItemType", empty when there is none.
    QString storedKind(const QString &name)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, "select NotAlc, ItemType from Products where ShortName = :Name");
            q.bind("Name", name);
            return q.next() ? QStringLiteral("%1 %2").arg(q[0].toInt()).arg(q[1].toInt()) : QString();
        } catch (const std::exception &) {
            return {};   // the program holds the file for a moment
        }
    }

    QByteArray output;
};

} // namespace

// "Не алкоголь" after an unknown scan: the card is stored as goods that are
// not excise goods (item type 1), the payment object the register gets.
TEST_F(XvfbSaleMisc, GoodsMadeAsNotAlcoholAreStoredWithItemTypeOne)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString sale = saleScreen();
    ASSERT_FALSE(sale.isEmpty());
    newGoods(QStringLiteral("4690000099010"), QStringLiteral("Pechenye"));
    ASSERT_TRUE(keys({"5", "9", "Return"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return !storedKind("Pechenye").isEmpty(); }, 20000))
        << "no card stored\n" << logFile().right(3000).toStdString();
    shot("04_sold");
    EXPECT_EQ(storedKind("Pechenye"), "1 1");
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}

// A price of 12,345.67 and "Скидка 10% (F8)" in the row editor: the sale
// window stays 1024 px wide, inside the screen.
TEST_F(XvfbSaleMisc, TheRowEditorWithALongPriceAndADiscountKeepsTheSaleWindowOnTheScreen)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString sale = saleScreen();
    ASSERT_FALSE(sale.isEmpty());
    const QRect screen(QPoint(0, 0), Screen);
    newGoods(QStringLiteral("4690000099027"), QStringLiteral("Servis"));
    ASSERT_TRUE(keys({"1", "2", "3", "4", "5", "period", "6", "7"}));
    shot("04_price");
    QRect frame = x.windowGeometry(sale);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const int asked = logged("InputQuery: Введите % скидки на строку чека");
    ASSERT_TRUE(keys({"F8"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return logged("InputQuery: Введите % скидки на строку чека") == asked + 1; }, 20000))
        << "F8 asked nothing\n" << logFile().right(3000).toStdString();
    shot("05_discount_asked");
    ASSERT_TRUE(keys({"1", "0", "Return"}));
    shot("06_discount");
    frame = x.windowGeometry(sale);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LE(frame.width(), 1024);
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}

// With logins on, the cashier logs in by card at the menu; on the sale screen
// the administrator's card switches the user, and no row is made of it.
TEST_F(XvfbSaleMisc, AScannedUserCardSwitchesTheUser)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString cashierCard = QStringLiteral("77001"), adminCard = QStringLiteral("77002");
    {
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        options->SetUseCloudSprav(false);
        options->SetUseUsers(true);
        options->SetUseChange(false);
        options->SetCanAddSumma(false);   // typed digits are codes, as a scanner types them
        xvfb::menuOffThePointer(*options);
        xvfb::writeProgramData(*options, [&] {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            TDBUsersDataModule users;
            users.ConnnectDB(true);
            users.DeleteAllUsers();
            TUser admin;
            admin.SetAllRights(true);
            admin.name = QStringLiteral("Администратор");
            admin.SetPassword(QStringLiteral("222"));
            admin.CardNumber = adminCard;
            users.SaveUser(admin);
            TUser cashier;
            cashier.SetAllRights(true);
            cashier.admin = false;
            cashier.name = QStringLiteral("Кассир");
            cashier.CardNumber = cashierCard;
            users.SaveUser(cashier);
        });
    }
    ASSERT_TRUE(start());
    const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    x.xdotool({"windowfocus", "--sync", menu});
    x.xdotool({"mousemove", QString::number(Screen.width() - 9), QString::number(Screen.height() - 8)});
    const QImage login = shot("00_login");
    scan(cashierCard);
    ASSERT_TRUE(xvfb::waitUntil([&] { return logFile().contains("Смена пользователя: Кассир"); }, 20000))
        << "the card did not log the cashier in\n" << logFile().right(4000).toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return x.screen() != login; }, 20000)) << "the menu was never drawn";
    shot("01_menu");
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS", startTimeOut());
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 20000)) << "the sale screen did not take the keyboard";
    shot("02_sale");
    ASSERT_TRUE(scan(adminCard));
    EXPECT_TRUE(xvfb::waitUntil([&] { return logFile().contains("Пользователь сменен: Администратор"); }, 20000))
        << logFile().right(4000).toStdString();
    shot("03_switched");
    EXPECT_FALSE(logFile().contains("Не найден товар")) << logFile().right(4000).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
}
