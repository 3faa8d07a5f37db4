// Long excise marks in the real program: the executable under a virtual X
// server with no window manager and the UTM stand-in as its UTM, a received
// waybill whose bottles carry 150-character marks. The marks carry no alcohol
// code of their own: the waybill's rows page finds each through the facade the
// program made, from the stored waybill. A screenshot of each step goes to
// build/xvfb-egaismarks/<test>/.

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "program/maindbdatamodule.h"
#include "egaiswaybill.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);
const QString FSRARID = QStringLiteral("030000123456");

// Where the screens' controls lie in the EGAIS window at 1024x768.
constexpr QPoint FirstWaybill(100, 212), WaybillRows(870, 449), RowsSearch(500, 206);

// A 150-character mark of the waybill's row and bottle: no code in it to decode.
QString longMark(int row, int bottle)
{
    const QString serial = QString::number(row * 100 + bottle).rightJustified(8, '0');
    return QStringLiteral("100200") + serial + QStringLiteral("0524001") + QString(125, QLatin1Char('K')) +
           QStringLiteral("R%1B%2").arg(row).arg(bottle);
}

class XvfbEgaisMarks : public xvfb::ProgramTest {
protected:
    XvfbEgaisMarks()
        : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-egaismarks"))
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
        xvfb::writeProgramData(*options, [&] { storeLongMarkWaybill(); });
    }
    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
    }

    // The waybill of egaiswaybill.h with every bottle's mark a long one.
    static void storeLongMarkWaybill()
    {
        QString xml = xvfb::waybillXml(FSRARID);
        for (int row = 1; row <= 2; ++row)
            for (int bottle = 1; bottle <= 2; ++bottle)
                xml.replace(xvfb::waybillMark(row, bottle), longMark(row, bottle));
        TDBEGAISDataModule egais;
        egais.ConnectDB(true);
        TEGAISTTN ttn;
        ttn.DocType = 0;
        ttn.Adres = "opt/out/WayBill_v4/W150";
        ttn.replyId = "R-W150";
        ttn.RegID = "TTN-0150";
        ttn.XML = xml;
        ttn.Parse();
        egais.SaveDoc(FSRARID, ttn, true);
    }

    // A code as a keyboard scanner types it, its keys at once and Enter.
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
    bool tap(const QString &window, QPoint at)
    {
        xvfb::stillScreen(x);
        const bool done = x.click(x.windowGeometry(window).topLeft() + at);
        pointerAway();
        return done;
    }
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

// Each long mark scanned on the waybill's rows page is found on its own row
// and checked off there; none is called foreign to the waybill.
TEST_F(XvfbEgaisMarks, TheWaybillsRowsPageFindsEachLongMarkOnItsRow)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_EQ(longMark(1, 1).size(), 150);
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    const QString egais = keyboardWindowTitled(FSRARID);
    ASSERT_FALSE(egais.isEmpty()) << x.windowTitle(keyboardWindow()).toStdString() << "\n" << log().toStdString();
    shot("01_list");
    ASSERT_TRUE(tap(egais, FirstWaybill));
    ASSERT_TRUE(tap(egais, WaybillRows));
    ASSERT_TRUE(tap(egais, RowsSearch));
    shot("02_rows");
    int checked = 0;
    for (int row = 1; row <= 2; ++row)
        for (int bottle = 1; bottle <= 2; ++bottle) {
            const QString mark = longMark(row, bottle);
            ASSERT_TRUE(scan(mark));
            EXPECT_TRUE(logged(QStringLiteral("Вино %1 0.75:").arg(row) + mark)) << logFile().right(2000).toStdString();
            EXPECT_TRUE(counted("select count(*) from TTNMarks where Checked = 1 and Mark = '" + mark + "'", 1)) << row << bottle;
            EXPECT_TRUE(counted("select count(*) from TTNMarks where Checked = 1", ++checked));
            shot(QStringLiteral("03_checked_%1_%2").arg(row).arg(bottle));
            ASSERT_TRUE(keys({"Escape"}));   // the mark's panel
            ASSERT_TRUE(tap(egais, RowsSearch));
        }
    EXPECT_FALSE(logFile().contains("В накладной не найден товар по считанной марке"));
}
