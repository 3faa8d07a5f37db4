/*
 * Shows the EDI main screen and works its controls as a user would, with the operator, the
 * certificate and the questions to the user scripted. Showing the form starts its start routine
 * and a background pass, so tests wait until PassRunning() is false and the wait dialog is gone
 * before they look at results. Expected messages go to the scripted interaction before the click
 * that raises them, and a window that holds up its caller is handled by a kit::whenTrue callback
 * set beforehand. The file and document choosers are static function variables of the form,
 * replaced by a test and put back afterwards. Passes are counted by the GetLicenseInfo calls the
 * operator script has recorded.
 */
#include "ediscreensfixture.h"

#include "backoffice/dbbackdatamodule.h"
#include "core/log.h"
#include "core/settings/deployment.h"
#include "core/xml/cp1251codec.h"

#include "edi/ui/edicolors.h"
#include "edi/ui/edioptionsform.h"
#include "edi/ui/ediregisterform.h"
#include "edi/ui/editttnform.h"
#include "core/ui/texttone.h"
#include "core/ui/waitframe.h"
#include "kit/desktopopenerdouble.h"
#include "kit/tempdir.h"
#include "kit/httpstandinedi.h"
#include "core/net/curlhandle.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/appearancelistviewitems.h"
#include "uitestkeys.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace editest;
using SI = kit::ScriptedInteraction;

namespace {

// An operator that asks the HTTPS stand-in for its tariff, with the pass's time-out.
class HttpsOperator : public TEDIMain {
public:
    explicit HttpsOperator(const QString &address)
    {
        // The address goes both to the operator's own field and to its REST client, which sends
        // the requests.
        EDI_SERVER_ADRES = address;
        rest->SetBaseURL(address);
        // Short enough for the reply delayed by 3000 ms in the HTTPS test to come too late, and
        // long enough for the one delayed by 300 ms.
        rest->SetTimeouts(2000, 1000);
    }
    bool GetLicenseInfo(TEDIUserInfo &info) override
    {
        nlohmann::ordered_json answer;
        // On failure info is left as it was, so an earlier identifier is not wiped by an answer
        // that did not come.
        if (!SendRequest(QStringLiteral("tariff"), QString(), TRESTRequestMethod::rmGET, nullptr, answer))
            return false;
        // An answer without "id" gives an empty identifier instead of raising.
        info.EDIID = QString::fromStdString(answer.value("id", std::string()));
        return true;
    }
};

template <class T>
T *openForm()
{
    // Hidden windows are passed over, so a form that was closed but not yet deleted is not taken
    // for an open one. Null means none is open, which lets the same call serve as a wait condition
    // and as access to the form.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<T *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

QString data(TListView *list, int index, const char *name)
{
    // The text of one named part of a row. The index must be that of a row already made, so
    // callers check ItemCount() first where it matters.
    return list->Items().Item(index)->Data(QString::fromLatin1(name)).toString();
}

QStringList ids(TListView *list)
{
    QStringList out;
    // The third text reads like "Сумма:  1234.50   id = abc"; what follows the separator is the
    // packet's id, here "abc".
    for (int i = 0; i < list->ItemCount(); ++i)
        out << data(list, i, "Text3").section(QStringLiteral("id = "), 1);
    return out;
}

} // namespace

class EDIMainFormTest : public editest::Screens {
protected:
    // The screen shown and its start routine and first pass over.
    TEDIMainForm *start()
    {
        form = new TEDIMainForm;
        form->resize(1024, 768);
        form->show();
        // The label leaves its initial "id=" when the start routine has filled it. Waiting for
        // PassRunning() alone could succeed at once, before the pass has begun.
        EXPECT_TRUE(kit::waitUntil([this] { return form->IDLabel->text() != QStringLiteral("id="); }));
        EXPECT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
        return form;
    }
    // Turns null when the form is destroyed, which is how tests see that closing the screen also
    // deletes it.
    QPointer<TEDIMainForm> form;
};

TEST_P(EDIMainFormTest, TheStartPromptFollowsTheRecordKeyTypeAndOperator)
{
    // With key type -1 an empty record asks nothing. With 0, an empty record brings the first
    // prompt, and a filled but unregistered one the second, for opPlatforma alone.
    struct Case {
        int keyType;
        bool filled, isRegistered;
        TEDIOperator op;
        const char *prompt;   // null: none
    } const cases[] = {
        {-1, false, false, opPlatforma, nullptr},
        {0, false, false, opPotok, "Для начала работы заполните данные для регистрации в ЭДО"},
        {0, true, false, opPlatforma, "Для корректной работы с ЭДО, пройдите повторную регистрацию"},
        {0, true, false, opPotok, nullptr},
        {0, true, true, opPlatforma, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prompt ? c.prompt : "no prompt");
        Options->SetCryptoKeyType(c.keyType);
        Options->SetEDIOperator(c.op);
        TEDIUserInfo info;
        info.ID = OwnINN;
        info.inn = OwnINN;
        if (c.filled) {
            // These two fields besides the INN are what makes a record count as filled in here.
            info.state = QStringLiteral("77");
            info.LastName = QStringLiteral("Иванов");
        }
        info.registered = c.isRegistered;
        // Saved before the form is created, because its start routine reads the record to choose
        // the prompt.
        Options->SaveEDIUserInfo(info);
        // A new one for each case, so that AskedSoFar() counts from zero.
        kit::ScriptedInteraction scripted;
        if (c.prompt)
            scripted.Expect(SI::message(QString::fromUtf8(c.prompt)));
        bool registerOpened = false;
        // After the prompt the registration window opens and holds up the start routine, so the
        // callback that closes it has to be in place before the form is shown.
        if (c.prompt)
            kit::whenTrue([] { return openForm<TEDIRegisterForm>() != nullptr; }, [&] {
                registerOpened = true;
                openForm<TEDIRegisterForm>()->close();
            });
        // The screen is painted before it asks anything.
        int askedAtFirstPaint = -1;
        auto *f = new TEDIMainForm;
        // Acts on the first paint event alone: onPaint is cleared after the call, so later paints
        // do not overwrite the number taken.
        struct PaintSpy : QObject {
            std::function<void()> onPaint;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && onPaint) {
                    onPaint();
                    onPaint = nullptr;
                }
                // False lets the event go on to the form, which still has to paint itself.
                return false;
            }
        } spy;
        spy.onPaint = [&] { askedAtFirstPaint = int(scripted.AskedSoFar().size()); };
        // Installed before show(), or the first paint could be missed.
        f->installEventFilter(&spy);
        f->resize(1024, 768);
        f->show();
        ASSERT_TRUE(kit::waitUntil([&] { return f->IDLabel->text() == script.EDIID; }));
        ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning(); }));
        // 0 means painted with nothing asked yet; -1 would mean that no paint was seen.
        EXPECT_EQ(askedAtFirstPaint, 0);
        EXPECT_EQ(registerOpened, c.prompt != nullptr);
        f->removeEventFilter(&spy);
        // Each case ends with its form deleted, so the next one goes through the start routine
        // with its own settings.
        delete f;
    }
}

