/*
 * Checks the waybill screen end to end: how a stored packet is shown, how quantities and marks are
 * recorded, and how a decision, a print form or a deletion ends. A test stores packet W1 with
 * waybill(), shows it with open(), acts through clicks, key events and typed codes, then reads
 * back labels, list items and the stored packet. The operator's replies come from script, and the
 * expected message boxes are given to si before the action that raises them. The form is held in a
 * QPointer because it can destroy itself on closing, so tests watch that pointer for null.
 */
#include "ediscreensfixture.h"

#include "core/ui/waitframe.h"
#include "edi/ui/editttnform.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "kit/desktopopenerdouble.h"
#include "kit/tempdir.h"
#include "kit/typedkeys.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "uitestkeys.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>

using namespace editest;
using SI = kit::ScriptedInteraction;

namespace {

// Three goods whose totals the tests rely on: 10 milk at 50, 10 bread at 30 and 1 cheese at 200
// give 21 pieces and 500 + 300 + 200 = 1000. Milk carries two marks for ten pieces, bread none,
// and cheese one mark for its one piece, so partly marked, unmarked and fully marked rows are all
// covered.
const QString Rows = QStringLiteral(
    "<СведТов НаимТов=\"Молоко\" КолТов=\"10\" ЦенаТов=\"50\" СтТовУчНал=\"500\"><ДопСведТов><НомСредИдентТов>"
    "<КИЗ>0104600000000017215MILK1</КИЗ><КИЗ>0104600000000017215MILK2</КИЗ></НомСредИдентТов></ДопСведТов></СведТов>"
    "<СведТов НаимТов=\"Хлеб\" КолТов=\"10\" ЦенаТов=\"30\" СтТовУчНал=\"300\"/>"
    "<СведТов НаимТов=\"Сыр\" КолТов=\"1\" ЦенаТов=\"200\" СтТовУчНал=\"200\"><ДопСведТов><НомСредИдентТов>"
    "<КИЗ>0104600000000024215CHEESE</КИЗ></НомСредИдентТов></ДопСведТов></СведТов>");
// These three repeat the КИЗ values in Rows character for character; if one side changes alone,
// the scans below no longer find their row.
const QString Milk1 = QStringLiteral("0104600000000017215MILK1");
const QString Milk2 = QStringLiteral("0104600000000017215MILK2");
const QString Cheese = QStringLiteral("0104600000000024215CHEESE");

// Builds the event by hand so that key code and text can be chosen separately, which a press under
// a Cyrillic layout needs. sendEvent delivers it before returning, so the result can be checked on
// the next line and the event may live on the stack.
void ctrlKey(QWidget *w, int key, const QString &text)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::ControlModifier, text);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Shared state is the open form and the cod of the stored packet. waybill() returns the cod
// without setting the member, so a test that calls storedStatus() has to assign it itself, as in
// cod = waybill().
class EDITTNFormTest : public editest::Screens {
protected:
    // Stores a packet with one document and returns its cod. The type and status go to both the
    // packet and the document; empty content stands for the usual three goods. The id is fixed at
    // W1, so a test that needs a fresh waybill deletes the earlier one first.
    int waybill(TEDIDocStatus status = edsDelivered_need_Sign, TEDIDocType type = UPD_500, const QString &content = {})
    {
        auto p = packet(QStringLiteral("W1"), status);
        p->DocType = type;
        p->Content = content.isEmpty() ? upd(QStringLiteral("77"), Rows) : content;
        auto d = std::make_unique<TEDIDoc>();
        d->id = QStringLiteral("W1-doc");
        d->DocType = type;
        d->DocNumber = QStringLiteral("77");
        d->DocDate = QDateTime(QDate(2024, 2, 1), QTime(9, 0));
        // Differs from the document date on purpose: the history shows both, and equal values
        // would hide a mix-up between them.
        d->processed_at = QDateTime(QDate(2024, 2, 2), QTime(14, 30));
        d->DocStatus = status;
        p->Documents.push_back(std::move(d));
        return store(*p);
    }
    // The parameter hides the member of the same name, so opening a packet does not change what
    // storedStatus() reads. The form has no parent and the QPointer does not own it: a test that
    // opens several deletes each before the next, or the earlier one is left behind.
    TEDITTNForm *open(int cod)
    {
        form = new TEDITTNForm(*db);
        form->resize(1024, 768);
        form->LoadTTN(cod);
        form->show();
        return form;
    }
    // The index counts list items, and item 0 is the heading, so goods number i of the waybill
    // sits at i + 1: bread is Rows[1] but rowData(2, ...).
    QString rowData(int index, const char *name)
    {
        return form->RowsListView->Items().Item(index)->Data(QString::fromLatin1(name)).toString();
    }
    // Gives an empty string while the check panel has not been created, so callers need no null
    // check. Once it exists the text is returned even if the panel is hidden.
    QString panelText() { return form->CheckMarkFrame ? form->CheckMarkFrame->ProductInfoLabel->text() : QString(); }
    // The keys go to the form itself, not to an input field, and Return ends the code.
    void scan(const QString &code)
    {
        uitest::typeText(form, code);
        uitest::press(form, Qt::Key_Return);
    }
    // QLineEdit::setText does not emit editingFinished, so the signal is raised by hand; without
    // it the form would not take the new number into the row.
    void typeQuantity(const QString &text)
    {
        form->RealQuantityEdit->setText(text);
        emit form->RealQuantityEdit->editingFinished();
    }
    // Reads from the database rather than from the form, so it shows what was really saved. A
    // failed load is reported but does not stop the test, and the status of a default packet is
    // then returned.
    TEDIDocStatus storedStatus()
    {
        TEDIPacket p;
        EXPECT_TRUE(db->LoadPacket(cod, p));
        return p.DocStatus;
    }

