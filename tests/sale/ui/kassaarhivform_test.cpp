/*
 * Drives the receipt archive window through its real widgets against a test database and compares
 * what it lists, shows, prints and exports with a known set of saved documents. The fixture opens
 * the database, points the global data module at it and stores nine documents, so the expectations
 * can name list rows by their codes, 1 to 9. Tests open the form, type, press keys or click, and
 * read the list back as short strings. Scripted interactions answer the questions the form asks,
 * while file dialogs, registers, senders and links are replaced through static hooks that must be
 * put back after the test. Two long tests walk tables of controls and check caption, visibility,
 * hot key and effect in one shared loop.
 */
#include "sale/ui/kassaarhivform.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/myinputquery.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/texttone.h"
#include "report/reporttestsupport.h"
#include "egais/egais.h"
#include "egais/markarhivdatamodule.h"
#include "fiscal/printerfr.h"
#include "fiscal/printerprovider.h"
#include "kit/waitfor.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/recordingfr.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"
#include "backoffice/exchangedatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QPdfWriter>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using kit::ScriptedInteraction;

namespace {

// Base moment of the stored documents, which store() moves by whole days counted from shift 12.
// Shift 12 therefore falls on 12 March 2024, shift 11 on 11 March and shift 3 on 3 March. Literals
// such as "12.03.24 09:02:00" and the day filters depend on it.
const QDateTime Day(QDate(2024, 3, 12), QTime(9, 0));

// Codes are given in the order of saving, so a store() call inserted into SetUp renumbers rows
// that tests name literally, such as "#3" for the sale with RRN42 or "#9" for the other register's
// sale. Save extra documents inside a test instead, where they follow these nine.
class ArhivTest : public kit::DBFixture {
protected:
    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TDBKassaDataModule> kassa;
    // A guarded pointer, because the window can be destroyed before the test ends, for example
    // after it has served as a picker. It then turns null, so the delete in TearDown does nothing
    // and a test can see that it needs a new window.
    QPointer<TKassaArhivForm> form;

    void SetUp() override
    {
        // Opened before the database fixture starts and released after it has finished, so that
        // the fixture's own set-up and tear-down both run inside the settings scope.
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns normally instead of throwing, so it
        // has to be asked for here. Without the check the code below would use a database that did
        // not open. TearDown still runs in that case and must cope with null kassa and form.
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        // The global is a plain pointer to an object owned by the fixture. It has to be set before
        // a form opens, and TearDown clears it before the object is destroyed.
        DBKassaDataModule = kassa.get();
        Options->SetFRSerialNumber("FR1");
        Options->SetFNSerialNumber("FN1");
        // The second register is configured but has no documents here, so the selector leaves it
        // out. It appears as "*Второй" in the test that stores a sale for FR9.
        Options->SetFRSerialNumber2("FR9");
        Options->SetFNSerialNumber2("FN9");
        // Shift 12 of the main register: opening, two sales, closing.
        store(12, 0, ctOpenSession, csDone, 0);
        // Two payments with different methods, 100 + 50, cover the single row priced at 150. That
        // makes this the receipt whose payment type reads "СМЕШАННАЯ".
        mixed = store(12, 1, ctSale, csDone, 1, {{0, "100"}, {1, "50"}});
        store(12, 2, ctSale, csDone, 2, {{1, "150"}}, "RRN42");
        store(12, 0, ctCloseSession, csDone, 3);
        // Shift 11: a deferred receipt, a service order, an opened bottle, a return.
        layOff = store(11, 5, ctSale, csLayOff, 0);
        // No payments and no RRN. The final 7 is the table number, which the list shows as "Стол №
        // 7" in place of a payment type.
        store(11, 6, ctSale, csInOrder, 1, {}, QString(), 7);
        store(11, 7, ctOpenBottle, csDone, 2);
        store(11, 8, ctReturn, csDone, 3, {{0, "150"}});
        // The other register.
        store(3, 1, ctSale, csDone, 0, {{0, "150"}}, QString(), 0, "FR2", "FN2");
    }
    void TearDown() override
    {
        // The form goes first, while the data module, the database and the settings are still
        // there for its destructor and for the events that settle() delivers.
        delete form.data();
        settle();
        DBKassaDataModule = nullptr;
        kassa.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    // Makes closed windows really go away. processEvents() does not deliver the deferred deletions
    // requested outside a running event loop, so they are sent by hand. Several rounds are made
    // because handling one batch of events can post another.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    // Codes of the sale with two payments and of the deferred receipt, filled in by SetUp. Tests
    // also use mixed + 1 for the sale saved right after it, so those two calls have to stay next
    // to each other.
    int mixed = 0, layOff = 0;

    // Saves one document and returns the code it has after SaveCheck. The arguments with defaults
    // describe a plain receipt of the main register without payments, so a test names just what
    // matters to it. A document other than an opening or closing gets one row priced at 150.
    int store(int smena, int number, TCheckType type, TCheckStatus status, int minutes,
              const QList<QPair<int, const char *>> &pays = {}, const QString &rrn = QString(), int table = 0,
              const QString &fr = "FR1", const QString &fn = "FN1")
    {
        TCheck c;
        c.Smena = smena;
        c.DocNumber = number;
        c.CheckType = type;
        c.Status = status;
        // The day follows from the shift and the time from the minutes. Shift 11 with 3 minutes
        // gives 11 March, 09:03. Within a shift the minutes rise with each call in SetUp, and the
        // list is expected to show the latest document first.
        c.DocDate = Day.addDays(smena - 12).addSecs(60 * minutes);
        c.FRSerialNumber = fr;
        c.FNSerialNumber = fn;
        c.Kassir = "Иванова";
        c.RRN = rrn;
        c.OrderNumber = table;
        // Anything that is not closed counts as not printed, which is why the deferred receipt and
        // the service order show the other register icon.
        c.FRPrinted = status == csDone;
        if (type != ctOpenSession && type != ctCloseSession) {
            auto *row = new TCheckRow;
            row->Product.ShortName = "Водка";
            row->SetPrice(Currency::fromString("150"));
            c.AddRow(row);
        }
        // Each pair is a payment method number and an amount as text. Amounts are parsed from
        // strings, so no binary rounding gets into the sums that are compared later.
        for (const auto &p : pays)
            c.PayList.AddPay(p.first, Currency::fromString(QString::fromLatin1(p.second)), -1);
        kassa->SaveCheck(c, false);
        return c.Cod;
    }

    // Shows the archive at a fixed size and handles the pending events, so that visibility and
    // geometry read afterwards belong to a shown window. The pointer is overwritten without
    // deleting an earlier form, so a second call in one test is for when the first window is
    // already gone.
    TKassaArhivForm *open()
    {
        form = new TKassaArhivForm;
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents();
        return form;
    }
    // Turns the list into strings for comparison. Without a name a document becomes "#" and its
    // code, for example "#3"; with a name it gives the text of that field. Shift headers give
    // their own text in both modes. A document that lacks the named field is skipped, so the
    // result can be shorter than the list.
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
    // Index of the icon in one list row. The answer -100 stands for a row without such an icon and
    // stays apart from -1, which is a real value meaning that no picture is shown. The row must
    // exist, as the index is not checked.
    int image(int row, const QString &name) const
    {
        auto *i = form->ArhivListView->Items().Item(row)->Find<TListItemImage>(name);
        return i ? i->ImageIndex : -100;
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
    // The selector starts with the entry for all registers, so the main register is at index 1 and
    // FR2 at index 2. Later tests pick registers by these positions.
    EXPECT_EQ(entries, QStringList({"Все", "*Основной: FR1 / FN1", "FR2 / FN2"}));
    EXPECT_EQ(form->FRComboBox->currentIndex(), 1);
    form->SetSmenaNumber(kassa->GetLastSmenaNum(form->SelectedFRSerial()));
    EXPECT_EQ(form->SmenaEdit->text(), "12");
    // Changing the register also moves the shift field to the last shift of the new register, here
    // 3. A test that needs a given shift therefore sets the register first and the shift second.
    form->FRComboBox->setCurrentIndex(2);
    EXPECT_EQ(form->SmenaEdit->text(), "3");
    EXPECT_EQ(texts(), QStringList({"Смена: 3", "#9"}));
}

// Rows come latest first under the header. For shift 12 that is 1 the closing, 2 the sale with
// RRN42, 3 the sale with two payments and 4 the opening; for shift 11 it is 1 the return, 2 the
// bottle, 3 the service order and 4 the deferred receipt.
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
    EXPECT_EQ(image(3, "FRStatusImage"), 0);
    EXPECT_EQ(image(3, "EGAISStatusImage"), -1);   // not sent
    EXPECT_EQ(text(2, "RRNText"), "RRN=RRN42");
    EXPECT_EQ(text(2, "DateText"), "12.03.24 09:02:00");

    form->SetSmenaNumber(11);
    EXPECT_EQ(texts("StatusText"), QStringList({"Смена: 11", "Закрыт", "Закрыт", "Обслуживание", "Отложен"}));
    EXPECT_EQ(text(3, "PayTypeText"), "Стол № 7");
    EXPECT_EQ(image(4, "FRStatusImage"), 1);   // the deferred receipt is not printed
    EXPECT_EQ(text(2, "TypeText"), "Вскрытие тары");
    EXPECT_EQ(text(2, "SummaText"), "");
    const QColor returnColour = form->ArhivListView->Items().Item(1)->Find<TListItemText>("TypeText")->TextColor;
    EXPECT_EQ(returnColour, TextToneColour(TTextTone::Refusal));   // the refusal tone in the style's shade
}

TEST_P(ArhivTest, NumberFilterIsAValueAndCutToItsDigits)
{
    open()->SetSmenaNumber(12);
    struct Case { const char *typed; const char *shown; QStringList items; };
    // Only the digits before the first other character are kept, so "1) or (1=1" becomes "1" and
    // not "111". Text without leading digits becomes "0", which is a filter of its own and finds
    // the opening and closing documents, stored with number 0. An empty field means no filter at
    // all.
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
    // The shift field differs from the number filter here: text without digits turns into 1, not
    // 0.
    form->SmenaEdit->setText("abc");
    EXPECT_EQ(form->SmenaEdit->text(), "1");
}

TEST_P(ArhivTest, DayFilterListsThatDayOverAllShifts)
{
    open()->SetSmenaNumber(12);
    // The shift field was set to 12, yet the list shows shift 11, because a day filter looks at
    // the document date across shifts.
    form->SetDateFilter(Day.date().addDays(-1));   // shift 11's day
    EXPECT_EQ(texts(), QStringList({"Смена: 11", "#8", "#7", "#6", "#5"}));
    // The receipt number narrows the day further instead of replacing it. In shift 11 the receipt
    // numbers 5 to 8 happen to equal the document codes, so number 6 is also "#6".
    form->NumberFilterEdit->setText("6");
    EXPECT_EQ(texts(), QStringList({"Смена: 11", "#6"}));
    form->SetDateFilter(QDate(2020, 1, 1));
    EXPECT_EQ(texts(), QStringList());
    EXPECT_FALSE(form->DateFilterEdit->isHidden());
    EXPECT_TRUE(form->DateFilterButton->isHidden());
}

// The day set by F6 is on the screen while it filters, and a shift chosen
// after it is listed whole, by its field, its arrows or its keys.
TEST_P(ArhivTest, AShiftChosenAfterADayIsListedWholeAndTheDayShowsWhileItFilters)
{
    // An extra first shift for the main register. It gives the step forward from shift 12, which
    // has no later shift, a place to go: the expected result is shift 1.
    const int first = store(1, 1, ctSale, csDone, 0, {{0, "150"}});
    open()->SetSmenaNumber(12);
    ASSERT_TRUE(form->CheckFilerPanel->isHidden());
    form->SetDateFilter(QDate(2020, 1, 1));
    EXPECT_EQ(texts(), QStringList());
    EXPECT_FALSE(form->CheckFilerPanel->isHidden());   // the field that holds the day is in view
    form->SmenaEdit->setText("12");
    EXPECT_EQ(texts(), QStringList({"Смена: 12", "#4", "#3", "#2", "#1"}));
    EXPECT_TRUE(form->DateFilterEdit->isHidden());
    EXPECT_FALSE(form->DateFilterButton->isHidden());
    struct Case { const char *name; std::function<void()> act; QStringList items; };
    // Four ways of choosing a shift, all of which must drop the day filter. The two steps forward
    // start at the last shift, 12, and come round to the first one, while the register change
    // lands on that register's last shift.
    const QList<Case> cases = {
        {"typed", [&] { form->SmenaEdit->setText("11"); }, {"Смена: 11", "#8", "#7", "#6", "#5"}},
        {">", [&] { form->SmenaNextButton->click(); }, {"Смена: 1", QString("#%1").arg(first)}},
        {"Right", [&] { QTest::keyClick(form->ArhivListView, Qt::Key_Right); }, {"Смена: 1", QString("#%1").arg(first)}},
        {"register", [&] { form->FRComboBox->setCurrentIndex(2); }, {"Смена: 3", "#9"}},
    };
    for (const Case &c : cases) {
        // Each case starts from the same state, since the last one leaves another register
        // selected. The day in 2020 has no documents, so the empty list proves that the filter is
        // on before the action removes it.
        form->FRComboBox->setCurrentIndex(1);
        form->SetSmenaNumber(12);
        form->SetDateFilter(QDate(2020, 1, 1));
        ASSERT_EQ(texts(), QStringList()) << c.name;
        c.act();
        EXPECT_EQ(texts(), c.items) << c.name;
        EXPECT_TRUE(form->DateFilterEdit->isHidden()) << c.name;
    }
    // Closing the panel over a day ends that filter.
    form->FRComboBox->setCurrentIndex(1);
    form->SetDateFilter(QDate(2020, 1, 1));
    form->FilterButton->click();
    EXPECT_TRUE(form->CheckFilerPanel->isHidden());
    // The first two entries are enough to show that shift 12 is back after the panel was closed.
    EXPECT_EQ(texts().mid(0, 2), QStringList({"Смена: 12", "#4"}));
    // A receipt number typed on the list shows its field, and closing the panel ends it.
    form->SetSmenaNumber(12);
    QTest::keyClick(form->ArhivListView, Qt::Key_2);
    EXPECT_EQ(form->NumberFilterEdit->text(), "2");
    EXPECT_FALSE(form->CheckFilerPanel->isHidden());
    EXPECT_EQ(texts(), QStringList({"Смена: 12", "#3"}));
    form->FilterButton->click();
    EXPECT_EQ(form->NumberFilterEdit->text(), "");
    EXPECT_EQ(texts(), QStringList({"Смена: 12", "#4", "#3", "#2", "#1"}));
}

// From an empty shift field (all shifts, as the receipt picker opens) ">" and
// Right go to the first shift, and on from there.
TEST_P(ArhivTest, ForwardFromAllShiftsGoesToTheFirstShift)
{
    // Shifts 1 and 2 belong to the main register and give the step forward two neighbours to
    // visit, well below the shifts 11 and 12 that SetUp stored.
    store(1, 1, ctSale, csDone, 0, {{0, "150"}});
    store(2, 1, ctSale, csDone, 0, {{0, "150"}});
    open();
    for (auto forward : std::initializer_list<std::function<void()>>{
             [&] { form->SmenaNextButton->click(); },
             [&] { QTest::keyClick(form->ArhivListView, Qt::Key_Right); }}) {
        // A shift number of -1 stands for all shifts and leaves the field empty, so there is no
        // current number for the step forward to count from.
        form->SetSmenaNumber(-1);
        ASSERT_EQ(form->SmenaEdit->text(), "");
        forward();
        EXPECT_EQ(form->SmenaEdit->text(), "1");
        EXPECT_EQ(texts().value(0), "Смена: 1");
        forward();
        EXPECT_EQ(form->SmenaEdit->text(), "2");
        EXPECT_EQ(texts().value(0), "Смена: 2");
    }
    // The picker starts on all shifts; Right there lists shift 1.
    QStringList shown;
    // GetCheck does not return until the picker ends, so the key presses are queued beforehand and
    // run inside its event loop. What the list shows has to be copied there too, because it is
    // read while the form is still a picker.
    QTimer::singleShot(0, form, [&] {
        QTest::keyClick(form->ArhivListView, Qt::Key_Right);
        shown = texts();
        QTest::keyClick(form->ArhivListView, Qt::Key_Escape);
    });
    // A way out if the queued step does not end the picker: the window is closed after five
    // seconds and the test fails on its expectations instead of waiting forever. The form is the
    // timer's context, so the timer is dropped if the window is destroyed earlier.
    QTimer::singleShot(5000, form, [&] { form->close(); });
    TCheck chosen;
    EXPECT_FALSE(form->GetCheck(chosen, csDone, -1));
    EXPECT_EQ(shown.value(0), "Смена: 1");
}

TEST_P(ArhivTest, ShiftNumberIsAskedWithF5)
{
    open()->SetSmenaNumber(12);
    // The wrong answer comes first, so the later check for 11 also shows that the dialog can be
    // opened again after it.
    for (const char *answer : {"abc", "11"}) {
        QTest::keyClick(form->ArhivListView, Qt::Key_F5);
        auto dialogs = form->findChildren<TMyInputQuery *>();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0]->GetPrompt(0), "Введите номер:");
        dialogs[0]->SetValue(0, answer);
        dialogs[0]->bOk->click();
        // The answered dialog has to be destroyed before the next round, which expects to find
        // exactly one among the form's children.
        settle();
    }
    EXPECT_EQ(form->SmenaEdit->text(), "11");   // the text that is not a number changed nothing
    // The step back simply goes from 11 to 10, although no document of shift 10 is stored in this
    // test.
    QTest::keyClick(form->ArhivListView, Qt::Key_Left);
    EXPECT_EQ(form->SmenaEdit->text(), "10");
}

