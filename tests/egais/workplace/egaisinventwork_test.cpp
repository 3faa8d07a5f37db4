#include "egais/workplace/egaisinventwork.h"

#include "egais/exchange/registerfixture.h"
#include "catalog/product.h"
#include "core/atomicfile.h"
#include "egais/markarhivdatamodule.h"
#include "kit/files.h"
#include "kit/ftpserver.h"
#include "kit/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>

using SI = kit::ScriptedInteraction;

namespace {

// An old mark whose digits 9 to 19 carry the alcohol code (base 36).
QString mark68(const char *digits11, QChar tail)
{
    // The pieces add up to 68 characters: 8 + 11 + 4 + 14 + 31. Read in base 36, 1234 is 1*46656 +
    // 2*1296 + 3*36 + 4 = 49360, which is why the cases store a product with the 19-digit code
    // 0000000000000049360. The tail only makes marks of the same product differ.
    return QStringLiteral("22N00000") + QString::fromLatin1(digits11) + QStringLiteral("0000") + QStringLiteral("10101234567890") +
           QString(31, tail);
}
QString mark150(QChar tail)
{
    // 6 + 8 + 2 + 2 + 3 characters and a tail of 129 give 150. No alcohol code can be worked out
    // from it here, so the product has to come from a stored document that lists the mark.
    return QStringLiteral("100200" "00000001" "05" "24" "001") + QString(129, tail);
}

// Records what the scanning code shows, in order. The "error: " or "info: " prefix keeps the
// IsError flag in the text, so one string comparison checks both the wording and the flag.
class Panel : public IInventMarkPanel {
public:
    void ShowInventMarkMessage(const QString &, const QString &Text, bool IsError) override
    {
        shown << (IsError ? "error: " : "info: ") + Text;
    }
    void ShowInventMarkProduct(const QString &Mark, const TEGAISProduct &Product) override
    {
        shown << "stored: " + Mark.left(6) + " " + Product.Name();
    }
    QStringList shown;
};

// Holds an open inventory and the panel it reports to. The helpers write to the same database that
// the tested object uses, so what they store is visible to it without further steps.
class InventWorkTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        // GoogleTest carries on in this function after the base set-up has skipped or failed, so
        // the check has to be made here; otherwise the lines below would work on a facade that is
        // not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        facade.UTM().SetRequestTimeoutMs(3000);
        facade.UTM().SetPostTimeoutMs(3000);
        work = std::make_unique<TEGAISInventWork>(facade);
        // The work object gets a plain pointer to the panel. The panel is declared before the work
        // object and is therefore destroyed after it, which keeps the pointer valid.
        work->Panel = &panel;
        // Every case starts with one inventory already stored, which matters wherever inventories
        // or used numbers are counted.
        work->NewInvent(now);
    }
    void TearDown() override
    {
        // The work object was built on the base fixture's facade, so it goes first, before the
        // base class takes its own state down.
        work.reset();
        RegisterEGAISTest::TearDown();
    }
    // Stores a catalogue product and returns its key, which the cases pass on to LoadProduct. The
    // defaults describe a packed product of kind 200, so a case names a kind or capacity only when
    // it depends on one.
    int product(const QString &alc, const QString &vcode = "200", const QString &capacity = "0.5", const QString &name = {})
    {
        TEGAISProduct p;
        p.AlcCod = alc;
        p.FullName = name.isEmpty() ? "Товар " + alc : name;
        p.ProductVCode = vcode;
        p.Capacity = capacity;
        p.UnitType = "Packed";
        return egais->SaveProduct(p, true);
    }
    // Adds a row both to the open inventory and to the database, bypassing the scanning path. The
    // rest is the expected quantity and counted is what was found, so counted minus rest is the
    // surplus, or the shortage when negative.
    TEGAISRow *row(int productCod, int registr, double rest, double counted, const QString &formB = {})
    {
        auto r = std::make_unique<TEGAISRow>();
        facade.DBDataModule().LoadProduct(productCod, r->Product);
        r->Registr = registr;
        r->Quantity = rest;
        r->RealQuantity = counted;
        r->BRegID = formB;
        // The inventory owns the row after the move; the raw pointer returned is for the case to
        // read and change, and it dangles once Rows is cleared.
        TEGAISRow *raw = r.get();
        work->Invent->Rows.push_back(std::move(r));
        // Saving comes after the row has joined the list and gives it the key that InventAddMark
        // needs later as the owner of a mark.
        facade.DBDataModule().InventSaveRow(work->Invent->Cod, *raw);
        return raw;
    }
    // Stores a mark as belonging to a form B, which is where the per-mark write-off looks for
    // marks that nobody counted.
    void activeMark(const QString &mark, const QString &formB, int status = 0)
    {
        edb().exec("insert into Marks(Status, FormBRegID, Mark) values(:S, :F, :M)", {{"S", status}, {"F", formB}, {"M", mark}});
    }
    QList<QByteArray> posted()
    {
        QList<QByteArray> out;
        for (const auto &i : stand.issued())
            out << i.path;
        return out;
    }
    TEGAISInvent &invent() { return *work->Invent; }

    Panel panel;
    std::unique_ptr<TEGAISInventWork> work;
};

TEST_P(InventWorkTest, NewInventoriesTakeConsecutiveNumbersAndTheListTexts)
{
    // Read after SetUp has already taken a number for its own inventory, so the one further
    // NewInvent below must raise it by exactly one, and the Invent table then holds two records.
    const int before = Options->LastInventNumber();
    const QString first = invent().DocNum;
    work->NewInvent(now);
    EXPECT_EQ(invent().DocNum.toInt(), first.toInt() + 1);
    EXPECT_EQ(Options->LastInventNumber(), before + 1);
    EXPECT_EQ(count("select count(*) from Invent"), 2);
    EXPECT_EQ(TEGAISInventWork::InventCaption("7", QDateTime(QDate(2026, 2, 1), QTime(9, 5))), "№ 7 от 01-02-2026 09:05");
    EXPECT_EQ(TEGAISInventWork::InventActsText(false, true), "Акт оприходования: НЕТ Акт списания: ОТПРАВЛЕН");
}