TEST_P(EDIMainFormTest, APassShowsItsProgressThenTheIdentifierAndTariff)
{
    registered();
    // Holds the operator at the gate, which keeps the pass in its first step while the texts are
    // compared; without it they could change before the checks.
    script.slow = true;
    form = new TEDIMainForm;
    form->resize(1024, 768);
    form->show();
    ASSERT_TRUE(kit::waitUntil([] { return WaitDialog() != nullptr; }));
    // The general text stands until the pass reports its first step; then the wait dialog and the
    // info bar show the same step.
    EXPECT_EQ(WaitDialog()->Text(), QStringLiteral("Получение документов от оператора ЭДО"));
    ASSERT_TRUE(kit::waitUntil([this] { return form->InfoBar->isVisible(); }));
    EXPECT_EQ(form->InfoLabel->text(), QStringLiteral("Получение обновлений входящих документов"));
    EXPECT_EQ(WaitDialog()->Text(), QStringLiteral("Получение обновлений входящих документов"));
    script.gate.release();
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
    EXPECT_FALSE(form->InfoBar->isVisible());
    EXPECT_EQ(form->IDLabel->text(), script.EDIID);
    EXPECT_TRUE(form->TarifLabel->isVisible());
    // The beginning is compared, as the line goes on after the tariff's name.
    EXPECT_TRUE(form->TarifLabel->text().startsWith(QStringLiteral("ТАРИФ: АКТИВЕН. Базовый.")));
    EXPECT_EQ(TextToneOf(form->TarifLabel), TTextTone::Success);

    // A failing pass ends in the info bar and a message; the tariff goes red.
    script.slow = false;
    script.passFails = true;
    script.tarifActive = false;
    // The tariff line belongs to this operator, so it is set explicitly before the tariff is
    // checked as inactive.
    Options->SetEDIOperator(opPlatforma);
    si->Expect(SI::message(QStringLiteral("Ошибка получения токена авторизации")));
    form->UpdateButton->click();
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
    EXPECT_EQ(form->InfoLabel->text(), QStringLiteral("Ошибка получения токена авторизации"));
    // After a good pass the bar hides by itself; after a failure it stays with the error until the
    // user closes it.
    EXPECT_TRUE(form->InfoBar->isVisible());
    form->CloseInfoButton->click();
    EXPECT_FALSE(form->InfoBar->isVisible());

    // Another operator has no tariff line.
    script.passFails = false;
    // The form reads the operator again for each pass, so a changed setting needs no new screen.
    Options->SetEDIOperator(opPotok);
    form->StartUpdateThread();
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
    EXPECT_FALSE(form->TarifLabel->isVisible());
}

