#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "egais/egaisservice.h"
#include "egais/markarhivdatamodule.h"
#include "egais/updateutmthread.h"
#include "egais/utm.h"
#include "exchangetestkit.h"
#include "registerfixture.h"

#include <stdexcept>

using kit::UTMStandIn;
using exchangetest::mark68;

namespace {

// Sold marks of one alcohol code ("K") and of another ("L").
const QString K1 = mark68("00000001234", u'A'), K2 = mark68("00000001234", u'B'), K3 = mark68("00000001234", u'C');
const QString KReturned = mark68("00000001234", u'D'), KNotArchived = mark68("00000001234", u'E'),
              KMarkedParty = mark68("00000001234", u'F');
const QString L1 = mark68("00000005678", u'A');

// Sent sales of marked vodka against negative shop rests.
class ReturnChecksTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetReturnChecksPauseMs(0);
        arhiv.ConnectDB(true);
        k = facade.GetAPCodFromAM(K1);
        l = facade.GetAPCodFromAM(L1);
        vodka = card("Водка", ptAlcohol, {k});
        const Receipt sent{5, csDone, true};
        for (const QString &m : {K1, K2, K3, KNotArchived, KMarkedParty, L1})
            receipt(ctSale, {{vodka, 1, "900", m}}, sent);
        receipt(ctReturn, {{vodka, 1, "900", KReturned}}, sent);
        receipt(ctSale, {{vodka, 1, "900", KReturned}}, {5, csDone, false});
        for (const QString &m : {K1, K2, K3, KReturned, KMarkedParty, L1})
            arhiv.AddMarkToArhiv(m, false, "5/1");
        // A marked party of the warehouse holds one of the marks.
        egais->SavePartyStatus("FB-M", true);
        TEGAISRow row;
        row.BRegID = "FB-M";
        row.AddMark(KMarkedParty, false, QDateTime(), QString());
        egais->SaveMarks(row, false, false);
        Options->WriteString("KASSA", "FRSerialNumber", "FR9");
    }
    void TearDown() override
    {
        SetReturnChecksPauseMs(1000);
        RegisterEGAISTest::TearDown();
    }
    // The stored return cheques as "number:mark".
    QStringList returns()
    {
        QStringList out;
        db::Query q(kassa->KassaDatabase, "select CheckData.DocNumber, CheckRows.AM from CheckData join CheckRows on "
                                          "CheckRows.CheckCod = CheckData.Cod where CheckData.CheckTypeCod = 1 and "
                                          "CheckData.DocNumber >= 9000 order by CheckData.DocNumber");
        while (q.next())
            out << QString::number(q[0].toInt()) + ":" + q[1].toString();
        return out;
    }
    bool archived(const QString &mark)
    {
        QString data;
        return !arhiv.ValidateAM(mark, data);
    }

    TMarkArhivDataModule arhiv;
    QString k, l;
    int vodka = 0;
};

TEST_P(ReturnChecksTest, TheNewestEligibleSalesAreReturnedAfterTheReport)
{
    storeShop({{k, -2, "Packed", "200"}, {l, -3, "Packed", "200"}, {"WINE", 4, "Packed", "200"}});
    // The newest sale carries a mark that does not decode: skipped, not fatal.
    const QString bad = mark68("00000-00001");
    receipt(ctSale, {{vodka, 1, "900", K1}}, {5, csDone, true});
    kassa->KassaDatabase.exec("update CheckRows set AM = :Bad where CheckCod = (select max(Cod) from CheckData)", {{"Bad", bad}});
    arhiv.AddMarkToArhiv(bad, false, "5/9");
    exchangetest::ScriptedFeedback owner;
    EXPECT_EQ(SendReturnChecksForNegativeRests(facade, &owner), 3);

    ASSERT_EQ(owner.events.size(), 1);
    const QStringList report = owner.events[0].mid(4).split("\r\n");
    ASSERT_GE(report.size(), 5);
    EXPECT_EQ(report.mid(0, 5), QStringList({"ОТЧЕТ О ВОЗВРАТАХ по минусам. Нажмите Да для отправки чеков в ЕГАИС",
                                            "Отрицательных товаров:2", "Необходимо сделать возвратов: 5",
                                            "Не возможно вернуть:2", "Необходимо отправить чеков:3"}));
    EXPECT_TRUE(report.contains("  ! НЕ РАСПРЕДЕЛЕНО: 2"));
    EXPECT_TRUE(report.contains(k + " " + k + " = -2")) << report.join("\n").toStdString();
    EXPECT_TRUE(report.contains("  " + K3 + " - Чек: 3 от 20/12/26 22:00:03"));

    // The two newest of code K (not the returned, unarchived or marked-party
    // ones), then the one of code L; each posted as a return and saved.
    EXPECT_EQ(returns(), QStringList({"9000:" + K3, "9001:" + K2, "9002:" + L1}));
    EXPECT_EQ(stand.issued().size(), 3);
    EXPECT_TRUE(stand.issued()[0].xml.contains(K3.toUtf8()));
    EXPECT_EQ(db::Query(kassa->KassaDatabase, "select count(*) from CheckData where DocNumber >= 9000 and "
                                              "Sended = CAST(1 as BOOL) and StatusCod = 2 and FRSerialNumber = 'FR9'")
                  .scalar()
                  .toInt(),
              3);
    EXPECT_FALSE(archived(K3));
    EXPECT_FALSE(archived(L1));
    EXPECT_TRUE(archived(K1));
}