TEST_P(InventWorkTest, KindFilterTextsAndDifferences)
{
    // A stored filter may carry a title before the equals sign; only the codes after it count.
    // Without a title the whole text is the list, spaces around the codes are dropped, and blank
    // text means no filter.
    EXPECT_EQ(TEGAISInventWork::BuildApCodesFilter("Пивные напитки = 500,510,520,263,261,262"),
              (QStringList{"500", "510", "520", "263", "261", "262"}));
    EXPECT_EQ(TEGAISInventWork::BuildApCodesFilter(" 200, 400 "), (QStringList{"200", "400"}));
    EXPECT_TRUE(TEGAISInventWork::BuildApCodesFilter("  ").isEmpty());
    const struct {
        double diff;
        const char *text;
        quint32 color;
    } cases[] = {{0, " ", 0}, {0.00004, " ", 0}, {-2, "-2", 0xFFFF0000u}, {1.5, "+1.5", 0xFFA52A2Au}, {0.12345, "+0.1235", 0xFFA52A2Au}};
    for (const auto &c : cases) {
        EXPECT_EQ(TEGAISInventWork::DiffText(c.diff), c.text) << c.diff;
        EXPECT_EQ(TEGAISInventWork::DiffColor(c.diff), c.color) << c.diff;
    }
}

TEST_P(InventWorkTest, AScannedRowJoinsTheRowOfItsProductRegisterAndFormB)
{
    // One product stands in two rows, in register 1 with form B FB-1 and in register 2 without
    // one, so the product alone cannot decide which row a scan belongs to.
    const int a = product("ALCA");
    row(a, 1, 2, 0, "FB-1");
    row(a, 2, 3, 1);
    struct Case {
        int registr;
        QString formB;
        int index;
        size_t rows;
    };
    // The first two scans match an existing row on register and form B, and the list stays at two
    // rows. The third differs only in its form B, and that is enough to open a third row at index
    // 2.
    const Case cases[] = {{2, "", 1, 2}, {1, "FB-1", 0, 2}, {1, "FB-2", 2, 3}};
    for (const Case &c : cases) {
        // The row is handed over to SaveInventRow; the case neither reads nor deletes it after the
        // call and looks at the list instead.
        auto *fresh = new TEGAISRow;
        facade.DBDataModule().LoadProduct(a, fresh->Product);
        fresh->Registr = c.registr;
        fresh->BRegID = c.formB;
        fresh->RealQuantity = 1;
        // The position in the table picks the tail letter A, B or C, so each scan brings a
        // different mark and three marks must be stored in the end.
        fresh->AddMark(mark68("00000001234", QChar(u'A' + int(&c - cases))), false, QDateTime(), QString());
        EXPECT_EQ(work->SaveInventRow(fresh), c.index);
        EXPECT_EQ(invent().Rows.size(), c.rows);
    }
    // The joined rows add the scanned count to their own: row 1 goes from 1 to 2 and row 0 from 0
    // to 1.
    EXPECT_DOUBLE_EQ(invent().Rows[1]->RealQuantity, 2);
    EXPECT_DOUBLE_EQ(invent().Rows[0]->RealQuantity, 1);
    EXPECT_EQ(count("select RealCount from InventRows where Cod = " + QString::number(invent().Rows[1]->Cod)), 2);
    EXPECT_EQ(count("select count(*) from InventMarks"), 3);
    EXPECT_EQ(count("select count(*) from InventRows"), 3);
    // A row of the list not stored yet is stored whole when a scan joins it,
    // its mark under its new key.
    {
        const int b = product("ALCB");
        auto held = std::make_unique<TEGAISRow>();
        facade.DBDataModule().LoadProduct(b, held->Product);
        held->Registr = 2;
        held->RealQuantity = 0;
        invent().Rows.push_back(std::move(held));
        auto *fresh = new TEGAISRow;
        facade.DBDataModule().LoadProduct(b, fresh->Product);
        fresh->Registr = 2;
        fresh->RealQuantity = 1;
        fresh->AddMark(mark68("00000001235", u'A'), false, QDateTime(), QString());
        // The three rows from before are still there, so the held row has index 3. Its key must
        // exist before the mark is written, because the mark refers to the row by RowCod.
        EXPECT_EQ(work->SaveInventRow(fresh), 3);
        const QString cod = QString::number(invent().Rows[3]->Cod);
        EXPECT_GE(invent().Rows[3]->Cod, 1);
        EXPECT_EQ(count("select RealCount from InventRows where Cod = " + cod), 1);
        EXPECT_EQ(count("select count(*) from InventMarks where RowCod = " + cod), 1);
    }
    // A row of the list is only written.
    invent().Rows[0]->RealQuantity = 5;
    // A row that already belongs to the list is recognised by its pointer and must not be joined
    // to itself, which would double its count; -1 tells the caller that nothing was added or
    // joined.
    EXPECT_EQ(work->SaveInventRow(invent().Rows[0].get()), -1);
    EXPECT_EQ(count("select RealCount from InventRows where Cod = " + QString::number(invent().Rows[0]->Cod)), 5);
}

