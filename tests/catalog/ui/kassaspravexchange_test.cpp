/*
 * Drives the catalogue form through file exchange, cloud names, cloud sync and scanner input, with
 * the outside parties replaced by hooks. The fixture creates its own database module and publishes
 * it globally, and open() plugs in a file chooser that answers from a field. Tests install a hook,
 * trigger a menu item through message(), and compare the notice, the recorded calls and the stored
 * data. The hooks are static, so TearDown removes them before the next test.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/kassaspravcheckform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalogui.h"
#include "core/datetimeutils.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/waitframe.h"
#include "fiscal/scanerthread.h"
#include "backoffice/exchangedatamodule.h"
#include "services/getproductinfothread.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <stdexcept>

using namespace catalogui;

namespace {

// A serial scanner fed by the test: the codes reach the handler as a read would.
struct FedScanner : TScanerThread {
    // Codes are fed with a closing "\r", as in the scanner test below.
    void feed(const QByteArray &chars) { ReceiveChars(chars); }
};

class KassaSpravExchangeTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseUsers(false);
        // This module belongs to the fixture. The global only borrows the pointer and is cleared
        // in TearDown before the module is destroyed.
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        settle();
        // The hooks capture locals of the test body by reference, so they must not stay installed
        // once the test is over.
        TExchangeDataModule::TestHook = nullptr;
        TGetProductInfoThread::SetCloudLookup(nullptr);
        ScanerThread = nullptr;
        DBKassaDataModule = nullptr;
        kassa.reset();
        ScreenDBTest::TearDown();
    }
    void open()
    {
        form = new TKassaSpravForm;
        form->resize(1024, 768);
        // Replaces the system file dialog. An empty chosenFile acts as Cancel, and each request is
        // logged with its direction and filter.
        form->onSelectFile = [this](bool save, QString &name, const QString &filter) {
            dialogs << QString("%1 %2").arg(save ? "save" : "open", filter);
            name = chosenFile;
            return !chosenFile.isEmpty();
        };
        form->show();
        settle();
    }
    // Saves goods marked as not alcohol and returns the code. An empty name is allowed and makes
    // the card a candidate for the cloud lookup.
    int add(const QString &name, const QStringList &barcodes = {})
    {
        TProduct p;
        p.ShortName = name;
        p.fNotAlc = true;
        for (const QString &b : barcodes)
            p.AddBarcode(b);
        return kassa->SaveProduct(p, false);
    }
    // Reads the database and not the list, so a change made in the background is visible without a
    // reload.
    QString nameOf(int cod)
    {
        db::Query q(kassa->KassaDatabase, "select ShortName from Products where Cod = :C");
        q.bind("C", cod);
        return q.scalar().toString();
    }
    // The next notice's text, answered with OK.
    QString message(const std::function<void()> &action)
    {
        QString text;
        // Armed before the action, so a notice that blocks the click can still be answered.
        whenShown<TMessageDialogForm>(form, [&text](TMessageDialogForm *d) {
            text = d->Title->text();
            d->bOk->click();
        });
        action();
        // If no notice comes, the wait runs out and an empty text is returned, which fails the
        // caller's comparison.
        QTest::qWaitFor([&] { return !text.isEmpty(); }, WaitTimeoutMs);
        settle();
        return text;
    }
    // Reads the row data and not the drawn text items, so no repaint is needed first.
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < form->ProductsListView->ItemCount(); ++i)
            out << form->ProductsListView->Items().Item(i)->Data("NameText").toString();
        return out;
    }

    std::unique_ptr<TDBKassaDataModule> kassa;
    QPointer<TKassaSpravForm> form;
    QString chosenFile;
    QStringList dialogs;
};

TEST_P(KassaSpravExchangeTest, CatalogueFileGoesThroughTheExchangeModule)
{
    QStringList calls;
    // The first case picks "/tmp/sprav" and expects ".json" to be added; the second already has
    // the suffix and must not get it twice. Save and load are each run once with success and once
    // with an exception, whose text has to end up in the notice.
    const struct {
        bool save;
        bool moduleThere;   // false: the module fails
        const char *chosen;
        const char *call;
        const char *message;
    } cases[] = {
        {true, true, "/tmp/sprav", "ExportProductList /tmp/sprav.json", "Справочник сохранен в файл: /tmp/sprav.json"},
        {true, false, "/tmp/sprav.json", "ExportProductList /tmp/sprav.json", "Ошибка выгрузки в файл: Нет места на диске"},
        {false, true, "/tmp/old.json", "ImportProductList /tmp/old.json", "Справочник загружен"},
        {false, false, "/tmp/old.json", "ImportProductList /tmp/old.json",
         "Ошибка загрузки справочника из файла: Нет места на диске"},
    };
    open();
    form->ServiceButton->click();
    EXPECT_TRUE(form->SaveToFileListBoxItem->isVisible());
    EXPECT_TRUE(form->LoadFormFileListBoxItem->isVisible());
    for (const auto &c : cases) {
        // Set again for each case because it reads that case's flag. Throwing here stands for a
        // failure inside the module.
        TExchangeDataModule::TestHook = [&](const QString &call) {
            calls << call;
            if (!c.moduleThere)
                throw std::runtime_error("Нет места на диске");
            if (call.startsWith("Import"))
                add("Загруженный товар");   // what the import stored
        };
        chosenFile = QString::fromUtf8(c.chosen);
        calls.clear();
        EXPECT_EQ(message([&] { (c.save ? form->SaveToFileListBoxItem : form->LoadFormFileListBoxItem)->click(); }),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList());
        // Taking the entry out of the log means that each case has to open a dialog of its own.
        EXPECT_EQ(dialogs.takeLast(), QString(c.save ? "save" : "open") + " Файлы JSON (*.json)");
        // The wait window has to be gone after a failure as well as after success.
        EXPECT_EQ(WaitDialog(), nullptr);
    }
    form->BackButton->click();
    settle();
    EXPECT_TRUE(listed().contains("Загруженный товар"));

    // No file chosen: nothing is called, nothing is said.
    chosenFile.clear();
    // The hook stays installed without throwing, so an unwanted call would show up in calls.
    TExchangeDataModule::TestHook = [&](const QString &call) { calls << call; };
    calls.clear();
    form->SaveToFileListBoxItemClick();
    form->LoadFormFileListBoxItemClick();
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(TBaseDialogForm::DialogsOver(form).isEmpty());
}

TEST_P(KassaSpravExchangeTest, NamesOfNamelessGoodsComeFromTheCloudInTheBackground)
{
    // Valid EAN-13 codes: a broken check digit never leaves the shop.
    const int unknown = add("", {"4600000000039"});
    const int named = add("", {"4600000000015", "4600000000022"});
    const int other = add("Хлеб", {"4600000000046"});
    // Atomic because the lookup may run on a background thread while the test reads the count.
    std::atomic<int> asked{0};
    // Only the second code of the nameless card gets an answer, so the search has to go on after a
    // first refusal. "Хлеб" already has a name, and asking for its code fails the test.
    TGetProductInfoThread::SetCloudLookup([&](const QString &barcode, TCloudProductInfo &info) {
        ++asked;
        if (barcode == "4600000000046")
            ADD_FAILURE() << "a named card was looked up";
        if (barcode != "4600000000022")
            return false;
        info.name = "Молоко из облака";
        return true;
    });
    open();
    form->ServiceButton->click();
    ASSERT_TRUE(form->LoadEmptyNamesListBoxItem->isVisible());
    EXPECT_EQ(message([&] { form->LoadEmptyNamesListBoxItem->click(); }),
              "Обновление наименований запущено в фоновом режиме");
    // The notice only says that the work has started, so the test waits for the stored name
    // itself.
    QTest::qWaitFor([&] { return !nameOf(named).isEmpty(); }, WaitTimeoutMs);
    EXPECT_EQ(nameOf(named), "Молоко из облака");
    EXPECT_EQ(nameOf(unknown), "");
    EXPECT_EQ(nameOf(other), "Хлеб");
    EXPECT_EQ(asked, 3);   // the unknown one's code, then the named one's codes up to the answer
    TProduct card;
    ASSERT_TRUE(kassa->LoadProduct(named, card));
    // Barcodes are loaded by a separate call after the card.
    kassa->LoadProductBarcodes(card);
    EXPECT_EQ(card.Barcodes.size(), 2);   // the codes stay
    form->close();
    settle();

    // Without the right the item is hidden and its handler starts nothing.
    Options->SetUseUsers(true);
    DBUsersDataModule->User.SetAllRights(false);
    DBUsersDataModule->User.admin = false;
    // Empties the name again, so the lookup would have something to do if the handler did start
    // it.
    kassa->KassaDatabase.exec("update Products set ShortName = '', FullName = '' where Cod = :C", {{"C", named}});
    open();
    EXPECT_FALSE(form->LoadEmptyNamesListBoxItem->isVisible());
    EXPECT_FALSE(form->LoadFormFileListBoxItem->isVisible());
    form->LoadEmptyNamesListBoxItemClick();
    // There is no event to wait for when nothing should happen, so a late dialog or change is
    // given a short time to appear.
    QTest::qWait(200);
    settle();
    EXPECT_TRUE(TBaseDialogForm::DialogsOver(form).isEmpty());
    EXPECT_EQ(nameOf(named), "");
}

TEST_P(KassaSpravExchangeTest, CloudSyncAndFullUpload)
{
    // A recognisable past date, so that a kept value and a reset one can be told apart.
    const QDateTime last(QDate(2026, 3, 5), QTime(14, 7, 9));
    for (const char *key : {"LastSyncFromCloudDate", "LastSyncToCloudDate"})
        Options->WriteDateTime("KASSA", key, last);
    open();
    form->OperationsButton->click();   // the drawer holds them
    EXPECT_FALSE(form->SyncListBoxItem->isVisible());   // SYNC/UseSync is off
    EXPECT_TRUE(form->SyncFullListBoxItem->isVisible());
    form->close();
    settle();
    // The form is closed and opened again around this change, so the item's visibility is checked
    // on a newly built form.
    Options->SetUseSync(true);
    open();
    form->OperationsButton->click();
    ASSERT_TRUE(form->SyncListBoxItem->isVisible());
    EXPECT_EQ(message([&] { form->SyncListBoxItem->click(); }), "Синхронизация с МИРВАЛТ:Облако запущена");
    // An ordinary sync start leaves the stored date as it was. The default is an invalid date, so
    // a missing key would fail too.
    EXPECT_EQ(Options->ReadDateTime("KASSA", "LastSyncToCloudDate", QDateTime()), last);
    EXPECT_EQ(message([&] { form->SyncFullListBoxItem->click(); }), "Синхронизация с МИРВАЛТ:Облако запущена");
    // The full upload resets both dates to zero. The default here is the old date, so a key that
    // was deleted instead of reset would not pass.
    for (const char *key : {"LastSyncFromCloudDate", "LastSyncToCloudDate"})
        EXPECT_EQ(Options->ReadDateTime("KASSA", key, last), DateTimeUtils::zeroDateTime()) << key;
}

TEST_P(KassaSpravExchangeTest, ScannerCodesGoToTheGoodsCheckWhileItIsOpen)
{
    // The goods check opened from this form works with the EGAIS tables, which this fixture does
    // not create by itself.
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    FedScanner scanner;
    ScanerThread = &scanner;
    open();
    form->OperationsButton->click();
    ASSERT_TRUE(form->CheckAlcListBoxItem->isVisible());
    QString seenInCheck;
    QString catalogueWhileOpen;
    // Scheduled before the click, because it has to run while the check form is open. It closes
    // that form at the end, which lets the click return; the results are read right after it
    // without a wait.
    later([&] {
        TKassaSpravCheckForm *check = form->findChild<TKassaSpravCheckForm *>();
        ASSERT_NE(check, nullptr);
        scanner.feed("4600000000015\r");
        QTest::qWaitFor([&] { return !check->SearchEdit->text().isEmpty(); }, WaitTimeoutMs);
        seenInCheck = check->SearchEdit->text();
        // Taken while the check form is still open, to show that the same code did not reach the
        // catalogue's search as well.
        catalogueWhileOpen = form->SearchEdit->text();
        check->close();
    });
    form->CheckAlcListBoxItem->click();
    EXPECT_EQ(seenInCheck, "4600000000015");
    EXPECT_EQ(catalogueWhileOpen, "");
    // Back to the catalogue once the check is closed.
    scanner.feed("4600000000022\r");
    QTest::qWaitFor([&] { return form->SearchEdit->text() == "4600000000022"; }, WaitTimeoutMs);
    settle();
    EXPECT_EQ(form->SearchEdit->text(), "4600000000022");
}

MIRVALT_DB_TEST_SUITE(KassaSpravExchangeTest);

} // namespace
