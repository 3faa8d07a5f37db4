// The write-off of a waybill row's party in the real program: the executable
// under a virtual X server with no window manager and the UTM stand-in as its
// UTM, a received waybill whose rows carry the shop's Form B. A screenshot of
// each step goes to build/xvfb-writeoff/<test>/.

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "egais/egaisalccode.h"
#include "kit/httpstandinutm.h"
#include "kit/tempdir.h"
#include "egaiswaybill.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);
const QString FSRARID = QStringLiteral("030000123456");

// Where the screens' controls lie in their windows at 1024x768: the EGAIS
// window's waybill and its row (the row's page scrolled to its end), the
// rests on the row's party, the act editor.
constexpr QPoint FirstWaybill(100, 212), WaybillRows(870, 449), FirstRow(300, 280), RowPage(500, 500), RowWriteOff(500, 724);
constexpr QPoint RestsQuantity(690, 539), MakeDocument(512, 643);
constexpr QPoint WriteOffWarehouse(200, 180), SendDocument(896, 31), WriteOffKind(500, 311), BelowWriteOffKind(14, 345),
                 SendAct(512, 460);

class XvfbWriteOff : public xvfb::ProgramTest {
protected:
    XvfbWriteOff() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-writeoff"))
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
        xvfb::writeProgramData(*options, [] { xvfb::storeWaybill(FSRARID); });
    }
    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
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
    // The page under the point scrolled to its end by the wheel.
    bool scrollDown(const QString &window, QPoint at)
    {
        xvfb::stillScreen(x);
        const QPoint p = x.windowGeometry(window).topLeft() + at;
        const bool done = !x.xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "--repeat", "20",
                                      "--delay", "30", "5", "getmouselocation"})
                               .isEmpty();
        pointerAway();
        return done;
    }
    // The window that took the keyboard once it has its title and is not one of those named.
    QString startAtMenu()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty())
            return {};
        x.xdotool({"windowfocus", "--sync", menu});
        pointerAway();
        return menu;
    }
    bool logged(const QString &text)
    {
        return xvfb::waitUntil([&] { return logFile().contains(text); }, 20000);
    }
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }
    // A number read from the EGAIS database while the program runs.
    int count(const QString &sql)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + EgaisDB));
            db::Query q(conn, sql);
            return q.next() ? q[0].toInt() : -1;
        } catch (const std::exception &) {
            return -1;   // the program holds the file for a moment
        }
    }
    bool counted(const QString &sql, int n)
    {
        return xvfb::waitUntil([&] { return count(sql) == n; }, 20000);
    }

    kit::UTMStandIn utm{FSRARID};
    QByteArray output;
};

} // namespace

// "Списать, вернуть, продать товар по строке" on a received waybill's row
// opens the rests on that row's own party: its product, Form A and the
// shop's Form B, the waybill it came by and its quantity. The write-off act
// made from there, all the row's bottles typed in, goes to the UTM for that
// Form B alone and is stored with the row's product and forms.
TEST_F(XvfbWriteOff, TheWaybillRowsWriteOffIsOfTheRowsOwnParty)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    const QString egais = keyboardWindowTitled(FSRARID);
    ASSERT_FALSE(egais.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString() << "\n" << log().toStdString();
    ASSERT_TRUE(tap(egais, FirstWaybill));
    ASSERT_TRUE(tap(egais, WaybillRows));
    shot("01_rows");
    ASSERT_TRUE(tap(egais, FirstRow));
    shot("02_row");
    ASSERT_TRUE(scrollDown(egais, RowPage));
    shot("03_row_end");

    ASSERT_TRUE(tap(egais, RowWriteOff));
    const QString rests = keyboardWindowTitled("Работа с остатками");
    ASSERT_FALSE(rests.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    shot("04_rests");
    // All the row's bottles: the quantity typed over the one offered.
    ASSERT_TRUE(tap(rests, RestsQuantity));
    ASSERT_TRUE(keys({"ctrl+a", "2"}));
    shot("05_quantity");

    ASSERT_TRUE(tap(rests, MakeDocument));
    const QString act = keyboardWindowTitled("Работа с остатками", {rests});
    ASSERT_FALSE(act.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString();
    shot("06_kinds");
    ASSERT_TRUE(tap(act, WriteOffWarehouse));
    shot("07_act_rows");
    ASSERT_TRUE(tap(act, SendDocument));
    shot("08_act_header");
    // Spoilt goods: a write-off that asks for no marks of a party kept by its count.
    const QRect below(x.windowGeometry(act).topLeft() + BelowWriteOffKind, QSize(990, 140));
    const QImage closed = xvfb::stillScreen(x).copy(below);
    ASSERT_TRUE(x.click(x.windowGeometry(act).topLeft() + WriteOffKind));
    pointerAway();
    ASSERT_TRUE(xvfb::waitUntil([&] { return x.screen().copy(below) != closed; }, 20000)) << "the kinds did not drop down";
    xvfb::stillScreen(x);
    ASSERT_TRUE(keys({"Down", "Down", "Down", "Down", "Return"}));
    shot("09_spoilt");
    ASSERT_TRUE(tap(act, SendAct));
    EXPECT_TRUE(logged("Акт отправлен")) << logFile().right(2000).toStdString();
    shot("10_sent");

    QList<kit::UTMStandIn::Issued> acts;
    for (const auto &i : utm.issued())
        if (i.path == "/opt/in/ActWriteOff_v3")
            acts += i;
    ASSERT_EQ(acts.size(), 1);
    const QString xml = QString::fromUtf8(acts.front().xml);
    EXPECT_EQ(xml.count("F2RegId>"), 2) << xml.toStdString();   // one position
    EXPECT_TRUE(xml.contains("F2RegId>" + xvfb::waybillShopFormB(1) + "<")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("Quantity>2<")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("TypeWriteOff>Порча<")) << xml.toStdString();
    const QString alcCode = AlcCodeFromMark(xvfb::waybillMark(1, 1), nullptr);
    EXPECT_TRUE(counted("select count(*) from EGAISDocRows join EGAISProducts on EGAISProducts.Cod = EGAISDocRows.ProductCod "
                    "where EGAISProducts.AlcCod = '" + alcCode + "' and FormARegID = 'FA-1' and FormBRegID = '" +
                    xvfb::waybillShopFormB(1) + "' and Quantity = 2",
                        1));
    EXPECT_TRUE(counted("select count(*) from EGAISDocRows", 1));
}