    // Turns null by itself when the form is destroyed, which is how the tests see that the screen
    // has closed.
    QPointer<TEDITTNForm> form;
    int cod = 0;
};

// A decision is offered for an incoming packet that still awaits a signature: the second case
// breaks the status, the third the direction, and both lose the button. The fourth has the same
// goods in its content but an unknown type, so it keeps the button and shows no rows; the type,
// not the content, picks the view.
TEST_P(EDITTNFormTest, TheKindPicksTheViewAndOnlyAnAcceptablePacketOffersADecision)
{
    struct Case {
        TEDIDocStatus status;
        TEDIPacketType direction;
        TEDIDocType type;
        bool accept, rows;
    } const cases[] = {
        {edsDelivered_need_Sign, edtIncomming, UPD_500, true, true},
        {edsSigned, edtIncomming, UPD_500, false, true},
        {edsDelivered_need_Sign, edtOutgoing, UPD_500, false, true},
        {edsDelivered_need_Sign, edtIncomming, ediUnknown, true, false},
    };
    for (const Case &c : cases) {
        // The id is put together from the case's own values, so the packets stored by the loop
        // stay apart.
        auto p = packet(QStringLiteral("K%1%2%3").arg(c.status).arg(c.direction).arg(c.type), c.status, c.direction);
        p->DocType = c.type;
        p->Content = upd(QStringLiteral("77"), Rows);
        p->Contragent.FullName = QStringLiteral("ООО Поставщик");
        p->Contragent.INN = QStringLiteral("5000000002");
        open(store(*p));
        SCOPED_TRACE(p->id.toStdString());
        EXPECT_EQ(form->AcceptButton->isVisible(), c.accept);
        EXPECT_EQ(form->GoodsGroup->isVisible(), c.rows);
        EXPECT_EQ(form->HeaderLabel->text(), TEDIDocTypeName(c.type));
        EXPECT_EQ(form->IDLabel->text(), QStringLiteral("id = ") + p->id);
        if (c.rows) {
            EXPECT_EQ(form->TTN().Rows.size(), 3u);
            // 10 + 10 + 1 pieces, and below it 500 + 300 + 200.
            EXPECT_EQ(form->RowsCountLabel->text(), QStringLiteral("3. Кол-во: 21 шт."));
            EXPECT_EQ(form->SummaLabel->text(), QStringLiteral("1000 руб."));
            EXPECT_EQ(form->SenderNameLabel->text(), QStringLiteral("ООО Поставщик"));
            // Number and day are compared; the rest of the date is left open.
            EXPECT_TRUE(form->NumberLabel->text().startsWith(QStringLiteral("№ 77 от 01-")));
        } else {
            EXPECT_TRUE(form->TTN().Rows.empty());
            // Without rows the sender's tax number joins the name in one label; with rows the
            // label holds the name alone.
            EXPECT_EQ(form->SenderNameLabel->text(), QStringLiteral("ООО Поставщик ИНН: 5000000002"));
        }
        // Must come before the next open(), which overwrites the pointer.
        delete form.data();
    }

    // A TORG-12 is read as one.
    const QString torg = QStringLiteral(
        "<Файл><СвУчДокОбор ИдОтпр=\"S\" ИдПол=\"R\"/><Документ><СвДокПТПрКроме><СвДокПТПр>"
        "<ИдентДок НомДокПТ=\"ТН-9\" ДатаДокПТ=\"07.03.2024\"/><СодФХЖ1/></СвДокПТПр><СодФХЖ2>"
        "<СвТов НаимТов=\"Вода\" КолМест=\"12\" Цена=\"60\" СтУчНДС=\"720\"/></СодФХЖ2></СвДокПТПрКроме></Документ></Файл>");
    // The stored document is still numbered 77, so finding ТН-9 below shows that the number was
    // read from the content.
    open(waybill(edsDelivered_need_Sign, DP_TOVTORGPR, torg));
    ASSERT_EQ(form->TTN().Rows.size(), 1u);
    EXPECT_EQ(form->TTN().TTNNumber, QStringLiteral("ТН-9"));
    delete form.data();

    // A packet that does not load still opens, and says so.
    si->Expect(SI::message(QStringLiteral("Ошибка загрузки документа № 4242")));
    // No packet was stored under this number, so loading fails. The message is expected beforehand
    // because it appears inside open().
    open(4242);
    EXPECT_TRUE(form->isVisible());
}