// The operator's address left empty: the pass asks nothing and the screen
// names the setting in Russian, for the pass and for a registration alike.
TEST_P(EDIMainFormTest, AnEmptyOperatorAddressNamesItsSettingAndSendsNothing)
{
    registered();
    kit::TempDir home;
    QFile ini(home.filePath(QStringLiteral("deployment.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[EDI]\nPlatformaURL=\nPlatformaSite=https://cabinet.invalid/\n");
    // Closed before the name is handed over, so that the written lines are on disk when the
    // settings are read.
    ini.close();
    TDeployment::SetFileName(ini.fileName());
    SetEDIOperatorMaker(nullptr);   // the real client of the operator
    // The observer can be called from the thread of the pass while the test thread runs on.
    QMutex lock;
    QStringList addresses;
    SetLogObserver([&](TLogType, const QString &message, const QString &) {
        QMutexLocker guard(&lock);
        // A message with this beginning is taken as the trace of a request; the list must still be
        // empty at the end.
        if (message.startsWith(QStringLiteral("Адрес: ")))
            addresses << message;
    });
    const QString text = QStringLiteral("Не задан адрес оператора ЭДО (deployment.ini, [EDI] PlatformaURL)");
    si->Expect(SI::message(text));
    form = new TEDIMainForm;
    form->resize(1024, 768);
    form->show();
    // Waits for the question first: right after show() no pass may be running yet, and the second
    // condition would hold too early.
    ASSERT_TRUE(kit::waitUntil([this] { return !si->AskedSoFar().isEmpty(); }));
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
    EXPECT_EQ(form->InfoLabel->text(), text);
    // One message for the whole pass, not one for each step that needed the address.
    EXPECT_EQ(si->AskedSoFar().size(), 1);
    // Each request of the client refuses the same way.
    std::unique_ptr<TEDIMain> edi = CreateEDIOperator(opPlatforma);
    TEDIUserInfo info;
    // Direct calls do not raise: they return false and leave the text in LastErrorMessage, the
    // same text the screen shows.
    EXPECT_FALSE(edi->GetLicenseInfo(info));
    EXPECT_EQ(edi->LastErrorMessage, text);
    EXPECT_FALSE(edi->FindContragent(OwnINN, QString(), info));
    EXPECT_EQ(edi->LastErrorMessage, text);
    // The observer refers to this function's locals, so it is removed before they go out of scope.
    SetLogObserver(nullptr);
    TDeployment::SetFileName(QString());
    QMutexLocker guard(&lock);
    EXPECT_TRUE(addresses.isEmpty()) << addresses.join('\n').toStdString();
}

TEST_P(EDIMainFormTest, AScreenClosedDuringAPassGetsNoCallback)
{
    registered();
    // Keeps the pass alive at the gate, so that the screen is certainly closed in the middle of
    // it.
    script.slow = true;
    form = new TEDIMainForm;
    form->show();
    ASSERT_TRUE(kit::waitUntil([] { return TEDIMainForm::PassRunning(); }));
    form->close();
    // The form is deleted while its pass still runs, so whatever the pass reports from now on has
    // no screen to go to.
    ASSERT_TRUE(kit::waitUntil([this] { return form.isNull(); }));
    script.passFails = true;   // its end would ask a question
    // The pass now ends in failure. A callback that still reached the screen would show a message,
    // and AskedSoFar() would not be empty.
    script.gate.release();
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning(); }));
    EXPECT_TRUE(si->AskedSoFar().isEmpty());
}

TEST_P(EDIMainFormTest, FiltersSelectTheStatusGroupsAndRowsReadAsStated)
{
    registered();
    // One packet for each status group, and a draft that shows under "Все" alone. "abc" has a sum
    // and a status text of its own, "work" neither number nor sum.
    auto sign = packet("abc", edsDelivered_need_Sign);
    sign->total_price = Currency::fromString("1234.5");
    sign->DocStatusName = QStringLiteral("Ждёт подписи");
    store(*sign);
    auto work = packet("work", edsSpecified);
    work->DocNumber.clear();
    store(*work);
    store(*packet("done", edsSigned));
    store(*packet("draft", edsDraf));
    store(*packet("out", edsSigned, edtOutgoing));
    auto partner = packet("partner", edsSigned);
    partner->Contragent.INN = QStringLiteral("5000000002");
    partner->Contragent.FullName = QStringLiteral("ООО Поставщик");
    // A day later than the others, which puts it first: the list runs from the newest document to
    // the oldest.
    partner->DocDate = partner->DocDate.addDays(1);
    store(*partner);
    // A packet without a partner.
    db->EDIDatabase.exec(QStringLiteral("update EDIPackets set ContragentCod = 0 where id = 'abc'"));
    start();

    TListView *in = form->IncomingListView;
    struct Case {
        // The indices follow the filter's entries: to sign, in progress, done, all. "out" is
        // outgoing and must turn up in none of these.
        int index;
        QStringList ids;
    } const cases[] = {{0, {"abc"}}, {1, {"work"}}, {2, {"partner", "done"}}, {3, {"partner", "abc", "work", "done", "draft"}}};
    for (const Case &c : cases) {
        form->IncomingFilterComboBox->setCurrentIndex(c.index);
        // Lets the list make its rows before they are read.
        QCoreApplication::processEvents();
        QStringList got = ids(in);
        if (c.index == 3) {   // one date for most: their order among themselves is the database's
            std::sort(got.begin() + 1, got.end());
            QStringList want = c.ids;
            std::sort(want.begin() + 1, want.end());
            EXPECT_EQ(got, want);
        } else {
            EXPECT_EQ(got, c.ids) << c.index;
        }
    }
    form->IncomingFilterComboBox->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(in->ItemCount(), 1);
    // Kind, number and date make up the title; 5 March 2024 is written 05-03-2024.
    EXPECT_EQ(data(in, 0, "Text"), TEDIDocTypeName(UPD_500) + QStringLiteral(" № N-abc от 05-03-2024"));
    // The sum 1234.5 is shown with two decimals, 1234.50.
    EXPECT_EQ(data(in, 0, "Text3"), QStringLiteral("Сумма:  1234.50   id = abc"));
    EXPECT_EQ(data(in, 0, "Text4"), QStringLiteral("Ждёт подписи"));
    // The partner was removed above by setting its code to 0; the line stays empty and the row is
    // listed all the same.
    EXPECT_EQ(data(in, 0, "Text2"), QString());
    EXPECT_EQ(data(in, 0, "OperatorText"), TEDIOperatorName(opPlatforma));
    // The tag holds the packet's code in the database, the value OpenPacket() and LoadPacket()
    // take.
    EXPECT_EQ(in->Items().Item(0)->Tag, sign->Cod);

    form->IncomingFilterComboBox->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Without a number the "№" part is left out altogether.
    EXPECT_EQ(data(in, 0, "Text"), TEDIDocTypeName(UPD_500) + QStringLiteral(" от 05-03-2024"));
    // Without a sum just its label goes; the spaces before the id remain.
    EXPECT_EQ(data(in, 0, "Text3"), QStringLiteral("   id = work"));
    // This packet has no status text from the operator, so the general name of its status is
    // shown.
    EXPECT_EQ(data(in, 0, "Text4"), TEDIDocIncommingStatusName(edsSpecified));

    form->IncomingFilterComboBox->setCurrentIndex(2);
    QCoreApplication::processEvents();
    // Row 0 is "partner", the newer of the two finished packets; the name is followed by the INN.
    EXPECT_EQ(data(in, 0, "Text2"), QStringLiteral("ООО Поставщик 5000000002"));

    form->DocsTabControl->setCurrentWidget(form->OutgoingTabItem);
    form->OutgoingFilterComboBox->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(ids(form->OutgoingListView), QStringList{"out"});
    // Outgoing documents have their own status names, so the same edsSigned is looked up in
    // another function than for incoming ones.
    EXPECT_EQ(data(form->OutgoingListView, 0, "Text4"), TEDIDocOutgoingStatusName(edsSigned));
}

