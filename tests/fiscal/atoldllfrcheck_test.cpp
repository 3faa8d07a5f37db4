/*
 * Drives TAtolDLLFR against a stub of the device library and checks what reaches the device, what
 * comes back to the check and what is stored. The stub keeps a journal in which a parameter
 * appears as "number=value" and a library call as its bare name, so a test compares both values
 * and their order. The usual path is to get a driver from ready(), build a TCheck with addGoods
 * and addPay, call the driver, then read the journal, the printed lines and store.saved. Answers
 * and failures are planted in the stub before the call they should affect, and loops clear or
 * reset the stub so that one case does not leak into the next.
 */
#include "atoltestsupport.h"

#include "core/barcodeutils.h"
#include "core/utils.h"

using atoltest::AtolTest;
using atoltest::ExpectInOrder;
using atoltest::raised;

namespace {

const QString GS(QChar(29));
// The mark is 83 characters: 01 with 14 digits, 21 with a 13-character serial, 91 with 4
// characters and 92 with 44. It holds no group separators, so tests that expect them on the wire
// must add them with AddMarkGroupSeparators.
const QString MarkFull = QStringLiteral("01" "04601234567893" "21" "ABCDEFGHIJKLM" "91" "EE11" "92") + QString(44, 'x');

// Amounts are given as text so that a value such as 100000000.01, which a double cannot hold
// exactly, is not rounded before it reaches Currency.
Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// Appends a row and returns a pointer to it so that the caller can still set a mark, a discount or
// a product type. The row belongs to the check once it is added: do not delete the pointer or use
// it after the check is gone.
TCheckRow *addGoods(TCheck &c, const QString &name, const char *price, double quantity = 1, int nalog = 0)
{
    auto r = std::make_unique<TCheckRow>();
    // Codes follow the row count before the addition, so the first row gets 1, the second 2, and
    // rows of one check never share a code.
    r->Product.Cod = int(c.Rows.size()) + 1;
    r->Product.ShortName = name;
    r->Product.Nalog = nalog;
    r->SetPrice(money(price));
    r->SetQuantity(quantity);
    TCheckRow *raw = r.get();
    // The raw pointer has to be taken before this line, because release() leaves the unique_ptr
    // empty.
    c.AddRow(r.release());
    return raw;
}

void addPay(TCheck &c, int method, const char *sum)
{
    TPay *p = c.PayList.Add();
    p->PayMethod = method;
    p->Summa = money(sum);
}

// The values given to one parameter, in order.
QStringList values(const QStringList &journal, int param)
{
    QStringList out;
    // The equals sign belongs to the prefix, so a search for 117 does not pick up entries of 1174
    // or 1177.
    const QString prefix = QString::number(param) + '=';
    for (const QString &e : journal)
        if (e.startsWith(prefix))
            out << e.mid(prefix.size());
    return out;
}

// Returns the entries strictly between the first "from" and the first "to" after it. A missing
// boundary gives an empty list, the same as two neighbouring entries, so compare the result with a
// non-empty list if the boundaries themselves matter.
QStringList between(const QStringList &journal, const QString &from, const QString &to)
{
    const qsizetype a = journal.indexOf(from);
    const qsizetype b = journal.indexOf(to, a + 1);
    return a < 0 || b < 0 ? QStringList() : journal.mid(a + 1, b - a - 1);
}

class AtolCheckTest : public AtolTest {
protected:
    // Reads the status once and then clears the journal, so a test sees just the calls made by its
    // own action. Tests that need the connection itself in the journal call make() directly.
    std::unique_ptr<TAtolDLLFR> ready()
    {
        auto fr = make();
        fr->UpdateFRStatus(true);
        stub.clearJournal();
        return fr;
    }
};

// ---- receipts

TEST_F(AtolCheckTest, ReceiptTypeAndElectronicFlag)
{
    struct Case {
        TCheckType type;
        bool print;
        const char *receiptType;
        bool electronic;
    };
    // An unprinted sale is expected to be electronic, while an unprinted return is not: the flag
    // depends on the type as well as on Print.
    const Case cases[] = {
        {ctSale, true, "1", false},       {ctSale, false, "1", true},          {ctReturn, false, "2", false},
        {ctBuy, true, "4", false},        {ctReturnBuy, true, "5", false},     {ctCorrectSale, true, "7", false},
        {ctCorrectSaleReturn, true, "8", false}, {ctCorrectBuy, true, "9", false}, {ctCorrectBuyReturn, true, "10", false},
    };
    auto fr = ready();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        stub.clearJournal();
        TCheck check;
        check.CheckType = c.type;
        check.Print = c.print;
        addGoods(check, QStringLiteral("Хлеб"), "10");
        addPay(check, 0, "10");
        EXPECT_TRUE(fr->PrintCheck(check));
        // The parameters of interest must be set before the receipt is opened, so later entries
        // are cut off. If open_receipt were absent, indexOf would give -1 and mid would return the
        // whole journal.
        const QStringList head = stub.journal().mid(0, stub.journal().indexOf(QStringLiteral("open_receipt")));
        EXPECT_TRUE(values(head, 65545).contains(QLatin1String(c.receiptType)));
        // For a receipt that is not electronic the parameter must be absent altogether; sending it
        // as false would not pass.
        EXPECT_EQ(values(head, 65572), c.electronic ? QStringList{"true"} : QStringList());
        // 1174 carries the basis of a correction, so it must be present for the correction types
        // and absent for the rest.
        EXPECT_EQ(check.isCorrection(), !values(head, 1174).isEmpty());
    }
    TCheck bottle;
    bottle.CheckType = ctOpenBottle;
    EXPECT_EQ(raised([&] { fr->PrintCheck(bottle); }), QStringLiteral("Некорректный тип чека: "));
    // The refused type must not be stored, so the store holds one entry for each case of the table
    // and nothing for the bottle.
    EXPECT_EQ(store.saved.size(), std::size(cases));
}

