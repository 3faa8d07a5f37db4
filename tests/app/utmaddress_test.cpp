// The real program under a virtual X server: a fresh installation's UTM is
// set in the connection frame of the EGAIS workplace, and the register
// menu's very next check of the unsent cheques asks that UTM (the UTM
// stand-in) and warns of what it answered.

#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "xvfbprogramtest.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString FSRARID = QStringLiteral("030000123456");
const QString Warning = QStringLiteral("Имеются чеки не отправленные в ЕГАИС более 3 суток");

class UTMAddressProgram : public xvfb::ProgramTest {
protected:
    UTMAddressProgram() : ProgramTest(QSize(1024, 768), QString()) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        // A fresh installation that sends its cheques to EGAIS and knows no
        // UTM yet: no address, no FSRAR id.
        auto settings = freshSettings();
        settings->SetUseEGAIS(true);
        settings->SetSendEGAIS(true);
        settings->SetCheckEGAISTTNStatus(false);
        settings->SetUtmHost(QString());
        settings->SetUtmPort(QStringLiteral("8080"));
        settings->SetFSRARID(QString());
        settings->UpdateFile();
        // The oldest cheque the UTM has not sent is three days old.
        const qint64 ms = QDateTime::currentDateTime().addDays(-3).addSecs(-600).toMSecsSinceEpoch();
        utm.setUnsentTimestamp("<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><timestamp>" + QByteArray::number(ms)
                               + "</timestamp></A>");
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

    kit::UTMStandIn utm{FSRARID};
};

} // namespace

TEST_F(UTMAddressProgram, TheUTMSetInTheConnectionFrameIsTheOneTheNextUnsentChequesCheckAsks)
{
    ASSERT_TRUE(start());
    const QString menu = window("МИРВАЛТ: Касса", 60000);
    ASSERT_FALSE(menu.isEmpty()) << program.readAll().toStdString();

    // "2. ЕГАИС": no UTM is known, so the workplace opens on the connection
    // frame, whose address field waits for the address.
    ASSERT_TRUE(x.key(menu, {"2"}));
    const QString workplace = window("МИРВАЛТ:ЕГАИС");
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