TEST_P(EDIMainFormTest, RowsAreMadeOnlyAsTheListShowsThem)
{
    registered();
    for (int i = 0; i < 500; ++i) {
        auto p = packet(QStringLiteral("p%1").arg(i), edsDelivered_need_Sign);
        // Each packet is a minute older than the one before, which makes the order certain: p0
        // comes first.
        p->DocDate = p->DocDate.addSecs(-60 * i);
        store(*p);
    }
    start();
    TListView *in = form->IncomingListView;
    // Fixed, because the number of rows made depends on the visible height; 400 gives the 5 rows
    // expected below.
    in->setFixedHeight(400);
    // Fills again after the change of height, so that the first rows are made for 400 and not for
    // the size the form had.
    form->FillIncomingDocs();
    ASSERT_TRUE(kit::waitUntil([in] { return in->LocalRect().height() > 0 && in->ItemCount() > 0; }));
    QCoreApplication::processEvents();
    ASSERT_DOUBLE_EQ(in->LocalRect().height(), 400);
    EXPECT_EQ(in->ItemCount(), 5);
    EXPECT_EQ(data(in, 0, "Text3"), QStringLiteral("   id = p0"));
    // Each scroll to the end brings a row or two more, never the whole list.
    int before = in->ItemCount();
    for (int step = 0; step < 3; ++step) {
        // Far beyond the content, so it means the end however many rows there are.
        in->SetScrollViewPos(1e6);
        in->repaint();
        ASSERT_TRUE(kit::waitUntil([in, before] { return in->ItemCount() > before; }));
        before = in->ItemCount();
    }
    // Starting at 5, three scrolls of one or two rows give 8 to 11. The limit leaves some room and
    // is still far from 500.
    EXPECT_LT(in->ItemCount(), 15);
}

TEST_P(EDIMainFormTest, AUPDFileBecomesADeliveredPacketListedUnderDone)
{
    registered();
    start();
    kit::TempDir files;
    const QString good = files.filePath(QStringLiteral("upd.xml"));
    // The quantity 2 at a price of 50 agrees with the row's sum of 100, which is expected later as
    // the packet's total.
    const QString text = upd(QStringLiteral("77"), QStringLiteral("<СведТов НаимТов=\"Молоко\" КолТов=\"2\" ЦенаТов=\"50\" СтТовУчНал=\"100\"/>"));
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TCp1251Codec::Encode(text));   // as the tax service's files come
    }
    const QString bad = files.filePath(QStringLiteral("bad.xml"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Файл><Документ>");
    }
    QString chosen;
    // Kept because the replacement refers to the local variable chosen and must not stay installed
    // after the test.
    const auto saved = TEDIMainForm::SelectUPDFile;
    TEDIMainForm::SelectUPDFile = [&chosen](QString &name, QWidget *) {
        name = chosen;
        return true;
    };
    auto countPackets = [this] { return db->EDIDatabase.query(QStringLiteral("select count(*) from EDIPackets")).scalar().toInt(); };

    chosen = bad;
    // The unfinished XML comes first, while the database is empty: a message is shown, nothing is
    // stored and the filter stays where it was.
    si->Expect(SI::message(QStringLiteral("Ошибка загрузки файла: ")));
    form->OperationsButton->click();
    form->LoadTTNButton->click();
    EXPECT_EQ(countPackets(), 0);
    EXPECT_EQ(form->IncomingFilterComboBox->currentIndex(), 0);

    chosen = good;
    form->LoadTTNButton->click();
    TEDIMainForm::SelectUPDFile = saved;
    ASSERT_EQ(countPackets(), 1);
    // The filter moves to the group that edsDelivered belongs to, so that the user sees the new
    // packet at once.
    EXPECT_EQ(form->IncomingFilterComboBox->currentText(), QStringLiteral("Завершено"));
    EXPECT_FALSE(form->OperationsDrawer->isVisible());
    ASSERT_EQ(form->IncomingListView->ItemCount(), 1);
    TEDIPacket stored;
    ASSERT_TRUE(db->LoadPacket(form->IncomingListView->Items().Item(0)->Tag, stored));
    EXPECT_EQ(stored.DocStatus, edsDelivered);
    EXPECT_EQ(stored.DocType, UPD_500);
    EXPECT_EQ(stored.EDIOperator, opXML);
    EXPECT_EQ(stored.PacketType, edtIncomming);
    EXPECT_EQ(stored.DocNumber, QStringLiteral("77"));
    EXPECT_EQ(stored.total_price, Currency::fromString("100"));
    // The file was written in windows-1251; the stored content must equal the original Unicode
    // text, character for character.
    EXPECT_EQ(stored.Content, text);
    // The stored text reads again as the waybill it was.
    TEDITTNForm ttn(*db);
    ttn.LoadTTN(stored.Cod);
    ASSERT_EQ(ttn.TTN().Rows.size(), 1u);
    // The name may be placed in either field, so the full name is compared if present and the
    // short one otherwise.
    EXPECT_EQ(ttn.TTN().Rows[0]->Product.FullName.isEmpty() ? ttn.TTN().Rows[0]->Product.ShortName
                                                          : ttn.TTN().Rows[0]->Product.FullName,
              QStringLiteral("Молоко"));
    EXPECT_EQ(stored.Contragent.INN, QStringLiteral("5000000002"));
    // The file brings no operator identifier, yet the packet must have an id.
    EXPECT_FALSE(stored.id.isEmpty());
}

