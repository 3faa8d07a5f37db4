#include "saletestkit.h"

#include "backoffice/dbbackdatamodule.h"
#include "core/datetimeutils.h"
#include "egais/exchange/registerfixture.h"
#include "kit/recordingfr.h"

using kit::UTMStandIn;
using namespace saletest;

namespace {

// A register whose shift is the one the test names.
class ShiftRegister : public kit::RecordingFR {
public:
    ShiftRegister(int n, const int &smena) : kit::RecordingFR(n), m_smena(smena) {}
    void UpdateFRStatus(bool fast) override
    {
        kit::RecordingFR::UpdateFRStatus(fast);
        Status.SessionOpened = true;
        Status.FRSerial = {"FR1", "FN1"};
        Status.KKMDateTime = DateTimeUtils::Now();
        Status.SessionNumber = m_smena;
        Status.SNO = {};
        Status.SetSNO(0, true);
    }

private:
    // A reference to the fixture's counter, not a copy: when a test raises the counter, the next
    // UpdateFRStatus reports the new shift without a new register. The counter must outlive the
    // register.
    const int &m_smena;
};

// The shift close of the sale screen over the register database, the EGAIS
// database and a stand-in UTM: the beer of the shift goes out as its act.
class ShiftEGAISTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it is tested
        // here before kassa is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseFR(true);
        // StartKassa runs with EGAIS off; the option goes on only once the register list exists,
        // in time for the shift close.
        Options->SetUseEGAIS(false);
        storeShop({{"BEER1", 50, "Packed", "500"}});
        beer = card("Пиво", ptBeer, {"BEER1"});
        bare = card("Пиво без кода", ptBeer, {});
        sale = std::make_unique<TSaleController>(ui, *kassa);
        sale->SetEGAIS(&facade);
        sale->SetEGAISData(&fake);
        sale->SetMarkArhiv(&fake);
        back.ConnectDB(false);
        sale->SetBackData(&back);
        sale->FRFactory = [this](int n) { return std::make_unique<ShiftRegister>(n, smena); };
        ui.sale = sale.get();
        sale->StartKassa();
        ASSERT_TRUE(sale->FRList) << ui.dialogs.join("|").toStdString();
        Options->SetUseEGAIS(true);
        Options->SetAutoSendBeerInEGAIS(true);
        Options->SetSendBeerInEGAIS(true);
    }
    void TearDown() override
    {
        // The controller was built over *kassa and the store from its pointer, so both go before
        // the base teardown.
        sale.reset();
        store.reset();
        RegisterEGAISTest::TearDown();
    }
    int queued() { return count("select count(*) from DocsQueue"); }

    ScriptedUI ui;
    FakeEGAIS fake;
    TDBBackDataModule back;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    std::unique_ptr<TSaleController> sale;
    int smena = 5;
    int beer = 0, bare = 0;
};

TEST_P(ShiftEGAISTest, TheShiftsBeerReachesTheUTMOrItsQueueAndTheShiftCountsAsSent)
{
    struct Case {
        const char *name;
        UTMStandIn::Fault fault;
        bool withCode;
        int posted, queued;
        bool sent;
    } cases[] = {
        {"accepted", UTMStandIn::Fault::None, true, 1, 0, true},
        // The act waits in the queue and goes out later: nothing to tell.
        {"refused", UTMStandIn::Fault::Refuse500, true, 0, 1, true},
        {"nothing to write off", UTMStandIn::Fault::None, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own shift, 6, 7 and 8, so the sent mark and the row count below can't
        // come from an earlier case. The status update that follows carries the number into the
        // register.
        ++smena;
        (*sale->FRList)[0]->UpdateFRStatus(true);
        ui.dialogs.clear();
        const auto posted = stand.issued().size();
        const int waiting = queued();
        receipt(ctSale, {{c.withCode ? beer : bare, 3, "100", ""}}, {smena, csDone, false});
        if (c.fault != UTMStandIn::Fault::None)
            stand.failNext("POST", c.fault);
        sale->CloseSmena(0, false);
        // Fatal on a mismatch, since the checks below read the last issued document. A refused act
        // is not among the issued ones: that case expects 0 here and 1 in the queue.
        ASSERT_EQ(stand.issued().size() - posted, c.posted) << ui.dialogs.join("|").toStdString();
        if (c.posted) {
            EXPECT_EQ(stand.issued().last().path, QByteArray("/opt/in/ActWriteOffShop_v2"));
            EXPECT_TRUE(stand.issued().last().xml.contains(">BEER1<"));
            EXPECT_TRUE(stand.issued().last().xml.contains(QString("Списание по кассовой смене №%1").arg(smena).toUtf8()));
        }
        // Compared as growth, so an act still queued from the refused case doesn't count against
        // the next one.
        EXPECT_EQ(queued() - waiting, c.queued);
        EXPECT_EQ(kassa->isSmenaSendedEGAIS(smena, {"FR1", "FN1"}), c.sent);
        // The shift gets exactly one such row in all three cases, also when no act could be made.
        EXPECT_EQ(kassa->KassaDatabase
                      .query("select count(*) from CheckData where CheckTypeCod = 4 and Smena = " + QString::number(smena))
                      .scalar()
                      .toInt(),
                  1);
        if (c.sent)
            EXPECT_EQ(ui.dialogs, QStringList{});
        else
            EXPECT_EQ(ui.dialogs,
                      QStringList{"Ошибка отправки акта списания: \r\nНе найдено чеков с товарами для отправки в ЕГАИС.\r\n"
                                  "Причина: Нет актов вскрытия алкоголя или нет товаров с типом \"Нет марки (ПИВО)\" с "
                                  "привязанными кодами товаров в ЕГАИС\r\nВы можете повторить отправку из архива чеков"});
    }
}

MIRVALT_DB_TEST_SUITE(ShiftEGAISTest);

} // namespace