TEST_P(ArhivTest, DownStepsOverAShiftHeader)
{
    open();
    form->SetSmenaNumber(-1);
    ASSERT_EQ(texts().mid(0, 7), QStringList({"Смена: 12", "#4", "#3", "#2", "#1", "Смена: 11", "#8"}));
    // Row 4 is the last document of shift 12, row 5 is the header of shift 11 and row 6 is "#8",
    // so one step down has to move the index by two.
    form->ArhivListView->SetItemIndex(4);
    QTest::keyClick(form->ArhivListView, Qt::Key_Down);
    EXPECT_EQ(form->ArhivListView->ItemIndex(), 6);
    QTest::keyClick(form->ArhivListView, Qt::Key_Up);
    EXPECT_EQ(form->ArhivListView->ItemIndex(), 4);
    // With nothing selected the first row would be the header at 0, so the step has to land on 1.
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
    // One header and one product row. The same pattern holds for the payment list below, where two
    // payments make three items.
    ASSERT_EQ(form->RowsListView->Items().Count(), 2);
    EXPECT_EQ(form->RowsListView->Items().Item(0)->Text(), "Строки");
    TListViewItem *row = form->RowsListView->Items().Item(1);
    EXPECT_EQ(row->Find<TListItemText>("NameText")->Text, "Водка");
    EXPECT_EQ(row->Find<TListItemText>("Text6")->Text, "1 * 150.00 =");
    EXPECT_EQ(row->Find<TListItemText>("PriceText")->Text, "150.00");
    EXPECT_TRUE(form->FRCheckBox->isChecked());
    EXPECT_FALSE(form->SendedCheckBox->isChecked());
    EXPECT_FALSE(form->SendedCheckBox->isHidden());   // MAIN/UseEGAIS is on
    // Each payment with its amount, as its item draws them.
    form->PayListButtonClick();
    ASSERT_EQ(form->PayListView->Items().Count(), 3);
    QStringList pays;
    for (int i = 1; i < 3; ++i) {
        TListViewItem *pay = form->PayListView->Items().Item(i);
        auto *name = pay->Find<TListItemText>("NameText");
        auto *summa = pay->Find<TListItemText>("SummaText");
        ASSERT_TRUE(name && summa) << i;
        pays << name->Text + " " + summa->Text;
    }
    EXPECT_EQ(pays, QStringList({"0: " + Options->GetPayMethodName(0) + " 100.00",
                                 "1: " + Options->GetPayMethodName(1) + " 50.00"}));
    // Escape goes back one page at a time, from the payments to the receipt and from there to the
    // list. It is sent to the form because the list is not on the current page.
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
    // The state of the picker is recorded inside its own loop. After GetCheck returns, the window
    // no longer has to look like one, so checks made then would prove little.
    QTimer::singleShot(0, form, [&] {
        shown = texts();
        selector = form->FRComboBox->currentIndex();
        statusHidden = form->StatusComboBox->isHidden();
        // Nothing is selected when the picker opens, so one step down reaches the first receipt
        // past the shift header, and Return chooses it.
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
    // The list leaves out the sale that was paid 100 by one method and 50 by card, so a receipt
    // with several methods does not count as a card payment. The opening and closing documents of
    // the shift are missing as well, and "#3" is what remains.
    EXPECT_FALSE(form->GetCheck(chosen, csDone, 1));   // card payments only
    EXPECT_EQ(shown, QStringList({"Смена: 12", "#3"}));
}

TEST_P(ArhivTest, ListIsReadLazilyAsItScrolls)
{
    // Sixty receipts and their shift header make 61 items, far more than fit on the screen. Shift
    // 20 has no other documents, so the total is exact.
    for (int i = 0; i < 60; ++i)
        store(20, 100 + i, ctSale, csDone, i, {{0, "150"}});
    open()->SetSmenaNumber(20);
    QTest::qWaitFor([&] { return form->ArhivListView->Items().Count() > 0; }, kit::WaitTimeoutMs);
    const int first = form->ArhivListView->Items().Count();
    EXPECT_GT(first, 5);
    // The form is 768 high, and 768 / 80 is a little over nine items. The bounds of 5 and 20 allow
    // for panels and for reading slightly ahead, but not for loading the whole shift.
    EXPECT_LT(first, 20);   // about a screenful of 80-unit items
    QElapsedTimer clock;
    clock.start();
    // Scrolling to the present end makes the list read more, which moves the end further, so the
    // step is repeated until the list is complete. The clock stops the loop if the reading gets
    // stuck, and the count below then fails.
    while (form->ArhivListView->Items().Count() < 61 && !clock.hasExpired(kit::WaitTimeoutMs)) {
        form->ArhivListView->SetScrollViewPos(form->ArhivListView->MaxScrollPos());
        form->ArhivListView->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(form->ArhivListView->Items().Count(), 61);
}

// ---- actions of the receipt page and the operations drawer

// The hooks of the form back to the program's own after each test.
struct ArhivHooks {
    // The initialisers copy the current hooks as the object is created, so it has to be declared
    // before a test assigns its own.
    decltype(TKassaArhivForm::SaveFileDialog) file = TKassaArhivForm::SaveFileDialog;
    decltype(TKassaArhivForm::FRFactory) fr = TKassaArhivForm::FRFactory;
    decltype(TKassaArhivForm::SendSmena) send = TKassaArhivForm::SendSmena;
    decltype(TKassaArhivForm::PeriodDialog) period = TKassaArhivForm::PeriodDialog;
    decltype(TKassaArhivForm::OpenLink) link = TKassaArhivForm::OpenLink;
    // Runs when the test body ends, which is before TearDown deletes the form. By then the test's
    // lambdas would refer to local variables that no longer exist, so they must not stay
    // installed.
    ~ArhivHooks()
    {
        TKassaArhivForm::SaveFileDialog = file;
        TKassaArhivForm::FRFactory = fr;
        TKassaArhivForm::SendSmena = send;
        TKassaArhivForm::PeriodDialog = period;
        TKassaArhivForm::OpenLink = link;
        // Unlike the others this hook is not saved but cleared, and with no hook set the real
        // exchange runs.
        TExchangeDataModule::TestHook = nullptr;
    }
};

// The save dialog: records the proposed name and answers with a file of the
// test folder (or cancels).
struct FileAnswer {
    // The order of the members matters, because tests fill them by position: the first two are
    // results and stay empty, the third is the answer and the fourth makes the dialog cancel.
    QString proposed, filter, answer;
    bool cancel = false;
    void install()
    {
        // The name works in both directions: it arrives as the proposal and leaves as the user's
        // choice. The lambda keeps a pointer to this object, so the object must live as long as
        // the form may open the dialog.
        TKassaArhivForm::SaveFileDialog = [this](QString &name, const QString &f, QWidget *) {
            proposed = name;
            filter = f;
            name = answer;
            return !cancel;
        };
    }
};

// Saves a closed document of the main register with one row for each mark, priced at 500. The
// quantity carries the sign, so a return passes -1. There are no payments, and the receipt number
// is 50 plus the shift, for example 70 in shift 20, which keeps it away from the numbers of SetUp.
int storeMarked(TDBKassaDataModule &kassa, int smena, TCheckType type, const QDateTime &date,
                std::initializer_list<std::pair<const char *, double>> marks, TProductTypes kind = ptAlcohol)
{
    TCheck c;
    c.Smena = smena;
    c.DocNumber = 50 + smena;
    c.CheckType = type;
    c.Status = csDone;
    c.DocDate = date;
    c.FRSerialNumber = "FR1";
    c.FNSerialNumber = "FN1";
    for (const auto &[am, quantity] : marks) {
        auto *r = new TCheckRow;
        r->Product.ShortName = "Коньяк";
        r->Product.SetProductType(kind);
        r->AM = QString::fromLatin1(am);
        r->SetPrice(Currency::fromString("500"));
        c.Rows.emplace_back(r);
        // Sets price and quantity together after the row has joined the document. This is where
        // the -1 of a returned mark gets in.
        r->SetStored(r->Price(), quantity, 0, Currency());
    }
    kassa.SaveCheck(c, false);
    return c.Cod;
}

TEST_P(ArhivTest, DeletingAnOpenedBottleReturnsItsMarksAndADeferredReceiptIsOnlyCanceled)
{
    TMarkArhivDataModule arhiv;
    arhiv.ConnectDB(true);
    // The bottle is dated like the rest of shift 11. Its mark is also entered in the mark archive,
    // after which ValidateAM refuses it; this refusal is what the deletion has to undo.
    const int bottle = storeMarked(*kassa, 11, ctOpenBottle, Day.addDays(-1), {{"AM-OPENED", 1}});
    ASSERT_TRUE(arhiv.AddMarkToArhiv("AM-OPENED", false, "11-57"));
    QString where;
    ASSERT_FALSE(arhiv.ValidateAM("AM-OPENED", where));
    open()->SetSmenaNumber(11);

    form->FillCheckInfo(mixed);   // a closed sale cannot be deleted
    EXPECT_TRUE(form->DeleteCheckButton->isHidden());

    {
        // The interaction lives in its own block, so that the next question is answered by a fresh
        // script and not by a leftover of this one.
        ScriptedInteraction ui({ScriptedInteraction::answer("Удалить документ?", "Отмена")});
        form->FillCheckInfo(bottle);
        ASSERT_FALSE(form->DeleteCheckButton->isHidden());
        form->DeleteCheckButton->click();
    }
    EXPECT_FALSE(arhiv.ValidateAM("AM-OPENED", where));   // refused: nothing changed

    {
        ScriptedInteraction ui({ScriptedInteraction::answer("Удалить документ?", "OK")});
        form->DeleteCheckButton->click();
    }
    EXPECT_TRUE(arhiv.ValidateAM("AM-OPENED", where));   // the mark may be sold again
    TCheck gone;
    EXPECT_FALSE(kassa->LoadCheck(bottle, gone, "111", false));
    // The rows are counted in their table directly, since a document that can no longer be loaded
    // could still leave its rows behind.
    EXPECT_EQ(kassa->KassaDatabase.query("select count(*) from CheckRows where CheckCod = " + QString::number(bottle))
                  .scalar()
                  .toInt(),
              0);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
    EXPECT_FALSE(texts().contains(QString("#%1").arg(bottle)));

    {
        ScriptedInteraction ui({ScriptedInteraction::answer("Удалить документ?", "OK")});
        form->FillCheckInfo(layOff);
        ASSERT_FALSE(form->DeleteCheckButton->isHidden());
        form->DeleteCheckButton->click();
    }
    TCheck canceled;
    ASSERT_TRUE(kassa->LoadCheck(layOff, canceled, "111", false));
    // A deferred receipt stays in the database with its row and changes its status, in contrast to
    // the bottle, which is gone completely.
    EXPECT_EQ(canceled.Status, csCanceled);
    EXPECT_EQ(canceled.Rows.size(), 1u);
}

TEST_P(ArhivTest, CancelingAllDeferredReceipts)
{
    open()->SetSmenaNumber(11);
    {
        ScriptedInteraction ui({ScriptedInteraction::answer("Отменить все отложенные чеки?", "Отмена")});
        form->CancelLayOffCheckButton->click();
    }
    EXPECT_EQ(text(4, "StatusText"), "Отложен");
    ScriptedInteraction ui({ScriptedInteraction::answer("Отменить все отложенные чеки?", "OK"),
                            ScriptedInteraction::message("Выполнено. Все отложенные чеки помечены как отмененные")});
    form->CancelLayOffCheckButton->click();
    // The receipt is still in row 4 and the test did not reload the list, so the form refreshed it
    // by itself.
    EXPECT_EQ(text(4, "StatusText"), "Отменен");
}

// A printer register that prints the EGAIS slip as its QR line.
class SlipPrinter : public TPrinterFR {
public:
    SlipPrinter() : TPrinterFR(1)
    {
        FRParams.RibbonWidth = 32;
        FRParams.FontSize = 100;
        FRParams.QRSize = 1200;
        FRParams.FontName = "DejaVu Sans Mono";
    }
    // Prints the address as a QR tag within ordinary text. The slip thus takes the normal printing
    // path and ends up in the PDF, where a barcode reader can check it.
    bool PrintQR(TCheck &c, bool) override { return PrintString("ЕГАИС\n<QR=" + c.url, true); }
};

class PdfPrinter : public IPrinterProvider {
public:
    // Takes the place of the current printer provider as it is created and gives the place back
    // when destroyed, so an object on the test's stack covers exactly that test.
    explicit PdfPrinter(const QString &file) : m_file(file) { m_old = SetPrinterProvider(this); }
    ~PdfPrinter() override { SetPrinterProvider(m_old); }
    std::unique_ptr<QPagedPaintDevice> Open(const QString &) override
    {
        // Counted so that a test can tell a slip that was refused before printing from one that
        // was printed. Each call writes to the same file name, so the latest print replaces an
        // earlier one.
        ++opened;
        auto w = std::make_unique<QPdfWriter>(m_file);
        w->setResolution(1200);
        w->setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter));
        return w;
    }
    int opened = 0;

private:
    QString m_file;
    IPrinterProvider *m_old = nullptr;
};

TEST_P(ArhivTest, QRSlipOfASentReceiptAndItsLink)
{
    ArhivHooks hooks;
    kit::TempDir dir;
    PdfPrinter printer(dir.path() + "/slip.pdf");
    Options->SetUseFR(true);
    TKassaArhivForm::FRFactory = [](int) { return std::make_unique<SlipPrinter>(); };
    QString opened;
    TKassaArhivForm::OpenLink = [&](const QString &url) { opened = url; };
    const QString url = "https://check.egais.ru?id=42&dt=2403120900";
    // The reply is written straight into the saved sale, as if EGAIS had answered. The address
    // contains a plain "&" inside the XML text, and the checks below expect it back in full, both
    // as the link and in the printed code.
    kassa->KassaDatabase.exec("update CheckData set Sended = CAST(1 as BOOL), Response = :R where Cod = :C",
                              {{"R", "<A><url>" + url + "</url><sign>AB12</sign></A>"}, {"C", mixed}});
    open()->SetSmenaNumber(12);
    EXPECT_EQ(text(3, "EGAISStatusText"), "Отправлен в ЕГАИС");
    EXPECT_EQ(image(3, "EGAISStatusImage"), 0);

    {
        ScriptedInteraction ui({ScriptedInteraction::message("Этот чек не отправлен в ЕГАИС!")});
        // The sale saved after the mixed one has no reply. Its link stays hidden, and the print
        // button ends in a message before a printer is opened.
        form->FillCheckInfo(mixed + 1);
        EXPECT_TRUE(form->CheckLinkLabel->isHidden());
        form->PrintQRButton->click();
    }
    EXPECT_EQ(printer.opened, 0);

    form->FillCheckInfo(mixed);
    ASSERT_FALSE(form->CheckLinkLabel->isHidden());
    form->CheckLinkLabel->click();
    EXPECT_EQ(opened, url);
    form->PrintQRButton->click();
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->CheckInfoTabItem);   // refreshed in place
    ASSERT_EQ(printer.opened, 1);
    // Reads the code back from the finished page, so it covers the whole way from the stored reply
    // to the printed picture and not just the text handed to the register.
    EXPECT_EQ(reporttest::zbarCodes(dir.path() + "/slip.pdf", dir.path()), QStringList{"QR-Code:" + url});
}

