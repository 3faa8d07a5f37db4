/*
 * Drives the sale screen's service drawer with simulated keys, taps and barcode input, then checks
 * the visible page, captions, settings and register operations that result. The fixture prepares
 * the database and global pointers, open() builds a form over either one virtual register or a
 * pair of recording registers, and key() and click() send input and let the event queue drain.
 * Prompts raised by a handler are answered by a ScriptedInteraction, so it has to exist before the
 * input that triggers them. Effects are read back from the register's Calls list, the form's
 * picked list, Options, or the current check. The form is destroyed before the check store and
 * database it works with.
 */
#include "catalog/catalogtestsupport.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "report/reporttestsupport.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/recordingfr.h"
#include "kit/scriptedinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaserviceframe.h"
#include "sale/ui/kassaformproductframe.h"
#include "core/ui/buttonsframe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

using kit::ScriptedInteraction;

namespace {

// Brings the widgets to rest after input. Qt does not deliver DeferredDelete from a plain
// processEvents() when no event loop is running, so those events are sent explicitly. It repeats
// three times because handling one event may post another, for example a closing frame that calls
// deleteLater() on a child.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// A fiscal register with a serial, recording its operations.
class PanelFR : public kit::RecordingFR {
public:
    // The number becomes part of both serials, which keeps the two registers of a pair
    // distinguishable.
    explicit PanelFR(int n) : kit::RecordingFR(n) {}
    void UpdateFRStatus(bool fast) override
    {
        // The base runs first, since it records the call and may fill Status; the serials and
        // clock are then written over its result. Number 2 gives "SN2" and "FN2".
        kit::RecordingFR::UpdateFRStatus(fast);
        Status.FRSerial.FRSerialNumber = "SN" + QString::number(FRParams.FRNumber);
        Status.FRSerial.FNSerialNumber = "FN" + QString::number(FRParams.FRNumber);
        Status.KKMDateTime = DateTimeUtils::Now();
    }
    // From here on each override only appends its own name to Calls, so a test recognises the
    // operation by that exact string.
    void OpenDrawer() override { Calls << QStringLiteral("OpenDrawer"); }
    void PrintOFDStatus() override { Calls << QStringLiteral("PrintOFDStatus"); }
    void PrintTaxReport() override { Calls << QStringLiteral("PrintTaxReport"); }
    void PrintDepartmentReport() override { Calls << QStringLiteral("PrintDepartmentReport"); }
    void PrintCashierReport() override { Calls << QStringLiteral("PrintCashierReport"); }
    void PrintOFDExchangeStatus() override { Calls << QStringLiteral("PrintOFDExchangeStatus"); }
};

// The sale screen whose pickers of archived receipts and buyers only say they
// were opened.
class PickerRecordingForm : public TKassaForm {
public:
    using TKassaForm::TKassaForm;
    // Openings in order of occurrence; a test that compares the whole list also proves that no
    // second picker was opened.
    QStringList picked;
    // Returning false reports that nothing was picked, and the receipt passed in is left
    // untouched, so the caller's flow ends at the picker.
    bool PickArhivCheck(TCheck &, int, int) override
    {
        picked << QStringLiteral("archive");
        return false;
    }
    bool PickContragent(int &) override
    {
        picked << QStringLiteral("buyer");
        return false;
    }
};

// The sale screen's service drawer driven by keys and clicks.
class KassaServiceTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before kassa is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        // A global, non-owning pointer to the fixture's module; TearDown clears it before the base
        // fixture is torn down.
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    // Runs even when SetUp stopped early, in which case form and store are still null and both
    // deletions do nothing. The order matters: the form goes first, settle() flushes what it left
    // for deferred deletion, and only then are the store and the database module withdrawn.
    void TearDown() override
    {
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    // Creates and shows the form. With fiscalPair both register settings are switched on and the
    // factory makes PanelFR objects; otherwise it makes TNonFR. With recordPickers the form is a
    // PickerRecordingForm, which is what permits the static_cast to that type in the table test.
    void open(bool fiscalPair = false, bool recordPickers = false)
    {
        form = recordPickers ? new PickerRecordingForm(*kassa) : new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        if (fiscalPair) {
            Options->SetUseFR(true);
            Options->SetUseFR2(true);
            // The factory is installed before show(), because the register list is expected to
            // exist once the form has been shown and settled.
            form->Sale().FRFactory = [](int n) { return std::make_unique<PanelFR>(n); };
        } else {
            form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        }
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
    }
    // Reads through form, so this and the helpers below may be used only after a form has been
    // created.
    TKassaServiceFrame *panel() const { return form->ServiceMultiView; }
    bool shown() const { return form->ServiceMenuShown(); }
    void key(Qt::Key k)
    {
        QTest::keyClick(form, k);
        settle();
    }
    // The caption is taken from a QLabel inside the button, not from the button's own text. A
    // missing button or label yields an empty string, so a comparison fails instead of crashing.
    QString caption(const char *button) const
    {
        auto *b = panel()->findChild<QPushButton *>(QLatin1String(button));
        auto *l = b ? b->findChild<QLabel *>() : nullptr;
        return l ? l->text() : QString();
    }
    void click(const char *button)
    {
        auto *b = panel()->findChild<QPushButton *>(QLatin1String(button));
        // The visibility check keeps a tap from reaching a button on a page that is not showing,
        // since QTest would deliver the event to a hidden widget as well.
        ASSERT_TRUE(b && b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    // Does not own the form: TearDown deletes it, and the pointer turns null by itself if the form
    // is destroyed earlier.
    QPointer<TKassaForm> form;
};

TEST_P(KassaServiceTest, ButtonsRunTheCodeOfTheirKeysOnOneVirtualRegister)
{
    ScriptedInteraction script;
    open();
    key(Qt::Key_F12);
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel()->CurrentPage(), TKassaServiceFrame::ServicePage);
    // With a single register there is nothing to choose between, and the two cash buttons carry
    // the receipt and shift numbers instead of paying in and out.
    EXPECT_FALSE(panel()->ChoiseFRPanel->isVisible());
    EXPECT_EQ(caption("CashIncomeButton"), "Номер чека (F4)");
    EXPECT_EQ(caption("CashOutcomeButton"), "Номер смены (F3)");

    script.Expect(ScriptedInteraction::type("Введите новый номер чека:", "10"));
    key(Qt::Key_F4);
    // The setting keeps the last number used, not the next one: typing 10 stores 9, and typing 20
    // below stores 19 while the open check gets DocNumber 20.
    EXPECT_EQ(Options->LastCheckNumber(), 9);
    EXPECT_FALSE(shown());   // a new sale closes the drawer

    key(Qt::Key_F12);
    script.Expect(ScriptedInteraction::type("Введите новый номер чека:", "20"));
    click("CashIncomeButton");
    EXPECT_EQ(Options->LastCheckNumber(), 19);
    EXPECT_EQ((*form->Sale().FRList)[0]->Check->DocNumber, 20);

    key(Qt::Key_F12);
    key(Qt::Key_F9);
    EXPECT_EQ(panel()->CurrentPage(), TKassaServiceFrame::ReportsPage);
    EXPECT_FALSE(panel()->PinPadReportButton->isVisible());
    // Esc goes back one level at a time: from reports to the service page, then from the service
    // page to a closed drawer.
    key(Qt::Key_Escape);
    EXPECT_EQ(panel()->CurrentPage(), TKassaServiceFrame::ServicePage);
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(form->isVisible());   // Esc closed the drawer, not the screen
}

// The virtual register prints no paper: the screen tells the report was taken.
TEST_P(KassaServiceTest, XReportOnTheVirtualRegisterSaysItWasDone)
{
    ScriptedInteraction script;
    open();
    key(Qt::Key_F12);
    ASSERT_TRUE(shown());
    script.Expect(ScriptedInteraction::message("X-отчет снят"));
    click("XButton");
    // Fatal on purpose, because the next line indexes element 0.
    ASSERT_EQ(script.AskedSoFar().size(), 1);
    EXPECT_EQ(script.AskedSoFar()[0].text, "X-отчет снят");
}

TEST_P(KassaServiceTest, RegisterChoiceSendsTheOperationToTheChosenRegister)
{
    ScriptedInteraction script;
    open(true);
    key(Qt::Key_F12);
    ASSERT_TRUE(panel()->ChoiseFRPanel->isVisible());
    EXPECT_EQ(caption("CashIncomeButton"), "Внесение (F4)");
    key(Qt::Key_Right);
    EXPECT_TRUE(panel()->FR2RadioButton->isChecked());
    key(Qt::Key_F1);
    // The cast holds because open(true) makes every register a PanelFR. The filter keeps entries
    // starting with X or Cash, so status updates and other recorded calls do not disturb the exact
    // comparisons.
    auto calls = [this](int i) {
        return static_cast<PanelFR *>((*form->Sale().FRList)[i])->Calls.filter(QRegularExpression("^(X|Cash)"));
    };
    EXPECT_TRUE(calls(0).isEmpty());
    EXPECT_EQ(calls(1), QStringList{"X"});

    key(Qt::Key_F12);
    key(Qt::Key_Left);
    // The amount is typed with a decimal comma and reaches the register as a number recorded with
    // a point: "1500,50" becomes "CashInCome 1500.50".
    script.Expect(ScriptedInteraction::type("Введите сумму внесения", "1500,50"));
    click("CashIncomeButton");
    EXPECT_EQ(calls(0), QStringList{"CashInCome 1500.50"});
}

TEST_P(KassaServiceTest, ReceiptParametersShowTheChosenValues)
{
    ScriptedInteraction script;
    open();
    form->ShowCheckParams();
    settle();
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel()->CurrentPage(), TKassaServiceFrame::CheckParamsPage);
    EXPECT_EQ(panel()->CheckParamsDetail.value("SNOListBoxItem")->text(), "По умолчанию");
    // The entry in the choice list carries a note that the system is not registered; the detail
    // text checked below shows the name without that note.
    script.Expect(ScriptedInteraction::choose("Выберите систему налогобложения", "Общая (ОСН) (не зарегистрирована)"));
    key(Qt::Key_F2);
    EXPECT_EQ(panel()->CheckParamsDetail.value("SNOListBoxItem")->text(), "Общая (ОСН)");
    script.Expect(ScriptedInteraction::type("Введите ИНН организации покупателя", "7707083893"));
    key(Qt::Key_F6);
    EXPECT_EQ((*form->Sale().FRList)[0]->Check->ContragentINN, "7707083893");
    // The page is opened anew before reading, so the detail text is checked as filled from the
    // check's stored value.
    form->ShowCheckParams();
    settle();
    EXPECT_EQ(panel()->CheckParamsDetail.value("ContragentINNListBoxItem")->text(), "7707083893");
}

TEST_P(KassaServiceTest, KeypadBesideAnEditingFrameTypesIntoIt)
{
    ScriptedInteraction script;
    // The product is saved without a price being set, and its barcode is the one fed to the form
    // below.
    TProduct p;
    p.ShortName = p.FullName = "Конфеты";
    p.SetProductType(ptNotAlcohol);
    p.AddBarcode("4600000000011");
    kassa->SaveProduct(p, false);
    open();
    EXPECT_FALSE(form->ButtonsFrame);   // made with the first frame
    // Feeds the barcode straight into the form's data handler, with no scanner device involved.
    // The product frame it opens is the editing frame under test.
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(form->ButtonsFrame && form->ButtonsFrame->isVisible());
    QTest::mouseClick(form->ButtonsFrame->Button2, Qt::LeftButton);
    QTest::mouseClick(form->ButtonsFrame->Button5, Qt::LeftButton);
    // The taps append digits in order, 2 and then 5, so the label reads "25".
    EXPECT_EQ(editor->PriceEnterLabel->text(), "25");
    // The keypad must fit inside the tab and the editor must end before it begins. QRect::right()
    // is left + width - 1, so an editor 700 pixels wide at x = 0 ends at 699 and passes beside a
    // keypad starting at 700.
    EXPECT_LE(form->ButtonsFrame->geometry().right(), form->FramesTabItem->width());
    EXPECT_LE(editor->geometry().right(), form->ButtonsFrame->geometry().left());
}

// The archive picker answered with a stored receipt.
class PickingForm : public TKassaForm {
public:
    PickingForm(TDBKassaDataModule &kassa, int cod) : TKassaForm(kassa), m_kassa(kassa), m_cod(cod) {}
    // Loads the receipt with the stored code into the caller's check and passes on LoadCheck's
    // result as the picker's answer, so a failed load looks like nothing picked.
    bool PickArhivCheck(TCheck &check, int, int) override { return m_kassa.LoadCheck(m_cod, check, "111", false); }

private:
    // A reference, so the module has to outlive the form; the fixture's TearDown deletes the form
    // first.
    TDBKassaDataModule &m_kassa;
    int m_cod;
};

TEST_P(KassaServiceTest, GoodsReceiptOfTheChosenArchivedReceiptIsPrinted)
{
    ScriptedInteraction script;
    Options->SetRealPath(reporttest::resources());
    auto &c = kassa->KassaDatabase;
    // The receipt and its row are tied by code 41, the same code handed to PickingForm. The sums
    // agree: 2 pieces at 120.5 make the 241 stored in the header.
    c.exec("insert into CheckData (Cod, Smena, DocDate, DocNumber, Summa, CheckTypeCod, StatusCod, FRSerialNumber, "
           "FNSerialNumber, Kassir) values (41, 3, :D, 118, 241, 0, 2, '0001', '9999', 'Иванова')",
           {{"D", QDateTime(QDate(2026, 3, 5), QTime(10, 0))}});
    c.exec("insert into CheckRows (RowNum, ProductName, ProductCod, Price, Quantity, DiscountSumma, CheckCod, Deleted) "
           "values (1, 'Сок яблочный', 0, 120.5, 2, 0, 41, :Del)",
           {{"Del", false}});
    // Stands in for the preview window: the report is saved as a PDF and its text kept, so the
    // assertions look at what would be printed.
    struct Screens : IReportScreens {
        QString text, folder;
        void ShowPreview(TReportDataModule &m, QObject *, const TReport *) override
        {
            text = reporttest::pdfText(reporttest::savePdf(m, folder + "/goods.pdf"));
        }
        void ShowDesigner(TReportDataModule &, QObject *) override {}
    } screens;
    screens.folder = QDir::tempPath();
    SetReportScreens(&screens);
    // Built by hand because open() cannot create a PickingForm; the factory again precedes show().
    form = new PickingForm(*kassa, 41);
    form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
    form->resize(1024, 768);
    form->show();
    settle();
    key(Qt::Key_F12);
    key(Qt::Key_F9);
    // F12 opens the drawer, F9 its reports page, and F2 there asks for the goods receipt, which
    // runs the picker and then the preview.
    key(Qt::Key_F2);
    // The registered pointer refers to a local object while the form lives on until TearDown, so
    // it is withdrawn before the test body ends.
    SetReportScreens(nullptr);
    EXPECT_TRUE(screens.text.contains("№ 118")) << screens.text.toStdString();
    EXPECT_TRUE(screens.text.contains("Сок яблочный"));
    // Any run of whitespace is accepted between the label and the sum, as text extracted from a
    // PDF depends on the layout.
    EXPECT_TRUE(screens.text.contains(QRegularExpression("ИТОГ\\s+241\\.00")));
    EXPECT_FALSE(shown());
}

// Every control of the service drawer with its caption and key, shown under its
// rule, and reaching its handler by its key and by a tap, on a pair of registers.
TEST_P(KassaServiceTest, EachControlShowsItsCaptionAndReachesItsHandlerByKeyAndTap)
{
    using K = ScriptedInteraction::Kind;
    // These three settings govern the controls checked at the end of the test, which are expected
    // to stay hidden until they are switched on.
    Options->SetUseCrashMode(false);
    Options->SetUseNonFiscalMode(false);
    Options->SetUsePinpad(false);
    open(true, true);
    auto *f = static_cast<PickerRecordingForm *>(form.data());
    // Works on a copy and drops the status updates, so that whole-list comparisons see only real
    // operations. Index 0 is the first register, index 1 the second.
    auto calls = [this](int i) {
        QStringList out = static_cast<PanelFR *>((*form->Sale().FRList)[i])->Calls;
        out.removeAll(QStringLiteral("UpdateFRStatus"));
        return out;
    };
    auto clearCalls = [this] {
        for (int i = 0; i < 2; ++i)
            static_cast<PanelFR *>((*form->Sale().FRList)[i])->Calls.clear();
        static_cast<PickerRecordingForm *>(form.data())->picked.clear();
    };
    QStringList logs;
    // Each entry has the form "tag|message", the shape the row for postponed receipts looks for.
    // The lambda refers to the local list, so it is valid only while this test body runs.
    SetLogObserver([&logs](TLogType, const QString &message, const QString &tag) { logs << tag + u'|' + message; });
    // One control: where it is, what it says, which key runs it, the prompts it raises with their
    // answers, and a predicate evaluated after the input has settled.
    struct Row {
        int page;
        const char *name;
        QString caption;
        int key;                                 // 0: tapped only
        QList<ScriptedInteraction::Step> asked;  // what the handler asks
        std::function<bool()> reached;
    };
    const int S = TKassaServiceFrame::ServicePage, R = TKassaServiceFrame::ReportsPage,
              P = TKassaServiceFrame::CheckParamsPage;
    // Both helpers return a predicate that runs long after they have returned, so the string is
    // captured by value. Here it is enough that the call is among those recorded; picked() demands
    // that it be the only one.
    auto called = [&](const QString &call) { return [&calls, call] { return calls(0).contains(call); }; };
    auto picked = [f](const QString &what) { return [f, what] { return f->picked == QStringList{what}; }; };
    const QList<Row> rows = {
        {S, "CheckTypeButton", "Тип чека (F10)", Qt::Key_F10, {ScriptedInteraction::dismiss(K::Choice, "Выберите новый тип чека")},
         [] { return true; }},
        {S, "XButton", " X - отчет (F1)", Qt::Key_F1, {}, called("X")},
        {S, "ZButton", "Z - отчет (F2)", Qt::Key_F2,
         {ScriptedInteraction::dismiss(K::Question, "Закрыть текущую смену и вывести Z-отчет?")},
         [&] { return !calls(0).contains("Z"); }},
        {S, "CashOutcomeButton", "Изъятие (F3)", Qt::Key_F3, {ScriptedInteraction::type("Введите сумму изъятия", "100")},
         called("CashOutCome 100.00")},
        {S, "CashIncomeButton", "Внесение (F4)", Qt::Key_F4, {ScriptedInteraction::type("Введите сумму внесения", "200")},
         called("CashInCome 200.00")},
        {S, "OpenSessionButton", "Открыть смену (F5)", Qt::Key_F5, {}, called("OpenSession")},
        {S, "SmenaChangeButton", "Отложить чек (F6)", Qt::Key_F6, {}, [&] { return !shown(); }},   // an empty sale stays
        {S, "CheckNumChangeButton", "Из отложенных (F7)", Qt::Key_F7, {},
         [&] { return logs.contains("LoadFromLayOff|Загрузка отложенного чека") && !shown(); }},
        {S, "OpenDrawerButton", "Открыть ящик (F8)", Qt::Key_F8, {}, called("OpenDrawer")},
        {S, "FRReportsButton", "Отчеты и операции (F9)", Qt::Key_F9, {},
         [&] { return panel()->CurrentPage() == TKassaServiceFrame::ReportsPage; }},
        {R, "CheckCopyButton", "Копия чека (F1)", Qt::Key_F1, {}, picked("archive")},
        {R, "PrintTowarCheckButton", "Товарный чек (F2)", Qt::Key_F2, {}, picked("archive")},
        {R, "OFDStatusButton", "Диагностика ОФД (F3)", Qt::Key_F3, {}, called("PrintOFDStatus")},
        {R, "PrintNalogReportButton", "Отчет по налогам (F5)", Qt::Key_F5, {}, called("PrintTaxReport")},
        {R, "PrintOFDExchangeStatusButton", "Отчет о состоянии расчетов (F6)", Qt::Key_F6, {},
         called("PrintOFDExchangeStatus")},
        {R, "PrintCashierReportButton", "Отчет по кассирам (F7)", Qt::Key_F7, {}, called("PrintCashierReport")},
        {R, "PrintDepartmentReportButton", "Отчет по отделам (F8)", Qt::Key_F8, {}, called("PrintDepartmentReport")},
        {R, "PrintNonFiscalZButton", "Нефискальный Z-отчет (F9)", Qt::Key_F9, {}, called("PrintString")},
        {R, "PrintLayofCheckCornerButton", "Закрыть отложенные чеки (F10)", Qt::Key_F10,
         {ScriptedInteraction::dismiss(K::Question, "Будут закрыты все отложенные чеки по порядку")}, [] { return true; }},
        {P, "ClientAdresListBoxItem", "Электронный чек (F1)", Qt::Key_F1,
         {ScriptedInteraction::type("Введите контакт клиента", "buyer@example.ru")},
         [&] { return form->Sale().FRList->ClientContact() == "buyer@example.ru"; }},
        {P, "SNOListBoxItem", "СНО (F2)", Qt::Key_F2,
         {ScriptedInteraction::dismiss(K::Choice, "Выберите систему налогобложения")}, [] { return true; }},
        {P, "PaymentModeListBoxItem", "Признак способа расчета (F3)", Qt::Key_F3,
         {ScriptedInteraction::dismiss(K::Choice, "Выберите признак способа расчета")}, [] { return true; }},
        {P, "SelectContragentListBoxItem", "Выбрать покупателя (F4)", Qt::Key_F4, {}, picked("buyer")},
        {P, "ContragentNameListBoxItem", "Наименование покупателя (F5)", Qt::Key_F5,
         {ScriptedInteraction::type("Введите наименование организации покупателя", "ООО Ромашка")},
         [&] { return (*form->Sale().FRList)[0]->Check->ContragentName == "ООО Ромашка"; }},
        {P, "ContragentINNListBoxItem", "ИНН покупателя (F6)", Qt::Key_F6,
         {ScriptedInteraction::type("Введите ИНН организации покупателя", "7707083893")},
         [&] { return (*form->Sale().FRList)[0]->Check->ContragentINN == "7707083893"; }},
    };
    // Brings the drawer to a known page from any state. It is closed first, by F12 and, if it is
    // still up, directly; then F12 opens the service page, F9 leads on to reports, and the receipt
    // parameters have their own entry call.
    auto openPage = [&](int page) {
        if (shown())
            key(Qt::Key_F12);
        if (shown())
            form->HideServiceMenu();
        if (page == P) {
            form->ShowCheckParams();
            settle();
        } else {
            key(Qt::Key_F12);
            if (page == R)
                key(Qt::Key_F9);
        }
        ASSERT_TRUE(shown());
        ASSERT_EQ(panel()->CurrentPage(), page);
    };
    for (const Row &r : rows) {
        for (bool tap : {false, true}) {
            // Adds the control's name and the way it was driven to any failure message, since all
            // rows share the same assertions.
            SCOPED_TRACE(std::string(r.name) + (tap ? " tapped" : " by key"));
            openPage(r.page);
            // A failed ASSERT inside openPage only leaves the lambda, so the loop has to look for
            // it before touching the controls.
            if (HasFatalFailure())
                return;
            if (r.page != P)
                EXPECT_EQ(caption(r.name), r.caption);
            else
                EXPECT_TRUE(panel()->findChild<QPushButton *>(QLatin1String(r.name))->findChild<QLabel *>(
                                QLatin1String(r.name) + QStringLiteral("Text"))->text() == r.caption);
            // Cleared after the page is open, so that whatever opening it recorded is not credited
            // to the control.
            clearCalls();
            logs.clear();
            {
                // A fresh script for each pass, holding only this row's prompts; the block ends
                // its life before the result is checked.
                ScriptedInteraction script(r.asked);
                if (tap)
                    click(r.name);
                else
                    key(Qt::Key(r.key));
            }
            EXPECT_TRUE(r.reached()) << calls(0).join(',').toStdString() << " / " << f->picked.join(',').toStdString();
        }
    }
    SetLogObserver(nullptr);

    // The register choice shows with two registers and sends the drawer to the second.
    openPage(S);
    ASSERT_TRUE(panel()->ChoiseFRPanel->isVisible());
    EXPECT_EQ(panel()->FR1RadioButton->text(), "ФР 1");
    EXPECT_EQ(panel()->FR2RadioButton->text(), "ФР 2");
    // The register is chosen by mouse here; the arrow keys are covered by the register choice
    // test.
    QTest::mouseClick(panel()->FR2RadioButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel()->FR2RadioButton->isChecked());
    clearCalls();
    click("OpenDrawerButton");
    // The whole list is compared, so the second register must have received this one operation and
    // the first none.
    EXPECT_EQ(calls(1), QStringList{"OpenDrawer"});
    EXPECT_TRUE(calls(0).isEmpty());
    openPage(S);
    QTest::mouseClick(panel()->FR1RadioButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel()->FR1RadioButton->isChecked());

    // The switched items show only with their settings on.
    EXPECT_FALSE(panel()->CrashModeCornerButton->isVisible());
    EXPECT_FALSE(panel()->NonFiscalModeButton->isVisible());
    key(Qt::Key_F9);
    EXPECT_FALSE(panel()->PinPadReportButton->isVisible());
    Options->SetUseCrashMode(true);
    Options->SetUseNonFiscalMode(true);
    Options->SetUsePinpad(true);   // the bank terminal's reconciliation needs the terminal: shown, not run
    // The page is reopened after the settings change, and the button's visibility is checked on
    // the newly opened page.
    openPage(R);
    EXPECT_TRUE(panel()->PinPadReportButton->isVisible());
    EXPECT_EQ(caption("PinPadReportButton"), "Сверка итогов с банком (F4)");
    openPage(S);
    EXPECT_EQ(caption("NonFiscalModeButton"), "Нефискальный режим");
    {
        ScriptedInteraction script({ScriptedInteraction::message("Внимание! Нефискальный режим включен")});
        click("NonFiscalModeButton");
    }
    // The tap changes the stored setting itself, not only the display; the crash mode button below
    // is checked in the same way.
    EXPECT_TRUE(Options->NonFiscalMode());
    openPage(S);
    EXPECT_EQ(caption("CrashModeCornerButton"), "Аварийный режим (F11)");
    {
        ScriptedInteraction script({ScriptedInteraction::message("Изменен режим работы кассы. Необходим выход из режима КАССА")});
        click("CrashModeCornerButton");
    }
    EXPECT_TRUE(Options->CrashMode());
    // The taps left both modes on, so they are switched off again through the settings.
    Options->SetCrashMode(false);
    Options->SetNonFiscalMode(false);
}

// Parameterised tests run only when instantiated: each one above runs once, on SQLite, with the
// dialect name as its suffix.
INSTANTIATE_TEST_SUITE_P(SQLite, KassaServiceTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