// Leaving the field and saving the row treat an equal quantity differently. Leaving the field
// stores the number held between 0 and the document's quantity, so 12 of 10 becomes 10. Saving
// turns a quantity equal to the document's into -1, meaning no difference.
TEST_P(EDITTNFormTest, TheRealQuantityIsClampedAndAnEqualOneIsStoredAsNoDifference)
{
    open(waybill());
    form->GotoRowsButton->click();
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem);
    EXPECT_EQ(rowData(0, "Text"), QStringLiteral("Строки документа (считайте акцизную марку или код с коробки для проверки)"));
    EXPECT_EQ(rowData(2, "NameText"), QStringLiteral("Хлеб"));
    EXPECT_EQ(rowData(2, "QuantityText"), QStringLiteral("10"));
    EXPECT_EQ(rowData(1, "MarksText"), QStringLiteral("Марок: 0 из 2"));
    // OpenRow counts goods from 0, without the list's heading, so 1 is the bread shown at list
    // item 2.
    form->OpenRow(1);
    // This pointer is used after the form has left the row and come back, so the row object has to
    // stay the same one throughout.
    TRestDocRow *bread = form->Row();
    ASSERT_EQ(bread->Product.FullName.isEmpty() ? bread->Product.ShortName : bread->Product.FullName, QStringLiteral("Хлеб"));
    // The cases run in order on one row: 12 is cut to 10, -3 is raised to 0, a decimal comma is
    // read as a point, and text that is no number leaves the 7.5 of the case before it.
    struct Case {
        const char *typed;
        double stored;
    } const cases[] = {{"12", 10}, {"-3", 0}, {"7,5", 7.5}, {"abc", 7.5}};
    for (const Case &c : cases) {
        typeQuantity(QString::fromUtf8(c.typed));
        EXPECT_EQ(bread->RealQuantity, c.stored) << c.typed;
    }
    // After the rejected text the field is rewritten from the stored value, with a point instead
    // of the typed comma.
    EXPECT_EQ(form->RealQuantityEdit->text(), QStringLiteral("7.5"));

    // Text that cannot be read as a number keeps the operator on the row page instead of saving an
    // older value unnoticed.
    form->RealQuantityEdit->setText(QStringLiteral("не число"));
    form->SaveQuantityButton->click();
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->RowTabItem);

    form->RealQuantityEdit->setText(QStringLiteral("7"));
    form->SaveQuantityButton->click();
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem);
    EXPECT_EQ(bread->RealQuantity, 7);
    // Only a differing quantity is shown against the document's; after the save of 10 below, the
    // same item goes back to a plain 10.
    EXPECT_EQ(rowData(2, "QuantityText"), QStringLiteral("7 из 10"));

    form->OpenRow(1);
    form->RealQuantityEdit->setText(QStringLiteral("10"));
    form->SaveQuantityButton->click();
    // The -1 is not a quantity. Code that reads RealQuantity has to treat it as equal to the
    // document, while fChecked tells that the row was confirmed.
    EXPECT_EQ(bread->RealQuantity, -1);
    EXPECT_TRUE(bread->fChecked);
    EXPECT_EQ(rowData(2, "QuantityText"), QStringLiteral("10"));

    si->Expect(SI::message(QStringLiteral("Ошибка открытия строки. Индекс более допустимого")));
    // Three goods end at index 2, so 3 is the first one out of range. The form stays on the rows
    // page, from which the key below leads back to the main one.
    form->OpenRow(3);
    // Back through the pages (the hardware back key as Escape): rows, main, then the screen closes.
    uitest::press(form, Qt::Key_Back);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->MainTabItem);
    // The bread saved with the full 10 does not count as a difference, nor do the two untouched
    // rows.
    EXPECT_EQ(form->DiffLabel->text(), QStringLiteral("Расхождения: 0"));
    uitest::press(form, Qt::Key_Escape);
    // Closing destroys the form, possibly only after events have run, so the test waits for the
    // pointer to turn null.
    EXPECT_TRUE(kit::waitUntil([this] { return form.isNull(); }));
}

