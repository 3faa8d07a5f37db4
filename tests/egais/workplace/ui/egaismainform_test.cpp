#include "catalog/dbusersdatamodule.h"
#include "core/atomicfile.h"
#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisadddocform.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisoptionsform.h"
#include "egais/workplace/ui/workplacestandins.h"
#include "kit/freeport.h"
#include "kit/httpstandinutm.h"
#include "kit/scriptedinteraction.h"

#include <QApplication>
#include <cerrno>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace egaisdbtest;
using SI = kit::ScriptedInteraction;

namespace {

const QString Id = QStringLiteral("030000123456");

QString mark68(const QString &head8, const QString &digitsFrom9)
{
    QString m = head8 + digitsFrom9;
    return m + QString(68 - m.size(), QLatin1Char('X'));
}

class WorkplaceTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!Critical)
            Critical = new TCritical;
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        Options->SetCheckUTMOnStart(false);
        Options->SetUseUsers(false);
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        stand.setHomePages(home, home);
        WorkplaceStandInCalls().clear();
        facade = new TEGAIS;
        facade->UTM().host = stand.host();
        facade->UTM().port = stand.port();
        facade->UTM().fFSRARID = Id;
        facade->UTM().SetRequestTimeoutMs(3000);
    }
    void TearDown() override
    {
        if (form)
            delete form.data();
        // No thread of a window may outlive the test's settings and database.
        EXPECT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0; }, 30000));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete facade;
        facade = nullptr;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        EgaisDBTest::TearDown();
    }
    TEGAISMainForm &open()
    {
        form = new TEGAISMainForm(facade);
        form->MonitorTickMs = 20;
        form->Start(false);
        return *form;
    }
    // A logged-in user with every right but the one taken away.
    void login(bool TUser::*denied = nullptr)
    {
        Options->SetUseUsers(true);
        DBUsersDataModule = new TDBUsersDataModule;
        DBUsersDataModule->User.admin = false;
        if (denied)
            DBUsersDataModule->User.*denied = false;
        DBUsersDataModule->User.Cod = 1;
    }
    QList<QByteArray> exchangeRequests()
    {
        QList<QByteArray> out;
        for (const auto &r : stand.http().requests())
            if (r.path.startsWith("/opt"))
                out << r.path;
        return out;
    }
    static QString role(QListWidgetItem *item, const char *name)
    {
        return item->data(TEGAISMainForm::DrawableRole(QString::fromLatin1(name))).toString();
    }
    static quint32 color(QListWidgetItem *item)
    {
        return item->data(TEGAISMainForm::DrawableRole(QStringLiteral("TextColor"))).toUInt();
    }
    void storeWaybill(const QString &regId, int status, int egaisStatus, const QDateTime &date)
    {
        auto ttn = makeTTN(regId, "N-" + regId, date);
        egais->SaveDoc(Id, *ttn, true);
        edb().query(QStringLiteral("update TTN set StatusCod = %1, EGAISStatusCod = %2 where RegID = '%3'")
                        .arg(status).arg(egaisStatus).arg(regId)).exec();
    }

    kit::UTMStandIn stand{Id};
    TEGAIS *facade = nullptr;
    QPointer<TEGAISMainForm> form;
};

TEST_P(WorkplaceTest, EntryWritesTheBuildCodeLogsAndAsksTheUTMNothingWithoutTheStartCheck)
{
    SI ui;
    TEGAISMainForm &f = open();
    EXPECT_EQ(Options->LastVersionCod(), 206);
    EXPECT_TRUE(logged("EGAIS", "Вход в раздел ЕГАИС"));
    EXPECT_TRUE(Options->EGAISFormShowed);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocListTabItem);
    EXPECT_FALSE(f.CycleRunning());
    EXPECT_FALSE(f.UpdateTTNButton->isHidden());   // nothing stored yet
    QTest::qWait(100);
    EXPECT_TRUE(exchangeRequests().isEmpty());
    // The window keeps its least size.
    f.resize(500, 200);
    EXPECT_GE(f.width(), 650);
    EXPECT_GE(f.height(), 300);
    f.close();
    EXPECT_FALSE(Options->EGAISFormShowed);
}