TEST_F(AtolCheckTest, CorrectionBasisGoesAsTLV)
{
    auto fr = ready();
    TCheck check;
    check.CheckType = ctCorrectSale;
    check.CorrectionType = 1;
    check.CorrectionText = QStringLiteral("Предписание");
    check.CorrectionDocNumber = QStringLiteral("15");
    check.CorrectionDocDate = QDateTime(QDate(2026, 1, 5), QTime(0, 0));
    addGoods(check, QStringLiteral("Хлеб"), "10");
    fr->PrintCheck(check);
    // 1177 "Предписание", 1178 the date, 1179 "15" as the stub forms them.
    const QByteArray name = QStringLiteral("Предписание").toUtf8();
    // A TLV is the tag and the length, two bytes each with the low byte first, then the value. Tag
    // 1177 is 0x0499, hence 99 04; the text has 11 Cyrillic letters, 22 bytes in UTF-8, hence 16
    // 00. The single char for the length holds only for such short texts.
    QByteArray tlv = QByteArray::fromHex("9904") + char(name.size()) + '\0' + name;
    const QStringList j = stub.journal();
    // The three basis fields have to be set before util_form_tlv, which packs them, and the packed
    // result is ready before the receipt parameters are sent.
    ExpectInOrder(j, {"1177=Предписание", "1178=2026-01-05 00:00:00", "1179=15", "util_form_tlv", "65545=7", "1173=1"});
    ASSERT_EQ(values(j, 1174).size(), 1);
    EXPECT_TRUE(values(j, 1174)[0].startsWith('#' + QString::fromLatin1(tlv.toHex().toUpper())));
}

TEST_F(AtolCheckTest, TaxSystemBits)
{
    struct Case {
        int8_t checkSNO, registerSNO;
        QStringList sent;
    };
    // The value sent is 1 shifted left by the tax system number: 0 gives 1, 2 gives 4, 5 gives 32.
    // With -1 in the check the register's number is used, so 3 gives 8; with -1 in both, 0 is
    // sent. For 7 the parameter is not sent at all.
    const Case cases[] = {{-1, -1, {"0"}}, {-1, 3, {"8"}}, {0, -1, {"1"}}, {2, -1, {"4"}}, {5, -1, {"32"}}, {7, -1, {}}};
    auto fr = ready();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.checkSNO));
        stub.clearJournal();
        fr->FRParams.SNO = c.registerSNO;
        TCheck check;
        check.SNO = c.checkSNO;
        addGoods(check, QStringLiteral("Хлеб"), "10");
        fr->PrintCheck(check);
        EXPECT_EQ(values(stub.journal(), 1055), c.sent);
    }
}