TEST_P(ArhivTest, ARowsMarkIsShownAndCopied)
{
    const int cod = storeMarked(*kassa, 12, ctSale, Day, {{"22N0000MARK", 1}});
    open()->SetSmenaNumber(12);
    form->FillCheckInfo(cod);
    EXPECT_TRUE(form->EditButton1->isHidden());
    // The click handler is called with the row directly. Row 0 is the header, so the product is
    // row 1.
    form->RowsListView->OnItemClick(form->RowsListView, form->RowsListView->Items().Item(1));
    EXPECT_EQ(form->RowMarkEdit->text(), "22N0000MARK");
    ASSERT_FALSE(form->EditButton1->isHidden());
    form->EditButton1->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "22N0000MARK");
}

// Captures the preview of a report and writes it to PDF.
class PdfReportScreens : public IReportScreens {
public:
    // Registers itself in place of the report windows. The destructor sets null instead of an
    // earlier object, so two of these must not be nested.
    explicit PdfReportScreens(const QString &file) : m_file(file) { SetReportScreens(this); }
    ~PdfReportScreens() override { SetReportScreens(nullptr); }
    void ShowPreview(TReportDataModule &m, QObject *, const TReport *) override
    {
        ++shown;
        reporttest::savePdf(m, m_file);
    }
    void ShowDesigner(TReportDataModule &, QObject *) override {}
    int shown = 0;

private:
    QString m_file;
};

