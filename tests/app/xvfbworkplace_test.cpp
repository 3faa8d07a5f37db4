// The program as a shop that runs the EGAIS workplace alone: the real
// executable under a virtual X server, started with MAIN/StartKassa off and
// the UTM stand-in as its UTM, reaches the register menu through "Касса".
// A screenshot of each step goes to build/xvfb-workplace/.

#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "xvfbsession.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>


namespace {

const QSize Screen(1024, 768);
const QString FSRARID = QStringLiteral("030000123456");
// Where the menu button and the side menu's "Касса" lie in the window.
constexpr int MenuX = 40, MenuY = 32, KassaX = 120, KassaY = 221;

QString shotsFolder()
{
    return QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-workplace");
}

class XvfbWorkplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb::Session::available()) {
            if (kit::serversRequired())
                FAIL() << "Xvfb and xdotool are needed (tools/install-deps.sh)";
            GTEST_SKIP() << "no Xvfb or xdotool";
        }
        QDir(shotsFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(shotsFolder()));
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        const QByteArray page = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        utm.setHomePages(page, page);
        // The workplace alone, connecting at once to the shop's UTM.
        ASSERT_TRUE(QDir().mkpath(home.dataPath()));
        TOptions options(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
        options.SetUseUsers(false);
        options.SetStartKassa(false);
        options.SetAutoConnect(true);
        options.SetCheckUTMOnStart(false);
        options.SetFullScreen(false);
        options.SetUtmHost(utm.host());
        options.SetUtmPort(QString::number(utm.port()));
        options.SetFSRARID(FSRARID);
        for (const auto &[name, value] : {std::pair{"MainFormLeft", 0}, {"MainFormTop", 0},
                                          {"MainFormWidth", Screen.width()}, {"MainFormHeight", Screen.height()}})
            options.WriteInteger("MAIN", name, value);
        options.UpdateFile();
    }
    void TearDown() override { xvfb::stopProgram(program); }

    bool start() { return xvfb::startProgram(program, x, home.home(), kit::testKeyHex()); }

    QString window(const QString &title, int ms = 30000) { return xvfb::waitForWindow(x, title, ms); }

    void shot(const QString &step)
    {
        EXPECT_TRUE(xvfb::stillScreen(x).save(QDir(shotsFolder()).filePath(step + ".png"), "PNG")) << step.toStdString();
    }

    kit::TempHome home;
    kit::UTMStandIn utm{FSRARID};
    xvfb::Session x{Screen};
    QProcess program;
};

} // namespace

TEST_F(XvfbWorkplace, TheWorkplaceAloneReachesTheRegisterMenuThroughKassa)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(start());

    // The UTM connected from the start window: the workplace is the main window.
    // Its title names the organisation it works for.
    const QString workplace = window(FSRARID, 60000);
    ASSERT_FALSE(workplace.isEmpty()) << program.readAll().toStdString();
    const QRect frame = x.windowGeometry(workplace);
    shot("01_workplace");

    // "Меню" at the left of the top bar opens the side menu; "Касса" is its third item.
    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(MenuX, MenuY)));
    shot("02_side_menu");
    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(KassaX, KassaY)));

    const QString menu = window("МИРВАЛТ: Касса", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();
    shot("03_register_menu");
    // The workplace stays open under the register menu.
    EXPECT_FALSE(x.findWindow("^" + FSRARID + "$").isEmpty());
}
