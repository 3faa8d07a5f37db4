#include "catalog/check.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "egais/egaisservice.h"
#include "egais/utm.h"
#include "exchangetestkit.h"
#include "kit/freeport.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>

using kit::UTMStandIn;

namespace {

class ChequeSendTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options->SetKassaINN("7700000001");
        Options->SetKassaKPP("770001001");
        Options->SetKassaAdres("Москва, ул. Тестовая, 1");
        Options->SetKassaName("Магазин");
        egais.UTM().host = stand.host();
        egais.UTM().port = stand.port();
        egais.UTM().fFSRARID = "030000123456";
        check.Smena = 3;
        check.DocNumber = 7;
        check.FNSerialNumber = "9960440300000001";
        check.FRSerialNumber = "0001";
        check.DocDate = QDateTime(QDate(2026, 12, 25), QTime(15, 30, 5));
    }
    TCheckRow *add(TProductTypes type, const QString &mark, bool weight = false)
    {
        auto *r = new TCheckRow;
        r->Product.ShortName = "Товар";
        r->Product.SetProductType(type);
        r->Product.Weight = weight;
        r->AM = mark;
        r->Barcode = "4600682000013";
        r->SetPrice(Currency::fromString("123.45"));
        check.Rows.emplace_back(r);
        return r;
    }
    void addBottle() { add(ptAlcohol, "22N00001XOPDM8J0PZ71A0B1C2D3E4F5G6H7I8J9K0L1M2N3O4P5Q6R7S8T9U0V1W2X3Y4Z5"); }

    kit::SettingsScope settings;
    exchangetest::LogRecorder log;
    UTMStandIn stand;
    TEGAIS egais;
    TCheck check;
};

TEST_F(ChequeSendTest, NothingMarkedIsNothingSent)
{
    // Three rows without a mark: beer, alcohol sold by weight and a plain product. The call has
    // nothing to report for them and still returns true, since that is not an error.
    add(ptBeer, "");
    add(ptAlcohol, "", true);
    add(ptNotAlcohol, "");
    // Old values are put in so that the empty strings below prove the call cleared them.
    check.url = "старое";
    check.sign = "старое";
    EXPECT_TRUE(SendCheckToEGAIS(egais, check, false, QDateTime()));
    EXPECT_EQ(check.url, QString());
    EXPECT_EQ(check.sign, QString());
    EXPECT_FALSE(check.SendedEGAIS);
    EXPECT_EQ(stand.http().requestCount(), 0);
    EXPECT_EQ(log.count("SendEGAIS"), 0);
}

TEST_F(ChequeSendTest, FormatPicksPathAndTheLinkKeepsAPlainAmpersand)
{
    addBottle();
    for (bool v3 : {false, true}) {
        Options->SetEGAISChequeNewFormat(v3);
        // Without this reset the second pass would find the flag already true from the first.
        check.SendedEGAIS = false;
        ASSERT_TRUE(SendCheckToEGAIS(egais, check, false, QDateTime()));
        const kit::HttpRecord r = stand.http().lastRequest();
        EXPECT_EQ(r.path, QByteArray("/xml"));
        // Both formats go to the same path; the new one is told apart by the type parameter, which
        // has no value for the old one.
        EXPECT_EQ(r.queryValue("type"), v3 ? QByteArray("ChequeV3") : QByteArray());
        EXPECT_EQ(r.parts.value(0).content, check.XML.toUtf8());
        EXPECT_EQ(check.XML.contains("<Cheque "), !v3);
        EXPECT_EQ(check.url, stand.issued().last().url);
        EXPECT_TRUE(check.url.startsWith("https://check.egais.ru?id="));
        EXPECT_TRUE(check.url.contains("&cn=030000123456"));
        // An ampersand is escaped in XML text, so the link must be unescaped before it is kept in
        // the cheque.
        EXPECT_FALSE(check.url.contains("&amp;"));
        EXPECT_EQ(check.sign, stand.issued().last().sign);
        EXPECT_EQ(check.FSRARID, QString("030000123456"));
        EXPECT_TRUE(check.SendedEGAIS);
        EXPECT_TRUE(check.Response.contains("<sign>"));
    }
    EXPECT_TRUE(log.has("SendEGAIS", "Отправка чека в ЕГАИС: <"));
    EXPECT_TRUE(log.has("SendEGAIS", "Получили ответ ЕГАИС: <?xml"));
}

