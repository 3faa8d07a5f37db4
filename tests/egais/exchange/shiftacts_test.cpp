#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisfeedback.h"
#include "egais/egaisservice.h"
#include "egais/utm.h"
#include "exchangetestkit.h"
#include "kit/freeport.h"
#include "registerfixture.h"

#include <QFile>
#include <QRegularExpression>

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

const QString Mark150 = QStringLiteral("100200" "00000001" "05" "24" "001") + QString(129, u'Z');
const QString MarkA = exchangetest::mark68("00000001234");
const QString MarkB = exchangetest::mark68("00000005678");
const QString MarkC = exchangetest::mark68("00000009999");

// The editor of the review: records the act and answers as scripted.
class ScriptedEditor : public exchangetest::ScriptedFeedback {
public:
    bool CreateDocument(TEGAIS &, TEGAISRests &aDoc) override
    {
        types << aDoc.DocType;
        rows += int(aDoc.Rows.size());
        return answer;
    }
    QList<int> types;
    int rows = 0;
};

// The shift acts over a warehouse and shop of known rests.
class ShiftActsTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseOpenBottle(true);
        Options->WriteInteger("TTN", "LastActNumber", 7);
        alcA = facade.GetAPCodFromAM(MarkA);
        alcB = facade.GetAPCodFromAM(MarkB);
        ASSERT_FALSE(alcA.isEmpty());

        // Warehouse: vodka in a marked party holding the long mark and the
        // first old mark; the second old mark's party is not on the rests.
        storeRests(5, "ReplyRests_v2", restsXML(day(), {{"VODKA", 3}, {alcA, 2}}));
        for (const auto &[formB, mark] : {std::pair{"FB-0", Mark150}, std::pair{"FB-1", MarkA}}) {
            egais->SavePartyStatus(formB, true);
            TEGAISRow row;
            row.BRegID = formB;
            row.AddMark(mark, false, QDateTime(), QString());
            egais->SaveMarks(row, false, false);
        }
        storeShop({{alcB, 5, "Packed", "200"}, {"BEER1", 50, "Packed", "500"}, {"D1", 0.3, "Unpacked", "500"},
                   {"D2", 10, "Unpacked", "500"}, {"E1", 0, "Packed", "500"}, {"E2", 1, "Packed", "500"}});

        vodka = card("Водка", ptAlcohol, {"VODKA"});
        beer = card("Пиво", ptBeer, {"BEER1"});
        bare = card("Пиво без кода", ptBeer, {});
        draught = card("Пиво разливное", ptBeer, {"D1", "D2"}, true);
        spread = card("Пиво в банке", ptBeer, {"E1", "E2"});
        other = card("Хлеб", ptNotAlcohol, {});
    }
    void TearDown() override
    {
        SetShiftActsFeedback(nullptr);
        RegisterEGAISTest::TearDown();
    }
    void receipt(TCheckType type, const std::vector<Line> &lines, int smena = 5, TCheckStatus status = csDone)
    {
        RegisterEGAISTest::receipt(type, lines, {smena, status});
    }
    bool send(int smena = 5, TSendBeerInEGAISType kind = sbeAll, bool review = false, const QString &file = QString())
    {
        return SendSmenaToEGAIS(kind, serial, smena, review, file);
    }
    bool sent(int smena = 5) { return kassa->isSmenaSendedEGAIS(smena, serial); }
    int queued(const QString &where) { return count("select count(*) from DocsQueue where " + where); }
    // Quantity and price of each position of an act, in order.
    static QStringList positions(const QByteArray &xml)
    {
        QStringList out;
        static const QRegularExpression quantity(R"(<\w+:Quantity>([^<]*)<.*?<\w+:SumSale>([^<]*)<)",
                                                        QRegularExpression::DotMatchesEverythingOption);
        auto it = quantity.globalMatch(QString::fromUtf8(xml));
        while (it.hasNext()) {
            const auto m = it.next();
            out << m.captured(1) + "/" + m.captured(2);
        }
        return out;
    }

    const TFRSerial serial{"FR1", "FN1"};
    QString alcA, alcB;
    int vodka = 0, beer = 0, bare = 0, draught = 0, spread = 0, other = 0;
};

