// The EDI screen of the real program under a virtual X server: the operator
// cannot be reached, and its error, raised after the registration form was
// left, is still a message the cashier closes with Enter.
// A screenshot of each step goes to build/xvfb-edi/.

#include "core/settings/options.h"
#include "kit/freeport.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "xvfbprogramtest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QSize Screen(1024, 768);
// Where "< Назад" lies in the registration and EDI windows.
constexpr int BackX = 60, BackY = 30;

QString shotsFolder()
{
    return QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-edi");
}

class XvfbEdi : public xvfb::ProgramTest {
protected:
    XvfbEdi() : ProgramTest(Screen, shotsFolder()) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto options = freshSettings();
        options->SetUseEGAIS(false);
        options->SetUseMarkir(true);
        options->UpdateFile();
        // The EDI operator at a port nothing listens on: every request fails to connect.
        QFile deployment(home.dataPath() + "deployment.ini");
        ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
        deployment.write(QStringLiteral("[EDI]\nPlatformaURL=http://127.0.0.1:%1/\n").arg(kit::freePort()).toUtf8());
        deployment.close();
        qputenv("MIRVALT_DEPLOYMENT", deployment.fileName().toLocal8Bit());
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        qunsetenv("MIRVALT_DEPLOYMENT");
    }
};

} // namespace

TEST_F(XvfbEdi, TheOperatorsNetworkErrorAfterLeavingTheRegistrationClosesWithEnter)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(start());
    const QString menu = window("МИРВАЛТ: Касса", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();
    ASSERT_TRUE(x.key(menu, {"4"}));
    const QString marking = window("Маркировка товаров");
    ASSERT_FALSE(marking.isEmpty()) << program.readAll().toStdString();
    shot("01_marking");
    ASSERT_TRUE(x.key(marking, {"2"}));
    const QString edi = window("Электронный документооборот");
    ASSERT_FALSE(edi.isEmpty()) << program.readAll().toStdString();

    // No subscriber data yet: the prompt over the EDI screen, then the registration form.
    shot("02_prompt");
    ASSERT_TRUE(x.key(edi, {"Return"}));
    const QString registration = window("Регистрация абонента");
    ASSERT_FALSE(registration.isEmpty()) << program.readAll().toStdString();
    shot("03_registration");
    // "< Назад" at the left of its top bar leaves the form; the pass to the operator fails
    // to connect and its message covers the EDI screen.
    ASSERT_TRUE(x.click(x.windowGeometry(registration).topLeft() + QPoint(BackX, BackY)));
    ASSERT_TRUE(xvfb::waitUntil([&] { return x.findWindow("^Регистрация абонента$").isEmpty(); }, 10000));
    const QImage before = shot("04_network_error");
    ASSERT_TRUE(x.key(edi, {"Return"}));
    const QImage after = shot("05_closed");
    EXPECT_NE(before, after);
    // The message is gone and the EDI screen takes input again: its "< Назад" closes it
    // and leaves the marking screen it was opened from.
    ASSERT_TRUE(x.click(x.windowGeometry(edi).topLeft() + QPoint(BackX, BackY)));
    EXPECT_TRUE(xvfb::waitUntil([&] { return x.findWindow("^Электронный документооборот$").isEmpty(); }, 10000));
    shot("06_marking");
    EXPECT_FALSE(x.findWindow("^Маркировка товаров$").isEmpty());
    EXPECT_EQ(program.state(), QProcess::Running);
}