TEST_P(ReturnChecksTest, ARefusedChequeIsNotSavedAndTheNextKeepsItsNumber)
{
    storeShop({{k, -2, "Packed", "200"}});
    // In the background a refusal is logged and the run goes on.
    stand.failNext("POST", UTMStandIn::Fault::Refuse500);
    SendReturnChecksForNegativeRests(facade, nullptr);
    EXPECT_EQ(returns(), QStringList({"9001:" + K2}));
    EXPECT_TRUE(archived(K3));

    // With a window: the user may stop at a refusal...
    exchangetest::ScriptedFeedback owner;
    struct Answering : exchangetest::ScriptedFeedback {
        int asked = 0;
        bool AskOkCancel(const QString &text) override
        {
            events << text;
            return ++asked == 1;   // yes to the report, no to the refusal
        }
    } stop;
    stand.failNext("POST", UTMStandIn::Fault::Refuse500);
    try {
        SendReturnChecksForNegativeRests(facade, &stop);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString("Не отправлен чек в УТМ: Документ отклонён УТМ"));
    }
    ASSERT_EQ(stop.events.size(), 2);
    EXPECT_EQ(stop.events[1], QString("Ошибка отправки чека: Документ отклонён УТМ\r\nИгнорировать и продолжить отправку?"));
    // ...or cancel before anything goes.
    owner.answer = false;
    const int posted = stand.issued().size();
    EXPECT_EQ(SendReturnChecksForNegativeRests(facade, &owner), 0);
    EXPECT_EQ(stand.issued().size(), posted);
    EXPECT_EQ(returns(), QStringList({"9001:" + K2}));
}

// A cheque whose answer was lost may be in EGAIS: it is kept, its mark is no
// longer offered for a return, and the run stops there; the next run returns
// another mark, never that one again.
TEST_P(ReturnChecksTest, ALostAnswerKeepsTheChequeAndNeverReturnsItsMarkAgain)
{
    storeShop({{k, -2, "Packed", "200"}});
    stand.failNext("POST", UTMStandIn::Fault::CutOff);
    try {
        SendReturnChecksForNegativeRests(facade, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), LostReturnText("9000"));
    }
    EXPECT_EQ(returns(), QStringList({"9000:" + K3}));
    EXPECT_FALSE(archived(K3));
    SendReturnChecksForNegativeRests(facade, nullptr);
    const QStringList after = returns();
    EXPECT_EQ(after.filter(K3).size(), 1) << after.join(" ").toStdString();
    EXPECT_TRUE(after.contains("9000:" + K2)) << after.join(" ").toStdString();
}

TEST_P(ReturnChecksTest, NothingToReturnRaisesItsReason)
{
    auto reason = [&] {
        try {
            SendReturnChecksForNegativeRests(facade, nullptr);
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    storeShop({{k, 3, "Packed", "200"}});
    EXPECT_EQ(reason(), QString("Нет отрицательных остатков ЕГАИС"));
    storeShop({{"OTHER", -1, "Packed", "200"}});
    EXPECT_EQ(reason(), QString("Не удалось найти чеки продажи марок в архиве чеков"));
    EXPECT_EQ(stand.http().requestCount(), 0);
}

TEST_P(ReturnChecksTest, TheCycleReturnsForTheChainPartnersOnly)
{
    storeShop({{k, -1, "Packed", "200"}});
    Options->SetRestrictSalesMarksOnShop(true);
    Options->WriteBool("EGAIS", "UseEGAISPassiveMode", false);
    exchangetest::LogRecorder log;
    auto cycle = [&] {
        TUpdateUTMThread thread(stand.host(), stand.port());
        thread.SetFreeOnTerminate(false);
        thread.SetClock([this] { return now; });
        thread.onFacadeCreated = [](TEGAIS &egais) { egais.UTM().SetRequestTimeoutMs(3000); };
        return thread.Execute();
    };
    // No partner edition: nothing returned.
    cycle();
    EXPECT_EQ(returns(), QStringList());
    Options->SetPartnerCod("Торвель");
    cycle();
    EXPECT_EQ(returns(), QStringList({"9000:" + K3}));
    EXPECT_TRUE(log.has("", "Начало отправки чеков возврата по отрицательным остаткам"));
    // Once a week: the rests still read negative, nothing goes again.
    now = now.addSecs(3600);
    cycle();
    EXPECT_EQ(returns(), QStringList({"9000:" + K3}));
}

MIRVALT_DB_TEST_SUITE(ReturnChecksTest);

} // namespace