TEST_P(EDIMainFormTest, ANewDocumentEndsInAClearAnswerForEveryOutcome)
{
    registered();
    start();
    TDBBackDataModule back;
    back.ConnectDB(true);
    TRestDoc doc;
    doc.DocType = rdtTTNMinus;
    doc.TTNNumber = QStringLiteral("R-1");
    doc.DocDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    back.SaveRestDoc(doc, true);
    // Saving fills in the code. The choosers below build on it, and 0 would mean "nothing chosen".
    ASSERT_GT(doc.Cod, 0);

    int chosen = 0;
    const auto saved = TEDIMainForm::SelectStockDoc;
    TEDIMainForm::SelectStockDoc = [&chosen](QWidget *) { return chosen; };
    form->NewDocButton->click();   // nothing chosen: nothing sent
    // No document was saved under this code, so loading it fails.
    chosen = doc.Cod + 100;        // a document that does not load is dropped without a message
    form->NewDocButton->click();
    EXPECT_EQ(script.count(QStringLiteral("SendTTN")), 0);
    EXPECT_TRUE(si->AskedSoFar().isEmpty());

    // From here the document exists and each click reaches the operator. A lost answer has its own
    // message: the document may have arrived, so neither success nor failure is claimed.
    chosen = doc.Cod;
    struct Case {
        OperatorScript::Answer answer;
        const char *message;
    } const cases[] = {
        {OperatorScript::Answer::Yes, "Документ отправлен"},
        {OperatorScript::Answer::No, "Ошибка отправки документа: Документ уже подписан"},
        {OperatorScript::Answer::Lost, "Нет ответа оператора ЭДО, результат отправки неизвестен"},
    };
    for (const Case &c : cases) {
        script.sendTTN = c.answer;
        si->Expect(SI::message(QString::fromUtf8(c.message)));
        form->NewDocButton->click();
        // The wait dialog must be gone after a refusal or a lost answer as well as after success.
        EXPECT_FALSE(WaitDialog());
    }
    // Three clicks, three calls: a lost answer does not lead to a second sending.
    EXPECT_EQ(script.count(QStringLiteral("SendTTN R-1")), 3);
    TEDIMainForm::SelectStockDoc = saved;
}

TEST_P(EDIMainFormTest, TheIdentifierIsCopiedAndTheSettingsWriteTheirDatesBack)
{
    registered();
    start();
    si->Expect(SI::message(QStringLiteral("ID скопирован в буфер обмена")));
    form->IDLabel->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), script.EDIID);

    // Both dates have a time of day, which the date editors do not show; the checks at the end
    // depend on it.
    const QDateTime in(QDate(2024, 3, 1), QTime(13, 45)), out(QDate(2024, 2, 1), QTime(8, 0));
    Options->SetEDIIncomingRequestDate(OwnINN, in);
    Options->SetEDIOutgoingRequestDate(OwnINN, out);
    // The settings window holds up the click that opens it, so its handling is arranged first.
    // Escape closes it, and the dates are still written back.
    kit::whenTrue([] { return openForm<TEDIOptionsForm>() != nullptr; }, [] {
        auto *o = openForm<TEDIOptionsForm>();
        EXPECT_EQ(o->IncomingDateEdit->date(), QDate(2024, 3, 1));
        o->OutgoingDateEdit->setDate(QDate(2024, 1, 15));
        uitest::press(o, Qt::Key_Escape);
    });
    form->OptionsButton->click();
    EXPECT_EQ(Options->GetEDIIncomingRequestDate(OwnINN), in);   // shown, unchanged: written back as it was
    // An edited date starts at midnight, while the untouched one above keeps its 13:45.
    EXPECT_EQ(Options->GetEDIOutgoingRequestDate(OwnINN), QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
}

TEST_P(EDIMainFormTest, TheCabinetOpensTheOperatorsSiteOrSaysItCouldNot)
{
    registered();
    start();
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the browser opens" : "the browser fails");
        // Stands in for the desktop's browser and reports success or failure as told. It lives for
        // one round, so opened holds that round's address alone.
        kit::DesktopOpenerDouble desktop(opens);
        if (!opens)
            si->Expect(SI::message(QStringLiteral("Не удалось открыть кабинет оператора ЭДО: https://127.0.0.1/cabinet")));
        form->CabinetButton->click();
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/cabinet"))});
    }
}

