/*
 * Drives the catalogue window through its upkeep work against a test database: clearing, VAT,
 * EGAIS import, deletion, rights, label scales, saving, scanned marks and FTP exchange. The
 * fixture publishes a data module and a fake EGAIS reference through globals and withdraws them
 * after the form is closed. A handler may open dialogs before the test gets control back, so
 * answers are armed first with choose, okQuestion or answerMessage, then the handler is called,
 * then untilMessages waits for the notices gathered in messages. Outcomes are mostly read from the
 * tables by stored and count rather than from the form.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/productplulist.h"
#include "catalog/ui/kassaspravcheckform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/productlistsform.h"
#include "catalog/ui/producteditframe.h"
#include "catalogui.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/waitframe.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "fiscal/scales.h"
#include "core/settings/deviceparams.h"
#include "kit/files.h"
#include "kit/ftpserver.h"
#include "kit/scriptedinteraction.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace catalogui;

namespace {

// Label scales that record what they were given; LoadPLUList fails on request.
struct RecordingScales : TScales {
    struct Record {
        int connects = 0, disconnects = 0;
        std::vector<std::pair<int, int>> uploaded;   // (PLU, weight code)
    };
    // The record is held by reference and must outlive the scales: each upload gets a new object,
    // and the counts add up over all of them. The failure flag is copied, so changing the caller's
    // flag later affects the next scales made, not this one.
    RecordingScales(Record &r, bool fail) : TScales(TScalesParams()), rec(r), failing(fail) { itsLabelScales = true; }
    void Connect() override { ++rec.connects; }
    void Disconnect() override { ++rec.disconnects; }
    QString GetLastError() override { return failing ? QStringLiteral("Нет связи с весами") : QString(); }
    // Takes the weight code as it is at the moment of the upload, so the recorded pairs show what
    // the form had assigned by then. A failure returns before anything is recorded.
    bool LoadPLUList(TProductPLUList &list) override
    {
        if (failing)
            return false;
        for (const auto &e : list.PLUList)
            rec.uploaded.emplace_back(e->PLU, e->Product.WeightCod);
        return true;
    }
    Record &rec;
    bool failing;
};

// The EGAIS reference of the test: products by code, some on rests.
struct FakeEGAIS : TCatalogEGAISReference {
    struct Item {
        int cod;
        QString alcCod, name;
        bool onRests;
    };
    std::vector<Item> items;
    // Capacity, strength and kind code are the same for every item. The capacity matters to the
    // expected names: a card made from "Водка Тест" is expected as "Водка Тест 0.5".
    void fill(const Item &i, TEGAISProduct &p) const
    {
        p.Cod = i.cod;
        p.AlcCod = i.alcCod;
        p.FullName = i.name;
        p.ShortName = i.name;
        p.ProductVCode = QStringLiteral("200");
        p.Capacity = QStringLiteral("0.5");
        p.AlcVolume = QStringLiteral("40");
    }
    void ProductsOnRests(std::vector<std::unique_ptr<TEGAISProduct>> &products) override
    {
        for (const Item &i : items)
            if (i.onRests) {
                products.push_back(std::make_unique<TEGAISProduct>());
                fill(i, *products.back());
            }
    }
    // Looks through all items, on rests or not, so an item with onRests false can still be found
    // by its alcohol code. For an unknown code p is left untouched.
    bool LoadProduct(const QString &code, TEGAISProduct &p) override
    {
        for (const Item &i : items)
            if (i.alcCod == code) {
                fill(i, p);
                return true;
            }
        return false;
    }
};

class KassaSpravServiceTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        // A skip or a fatal assertion inside the base SetUp returns from that function alone, so
        // its outcome is checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseUsers(false);
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
        SetCatalogEGAISReference(&egais);
    }
    void TearDown() override
    {
        // gtest calls TearDown after a skipped or failed SetUp too, so form and kassa may both be
        // null here. The form goes first, while the data module and the EGAIS reference are still
        // in place; the global pointer is cleared before kassa, which owns the module, is reset.
        if (form)
            form->close();
        settle();
        SetCatalogEGAISReference(nullptr);
        DBKassaDataModule = nullptr;
        kassa.reset();
        ScreenDBTest::TearDown();
    }
    void open()
    {
        // The QPointer does not own the form and turns null once the form is destroyed. Settings
        // and rights that the form should start with have to be set before this call.
        form = new TKassaSpravForm;
        form->resize(1024, 768);
        form->show();
        settle();
    }
    int add(const QString &name, const QString &exchangeCod = {}, bool group = false, int weightCod = 0)
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.ExchangeCod = exchangeCod;
        p.itsGroup = group;
        p.WeightCod = weightCod;
        p.fNotAlc = true;
        return kassa->SaveProduct(p, false);
    }
    QStringList stored(const QString &where = "Deleted is null or Deleted = CAST(0 as BOOL)")
    {
        // A live card has Deleted either null or false, and the default condition accepts both.
        // Ordering by Cod makes the result comparable with a list in the order the cards were
        // added.
        QStringList r;
        db::Query q(kassa->KassaDatabase, "select ShortName from Products where " + where + " order by Cod");
        while (q.next())
            r << q[0].toString();
        return r;
    }
    int count(const QString &sql) { return db::Query(kassa->KassaDatabase, sql).scalar().toInt(); }
    // Answers the next notice with OK; its text goes to messages.
    void answerMessage()
    {
        whenShown<TMessageDialogForm>(form, [this](TMessageDialogForm *d) {
            messages << d->Title->text();
            d->bOk->click();
        });
    }
    void choose(const QString &prompt, int row)
    {
        // row counts from 0 in the dialog's list. The prompt may be part of a longer text, while
        // okQuestion compares the whole text.
        whenShown<TMyChoiceFromListQuery>(form, [prompt, row](TMyChoiceFromListQuery *d) {
            EXPECT_TRUE(d->MessageLabel->text().contains(prompt)) << d->MessageLabel->text().toStdString();
            d->ChoiceListView->SetItemIndex(row);
            d->bOk->click();
        });
    }
    void okQuestion(const QString &text, bool ok = true)
    {
        whenShown<TMessageDialogForm>(form, [text, ok](TMessageDialogForm *d) {
            EXPECT_EQ(d->Title->text(), text);
            (ok ? d->bOk : d->bCancel)->click();
        });
    }
    // Lets the dialogs run until the n-th notice has been answered.
    void untilMessages(int n)
    {
        // n is the total since messages was last emptied, not the number of new notices. The wait
        // ends on at least n; the exact count is checked after settling, so one notice too many
        // fails just as one missing does.
        QTest::qWaitFor([&] { return messages.size() >= n; }, WaitTimeoutMs);
        settle();
        ASSERT_EQ(messages.size(), n) << messages.join(" | ").toStdString();
    }

    QStringList messages;
    std::unique_ptr<TDBKassaDataModule> kassa;
    QPointer<TKassaSpravForm> form;
    FakeEGAIS egais;
};


TEST_P(KassaSpravServiceTest, ClearingRemovesExactlyTheChosenPart)
{
    struct Case {
        int row;   // the dialog's item, as its tag
        QStringList left;
    };
    // Three cards are set up: "Импорт" with an exchange code, "Свой" with a name and no exchange
    // code, and one with neither. Row 4 takes the nameless card, row 5 the one with an exchange
    // code, row 6 the two without, row 0 all three. left holds the survivors in the order they
    // were added.
    const Case cases[] = {
        {4, {"Импорт", "Свой"}},            // "Удалить товары без наименования"
        {5, {"Свой", "Безымянный"}},        // "Удалить импортированные товары"
        {6, {"Импорт"}},                    // "Удалить созданные на кассе товары"
        {0, {}},                            // "Удалить все товары"
    };
    for (const Case &c : cases) {
        if (form)
            form->close();
        settle();
        // An empty condition matches the whole table, including cards marked as deleted; the count
        // below has no filter and would see any that remained.
        kassa->ClearProductList(db::SqlCondition());
        ASSERT_EQ(count("select count(*) from Products"), 0);
        TProduct imported;
        imported.ShortName = "Импорт";
        imported.ExchangeCod = "E-1";
        imported.AddBarcode("4600000000011");
        kassa->SaveProduct(imported, false);
        add("Свой");
        // Saved under a name first and blanked by SQL afterwards. With ExchangeCod null instead of
        // empty, a condition that compared the column with an empty text alone would miss this
        // card, and row 6 must still remove it.
        const int nameless = add("Безымянный");
        // A local card without a name; its exchange code is not set at all.
        kassa->KassaDatabase.exec("update Products set ShortName = '', ExchangeCod = null where Cod = :C",
                                  {{"C", nameless}});
        open();
        messages.clear();
        choose("Выберите тип товаров для удаления", c.row);
        answerMessage();
        form->ClearSpravListBoxItemClick();
        untilMessages(1);
        EXPECT_EQ(messages, QStringList{"Удаление выполнено"});
        QStringList left = stored();
        left.replaceInStrings(QRegularExpression("^$"), "Безымянный");
        EXPECT_EQ(left, c.left) << "item " << c.row;
        // The barcodes of removed goods go with them.
        EXPECT_EQ(count("select count(*) from Barcodes"), c.left.contains("Импорт") ? 1 : 0) << "item " << c.row;
    }
}

TEST_P(KassaSpravServiceTest, VatForAllReachesGroupsAndDeletedGoods)
{
    const int group = add("Группа", {}, true);
    add("Хлеб");
    const int gone = add("Старый");
    kassa->KassaDatabase.exec("update Products set Deleted = CAST(1 as BOOL) where Cod = :C", {{"C", gone}});
    open();
    ASSERT_GT(group, 0);
    choose("Выберите ставку НДС", 3);   // "НДС 20%"
    answerMessage();
    form->SetNDSListBoxItemClick();
    untilMessages(1);
    EXPECT_EQ(messages, QStringList{"Операция выполнена успешно"});
    // The stored value is 2 although row 3 of the list was chosen: the position in the dialog and
    // the number in Nalog are not the same. There is no condition on Deleted, so the group, the
    // plain card and the deleted one add up to 3.
    EXPECT_EQ(count("select count(*) from Products where Nalog = 2"), 3);
}

TEST_P(KassaSpravServiceTest, GoodsFromEGAISRestsOnlyOnce)
{
    egais.items = {{1, "0000000000000000001", "Водка Тест", true},
                   {2, "0000000000000000002", "Коньяк Тест", true},
                   {3, "0000000000000000003", "Вино без остатка", false}};
    open();
    for (int run = 1; run <= 2; ++run) {
        // Question and notice are both TMessageDialogForm, so their answers are armed in the order
        // the two boxes come up.
        okQuestion("Будут созданы товары кассы по остаткам в ЕГАИС. Продолжить?");
        answerMessage();
        form->LoadFromEGAISListBoxItemClick();
        untilMessages(run);
    }
    // Three items are in the reference but two are on rests, hence 2 in the first run. In the
    // second run both already have cards, so it ends with the other notice and adds nothing.
    EXPECT_EQ(messages, (QStringList{"Создано 2 карточек товаров. Не забудьте присвоить штрихкоды новым товарам",
                                     "Нет новых товаров на остатках ЕГАИС"}));
    EXPECT_EQ(stored(), (QStringList{"Водка Тест 0.5", "Коньяк Тест 0.5"}));
    EXPECT_EQ(count("select count(*) from ProductsAlcCodes"), 2);
    EXPECT_EQ(WaitDialog(), nullptr);
}

TEST_P(KassaSpravServiceTest, UpdateFromEGAISKeepsTheCardsOwnData)
{
    // Not on rests, so the update has to find this item by the alcohol code stored with the card.
    egais.items = {{1, "0000000000000000001", "Водка ЕГАИС", false}};
    TProduct card;
    card.ShortName = "водка";
    card.AddBarcode("4600000000028");
    card.AddAlcCode("0000000000000000001");
    card.SetProductType(ptAlcohol);
    const int cod = kassa->SaveProduct(card, false);
    kassa->SaveProductAlcCodes(card);
    TProduct unknown;   // its code is not in the reference: left alone
    unknown.ShortName = "неизвестный";
    unknown.AddAlcCode("0000000000000000009");
    unknown.SetProductType(ptAlcohol);
    kassa->SaveProduct(unknown, false);
    kassa->SaveProductAlcCodes(unknown);
    open();
    form->UpdateFromEGAISListBoxItemClick();
    settle();
    TProduct after;
    ASSERT_TRUE(kassa->LoadProduct(cod, after));
    EXPECT_EQ(after.ShortName, "Водка ЕГАИС 0.5");
    EXPECT_EQ(after.AlcVolume, "40");
    EXPECT_EQ(count(QString("select count(*) from Barcodes where ProductCod = %1 and Cod = '4600000000028'").arg(cod)), 1);
    EXPECT_EQ(stored(), (QStringList{"Водка ЕГАИС 0.5", "неизвестный"}));
    EXPECT_EQ(WaitDialog(), nullptr);
}

TEST_P(KassaSpravServiceTest, DeletingACardAsksFirst)
{
    const int bread = add("Хлеб");
    open();
    // Refusal comes first so that the same card is still there for the second round. After Cancel
    // the card page stays open and the card stays stored; after OK the card is gone and the list
    // page is back.
    for (const bool ok : {false, true}) {
        form->OpenCard(bread);
        EXPECT_EQ(form->HeaderLabel->text(), "Информация о товаре");
        EXPECT_TRUE(form->DeleteButton->isVisible());
        okQuestion("Удалить этот товар из справочника?", ok);
        form->DeleteButton->click();
        QTest::qWaitFor([&] { return TBaseDialogForm::DialogsOver(form).isEmpty(); }, WaitTimeoutMs);
        settle();
        EXPECT_EQ(stored().size(), ok ? 0 : 1);
        EXPECT_EQ(form->OnListPage(), ok);
    }
    EXPECT_FALSE(form->DeleteButton->isVisible());
}

TEST_P(KassaSpravServiceTest, MaintenancePageFollowsRightsAndDates)
{
    // The one-digit day, month, minute and second pin the leading zeros and the day-month-year
    // order: 5 March 2026, 14:07:09 is shown as 05-03-26 14:07:09.
    Options->WriteDateTime("KASSA", "LastExchangeDate", QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    open();
    form->ServiceButton->click();
    EXPECT_TRUE(form->OnServicePage());
    EXPECT_EQ(form->HeaderLabel->text(), "Обслуживание справочника");
    EXPECT_EQ(form->LastExchangeDateListBoxItem->text(), "Последний обмен с УС - 05-03-26 14:07:09");
    EXPECT_EQ(form->LastSyncDateListBoxItem->text(), "Не было обменов с МИРВАЛТ:Облако");
    EXPECT_TRUE(form->ClearSpravListBoxItem->isVisible());
    form->BackButton->click();
    EXPECT_TRUE(form->OnListPage());
    form->close();
    settle();

    // A user without the right: the items are hidden and their handlers do nothing.
    add("Хлеб");
    // Switched on before the new form is opened, so the form starts under the restricted user.
    // SetUp turns users off again for the next test.
    Options->SetUseUsers(true);
    DBUsersDataModule->User.SetAllRights(false);
    DBUsersDataModule->User.admin = false;
    open();
    form->ServiceButton->click();
    EXPECT_FALSE(form->ClearSpravListBoxItem->isVisible());
    EXPECT_FALSE(form->SetNDSListBoxItem->isVisible());
    EXPECT_FALSE(form->AddProductButton->isVisible());
    // Called directly, because a user cannot click a hidden item. No answers are armed: a handler
    // that went ahead would leave its dialog over the form, where the check below would find it.
    form->SetNDSListBoxItemClick();
    form->ClearSpravListBoxItemClick();
    form->LoadFromEGAISListBoxItemClick();
    settle();
    EXPECT_TRUE(TBaseDialogForm::DialogsOver(form).isEmpty());
    EXPECT_EQ(stored(), QStringList{"Хлеб"});
}

TEST_P(KassaSpravServiceTest, LabelScalesUploadGivesNewWeightCodesInListOrder)
{
    Options->SetUseLabelScales(true);
    // This card is not in the uploaded list, yet its 41 counts: new codes go on from the largest
    // one in the catalogue, giving 42 and 43.
    add("Весовой", {}, false, 41);   // the largest weight code so far
    const int cheese = add("Сыр"), ham = add("Ветчина"), apples = add("Яблоки", {}, false, 7);
    TProductPLUList list;
    list.Name = "Весы";
    for (const auto &[plu, cod] : {std::pair{3, cheese}, std::pair{5, apples}, std::pair{9, ham}}) {
        TProductPLU *e = list.Add();
        e->PLU = plu;
        e->Product.Cod = cod;
    }
    kassa->SaveProductPLUList(list);
    TProductPLUList empty;
    empty.Name = "Пустой";
    kassa->SaveProductPLUList(empty);

    RecordingScales::Record rec;
    bool failing = false;
    int created = 0;
    open();
    // Captured by reference: failing is read each time scales are made, so setting it later
    // changes the next upload. The returned object is handed over to the form, while rec stays
    // here.
    form->onCreateLabelScales = [&](int index) -> std::unique_ptr<TScales> {
        EXPECT_EQ(index, 0);
        ++created;
        return std::make_unique<RecordingScales>(rec, failing);
    };
    answerMessage();
    EXPECT_TRUE(form->UploadToLabelScales(0, list.Cod));
    untilMessages(1);
    EXPECT_EQ(messages.last(), "Выгрузка завершена. Выгружено: 3");
    // In list order, cheese has no weight code and gets 42, apples keep their 7, and ham gets 43.
    EXPECT_EQ(rec.uploaded, (std::vector<std::pair<int, int>>{{3, 42}, {5, 7}, {9, 43}}));
    EXPECT_EQ(count(QString("select WeightCod from Products where Cod = %1").arg(ham)), 43);
    EXPECT_EQ(Options->LabelScalesProductListCod(), list.Cod);

    answerMessage();
    EXPECT_FALSE(form->UploadToLabelScales(0, empty.Cod));
    untilMessages(2);
    EXPECT_EQ(messages.last(), "Список товаров пуст!");

    // Failing half-way: the message, the scales released, no overlay left.
    failing = true;
    answerMessage();
    EXPECT_FALSE(form->UploadToLabelScales(0, list.Cod));
    untilMessages(3);
    EXPECT_EQ(messages.last(), "Ошибка выгрузки справочника в весы: Нет связи с весами");
    // Three uploads had a driver: the full list, the empty one and the failing one. The empty list
    // is thus noticed after the scales were connected, and each connection is matched by a
    // disconnection, on failure too.
    EXPECT_EQ(rec.connects, 3);
    EXPECT_EQ(rec.disconnects, 3);
    EXPECT_EQ(Options->LabelScalesProductListCod(), list.Cod);
    EXPECT_EQ(WaitDialog(), nullptr);

    // No driver for the scales: the same message, nothing uploaded.
    form->onCreateLabelScales = [](int) { return std::unique_ptr<TScales>(); };
    answerMessage();
    EXPECT_FALSE(form->UploadToLabelScales(0, list.Cod));
    untilMessages(4);
    EXPECT_TRUE(messages.last().startsWith("Ошибка выгрузки справочника в весы: "));
    EXPECT_EQ(created, 3);
}

TEST_P(KassaSpravServiceTest, SavingACardRedrawsItsRowAndANewCardReloads)
{
    // The names are in alphabetical order, so index 2 is "Хлеб", and the later rename leaves it in
    // the same place.
    for (const char *name : {"Вода", "Квас", "Хлеб", "Чай"})
        add(QString::fromUtf8(name));
    open();
    form->ProductsListView->viewport()->repaint();
    settle();
    ASSERT_EQ(form->ProductsListView->ItemCount(), 4);
    form->ProductsListView->SetItemIndex(2);
    form->ProductsListViewItemClickEx(2, form->ProductsListView->Items().Item(2), QString());
    ASSERT_FALSE(form->OnListPage());
    form->ProductEditFrame->ShortNameEdit->setText("Хлеб ржаной");
    form->ProductEditFrame->PriceEdit->setText("45.50");
    form->SaveButton->click();
    settle();
    ASSERT_TRUE(form->OnListPage());
    // The row shows the saved card in place; the list was not read again.
    ASSERT_EQ(form->ProductsListView->ItemCount(), 4);
    TListViewItem *row = form->ProductsListView->Items().Item(2);
    EXPECT_EQ(row->Data("NameText").toString(), "Хлеб ржаной");
    EXPECT_EQ(row->Data("PriceText").toString(), "45.50");
    EXPECT_EQ(stored(), (QStringList{"Вода", "Квас", "Хлеб ржаной", "Чай"}));

    // A new card: the list is read again and stays where it was.
    form->AddProductButtonClick();
    form->ProductEditFrame->ShortNameEdit->setText("Булка");
    form->ProductEditFrame->PriceEdit->setText("30");
    {
        // The new card has no barcode, so saving stops at a warning. The script is set up first
        // because the warning has to be answered before click returns.
        kit::ScriptedInteraction script({kit::ScriptedInteraction::answer("Для товара не указан ШТРИХКОД", "OK")});
        form->SaveButton->click();
    }
    settle();
    form->ProductsListView->viewport()->repaint();
    settle();
    ASSERT_TRUE(form->OnListPage());
    EXPECT_EQ(stored().size(), 5);
    ASSERT_GE(form->ProductsListView->ItemCount(), 5);
    // stored sorts by card code and would put "Булка" last, while the window lists by name and
    // shows it first. Had the new card been drawn over selected row 2, "Хлеб ржаной" would be
    // missing.
    QStringList shown;
    for (int i = 0; i < form->ProductsListView->ItemCount(); ++i)
        shown << form->ProductsListView->Items().Item(i)->Data("NameText").toString();
    // Read again, not drawn over the selected row.
    EXPECT_EQ(shown, (QStringList{"Булка", "Вода", "Квас", "Хлеб ржаной", "Чай"}));
}

TEST_P(KassaSpravServiceTest, AMarkScannedOnTheCardFillsItFromEGAIS)
{
    // The mark has 8 + 11 + 49 = 68 characters, and the middle 11 carry the alcohol code. TEGAIS
    // extracts that code here, so the reference item matches whatever the conversion gives.
    const QString mark = QStringLiteral("22N00001") + QStringLiteral("0A1B2C3D4E5") + QString(49, QChar('1'));
    const QString alcCode = TEGAIS().GetAPCodFromAM(mark);
    egais.items = {{5, alcCode, "Водка Пшеничная", false}};
    const int cod = add("водка");
    open();
    form->OpenCard(cod);
    form->ProductEditFrame->PriceEdit->setText("399.00");   // the operator's edit stays
    form->onReceiveData(mark + "\r\n");
    EXPECT_EQ(form->ProductEditFrame->ShortNameEdit->text(), "Водка Пшеничная 0.5");
    EXPECT_EQ(form->ProductEditFrame->PriceEdit->text(), "399.00");
    EXPECT_TRUE(form->ProductEditFrame->Product().AlcCodes.contains(alcCode));
    // A mark the reference does not know changes nothing.
    egais.items.clear();
    // The field still holds the name filled in by the first scan; without this reset a second
    // filling would go unseen.
    form->ProductEditFrame->ShortNameEdit->setText("водка");
    form->onReceiveData(mark);
    EXPECT_EQ(form->ProductEditFrame->ShortNameEdit->text(), "водка");
}

TEST_P(KassaSpravServiceTest, ExchangeFetchesFromFtpAndStartsTheDownload)
{
    kit::FtpServer server;
    KIT_REQUIRE_FTP(server);
    const QString remoteFolder = server.makeTestFolder();
    const QString local = folder() + "/Exchange1";
    // Loads the stored parameters and changes the connection and file fields, leaving the rest as
    // they were. It runs in each round with the form already open, so the exchange has to read the
    // parameters when it is started.
    auto channel = [&](const QString &password) {
        TExchangeParams p;
        Options->LoadExchangeParams(1, p);
        p.SendFTP = true;
        p.FTPHost = server.host();
        p.FTPPort = server.port();
        p.FTPPath = remoteFolder;
        p.FTPUser = server.user();
        p.FTPPass = password;
        p.SpravFile = local + "/sprav*.txt";
        p.FlagFile = local + "/flag.txt";
        Options->SaveExchangeParams(1, p);
    };
    Options->SetUseExchange(true);
    int started = 0;
    open();
    form->OperationsButton->click();   // the drawer holds it
    EXPECT_TRUE(form->ExchangeListBoxItem->isVisible());
    form->onStartSpravDownload = [&] { ++started; };
    const struct {
        const char *password;   // null: the server's
        // Whether this round puts files on the server. The order of the rounds matters: the second
        // leaves its files there when the login is refused, and the third, which adds none, finds
        // them and starts the download.
        bool files;
        const char *message;
    } cases[] = {
        {nullptr, false, "Нет данных для загрузки"},
        {"не тот пароль", true, "Не удалось получить данные с сервера обмена"},   // the files stay on the server
        {nullptr, false, "Загрузка справочника началась"},
    };
    for (const auto &c : cases) {
        channel(c.password ? QString::fromUtf8(c.password) : server.password());
        if (c.files) {
            kit::writeFile(server.localPath(remoteFolder + "/sprav1.txt"), "товары");
            kit::writeFile(server.localPath(remoteFolder + "/flag.txt"), "");
        }
        answerMessage();
        form->ExchangeListBoxItemClick();
        untilMessages(int(&c - cases) + 1);
        EXPECT_EQ(messages.last(), c.message);
        EXPECT_EQ(WaitDialog(), nullptr);
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(kit::readFile(local + "/sprav1.txt"), "товары");
}

// Closes the first window of the class shown while the action runs; true
// when one was shown.
template <class T>
bool closesShown(const std::function<void()> &action)
{
    bool shown = false;
    const auto find = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return static_cast<T *>(nullptr);
    };
    // Armed before the action, because a modal window keeps action from returning until it is
    // closed; the closing has to come from inside the window's own event loop.
    kit::whenTrue([&] { return find() != nullptr; }, [&] {
        shown = true;
        find()->close();
    });
    action();
    for (int i = 0; i < 3; ++i) {
        // processEvents alone may leave deferred deletions pending, so they are sent explicitly.
        // Several rounds let a closed window and whatever it posts go away before the next search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    return shown;
}

// The editing and upkeep of the catalogue walked control by control: the
// list page's tool bar with its captions, shown by the settings and rights,
// the maintenance page's items, the operations drawer with its items (each
// closing the drawer first), the card page's "Сохранить" and "Удалить", and
// the group picker without operations.
TEST_P(KassaSpravServiceTest, TheToolBarTheMaintenanceAndTheOperationsReachTheirWork)
{
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    // The shown column below follows these settings: with exchange, sync and label scales off,
    // their three controls are expected hidden, while the full upload stays visible.
    Options->SetUseEGAIS(true);
    Options->SetUseExchange(false);
    Options->SetUseSync(false);
    Options->SetUseLabelScales(false);
    const int bread = add("Хлеб");
    open();
    auto page = [this] { return form->MainTabControl->currentWidget(); };
    auto openOperations = [this] {
        form->OperationsButton->click();
        settle();
    };
    const struct Row {
        const char *name;
        const char *caption;
        bool shown;
        // An empty function means nothing has to be done first. An empty reached leaves the click
        // out, so such a row checks just the caption and visibility.
        std::function<void()> before;   // what brings the control into view
        std::function<bool()> reached;  // after a click
    } rows[] = {
        {"AddProductButton", "Добавить", true, {},
         [&] { return page() == form->InfoTabItem && !form->ProductEditFrame->Product().itsGroup &&
                      form->SaveButton->isVisible() && form->HeaderLabel->text() == "Информация о товаре"; }},
        {"AddGroupButton", "Группа", true, {},
         [&] { return page() == form->InfoTabItem && form->ProductEditFrame->Product().itsGroup; }},
        {"ServiceButton", "Обслуживание", true, {},
         [&] { return page() == form->ServiceTabItem && form->HeaderLabel->text() == "Обслуживание справочника" &&
                      form->LastExchangeDateListBoxItem->text() == "Не было обменов с УС"; }},
        {"ProductListsButton", "Списки товаров", true, {}, {}},
        {"LoadScalesButton", "Выгрузка в весы", false, {}, {}},
        {"OperationsButton", "Операции", true, {}, [&] { return form->OperationsMultiView->isVisible(); }},
        {"CheckAlcListBoxItem", "Проверка ПИВА", true, openOperations, {}},
        {"ExchangeListBoxItem", "Обмен с учетной системой", false, openOperations, {}},
        {"SyncListBoxItem", "Выполнить обмен с МИРВАЛТ:Облако", false, openOperations, {}},
        {"SyncFullListBoxItem", "Выполнить полную выгрузку в МИРВАЛТ:Облако", true, openOperations, {}},
        {"SaveToFileListBoxItem", "Сохранить справочник товаров в файл", true, [&] { form->ServiceButton->click(); }, {}},
        {"LoadFormFileListBoxItem", "Загрузить справочник товаров из файла", true, [&] { form->ServiceButton->click(); }, {}},
        {"LoadEmptyNamesListBoxItem", "Получить наименования товаров из МИРВАЛТ:Облако", true,
         [&] { form->ServiceButton->click(); }, {}},
        {"LoadFromEGAISListBoxItem", "Загрузить товары из справочника ЕГАИС", true, [&] { form->ServiceButton->click(); }, {}},
        {"UpdateFromEGAISListBoxItem", "Обновить данные ЕГАИС в справочнике", true, [&] { form->ServiceButton->click(); }, {}},
        {"SetNDSListBoxItem", "Установить ставку НДС для всех товаров", true, [&] { form->ServiceButton->click(); }, {}},
        {"ClearSpravListBoxItem", "Очистить справочник товаров", true, [&] { form->ServiceButton->click(); }, {}},
        {"SaveButton", "Сохранить", true, [&] { form->OpenCard(bread); }, {}},
        {"DeleteButton", "Удалить", true, [&] { form->OpenCard(bread); }, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Every row starts from the list page with the drawer hidden, since the row before may
        // have left another page or the drawer open.
        form->MainTabControl->setCurrentWidget(form->ListTabItem);
        form->OperationsMultiView->hide();
        settle();
        if (r.before)
            r.before();
        settle();
        auto *b = form->findChild<QPushButton *>(QString::fromLatin1(r.name));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text().isEmpty() ? b->accessibleName() : b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->isVisible(), r.shown);
        if (!r.shown || !r.reached)
            continue;
        b->click();
        settle();
        EXPECT_TRUE(r.reached());
    }
    form->MainTabControl->setCurrentWidget(form->ListTabItem);
    // "Назад" on the maintenance page: the list.
    form->ServiceButton->click();
    form->BackButton->click();
    EXPECT_EQ(page(), form->ListTabItem);
    // Modal screens: the PLU lists and, from the drawer, the goods check,
    // which closes the drawer first.
    EXPECT_TRUE(closesShown<TProductListsForm>([&] { form->ProductListsButton->click(); }));
    openOperations();
    EXPECT_TRUE(closesShown<TKassaSpravCheckForm>([&] { form->CheckAlcListBoxItem->click(); }));
    EXPECT_FALSE(form->OperationsMultiView->isVisible());
    // Escape and "Назад" close an open drawer, the list page stays.
    openOperations();
    QTest::keyClick(form, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(form->OperationsMultiView->isVisible());
    openOperations();
    // With the drawer open, BackButton closes the drawer alone; the form itself must still exist
    // and be visible.
    form->BackButton->click();
    settle();
    EXPECT_FALSE(form->OperationsMultiView->isVisible());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // The group picker has no operations.
    auto *picker = new TKassaSpravForm;
    QPointer<TKassaSpravForm> guard(picker);
    // Armed before GetGroupProduct, which returns after the picker has been closed. The guard
    // turns null if the picker is destroyed, so the polling cannot touch a dead form.
    kit::whenTrue([&] { return guard && guard->isVisible(); }, [&] {
        EXPECT_FALSE(guard->OperationsButton->isVisible());
        EXPECT_FALSE(guard->ProductsListToolBar->isVisible());
        guard->close();
    });
    TProduct chosen;
    EXPECT_FALSE(picker->GetGroupProduct(QStringLiteral("Выберите группу"), chosen, QString()));
}

MIRVALT_DB_TEST_SUITE(KassaSpravServiceTest);

}   // namespace