TEST_F(AtolCheckTest, TaxTypeOfEachPosition)
{
    struct Case {
        int8_t sno;
        bool checkSNOForNDS;
        QStringList taxes;
    };
    const Case cases[] = {
        {0, true, {"5", "2", "7", "6"}},    // a VAT check goes by the goods' VAT code
        {1, true, {"6", "6", "6", "6"}},    // simplified: without VAT whatever the code
        {1, false, {"5", "2", "7", "6"}},
    };
    auto fr = ready();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.sno));
        stub.clearJournal();
        // Options outlives a single pass of the loop, so the flag is set in each case and not just
        // where it differs.
        Options->SetCheckSNOForNDS(c.checkSNOForNDS);
        TCheck check;
        check.SNO = c.sno;
        // Four rows with codes 0 to 3 give four tax values in row order, which is what the lists
        // in the table line up with.
        for (int nalog = 0; nalog < 4; ++nalog)
            addGoods(check, QStringLiteral("Товар %1").arg(nalog), "10", 1, nalog);
        fr->PrintCheck(check);
        EXPECT_EQ(values(stub.journal(), 65569), c.taxes);
    }
}

TEST_F(AtolCheckTest, PaymentTypes)
{
    auto fr = ready();
    fr->FRParams.PayMethod(0) = 0;
    fr->FRParams.PayMethod(1) = 1;
    // The payment mapped to 12 is expected below with its sum but without 65564, unlike the other
    // three.
    fr->FRParams.PayMethod(2) = 12;
    fr->FRParams.PayMethod(-1) = 7;   // credit is 3 whatever is mapped
    TCheck check;
    addGoods(check, QStringLiteral("Хлеб"), "20");
    addPay(check, 0, "10");
    addPay(check, 1, "5");
    addPay(check, -1, "3");
    addPay(check, 2, "2");
    addPay(check, 1, "0");   // nothing paid, nothing registered
    fr->PrintCheck(check);
    // Payments go out in the order they were added, after the total and before the close. The sums
    // 10, 5, 3 and 2 make up the 20 of the goods, and the zero payment leaves no trace.
    EXPECT_EQ(between(stub.journal(), "receipt_total", "close_receipt"),
              (QStringList{"65564=0", "65565=10", "payment", "65564=1", "65565=5", "payment", "65564=3", "65565=3",
                           "payment", "65565=2", "payment"}));
    ExpectInOrder(stub.journal(), {"65613=20", "receipt_total"});
}

TEST_F(AtolCheckTest, PriceLimit)
{
    auto fr = ready();
    TCheck over;
    // One hundredth above the limit is refused and the exact limit, tried below, is accepted, so
    // the comparison must be strict. The message names the product so that the cashier can find
    // the row.
    addGoods(over, QStringLiteral("Рояль"), "100000000.01");
    EXPECT_EQ(raised([&] { fr->PrintCheck(over); }), QStringLiteral("Цена товара превышает допустимую: Рояль: "));
    EXPECT_TRUE(store.saved.empty());
    fr->UpdateFRStatus(true);   // cancels the receipt left open
    TCheck limit;
    addGoods(limit, QStringLiteral("Рояль"), "100000000");
    EXPECT_TRUE(fr->PrintCheck(limit));
    EXPECT_TRUE(limit.FRPrinted);
}

