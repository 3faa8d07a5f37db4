// The program as a shop runs it: the real executable under a virtual X
// server, its settings written through the store, driven by keys into the
// sale of one marked bottle, with the UTM stand-in as the shop's UTM.

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassaxmldatamodule.h"
#include "catalog/product.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/currency.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "kit/files.h"
#include "kit/httpstandin.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "program/maindbdatamodule.h"
#include "xvfbsession.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const QString FSRARID = QStringLiteral("030000123456");
const QString Bottle = QStringLiteral("4600000000028");

// 68 characters: 3 + 20 + 4 + 10 + 31. The digits 0123456789 stand at places 28 to 37 and are what
// the first test looks for in the cheque, so keep that run unique if the mark changes.
QString mark68()
{
    return "22N" + QString(20, '0') + "1123" + "0123456789" + QString(31, '1');
}

// Polls about every 50 ms. The condition is tried before the clock, so one that comes true during
// the last sleep still counts. Qt events of this thread are served between tries.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return true;
}

// The keys a cashier presses, on the run's virtual X server.
class Keys {
public:
    // Holds a reference only: the session must outlive this object.
    explicit Keys(const xvfb::Session &x) : m_x(x) {}
    // The newest visible window whose title matches.
    QString window(const QString &title, int timeoutMs) const
    {
        QString id;
        // The lambda keeps the last id found, so after a timeout the result is empty; callers test
        // for that.
        waitFor([&] { return !(id = m_x.findWindow(title)).isEmpty(); }, timeoutMs);
        return id;
    }
    // type and key name no window, so their keystrokes go to whichever one has the X input focus.
    // Call this first whenever another window is to be driven.
    void focus(const QString &id) const { m_x.xdotool({"windowfocus", id}); }
    void type(const QString &text) const { m_x.xdotool({"type", "--delay", "15", text}); }
    void key(const QString &name) const { m_x.xdotool({"key", name}); }

private:
    const xvfb::Session &m_x;
};

class EGAISSaleProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb::Session::available()) {
            if (qEnvironmentVariableIsSet("MIRVALT_TEST_REQUIRE_SERVERS"))
                FAIL() << "Xvfb and xdotool are needed (tools/install-deps.sh installs them)";
            // A machine without the tools skips the test; with the variable set it fails instead,
            // so a run that must cover this cannot pass by skipping. TearDown runs in both cases,
            // with no program started.
            GTEST_SKIP() << "no Xvfb or xdotool";
        }
        ASSERT_TRUE(screen.running()) << "Xvfb did not start";
        writeShop();
    }

    // What a shop sets on its settings screens, written through the store,
    // and the bottle in its register database.
    void writeShop()
    {
        QDir().mkpath(home.dataPath());
        // The file is written with the key that startProgram hands to the program in
        // MIRVALT_OPTIONS_KEY; the two must stay the same.
        TOptions settings(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
        settings.SetUseUsers(false);
        settings.SetUseChange(false);
        settings.SetCanAddSumma(false);   // typed digits are codes, as a keyboard scanner types them
        settings.SetUseEGAIS(true);
        settings.SetSendEGAIS(true);
        settings.SetEGAISChequeNewFormat(true);
        settings.SetCheckAlcoMRC(false);
        // The sale hours span the day, so the result does not hang on when the test runs.
        settings.SetAlcSaleFrom(QTime(0, 0));
        settings.SetAlcSaleTo(QTime(23, 59, 59));
        settings.SetKassaINN("7700000001");
        settings.SetKassaAdres("Москва, ул. Тестовая, 1");
        settings.SetKassaName("Магазин");
        settings.SetUtmHost(utm.host());
        settings.SetUtmPort(QString::number(utm.port()));
        settings.SetFSRARID(FSRARID);
        settings.UpdateFile();

        TCritical critical;
        // The data modules work through these globals, which point at locals here. They are set
        // before the connections are defined and cleared before the locals go; the inner block
        // ends the data module while they still hold.
        Options = &settings;
        Critical = &critical;
        defineConnections();
        {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            TProduct cognac;
            cognac.ShortName = cognac.FullName = "Коньяк";
            cognac.Price = Currency::fromUnits(900);
            cognac.SetProductType(ptAlcohol);
            cognac.AddBarcode(Bottle);
            // Derived from the very mark that is typed later, so the scan matches this product.
            cognac.AddAlcCode(TEGAIS().GetAPCodFromAM(mark68()));
            // The code returned by the save goes into the product before its alcohol codes are
            // saved.
            cognac.Cod = kassa.SaveProduct(cognac, false);
            kassa.SaveProductAlcCodes(cognac);
        }
        Options = nullptr;
        Critical = nullptr;
    }

    // The program's own connection definitions, over the settings in Options.
    static void defineConnections()
    {
        Options->BaseDir = Options->WorkPath();   // as the start sequence sets it
        // Runs again in doneReceipts, so earlier definitions are dropped before new ones are made
        // from the current Options.
        db::ConnectionDefs::instance().clear();
        TMainDBDataModule().CreateConnectionDefs();
    }

    void startProgram()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.home());
        env.insert("DISPLAY", screen.display());
        // Set outright, since a platform inherited from the caller's environment could keep the
        // windows off the virtual display.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("MIRVALT_OPTIONS_KEY", QString::fromLatin1(kit::testKeyHex()));
        program.setProcessEnvironment(env);
        program.start(MIRVALT_EXECUTABLE, {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // Safe to call twice: a test stops the program before reading its database, and TearDown then
    // finds nothing running. SIGTERM comes first, and a kill only after 30 seconds.
    void stopProgram()
    {
        if (program.state() != QProcess::Running)
            return;
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        if (!program.waitForFinished(30000))
            program.kill();
        program.waitForFinished(5000);
    }
    void TearDown() override
    {
        stopProgram();
    }

    // Into the sale screen from the register menu, then the bottle scanned
    // (its barcode, then its mark, as the scanner types them) and paid in cash.
    void sellTheBottle()
    {
        const QString menu = x.window("Касса", 60000);
        ASSERT_FALSE(menu.isEmpty()) << program.readAllStandardError().toStdString();
        x.focus(menu);
        x.type("1");
        const QString sale = x.window("POS", 60000);
        ASSERT_FALSE(sale.isEmpty()) << "the sale screen did not open";
        x.focus(sale);
        QThread::msleep(1500);   // the registers connect
        x.type(Bottle);
        x.key("Return");
        // Keys are sent without any answer from the program, so fixed pauses let each step settle
        // before the next. At 15 ms a key the 68-character mark alone takes about a second to
        // type.
        QThread::msleep(700);
        x.type(mark68());
        x.key("Return");
        QThread::msleep(700);
        x.key("Return");   // the payment methods
        QThread::msleep(700);
        x.type("0");       // cash, the whole sum
    }

    QStringList logLines() const
    {
        QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        // No log yet gives an empty list, so this can be polled from the moment the program
        // starts.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The receipts stored done, read after the program ended.
    std::vector<std::unique_ptr<TCheck>> doneReceipts()
    {
        TOptions settings(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
        TCritical critical;
        Options = &settings;
        Critical = &critical;
        // Declared outside the inner block so that the loaded receipts outlive the data module and
        // its query.
        std::vector<std::unique_ptr<TCheck>> out;
        defineConnections();
        {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(false);
            db::Query q = kassa.GetCheckListQuery(TFRSerial(), 0, csDone, false);
            while (q.next()) {
                auto c = std::make_unique<TCheck>();
                // A receipt that fails to load, or is not a sale, is left out of the result.
                if (kassa.LoadCheck(q["Cod"].toInt(), *c, "111", false) && c->CheckType == ctSale)
                    out.push_back(std::move(c));
            }
        }
        Options = nullptr;
        Critical = nullptr;
        return out;
    }

    // The order matters: the keys refer to the screen, so it is built before them, and the process
    // comes last so that it is destroyed first, while its display and UTM still exist.
    kit::TempHome home;
    kit::UTMStandIn utm{FSRARID};
    xvfb::Session screen{QSize(1024, 768)};
    Keys x{screen};
    QProcess program;
};

TEST_F(EGAISSaleProgram, TheBottleGoesToTheShopsUTMOnceAndTheReceiptKeepsItsAnswer)
{
    startProgram();
    sellTheBottle();
    ASSERT_TRUE(waitFor([&] { return !utm.issued().isEmpty(); }, 30000))
        << "no cheque reached the UTM: " << logLines().join('\n').toStdString();
    QThread::msleep(1500);   // a second post would come now
    ASSERT_EQ(utm.issued().size(), 1);
    const kit::UTMStandIn::Issued cheque = utm.issued().first();
    EXPECT_EQ(cheque.path, QByteArray("/xml"));
    EXPECT_TRUE(cheque.xml.contains(FSRARID.toUtf8())) << cheque.xml.toStdString();
    // The digits from the middle of the mark. The FSRAR id ends in 0000123456 and cannot match
    // them, so a hit means the mark was sent.
    EXPECT_TRUE(cheque.xml.contains("0123456789"));
    stopProgram();

    const auto done = doneReceipts();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0]->SendedEGAIS);
    EXPECT_EQ(done[0]->FSRARID, FSRARID);
    // The link and sign are kept in the stored reply of the UTM.
    QString url, sign;
    TKassaXMLDataModule::GetCheckResult(done[0]->Response, url, sign);
    // The link is cut from XML text, where an ampersand may stand escaped; it is turned back
    // before comparing.
    EXPECT_EQ(url.replace("&amp;", "&"), cheque.url);
    EXPECT_EQ(sign, cheque.sign);
}

TEST_F(EGAISSaleProgram, WithTheUTMDownTheSaleStaysOpenAndSaysWhy)
{
    int closed = 0;
    {
        // Takes a free port and gives it up at the end of the block, leaving a number where
        // nothing is expected to listen.
        kit::HttpStandIn gone;
        closed = gone.port();
    }
    {
        TOptions settings(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
        // Done before the program starts, as it reads its settings from this file. Only the port
        // differs from what SetUp wrote.
        settings.SetUtmPort(QString::number(closed));
        settings.UpdateFile();
    }
    const QString adres = "http://" + utm.host() + ":" + QString::number(closed);
    startProgram();
    sellTheBottle();
    const QString refusal = "Ошибка подключения к УТМ ЕГАИС. Нет доступа к УТМ по адресу: " + adres;
    EXPECT_TRUE(waitFor([&] { return logLines().join('\n').contains(refusal); }, 30000))
        << logLines().join('\n').toStdString();
    x.key("Escape");   // no second attempt
    QThread::msleep(700);
    stopProgram();
    EXPECT_TRUE(utm.issued().isEmpty());
    EXPECT_TRUE(doneReceipts().empty()) << "a receipt EGAIS never got was closed";
}

} // namespace
