#include "catalog/catalogtestsupport.h"
#include "core/datetimeutils.h"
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
    explicit PanelFR(int n) : kit::RecordingFR(n) {}
    void UpdateFRStatus(bool fast) override
    {
        kit::RecordingFR::UpdateFRStatus(fast);
        Status.FRSerial.FRSerialNumber = "SN" + QString::number(FRParams.FRNumber);
        Status.FRSerial.FNSerialNumber = "FN" + QString::number(FRParams.FRNumber);
        Status.KKMDateTime = DateTimeUtils::Now();
    }
};

// The sale screen's service drawer driven by keys and clicks.
class KassaServiceTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    void TearDown() override
    {
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open(bool fiscalPair = false)
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        if (fiscalPair) {
            Options->SetUseFR(true);
            Options->SetUseFR2(true);
            form->Sale().FRFactory = [](int n) { return std::make_unique<PanelFR>(n); };
        } else {
            form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        }
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
    }
    TKassaServiceFrame *panel() const { return form->ServiceMultiView; }
    bool shown() const { return form->ServiceMenuShown(); }
    void key(Qt::Key k)
    {
        QTest::keyClick(form, k);
        settle();
    }
    QString caption(const char *button) const
    {
        auto *b = panel()->findChild<QPushButton *>(QLatin1String(button));
        auto *l = b ? b->findChild<QLabel *>() : nullptr;
        return l ? l->text() : QString();
    }
    void click(const char *button)
    {
        auto *b = panel()->findChild<QPushButton *>(QLatin1String(button));
        ASSERT_TRUE(b && b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
};

TEST_P(KassaServiceTest, ButtonsRunTheCodeOfTheirKeysOnOneVirtualRegister)
{
    ScriptedInteraction script;
    open();
    key(Qt::Key_F12);
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel()->CurrentPage(), TKassaServiceFrame::ServicePage);
    EXPECT_FALSE(panel()->ChoiseFRPanel->isVisible());
    EXPECT_EQ(caption("CashIncomeButton"), "Номер чека (F4)");
    EXPECT_EQ(caption("CashOutcomeButton"), "Номер смены (F3)");

    script.Expect(ScriptedInteraction::type("Введите новый номер чека:", "10"));
    key(Qt::Key_F4);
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
    auto calls = [this](int i) {
        return static_cast<PanelFR *>((*form->Sale().FRList)[i])->Calls.filter(QRegularExpression("^(X|Cash)"));
    };
    EXPECT_TRUE(calls(0).isEmpty());
    EXPECT_EQ(calls(1), QStringList{"X"});

    key(Qt::Key_F12);
    key(Qt::Key_Left);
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
    script.Expect(ScriptedInteraction::choose("Выберите систему налогобложения", "Общая (ОСН) (не зарегистрирована)"));
    key(Qt::Key_F2);
    EXPECT_EQ(panel()->CheckParamsDetail.value("SNOListBoxItem")->text(), "Общая (ОСН)");
    script.Expect(ScriptedInteraction::type("Введите ИНН организации покупателя", "7707083893"));
    key(Qt::Key_F6);
    EXPECT_EQ((*form->Sale().FRList)[0]->Check->ContragentINN, "7707083893");
    form->ShowCheckParams();
    settle();
    EXPECT_EQ(panel()->CheckParamsDetail.value("ContragentINNListBoxItem")->text(), "7707083893");
}

TEST_P(KassaServiceTest, KeypadBesideAnEditingFrameTypesIntoIt)
{
    ScriptedInteraction script;
    TProduct p;
    p.ShortName = p.FullName = "Конфеты";
    p.SetProductType(ptNotAlcohol);
    p.AddBarcode("4600000000011");
    kassa->SaveProduct(p, false);
    open();
    EXPECT_FALSE(form->ButtonsFrame);   // made with the first frame
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(form->ButtonsFrame && form->ButtonsFrame->isVisible());
    QTest::mouseClick(form->ButtonsFrame->Button2, Qt::LeftButton);
    QTest::mouseClick(form->ButtonsFrame->Button5, Qt::LeftButton);
    EXPECT_EQ(editor->PriceEnterLabel->text(), "25");
    EXPECT_LE(form->ButtonsFrame->geometry().right(), form->FramesTabItem->width());
    EXPECT_LE(editor->geometry().right(), form->ButtonsFrame->geometry().left());
}

// The archive picker answered with a stored receipt.
class PickingForm : public TKassaForm {
public:
    PickingForm(TDBKassaDataModule &kassa, int cod) : TKassaForm(kassa), m_kassa(kassa), m_cod(cod) {}
    bool PickArhivCheck(TCheck &check, int, int) override { return m_kassa.LoadCheck(m_cod, check, "111", false); }

private:
    TDBKassaDataModule &m_kassa;
    int m_cod;
};

TEST_P(KassaServiceTest, GoodsReceiptOfTheChosenArchivedReceiptIsPrinted)
{
    ScriptedInteraction script;
    Options->SetRealPath(reporttest::resources());
    auto &c = kassa->KassaDatabase;
    c.exec("insert into CheckData (Cod, Smena, DocDate, DocNumber, Summa, CheckTypeCod, StatusCod, FRSerialNumber, "
           "FNSerialNumber, Kassir) values (41, 3, :D, 118, 241, 0, 2, '0001', '9999', 'Иванова')",
           {{"D", QDateTime(QDate(2026, 3, 5), QTime(10, 0))}});
    c.exec("insert into CheckRows (RowNum, ProductName, ProductCod, Price, Quantity, DiscountSumma, CheckCod, Deleted) "
           "values (1, 'Сок яблочный', 0, 120.5, 2, 0, 41, :Del)",
           {{"Del", false}});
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
    form = new PickingForm(*kassa, 41);
    form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
    form->resize(1024, 768);
    form->show();
    settle();
    key(Qt::Key_F12);
    key(Qt::Key_F9);
    key(Qt::Key_F2);
    SetReportScreens(nullptr);
    EXPECT_TRUE(screens.text.contains("№ 118")) << screens.text.toStdString();
    EXPECT_TRUE(screens.text.contains("Сок яблочный"));
    EXPECT_TRUE(screens.text.contains(QRegularExpression("ИТОГ\\s+241\\.00")));
    EXPECT_FALSE(shown());
}

INSTANTIATE_TEST_SUITE_P(SQLite, KassaServiceTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