TEST_P(ShiftActsTest, RowsGoToTheWarehouseAndShopActsByTheirMarks)
{
    receipt(ctOpenBottle, {{vodka, 1, "900", Mark150}, {vodka, 1, "900", MarkA}, {vodka, 1, "800", MarkB}});
    receipt(ctSale, {{beer, 3, "100", ""}, {bare, 1, "90", ""}, {vodka, 1, "900", MarkC}, {other, 1, "50", ""}});
    receipt(ctReturn, {{beer, 1, "100", ""}});
    receipt(ctSale, {{beer, 4, "100", ""}}, 5, csCanceled);
    receipt(ctSale, {{beer, 6, "100", ""}}, 4);
    exchangetest::LogRecorder log;

    ASSERT_TRUE(send());
    const auto issued = stand.issued();
    ASSERT_EQ(issued.size(), 2);
    // The long mark and the mark of a marked party on the warehouse rests.
    EXPECT_EQ(issued[0].path, QByteArray("/opt/in/ActWriteOff_v3"));
    for (const QString &part : {Mark150, MarkA, QString("FB-0"), QString("FB-1"), QString(">Реализация<"), QString(">8<")})
        EXPECT_TRUE(issued[0].xml.contains(part.toUtf8())) << part.toStdString();
    // The other mark and the beer: 3 sold, 1 returned; the sale of marked
    // alcohol, the goods without a code and other shifts stay out.
    EXPECT_EQ(issued[1].path, QByteArray("/opt/in/ActWriteOffShop_v2"));
    const QByteArray shop = issued[1].xml;
    EXPECT_TRUE(shop.contains(MarkB.toUtf8()));
    EXPECT_TRUE(shop.contains(">BEER1<"));
    EXPECT_TRUE(shop.contains(">9<"));
    EXPECT_EQ(positions(shop), QStringList({"2/200", "1/800"})) << shop.constData();
    for (const QString &part : {Mark150, MarkA, MarkC})
        EXPECT_FALSE(shop.contains(part.toUtf8())) << part.toStdString();

    EXPECT_EQ(count("select count(*) from Docs where DocType in (11, 19) and Comment = 'Списание по кассовой смене №5'"), 2);
    EXPECT_EQ(count("select count(*) from Docs where DocType = 11 and DocNumber = '8'"), 1);
    EXPECT_EQ(Options->LastActNumber(), 9);
    EXPECT_TRUE(sent());
    EXPECT_FALSE(sent(4));
    EXPECT_TRUE(log.has("SendRestToEGAIS", "Акт списания ЕГАИС при закрытии смены отправлен"));

    // One kind only: the shop act alone.
    EXPECT_TRUE(send(5, sbeRegister2));
    ASSERT_EQ(stand.issued().size(), 3);
    EXPECT_EQ(stand.issued().last().path, QByteArray("/opt/in/ActWriteOffShop_v2"));
}

TEST_P(ShiftActsTest, QuantitiesSpreadOverTheCodesByShopRests)
{
    // 5 l of draught over rests of 0.3 and 10 dal; 3 cans over rests of 0
    // and 1, the remainder on the first code.
    receipt(ctSale, {{draught, 5, "100", ""}, {spread, 3, "60", ""}});
    ASSERT_TRUE(send());
    ASSERT_EQ(stand.issued().size(), 1);
    const QByteArray xml = stand.issued()[0].xml;
    EXPECT_EQ(positions(xml), QStringList({"0.3/300", "0.2/200", "1/60", "2/120"})) << xml.constData();
    const int d1 = xml.indexOf(">D1<"), d2 = xml.indexOf(">D2<"), e2 = xml.indexOf(">E2<"), e1 = xml.indexOf(">E1<");
    EXPECT_TRUE(d1 > 0 && d1 < d2 && d2 < e2 && e2 < e1) << xml.constData();
}

TEST_P(ShiftActsTest, AFailedSendWaitsInTheQueueAndStillCountsAsSent)
{
    struct Case {
        UTMStandIn::Fault fault;
        bool unreachable;
    } cases[] = {
        {UTMStandIn::Fault::Refuse500, false},
        {UTMStandIn::Fault::Refuse200, false},
        {UTMStandIn::Fault::None, true},
    };
    int smena = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(smena);
        receipt(ctSale, {{beer, double(smena), "100", ""}}, smena);
        exchangetest::LogRecorder log;
        stand.failNext("POST", c.fault);
        facade.UTM().port = c.unreachable ? kit::freePort() : stand.port();
        const int number = Options->LastActNumber();
        EXPECT_TRUE(send(smena));
        EXPECT_TRUE(sent(smena));
        EXPECT_EQ(Options->LastActNumber(), number + 1);
        EXPECT_TRUE(log.has("SendRestToEGAIS", "Ошибка отправки акта списания по смене: "));
        EXPECT_TRUE(log.has("SendRestToEGAIS", "Акт списания ЕГАИС при закрытии смены добавлен в очередь"));
        EXPECT_EQ(queued(QString("DocType = 19 and FSRARID = '%1' and XML like '%ActNumber>%2<%'").arg(Id).arg(number + 1)), 1);
        ++smena;
    }
    EXPECT_EQ(queued("1 = 1"), 3);
    EXPECT_EQ(count("select count(*) from Docs where DocType = 19"), 0);
}