TEST_F(ChequeSendTest, SentFlagFollowsTheKindOfWithdrawalAndOnlyAWholeReply)
{
    addBottle();
    // unsend is the third argument of the call, result its return value. With no fault, a sale
    // sent with unsend stays unmarked, while a return sent with unsend is marked as sent.
    struct Case {
        TCheckType type;
        bool unsend;
        UTMStandIn::Fault fault;
        bool result;
        bool sended;   // from false
    } cases[] = {
        {ctSale, false, UTMStandIn::Fault::None, true, true},
        {ctSale, true, UTMStandIn::Fault::None, true, false},
        {ctReturn, true, UTMStandIn::Fault::None, true, true},
        // A refusal must not count as sent, or the cheque is never offered again.
        {ctSale, false, UTMStandIn::Fault::Refuse200, false, false},
        {ctSale, false, UTMStandIn::Fault::Refuse500, false, false},
        {ctSale, false, UTMStandIn::Fault::CutOff, false, false},
    };
    for (const Case &c : cases) {
        check.CheckType = c.type;
        check.SendedEGAIS = false;
        stand.failNext("POST", c.fault);
        EXPECT_EQ(SendCheckToEGAIS(egais, check, c.unsend, QDateTime()), c.result) << int(c.fault);
        EXPECT_EQ(check.SendedEGAIS, c.sended) << int(c.fault);
    }
    EXPECT_TRUE(egais.LastErrorMessage.isEmpty() || check.url.isEmpty());

    // A sent cheque stays sent when a resend does not reach the UTM.
    check.SendedEGAIS = true;
    // Nothing listens on this port, so the send fails before any reply. The flag was set by hand
    // just above, so finding it true afterwards shows that a failed send does not clear it.
    egais.UTM().port = kit::freePort();
    EXPECT_FALSE(SendCheckToEGAIS(egais, check, false, QDateTime()));
    EXPECT_TRUE(check.SendedEGAIS);
    EXPECT_EQ(check.url, QString());
    EXPECT_TRUE(log.count("SendEGAIS") >= 2);
}

TEST_F(ChequeSendTest, ARefusalKeepsTheReplyForTheScreensMessage)
{
    addBottle();
    stand.failNext("POST", UTMStandIn::Fault::Refuse500);
    EXPECT_FALSE(SendCheckToEGAIS(egais, check, false, QDateTime()));
    EXPECT_EQ(egais.LastErrorMessage, QString("Документ отклонён УТМ"));
    QString error;
    // The same text is read back from the cheque itself, so it does not depend on the facade's
    // LastErrorMessage, which a later call may change.
    EXPECT_TRUE(check.GetResponseError(error));
    EXPECT_EQ(error, QString("Документ отклонён УТМ"));

    // The date given replaces the cheque's own.
    SendCheckToEGAIS(egais, check, false, QDateTime(QDate(2027, 1, 2), QTime(9, 5)));
    // The stamp is day, month, two-digit year, hour and minute: 2 January 2027, 9:05 gives 02 01
    // 27 09 05. The null date in the next send falls back to DocDate and gives 2512261530, without
    // its 5 seconds.
    EXPECT_TRUE(check.XML.contains(R"(datetime="0201270905")")) << check.XML.toStdString();
    SendCheckToEGAIS(egais, check, false, QDateTime());
    EXPECT_TRUE(check.XML.contains(R"(datetime="2512261530")"));
}

} // namespace
