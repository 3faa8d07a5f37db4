#include "sale/ui/kassaarhivform.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "core/ui/myinputquery.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

const QDateTime Day(QDate(2024, 3, 12), QTime(9, 0));

class ArhivTest : public kit::DBFixture {
protected:
    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TDBKassaDataModule> kassa;
    QPointer<TKassaArhivForm> form;

    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
        Options->SetFRSerialNumber("FR1");
        Options->SetFNSerialNumber("FN1");
        Options->SetFRSerialNumber2("FR9");
        Options->SetFNSerialNumber2("FN9");
        // Shift 12 of the main register: opening, two sales, closing.
        store(12, 0, ctOpenSession, csDone, 0);
        mixed = store(12, 1, ctSale, csDone, 1, {{0, "100"}, {1, "50"}});
        store(12, 2, ctSale, csDone, 2, {{1, "150"}}, "RRN42");
        store(12, 0, ctCloseSession, csDone, 3);
        // Shift 11: a deferred receipt, a service order, an opened bottle, a return.
        layOff = store(11, 5, ctSale, csLayOff, 0);
        store(11, 6, ctSale, csInOrder, 1, {}, QString(), 7);
        store(11, 7, ctOpenBottle, csDone, 2);
        store(11, 8, ctReturn, csDone, 3, {{0, "150"}});
        // The other register.
        store(3, 1, ctSale, csDone, 0, {{0, "150"}}, QString(), 0, "FR2", "FN2");
    }
    void TearDown() override
    {
        delete form.data();
        settle();
        DBKassaDataModule = nullptr;
        kassa.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    int mixed = 0, layOff = 0;

    int store(int smena, int number, TCheckType type, TCheckStatus status, int minutes,
              const QList<QPair<int, const char *>> &pays = {}, const QString &rrn = QString(), int table = 0,
              const QString &fr = "FR1", const QString &fn = "FN1")
    {
        TCheck c;
        c.Smena = smena;
        c.DocNumber = number;
        c.CheckType = type;
        c.Status = status;
        c.DocDate = Day.addDays(smena - 12).addSecs(60 * minutes);
        c.FRSerialNumber = fr;
        c.FNSerialNumber = fn;
        c.Kassir = "Иванова";
        c.RRN = rrn;
        c.OrderNumber = table;
        c.FRPrinted = status == csDone;
        if (type != ctOpenSession && type != ctCloseSession) {
            auto *row = new TCheckRow;
            row->Product.ShortName = "Водка";
            row->SetPrice(Currency::fromString("150"));
            c.AddRow(row);
        }
        for (const auto &p : pays)
            c.PayList.AddPay(p.first, Currency::fromString(QString::fromLatin1(p.second)), -1);
        kassa->SaveCheck(c, false);
        return c.Cod;
    }

    TKassaArhivForm *open()
    {
        form = new TKassaArhivForm;
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents();
        return form;
    }
    QStringList texts(const QString &name = QString()) const
    {
        QStringList out;
        TAppearanceListViewItems &items = form->ArhivListView->Items();
        for (int i = 0; i < items.Count(); ++i) {
            TListViewItem *item = items.Item(i);
            if (name.isEmpty() || item->Purpose() == TListItemPurpose::Header)
                out << (item->Purpose() == TListItemPurpose::Header ? item->Text() : QString("#%1").arg(item->Tag));
            else if (auto *t = item->Find<TListItemText>(name))
                out << t->Text;
        }
        return out;
    }
    QString text(int row, const QString &name) const
    {
        auto *t = form->ArhivListView->Items().Item(row)->Find<TListItemText>(name);
        return t ? t->Text : QString("<none>");
    }
};

TEST_P(ArhivTest, SelectorMarksTheMainRegisterAndOpensOnItsLastShift)
{
    open();
    QStringList entries;
    for (int i = 0; i < form->FRComboBox->count(); ++i)
        entries << form->FRComboBox->itemText(i);
    EXPECT_EQ(entries, QStringList({"Все", "*Основной: FR1 / FN1", "FR2 / FN2"}));
    EXPECT_EQ(form->FRComboBox->currentIndex(), 1);
    form->SetSmenaNumber(kassa->GetLastSmenaNum(form->SelectedFRSerial()));
    EXPECT_EQ(form->SmenaEdit->text(), "12");
    form->FRComboBox->setCurrentIndex(2);
    EXPECT_EQ(form->SmenaEdit->text(), "3");
    EXPECT_EQ(texts(), QStringList({"Смена: 3", "#9"}));
}