TEST_P(InventWorkTest, AMarkThatCannotBeStoredLeavesTheCountAsItWas)
{
    // With the product known, neither scan has to ask anything, so the refused write to
    // InventMarks is the only thing that goes wrong.
    product("0000000000000049360");
    SI ui;
    ASSERT_EQ(work->ProcessInventCode(mark68("00000001234", u'A'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);
    kit::RefuseWrites(edb(), "InventMarks");
    // The second mark would have raised the count to 2. When its write fails the error reaches the
    // caller, and the row in memory, its mark list and the stored count must all still say 1, or
    // the count would exceed the marks behind it.
    EXPECT_ANY_THROW(work->ProcessInventCode(mark68("00000001234", u'B'), TInventPage::Rows));
    EXPECT_DOUBLE_EQ(invent().Rows[0]->RealQuantity, 1);
    EXPECT_EQ(invent().Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(count("select RealCount from InventRows"), 1);
}

TEST_P(InventWorkTest, RestsFillSetsTheCountOnlyOnNewShopRowsAndASecondFillAddsNothing)
{
    storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"ALCW", 4}}));
    storeShop({{"ALCS", 3, "Packed", "200"}, {"ALCN", -2, "Packed", "200"}});
    const int s = count("select Cod from EGAISProducts where AlcCod = 'ALCS'");
    // Counted 7 with a rest of 0, entered before the fill. The fill must bring its rest to 3
    // without touching the 7 that somebody counted.
    row(s, 2, 0, 7);
    // The counted row stays; new rows: warehouse at 0, shop at its rest, negative at 0.
    SI ui;
    work->FillRowsFromRests(true, true);
    // Looks the row up afresh on every call, because filling and reopening change the list, and a
    // pointer kept from earlier could be stale.
    auto find = [this](const QString &alc) -> TEGAISRow * {
        for (auto &r : invent().Rows)
            if (r->Product.AlcCod == alc)
                return r.get();
        return nullptr;
    };
    ASSERT_EQ(invent().Rows.size(), 3u);
    ASSERT_TRUE(find("ALCW") && find("ALCS") && find("ALCN"));
    EXPECT_EQ(find("ALCW")->Registr, 1);
    EXPECT_EQ(find("ALCW")->BRegID, "FB-0");
    EXPECT_DOUBLE_EQ(find("ALCW")->RealQuantity, 0);
    EXPECT_DOUBLE_EQ(find("ALCS")->RealQuantity, 7);
    EXPECT_DOUBLE_EQ(find("ALCS")->Quantity, 3);
    EXPECT_DOUBLE_EQ(find("ALCN")->RealQuantity, 0);
    EXPECT_DOUBLE_EQ(find("ALCN")->Quantity, -2);
    // The wait indicator has to be closed as well as opened; a missing "end" would leave the user
    // looking at it.
    EXPECT_EQ(ui.WaitCalls(), (QStringList{"begin: Заполнение строк инвентаризации", "end"}));

    // Changing the rest behind the inventory's back shows that a second fill matches the rows
    // already there: ALCW takes the new rest of 9 and the list still has three rows.
    edb().exec("update Rests set Quantity = 9 where FormBRegID = 'FB-0'");
    work->FillRowsFromRests(true, false);
    EXPECT_EQ(invent().Rows.size(), 3u);
    EXPECT_DOUBLE_EQ(find("ALCW")->Quantity, 9);
    EXPECT_EQ(count("select count(*) from InventRows"), 3);
    // Reloaded as stored.
    work->OpenInvent(invent().Cod);
    EXPECT_EQ(invent().Rows.size(), 3u);
}