// A mark typed into the row page's real quantity as a keyboard scanner types
// it is checked in the row and the field keeps its number; a number typed by
// hand there stays and is the row's real quantity.
TEST_P(EDITTNFormTest, AMarkTypedIntoTheRealQuantityIsCheckedAndTypingStays)
{
    open(waybill());
    form->GotoRowsButton->click();
    form->OpenRow(0);
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->RowTabItem);
    TRestDocRow *milk = form->Row();
    // Taken before the scan, because the mark's digits pass through this field and must leave no
    // trace in it.
    const QString before = form->RealQuantityEdit->text();
    kit::scanTyped(form->RealQuantityEdit, Milk1);
    EXPECT_EQ(form->RealQuantityEdit->text(), before);
    EXPECT_EQ(milk->CheckedMarks(), 1);
    EXPECT_EQ(panelText(), QStringLiteral("Молоко "));
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->RowTabItem);
    // Selecting the old number lets the typed 8 replace it instead of being added to it.
    form->RealQuantityEdit->selectAll();
    kit::typedByHand(form->RealQuantityEdit, QStringLiteral("8"), true);
    EXPECT_EQ(form->RealQuantityEdit->text(), QStringLiteral("8"));
    EXPECT_EQ(milk->RealQuantity, 8);
    // The count from the scan above is kept: entering a quantity does not reset the marks already
    // checked.
    EXPECT_EQ(milk->CheckedMarks(), 1);
}

// The open page sets where a code is looked for: the whole waybill on the rows page, one row on
// the row page, nowhere on the main page. A mark counts once, whichever way it arrives: typed
// keys, the scanner's data or the clipboard.
TEST_P(EDITTNFormTest, ScannedMarksAreFoundInTheirRowOnceFromEveryInput)
{
    open(waybill());
    form->GotoRowsButton->click();
    scan(QStringLiteral("0104600000000099215OTHER"));
    EXPECT_EQ(panelText(), QStringLiteral("Данной марки нет в накладной"));
    EXPECT_EQ(form->CheckMarkFrame->MarkLabel->text(), QStringLiteral("0104600000000099215OTHER"));
    uitest::press(form, Qt::Key_Escape);   // closes the panel only
    EXPECT_FALSE(form->CheckMarkFrame->isVisible());
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem);

    form->OpenRow(1);   // the bread has no marks
    // Milk1 is on the waybill but not in the bread row, so here it is refused. It must stay
    // unchecked, since the scanner call further down expects it to pass for the first time.
    scan(Milk1);
    EXPECT_EQ(panelText(), QStringLiteral("Данной марки нет в этой строке"));
    // The first Escape hides the panel, the second leaves the row page.
    uitest::press(form, Qt::Key_Escape);
    uitest::press(form, Qt::Key_Escape);
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem);

    // The trailing line end has to be dropped, or the code would not equal the stored mark.
    form->onReceiveData(Milk1 + QStringLiteral("\r\n"));   // the scanner thread's way
    EXPECT_EQ(panelText(), QStringLiteral("Молоко "));
    // The list moves to the row where the mark was found: item 1 is the milk, after the heading.
    EXPECT_EQ(form->RowsListView->ItemIndex(), 1);
    EXPECT_EQ(rowData(1, "MarksText"), QStringLiteral("Марок: 1 из 2"));
    // A repeated mark is named with its product but not counted again: Milk2 below brings the
    // count to 2, not 3.
    scan(Milk1);
    EXPECT_EQ(panelText(), QStringLiteral("Марка уже прошла проверку: Молоко"));

    // The clipboard through Shift+Insert, Ctrl+V and Ctrl+м.
    QGuiApplication::clipboard()->setText(Milk2);
    QKeyEvent shiftInsert(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(form, &shiftInsert);
    EXPECT_EQ(rowData(1, "MarksText"), QStringLiteral("Марок: 2 из 2"));
    QGuiApplication::clipboard()->setText(Cheese);
    ctrlKey(form, Qt::Key_V, QStringLiteral("\x16"));
    // Rows counts from 0 without the heading, so 2 is the cheese.
    EXPECT_EQ(form->TTN().Rows[2]->CheckedMarks(), 1);
    // 0x41C is the Cyrillic М, on the same key as V. The clipboard still holds the cheese mark, so
    // the message about a repeat proves that this shortcut pasted too.
    ctrlKey(form, 0x41C, QStringLiteral("м"));
    EXPECT_EQ(panelText(), QStringLiteral("Марка уже прошла проверку: Сыр"));
    EXPECT_TRUE(form->TTN().Rows[2]->fChecked);   // as many marks as goods

    // On the main page codes are not checked.
    uitest::press(form, Qt::Key_Escape);
    uitest::press(form, Qt::Key_Escape);
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->MainTabItem);
    // A hidden panel keeps its last text, so the test compares with that text rather than with an
    // empty string.
    const QString before = panelText();
    scan(QStringLiteral("0104600000000099215OTHER"));
    EXPECT_EQ(panelText(), before);
}