TEST_P(ShiftActsTest, BeerGoesToTheSecondUTMsQueue)
{
    Options->SetSendBeerToUTM2(true);
    receipt(ctSale, {{beer, 2, "100", ""}});
    receipt(ctOpenBottle, {{vodka, 1, "800", MarkB}});
    // Not fully set: the main UTM's queue.
    Options->SetUTM2Adres("127.0.0.1");
    EXPECT_TRUE(send(5, sbeUTM2));
    EXPECT_EQ(queued(QString("DocType = 19 and FSRARID = '%1'").arg(Id)), 1);

    Options->SetUTM2port(QString::number(stand.port()));
    Options->SetUTM2FSRARID("030000999999");
    const int number = Options->LastActNumber();
    EXPECT_TRUE(send(5, sbeAll));
    EXPECT_EQ(queued("DocType = 19 and FSRARID = '030000999999' and XML like '%>BEER1<%' and XML like '%030000999999%'"), 1);
    EXPECT_EQ(Options->LastActNumber(), number + 2);
    // Only the marked row was posted; the beer waits for the second UTM's cycle.
    ASSERT_EQ(stand.issued().size(), 1);
    EXPECT_FALSE(stand.issued()[0].xml.contains(">BEER1<"));
    EXPECT_TRUE(sent());
}

TEST_P(ShiftActsTest, NothingToWriteOffHoldsTheShiftOnlyWhenNoActWent)
{
    // Marked alcohol sold only: nothing to send, the shift is done.
    receipt(ctSale, {{vodka, 1, "900", MarkC}});
    EXPECT_TRUE(send());
    EXPECT_TRUE(sent());
    // Beer without a code only: the reason, the shift stays unsent.
    receipt(ctSale, {{bare, 2, "90", ""}}, 6);
    EXPECT_FALSE(send(6));
    EXPECT_TRUE(facade.LastErrorMessage.startsWith("Не найдено чеков с товарами для отправки в ЕГАИС.\r\nПричина: "))
        << facade.LastErrorMessage.toStdString();
    EXPECT_FALSE(sent(6));
    // A warehouse act that went counts although the shop act had nothing left.
    receipt(ctOpenBottle, {{vodka, 1, "900", Mark150}}, 7);
    receipt(ctSale, {{bare, 2, "90", ""}}, 7);
    EXPECT_TRUE(send(7));
    EXPECT_TRUE(sent(7));
    EXPECT_EQ(stand.issued().size(), 1);
    EXPECT_EQ(Options->LastActNumber(), 8);
}

TEST_P(ShiftActsTest, AFileOrTheEditorTakesTheActsInsteadOfTheUTM)
{
    receipt(ctSale, {{vodka, 1, "900", MarkC}, {beer, 2, "100", ""}});
    receipt(ctOpenBottle, {{vodka, 1, "900", Mark150}});
    // A file takes every alcohol row; each act replaces the one before it.
    const QString file = folder() + "/smena.xml";
    EXPECT_TRUE(send(5, sbeAll, true, file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray xml = saved.readAll();
    EXPECT_TRUE(xml.contains("ActWriteOffShop_v2"));
    EXPECT_TRUE(xml.contains(MarkC.toUtf8()));
    EXPECT_TRUE(xml.contains(">BEER1<"));
    EXPECT_FALSE(sent());

    // Review: the editor gets each act; nothing is posted or numbered here.
    EXPECT_FALSE(send(5, sbeAll, true));
    EXPECT_EQ(facade.LastErrorMessage, QString("Редактор документов ЕГАИС недоступен"));
    ScriptedEditor editor;
    SetShiftActsFeedback(&editor);
    editor.answer = false;
    EXPECT_FALSE(send(5, sbeAll, true));
    EXPECT_FALSE(sent());
    editor.answer = true;
    EXPECT_TRUE(send(5, sbeAll, true));
    EXPECT_TRUE(sent());
    EXPECT_EQ(editor.types, QList<int>({11, 19, 11, 19}));
    EXPECT_EQ(stand.http().requestCount(), 0);
    EXPECT_EQ(Options->LastActNumber(), 7);
}

MIRVALT_DB_TEST_SUITE(ShiftActsTest);

} // namespace
