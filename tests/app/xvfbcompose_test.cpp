// What the real program makes is whole: a command whose collaborator the
// program block or the owner gives (not a test) reaches its work. The real
// executable under a virtual X server with no window manager, at 1024x768;
// a screenshot of each step goes to build/xvfb-compose/<test>/.

#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/query.h"
#include "core/settings/deviceparams.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/tempdir.h"
#include "xvfbprogramtest.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);

// Where the catalogue's "Операции" and, in the drawer it opens, "Обмен с
// учетной системой" lie in its window at 1024x768.
constexpr QPoint OperationsButton(822, 740), ExchangeItem(804, 96);

class XvfbCompose : public xvfb::ProgramTest {
protected:
    XvfbCompose() : ProgramTest(Screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-compose"))
    {
    }

    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
    }

    bool tap(const QString &window, QPoint at)
    {
        xvfb::stillScreen(x);
        const bool done = x.click(x.windowGeometry(window).topLeft() + at);
        pointerAway();
        return done;
    }
    bool logged(const QString &text)
    {
        return xvfb::waitUntil([&] { return logFile().contains(text); }, 30000);
    }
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
    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    QByteArray output;
};

} // namespace

// "Обмен с учетной системой" in the goods catalogue opened from the register
// menu: the accounting program's catalogue waits in the exchange folder, the
// catalogue says the download began, the register menu runs it, and the
// goods of the file are in the register's database.
TEST_F(XvfbCompose, TheCataloguesExchangeStartsTheGoodsDownload)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString exchange = home.home() + "/Exchange";
    {
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        options->SetUseExchange(true);
        TExchangeParams p;
        options->LoadExchangeParams(1, p);
        p.SendFTP = false;
        p.AutoExchange = false;   // the service thread only announces it: the download is the catalogue's to start
        p.KKMNumber = 1;
        p.ExchangeType = 0;
        p.ProductTypes = "111";
        p.FlagFile = exchange + "/flag.txt";
        p.SpravFile = exchange + "/goods*.txt";
        p.ServiceFlagFile = exchange + "/command.txt";
        options->SaveExchangeParams(1, p);
    }
    ASSERT_TRUE(QDir().mkpath(exchange));
    kit::writeFile(exchange + "/goods1.txt", "7;;Минеральная вода;Минеральная вода;45,50\n");
    kit::writeFile(exchange + "/flag.txt", "");

    ASSERT_TRUE(start());
    const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    x.xdotool({"windowfocus", "--sync", menu});
    ASSERT_TRUE(keys({"3"}));
    QString catalogue;
    ASSERT_TRUE(xvfb::waitUntil([&] { return !(catalogue = keyboardWindow()).isEmpty() && catalogue != menu; }, 30000))
        << "the catalogue did not take the keyboard";
    shot("01_catalogue");
    ASSERT_TRUE(tap(catalogue, OperationsButton));
    shot("01_operations");
    ASSERT_TRUE(tap(catalogue, ExchangeItem));
    EXPECT_TRUE(logged("MessageDialog: Загрузка справочника началась")) << logFile().right(2000).toStdString();
    shot("02_started");
    EXPECT_TRUE(xvfb::waitUntil([&] { return count("select count(*) from Products where ExchangeCod = '7'") == 1; }, 30000))
        << logFile().right(2000).toStdString();
    EXPECT_FALSE(QFile::exists(exchange + "/flag.txt"));
    ASSERT_TRUE(keys({"Return", "Escape"}));   // the message, the catalogue
    EXPECT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == menu; }, 20000)) << "the menu did not get the keyboard back";
    shot("03_menu");
}