TEST_P(ArhivTest, ShiftReportOnPaperAndOnTheRegister)
{
    ArhivHooks hooks;
    kit::TempDir dir;
    Options->SetRealPath(reporttest::resources());
    PdfReportScreens screens(dir.path() + "/smena.pdf");
    open()->SetSmenaNumber(12);
    {
        ScriptedInteraction ui;
        // The script is empty because no question is expected here: with the register switched
        // off, paper is the sole way to print and the choice is skipped.
        QTest::keyClick(form->ArhivListView, Qt::Key_F1);   // FR/UseFR off: paper at once
    }
    ASSERT_EQ(screens.shown, 1);
    const QString pdf = reporttest::pdfText(dir.path() + "/smena.pdf");
    EXPECT_TRUE(pdf.contains("Отчет о смене № 12")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("ФР: FR1")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("ФН: FN1"));
    // The sum is 50.00 from the receipt with two payments and 150.00 from the sale with RRN42.
    EXPECT_TRUE(pdf.contains("200.00")) << pdf.toStdString();   // the two card payments of the shift

    Options->SetUseFR(true);
    // The form frees its register: what it was asked is kept here.
    struct KeptFR : kit::RecordingFR {
        QStringList *calls, *printed;
        KeptFR(QStringList *c, QStringList *p) : kit::RecordingFR(1), calls(c), printed(p) { FRParams.RibbonWidth = 36; }
        // The form owns the register and destroys it after printing, so the records are copied out
        // at the last moment. Both lists have to outlive the form's use of the register, and they
        // are empty or old until it is destroyed.
        ~KeptFR() override
        {
            *calls = Calls;
            *printed = Printed;
        }
    };
    QStringList calls, printed;
    TKassaArhivForm::FRFactory = [&](int) { return std::make_unique<KeptFR>(&calls, &printed); };
    {
        ScriptedInteraction ui(
            {ScriptedInteraction::choose("Выберите вариант отчета", "Товарный. Печать на фискальном регистраторе")});
        form->InfoButton->click();
    }
    ASSERT_EQ(calls, QStringList({"PrintString", "PrintHeader"}));
    // The expected text is built for width 36, the ribbon width set in the fake register. A
    // different width in one of the two places would wrap the lines differently and fail the
    // comparison.
    EXPECT_EQ(printed[0], kassa->CreateProductReportText({"FR1", "FN1"}, 12, 36));
    TKassaArhivForm::FRFactory = [&](int) {
        auto fr = std::make_unique<KeptFR>(&calls, &printed);
        // The text still reaches the record although printing reports failure, so the check below
        // can also confirm that the summary report was chosen and not the product one.
        fr->PrintStringResult = false;   // out of paper
        return fr;
    };
    {
        ScriptedInteraction ui({ScriptedInteraction::choose("Выберите вариант отчета", "Сводный. Печать на фискальном регистраторе"),
                                ScriptedInteraction::message("Ошибка печати отчета:")});
        form->InfoButton->click();
    }
    EXPECT_EQ(printed[0], kassa->CreateZReportText({"FR1", "FN1"}, 12, 36));
    // Here the register cannot even be created. The text of the exception has to end up in the
    // message after the fixed beginning.
    TKassaArhivForm::FRFactory = [](int) -> std::unique_ptr<TFR> { throw std::runtime_error("Порт занят"); };
    ScriptedInteraction ui({ScriptedInteraction::choose("Выберите вариант отчета", "Сводный. Печать на фискальном регистраторе"),
                            ScriptedInteraction::message("Ошибка печати отчета:Порт занят")});
    form->InfoButton->click();
}

TEST_P(ArhivTest, WriteOffActsOfTheShift)
{
    ArhivHooks hooks;
    QStringList sent;
    bool result = true;
    // Packs the request into one string. "3 FR1 12 1 " below means kind 3, register FR1, shift 12
    // and the flag set, and its trailing space comes from an empty file name, which is the case of
    // sending instead of saving.
    TKassaArhivForm::SendSmena = [&](TSendBeerInEGAISType kind, const TFRSerial &s, int smena, bool review,
                                     const QString &file) {
        sent << QString("%1 %2 %3 %4 %5").arg(kind).arg(s.FRSerialNumber).arg(smena).arg(review).arg(file);
        return result;
    };
    open()->SetSmenaNumber(12);
    Options->SetSendBeerToUTM2(true);
    {
        ScriptedInteraction ui({ScriptedInteraction::choose("Выберите тип документа", "Списание на второй (пивной) УТМ"),
                                ScriptedInteraction::message("Акт списания успешно отправлен")});
        form->SendSmenaEGAISButton->click();
        // The offered list depends on the settings. The entry for the second UTM appears with its
        // option on, and the entry for new marks is chosen further down once opened bottles are
        // enabled.
        EXPECT_EQ(ui.AskedSoFar()[0].offered,
                  QStringList({"Все типы актов списания", "Списание немаркированной продукции",
                               "Списание на второй (пивной) УТМ"}));
        EXPECT_EQ(ui.WaitCalls(), QStringList({"begin: Отправка данных в ЕГАИС", "end"}));
    }
    EXPECT_EQ(sent, QStringList({"3 FR1 12 1 "}));

    // A refused act shows the reason the EGAIS object holds.
    TEGAIS egais;
    // The global now points at a local object, so it has to be set back to null before the test
    // returns. The form takes the reason for the refusal from this object and not from the
    // sender's result.
    KASSAEGAIS = &egais;
    TKassaArhivForm::SendSmena = [&](TSendBeerInEGAISType, const TFRSerial &, int, bool, const QString &) {
        egais.LastErrorMessage = "Нет связи с УТМ";
        return false;
    };
    Options->SetUseOpenBottle(true);
    Options->SetSendBeerToUTM2(false);
    {
        ScriptedInteraction ui({ScriptedInteraction::choose("Выберите тип документа", "Списание продукции с новыми марками"),
                                ScriptedInteraction::message("Ошибка отправки акта списания: ")});
        form->SendSmenaEGAISButton->click();
        EXPECT_EQ(ui.AskedSoFar()[0].offered.size(), 3);
        // The script above gives just the beginning of the message, so the full wording with the
        // reason and the advice is compared here.
        EXPECT_EQ(ui.AskedSoFar()[1].text,
                  "Ошибка отправки акта списания: Нет связи с УТМ\r\nВы можете повторить отправку из архива чеков");
    }
    KASSAEGAIS = nullptr;
}