TEST_P(WorkplaceTest, WaybillRowsTellTheirStatusInWordsAndColour)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(14, 7, 9));
    storeWaybill("W1", 1, 2, d);
    storeWaybill("W2", 1, 0, d.addSecs(60));
    storeWaybill("W3", 0, 0, d.addSecs(120));
    SI ui;
    TEGAISMainForm &f = open();
    f.TTNFilterComboBox->setCurrentIndex(3);   // "Все"
    ASSERT_EQ(f.TTNListView->count(), 3);
    QListWidgetItem *confirmed = f.TTNListView->item(0);
    EXPECT_EQ(role(confirmed, "Text4"), "Отправлен акт подтверждения. Получен и подтвержден в ЕГАИС");
    EXPECT_EQ(color(confirmed), 0u);
    EXPECT_EQ(role(confirmed, "Text"), "N-W1 от 05-03-2024");
    EXPECT_EQ(role(f.TTNListView->item(1), "Text4"), "Отправлен акт подтверждения. Ждет ответа от ЕГАИС");
    EXPECT_EQ(color(f.TTNListView->item(1)), 0xFF0000FFu);
    EXPECT_EQ(color(f.TTNListView->item(2)), 0xFFFF0000u);
    // "Новые" shows only the one that needs an answer; a click opens it in the frame.
    f.TTNFilterComboBox->setCurrentIndex(0);
    ASSERT_EQ(f.TTNListView->count(), 1);
    f.TTNListView->itemClicked(f.TTNListView->item(0));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.TTNInfoTabItem);
    EXPECT_TRUE(WorkplaceStandInCalls().last().startsWith("TEGAISTTNFrame.ShowTTNInfo"));
    // A scan on the waybill page reaches the frame unchanged.
    f.onReceiveData("abc\r\n");
    EXPECT_EQ(WorkplaceStandInCalls().last(), "TEGAISTTNFrame.onReceiveData abc\r\n");
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocListTabItem);
}

TEST_P(WorkplaceTest, ThousandsOfWaybillsBecomeItemsOnlyAsTheyComeIntoView)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(10, 0));
    for (int i = 0; i < 300; ++i)
        storeWaybill(QStringLiteral("L%1").arg(i), 0, 0, d.addSecs(i));
    SI ui;
    TEGAISMainForm &f = open();
    QTest::qWaitForWindowExposed(&f);
    const int first = f.TTNListView->count();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100);
    f.TTNListView->scrollToBottom();
    QTest::qWait(20);
    EXPECT_GT(f.TTNListView->count(), first);
}

TEST_P(WorkplaceTest, AMarkTypedOnTheRestsTabFiltersByItsAlcoholCode)
{
    SI ui;
    TEGAISMainForm &f = open();
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    ASSERT_GE(f.RestsListView->count(), 1);
    EXPECT_EQ(role(f.RestsListView->item(0), "Text"), "Остатки: (считайте акцизную марку для фильтра по коду товара)");
    const QString mark = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');
    const QString alcCode = facade->GetAPCodFromAM(mark);
    ASSERT_EQ(alcCode.size(), 19);
    QTest::keyClicks(&f, mark);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
    // Pastes are codes too.
    f.RestsFilterEdit->clear();
    QApplication::clipboard()->setText(mark + "\r\n");
    QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
    f.RestsFilterEdit->clear();
    QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
}

TEST_P(WorkplaceTest, RequestsInDemoOrOfflinePostNothing)
{
    for (int mode = 0; mode < 2; ++mode) {
        facade->UTM().Demo = mode == 0;
        facade->UTM().Ofline = mode == 1;
        SI ui({SI::message("Не доступно в демо или офлайн режиме"), SI::message("Не доступно в демо или офлайн режиме"),
               SI::message("Не доступно в демо или офлайн режиме"), SI::message("Не доступно в демо или офлайн режиме")});
        TEGAISMainForm &f = open();
        f.NATTNButtonClick();
        f.ListBoxItem2Click();
        f.SendEGAISReturnCheckListBoxItemClick();
        f.TransferToShopButtonClick();
        delete form.data();
    }
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, AFailedRequestSaysSoWithTheFacadesReason)
{
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse200);
    SI ui({SI::message("Ошибка отправки документа в ЕГАИС!\r\n")});
    TEGAISMainForm &f = open();
    f.NATTNButtonClick();
    ASSERT_EQ(ui.AskedSoFar().size(), 1);
    EXPECT_GT(ui.AskedSoFar()[0].text.size(), QString("Ошибка отправки документа в ЕГАИС!\r\n").size());
}