// Each case sends one decision to a fresh copy of W1. When the operator takes it, the status is
// stored, the handler runs and the form is gone; when the operator refuses, the form stays open
// and the packet keeps its old status.
TEST_P(EDITTNFormTest, EveryDecisionEndsInAClearAnswerAndAStoredStatus)
{
    struct Case {
        // A pointer to member, because each case makes a new form and the table is built before
        // any of them exists.
        QRadioButton *TEDITTNForm::*choice;
        QString question;   // empty: none
        OperatorScript::Answer answer;
        QString call;
        TEDIDocStatus stored;
    };
    // The first and last cases make the same call and differ only in the operator's answer, so the
    // different stored status comes from the answer and not from the button.
    const Case cases[] = {
        {&TEDITTNForm::AcceptRadio, {}, OperatorScript::Answer::Yes, "AcceptDoc true W1", edsSigned},
        {&TEDITTNForm::RefuseRadio, "Вы уверены что хотите полностью отказаться от всей продукции по накладной?",
         OperatorScript::Answer::Yes, "AcceptDoc false W1", edsRejected},
        {&TEDITTNForm::CorrectionRadio, "Отправить поставщику запрос на корректировку накладной?",
         OperatorScript::Answer::Yes, "SendRequestCorrectionDoc W1 Цена молока не та", edsSpecified},
        {&TEDITTNForm::AcceptRadio, {}, OperatorScript::Answer::No, "AcceptDoc true W1", edsDelivered_need_Sign},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        // waybill() reuses the id W1, and the previous case has changed its status; deleting it
        // makes this case start from a packet that awaits a signature.
        db->DeleteDoc(QStringLiteral("W1"));
        cod = waybill();
        script.decision = c.answer;
        const bool sent = c.answer == OperatorScript::Answer::Yes;
        if (!c.question.isEmpty())
            si->Expect(SI::answer(c.question, QStringLiteral("OK")));
        si->Expect(SI::message(sent ? QStringLiteral("Документ успешно отправлен") : QStringLiteral("Ошибка: Документ уже подписан")));
        form = new TEDITTNForm(*db);
        form->resize(1024, 768);
        bool handler = false, stayed = false;
        // The script's log grows over all the cases, so its length is noted here and only the
        // calls after it are compared.
        const int calls = int(script.calls().size());
        // ShowTTNInfo below holds the test while the screen is open, so the clicks are arranged
        // beforehand and run once the form is visible. The lambda refers to this pass's variables
        // and therefore has to run before the pass ends.
        kit::whenTrue([this] { return form && form->isVisible(); }, [&] {
            form->AcceptButton->click();
            ASSERT_EQ(form->MainTabControl->currentWidget(), form->DecisionTabItem);
            EXPECT_FALSE(form->SendButton->isVisible());
            (form->*c.choice)->click();
            EXPECT_TRUE(form->SendButton->isVisible());
            if (c.choice == &TEDITTNForm::CorrectionRadio) {
                // Choosing the correction fills in a default comment. It is replaced here so that
                // the logged call shows the operator gets the edited text.
                EXPECT_EQ(form->CommentMemo->toPlainText(), QStringLiteral("Необходима корректировка документа"));
                form->CommentMemo->setPlainText(QStringLiteral("Цена молока не та"));
            }
            form->SendButton->click();
            // After a successful send the form may already be destroyed, hence the check. After a
            // refusal it is still open and has to be closed here, or ShowTTNInfo would not return.
            if (form) {
                stayed = form->isVisible();
                form->close();
            }
        });
        form->ShowTTNInfo(cod, [&handler] { handler = true; });
        // Comparing with a list of one also catches a decision sent twice.
        EXPECT_EQ(script.calls().mid(calls), QStringList{c.call});
        EXPECT_EQ(storedStatus(), c.stored);
        EXPECT_EQ(handler, sent);
        EXPECT_EQ(stayed, !sent);
        // The wait window has to be gone after a refusal as well as after a success.
        EXPECT_FALSE(WaitDialog());
    }

    // A declined question sends nothing.
    db->DeleteDoc(QStringLiteral("W1"));
    cod = waybill();
    open(cod);
    const int calls = int(script.calls().size());
    // Only the beginning of the question is given; no result message is expected, as nothing is
    // sent.
    si->Expect(SI::answer(QStringLiteral("Вы уверены что хотите полностью отказаться"), QStringLiteral("Отмена")));
    form->AcceptButton->click();
    form->RefuseRadio->click();
    EXPECT_EQ(form->CommentMemo->toPlainText(), QStringLiteral("Отказываемся от принятия продукции"));
    form->SendButton->click();
    EXPECT_EQ(int(script.calls().size()), calls);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->DecisionTabItem);
}