TEST_P(ArhivTest, AShiftListsOneHeaderAndItsDocuments)
{
    open()->SetSmenaNumber(12);
    EXPECT_EQ(texts("TypeText"),
              QStringList({"Смена: 12", "Закрытие смены", "Продажа", "Продажа", "Открытие смены"}));
    EXPECT_EQ(text(1, "NumberText"), "");   // shift documents: date, cashier and type only
    EXPECT_EQ(text(1, "SummaText"), "");
    EXPECT_EQ(text(1, "KassirText"), "Иванова");
    EXPECT_EQ(text(3, "PayTypeText"), "СМЕШАННАЯ");
    EXPECT_EQ(text(3, "StatusText"), "Закрыт");
    EXPECT_EQ(text(3, "SummaText"), "150.00 / cтрок: 1");
    EXPECT_EQ(text(3, "FRStatusText"), "Пробит на ФР");
    EXPECT_EQ(text(2, "RRNText"), "RRN=RRN42");
    EXPECT_EQ(text(2, "DateText"), "12.03.24 09:02:00");

    form->SetSmenaNumber(11);
    EXPECT_EQ(texts("StatusText"), QStringList({"Смена: 11", "Закрыт", "Закрыт", "Обслуживание", "Отложен"}));
    EXPECT_EQ(text(3, "PayTypeText"), "Стол № 7");
    EXPECT_EQ(text(2, "TypeText"), "Вскрытие тары");
    EXPECT_EQ(text(2, "SummaText"), "");
    const QColor returnColour = form->ArhivListView->Items().Item(1)->Find<TListItemText>("TypeText")->TextColor;
    EXPECT_GE(returnColour.red(), 0xC0);   // the style's red
    EXPECT_EQ(returnColour.green(), 0);
}

TEST_P(ArhivTest, NumberFilterIsAValueAndCutToItsDigits)
{
    open()->SetSmenaNumber(12);
    struct Case { const char *typed; const char *shown; QStringList items; };
    const QList<Case> cases = {
        {"2", "2", {"Смена: 12", "#3"}},
        {"1) or (1=1", "1", {"Смена: 12", "#2"}},
        {"x", "0", {"Смена: 12", "#4", "#1"}},
        {"", "", {"Смена: 12", "#4", "#3", "#2", "#1"}},
    };
    for (const Case &c : cases) {
        form->NumberFilterEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(form->NumberFilterEdit->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(texts(), c.items) << c.typed;
    }
    form->SmenaEdit->setText("abc");
    EXPECT_EQ(form->SmenaEdit->text(), "1");
}

TEST_P(ArhivTest, DayFilterListsThatDayOverAllShifts)
{
    open()->SetSmenaNumber(12);
    form->SetDateFilter(Day.date().addDays(-1));   // shift 11's day
    EXPECT_EQ(texts(), QStringList({"Смена: 11", "#8", "#7", "#6", "#5"}));
    form->NumberFilterEdit->setText("6");
    EXPECT_EQ(texts(), QStringList({"Смена: 11", "#6"}));
    form->SetDateFilter(QDate(2020, 1, 1));
    EXPECT_EQ(texts(), QStringList());
    EXPECT_FALSE(form->DateFilterEdit->isHidden());
    EXPECT_TRUE(form->DateFilterButton->isHidden());
}

TEST_P(ArhivTest, ShiftNumberIsAskedWithF5)
{
    open()->SetSmenaNumber(12);
    for (const char *answer : {"abc", "11"}) {
        QTest::keyClick(form->ArhivListView, Qt::Key_F5);
        auto dialogs = form->findChildren<TMyInputQuery *>();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0]->GetPrompt(0), "Введите номер:");
        dialogs[0]->SetValue(0, answer);
        dialogs[0]->bOk->click();
        settle();
    }
    EXPECT_EQ(form->SmenaEdit->text(), "11");   // the text that is not a number changed nothing
    QTest::keyClick(form->ArhivListView, Qt::Key_Left);
    EXPECT_EQ(form->SmenaEdit->text(), "10");
}

TEST_P(ArhivTest, DownStepsOverAShiftHeader)
{
    open();
    form->SetSmenaNumber(-1);
    ASSERT_EQ(texts().mid(0, 7), QStringList({"Смена: 12", "#4", "#3", "#2", "#1", "Смена: 11", "#8"}));
    form->ArhivListView->SetItemIndex(4);
    QTest::keyClick(form->ArhivListView, Qt::Key_Down);
    EXPECT_EQ(form->ArhivListView->ItemIndex(), 6);
    QTest::keyClick(form->ArhivListView, Qt::Key_Up);
    EXPECT_EQ(form->ArhivListView->ItemIndex(), 4);
    form->ArhivListView->SetItemIndex(-1);
    QTest::keyClick(form->ArhivListView, Qt::Key_Down);   // the first receipt, not the header
    EXPECT_EQ(form->ArhivListView->ItemIndex(), 1);
}

