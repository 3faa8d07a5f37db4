#include "catalog/catalogtestsupport.h"
#include "core/net/internetdatamodule.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "fiscal/kassacheckstore.h"
#include "kit/httpstandinutm.h"
#include "kit/journalfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/tempdir.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using catalogtest::money;

namespace {

// Deferred deletes are sent by hand because processEvents() outside an event loop does not run
// them; the repeats pick up events that were posted meanwhile.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Builds a mark of 68 characters: 3 + 20 + 4 + 10 + 31. The run 0123456789 is easy to recognise,
// and the first test looks for it in the cheque's XML.
QString mark68()
{
    return "22N" + QString(20, '0') + "1123" + "0123456789" + QString(31, '1');
}

// The whole road on the sale screen: a plain row and a marked bottle scanned,
// Enter, the cheque at the UTM stand-in, the print on a journaling register,
// the receipt stored done in the register database, the next sale open.
class KassaFormCloseTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        // Off for the start; the tests switch it on before the payment so that cash asks for the
        // amount received.
        Options->SetUseChange(false);
        Options->SetUseEGAIS(true);
        Options->SetSendEGAIS(true);
        Options->SetEGAISChequeNewFormat(true);
        Options->SetCheckAlcoMRC(false);
        // Alcohol may be sold all day, so the result does not depend on the hour the tests run at.
        Options->SetAlcSaleFrom(QTime(0, 0));
        Options->SetAlcSaleTo(QTime(23, 59, 59));
        Options->SetKassaINN("7700000001");
        Options->SetKassaAdres("Москва, ул. Тестовая, 1");
        Options->SetKassaName("Магазин");
        egais.UTM().host = utm.host();
        egais.UTM().port = utm.port();
        egais.UTM().fFSRARID = "030000123456";
        KASSAEGAIS = &egais;
    }
    void TearDown() override
    {
        delete form.data();
        settle();
        // Cleared after the window is gone, because the pointer leads to a member of this fixture.
        KASSAEGAIS = nullptr;
        egais.UTM().InternetDataModule = std::make_unique<TInternetDataModule>();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }

    // A bottle of cognac by the piece, its alcohol code that of mark68().
    void storeCognac()
    {
        TProduct cognac;
        cognac.ShortName = cognac.FullName = "Коньяк";
        cognac.Price = money("900.00");
        cognac.SetProductType(ptAlcohol);
        cognac.AddBarcode("4600000000028");
        // The alcohol code is taken from the mark itself, so the mark scanned later belongs to
        // this product.
        cognac.AddAlcCode(egais.GetAPCodFromAM(mark68()));
        cognac.Cod = kassa->SaveProduct(cognac, false);
        kassa->SaveProductAlcCodes(cognac);
    }

    kit::UTMStandIn utm;
    TEGAIS egais;
    kit::TempDir journal;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    // Follows the window's life, so TearDown may delete it even when a test already has.
    QPointer<TKassaForm> form;
};

TEST_P(KassaFormCloseTest, EnterSendsTheChequePrintsStoresAndOpensTheNextSale)
{
    kit::ScriptedInteraction script;
    TProduct bread;
    bread.ShortName = bread.FullName = "Хлеб";
    bread.Price = money("50.00");
    bread.SetProductType(ptNotAlcohol);
    bread.AddBarcode("4600000000011");
    kassa->SaveProduct(bread, false);
    storeCognac();

    form = new TKassaForm(*kassa);
    form->KassaThread->TickMs = 10;
    const QString path = journal.filePath("fn.journal");
    form->Sale().FRFactory = [path](int n) { return std::make_unique<kit::JournalFR>(n, path); };
    form->resize(1024, 768);
    form->show();
    settle();
    ASSERT_TRUE(form->Sale().FRList);
    form->onReceiveData("4600000000011");
    form->onReceiveData("4600000000028");
    form->onReceiveData(mark68());
    settle();
    TFRList &list = *form->Sale().FRList;
    // Three scans make two rows: the bread, and the cognac whose barcode and mark together count
    // as one bottle.
    ASSERT_EQ(list.RowsCount(), 2);

    Options->SetUseChange(true);             // cash asks the amount received
    QTest::keyClick(form, Qt::Key_Return);   // the payment methods
    QTest::keyClicks(form, "0");             // cash: the cash frame
    settle();
    QTest::keyClicks(form, "1000");          // the cash received
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    // One entry for one printout, with the total 50.00 + 900.00 = 950.00.
    EXPECT_EQ(kit::JournalFR::ReadJournal(path), QStringList{"JRN-1;1;1;950.00;-1"});
    ASSERT_EQ(utm.issued().size(), 1);
    EXPECT_EQ(utm.http().lastRequest().queryValue("type"), QByteArray("ChequeV3"));
    EXPECT_TRUE(utm.issued().last().xml.contains("0123456789"));
    db::Query q = kassa->GetCheckListQuery(TFRSerial(), 0, csDone, false);
    ASSERT_TRUE(q.next());
    TCheck done;
    ASSERT_TRUE(kassa->LoadCheck(q["Cod"].toInt(), done, "111", false));
    EXPECT_TRUE(done.FRPrinted);
    EXPECT_TRUE(done.SendedEGAIS);
    EXPECT_EQ(done.RowsCount(), 2);
    // The query has no second record, so a single receipt was stored as done.
    EXPECT_FALSE(q.next());
    // Cash is stored as the part kept and the change given.
    db::Query pay(kassa->KassaDatabase, "select Summa, Change from CheckPayTypes where CheckCod = :Cod");
    pay.bind("Cod", done.Cod);
    ASSERT_TRUE(pay.next());
    EXPECT_EQ(pay["Summa"].toCurrency(), money("950.00"));
    // Of the 1000 received 950.00 stays and 50.00 goes back; the two stored figures add up to what
    // was typed.
    EXPECT_EQ(pay["Change"].toCurrency(), money("50.00"));
    // The sale is closed; the next scan opens the next one with the next number.
    EXPECT_TRUE(form->Sale().FRList->Closed);
    form->onReceiveData("4600000000011");
    settle();
    EXPECT_FALSE(form->Sale().FRList->Closed);
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 1);
    // The first receipt took number 1, so the closed sale used up exactly one number.
    EXPECT_EQ((*form->Sale().FRList)[0]->Check->DocNumber, 2);
}