// A lost reply leaves it unknown whether the operator has the decision. The stored status is
// therefore left alone, and the next press first asks for the operator's status instead of signing
// again.
TEST_P(EDITTNFormTest, ALostAnswerIsUnknownAndTheOperatorIsAskedBeforeAnotherSend)
{
    cod = waybill();
    open(cod);
    script.decision = OperatorScript::Answer::Lost;
    si->Expect(SI::message(QStringLiteral("Нет ответа оператора ЭДО: неизвестно, получено ли решение по документу")));
    form->AcceptButton->click();
    form->AcceptRadio->click();
    // The hook runs while the first request is still out, so this click arrives inside the outer
    // one. The count of 1 below shows that it started no second request.
    script.duringDecision = [this] { form->SendButton->click(); };   // a second tap while the first is out
    form->SendButton->click();
    // Cleared before the next send, which would otherwise click the button from inside itself
    // again.
    script.duringDecision = nullptr;
    EXPECT_EQ(script.count(QStringLiteral("AcceptDoc")), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(storedStatus(), edsDelivered_need_Sign);   // never stored as refused or signed on a guess
    // The button has to work again after the lost reply, or the operator could not be asked.
    EXPECT_TRUE(form->SendButton->isEnabled());

    // The second tap: the operator has the signature, nothing goes again.
    script.decision = OperatorScript::Answer::Yes;
    // The script would now accept a decision, so an AcceptDoc count still at 1 means the form
    // asked first and stopped at the signed status.
    script.refreshedStatus = edsSigned;
    si->Expect(SI::message(QStringLiteral("Решение по документу уже получено оператором ЭДО. Статус документа: ") +
                           TEDIDocIncommingStatusName(edsSigned)));
    form->SendButton->click();
    EXPECT_EQ(script.count(QStringLiteral("AcceptDoc")), 1);
    EXPECT_EQ(script.count(QStringLiteral("GetDocs W1")), 1);
    // The status learned by asking is stored as if the first reply had arrived, and the form
    // leaves the decision page with nothing more to accept.
    EXPECT_EQ(storedStatus(), edsSigned);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->MainTabItem);
    EXPECT_FALSE(form->AcceptButton->isVisible());
}

// The received file is judged by its content: one that starts with %PDF is saved and handed to the
// viewer, anything else ends in a message and the viewer is not called.
TEST_P(EDITTNFormTest, OnlyAPDFPrintFormGoesToTheViewer)
{
    open(waybill());
    kit::TempDir files;
    // The form keeps the PDF in the temporary folder: this test's own, not the
    // one a run beside it shares.
    const kit::EnvGuard tmp("TMPDIR", QFile::encodeName(files.path()));
    // Worked out after TMPDIR is set, since QDir::tempPath reads it at the call; the check below
    // confirms that the path lies in this test's folder.
    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("ediTempFile.pdf"));
    ASSERT_TRUE(pdf.startsWith(files.path()));
    struct Case {
        QByteArray content;   // empty: the operator has none
        bool viewerOpens;
        QString message;
        bool toViewer;
    } const cases[] = {
        {"%PDF-1.4 ...", true, "Документ открыт во внешней программе просмотра файлов", true},
        {"%PDF-1.4 ...", false,
         "Не удалось открыть документ во внешней программе просмотра файлов. Файл сохранён: " + QDir::toNativeSeparators(pdf),
         true},
        {"<html><script>", true, "Ошибка получения печатной формы документа: получен файл не в формате PDF", false},
        {{}, true, "Ошибка получения печатной формы документа: Нет печатной формы", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        kit::DesktopOpenerDouble viewer(c.viewerOpens);
        script.printFile.clear();
        if (!c.content.isEmpty()) {
            // The name ends in .gif even for PDF content, so an extension cannot be what decides.
            script.printFile = files.filePath(QStringLiteral("form.gif"));
            QFile f(script.printFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        si->Expect(SI::message(c.message));
        form->PrintFormButton->click();
        EXPECT_FALSE(WaitDialog());
        EXPECT_EQ(viewer.opened, c.toViewer ? QList<QUrl>{QUrl::fromLocalFile(pdf)} : QList<QUrl>{});
        // Checked only where a PDF was delivered, because the file of an earlier case may still
        // lie there.
        if (c.toViewer)
            EXPECT_TRUE(QFile::exists(pdf));
    }
}

// Follows one packet through its history and content pages to its deletion, where a cancelled
// question leaves it in the database and a confirmed one removes it and closes the screen.
TEST_P(EDITTNFormTest, HistoryContentAndDeletion)
{
    cod = waybill();
    open(cod);
    form->HistoryButton->click();
    ASSERT_EQ(form->HistoryListView->ItemCount(), 1);
    auto *item = form->HistoryListView->Items().Item(0);
    // The type, number and date come from the single document that waybill() puts into the packet;
    // its id and processing time fill the two lines below.
    EXPECT_EQ(item->Data(QStringLiteral("Text")).toString(), TEDIDocTypeName(UPD_500) + QStringLiteral(" № 77 от 01-02-2024"));
    EXPECT_EQ(item->Data(QStringLiteral("DetailText2")).toString(), QStringLiteral("W1-doc"));
    EXPECT_EQ(item->Data(QStringLiteral("DetailText3")).toString(), QStringLiteral("Дата обработки: 02-02-2024 14:30"));
    uitest::press(form, Qt::Key_Escape);
    form->InfoButton->click();
    EXPECT_TRUE(form->ContentMemo->toPlainText().contains(QStringLiteral("Молоко")));
    uitest::press(form, Qt::Key_Escape);

    si->Expect(SI::answer(QStringLiteral("Вы действительно хотите удалить документ?"), QStringLiteral("Отмена")));
    form->DeleteDocButton->click();
    TEDIPacket p;
    EXPECT_TRUE(db->LoadPacket(cod, p));
    si->Expect(SI::answer(QStringLiteral("Вы действительно хотите удалить документ?"), QStringLiteral("OK")));
    form->DeleteDocButton->click();
    // The same cod loaded after the cancelled question, so this failure is due to the confirmed
    // deletion.
    EXPECT_FALSE(db->LoadPacket(cod, p));
    EXPECT_TRUE(kit::waitUntil([this] { return form.isNull(); }));
}

MIRVALT_DB_TEST_SUITE(EDITTNFormTest);

// A tap on the goods group, on its texts as on its free space, opens the
// rows, as "Перейти к строкам" does.
TEST_P(EDITTNFormTest, ATapOnTheGoodsGroupOpensTheRows)
{
    open(waybill());
    ASSERT_TRUE(form->GoodsGroup->isVisible());
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *target : {static_cast<QWidget *>(form->RowsCountLabel), form->GoodsGroup}) {
        // The tap before has moved to the rows page, so each target starts from the main page
        // again.
        form->MainTabControl->setCurrentWidget(form->MainTabItem);
        // A point near the corner hits the group's free space; the label is tapped in its middle.
        const QPoint at = target == form->GoodsGroup ? QPoint(4, 4) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem) << target->objectName().toStdString();
    }
    EXPECT_EQ(rowData(2, "NameText"), QStringLiteral("Хлеб"));
}