TEST_F(AtolCheckTest, MarkedPositionOnFFD12)
{
    struct Case {
        TCheckType type;
        bool weighed;
        QString unit, status;
    };
    // A weighed product in a sale gives unit 11 and status 1, a piece product in a return gives
    // unit 0 and status 3.
    const Case cases[] = {{ctSale, true, "11", "1"}, {ctReturn, false, "0", "3"}};
    auto fr = ready();
    fr->FRParams.FFDFormat = 2;
    const QString withGS = AddMarkGroupSeparators(MarkFull, GS);
    // The expected journal is built with the same helper the driver may rely on, so this first
    // proves that the helper really put separators before 91 and 92. Without it an unchanged mark
    // could match itself.
    ASSERT_TRUE(withGS.contains(GS + "91") && withGS.contains(GS + "92"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        stub.clearJournal();
        TCheck check;
        check.CheckType = c.type;
        TCheckRow *r = addGoods(check, QStringLiteral("Молоко"), "80");
        r->Product.Weight = c.weighed;
        r->Product.SetMarkedType(mtMilk);
        r->AM = MarkFull;
        // The validation result is taken from the row and passed on as 65886; here it is set by
        // hand, since SendCRPT is not called.
        r->CRPTValidationResult = 15;
        fr->PrintCheck(check);
        ExpectInOrder(stub.journal(), {"65851=" + c.unit, "65760=" + withGS, "65846=" + c.status, "65886=15",
                                       "65852=0", "65631=Молоко", "registration"});
    }
}

TEST_F(AtolCheckTest, MarksOnFFD105)
{
    // 150-character excise mark: two 3-digit groups, 8 digits, month, year, 3 digits, 129 of [0-9A-Z].
    const QString am150 = QStringLiteral("100200" "00000001" "05" "24" "001") + QString(129, 'Z');
    struct Case {
        const char *name;
        bool alcohol, sendEGAISMark, newMethod;
        QString code;
        QStringList expected;
    };
    // Each case has its own form: an excise mark goes as spaced hex with a type in front, the old
    // method sends the product code as raw bytes in 1162, and the new one sends the shortened mark
    // as spaced hex.
    const Case cases[] = {
        {"excise mark", true, true, false, am150, {"65826=2", "65760=" + TextToHex(am150, " ")}},
        {"marked, old method", false, false, false, MarkFull,
         {"1162=#" + QString::fromLatin1(HexToBytes(MarkToProductCodeHex(MarkFull, QString())).toHex().toUpper())}},
        {"marked, new method", false, false, true, MarkFull, {"65760=" + TextToHex(ShortMarkCode(MarkFull), " ")}},
    };
    auto fr = ready();
    fr->FRParams.FFDFormat = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stub.clearJournal();
        Options->SetSendEGAISMarkInOFD(c.sendEGAISMark);
        fr->FRParams.FRNewMarkingMethod = c.newMethod;
        TCheck check;
        TCheckRow *r = addGoods(check, QStringLiteral("Товар"), "100");
        if (c.alcohol)
            r->Product.SetProductType(ptAlcohol);
        else
            r->Product.SetMarkedType(mtMilk);
        r->AM = c.code;
        fr->PrintCheck(check);
        // All three parameters are collected in one list, so the comparison also proves that the
        // forms meant for the other cases were not sent.
        QStringList sent;
        for (const QString &e : stub.journal())
            if (e.startsWith(QLatin1String("65826=")) || e.startsWith(QLatin1String("65760=")) ||
                e.startsWith(QLatin1String("1162=")))
                sent << e;
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(AtolCheckTest, DiscountedPositions)
{
    auto fr = ready();
    fr->FRParams.PrintDiscountInfo = true;
    fr->FRParams.RibbonWidth = 32;
    TCheck check;
    TCheckRow *r = addGoods(check, QStringLiteral("Сыр"), "100");
    r->Product.Weight = true;
    r->SetQuantity(1.5);
    r->SetDiscountProc(10);
    addGoods(check, QStringLiteral("Хлеб"), "20");
    fr->PrintCheck(check);
    const QStringList j = stub.journal();
    // Sum without discount is 100 x 1.5 = 150, ten percent of it is 15, so the position goes out
    // at 135 with a unit price of 90. The bread has no discount and must not repeat 65562, which
    // the count below confirms.
    ExpectInOrder(j, {"65631=Сыр", "65633=1.5", "65634=135", "65562=15", "65632=90", "registration",
                      "65631=Хлеб", "65632=20", "registration"});
    EXPECT_EQ(values(j, 65562).size(), 1);
    const QString dashes(32, '-');
    // Each line fills the 32 characters of the ribbon: 17 of caption plus 15, or 19 plus 13. The
    // first block belongs to the discounted position, the second to the whole receipt, 150 + 20 =
    // 170 before the discount of 15.
    EXPECT_EQ(stub.printed(), (QStringList{"Итого без скидки:" + PadLeft("=150.00", 15, " "),
                                           "Итого сумма скидки:" + PadLeft("=15.00", 13, " "), dashes,
                                           "Итого без скидки:" + PadLeft("=170.00", 15, " "),
                                           "Итого сумма скидки:" + PadLeft("=15.00", 13, " "), dashes}));
}

TEST_F(AtolCheckTest, UnconfirmedCloseCancelsAndRaises)
{
    auto fr = ready();
    // The close call itself succeeds here, but the check after it says the document is not closed.
    // The driver must believe the check: cancel, raise, and leave the receipt neither marked as
    // printed nor stored.
    stub.answer("check_document_closed", 65644, QStringLiteral("0"));
    TCheck check;
    addGoods(check, QStringLiteral("Хлеб"), "10");
    EXPECT_EQ(raised([&] { fr->PrintCheck(check); }),
              QStringLiteral("Ошибка закрытия чека. Чек не закрылся в фискальном накопителе: "));
    ExpectInOrder(stub.journal(), {"close_receipt", "check_document_closed", "cancel_receipt"});
    EXPECT_FALSE(check.FRPrinted);
    EXPECT_TRUE(store.saved.empty());
}

TEST_F(AtolCheckTest, ConfirmedCloseStoresTheReceiptOnce)
{
    auto fr = ready();
    // Here the document is closed and only 65709 is 0, so the receipt counts as done and the
    // driver calls continue_print to finish the paper. It must not cancel or register again.
    stub.answer("check_document_closed", 65709, QStringLiteral("0"));
    TCheck check;
    addGoods(check, QStringLiteral("Хлеб"), "10");
    EXPECT_TRUE(fr->PrintCheck(check));
    EXPECT_TRUE(check.FRPrinted);
    EXPECT_EQ(check.DocNumber, fr->Status.CheckNumber);
    EXPECT_EQ(check.Smena, fr->Status.SessionNumber);
    ASSERT_EQ(store.saved.size(), 1u);
    // The store must get the caller's own object, not a copy, since the number and shift are
    // written into it.
    EXPECT_EQ(store.saved[0].check, &check);
    EXPECT_TRUE(store.saved[0].onlyStatus);
    ExpectInOrder(stub.journal(), {"close_receipt", "check_document_closed", "continue_print"});
    EXPECT_EQ(stub.receiptsClosed(), 1);
}

// A close that failed: the device is asked before a retry registers again.
TEST_F(AtolCheckTest, RetryAfterALostLinkAtTheCloseRegistersOnce)
{
    struct Case {
        const char *name;
        bool closedBeforeTheLinkWent;
        bool registeredAgain;
    };
    const Case cases[] = {{"closed, then the link went", true, false}, {"the link went before the close", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stub.reset();
        store.saved.clear();
        auto fr = ready();
        // The last argument decides whether the close takes effect in the stub before the error is
        // returned. Both failures happen once, so the link is back for the retry.
        stub.fail("close_receipt", 2, QStringLiteral("Нет связи"), 1, c.closedBeforeTheLinkWent);
        // The confirmation fails too, otherwise the driver would learn the outcome at once and the
        // check would not stay unconfirmed.
        stub.fail("check_document_closed", 2, QStringLiteral("Нет связи"), 1);
        TCheck check;
        addGoods(check, QStringLiteral("Хлеб"), "10");
        EXPECT_EQ(raised([&] { fr->PrintCheck(check); }),
                  QStringLiteral("Нет связи с ФР (печатающим устройством) [Нет связи] Код ошибки: 2"));
        EXPECT_FALSE(check.FRPrinted);
        // The mark in ID is what tells the next PrintCheck to ask the device first. It must be
        // gone after success, or a later call would treat a finished check as doubtful.
        EXPECT_TRUE(check.ID.startsWith(TAtolDLLFR::UnconfirmedMark()));
        ASSERT_EQ(store.saved.size(), 1u);   // the mark is stored with the check
        // The sale screen reads the status and takes its number before it
        // asks to retry.
        const qint64 numberOfTheAttempt = check.DocNumber;
        fr->UpdateFRStatus(true);
        check.DocNumber = fr->Status.CheckNumber;
        stub.clearJournal();
        EXPECT_TRUE(fr->PrintCheck(check));
        // One closed receipt is right in both cases: either the first attempt closed and the retry
        // only recognises it, or it did not and the retry registers it.
        EXPECT_EQ(stub.receiptsClosed(), 1);
        EXPECT_EQ(stub.journal().contains(QStringLiteral("open_receipt")), c.registeredAgain);
        EXPECT_TRUE(check.FRPrinted);
        EXPECT_TRUE(check.ID.isEmpty());
        EXPECT_EQ(store.saved.size(), 2u);
        // The screen has overwritten DocNumber with the current number, so a recognised receipt
        // must get back the number of the attempt that really closed.
        if (c.closedBeforeTheLinkWent)
            EXPECT_EQ(check.DocNumber, numberOfTheAttempt);
    }
}

TEST_F(AtolCheckTest, LostLinkInSharedModeClosesTheHandle)
{
    // make() is used instead of ready() because the journal has to keep the create and open calls.
    auto fr = make(false);
    fr->FRSharedMode = true;
    // The shift is closed: it is opened inside the receipt's own connection.
    stub.answer("*", 65592, QStringLiteral("0"));
    stub.fail("registration", 2, QStringLiteral("Нет связи"));
    TCheck check;
    addGoods(check, QStringLiteral("Хлеб"), "10");
    EXPECT_EQ(raised([&] { fr->PrintCheck(check); }),
              QStringLiteral("Нет связи с ФР (печатающим устройством) [Нет связи] Код ошибки: 2"));
    EXPECT_EQ(stub.openHandles(), 0);
    EXPECT_FALSE(fr->Connected());
    const QStringList j = stub.journal();
    // A second create would mean that opening the shift made a connection of its own instead of
    // using the one the receipt holds.
    EXPECT_EQ(j.count(QStringLiteral("create")), 1);
    // In shared mode the handle has to be destroyed on the error path as well, so destroy must
    // follow the failed registration.
    ExpectInOrder(j, {"create", "open", "open_shift", "query_data", "open_receipt", "registration", "destroy"});
}

// ---- marking codes

class AtolMarkTest : public AtolCheckTest {
protected:
    TCheck check;
    TCheckRow *marked = nullptr;

    void SetUp() override
    {
        AtolCheckTest::SetUp();
        addGoods(check, QStringLiteral("Хлеб"), "10");
        marked = addGoods(check, QStringLiteral("Молоко"), "80");
        marked->Product.SetMarkedType(mtMilk);
        marked->AM = MarkFull;
    }
    void answerValidation(int result)
    {
        stub.answer("get_marking_code_validation_status", 65886, QString::number(result));
    }
};

TEST_F(AtolMarkTest, NegativeResultRefusesAndCancels)
{
    auto fr = ready();
    answerValidation(5);
    QString error;
    // The second argument says whether a negative result is ignored. With false, result 5 gives an
    // error text and the mark is not accepted, yet the result is still kept in the row.
    EXPECT_FALSE(fr->SendCRPT(check, false, error));
    EXPECT_EQ(error, QStringLiteral("Проверка КП КМ выполнена с отрицательным результатом, статус товара у ОИСМ некорректен"));
    const QStringList j = stub.journal();
    // Old validation state is cancelled and cleared before the new one begins, and the validation
    // is cancelled again after the refusal, so that nothing is left pending in the device.
    ExpectInOrder(j, {"cancel_marking_code_validation", "clear_marking_code_validation_result", "65826=256",
                      "65760=" + AddMarkGroupSeparators(MarkFull, GS), "65846=1", "65845=true", "65852=0",
                      "begin_marking_code_validation", "get_marking_code_validation_status",
                      "cancel_marking_code_validation"});
    EXPECT_FALSE(j.contains(QStringLiteral("accept_marking_code")));
    EXPECT_EQ(marked->CRPTValidationResult, 5);
}

TEST_F(AtolMarkTest, IgnoringErrorsAcceptsAndKeepsTheResult)
{
    auto fr = ready();
    answerValidation(5);
    QString error;
    EXPECT_TRUE(fr->SendCRPT(check, true, error));
    EXPECT_TRUE(error.isEmpty());
    // Accepting in spite of the result must not hide it: the row keeps 5 and not a value that
    // looks like success.
    EXPECT_EQ(marked->CRPTValidationResult, 5);
    ExpectInOrder(stub.journal(), {"get_marking_code_validation_status", "accept_marking_code"});
}

TEST_F(AtolMarkTest, ACheckWithoutMarksValidatesNothing)
{
    auto fr = ready();
    // Deleting the marked row leaves just the bread, so there is nothing to validate. The call
    // succeeds without a single request to the device.
    marked->Deleted = true;
    QString error;
    EXPECT_TRUE(fr->SendCRPT(check, false, error));
    EXPECT_TRUE(stub.journal().isEmpty());
}

TEST_F(AtolMarkTest, RefusalsOfTheFiscalStorageAndTheOnlineCheck)
{
    struct Case {
        const char *param;
        const char *value;
        QString error;
    };
    // The first three refusals come from 65848 and have texts of the driver's own. The last comes
    // from 65849, whose error joins the text given in 65887 with the code.
    const Case cases[] = {
        {"65848", "2", "ФН не содержит ключ проверки кода проверки этого КМ"},
        {"65848", "3", "проверка невозможна, так как отсутствуют идентификаторы применения GS1 91 и/или 92 или их формат неверный"},
        {"65848", "6", "проверка КМ в ФН невозможна по иной причине"},
        {"65849", "402", "Код маркировки не найден Код ошибки: 402"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // A full reset is needed, since clearing the journal would leave the answer planted for
        // the previous case in force.
        stub.reset();
        auto fr = ready();
        stub.answer("get_marking_code_validation_status", QByteArray(c.param).toInt(), QString::fromLatin1(c.value));
        stub.answer("get_marking_code_validation_status", 65887, QStringLiteral("Код маркировки не найден"));
        QString error;
        EXPECT_FALSE(fr->SendCRPT(check, false, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(stub.journal().contains(QStringLiteral("accept_marking_code")));
    }
}

TEST_F(AtolMarkTest, AValidationThatNeverEndsTimesOut)
{
    auto fr = ready();
    fr->FRParams.TimeOut = 1000;
    // With 65850 held at 0 the validation never reports its end, so the driver polls until TimeOut
    // runs out. Ignoring errors does not help here, because there is no result to accept.
    stub.answer("get_marking_code_validation_status", 65850, QStringLiteral("0"));
    QString error;
    EXPECT_FALSE(fr->SendCRPT(check, true, error));
    EXPECT_EQ(error, QStringLiteral("Превышено время ожидания проверки кода маркировки"));
    const QStringList j = stub.journal();
    // The number of polls depends on timing, so only a repeat is required, not an exact count.
    EXPECT_GE(j.count(QStringLiteral("get_marking_code_validation_status")), 2);
    EXPECT_EQ(j.last(), QStringLiteral("cancel_marking_code_validation"));
}

// ---- printouts

TEST_F(AtolCheckTest, FreeTextWithAQRCode)
{
    auto fr = ready();
    EXPECT_TRUE(fr->PrintString(QStringLiteral("<QR=abc"), false));
    // A line starting with <QR= becomes a barcode of the text after the sign, followed by a text
    // line holding one space.
    EXPECT_EQ(stub.journal(), (QStringList{"65576=abc", "65577=11", "65538=1", "65574=5", "print_barcode", "65536= ",
                                           "print_text"}));
    stub.clearJournal();
    fr->PrintString(QStringLiteral("Спасибо\n<QR=xyz\n"), false);
    // The line break at the end of the text adds no empty line of its own; the single space comes
    // from the QR code.
    EXPECT_EQ(stub.printed(), (QStringList{"Спасибо", " "}));
    EXPECT_EQ(values(stub.journal(), 65576), QStringList{"xyz"});
    stub.fail("print_text", 3, QStringLiteral("Нет бумаги"));
    EXPECT_THROW(fr->PrintString(QStringLiteral("x"), false), std::runtime_error);
}

TEST_F(AtolCheckTest, EgaisPrintout)
{
    auto fr = ready();
    Options->SetKassaName(QStringLiteral("Магазин"));
    Options->SetKassaINN(QStringLiteral("7701234567"));
    fr->Status.FRSerial.FRSerialNumber = QStringLiteral("00106700123456");
    TCheck check;
    EXPECT_FALSE(fr->PrintQR(check, false));
    check.SendedEGAIS = true;
    // The sent flag alone is not enough while url and sign are empty. Both refusals return false
    // without touching the device.
    EXPECT_FALSE(fr->PrintQR(check, false));
    EXPECT_TRUE(stub.journal().isEmpty());

    check.url = QStringLiteral("https://check.egais.ru?id=1");
    check.sign = QStringLiteral("ABCDEF");
    check.Smena = 4;
    check.DocNumber = 17;
    check.DocDate = QDateTime(QDate(2026, 12, 27), QTime(10, 5));
    // With true as the second argument the address is printed as text and no barcode is made; with
    // false, below, it goes out as a QR code. The second call also shows that QRPrinted does not
    // block another printout.
    EXPECT_TRUE(fr->PrintQR(check, true));
    EXPECT_EQ(stub.printed(), (QStringList{" ", "Магазин", "ИНН: 7701234567", "КАССА: 00106700123456 СМЕНА: 4",
                                           "ЧЕК: 17 ДАТА: 27.12.26 10:05", " ", check.url, " ", "ABCDEF", " "}));
    EXPECT_FALSE(stub.journal().contains(QStringLiteral("print_barcode")));
    EXPECT_TRUE(check.QRPrinted);
    stub.clearJournal();
    fr->PrintQR(check, false);
    ExpectInOrder(stub.journal(), {"65576=" + check.url, "65577=11", "print_barcode", "end_nonfiscal_document"});
}

// Supplies a paid cash receipt of 50 x 1 + 50 x 2 = 150, with fixed number, shift and date so that
// the printed lines can be compared literally.
class AtolCopyTest : public AtolCheckTest {
protected:
    TCheck check;

    void SetUp() override
    {
        AtolCheckTest::SetUp();
        addGoods(check, QStringLiteral("Хлеб"), "50", 1);
        addGoods(check, QStringLiteral("Сок"), "50", 2);
        check.Smena = 4;
        check.DocNumber = 17;
        check.DocDate = QDateTime(QDate(2026, 12, 27), QTime(10, 5));
        check.Status = csDone;
        addPay(check, 0, "150");
    }
};

TEST_F(AtolCopyTest, CopyOfAPaidCashReceipt)
{
    auto fr = ready();
    fr->FRParams.RibbonWidth = 32;
    // An empty title selects the built-in one for the kind of printout, while a given title, as in
    // the last call of this test, is printed as it stands.
    EXPECT_TRUE(fr->PrintNonFiscalCheck(check, nfChequeCopy, QString()));
    const QStringList lines = stub.printed();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("КОПИЯ ЧЕКА"));
    // Captions go to the left and values to the right edge of the 32 characters: 4 + 22 + 6 for
    // the first price line, 9 + 16 + 7 for the cash line further down.
    EXPECT_EQ(lines.mid(1, 5), (QStringList{"ПРИХОД", "Хлеб", "  01" + QString(22, ' ') + "=50.00",
                                            QString(26, ' ') + "=50.00", "Сок"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("НАЛИЧНЫМИ") + QString(16, ' ') + "=150.00"));
    EXPECT_TRUE(lines.contains(QStringLiteral("ЭЛЕКТРОННЫМИ") + QString(15, ' ') + "=0.00"));
    EXPECT_TRUE(lines.contains(QString(16, ' ') + "2 x 50.00=100.00"));
    ExpectInOrder(lines, {"Смена №" + QString(21, ' ') + "0004", "Чек №" + QString(22, ' ') + "00017",
                          "Дата Время" + QString(8, ' ') + "27.12.26 10:05", " ", "Подпись кассира ________________"});
    fr->PrintNonFiscalCheck(check, nfPreCheque, QStringLiteral("ПРЕДЧЕК"));
    // Printed lines accumulate over both calls, so the index just past the first printout is the
    // title of the second.
    EXPECT_EQ(stub.printed()[lines.size()], QStringLiteral("ПРЕДЧЕК"));
}

TEST_F(AtolCopyTest, TotalLineIsDoubleWidthOnHalfTheRibbon)
{
    auto fr = ready();
    // An odd width checks the rounding: half of 33 is taken as 16, which the 4 letters of the
    // caption and the 12 characters of the padded sum fill exactly.
    fr->FRParams.RibbonWidth = 33;
    fr->PrintNonFiscalCheck(check, nfChequeCopy, QString());
    const QString total = QStringLiteral("ИТОГ") + PadLeft(QStringLiteral("=150.00"), 12, QStringLiteral(" "));
    ExpectInOrder(stub.journal(), {"65540=true", "65536=" + total, "print_text"});
}

// Not a fiscal document, so no fiscal dress: a goods receipt.
TEST_F(AtolCopyTest, NonFiscalReceiptIsAGoodsReceipt)
{
    auto fr = ready();
    fr->FRParams.RibbonWidth = 32;
    fr->PrintNonFiscalCheck(check, nfCheque, QString());
    const QStringList lines = stub.printed();
    EXPECT_EQ(lines.first(), QStringLiteral("ТОВАРНЫЙ ЧЕК"));
    // No line may carry VAT, tax system, fiscal storage or signature details, and a line that does
    // is printed in the failure message.
    for (const QString &l : lines) {
        EXPECT_FALSE(l.contains(QLatin1String("НДС")) || l.contains(QLatin1String("КАССОВЫЙ")) ||
                     l.startsWith(QLatin1String("СНО")) || l.startsWith(QLatin1String("ФН")) ||
                     l.startsWith(QLatin1String("ФПД")) || l.startsWith(QLatin1String("Подпись")))
            << l.toStdString();
    }
    EXPECT_TRUE(lines.contains("Чек №" + QString(22, ' ') + "00017"));
    EXPECT_FALSE(stub.journal().contains(QStringLiteral("print_barcode")));
}

} // namespace