TEST_P(WorkplaceTest, TheRestsTransferNeedsAnotherTwelveDigitIdAndAConfirmation)
{
    SI ui({SI::type("ФСРАРИД получателя", "12345"), SI::message("12 цифр"),
           SI::type("ФСРАРИД получателя", Id), SI::message("собственный"),
           SI::type("ФСРАРИД получателя", "030000654321"),
           SI::answer("Все остатки ЕГАИС будут перенесены на ФСРАРИД 030000654321. Продолжить?", "Отмена")});
    TEGAISMainForm &f = open();
    f.ListBoxItem2Click();
    f.ListBoxItem2Click();
    f.ListBoxItem2Click();
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, TheTransferToTheShopRefusesOutdatedRests)
{
    const QDateTime now = facade->Now();
    Options->SetRestsDate(Id, 1, now.addDays(-2));
    SI ui({SI::message("Данные об остатках устарели. Обновите остатки и дождитесь обновления!")});
    TEGAISMainForm &f = open();
    f.TransferToShopButtonClick();
    Options->SetRestsDate(Id, 1, now.addDays(-1));
    ui.Expect(SI::answer("Будет отправлен акт перемещения в магазин всех партионных остатков на складе. Согласны?", "Отмена"));
    f.TransferToShopButtonClick();
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, AFileThatIsNoWaybillIsNotStored)
{
    SI ui({SI::message("Файл не является накладной ЕГАИС"), SI::message("Файл не является накладной ЕГАИС")});
    TEGAISMainForm &f = open();
    const QString bad = (folder() + "/" "bad.xml");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><Documents><WayBill_v4>&e;</WayBill_v4></Documents>");
    file.close();
    f.AddTTNFromFile(bad);
    QFile other((folder() + "/" "act.xml"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(ticketXML("X", "WayBill", true).toUtf8());
    other.close();
    f.AddTTNFromFile(other.fileName());
    EXPECT_EQ(count("select count(*) from TTN"), 0);
}

TEST_P(WorkplaceTest, SavedWaybillsAreNamedByDateAndAddress)
{
    storeWaybill("ab12", 0, 0, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    edb().query("update Docs set XML = '<a/>' where DocType = 0").exec();
    SI ui;
    TEGAISMainForm &f = open();
    const QString out = folder() + "/out";
    QDir().mkpath(out);
    f.SaveTTNToFolder(out);
    EXPECT_TRUE(QFile::exists(out + "/2024-03-05_14-07-09 WayBill_v4-ab12.xml"));
}

TEST_P(WorkplaceTest, ByNumberSendsEachNumberAndWritesOneLineEach)
{
    SI ui;
    TEGAISAddDocForm by(*facade);
    by.AcceptRepealWBRadioButton->setChecked(true);
    by.TTNNumberMemo->setPlainText("123, 456\nttn-789");
    by.SendButtonClick();
    const QStringList lines = by.ResultMemo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("ТТН № TTN-123 Успешно отправлен")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("ТТН № ttn-789 ")) << lines[2].toStdString();
    EXPECT_EQ(by.MainTabControl->currentWidget(), by.ResultTabItem);
    EXPECT_EQ(stand.issued().size(), 3);
    const QString posted = QString::fromUtf8(stand.issued()[1].xml);
    EXPECT_TRUE(posted.contains("TTN-456"));
}

TEST_P(WorkplaceTest, ByNumberRefusesDemoAndRejectionWithoutTheRight)
{
    facade->UTM().Demo = true;
    SI ui({SI::message("Не доступно в демо или офлайн режиме"), SI::message("Вам запрещено отклонять накладые ЕГАИС")});
    TEGAISAddDocForm by(*facade);
    by.TTNNumberMemo->setPlainText("1");
    by.SendButtonClick();
    facade->UTM().Demo = false;
    login(&TUser::DeAcceptEGAISTTN);
    by.DeAcceptRadioButton->setChecked(true);
    by.SendButtonClick();
    EXPECT_EQ(by.MainTabControl->currentWidget(), by.StartTabItem);
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, AnExpiringCertificateWarnsAWindowThatLives)
{
    const QString soon = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2026-01-05 10:00:00 +0300");
    const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", soon, soon);
    stand.setHomePages(home, home);
    SI ui({SI::message("PKI или GOST сертификат ЕГАИС просрочен")});
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.AskedSoFar().size() == 1; }, 10000));
    // Closed before the check ends: no warning.
    delete form.data();
    form = new TEGAISMainForm(facade);
    form->Start(false);
    form->close();
    QTest::qWait(500);
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
}

