// The real program under a virtual X server: a fresh installation's UTM is
// set in the connection frame of the EGAIS workplace, and the register
// menu's very next check of the unsent cheques asks that UTM (the UTM
// stand-in) and warns of what it answered.

#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "xvfbsession.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString FSRARID = QStringLiteral("030000123456");
const QString Warning = QStringLiteral("Имеются чеки не отправленные в ЕГАИС более 3 суток");

class UTMAddressProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb::Session::available()) {
            if (kit::serversRequired())
                FAIL() << "Xvfb and xdotool are needed (tools/install-deps.sh)";
            GTEST_SKIP() << "no Xvfb or xdotool";
        }
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        // A fresh installation that sends its cheques to EGAIS and knows no
        // UTM yet: no address, no FSRAR id.
        ASSERT_TRUE(QDir().mkpath(home.dataPath()));
        TOptions settings(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
        settings.SetUseUsers(false);
        settings.SetUseEGAIS(true);
        settings.SetSendEGAIS(true);
        settings.SetCheckEGAISTTNStatus(false);
        settings.SetFullScreen(false);
        settings.SetUtmHost(QString());
        settings.SetUtmPort(QStringLiteral("8080"));
        settings.SetFSRARID(QString());
        for (const auto &[name, value] : {std::pair{"MainFormLeft", 0}, {"MainFormTop", 0}, {"MainFormWidth", 1024},
                                          {"MainFormHeight", 768}})
            settings.WriteInteger("MAIN", name, value);
        settings.UpdateFile();
        // The oldest cheque the UTM has not sent is three days old.
        const qint64 ms = QDateTime::currentDateTime().addDays(-3).addSecs(-600).toMSecsSinceEpoch();
        utm.setUnsentTimestamp("<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><timestamp>" + QByteArray::number(ms)
                               + "</timestamp></A>");
    }
    void TearDown() override
    {
        if (program.state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
            if (!program.waitForFinished(30000))
                program.kill();
            program.waitForFinished(5000);
        }
    }

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.home());
        env.insert("DISPLAY", x.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("MIRVALT_OPTIONS_KEY", QString::fromLatin1(kit::testKeyHex()));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(MIRVALT_EXECUTABLE, {});
        return program.waitForStarted(10000);
    }
    QString window(const QString &title, int ms = 30000)
    {
        QString id;
        xvfb::waitUntil([&] { return !(id = x.findWindow(title)).isEmpty(); }, ms);
        return id;
    }
    QString log() const
    {
        QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void type(const QString &id, const QString &text)
    {
        x.xdotool({"windowfocus", "--sync", id, "type", "--delay", "40", text});
    }

    kit::TempHome home;
    kit::UTMStandIn utm{FSRARID};
    xvfb::Session x{QSize(1024, 768)};
    QProcess program;
};

} // namespace

TEST_F(UTMAddressProgram, TheUTMSetInTheConnectionFrameIsTheOneTheNextUnsentChequesCheckAsks)
{
    ASSERT_TRUE(start());
    const QString menu = window("^МИРВАЛТ: Касса$", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();

    // "2. ЕГАИС": no UTM is known, so the workplace opens on the connection
    // frame, whose address field waits for the address.
    ASSERT_TRUE(x.key(menu, {"2"}));
    const QString workplace = window("^МИРВАЛТ:ЕГАИС$");
    ASSERT_FALSE(workplace.isEmpty()) << program.readAll().toStdString();
    QThread::msleep(1000);   // the frame has taken the keys
    type(workplace, utm.host());
    ASSERT_TRUE(x.key(workplace, {"Tab"}));   // the port field, its text selected
    type(workplace, QString::number(utm.port()));
    ASSERT_TRUE(x.key(workplace, {"Return"}));
    ASSERT_TRUE(xvfb::waitUntil([&] {
        for (const auto &r : utm.http().requests())
            if (r.path == "/diagnosis")
                return true;
        return false;
    }, 30000)) << "the frame did not ask the UTM typed in\n" << log().toStdString();

    // Back in the register menu, "1. КАССА": its check of the unsent cheques
    // asks the UTM just set and warns before the sale screen opens.
    QThread::msleep(1500);
    ASSERT_TRUE(x.key(menu, {"1"}));
    EXPECT_TRUE(xvfb::waitUntil([&] { return log().contains(Warning); }, 30000))
        << "no warning of the unsent cheques\n" << log().toStdString();
}