// The waybill screen's keys, taps and groups with their captions, each shown
// on the pages it belongs to and reaching its page or action: the status
// group opens the history, the row's marks line opens its marks.
TEST_P(EDITTNFormTest, EveryControlIsThereAndReachesItsPage)
{
    open(waybill());
    auto page = [this] { return form->MainTabControl->currentWidget(); };
    // A null QPoint stands for the middle of the target, so the corner (0, 0) cannot be asked for.
    auto tap = [](QWidget *target, QPoint at = {}) {
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at.isNull() ? target->rect().center() : at);
    };
    // One step of a walk through the screen. A step without a button skips the caption, and one
    // without act or check skips that part.
    struct Case {
        const char *what;
        QPushButton *button;
        const char *caption;
        std::function<void()> act;
        std::function<bool()> check;
    };
    // The caption a value of the goods group stands beside.
    auto captionBeside = [](QLabel *value) {
        // Looks only at direct children of the value's own row and returns the first other visible
        // label, or an empty string if there is none.
        QWidget *row = value->parentWidget();
        for (QLabel *l : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (l != value && l->isVisible())
                return l->text();
        return QString();
    };
    // The order matters: each step starts on the page the one before it left. The quantities carry
    // over as well: plus leaves the milk at the document's 10, its upper limit, minus makes it 9,
    // the dialog sets 6, and saving must keep that 6 in Rows[0].
    const Case cases[] = {
        {"the goods group's captions", nullptr, nullptr, nullptr,
         [&] {
             // The parents must differ: if both values shared one row, captionBeside could find
             // the wrong caption.
             return captionBeside(form->RowsCountLabel) == "Строк:" && captionBeside(form->SummaLabel) == "Сумма:" &&
                    form->RowsCountLabel->parentWidget() != form->SummaLabel->parentWidget();
         }},
        {"Подтвердить-отклонить on the main page", form->AcceptButton, "Подтвердить-отклонить", nullptr,
         [&] { return form->AcceptButton->isVisible() && !form->CheckMarksButton->isVisible(); }},
        {"Удалить", form->DeleteDocButton, "Удалить", nullptr, [&] { return form->DeleteDocButton->isVisible(); }},
        {"Инфо", form->InfoButton, "Инфо", [&] { form->InfoButton->click(); },
         [&] { return page() == form->ContentTabItem && form->ContentMemo->isReadOnly(); }},
        {"Escape from the content", nullptr, nullptr, [&] { uitest::press(form, Qt::Key_Escape); },
         [&] { return page() == form->MainTabItem; }},
        {"a tap on the status group", nullptr, nullptr, [&] { tap(form->StatusGroup, QPoint(4, 4)); },
         [&] { return page() == form->HistoryTabItem && form->HistoryListView->ItemCount() == 1; }},
        {"back from the history", nullptr, nullptr, [&] { form->BackButtonClick(); }, [&] { return page() == form->MainTabItem; }},
        {"the status text", form->StatusButton, "", [&] { form->StatusButton->click(); },
         [&] { return page() == form->HistoryTabItem; }},
        {"back", nullptr, nullptr, [&] { form->BackButtonClick(); }, [&] { return page() == form->MainTabItem; }},
        {"История изменений документа", form->HistoryButton, "История изменений документа",
         [&] { form->HistoryButton->click(); }, [&] { return page() == form->HistoryTabItem; }},
        {"back", nullptr, nullptr, [&] { form->BackButtonClick(); }, [&] { return page() == form->MainTabItem; }},
        {"Обновить статус", form->UpdateStatusButton, "Обновить статус", nullptr, nullptr},
        {"Получить печатную форму", form->PrintFormButton, "Получить печатную форму", nullptr, nullptr},
        {"Перейти к строкам", form->GotoRowsButton, "Перейти к строкам", [&] { form->GotoRowsButton->click(); },
         [&] {
             // The decision can be started from the rows page too; the step that opens a single
             // row expects the button to be hidden again.
             return page() == form->RowsTabItem && form->CheckMarksButton->isVisible() && form->AcceptButton->isVisible() &&
                    form->InfoButton->isVisible() && form->DeleteDocButton->isVisible();
         }},
        {"Проверка марок", form->CheckMarksButton, "Проверка марок", [&] { form->CheckMarksButton->click(); },
         [&] { return form->CheckMarkFrame && form->CheckMarkFrame->isVisible(); }},
        {"Escape hides the check panel first", nullptr, nullptr, [&] { uitest::press(form, Qt::Key_Escape); },
         [&] { return !form->CheckMarkFrame->isVisible() && page() == form->RowsTabItem; }},
        {"a tap on a row", nullptr, nullptr,
         [&] { form->RowsListView->OnItemClick(form->RowsListView, form->RowsListView->Items().Item(1)); },
         [&] { return page() == form->RowTabItem && !form->AcceptButton->isVisible() && form->RowMarksLine->isVisible(); }},
        {"+", form->PlusButton, "+", [&] { form->PlusButton->click(); }, [&] { return form->Row()->RealQuantity == 10; }},
        {"−", form->MinusButton, "−", [&] { form->MinusButton->click(); }, [&] { return form->Row()->RealQuantity == 9; }},
        {"Ввести", form->InputQuantityButton, "Ввести",
         [&] {
             // The reply is prepared first, because the dialog opens within the click. The entered
             // 6 has to reach both the row and its field.
             si->Expect(SI::type(QStringLiteral("Введите фактически полученное количество этого товара:"), QStringLiteral("6")));
             form->InputQuantityButton->click();
         },
         [&] { return form->Row()->RealQuantity == 6 && form->RealQuantityEdit->text() == "6"; }},
        {"a tap on the marks line", nullptr, nullptr, [&] { tap(form->RowMarksLabel); },
         [&] { return page() == form->MarksTabItem && form->MarksListView->ItemCount() > 1; }},
        {"Escape from the marks", nullptr, nullptr, [&] { uitest::press(form, Qt::Key_Escape); },
         [&] { return page() == form->RowTabItem; }},
        {"Марки", form->MarksButton, "Марки", [&] { form->MarksButton->click(); }, [&] { return page() == form->MarksTabItem; }},
        {"back to the row", nullptr, nullptr, [&] { form->BackButtonClick(); }, [&] { return page() == form->RowTabItem; }},
        {"Сохранить и подтвердить количество", form->SaveQuantityButton, "Сохранить и подтвердить количество",
         [&] { form->SaveQuantityButton->click(); },
         [&] { return page() == form->RowsTabItem && form->TTN().Rows[0]->RealQuantity == 6; }},
        {"back to the main page", nullptr, nullptr, [&] { form->BackButtonClick(); }, [&] { return page() == form->MainTabItem; }},
        {"Подтвердить-отклонить", form->AcceptButton, "Подтвердить-отклонить", [&] { form->AcceptButton->click(); },
         [&] {
             // Nothing can be sent before a choice is made, so the send button appears only with
             // the next step.
             return page() == form->DecisionTabItem && !form->SendButton->isVisible() && !form->AcceptButton->isVisible() &&
                    form->AcceptRadio->text() == "Я подтверждаю поступление";
         }},
        {"a choice offers Отправить", form->SendButton, "Отправить", [&] { form->CorrectionRadio->click(); },
         [&] {
             return form->SendButton->isVisible() &&
                    form->CommentMemo->toPlainText() == "Необходима корректировка документа";
         }},
        {"the comment takes a hand's typing, a scan stays out of it", nullptr, nullptr,
         [&] {
             form->CommentMemo->setFocus();
             // Moves behind the default comment, so that the typed words are added to its end, as
             // the check expects.
             form->CommentMemo->moveCursor(QTextCursor::End);
             kit::typedByHand(form->CommentMemo, QStringLiteral(": цена"), false);
             kit::scanTyped(form->CommentMemo, QStringLiteral("0104601234567893215ABCDE"));
         },
         [&] {
             // The scanned code must leave no characters in the comment and must not move the form
             // off the decision page.
             return form->CommentMemo->toPlainText() == "Необходима корректировка документа: цена" &&
                    form->MainTabControl->currentWidget() == form->DecisionTabItem;
         }},
    };
    // The caption is compared before the action, which may change the page. A failed step is
    // reported by name and the walk goes on, so later failures can follow from the first one.
    for (const Case &c : cases) {
        if (c.button)
            EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption)) << c.what;
        if (c.act)
            c.act();
        if (c.check)
            EXPECT_TRUE(c.check()) << c.what;
    }
}