TEST_P(WorkplaceTest, OptionsAreWrittenOnCloseAndTheQueueIsCounted)
{
    SI ui;
    TEGAISMainForm &f = open();
    EXPECT_FALSE(f.DocTypesTabControl->isTabVisible(f.DocTypesTabControl->indexOf(f.AllDocsTabItem)));
    auto *o = new TEGAISOptionsForm(*facade, &f);
    o->onClosed = [&f] { f.SetButtons(); };
    EXPECT_EQ(o->QueueListBoxItem->text(), "Документов в очереди: 0");
    o->ExpertSwitch->setChecked(true);
    o->CheckUTMOnStartSwitch->setChecked(true);
    o->close();
    EXPECT_TRUE(Options->ExpertMode());
    EXPECT_TRUE(Options->CheckUTMOnStart());
    EXPECT_TRUE(f.DocTypesTabControl->isTabVisible(f.DocTypesTabControl->indexOf(f.AllDocsTabItem)));
}

TEST_P(WorkplaceTest, TheOptionsActionsSayWhyTheDatabaseRefusedThem)
{
    const QDateTime day(QDate(2026, 3, 2), QTime(10, 0));
    edb().exec("insert into DocsQueue(FSRARID, DocType) values(:F, 1)", {{"F", Id}});
    edb().exec("insert into Docs(FSRARID, DocDate) values(:F, :D)", {{"F", Id}, {"D", day}});
    for (const char *table : {"DocsQueue", "Docs"})
        kit::RefuseWrites(edb(), table);
    TEGAISOptionsForm options(*facade);
    {
        SI told({SI::answer("Очистить очередь документов?", "OK"), SI::message("Ошибка очистки очереди документов: ")});
        options.ListBoxItem6->click();
        ASSERT_EQ(told.AskedSoFar().size(), 2);
        EXPECT_TRUE(told.AskedSoFar()[1].text.contains(kit::RefusedWriteText));
    }
    {
        // Not "Выполнено": the documents are not marked for the office again.
        SI told({SI::message("Ошибка повторной выгрузки документов в офис: ")});
        options.Reexport(day.date(), day.date());
        ASSERT_EQ(told.AskedSoFar().size(), 1);
        EXPECT_TRUE(told.AskedSoFar()[0].text.contains(kit::RefusedWriteText));
    }
    EXPECT_EQ(count("select count(*) from DocsQueue"), 1);
}

TEST_P(WorkplaceTest, OptionsThatCannotBeStoredSayWhyAndTheFormStaysOpen)
{
    TEGAISOptionsForm options(*facade);
    bool closed = false;
    options.onClosed = [&closed] { closed = true; };
    options.show();
    options.ExpertSwitch->setChecked(!Options->ExpertMode());
    {
        SI told({SI::message("Настройки не сохранены: ")});
        AtomicFile::setFaultHook([](AtomicFile::Step step, const QString &) { return step == AtomicFile::Step::Rename ? EACCES : 0; });
        options.close();
        AtomicFile::setFaultHook(nullptr);
        EXPECT_EQ(told.AskedSoFar().size(), 1);
    }
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(logged("EGAISOptionsForm", ""));
    options.close();   // the disk is back
    EXPECT_TRUE(closed);
    EXPECT_FALSE(options.isVisible());
}

TEST_P(WorkplaceTest, ACycleRunsAgainstTheUTMAndAClosedWindowHearsNothing)
{
    Options->SetCheckUTMOnStart(true);
    stand.setLateMs(600);
    stand.failNext("HOME", kit::UTMStandIn::Fault::Late, 2);
    SI ui;
    TEGAISMainForm &f = open();
    ASSERT_TRUE(f.CycleRunning());
    // A second request while the first runs starts nothing.
    f.RequestFromUTM();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.CycleRunning(); }, 20000));
    EXPECT_TRUE(f.UTMVersionLabel->text().startsWith("УТМ: "));
    // Closed mid-cycle: no notice, no crash.
    f.RequestFromUTM();
    ASSERT_TRUE(f.CycleRunning());
    f.close();
    ASSERT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0; }, 20000));
    EXPECT_FALSE(form);
}

MIRVALT_DB_TEST_SUITE(WorkplaceTest);

} // namespace