TEST_P(ArhivTest, WriteOffActToAFileProposesItsName)
{
    ArhivHooks hooks;
    QStringList sent;
    bool result = true;
    // Nothing is written to disk, since the sender is replaced. Returning a variable held by
    // reference lets the second half of the test switch to failure without installing another
    // hook.
    TKassaArhivForm::SendSmena = [&](TSendBeerInEGAISType kind, const TFRSerial &, int smena, bool, const QString &file) {
        sent << QString("%1 %2 %3").arg(kind).arg(smena).arg(file);
        return result;
    };
    // The answer has no extension on purpose: the sender and the message must both see
    // "/tmp/act.xml", which shows that the form adds it.
    FileAnswer file{{}, {}, "/tmp/act"};
    file.install();
    open()->SetSmenaNumber(12);
    {
        ScriptedInteraction ui({ScriptedInteraction::choose("Выберите тип документа", "Акт списания продукции с новыми марками"),
                                ScriptedInteraction::message("Акт списания успешно сохранен в файл: /tmp/act.xml")});
        form->ExportAlcSalesButton->click();
    }
    // The proposal is built from the shift and the kind of act, REG1 for new marks and REG2 for
    // old or unmarked goods.
    EXPECT_EQ(file.proposed, "Smena12_REG1.xml");
    EXPECT_EQ(file.filter, FileFilter::Xml);
    EXPECT_EQ(sent, QStringList({"1 12 /tmp/act.xml"}));
    result = false;
    {
        ScriptedInteraction ui(
            {ScriptedInteraction::choose("Выберите тип документа", "Акт списания продукции со старыми марками и немаркированной продукции"),
             ScriptedInteraction::message("Ошибка сохранения акта списания")});
        form->ExportAlcSalesButton->click();
    }
    EXPECT_EQ(file.proposed, "Smena12_REG2.xml");
}