TEST_P(InventWorkTest, MarksLandInTheirRegisterAndAreCountedOnce)
{
    const int old = product("0000000000000049360");
    // The stored waybill ties the long mark to a product and a form B. The short marks are in no
    // document, which is the difference the two kinds of row below depend on.
    auto ttn = egaisdbtest::makeTTN("W1", "N-1", now.addDays(-3), {{mark150(u'Z')}});
    egais->SaveDoc(Id, *ttn, true);
    const QString m1 = mark68("00000001234", u'A'), m2 = mark68("00000001234", u'B');
    SI ui;
    // Scanners may end a code with a line break, so it has to be cut off before the mark is
    // compared or stored. The repeat without it, from another page, is still recognised as the
    // same mark.
    EXPECT_EQ(work->ProcessInventCode(m1 + "\r\n", TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);
    EXPECT_EQ(work->ProcessInventCode(m1, TInventPage::Marks), TEGAISInventWork::TCodeResult::Refused);
    EXPECT_EQ(panel.shown.last(), "error: Эта марка уже считана");
    ASSERT_EQ(invent().Rows.size(), 1u);
    EXPECT_EQ(invent().Rows[0]->Product.Cod, old);
    // A mark that no form B is known for goes to register 2 with an empty form B, while the mark
    // from the waybill goes to register 1 with the form B of its line.
    EXPECT_EQ(invent().Rows[0]->Registr, 2);
    EXPECT_TRUE(invent().Rows[0]->BRegID.isEmpty());
    EXPECT_DOUBLE_EQ(invent().Rows[0]->RealQuantity, 1);

    EXPECT_EQ(work->ProcessInventCode(mark150(u'Z'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);
    ASSERT_EQ(invent().Rows.size(), 2u);
    EXPECT_EQ(invent().Rows[1]->Registr, 1);
    EXPECT_EQ(invent().Rows[1]->BRegID, "FB-W1-1");
    EXPECT_EQ(invent().Rows[1]->Product.AlcCod, "ALC1");

    // Bottling dates asked: the row waits for its date.
    invent().QueryBotlingDate = true;
    EXPECT_EQ(work->ProcessInventCode(m2, TInventPage::Rows), TEGAISInventWork::TCodeResult::NeedsBotlingDate);
    // Nothing is stored while the date is awaited. Only SaveBotlingRow writes the mark; it returns
    // 0, the index of the row of the same product that it joined, and the count becomes 2.
    EXPECT_EQ(count("select count(*) from InventMarks"), 2);
    EXPECT_EQ(work->SaveBotlingRow(QDate(2025, 4, 3)), 0);
    EXPECT_DOUBLE_EQ(invent().Rows[0]->RealQuantity, 2);
    EXPECT_EQ(count("select count(*) from InventMarks"), 3);

    // Pages that take no codes, and an accepted inventory.
    for (TInventPage page : {TInventPage::List, TInventPage::Info}) {
        EXPECT_EQ(work->ProcessInventCode(mark68("00000001234", u'C'), page), TEGAISInventWork::TCodeResult::Refused);
        EXPECT_EQ(panel.shown.last(), "error: Не найден товар по коду");
    }
    // Once accepted, the inventory ignores scans without a message, unlike the wrong pages above,
    // which refuse with one.
    invent().Accepted = true;
    const int shown = panel.shown.size();
    EXPECT_EQ(work->ProcessInventCode(mark68("00000001234", u'D'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Ignored);
    EXPECT_EQ(panel.shown.size(), shown);
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
}

TEST_P(InventWorkTest, TheKindFilterRefusesOrCountsAndABoxCountsItsMarks)
{
    product("0000000000000049360");
    invent().ApCode = "Пивные напитки = 500,510,520,263,261,262";
    // The code list used for scans is built from the ApCode text, so it is rebuilt here after each
    // change of the text. InvertFilter is read at scan time and needs no rebuild.
    work->BuildApCodesFilter();
    EXPECT_EQ(work->ProcessInventCode(mark68("00000001234", u'A'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Refused);
    EXPECT_EQ(panel.shown.last(), "error: Код вида АП (200) считанного товара не соответствует фильтру:\n"
                                  "Пивные напитки = 500,510,520,263,261,262");
    invent().InvertFilter = true;
    // The same mark is accepted now, so the refusal above cannot have recorded it as already
    // scanned.
    EXPECT_EQ(work->ProcessInventCode(mark68("00000001234", u'A'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);

    // InvertFilter is still set here. The box marks below are counted all the same, so an empty
    // filter lets goods through even when inverted.
    invent().ApCode.clear();
    work->BuildApCodesFilter();
    for (QChar t : {u'K', u'L', u'M'})
        edb().exec("insert into Marks(Status, FormBRegID, Mark, BoxID) values(0, 'FB-X', :M, 'BOX-1')", {{"M", mark68("00000001234", t)}});
    // A code that is no mark but matches a stored BoxID counts each mark of the box. Three marks
    // on top of the one scanned by hand make 4, and the two of the second box make 6.
    EXPECT_EQ(work->ProcessInventCode("BOX-1", TInventPage::Rows), TEGAISInventWork::TCodeResult::Box);
    EXPECT_EQ(panel.shown.last(), "error: По коду коробки:BOX-1. В документ добавлено 3 марок");
    EXPECT_DOUBLE_EQ(invent().Rows[0]->RealQuantity, 4);
    // Asked bottling dates: a box's old marks are all counted, none left waiting for a date.
    invent().QueryBotlingDate = true;
    for (QChar t : {u'N', u'O'})
        edb().exec("insert into Marks(Status, FormBRegID, Mark, BoxID) values(0, 'FB-X', :M, 'BOX-2')", {{"M", mark68("00000001234", t)}});
    EXPECT_EQ(work->ProcessInventCode("BOX-2", TInventPage::Rows), TEGAISInventWork::TCodeResult::Box);
    EXPECT_DOUBLE_EQ(invent().Rows[0]->RealQuantity, 6);
    EXPECT_FALSE(work->BotlingRow);
    invent().QueryBotlingDate = false;
    EXPECT_EQ(work->ProcessInventCode("NO-SUCH-BOX", TInventPage::Rows), TEGAISInventWork::TCodeResult::Refused);
    EXPECT_EQ(panel.shown.last(), "error: Считан некорректный штрихкод или марка");
}

TEST_P(InventWorkTest, AnUnknownProductIsAskedForAndStoredAsAPlaceholder)
{
    // The script lists the dialogs in the order they must come: the question first, and the
    // confirmation only after the query has gone out.
    SI ui({SI::answer("Не найден товар по акцизной марке. Запросить описание товара в ЕГАИС?", "OK"),
           SI::message("Запрос отправлен. Ждите ответа ЕГАИС")});
    // The scan is counted against the placeholder at once, without waiting for the description.
    // The query carries the code worked out of the mark, the same 49360 padded to 19 digits.
    EXPECT_EQ(work->ProcessInventCode(mark68("00000001234", u'A'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);
    ASSERT_EQ(stand.issued().size(), 1);
    EXPECT_EQ(stand.issued()[0].path, "/opt/in/QueryAP_v2");
    EXPECT_TRUE(QString::fromUtf8(stand.issued()[0].xml).contains("КОД"));
    EXPECT_TRUE(QString::fromUtf8(stand.issued()[0].xml).contains("0000000000000049360"));
    TEGAISProduct p;
    ASSERT_TRUE(egais->LoadProduct(QString("0000000000000049360"), p));
    EXPECT_EQ(p.FullName, "Новый товар. Ждет обновления справочника ЕГАИС");
    // A lost answer to the query is not a stored placeholder.
    stand.failNext("POST", kit::UTMStandIn::Fault::CutOff);
    ui.Expect(SI::answer("Запросить описание товара", "OK"));
    ui.Expect(SI::message("Ошибка отправки запроса.\r"));
    // 12Z4 in base 36 is 46656 + 2592 + 35*36 + 4 = 50512, a different product from the first, so
    // the question comes up again. With the query unanswered the scan is refused and the catalogue
    // still holds only the first placeholder.
    EXPECT_EQ(work->ProcessInventCode(mark68("000000012Z4", u'A'), TInventPage::Rows), TEGAISInventWork::TCodeResult::Refused);
    EXPECT_EQ(count("select count(*) from EGAISProducts"), 1);
}

TEST_P(InventWorkTest, BeerBarcodesCountTheirOneProductOrAskWhichOfTwo)
{
    product("BEER1", "500");
    product("BEER2", "500");
    // Links a barcode of the till's own catalogue to alcohol codes. The goods themselves are the
    // products stored above, so a beer scan is resolved in two steps: barcode to codes, then code
    // to product.
    auto beer = [this](const char *barcode, const QStringList &alc) {
        TProduct p;
        p.ShortName = p.FullName = "Пиво";
        p.SetProductType(ptBeer);
        p.Barcodes = QStringList{barcode};
        p.AlcCodes = alc;
        kassa->SaveProduct(p, false);
        kassa->SaveProductAlcCodes(p);
    };
    beer("4601234567893", {"BEER1"});
    beer("4601234567909", {"BEER1", "BEER2"});
    SI ui;
    EXPECT_EQ(work->ProcessInventCode("4601234567893", TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);
    ASSERT_EQ(invent().Rows.size(), 1u);
    EXPECT_EQ(invent().Rows[0]->Product.AlcCod, "BEER1");
    // The choice is needed only when several codes share a barcode. Each option shows the rest,
    // name and code; no rests are stored, hence the 0.
    ui.Expect(SI::choose("Выберите товар ЕГАИС", "Остаток: 0: Товар BEER2 / BEER2"));
    EXPECT_EQ(work->ProcessInventCode("4601234567909", TInventPage::Rows), TEGAISInventWork::TCodeResult::Counted);
    ASSERT_EQ(invent().Rows.size(), 2u);
    EXPECT_EQ(invent().Rows[1]->Product.AlcCod, "BEER2");
    ui.Expect(SI::dismiss(SI::Kind::Choice, "Выберите товар ЕГАИС"));
    // Closing the choice is reported as Cancelled, apart from Refused, so the caller can tell a
    // user's decision from a code that could not be used.
    EXPECT_EQ(work->ProcessInventCode("4601234567909", TInventPage::Rows), TEGAISInventWork::TCodeResult::Cancelled);
    EXPECT_EQ(work->ProcessInventCode("4600000000008", TInventPage::Rows), TEGAISInventWork::TCodeResult::Refused);
    EXPECT_EQ(panel.shown.last(), "error: Не найдены данные о товаре ЕГАИС по штрихкоду 4600000000008 в справочнике кассы");
}

TEST_P(InventWorkTest, SeededFaultTrialOfTheMovementActs)
{
    // Whatever the UTM loses or refuses, a movement is sent once at most: a
    // stored act per key, no key without one, and a lost answer never sent again.
    const int minus = product("ALCM");
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_unique<TEGAISInventMovementRow>();
        facade.DBDataModule().LoadProduct(product(QString("ALCF%1").arg(i)), m->Product);
        facade.DBDataModule().LoadProduct(minus, m->ProductToChargeOn);
        m->Quantity = 1;
        invent().MovementRows.push_back(std::move(m));
    }
    // The late answers take 1500 ms and the client gives up after 1000, so lateness turns into a
    // lost answer and not merely a slow one.
    facade.UTM().SetPostTimeoutMs(1000);
    stand.setLateMs(1500);
    stand.setRandomFaults(0.35, 20261227);
    TMovementSender sender(*work);
    // The pauses between acts are replaced by nothing; only the faults matter here, and forty
    // rounds of real waiting would take far too long.
    sender.Sleep = [](int) {};
    // A refused movement keeps key 0 and is tried again in a later round, so after forty rounds
    // none may still be at 0. One with a key or with -1 must be passed over each time.
    for (int round = 0; round < 40; ++round)
        sender.SendWriteOffs();
    stand.setRandomFaults(0, 1);
    int sent = 0, unknown = 0;
    for (const auto &m : invent().MovementRows) {
        EXPECT_NE(m->ActWriteOffCod, 0);
        if (m->ActWriteOffCod > 0) {
            ++sent;
            EXPECT_EQ(count("select DocType from Docs where Cod = " + QString::number(m->ActWriteOffCod)), 19);
        } else {
            ++unknown;
        }
    }
    // Counting the documents as well as the keys catches an act stored twice, or stored for a
    // movement that does not know about it.
    EXPECT_EQ(count("select count(*) from Docs where DocType = 19"), sent);
    EXPECT_EQ(sent + unknown, 8);
    // The posts the UTM answered are no more than the movements.
    int answered = 0;
    for (const auto &i : stand.issued())
        answered += i.path == "/opt/in/ActWriteOffShop_v2";
    EXPECT_LE(answered, 8);
}

TEST_P(InventWorkTest, ShopWriteOffTakesRoundedShortagesOnly)
{
    const int a = product("ALCA"), b = product("ALCB");
    // The shortage of 0.00004 rounds to zero at four places, so no act is due, and the document
    // stays empty together with the message.
    TEGAISRow *tiny = row(a, 2, 1.00004, 1);
    TEGAISRests doc;
    EXPECT_EQ(work->BuildShopWriteOff(doc), "В инвентаризации нет товаров подлежащих списанию!");
    EXPECT_TRUE(doc.Rows.empty());
    tiny->RealQuantity = 0.5;
    // Neither of these rows may get in: the first is a surplus of 2, and the second is a shortage
    // of 5 but in register 1, which belongs to the warehouse act.
    row(b, 2, 1, 3);
    row(b, 1, 5, 0, "FB-1");
    TEGAISRests doc2;
    ASSERT_EQ(work->BuildShopWriteOff(doc2), "");
    EXPECT_EQ(doc2.DocType, 19);
    EXPECT_EQ(doc2.Registr, 2);
    EXPECT_EQ(doc2.OperationType, "Недостача");
    EXPECT_EQ(doc2.Comment, "Списание по инвентаризации " + invent().DocNum + " от 20-12-2026");
    ASSERT_EQ(doc2.Rows.size(), 1u);
    // Rounding only decides whether a row takes part. The quantity written is the plain
    // difference, 1.00004 - 0.5 = 0.50004.
    EXPECT_NEAR(doc2.Rows[0]->Quantity, 0.50004, 1e-9);
    EXPECT_EQ(doc2.Rows[0]->Product.AlcCod, "ALCA");
    // The act keys: none stored, nothing recorded.
    EXPECT_FALSE(work->RecordAct(TEGAISInventWork::TActKind::ShopWriteOff, 0));
    EXPECT_FALSE(invent().ActWriteOffSended);
    // A key of 0 means no act was stored and must not mark the inventory as sent. A real key sets
    // the flag and is saved at once, as the reload shows.
    EXPECT_TRUE(work->RecordAct(TEGAISInventWork::TActKind::ShopWriteOff, 42));
    TEGAISInvent stored;
    egais->LoadInvent(invent().Cod, stored, false);
    EXPECT_TRUE(stored.ActWriteOffSended);
    EXPECT_EQ(stored.ActWriteOffCod, 42);
}

TEST_P(InventWorkTest, APerMarkWriteOffListsTheUncountedMarksDroppingSoldOnesFirst)
{
    storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"ALCP", 5}}));
    // Marks the party as counted by single marks, so its write-off has to name marks and not just
    // a quantity.
    egais->SavePartyStatus("FB-0", true);
    const int p = count("select Cod from EGAISProducts where AlcCod = 'ALCP'");
    QStringList marks;
    for (QChar t : {u'A', u'B', u'C', u'D', u'E'}) {
        marks << mark68("00000009999", t);
        activeMark(marks.last(), "FB-0");
    }
    TMarkArhivDataModule arhiv;
    arhiv.ConnectDB(true);
    // C and D were sold through the register: the archive refuses them, and
    // they are the first to leave the act.
    arhiv.AddMarkToArhiv(marks[2], false, "1-1");
    arhiv.AddMarkToArhiv(marks[3], false, "1-2");
    const struct {
        double shortage;
        QStringList listed;
    } cases[] = {{4, {marks[2], marks[3], marks[4]}}, {2, {marks[3], marks[4]}}};
    for (const auto &c : cases) {
        // The list and both tables are emptied between the cases, since marks left from the first
        // would count as scanned in the second.
        invent().Rows.clear();
        edb().exec("delete from InventRows");
        edb().exec("delete from InventMarks");
        TEGAISRow *r = row(p, 1, 2 + c.shortage, 2, "FB-0");
        for (int i : {0, 1})
            egais->InventAddMark(invent().Cod, r->Cod, marks[i], QDateTime());
        TEGAISRests doc;
        SI ui;
        ASSERT_EQ(work->BuildWarehouseWriteOff(0, doc), "");
        EXPECT_EQ(doc.Comment, "Списание по инвентаризации " + invent().DocNum + " от 20-12-2026 /помарочные/партионные/не маркированные/");
        ASSERT_EQ(doc.Rows.size(), 1u);
        QStringList listed;
        for (const TEGAISMark *m : doc.Rows[0]->Marks())
            listed << m->Mark;
        EXPECT_EQ(listed, c.listed) << c.shortage;
        // The quantity follows the number of marks listed, so the act never claims more units than
        // it names.
        EXPECT_DOUBLE_EQ(doc.Rows[0]->Quantity, c.listed.size());
        EXPECT_EQ(doc.Rows[0]->BRegID, "FB-0");
    }
    // Only goods without marks chosen: the per-mark row is left out.
    TEGAISRests none;
    SI ui;
    // The first argument selects the group of goods. 0 took the party above, while 3 passes over
    // it and leaves nothing to write off.
    EXPECT_EQ(work->BuildWarehouseWriteOff(3, none), "В инвентаризации нет товаров подлежащих списанию!");
}

TEST_P(InventWorkTest, ChargeOnRowsJoinByFormBAndRowsWithoutOneByProduct)
{
    storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"ALCP", 1}}));
    const int p = count("select Cod from EGAISProducts where AlcCod = 'ALCP'");
    const int a = product("ALCA"), b = product("ALCB");
    // Two rows share form B FB-0, with surpluses of 1 and 3 that end up in a single act row of 4.
    // The last row has no difference and must stay out.
    row(p, 1, 1, 2, "FB-0");
    row(p, 1, 0, 3, "FB-0");
    row(a, 2, 0, 1);
    row(b, 2, 0, 2);
    row(b, 1, 5, 5, "FB-9");
    TEGAISRests doc;
    ASSERT_EQ(work->BuildChargeOn(0, doc), "");
    EXPECT_EQ(doc.DocType, 13);
    EXPECT_EQ(doc.OperationType, "Излишки");
    ASSERT_EQ(doc.Rows.size(), 3u);
    EXPECT_DOUBLE_EQ(doc.Rows[0]->Quantity, 4);
    EXPECT_EQ(doc.Rows[0]->BRegID, "FB-0");
    // The inventory row carries only its form B; the matching form A is taken from the stored
    // rests, which is why they are set up first.
    EXPECT_EQ(doc.Rows[0]->ARegID, "FA-0");
    EXPECT_EQ(doc.Rows[1]->Product.AlcCod, "ALCA");
    EXPECT_EQ(doc.Rows[2]->Product.AlcCod, "ALCB");
    EXPECT_DOUBLE_EQ(doc.Rows[2]->Quantity, 2);
    // 1 restricts the act to register 1, leaving only the joined FB-0 row; with 0 both registers
    // took part.
    TEGAISRests warehouseOnly;
    ASSERT_EQ(work->BuildChargeOn(1, warehouseOnly), "");
    EXPECT_EQ(warehouseOnly.Rows.size(), 1u);
    TEGAISRests counted;
    // Builds a document from what was counted in register 2 instead of from a kind of difference,
    // so it gets no act type and DocType stays -1.
    EXPECT_EQ(work->BuildDocument(2, counted), "");
    EXPECT_EQ(counted.DocType, -1);
    EXPECT_EQ(counted.Rows.size(), 2u);
    invent().Rows.clear();
    TEGAISRests empty;
    EXPECT_EQ(work->BuildDocument(2, empty), "В инвентаризации нет посчитанных товаров с указанным регистром!");
}

// ComputeMovements works on plain copies and needs neither database nor fixture, hence TEST and
// not TEST_P. Each copy holds an index, kind, capacity, difference and rest.
TEST(InventMovements, ThePassesCoverNegativeShopRests)
{
    const struct {
        const char *name;
        std::vector<TMovementCopy> copies;
        std::vector<std::pair<int, double>> moves;   // from, quantity (all to row 0)
    } cases[] = {
        {"one of three", {{0, "200", "0.5", 3, -2}, {1, "200", "0.5", -4, 5}}, {{1, 3}}},
        {"pass 3 then 4", {{0, "200", "0.5", 3, -2}, {1, "200", "0.5", -2, 3}}, {{1, 2}, {1, 1}}},
        {"other kind", {{0, "200", "0.5", 3, -2}, {1, "400", "0.5", -4, 5}}, {}},
        {"rest not negative", {{0, "200", "0.5", 3, 1}, {1, "200", "0.5", -4, 5}}, {}},
        {"other capacity still moves", {{0, "200", "0.5", 2, -1}, {1, "200", "0.7", -3, 5}}, {{1, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto moves = ComputeMovements(c.copies);
        ASSERT_EQ(moves.size(), c.moves.size());
        for (size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].From, c.moves[i].first);
            EXPECT_EQ(moves[i].To, 0);
            EXPECT_DOUBLE_EQ(moves[i].Quantity, c.moves[i].second);
        }
    }
}

TEST_P(InventWorkTest, MovementActsGoInPairsWithTheWriteOffsRegistrationNumber)
{
    const int a = product("ALCA"), b = product("ALCB");
    // Rest -2 and counted 1 give a surplus of 3; rest 5 and counted 1 give a shortage of 4. The
    // movement therefore takes 3 from ALCB and charges it on to ALCA.
    row(a, 2, -2, 1);
    row(b, 2, 5, 1);
    work->FillMovements();
    ASSERT_EQ(invent().MovementRows.size(), 1u);
    TEGAISInventMovementRow &m = *invent().MovementRows[0];
    EXPECT_EQ(m.Product.AlcCod, "ALCB");
    EXPECT_EQ(m.ProductToChargeOn.AlcCod, "ALCA");
    EXPECT_DOUBLE_EQ(m.Quantity, 3);
    const int acts = Options->LastActNumber();
    ASSERT_TRUE(work->SendMovementWriteOff(m));
    EXPECT_GE(m.ActWriteOffCod, 1);
    EXPECT_EQ(Options->LastActNumber(), acts + 1);
    ASSERT_EQ(posted(), QList<QByteArray>{"/opt/in/ActWriteOffShop_v2"});
    EXPECT_TRUE(QString::fromUtf8(stand.issued()[0].xml).contains("Пересортица"));
    // No registration number yet: nothing sent, reported as waiting.
    bool waits = false;
    // Waiting also returns true, as it is no failure, so a caller has to look at the flag before
    // taking the act as sent. ActChargeOnCod stays 0 and a later call can finish the pair.
    EXPECT_TRUE(work->SendMovementChargeOn(m, &waits));
    EXPECT_TRUE(waits);
    EXPECT_EQ(m.ActChargeOnCod, 0);
    EXPECT_EQ(posted().size(), 1);
    // Stands for the registration answer arriving. The charge-on must quote this number, which is
    // why it cannot go out together with the write-off.
    edb().exec("update Docs set RegID = 'WO-REG-1' where Cod = :C", {{"C", m.ActWriteOffCod}});
    ASSERT_TRUE(work->SendMovementChargeOn(m, &waits));
    EXPECT_FALSE(waits);
    EXPECT_GE(m.ActChargeOnCod, 1);
    ASSERT_EQ(posted().size(), 2);
    EXPECT_EQ(posted()[1], "/opt/in/ActChargeOnShop_v2");
    const QString xml = QString::fromUtf8(stand.issued()[1].xml);
    EXPECT_TRUE(xml.contains("Пересортица"));
    EXPECT_TRUE(xml.contains("WO-REG-1"));
    EXPECT_EQ(Options->LastActNumber(), acts + 2);
    // A refused send keeps its key empty and the number unused.
    TEGAISInventMovementRow again;
    again.Product.Assign(m.Product);
    again.Quantity = 1;
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse200);
    // A clear refusal differs from a lost answer: the key returns to 0, so the movement may be
    // sent again, and the act number is left for the next act.
    EXPECT_FALSE(work->SendMovementWriteOff(again));
    EXPECT_EQ(again.ActWriteOffCod, 0);
    EXPECT_EQ(Options->LastActNumber(), acts + 2);
}

TEST_P(InventWorkTest, BulkSendsPauseCountDownAndKeepALostAnswerAsPossiblySent)
{
    const int minus = product("ALCM");
    for (const char *alc : {"ALC1", "ALC2", "ALC3"}) {
        auto m = std::make_unique<TEGAISInventMovementRow>();
        facade.DBDataModule().LoadProduct(product(alc), m->Product);
        facade.DBDataModule().LoadProduct(minus, m->ProductToChargeOn);
        m->Quantity = 1;
        invent().MovementRows.push_back(std::move(m));
    }
    TMovementSender sender(*work);
    std::vector<int> sleeps;
    QStringList shown;
    // Replaces the real pause with a record of its length, so the case can check minutes of
    // waiting without spending them.
    sender.Sleep = [&](int ms) { sleeps.push_back(ms); };
    sender.Progress = [&](const QString &t) {
        // Keeps a text only when it changes, so repeated reports of the same state do not hide the
        // countdown.
        if (shown.isEmpty() || shown.last() != t)
            shown << t;
    };
    auto r = sender.SendWriteOffs();
    EXPECT_EQ(r.Sent, 3);
    // The three write-offs are spread by one-second sleeps, nine in total, rather than one long
    // sleep.
    EXPECT_EQ(sleeps, (std::vector<int>(9, 1000)));
    EXPECT_EQ(posted(), QList<QByteArray>(3, "/opt/in/ActWriteOffShop_v2"));

    // The movement at index 1 is left without a registration number, which puts a waiting one
    // between two that can go.
    for (auto &m : invent().MovementRows)
        if (&m != &invent().MovementRows[1])
            edb().exec("update Docs set RegID = 'REG' where Cod = :C", {{"C", m->ActWriteOffCod}});
    sleeps.clear();
    shown.clear();
    r = sender.SendChargeOns();
    // The second waits for its registration number, found before any pause;
    // the pause comes before every sent movement but the first of the list.
    EXPECT_EQ(r.Sent, 2);
    EXPECT_EQ(r.Waiting, 1);
    EXPECT_TRUE(r.Error.isEmpty());
    // Only the third movement is preceded by a pause: 120 sleeps of a second, counted down from
    // 120 to 1. The first needs none, and the second is found waiting before its pause begins.
    EXPECT_EQ(sleeps.size(), 120u);
    EXPECT_EQ(shown.first(), "Отправка документа");
    EXPECT_TRUE(shown.contains("Ждем 2 минуты перед отправкой следующего документа: 120 с"));
    EXPECT_TRUE(shown.contains("Ждем 2 минуты перед отправкой следующего документа: 1 с"));
    EXPECT_EQ(posted().mid(3), (QList<QByteArray>{"/opt/in/ActChargeOnShop_v2", "/opt/in/ActChargeOnShop_v2"}));
    EXPECT_EQ(invent().MovementRows[1]->ActChargeOnCod, 0);

    // A lost answer: the movement keeps -1 and is not sent again unasked.
    auto extra = std::make_unique<TEGAISInventMovementRow>();
    extra->Product.Assign(invent().MovementRows[0]->Product);
    extra->Quantity = 2;
    invent().MovementRows.push_back(std::move(extra));
    // The first three movements already have keys and are passed over, so the cut-off hits the one
    // just added.
    stand.failNext("POST", kit::UTMStandIn::Fault::CutOff);
    r = sender.SendWriteOffs();
    EXPECT_EQ(r.Sent, 0);
    EXPECT_TRUE(r.Error.startsWith("Ответ УТМ не получен")) << r.Error.toStdString();
    EXPECT_EQ(invent().MovementRows[3]->ActWriteOffCod, -1);
    const int posts = posted().size();
    // -1 means the act may have reached the UTM. Sending it again could register it twice, so a
    // further round must post nothing.
    r = sender.SendWriteOffs();
    EXPECT_EQ(posted().size(), posts);

    // Stopped between acts.
    invent().MovementRows[3]->ActWriteOffCod = 0;
    sender.StopRequested = [] { return true; };
    r = sender.SendWriteOffs();
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(posted().size(), posts);
}

TEST_P(InventWorkTest, TheCSVHoldsRowsThenEveryStoredMark)
{
    const int a = product("ALCA"), b = product("ALCB");
    TEGAISRow *ra = row(a, 2, 0, 3), *rb = row(b, 2, 0, 0.5);
    // The marks are written to the database only and not to the rows in memory, so the export has
    // to read them from storage.
    egais->InventAddMark(invent().Cod, ra->Cod, "M1", QDateTime());
    egais->InventAddMark(invent().Cod, ra->Cod, "M2", QDateTime());
    egais->InventAddMark(invent().Cod, rb->Cod, "M3", QDateTime());
    const QString file = folder() + "/invent.csv";
    work->ExportCSV(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"));
    // Quantities have four decimals whatever their value. The marks follow after an empty line
    // with a numbering of their own that runs on across rows.
    EXPECT_EQ(lines.mid(0, 8), (QStringList{"N;ProductCod;Quantity", "1;ALCA;3.0000", "2;ALCB;0.5000", "", "N;Mark", "1;M1", "2;M2", "3;M3"}));
    EXPECT_EQ(work->ProposedCSVName(), Id + "_INVENT_2026-12-20_" + invent().DocNum + ".csv");
}

TEST_P(InventWorkTest, TheOfficeFileGoesToEachChannelAndAFailedUploadIsReported)
{
    kit::FtpServer server;
    KIT_REQUIRE_FTP(server);
    const QString remote = server.makeTestFolder();
    Options->SetFSRARID("030000999999");
    const QString exchange = folder() + "/exchange1";
    // Rewrites channel 1 with the given password and leaves the rest equal, so the two sends
    // differ in nothing but the login. The folder of ZFile serves as the channel folder.
    auto channel = [&](const QString &password) {
        TExchangeParams p;
        Options->LoadExchangeParams(1, p);
        p.ZFile = exchange + "/z.txt";
        p.SendFTP = true;
        p.FTPHost = server.host();
        p.FTPPort = server.port();
        p.FTPPath = remote;
        p.FTPUser = server.user();
        p.FTPPass = password;
        Options->SaveExchangeParams(1, p);
    };
    Options->SetUseExchange(true);
    const int a = product("ALCA");
    TEGAISRow *r = row(a, 2, 0, 1);
    egais->InventAddMark(invent().Cod, r->Cod, "M1", QDateTime());
    const QString name = "030000999999_INVENT_2026-12-20_" + QString::number(invent().Cod) + ".csv";
    // Unlike the name proposed for a manual export, this one ends in the key of the inventory and
    // not its document number.
    EXPECT_EQ(work->OfficeFileName(), name);

    SI ui;
    channel("не тот пароль");
    QString error;
    EXPECT_FALSE(work->SendInventToOffice(error));
    EXPECT_FALSE(error.isEmpty());
    // The error text is shown to people, so it must not repeat the password.
    EXPECT_FALSE(error.contains("не тот пароль"));
    // The copy stays in the channel folder for the next try.
    EXPECT_TRUE(QFile::exists(exchange + "/" + name));
    EXPECT_FALSE(QFile::exists(server.localPath(remote + "/" + name)));

    channel(server.password());
    ASSERT_TRUE(work->SendInventToOffice(error)) << error.toStdString();
    // A successful upload removes the channel's copy, so the same file is not left waiting for
    // another try; the copy in TEMP stays.
    EXPECT_FALSE(QFile::exists(exchange + "/" + name));
    QFile up(server.localPath(remote + "/" + name));
    ASSERT_TRUE(up.open(QIODevice::ReadOnly));
    // The stored marks go too, though none were scanned since opening.
    EXPECT_TRUE(QString::fromUtf8(up.readAll()).contains("1;M1"));
    EXPECT_TRUE(QFile::exists(QDir(Options->WorkPath()).filePath("TEMP/" + name)));
}

int failCopyIntoExchange(AtomicFile::Step step, const QString &fileName)
{
    // Fails only the last step, the rename onto the target, when the new content is already
    // written beside it. Returning 0 lets other steps and files outside the channel folder go
    // through.
    return step == AtomicFile::Step::Rename && fileName.contains(QLatin1String("/exchange1/")) ? EACCES : 0;
}

// The office copy replaces the one a failed send left in the channel folder
// whole or not at all: a copy that fails keeps the old one and says why.
TEST_P(InventWorkTest, TheOfficeCopyReplacesTheOldOneWholeOrNotAtAll)
{
    Options->SetFSRARID("030000999999");
    const QString exchange = folder() + "/exchange1";
    TExchangeParams p;
    Options->LoadExchangeParams(1, p);
    p.ZFile = exchange + "/z.txt";
    // Without an upload only the copying can fail, and a good copy stays in the folder where it
    // can be checked.
    p.SendFTP = false;
    Options->SaveExchangeParams(1, p);
    Options->SetUseExchange(true);
    const int a = product("ALCA");
    TEGAISRow *r = row(a, 2, 0, 1);
    egais->InventAddMark(invent().Cod, r->Cod, "M1", QDateTime());
    const QString copy = exchange + "/" + work->OfficeFileName();
    QDir().mkpath(exchange);
    kit::writeFile(copy, "old copy");

    SI ui;
    QString error;
    AtomicFile::setFaultHook(&failCopyIntoExchange);
    const bool sent = work->SendInventToOffice(error);
    // The hook applies to the whole process, so it is removed right after the call, before
    // anything else is written.
    AtomicFile::setFaultHook(nullptr);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(error.startsWith("не удалось скопировать файл в " + exchange)) << error.toStdString();
    EXPECT_EQ(kit::readFile(copy), "old copy");
    // Hidden files are listed too, so a temporary file left behind by the failed rename would show
    // up.
    EXPECT_EQ(QDir(exchange).entryList(QDir::Files | QDir::Hidden), QStringList{work->OfficeFileName()});

    // The same call without the hook replaces the old copy, which shows that the failure left
    // nothing in the way of a new try.
    ASSERT_TRUE(work->SendInventToOffice(error)) << error.toStdString();
    EXPECT_TRUE(QString::fromUtf8(kit::readFile(copy)).contains("1;M1"));
}

// TEST_P cases run only for a suite that is instantiated. The plain InventMovements test does not
// depend on this line.
MIRVALT_DB_TEST_SUITE(InventWorkTest);

} // namespace