// Every control of the screen: its caption (and hint), where it shows, and
// the window, message, choice or pass it leads to. The screen has no hot
// keys of its own: it is worked by touch and the mouse.
TEST_P(EDIMainFormTest, EveryControlShowsItsCaptionWhereItBelongsAndReachesItsWork)
{
    registered();
    start();
    kit::DesktopOpenerDouble desktop(true);
    // The choosers count their calls and answer as if cancelled, so a click is proved to reach
    // them and no further work follows.
    int filesAsked = 0, docsAsked = 0;
    const auto savedFile = TEDIMainForm::SelectUPDFile;
    const auto savedDoc = TEDIMainForm::SelectStockDoc;
    TEDIMainForm::SelectUPDFile = [&filesAsked](QString &, QWidget *) { ++filesAsked; return false; };
    TEDIMainForm::SelectStockDoc = [&docsAsked](QWidget *) { ++docsAsked; return 0; };
    // Puts the choosers back in its destructor, since an ASSERT in the loop leaves the function
    // early and would pass over restoring lines at the end.
    struct Restore {
        decltype(TEDIMainForm::SelectUPDFile) file;
        decltype(TEDIMainForm::SelectStockDoc) doc;
        ~Restore()
        {
            TEDIMainForm::SelectUPDFile = file;
            TEDIMainForm::SelectStockDoc = doc;
        }
    } restore{savedFile, savedDoc};
    const auto passes = [this] { return script.count(QStringLiteral("GetLicenseInfo")); };
    // A pass is over when its thread has ended and the wait dialog is closed.
    const auto passOver = [] { return kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }); };

    // Says what has to be opened before the control can be seen: nothing, its tab, the drawer, the
    // menu or the info bar.
    enum Place { Top, InTab, InDrawer, InMenu, InInfoBar };
    struct Case {
        const char *name;
        QWidget *control;
        QString caption, hint;
        Place place;
        QWidget *tab;   // the tab it lives on, if any
        std::function<bool()> reach;   // clicks it; true when its work is done
    };
    const QStringList incoming{"На подпись", "В процессе", "Завершено", "Все"};
    const QStringList outgoing{"Ожидает подпись получателя", "В процессе", "Завершено", "Все"};
    const auto items = [](QComboBox *c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    // The order matters: all rows work on one form, and the row "close" must come last because it
    // ends that form. The choosers' counters and desktop.opened are compared with a single use, so
    // each of those controls has one row.
    const Case cases[] = {
        {"incoming tab", form->IncomingTabItem, "Входящие", {}, Top, nullptr,
         [&] {
             form->DocsTabControl->setCurrentIndex(form->DocsTabControl->indexOf(form->IncomingTabItem));
             return form->IncomingListView->isVisible();
         }},
        {"outgoing tab", form->OutgoingTabItem, "Исходящие", {}, Top, nullptr,
         [&] {
             form->DocsTabControl->setCurrentIndex(form->DocsTabControl->indexOf(form->OutgoingTabItem));
             return form->OutgoingListView->isVisible();
         }},
        {"incoming filter", form->IncomingFilterComboBox, incoming.join(QStringLiteral("|")), "Фильтр по статусу документа", InTab,
         form->IncomingTabItem,
         [&] {
             form->IncomingFilterComboBox->setCurrentIndex(3);
             return form->IncomingFilterComboBox->currentText() == "Все";
         }},
        {"outgoing filter", form->OutgoingFilterComboBox, outgoing.join(QStringLiteral("|")), "Фильтр по статусу документа", InTab,
         form->OutgoingTabItem,
         [&] {
             form->OutgoingFilterComboBox->setCurrentIndex(2);
             return form->OutgoingFilterComboBox->currentText() == "Завершено";
         }},
        {"incoming search", form->IncomingSearchButton, "Поиск", {}, InTab, form->IncomingTabItem,
         [&] {
             form->IncomingSearchButton->click();
             const bool shown = form->IncomingListView->SearchVisible();
             form->IncomingSearchButton->click();
             return shown && !form->IncomingListView->SearchVisible();
         }},
        {"outgoing search", form->OutgoingSearchButton, "Поиск", {}, InTab, form->OutgoingTabItem,
         [&] {
             form->OutgoingSearchButton->click();
             const bool shown = form->OutgoingListView->SearchVisible();
             form->OutgoingSearchButton->click();
             return shown && !form->OutgoingListView->SearchVisible();
         }},
        {"operations", form->OperationsButton, "Операции", "Создать новый документ", InTab, form->IncomingTabItem,
         [&] {
             // The button works both ways: the first click opens the drawer and the second closes
             // it, so the next row finds it closed.
             form->OperationsButton->click();
             const bool opened = form->OperationsDrawer->isVisible() && form->OperationsDrawer->width() == 350;
             form->OperationsButton->click();
             return opened && !form->OperationsDrawer->isVisible();
         }},
        {"file waybill", form->LoadTTNButton, "Загрузить ТТН из файла", {}, InDrawer, form->IncomingTabItem,
         [&] {
             form->LoadTTNButton->click();
             return filesAsked == 1;
         }},
        {"new document", form->NewDocButton, "Новый документ", {}, InTab, form->OutgoingTabItem,
         [&] {
             form->NewDocButton->click();
             return docsAsked == 1;
         }},
        {"menu", form->MenuButton, "Меню", {}, Top, nullptr,
         [&] {
             form->MenuButton->click();
             const bool opened = form->SideMenu->isVisible();
             form->MenuButton->click();
             return opened && !form->SideMenu->isVisible();
         }},
        {"identifier", form->IDLabel, script.EDIID, "Скопировать идентификатор", Top, nullptr,
         [&] {
             si->Expect(SI::message(QStringLiteral("ID скопирован в буфер обмена")));
             form->IDLabel->click();
             return QGuiApplication::clipboard()->text() == script.EDIID;
         }},
        {"change organisation", form->ChangeOrgButton, "Сменить организацию", {}, InMenu, nullptr,
         [&] {
             const int before = passes();
             form->ChangeOrgButton->click();
             // Evaluated from left to right: passOver() has to wait before the passes are counted,
             // or the new one might not be in the count yet.
             return cert.selects.load() == 1 && passOver() && passes() == before + 1;
         }},
        {"update", form->UpdateButton, "Обновить данные", {}, InMenu, nullptr,
         [&] {
             const int before = passes();
             form->UpdateButton->click();
             return passOver() && passes() == before + 1;
         }},
        {"registration", form->RegisterButton, "Регистрация", {}, InMenu, nullptr,
         [&] {
             bool opened = false;
             kit::whenTrue([] { return openForm<TEDIRegisterForm>() != nullptr; }, [&] {
                 opened = true;
                 openForm<TEDIRegisterForm>()->close();
             });
             form->RegisterButton->click();
             return opened;
         }},
        {"cabinet", form->CabinetButton, "Кабинет оператора", {}, InMenu, nullptr,
         [&] {
             form->CabinetButton->click();
             return desktop.opened == QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/cabinet"))};
         }},
        {"settings", form->OptionsButton, "Настройки", {}, InMenu, nullptr,
         [&] {
             QString header;
             kit::whenTrue([] { return openForm<TEDIOptionsForm>() != nullptr; }, [&] {
                 auto *o = openForm<TEDIOptionsForm>();
                 header = o->HeaderLabel->text();
                 uitest::press(o, Qt::Key_Escape);
             });
             form->OptionsButton->click();
             return header == "Настройки ЭДО";
         }},
        {"info bar", form->CloseInfoButton, "Закрыть", {}, InInfoBar, nullptr,
         [&] {
             form->CloseInfoButton->click();
             // Closing the bar by hand is its way out here, as ShowIndicator() was called without
             // a pass that could hide it.
             return !form->InfoBar->isVisible();
         }},
        {"close", form->MenuCloseButton, "Закрыть", {}, InMenu, nullptr,
         [&] {
             form->MenuCloseButton->click();
             QCoreApplication::processEvents();
             // The form may be hidden or already deleted at this point; the null check comes first
             // because it cannot be asked for its visibility once deleted.
             return !form || !form->isVisible();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stops before a control of a deleted form is touched.
        ASSERT_TRUE(form);
        ASSERT_NE(c.control, nullptr);
        // The kind of widget decides where the caption is read: the joined entries of a combo box,
        // the text of a button, or else the tab title of a page.
        if (auto *combo = qobject_cast<QComboBox *>(c.control))
            EXPECT_EQ(items(combo).join(QStringLiteral("|")), c.caption);
        else if (auto *button = qobject_cast<QPushButton *>(c.control))
            EXPECT_EQ(button->text(), c.caption);
        else
            EXPECT_EQ(form->DocsTabControl->tabText(form->DocsTabControl->indexOf(c.control)), c.caption);
        if (!c.hint.isEmpty())
            EXPECT_EQ(c.control->toolTip(), c.hint);
        if (auto *button = qobject_cast<QPushButton *>(c.control))
            EXPECT_TRUE(button->shortcut().isEmpty());
        // The tab is chosen before the drawer is opened or visibility is checked, since controls
        // on a hidden page are never visible.
        if (c.tab)
            form->DocsTabControl->setCurrentWidget(c.tab);
        QCoreApplication::processEvents();
        // A control in the drawer, the menu or the info bar must first be hidden; then its
        // container is opened and it must show.
        if (c.place == InDrawer) {
            EXPECT_FALSE(c.control->isVisible());
            form->OperationsButton->click();
        } else if (c.place == InMenu) {
            EXPECT_FALSE(c.control->isVisible());
            form->MenuButton->click();
        } else if (c.place == InInfoBar) {
            EXPECT_FALSE(c.control->isVisible());
            form->ShowIndicator(QStringLiteral("Нет связи"));
            EXPECT_EQ(form->InfoLabel->text(), "Нет связи");
        }
        QCoreApplication::processEvents();
        // The two tab pages are left out: they are at the top without a tab of their own, and a
        // page is not visible until its row has selected it.
        if (c.place != Top || c.tab)
            EXPECT_TRUE(c.control->isVisible());
        else if (qobject_cast<QPushButton *>(c.control))
            EXPECT_TRUE(c.control->isVisible());
        EXPECT_TRUE(c.reach());
        if (c.place == InMenu && form)
            EXPECT_FALSE(form->SideMenu->isVisible());   // the menu closes as its item runs
    }
    // The message about the copied identifier is the single one; no other control may have asked
    // anything.
    EXPECT_TRUE(si->AskedSoFar().size() == 1);
}

TEST_P(EDIMainFormTest, ARowOpensTheWaybillAndADecisionRefillsTheListAndStartsAPass)
{
    registered();
    auto p = packet(QStringLiteral("W1"), edsDelivered_need_Sign);
    p->Content = upd(QStringLiteral("77"), QStringLiteral("<СведТов НаимТов=\"Хлеб\" КолТов=\"1\" ЦенаТов=\"30\"/>"));
    store(*p);
    start();
    ASSERT_EQ(form->IncomingListView->ItemCount(), 1);
    // Taken after the first pass is over, so that the difference below belongs to the decision
    // alone.
    const int passes = script.count(QStringLiteral("GetLicenseInfo"));
    si->Expect(SI::message(QStringLiteral("Документ успешно отправлен")));
    // OpenPacket() does not return until the waybill window closes, so the decision is made from
    // this callback: open the choice, pick acceptance, send.
    kit::whenTrue([] { return openForm<TEDITTNForm>() != nullptr; }, [] {
        TEDITTNForm *ttn = openForm<TEDITTNForm>();
        EXPECT_EQ(ttn->Packet().id, QStringLiteral("W1"));
        ttn->AcceptButton->click();
        ttn->AcceptRadio->click();
        ttn->SendButton->click();
    });
    // Opened by the row's tag, the packet's code, and not by its position in the list.
    form->OpenPacket(form->IncomingListView->Items().Item(0)->Tag);
    EXPECT_EQ(script.count(QStringLiteral("AcceptDoc true W1")), 1);
    EXPECT_EQ(form->IncomingListView->ItemCount(), 0);   // signed: no longer waiting for a signature
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning(); }));
    // Exactly one pass more: the decision starts one, and refilling the list does not start
    // another.
    EXPECT_EQ(script.count(QStringLiteral("GetLicenseInfo")), passes + 1);
}