// What the closing would refuse whatever is paid is told when the payment
// starts, in the closing's words, and no payment is asked for; the closing
// still checks what changed meanwhile.
TEST_P(KassaFormCloseTest, ARefusedBottleIsRefusedBeforeAnyAmountIsTaken)
{
    storeCognac();
    const QString requisites = "Ошибка закрытия чека: Ошибка отправки данных в ЕГАИС.\r\nНе заполнены реквизиты "
                               "организации!\rЗаполните реквизиты кассы в разделе настроек \"Реквизиты\"!";
    const QString mrc = "Не возможно проверить МРЦ алкоголя! Код АП не найден в справочнике ЕГАИС "
                        + egais.GetAPCodFromAM(mark68()) + ". Продажа запрещена";
    struct Case {
        const char *name;
        bool emptyRequisites, strictMRC;
        QString refusal;
    } cases[] = {
        {"requisites", true, false, requisites},
        {"minimum price", false, true, mrc},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both conditions are set in each case, which also undoes what the case before had
        // spoiled.
        Options->SetKassaINN(c.emptyRequisites ? "" : "7700000001");
        Options->SetCheckAlcoMRC(c.strictMRC);
        Options->SetCheckAlcoMRCParanoic(c.strictMRC);
        Options->SetUseChange(true);
        kit::ScriptedInteraction script({kit::ScriptedInteraction::message(c.refusal)});
        form = new TKassaForm(*kassa);
        const QString path = journal.filePath("fn.journal");
        form->Sale().FRFactory = [path](int n) { return std::make_unique<kit::JournalFR>(n, path); };
        form->resize(1024, 768);
        form->show();
        settle();
        form->onReceiveData("4600000000028");
        form->onReceiveData(mark68());
        settle();
        // The refusal may already come when the mark is scanned, leaving no row to pay for, or at
        // Enter. In both cases the message must have been asked exactly once.
        if (form->Sale().FRList->RowsCount() == 1)
            QTest::keyClick(form, Qt::Key_Return);   // the payment
        settle();
        EXPECT_EQ(script.AskedSoFar().size(), 1);
        EXPECT_FALSE(form->ServiceMenuShown()) << "the payment methods were offered";
        EXPECT_FALSE(form->FramesTabShown());
        EXPECT_TRUE(utm.issued().isEmpty());
        // The window goes before the receipts are changed in the database behind it, and the next
        // case opens its own.
        delete form.data();
        settle();
        kassa->KassaDatabase.exec("update CheckData set StatusCod = 2");   // the next case starts empty
    }
}

TEST_P(KassaFormCloseTest, TheClosingStillChecksTheRequisitesAfterThePaymentStarted)
{
    storeCognac();
    kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Не заполнены реквизиты организации!")});
    form = new TKassaForm(*kassa);
    const QString path = journal.filePath("fn.journal");
    form->Sale().FRFactory = [path](int n) { return std::make_unique<kit::JournalFR>(n, path); };
    form->resize(1024, 768);
    form->show();
    settle();
    form->onReceiveData("4600000000028");
    form->onReceiveData(mark68());
    settle();
    Options->SetUseChange(true);
    QTest::keyClick(form, Qt::Key_Return);   // the payment methods
    QTest::keyClicks(form, "0");             // cash: the cash frame
    settle();
    // With the requisites still filled in, the check at the start of the payment has nothing to
    // object to.
    EXPECT_TRUE(script.AskedSoFar().isEmpty());
    // Emptied between the start of the payment and the closing, so only a check made at the
    // closing can notice it.
    Options->SetKassaName("");
    QTest::keyClicks(form, "1000");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_EQ(script.AskedSoFar().size(), 1);
    EXPECT_TRUE(utm.issued().isEmpty());
    // The refusal comes before the printing: no cheque, no journal entry, and the receipt stays
    // open.
    EXPECT_TRUE(kit::JournalFR::ReadJournal(path).isEmpty());
    EXPECT_FALSE(form->Sale().FRList->Closed);
}

MIRVALT_DB_TEST_SUITE(KassaFormCloseTest);

} // namespace
