#pragma once

#include "saletestkit.h"

#include "egais/utm.h"
#include "kit/journalfr.h"
#include "kit/tempdir.h"

namespace saletest {

// Every later effect of a closed receipt recorded.
constexpr int AllCloseEffects = 31;

const QString EanA = "4600000000011";
const QString EanB = "4600000000028";

// The closing road over journaling registers on a real register database.
class CloseTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseChange(false);
        useJournal();
    }
    void useJournal()
    {
        const QString path = journal.filePath("fn.journal");
        sale->FRFactory = [this, path](int n) {
            auto fr = std::make_unique<kit::JournalFR>(n, path);
            fr->FRParams.SNO = registerSNO;
            fr->Over24 = over24;
            fr->Refuse = refuse;
            if (tune)
                tune(*fr);
            return fr;
        };
    }
    // A shop that sells alcohol with its cheques sent to the UTM at host:port.
    void sellThroughEGAIS(const QString &utmHost, int utmPort)
    {
        Options->SetKassaINN("7700000001");
        Options->SetKassaKPP("770001001");
        Options->SetKassaAdres("Москва, ул. Тестовая, 1");
        Options->SetKassaName("Магазин");
        Options->SetUseEGAIS(true);
        Options->SetSendEGAIS(true);
        Options->SetEGAISChequeNewFormat(true);
        Options->SetCheckAlcoMRC(false);
        Options->SetAlcSaleFrom(QTime(0, 0));
        Options->SetAlcSaleTo(QTime(23, 59, 59));
        egais.UTM().host = utmHost;
        egais.UTM().port = utmPort;
        egais.UTM().fFSRARID = "030000123456";
    }
    kit::JournalFR &fr() { return static_cast<kit::JournalFR &>(*(*sale->FRList)[0]); }
    QStringList entries() const { return kit::JournalFR::ReadJournal(journal.filePath("fn.journal")); }
    void pay(int method, const char *sum) { sale->FRList->PayList.AddPay(method, catalogtest::money(sum), -1); }
    // The restart of the program: a new controller over the same files.
    void restart()
    {
        sale = std::make_unique<TSaleController>(ui, *kassa);
        sale->SetEGAIS(&egais);
        sale->SetEGAISData(&fake);
        sale->SetMarkArhiv(&fake);
        sale->SetBackData(&back);
        useJournal();
        start();
    }
    std::vector<int> stored(TCheckStatus s)
    {
        std::vector<int> cods;
        db::Query q = kassa->GetCheckListQuery(TFRSerial(), 0, s, false);
        while (q.next())
            cods.push_back(q["Cod"].toInt());
        return cods;
    }
    std::unique_ptr<TCheck> load(int cod)
    {
        auto c = std::make_unique<TCheck>();
        EXPECT_TRUE(kassa->LoadCheck(cod, *c, "111", false));
        return c;
    }

    kit::TempDir journal;
    int8_t registerSNO = -1;
    bool over24 = false;
    std::function<bool(const TCheck &)> refuse;
    // Adjusts each register as it is made.
    std::function<void(kit::JournalFR &)> tune;
};

} // namespace saletest