TEST_P(EDIMainFormTest, ChangingTheOrganisationAsksForACertificateAndRunsAPass)
{
    registered();
    start();
    const int passes = script.count(QStringLiteral("GetLicenseInfo"));
    form->MenuButton->click();
    EXPECT_TRUE(form->SideMenu->isVisible());
    form->ChangeOrgButton->click();
    // The menu closes as soon as the item runs, before the pass is waited for.
    EXPECT_FALSE(form->SideMenu->isVisible());
    EXPECT_EQ(cert.selects.load(), 1);
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
    EXPECT_EQ(script.count(QStringLiteral("GetLicenseInfo")), passes + 1);
    // The label must follow the certificate service, not keep the text it had when the screen was
    // shown.
    EXPECT_EQ(form->CertLabel->text(), cert.SelectedSertificateInfo());
}

TEST_P(EDIMainFormTest, APassOverHTTPSShowsASlowAnswerAndALostOneEndsAsAnError)
{
    registered();
    kit::EdiOperatorStandIn api;
    TCurlHandle::SetTestTrustedCertificate(api.certificatePem());
    SetEDIOperatorMaker([&api](TEDIOperator) { return std::make_unique<HttpsOperator>(api.apiUrl()); });
    kit::HttpReply slow(200, R"({"id":"2BE-HTTPS"})", "application/json");
    // The delay gives the wait dialog time to appear and be seen while the pass waits for its
    // answer.
    slow.delayMs = 300;
    kit::HttpReply dropped(200, R"({"id":"never"})", "application/json");
    dropped.dropConnection = true;
    kit::HttpReply late(200, R"({"id":"too late"})", "application/json");
    late.delayMs = 3000;   // past the client's time-out
    // One reply for each pass, in this order: the pass at the start gets the slow one, and the two
    // started by hand get the dropped connection and the late answer.
    api.onSequence("GET", "tariff", {slow, dropped, late});

    form = new TEDIMainForm;
    form->show();
    ASSERT_TRUE(kit::waitUntil([] { return WaitDialog() != nullptr; }));
    ASSERT_TRUE(kit::waitUntil([this] { return form->IDLabel->text() == QStringLiteral("2BE-HTTPS"); }));
    ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));

    for (int attempt = 0; attempt < 2; ++attempt) {
        // Accepts a message of whatever wording, as the text of a network error is not fixed here;
        // it is then compared with the info bar, which must show the same.
        si->Expect(SI::message());
        form->StartUpdateThread();
        ASSERT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning() && !WaitDialog(); }));
        // One more message for each failing pass: 1 after the first, 2 after the second.
        ASSERT_EQ(si->AskedSoFar().size(), attempt + 1);
        EXPECT_EQ(form->InfoLabel->text(), si->AskedSoFar().last().text);
        EXPECT_FALSE(form->InfoLabel->text().isEmpty());
        EXPECT_EQ(form->IDLabel->text(), QStringLiteral("2BE-HTTPS"));   // the record stays as stored
    }
    TCurlHandle::SetTestTrustedCertificate(QByteArray());
}

MIRVALT_DB_TEST_SUITE(EDIMainFormTest);

TEST(EDIMainFormFileTest, AWaybillNameTypedWithoutExtensionIsLookedUpAsXml)
{
    kit::TempDir files;
    // Both files start with "upd" and none is called just that, so the typed name leads to the
    // right one through the default suffix alone.
    for (const char *name : {"upd.xml", "upd.zip"}) {
        QFile f(files.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString suffix;
    // SelectUPDFile() holds up the caller while its dialog is open, so the dialog has to be worked
    // from a call queued beforehand.
    uitest::later([&suffix] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        suffix = dialog->defaultSuffix();
        dialog->selectFile(QStringLiteral("upd"));   // typed without extension
        // Through the base class, because accept() is protected in QFileDialog and public in
        // QDialog.
        static_cast<QDialog *>(dialog)->accept();
    });
    QString name = files.filePath(QStringLiteral("upd"));
    ASSERT_TRUE(TEDIMainForm::SelectUPDFile(name, nullptr));
    EXPECT_EQ(suffix, QStringLiteral("xml"));
    // The argument serves both ways: it goes in without an extension and comes back as the file
    // chosen.
    EXPECT_EQ(name, files.filePath(QStringLiteral("upd.xml")));
}
