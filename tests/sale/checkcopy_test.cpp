#include "closetestkit.h"

#include "fiscal/createfr.h"
#include "kit/atolstub.h"

#include <QDir>

using namespace saletest;

namespace {

// Receipts sold and closed on the driver-library register over its stand-in
// library; "Копия чека (F1)" prints the chosen one, read back from the lines
// the library printed.
class CheckCopyTest : public CloseTest {
protected:
    void SetUp() override
    {
        CloseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        stub = std::make_unique<kit::AtolStub>();
        stub->answer("*", 65559, QStringLiteral("00106700000001"));   // the device's serial
        // The receipt scripts ship in the program's folder.
        QDir().mkpath(stub->folder() + "SCRIPT");
        ASSERT_TRUE(QFile::copy(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/SCRIPT/Cheque.txt"),
                                stub->folder() + "SCRIPT/Cheque.txt"));
        TFRParams p;
        Options->LoadFrParams(1, p);
        p.FRType = frATOL;
        p.FRConnectType = ctEthernet;
        p.FRDriverDeviceNumber = 1;
        p.RibbonWidth = 40;
        Options->SaveFrParams(1, p);
        Options->SetUseFR(true);
        sale->FRFactory = [](int n) {
            auto fr = CreateFR(n);
            fr->FRSharedMode = false;
            fr->FRParams.FRParamsFromDriver = true;
            return fr;
        };
        goods("Коньяк подарочный", EanA, "1238.00");
        start();
    }
    void TearDown() override
    {
        sale.reset();
        stub.reset();
        CloseTest::TearDown();
    }
    // The payment lines printed, "NAME SUM" with the padding gone.
    static QStringList payLines(const QStringList &printed)
    {
        QStringList out;
        for (const QString &l : printed)
            if (l.startsWith(QStringLiteral("НАЛИЧНЫЕ")) || l.startsWith(QStringLiteral("БЕЗНАЛИЧНЫЕ")))
                out << l.simplified();
        return out;
    }

    std::unique_ptr<kit::AtolStub> stub;
};

TEST_P(CheckCopyTest, ACopyOfAnArchivedReceiptPrintsWhatItWasPaid)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> pays;
        QStringList lines;
    } cases[] = {
        {"by card", {{1, "1238.00"}}, {"БЕЗНАЛИЧНЫЕ 1238.00"}},
        {"in cash", {{PayMethodCash, "1238.00"}}, {"НАЛИЧНЫЕ 1238.00"}},
        {"by card and in cash", {{1, "1000.00"}, {PayMethodCash, "238.00"}}, {"НАЛИЧНЫЕ 238.00", "БЕЗНАЛИЧНЫЕ 1000.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (sale->FRList->Closed)
            ASSERT_TRUE(sale->NewCheck(false, 0));
        scan(EanA);
        for (const auto &[method, sum] : c.pays) {
            pay(method, sum);
            if (method != PayMethodCash)
                ui.answers << true;   // the cashless part went through
        }
        ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
        const std::vector<int> done = stored(csDone);
        ASSERT_FALSE(done.empty());
        const int cod = done.back();
        const int number = int(load(cod)->DocNumber);
        // The next sale is open, its payments nil, when the copy is asked for.
        ASSERT_TRUE(sale->NewCheck(false, 0));

        stub->clearJournal();
        int picked = 0;
        ui.arhivPick = [&](TCheck &chosen) {
            ++picked;
            return kassa->LoadCheck(cod, chosen, "111", false);
        };
        sale->CheckCopyButtonClick();
        EXPECT_EQ(picked, 1);
        const QStringList printed = stub->printed();
        EXPECT_TRUE(printed.join('\n').contains(QStringLiteral("КОПИЯ ЧЕКА № %1").arg(number)))
            << printed.join('\n').toStdString();
        EXPECT_EQ(payLines(printed), c.lines) << printed.join('\n').toStdString();
    }
}

} // namespace

MIRVALT_DB_TEST_SUITE(CheckCopyTest);