TEST_P(ArhivTest, ExportsThatNeedOneRegisterRefuseAll)
{
    ArhivHooks hooks;
    QStringList calls;
    TExchangeDataModule::TestHook = [&](const QString &call) { calls << call; };
    // Reaching this dialog is already an error, because the missing register has to be noticed
    // before the user is asked for a file name.
    TKassaArhivForm::SaveFileDialog = [](QString &, const QString &, QWidget *) {
        ADD_FAILURE() << "no dialog with all registers";
        return false;
    };
    open()->FRComboBox->setCurrentIndex(0);
    // The script is created anew for each button, so every one of the four has to produce its own
    // message.
    for (QPushButton *b : {form->ExportAlcSalesButton, form->ExportButton, form->ExportPeriodButton, form->SaveButton}) {
        ScriptedInteraction ui({ScriptedInteraction::message("Выберите серийный номер ФР перед выгрузкой!")});
        b->click();
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST_P(ArhivTest, OfficeExportsFollowTheChannelsRegister)
{
    ArhivHooks hooks;
    QStringList calls;
    TExchangeDataModule::TestHook = [&](const QString &call) { calls << call; };
    TExchangeParams one, two;
    // The parameters are loaded before being changed, so the fields that this test does not touch
    // keep their values when they are saved again.
    Options->LoadExchangeParams(1, one);
    one.FRNumber = 2;   // the other register only
    one.ZFileAddShift = true;
    Options->SaveExchangeParams(1, one);
    Options->LoadExchangeParams(2, two);
    two.FRNumber = 0;
    two.ZFileAddShift = false;
    Options->SaveExchangeParams(2, two);
    Options->SetUseExchange2(true);
    open()->SetSmenaNumber(12);
    {
        ScriptedInteraction ui({ScriptedInteraction::message("Выгрузка завершена")});
        form->ExportButton->click();
        EXPECT_EQ(ui.WaitCalls(), QStringList({"begin: Выгрузка данных", "end"}));
    }
    // Channel 1 is tied to register 2 and the main register is selected, so a single shift goes
    // out through channel 2 alone, whose register number is 0.
    EXPECT_EQ(calls, QStringList({"MakeZReportExchange FR1/FN1 12 channel 2"}));

    calls.clear();
    {
        ScriptedInteraction ui({ScriptedInteraction::type("Введите начальный номер смены:", "11"),
                                ScriptedInteraction::type("Введите конечный номер смены:", "12"),
                                ScriptedInteraction::message("Выгрузка завершена")});
        form->ExportPeriodButton->click();
    }
    // The range is expected on both channels, with the shifts running inside each channel. The
    // word "keep" appears on channel 2, whose ZFileAddShift is off, and not on channel 1, where it
    // is on.
    EXPECT_EQ(calls, QStringList({"MakeZReportExchange FR1/FN1 11 channel 1", "MakeZReportExchange FR1/FN1 12 channel 1",
                                  "MakeZReportExchange FR1/FN1 11 channel 2 keep",
                                  "MakeZReportExchange FR1/FN1 12 channel 2 keep"}));
    calls.clear();
    {
        // The script holds one answer: text that is not a number ends the export at the first
        // question, and the final shift is not asked for.
        ScriptedInteraction ui({ScriptedInteraction::type("Введите начальный номер смены:", "x")});
        form->ExportPeriodButton->click();
    }
    EXPECT_TRUE(calls.isEmpty());

    FileAnswer file{{}, {}, "/tmp/smena"};
    file.install();
    {
        ScriptedInteraction ui;
        form->SaveButton->click();
    }
    EXPECT_EQ(file.filter, FileFilter::Csv);
    EXPECT_EQ(calls, QStringList({"ExportCSV FR1/FN1 12 /tmp/smena.csv"}));

    // The real exchange: a channel without a sales file does nothing and
    // the screens report the end.
    TExchangeDataModule::TestHook = nullptr;
    // One script serves both exports: the first message ends the single shift, and the two typed
    // numbers and the second message belong to the range.
    ScriptedInteraction ui({ScriptedInteraction::message("Выгрузка завершена"),
                            ScriptedInteraction::type("Введите начальный номер смены:", "11"),
                            ScriptedInteraction::type("Введите конечный номер смены:", "11"),
                            ScriptedInteraction::message("Выгрузка завершена")});
    form->ExportButton->click();
    form->ExportPeriodButton->click();
}

TEST_P(ArhivTest, ResendToTheOfficeClearsTheShiftsMark)
{
    // Both marks are set before the form opens, so that choosing the shift reads them from the
    // database.
    kassa->MarkSmenaAsSended(12, {"FR1", "FN1"}, true);
    kassa->MarkSmenaAsSendedEGAIS(12, {"FR1", "FN1"});
    open()->SetSmenaNumber(12);
    EXPECT_FALSE(form->ReSendOfficeButton->isHidden());
    EXPECT_TRUE(form->SmenaSendedEGAISCheckBox->isChecked());
    // The button does not send anything by itself here. It removes the mark of the shift, and as
    // the shift then counts as not sent, the button hides.
    form->ReSendOfficeButton->click();
    EXPECT_FALSE(kassa->isSmenaSendedOffice(12, {"FR1", "FN1"}));
    EXPECT_TRUE(form->ReSendOfficeButton->isHidden());
    form->SetSmenaNumber(11);
    EXPECT_FALSE(form->SmenaSendedEGAISCheckBox->isChecked());
}

TEST_P(ArhivTest, MarkListOfAPeriodLeavesReturnedMarksOut)
{
    ArhivHooks hooks;
    kit::TempDir dir;
    const QDateTime march(QDate(2024, 3, 5), QTime(10, 0));
    // Two marks are sold on 5 March and one of them comes back the next day. For AM-BACK the
    // quantities 1 and -1 cancel out, so AM-KEPT is the one left for the file.
    storeMarked(*kassa, 20, ctSale, march, {{"AM-KEPT", 1}, {"AM-BACK", 1}});
    storeMarked(*kassa, 21, ctReturn, march.addDays(1), {{"AM-BACK", -1}});
    // Thirty days after 5 March is 4 April, outside the period up to 31 March.
    storeMarked(*kassa, 22, ctSale, march.addDays(30), {{"AM-APRIL", 1}});
    // A sale of other goods within the same period. It must be missing from the alcohol file and
    // be the only line in the file of marked goods, so it separates the two buttons.
    storeMarked(*kassa, 20, ctSale, march, {{"MARK-SHOES", 1}}, ptNotAlcohol);
    TKassaArhivForm::PeriodDialog = [](QDate &from, QDate &to, QWidget *) {
        from = QDate(2024, 3, 1);
        to = QDate(2024, 3, 31);
        return true;
    };
    FileAnswer file{{}, {}, dir.path() + "/marks.csv"};
    file.install();
    open();
    {
        ScriptedInteraction ui({ScriptedInteraction::message("Марки сохранены в файл: " + file.answer)});
        form->SaveAlcoMarksToFileButton->click();
    }
    EXPECT_EQ(file.proposed, "Marks_2024-03-01 - 2024-03-31.csv");
    QFile out(file.answer);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("AM-KEPT\r\n"));

    {
        ScriptedInteraction ui({ScriptedInteraction::message("Марки сохранены в файл: ")});
        // Saves under the same name as before. The content read next is the shoe mark alone, so
        // the file is replaced and not extended.
        form->ExportMarksButton->click();
    }
    QFile shoes(file.answer);
    ASSERT_TRUE(shoes.open(QIODevice::ReadOnly));
    EXPECT_EQ(shoes.readAll(), QByteArray("MARK-SHOES\r\n"));

    ScriptedInteraction ui({ScriptedInteraction::message("За указанный период не найдено марок в архиве операций")});
    // Called directly with a year that has no documents. The expected message is the one about
    // nothing being found, with no file dialog in between.
    form->ExportMarkedSalesToFile(ptAlcohol, QDate(2023, 1, 1), QDate(2023, 1, 31));
}

TEST_P(ArhivTest, DrawerOpensWithF2AndThePickerHasNeither)
{
    open()->SetSmenaNumber(12);
    EXPECT_TRUE(form->OperationsMultiView->isHidden());
    QTest::keyClick(form->ArhivListView, Qt::Key_F2);
    EXPECT_FALSE(form->OperationsMultiView->isHidden());
    // QRect::right() is the last column inside the rectangle, x + width - 1, hence the comparison
    // with the form's width less one.
    EXPECT_GE(form->OperationsMultiView->geometry().right(), form->width() - 1);   // on the right
    // Escape closes the drawer and must stop there: one more step and it would close the whole
    // window, which the last check rules out.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->OperationsMultiView->isHidden());
    EXPECT_TRUE(form->isVisible());

    bool hidden = false;
    // The results are combined with "and" inside the picker's loop: both buttons are hidden and F2
    // leaves the drawer closed as well.
    QTimer::singleShot(0, form, [&] {
        hidden = form->InfoButton->isHidden() && form->OperationsButton->isHidden();
        QTest::keyClick(form->ArhivListView, Qt::Key_F2);
        hidden = hidden && form->OperationsMultiView->isHidden();
        QTest::keyClick(form->ArhivListView, Qt::Key_Escape);
    });
    QTimer::singleShot(5000, form, [&] { form->close(); });
    TCheck chosen;
    EXPECT_FALSE(form->GetCheck(chosen, csDone, -1));
    EXPECT_TRUE(hidden);
}

// A register out of paper: PrintQR fails and keeps the reason.
class PaperlessSlipPrinter : public SlipPrinter {
public:
    bool PrintQR(TCheck &, bool) override { return false; }
    QString GetLastError() override { return "Нет бумаги"; }
};

// Every write, send and print of the archive with the database (or the
// register) failing under it: the user is told why, nothing is lost.
TEST_P(ArhivTest, EveryWriteSendAndPrintThatFailsSaysWhy)
{
    ArhivHooks hooks;
    TMarkArhivDataModule arhiv;
    arhiv.ConnectDB(true);
    const int bottle = storeMarked(*kassa, 11, ctOpenBottle, Day.addDays(-1), {{"AM-OPENED", 1}});
    ASSERT_TRUE(arhiv.AddMarkToArhiv("AM-OPENED", false, "11-57"));
    kassa->MarkSmenaAsSended(12, {"FR1", "FN1"}, true);
    kassa->KassaDatabase.exec("update CheckData set Sended = CAST(1 as BOOL) where Cod = :C", {{"C", mixed}});
    // Writes are refused after the documents and marks above were saved; the other way round the
    // preparation itself would fail. The tables of the mark archive are not among the two, so a
    // mark released too early would show at the end.
    for (const char *table : {"CheckData", "Smena"})
        kit::RefuseWrites(conn(), table);
    // The act's sender ends by marking the shift sent: that write fails.
    TKassaArhivForm::SendSmena = [](TSendBeerInEGAISType, const TFRSerial &s, int smena, bool, const QString &) {
        // Uses the global data module, which is the fixture's own, so the refused write happens
        // within the sender and its reason has to travel through the form to the user.
        DBKassaDataModule->MarkSmenaAsSendedEGAIS(smena, s);
        return true;
    };
    TKassaArhivForm::FRFactory = [](int) -> std::unique_ptr<TFR> { throw std::runtime_error("Порт занят"); };
    Options->SetUseFR(true);
    open();

    struct Case {
        const char *name;
        QList<ScriptedInteraction::Step> script;   // the last step is the failure told
        const char *reason;
        std::function<void()> act;
    };
    // The register is broken by the factory set above and stays so until the last case replaces
    // it. That case has to remain last, because the hook is not set back between cases.
    const Case cases[] = {
        {"deferred receipt deleted",
         {ScriptedInteraction::answer("Удалить документ?", "OK"), ScriptedInteraction::message("Ошибка удаления документа: ")},
         kit::RefusedWriteText,
         [&] {
             form->SetSmenaNumber(11);
             form->FillCheckInfo(layOff);
             form->DeleteCheckButton->click();
         }},
        {"opened bottle deleted",
         {ScriptedInteraction::answer("Удалить документ?", "OK"), ScriptedInteraction::message("Ошибка удаления документа: ")},
         kit::RefusedWriteText,
         [&] {
             form->SetSmenaNumber(11);
             form->FillCheckInfo(bottle);
             form->DeleteCheckButton->click();
         }},
        {"deferred receipts canceled",
         {ScriptedInteraction::answer("Отменить все отложенные чеки?", "OK"),
          ScriptedInteraction::message("Ошибка отмены отложенных чеков: ")},
         kit::RefusedWriteText, [&] { form->CancelLayOffCheckButton->click(); }},
        {"shift sent again to the office",
         {ScriptedInteraction::message("Ошибка повторной выгрузки в офис: ")},
         kit::RefusedWriteText,
         [&] {
             form->SetSmenaNumber(12);
             form->ReSendOfficeButton->click();
         }},
        {"write-off act sent",
         {ScriptedInteraction::choose("Выберите тип документа", "Все типы актов списания"),
          ScriptedInteraction::message("Ошибка отправки акта списания: ")},
         kit::RefusedWriteText,
         [&] {
             form->SetSmenaNumber(12);
             form->SendSmenaEGAISButton->click();
         }},
        {"QR slip printed", {ScriptedInteraction::message("Ошибка печати QR ЕГАИС: ")}, "Порт занят",
         [&] {
             // This sale was only marked as sent and has no stored reply. That is enough for the
             // print to get as far as the register, where the factory throws.
             form->FillCheckInfo(mixed);
             form->PrintQRButton->click();
         }},
        {"QR slip refused by the register", {ScriptedInteraction::message("Ошибка печати QR ЕГАИС: ")}, "Нет бумаги",
         [&] {
             TKassaArhivForm::FRFactory = [](int) { return std::make_unique<PaperlessSlipPrinter>(); };
             form->FillCheckInfo(mixed);
             form->PrintQRButton->click();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction ui(c.script);
        c.act();
        // Ensures that the failure was really told: a script whose last step was not reached would
        // otherwise go unnoticed. It is fatal because the next check reads the last entry.
        ASSERT_EQ(ui.AskedSoFar().size(), c.script.size());
        EXPECT_TRUE(ui.AskedSoFar().back().text.contains(QString::fromUtf8(c.reason))) << ui.AskedSoFar().back().text.toStdString();
    }
    TCheck kept;
    ASSERT_TRUE(kassa->LoadCheck(layOff, kept, "111", false));
    EXPECT_EQ(kept.Status, csLayOff);
    EXPECT_TRUE(kassa->LoadCheck(bottle, kept, "111", false));
    QString where;
    EXPECT_FALSE(arhiv.ValidateAM("AM-OPENED", where));   // the bottle's mark is still sold
    // The mark for the office survives because its removal was refused, while the one for EGAIS is
    // missing because it could not be written. Both show the state from before the failed actions.
    EXPECT_TRUE(kassa->isSmenaSendedOffice(12, {"FR1", "FN1"}));
    EXPECT_FALSE(kassa->isSmenaSendedEGAIS(12, {"FR1", "FN1"}));
}

// One control of the archive: what it reads, its hot key, how it is put in
// view, and what shows that it did its work.
struct ArhivControl {
    const char *name;
    // Taken when the table is built, so the form has to exist by then and stay alive while the
    // rows that use the widget run.
    QWidget *control;
    QString caption;   // a combo: its items joined with '|'; empty: not checked
    int key;           // 0: none
    std::function<void()> prepare;     // puts the control in view
    // When this is null the control is clicked through an unchecked cast to QAbstractButton. A
    // control of another class therefore needs its own action.
    std::function<void()> act;         // null: a click
    std::function<bool()> reached;
    // Off for a control that becomes visible during its action, like the picker's choice button.
    // As the last member with a default, it can be left out of the table rows.
    bool shownBeforeAct = true;
};

// The text a user reads on the control. A combo gives its entries joined, for example
// "Все|Новый|Отменен". Other widgets give an empty string, so the table leaves their caption
// empty.
QString arhivCaption(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items.join(QStringLiteral("|"));
    }
    return QString();
}

// Runs each row by a click (or its own act) and, when it has one, by its hot
// key pressed on the list, from the same starting point.
void runArhivControls(TKassaArhivForm *&form, const QList<ArhivControl> &cases,
                      const std::function<TKassaArhivForm *()> &reopen)
{
    for (const ArhivControl &c : cases) {
        // A row with a key runs twice, and prepare() runs before both passes. It has to reset
        // whatever reached() looks at, or the second pass could succeed on the result of the
        // first.
        for (const bool byKey : {false, true}) {
            if (byKey && !c.key)
                continue;
            SCOPED_TRACE(std::string(c.name) + (byKey ? " by its key" : ""));
            if (!form)
                form = reopen();
            c.prepare();
            QApplication::processEvents();
            QWidget *w = c.control;
            // A fatal check ends this helper but not the test that called it. It catches a label
            // that labelReading() did not find.
            ASSERT_NE(w, nullptr);
            if (!c.caption.isEmpty())
                EXPECT_EQ(arhivCaption(w), c.caption);
            if (c.shownBeforeAct)
                EXPECT_TRUE(w->isVisible());
            // Keys go to the list as long as it is on screen. On the receipt and payment pages it
            // is not, so there the form itself gets them.
            if (byKey)
                QTest::keyClick(form->ArhivListView->isVisible() ? static_cast<QWidget *>(form->ArhivListView)
                                                                 : static_cast<QWidget *>(form),
                                Qt::Key(c.key));
            else if (c.act)
                c.act();
            else
                static_cast<QAbstractButton *>(w)->click();
            QApplication::processEvents();
            EXPECT_TRUE(c.reached());
        }
    }
}

// Finds a label that has no member of its own by its exact text, and returns null if none matches,
// which the table loop reports as a failure.
QLabel *labelReading(QWidget *parent, const QString &text)
{
    for (QLabel *l : parent->findChildren<QLabel *>())
        if (l->text() == text)
            return l;
    return nullptr;
}

// The lists, filters, receipt page and picker of the archive: each control
// with its caption and key, shown under its rule, reaching its work.
TEST_P(ArhivTest, EveryListFilterAndDetailControlShowsItsCaptionAndReachesItsWork)
{
    ArhivHooks hooks;
    QString linked;
    TKassaArhivForm::OpenLink = [&](const QString &url) { linked = url; };
    const QString url = "https://check.egais.ru?id=42&dt=2403120900";
    kassa->KassaDatabase.exec("update CheckData set Sended = CAST(1 as BOOL), Response = :R where Cod = :C",
                              {{"R", "<A><url>" + url + "</url><sign>AB12</sign></A>"}, {"C", mixed}});
    // With one document stored for it, the configured second register gets its entry in the
    // selector, as the expected caption with four entries shows.
    store(5, 1, ctSale, csDone, 0, {{0, "150"}}, QString(), 0, "FR9", "FN9");   // the second register
    const int marked = storeMarked(*kassa, 10, ctSale, Day.addDays(-2), {{"22N0000MARK", 1}});
    TKassaArhivForm *f = open();
    // Brings the window back to a known state whatever the previous row left behind. The register
    // comes before the shift because changing it moves the shift, and closing an open panel ends
    // the day and number filters.
    const auto onList = [&](int smena) {
        if (f->MainTabControl->currentWidget() != f->ListTabItem)
            f->MainTabControl->setCurrentWidget(f->ListTabItem);
        f->FRComboBox->setCurrentIndex(1);
        if (!f->CheckFilerPanel->isHidden())
            f->FilterButton->click();
        f->StatusComboBox->setCurrentIndex(0);
        f->SetSmenaNumber(smena);
        EXPECT_TRUE(f->SmenaLayout->isVisible() && f->FRComboBox->isVisible());
        EXPECT_TRUE(f->BottomPanel->isHidden());   // the picker's buttons only when picking
        EXPECT_TRUE(f->DeleteCheckButton->isHidden());
    };
    const auto withPanel = [&](int smena) {
        onList(smena);
        EXPECT_TRUE(f->CheckFilerPanel->isHidden());
        f->FilterButton->click();
    };
    // Looks for a visible dialog, since one that was already answered can remain a child of the
    // form until its deletion is delivered.
    const auto inputDialog = [&]() -> TMyInputQuery * {
        for (TMyInputQuery *q : f->findChildren<TMyInputQuery *>())
            if (q->isVisible())
                return q;
        return nullptr;
    };
    const auto periodDialog = [&]() -> TMyPeriodQuery * {
        for (TMyPeriodQuery *q : f->findChildren<TMyPeriodQuery *>())
            if (q->isVisible())
                return q;
        return nullptr;
    };
    bool chose = false, canceled = false;
    const QList<ArhivControl> cases = {
        {"register selector", f->FRComboBox, "Все|*Основной: FR1 / FN1|FR2 / FN2|*Второй: FR9 / FN9", 0, [&] { onList(12); },
         [&] { f->FRComboBox->setCurrentIndex(2); },
         [&] { return f->SmenaEdit->text() == "3" && texts() == QStringList({"Смена: 3", "#9"}); }},
        {"previous shift", f->SmenaPrevButton, "<", Qt::Key_Left, [&] { onList(12); }, nullptr,
         [&] { return f->SmenaEdit->text() == "11" && texts().value(0) == "Смена: 11"; }},
        {"next shift", f->SmenaNextButton, ">", Qt::Key_Right, [&] { onList(11); }, nullptr,
         [&] { return f->SmenaEdit->text() == "12" && texts().value(0) == "Смена: 12"; }},
        {"shift number", f->SmenaVKButton, "Смена (F5)", Qt::Key_F5, [&] { onList(12); }, nullptr,
         [&] {
             // Finding the dialog is half of the proof. It is then answered and removed here, so
             // that the pass by key starts without an open dialog.
             TMyInputQuery *q = inputDialog();
             if (!q || q->GetPrompt(0) != "Введите номер:")
                 return false;
             q->SetValue(0, "11");
             q->bOk->click();
             settle();
             return f->SmenaEdit->text() == "11";
         }},
        {"filter panel", f->FilterButton, "Фильтр", 0, [&] { onList(12); }, nullptr,
         [&] { return f->CheckFilerPanel->isVisible(); }},
        {"receipt number", labelReading(f->CheckFilerPanel, "Чек №:"), "Чек №:", 0, [&] { withPanel(12); },
         [&] { f->NumberFilterEdit->setText("2"); },
         [&] { return texts() == QStringList({"Смена: 12", "#3"}); }},
        {"day", f->DateFilterButton, "Дата (F6)", Qt::Key_F6, [&] { withPanel(12); }, nullptr,
         [&] {
             TMyPeriodQuery *q = periodDialog();
             if (!q || q->PromptLabel->text() != "Введите дату фильтра")
                 return false;
             // One day before 12 March is shift 11's day, while the shift field was prepared with
             // 12, so the result cannot come from the shift alone.
             q->FromDateEdit->setDate(Day.date().addDays(-1));
             q->bOk->click();
             settle();
             return texts() == QStringList({"Смена: 11", "#8", "#7", "#6", "#5"}) && f->DateFilterEdit->isVisible();
         }},
        {"receipt status", f->StatusComboBox, "Все|Новый|Отменен|Закрыт|Отложен|Обслуживание", 0,
         [&] {
             // Index 4, chosen in the action, is "Отложен" in the caption's list counted from 0.
             // Shift 11 has a single such receipt.
             withPanel(11);
             EXPECT_EQ(f->StatusFilterLabel->text(), "Статус чека:");
             EXPECT_TRUE(f->StatusFilterLabel->isVisible());
         },
         [&] { f->StatusComboBox->setCurrentIndex(4); },
         [&] { return texts() == QStringList({"Смена: 11", QString("#%1").arg(layOff)}); }},
        {"a row opens its receipt", f->ArhivListView, QString(), Qt::Key_Return,
         [&] {
             onList(12);
             // The selection is what Return acts on. The action without a key passes the same row
             // to the handler instead.
             f->ArhivListView->SetItemIndex(3);   // the mixed sale
         },
         [&] { f->ArhivListView->OnItemClick(f->ArhivListView, f->ArhivListView->Items().Item(3)); },
         [&] {
             return f->MainTabControl->currentWidget() == f->CheckInfoTabItem && f->aCheck.Cod == mixed &&
                    f->RowsListView->Items().Count() == 2 && f->RowsListView->Items().Item(0)->Text() == "Строки" &&
                    !f->SmenaLayout->isVisible() && !f->FRComboBox->isVisible();
         }},
        {"payments", f->PayListButton, "Оплаты", 0, [&] { f->FillCheckInfo(mixed); }, nullptr,
         [&] {
             return f->MainTabControl->currentWidget() == f->PayInfoTabItem && f->PayListView->Items().Count() == 3 &&
                    f->PayListView->Items().Item(0)->Text() == "Способы оплаты чека";
         }},
        {"receipt link", f->CheckLinkLabel, "Ссылка на чек", 0,
         [&] {
             f->FillCheckInfo(mixed + 1);   // no EGAIS reply: no link
             EXPECT_FALSE(f->CheckLinkLabel->isVisible());
             f->FillCheckInfo(mixed);
             // Cleared so that an address opened in an earlier step cannot make this one pass.
             linked.clear();
         },
         nullptr, [&] { return linked == url; }},
        {"a row's mark copied", f->EditButton1, "Копировать марку", 0,
         [&] {
             f->FillCheckInfo(marked);
             EXPECT_FALSE(f->EditButton1->isVisible());   // until a row with a mark is tapped
             f->RowsListView->OnItemClick(f->RowsListView, f->RowsListView->Items().Item(1));
             QApplication::clipboard()->clear();
         },
         nullptr,
         [&] { return f->RowMarkEdit->text() == "22N0000MARK" && QApplication::clipboard()->text() == "22N0000MARK"; }},
        {"back", f->BackButton, QString(), Qt::Key_Escape,
         [&] {
             f->FillCheckInfo(mixed);
             f->PayListButtonClick();
         },
         nullptr, [&] { return f->MainTabControl->currentWidget() == f->CheckInfoTabItem; }},
        {"picker's choice", f->SelectButton, "Выбрать", 0, [&] { onList(12); },
         [&] {
             int tag = -1;
             bool shown = false;
             // Queued before GetCheck starts and run inside it, as in the picker tests. The code
             // of the selected row is noted there, so it can be compared with the receipt that
             // GetCheck returns.
             QTimer::singleShot(0, f, [&] {
                 shown = f->SelectButton->isVisible() && f->CancelButton->isVisible() &&
                         f->CancelButton->text() == "Отмена";
                 QTest::keyClick(f->ArhivListView, Qt::Key_Down);
                 tag = f->ArhivListView->Items().Item(f->ArhivListView->ItemIndex())->Tag;
                 f->SelectButton->click();
             });
             QTimer::singleShot(5000, f, [&] { f->close(); });
             TCheck chosen;
             // The result is worked out within the action, and reached() just reports it. The
             // check for a positive code rules out that a header row was chosen.
             chose = f->GetCheck(chosen, csDone, -1) && shown && chosen.Cod == tag && tag > 0;
         },
         [&] { return chose; }, false},
    };
    runArhivControls(f, cases, [&] { return open(); });
    // Delivers the pending deletion of the window used as a picker, so that the guarded pointer
    // tested next is up to date.
    settle();
    // The picker closes the form as it ends: its "Отмена" on a fresh one.
    if (!form)
        f = open();
    bool shown = false;
    QTimer::singleShot(0, f, [&] {
        shown = f->CancelButton->isVisible();
        f->CancelButton->click();
    });
    QTimer::singleShot(5000, f, [&] { f->close(); });
    TCheck chosen;
    canceled = !f->GetCheck(chosen, csDone, -1);
    EXPECT_TRUE(shown && canceled);
}

// The operations of the archive: the drawer and its items, the shift report,
// the receipt page's QR slip and delete, each with its caption and key,
// shown under its rule and reaching its work.
TEST_P(ArhivTest, EveryOperationShowsItsCaptionAndReachesItsWork)
{
    ArhivHooks hooks;
    QStringList calls;
    TExchangeDataModule::TestHook = [&](const QString &call) { calls << call; };
    int sent = 0, periods = 0;
    TKassaArhivForm::SendSmena = [&](TSendBeerInEGAISType kind, const TFRSerial &s, int smena, bool, const QString &) {
        // Adds 1 only if kind, register and shift are all as expected, so a wrong request leaves
        // the counter at 0 and fails the row.
        sent += kind == sbeAll && s.FRSerialNumber == "FR1" && smena == 12;
        return true;
    };
    TKassaArhivForm::PeriodDialog = [&](QDate &, QDate &, QWidget *) {
        ++periods;
        return false;
    };
    TKassaArhivForm::FRFactory = [](int) -> std::unique_ptr<TFR> { throw std::runtime_error("Порт занят"); };
    // The dialog is cancelled. The recorded filter shows that it was reached, and no file is
    // written.
    FileAnswer file{{}, {}, {}, true};
    file.install();
    Options->SetUseFR(true);
    TKassaArhivForm *f = open();
    std::unique_ptr<ScriptedInteraction> ui;
    const auto script = [&](QList<ScriptedInteraction::Step> steps) {
        // The old script is destroyed before the new one is built. Assignment alone would create
        // the new one first and remove the old one afterwards, so for a moment two would exist.
        ui.reset();
        ui = std::make_unique<ScriptedInteraction>(steps);
    };
    // Gives -1 when there is no script, a number that the comparisons with 1 and 2 cannot mistake
    // for a real count.
    const auto asked = [&] { return ui ? ui->AskedSoFar().size() : qsizetype(-1); };
    // Hides the drawer and returns to the list, then clears the recorded calls and installs the
    // script last, so that what the row records comes from its own action.
    const auto onList = [&](int smena, QList<ScriptedInteraction::Step> steps = {}) {
        f->OperationsMultiView->hide();
        f->MainTabControl->setCurrentWidget(f->ListTabItem);
        f->SetSmenaNumber(smena);
        calls.clear();
        script(steps);
    };
    // An item of the drawer: the drawer opens first, and closes as the item runs.
    const auto inDrawer = [&](int smena, QList<ScriptedInteraction::Step> steps = {}) {
        onList(smena, steps);
        EXPECT_TRUE(f->OperationsMultiView->isHidden());
        f->OperationsButton->click();
    };
    const auto drawerClosed = [&] { return f->OperationsMultiView->isHidden(); };
    const QList<ArhivControl> cases = {
        {"operations", f->OperationsButton, "Операции (F2)", Qt::Key_F2, [&] { onList(12); }, nullptr,
         [&] { return f->OperationsMultiView->isVisible(); }},
        {"write-off act", f->SendSmenaEGAISButton, "Отправить акт списания в ЕГАИС", 0,
         [&] {
             sent = 0;
             inDrawer(12, {ScriptedInteraction::choose("Выберите тип документа", "Все типы актов списания"),
                           ScriptedInteraction::message("Акт списания успешно отправлен")});
         },
         nullptr,
         [&] {
             return drawerClosed() && sent == 1 && asked() == 2 &&
                    ui->AskedSoFar()[0].offered.value(0) == "Все типы актов списания";
         }},
        {"alcohol sales to a file", f->ExportAlcSalesButton, "Сохранить продажи алкоголя в файл", 0,
         [&] {
             // Cleared first, because the CSV row uses the same recorder with another filter. The
             // count of one question shows that cancelling the dialog ends the export without a
             // message.
             file.filter.clear();
             inDrawer(12, {ScriptedInteraction::choose("Выберите тип документа",
                                                       "Акт списания продукции с новыми марками")});
         },
         nullptr, [&] { return drawerClosed() && file.filter == FileFilter::Xml && asked() == 1; }},
        {"alcohol marks to a file", f->SaveAlcoMarksToFileButton, "Сохранить марки алкоголя в файл", 0,
         [&] {
             periods = 0;
             inDrawer(12);
         },
         nullptr, [&] { return drawerClosed() && periods == 1; }},
        {"the shift to the office", f->ExportButton, "Выгрузить отчет о продажах в ОФИС", 0,
         [&] { inDrawer(12, {ScriptedInteraction::message("Выгрузка завершена")}); }, nullptr,
         [&] { return drawerClosed() && calls == QStringList({"MakeZReportExchange FR1/FN1 12 channel 1"}); }},
        {"a range of shifts to the office", f->ExportPeriodButton, "Выгрузить отчет о продажах за диапазон смен", 0,
         [&] {
             inDrawer(12, {ScriptedInteraction::type("Введите начальный номер смены:", "11"),
                           ScriptedInteraction::type("Введите конечный номер смены:", "12"),
                           ScriptedInteraction::message("Выгрузка завершена")});
         },
         nullptr,
         [&] {
             // Compares the beginning of the call, which leaves room for the word "keep" that a
             // channel without the shift in its file name adds.
             return drawerClosed() && calls.size() == 2 &&
                    calls[1].startsWith("MakeZReportExchange FR1/FN1 12 channel 1");
         }},
        {"again to the office", f->ReSendOfficeButton, "Выгрузить повторно в офис", 0,
         [&] {
             onList(12);
             EXPECT_TRUE(f->ReSendOfficeButton->isHidden());   // not sent yet
             kassa->MarkSmenaAsSended(12, {"FR1", "FN1"}, true);
             // The shift is chosen again after the mark was written, which makes the form read it
             // and show the button in the drawer.
             inDrawer(12);
         },
         nullptr, [&] { return drawerClosed() && !kassa->isSmenaSendedOffice(12, {"FR1", "FN1"}); }},
        {"CSV", f->SaveButton, "Сохранить в CSV", 0,
         [&] {
             file.filter.clear();
             inDrawer(12);
         },
         nullptr, [&] { return drawerClosed() && file.filter == FileFilter::Csv; }},
        {"deferred receipts canceled", f->CancelLayOffCheckButton, "Отмена всех отложенных чеков", 0,
         [&] { inDrawer(11, {ScriptedInteraction::answer("Отменить все отложенные чеки?", "Отмена")}); }, nullptr,
         [&] { return drawerClosed() && asked() == 1 && text(4, "StatusText") == "Отложен"; }},
        {"marked sales to a file", f->ExportMarksButton, "Сохранить продажи маркированных товаров в файл", 0,
         [&] {
             periods = 0;
             inDrawer(12);
         },
         nullptr, [&] { return drawerClosed() && periods == 1; }},
        {"shift report", f->InfoButton, "Отчет о смене (F1)", Qt::Key_F1,
         [&] {
             // With the register enabled a choice is offered first. The broken factory then gives
             // a second message, so two entries prove that the choice was followed through.
             onList(12, {ScriptedInteraction::choose("Выберите вариант отчета", "Сводный. Печать на фискальном регистраторе"),
                         ScriptedInteraction::message("Ошибка печати отчета:Порт занят")});
         },
         nullptr,
         [&] {
             return asked() == 2 && ui->AskedSoFar()[0].offered ==
                                        QStringList({"Сводный. Печать на принтере (PDF)",
                                                     "Сводный. Печать на фискальном регистраторе",
                                                     "Товарный. Печать на фискальном регистраторе"});
         }},
        {"QR slip", f->PrintQRButton, "Печать QR ЕГАИС", 0,
         [&] {
             onList(12, {ScriptedInteraction::message("Этот чек не отправлен в ЕГАИС!")});
             // Asks for real visibility. A button on a page that is not current is out of view
             // even when its own hidden flag is not set, so isHidden() would not answer this.
             EXPECT_FALSE(f->PrintQRButton->isVisible());   // on the receipt page only
             f->FillCheckInfo(mixed);
         },
         nullptr, [&] { return asked() == 1; }},
        {"delete", f->DeleteCheckButton, "Удалить", 0,
         [&] {
             onList(11, {ScriptedInteraction::answer("Удалить документ?", "Отмена")});
             f->FillCheckInfo(mixed);
             EXPECT_TRUE(f->DeleteCheckButton->isHidden());   // a closed sale is not deleted
             f->FillCheckInfo(layOff);
         },
         nullptr,
         [&] {
             // The receipt is loaded from the database again, because the refused question must
             // leave the stored status unchanged and not just the page.
             TCheck kept;
             return asked() == 1 && kassa->LoadCheck(layOff, kept, "111", false) && kept.Status == csLayOff;
         }},
    };
    runArhivControls(f, cases, [&] { return open(); });
    ui.reset();
}

MIRVALT_DB_TEST_SUITE(ArhivTest);

} // namespace

// At the narrowest the window goes, a row's texts keep apart: a status
// never runs into the sum beside it ("Закры120.00").
TEST_P(ArhivTest, RowTextsDoNotOverlapAtTheWindowsMinimumWidth)
{
    open()->SetSmenaNumber(12);
    // Takes the larger of the layout's minimum and the one set on the form, as either of them can
    // stop the window from getting narrower.
    const int narrowest = form->minimumSizeHint().expandedTo(form->minimumSize()).width();
    EXPECT_LE(narrowest, 1024);
    form->resize(narrowest, 768);
    QApplication::processEvents();
    TListView *list = form->ArhivListView;
    // If the list were wider than the window, the texts could keep apart by running out of view,
    // and the comparison would prove nothing.
    ASSERT_LE(list->viewport()->width(), narrowest);
    int rowsChecked = 0;
    for (int i = 0; i < list->Items().Count(); ++i) {
        TListViewItem *row = list->Items().Item(i);
        if (row->Purpose() == TListItemPurpose::Header)
            continue;
        const QRectF item = list->GetItemRect(i);
        QList<std::pair<QString, QRectF>> places;
        // Other objects such as icons are passed over by the cast, and so are hidden and empty
        // texts, which draw nothing and may share a place.
        for (int d = 0; d < row->Count(); ++d)
            if (auto *t = dynamic_cast<const TListItemText *>(row->Object(d)); t && t->Visible && !t->Text.isEmpty())
                places.append({t->Name, t->PlaceIn(item)});
        // Compares each pair once. Places that merely touch at an edge do not count as
        // intersecting for QRectF.
        for (int a = 0; a < places.size(); ++a)
            for (int b = a + 1; b < places.size(); ++b)
                EXPECT_FALSE(places[a].second.intersects(places[b].second))
                    << "row " << i << ": " << places[a].first.toStdString() << " and " << places[b].first.toStdString()
                    << " at width " << narrowest;
        ++rowsChecked;
    }
    // Shift 12 has four documents. The count keeps the test from passing on a list that came up
    // empty or nearly so.
    EXPECT_GT(rowsChecked, 2);
}