TEST_P(ArhivTest, ReceiptDetailsAndPayments)
{
    open()->SetSmenaNumber(12);
    form->FillCheckInfo(mixed);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->CheckInfoTabItem);
    EXPECT_EQ(form->HeaderLabel->text(), "Информация о чеке");
    EXPECT_EQ(form->CheckNumberLabel->text(), "Смена: 12. Чек: 1 12.03.24 09:01");
    EXPECT_EQ(form->SummaLabel->text(), "Сумма: 150.00 Строк: 1");
    EXPECT_EQ(form->StatusLabel->text(), "Продажа. Статус: Закрыт");
    ASSERT_EQ(form->RowsListView->Items().Count(), 2);
    EXPECT_EQ(form->RowsListView->Items().Item(0)->Text(), "Строки");
    TListViewItem *row = form->RowsListView->Items().Item(1);
    EXPECT_EQ(row->Find<TListItemText>("NameText")->Text, "Водка");
    EXPECT_EQ(row->Find<TListItemText>("Text6")->Text, "1 * 150.00 =");
    EXPECT_EQ(row->Find<TListItemText>("PriceText")->Text, "150.00");
    EXPECT_TRUE(form->FRCheckBox->isChecked());
    EXPECT_FALSE(form->SendedCheckBox->isChecked());
    EXPECT_FALSE(form->SendedCheckBox->isHidden());   // MAIN/UseEGAIS is on
    form->PayListButtonClick();
    ASSERT_EQ(form->PayListView->Items().Count(), 3);
    EXPECT_EQ(form->PayListView->Items().Item(2)->Detail(), "50.00");
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->CheckInfoTabItem);
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
    EXPECT_EQ(form->HeaderLabel->text(), "Архив операций");
}

TEST_P(ArhivTest, PickerOfDeferredReceiptsListsAllRegistersAndOnlyReceipts)
{
    open();
    QStringList shown;
    bool statusHidden = false;
    int selector = -1;
    QTimer::singleShot(0, form, [&] {
        shown = texts();
        selector = form->FRComboBox->currentIndex();
        statusHidden = form->StatusComboBox->isHidden();
        QTest::keyClick(form->ArhivListView, Qt::Key_Down);
        QTest::keyClick(form->ArhivListView, Qt::Key_Return);
    });
    QTimer::singleShot(5000, form, [&] { form->close(); });   // never hang the run
    TCheck chosen;
    ASSERT_TRUE(form->GetCheck(chosen, csLayOff, -1));
    EXPECT_EQ(selector, 0);
    EXPECT_TRUE(statusHidden);
    EXPECT_EQ(shown, QStringList({"Смена: 11", QString("#%1").arg(layOff)}));
    EXPECT_EQ(chosen.Cod, layOff);
    EXPECT_EQ(chosen.Rows.size(), 1u);
}

TEST_P(ArhivTest, PickerOfDoneReceiptsSkipsShiftDocumentsAndCancels)
{
    open();
    QStringList shown;
    QTimer::singleShot(0, form, [&] {
        shown = texts();
        QTest::keyClick(form->ArhivListView, Qt::Key_Escape);
    });
    QTimer::singleShot(5000, form, [&] { form->close(); });
    TCheck chosen;
    EXPECT_FALSE(form->GetCheck(chosen, csDone, 1));   // card payments only
    EXPECT_EQ(shown, QStringList({"Смена: 12", "#3"}));
}

TEST_P(ArhivTest, ListIsReadLazilyAsItScrolls)
{
    for (int i = 0; i < 60; ++i)
        store(20, 100 + i, ctSale, csDone, i, {{0, "150"}});
    open()->SetSmenaNumber(20);
    QTest::qWait(20);
    const int first = form->ArhivListView->Items().Count();
    EXPECT_GT(first, 5);
    EXPECT_LT(first, 20);   // about a screenful of 80-unit items
    for (int i = 0; i < 200 && form->ArhivListView->Items().Count() < 61; ++i) {
        form->ArhivListView->SetScrollViewPos(form->ArhivListView->MaxScrollPos());
        form->ArhivListView->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(form->ArhivListView->Items().Count(), 61);
}

MIRVALT_DB_TEST_SUITE(ArhivTest);

} // namespace
