// The program as a shop that runs the EGAIS workplace alone: the real
// executable under a virtual X server, started with MAIN/StartKassa off and
// the UTM stand-in as its UTM, reaches the register menu through "Касса".
// A screenshot of each step goes to build/xvfb-workplace/.

#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "programdata.h"
#include "xvfbprogramtest.h"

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

class XvfbWorkplace : public xvfb::ProgramTest {
protected:
    XvfbWorkplace() : ProgramTest(Screen, shotsFolder()) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        xvfb::workingUTMHomePages(utm);
        // The workplace alone, connecting at once to the shop's UTM.
        auto options = freshSettings();
        options->SetStartKassa(false);
        options->SetAutoConnect(true);
        options->SetCheckUTMOnStart(false);
        options->SetUtmHost(utm.host());
        options->SetUtmPort(QString::number(utm.port()));
        options->SetFSRARID(FSRARID);
        options->UpdateFile();
    }

    kit::UTMStandIn utm{FSRARID};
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
