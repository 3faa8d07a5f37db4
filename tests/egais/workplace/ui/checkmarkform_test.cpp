/*
 * Tests the mark information window and the result panel of the mark check, with a scripted
 * marking service in place of the real one. The service is installed through the shared
 * MarkInfoSource function, so whoever replaces it has to put the previous one back. The form sends
 * a typed, scanned or pasted code to that function on another thread, shows the wait overlay
 * meanwhile, and then displays either the product fields or an error text. The panel is driven
 * directly, with and without a document that supplies its counters.
 */
#include "core/ui/texttone.h"
#include "core/ui/waitframe.h"
#include "egais/workplace/markinfosource.h"
#include "egais/workplace/ui/checkmarkform.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/egaisdocs.h"
#include "core/ui/beep.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The marking service as a test scripts it: answers by the code's end.
class ScriptedMarkService {
public:
    bool GetMarkInfo(const QString &Code, TCRPTMark &Mark, QString &LastErrorMessage)
    {
        // Remembered so that a test can compare it with the GUI thread once the answer is in.
        thread = QThread::currentThread();
        // Recorded before the outcome is chosen, so refused and failing codes appear in the list
        // too.
        codes << Code;
        // Long enough for a timer set to 50 ms to fire while the request is still running and see
        // the overlay.
        QThread::msleep(150);
        if (Code.endsWith("X"))
            throw std::runtime_error("Сервер не ответил");
        // The three outcomes depend on the last character: "ABCX" throws, "ABCR" returns false
        // with a message, and a code such as "4600000000015" gets the full product.
        if (Code.endsWith("R")) {
            LastErrorMessage = "Код не найден";
            return false;
        }
        Mark.fgtin = "04600000000015";
        Mark.fproductName = "Сигареты";
        Mark.fownerName = "Владелец";
        Mark.fproductGroup = "tobacco";
        Mark.fstatus = "INTRODUCED";
        // Called after fstatus is set, as it works out the status from it; the form is expected to
        // show "В обороте" for "INTRODUCED".
        Mark.FillStatus();
        return true;
    }
    QThread *thread = nullptr;
    QStringList codes;
};

class CheckMarkFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MarkInfoSource returns a reference to the function in use, so a copy is taken before it
        // is overwritten.
        previous = MarkInfoSource();
        MarkInfoSource() = [this](const QString &code, TCRPTMark &mark, QString &error) {
            return service.GetMarkInfo(code, mark, error);
        };
        form = new TCheckMarkForm;
        form->resize(1024, 768);
        form->show();
        // The tests check isVisible and send key presses, so the window has to be on screen first.
        QTest::qWaitForWindowExposed(form);
    }
    void TearDown() override
    {
        // The form goes first, while the source it may call is still in place; the lambda behind
        // that source refers to this fixture.
        delete form;
        MarkInfoSource() = previous;
    }
    kit::SettingsScope scope;
    ScriptedMarkService service;
    TMarkInfoSource previous;
    TCheckMarkForm *form = nullptr;
};

TEST_F(CheckMarkFormTest, AnswerRefusalAndExceptionOffTheGUIThreadUnderTheOverlay)
{
    EXPECT_EQ(form->InfoLabel->text(), "Считайте или введите марку и нажмите ENTER");
    EXPECT_FALSE(form->InfoListBox->isVisible());
    bool overlaid = false;
    // Started before Enter is pressed. It can set the flag only if events are still handled during
    // the request, so it proves both that the overlay is up and that the GUI isn't blocked.
    QTimer::singleShot(50, form, [&] { overlaid = WaitDialog() && WaitDialog()->isVisible(); });
    QTest::keyClicks(form, "4600000000015");
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_TRUE(overlaid);
    // By now the answer has been shown, so the worker has finished and its thread pointer can be
    // compared.
    EXPECT_NE(service.thread, QThread::currentThread());
    EXPECT_EQ(service.codes, QStringList{"4600000000015"});
    EXPECT_EQ(form->MarkTypeLabel->text(), "Штрихкод EAN13");
    EXPECT_TRUE(form->InfoListBox->isVisible());
    EXPECT_EQ(form->NameEdit->text(), "Сигареты");
    EXPECT_EQ(form->ProducerEdit->text(), "Владелец");
    EXPECT_EQ(form->StatusEdit->text(), "В обороте");
    EXPECT_TRUE(form->InputEdit->text().isEmpty());
    // The overlay must be gone after an answer, and the loop below expects the same after a
    // refusal and after an exception.
    EXPECT_EQ(WaitDialog(), nullptr);

    struct Case {
        const char *code, *text;
    } cases[] = {{"ABCR", "Ошибка получения информации о марке: ABCR\r\rКод не найден"},
                 {"ABCX", "Ошибка получения информации о марке: ABCX\r\rСервер не ответил"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The scanner's line ending must not reach the error text, which quotes the bare code.
        form->onReceiveData(QString(c.code) + "\r\n");
        EXPECT_FALSE(form->InfoListBox->isVisible());
        EXPECT_EQ(form->InfoLabel->text(), c.text);
        // The earlier successful request left "Штрихкод EAN13" here, so this also shows that old
        // results are cleared.
        EXPECT_EQ(form->MarkTypeLabel->text(), "Не определен");
        EXPECT_EQ(WaitDialog(), nullptr);
    }
    // Ctrl+V with the Russian layout pastes.
    QApplication::clipboard()->setText("PASTEDR");
    QTest::keyClick(form, Qt::Key_V, Qt::ControlModifier);
    // Pasting sends the text to the service at once, without an Enter.
    EXPECT_EQ(service.codes.last(), "PASTEDR");
}

// A document with fixed counts, 10 of 24, so the panel's labels can be compared with known
// numbers.
class CountedTTN : public ITTN {
public:
    int CheckedMarks() const override { return 10; }
    int MarksCount() const override { return 24; }
    bool isMarkPresent(const QString &) const override { return false; }
};

TEST(CheckMarkFrame, CountersOfTheAttachedDocumentAndTheAlertOfARefusal)
{
    QWidget host;
    host.resize(1024, 768);
    host.show();
    QList<QPair<int, int>> beeps;
    SetBeepObserver([&](int hz, int ms) { beeps.append({hz, ms}); });
    // Owned by its parent: host deletes the panel, so the test doesn't.
    auto *panel = new TCheckMarkFrame(&host);
    EXPECT_FALSE(panel->isVisible());
    panel->ShowError("CODE", "Код не распознан");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), host.rect());
    EXPECT_FALSE(panel->MarksCountLayout->isVisible());   // no document: no counters
    EXPECT_EQ(TextToneOf(panel->ProductInfoLabel), TTextTone::Refusal);
    // A refusal sounds once, at 300 Hz for 600 ms. The list is still one long after ShowMark, so a
    // recognised mark stays silent.
    EXPECT_EQ(beeps, (QList<QPair<int, int>>{{300, 600}}));
    CountedTTN ttn;
    // Attached after the first message, to show that the counters follow the document present when
    // a mark is shown.
    panel->TTN = &ttn;
    panel->ShowMark("M", "Вино");
    EXPECT_TRUE(panel->MarksCountLayout->isVisible());
    EXPECT_EQ(panel->CountInfoLabel->text(), "Проверено:");
    EXPECT_EQ(panel->CheckedLabel->text(), "10");
    EXPECT_EQ(panel->Label2->text(), "из");
    EXPECT_EQ(panel->MarksCountLabel->text(), "24");
    EXPECT_EQ(TextToneOf(panel->ProductInfoLabel), TTextTone::Information);
    EXPECT_EQ(beeps.size(), 1);
    QTest::mouseClick(panel->bOk, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // The observer holds a reference to the local beeps list, so it is removed before the list
    // goes away.
    SetBeepObserver(nullptr);
}

} // namespace

namespace {

// Every control of the result panel and of the information window: its caption
// where it shows, and what it does when used.
TEST(CheckMarkControls, EachCaptionShowsUnderItsRuleAndReachesItsHandler)
{
    QWidget host;
    host.resize(1024, 768);
    host.show();
    SetBeepObserver([](int, int) {});
    auto *panel = new TCheckMarkFrame(&host);
    panel->ShowMark("CODE", "Вино");
    struct PanelCase {
        const char *name;
        QWidget *control;
        QString caption;
        bool visible;
    } panelCases[] = {
        {"TopLabel", panel->TopLabel, panel->TopLabel->text(), true},
        {"HelpButton", panel->HelpButton, panel->HelpButton->text(), false},
        {"InfoLabel", panel->InfoLabel, panel->InfoLabel->text(), true},
        {"CountInfoLabel", panel->CountInfoLabel, panel->CountInfoLabel->text(), false},
        {"Label2", panel->Label2, panel->Label2->text(), false},
        {"bOk", panel->bOk, panel->bOk->text(), true},
    };
    const QMap<QString, QString> panelCaptions{{"TopLabel", "Проверка марок"},
                                               {"HelpButton", "Инструкция"},
                                               {"InfoLabel", "Считывайте следующую марку"},
                                               {"CountInfoLabel", "Проверено:"},
                                               {"Label2", "из"},
                                               {"bOk", "Закрыть (esc)"}};
    // Captions are compared for hidden controls too: HelpButton and the counter labels must have
    // their text although they don't show.
    for (const PanelCase &c : panelCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.caption, panelCaptions.value(c.name));
        // The counters show only with a document attached; none is here.
        EXPECT_EQ(c.control->isVisible(), c.visible);
    }
    QTest::mouseClick(panel->bOk, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    SetBeepObserver(nullptr);

    kit::SettingsScope scope;
    ScriptedMarkService service;
    // A plain TEST has no fixture, so the source is swapped by hand here and restored on the last
    // line.
    TMarkInfoSource previous = MarkInfoSource();
    MarkInfoSource() = [&service](const QString &code, TCRPTMark &mark, QString &error) {
        return service.GetMarkInfo(code, mark, error);
    };
    // The window deletes itself after Esc. QPointer turns null at that moment, which is how the
    // end of the test notices it.
    QPointer<TCheckMarkForm> form = new TCheckMarkForm;
    form->resize(1024, 768);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->HeaderLabel->text(), "Проверка марки");
    EXPECT_TRUE(form->TopLabel->isVisible());
    EXPECT_TRUE(form->TopLabel->text().startsWith("Сервис проверки валидности марки."));
    form->onReceiveData("4600000000015");
    ASSERT_TRUE(form->InfoListBox->isVisible());
    auto *rows = form->InfoListBox->findChild<QFormLayout *>();
    ASSERT_NE(rows, nullptr);
    struct RowCase {
        const char *caption;
        QWidget *field;
        QString value;
    } rowCases[] = {
        {"Тип марки", form->MarkTypeLabel, "Штрихкод EAN13"},
        {"Штрихкод", form->BarcodeEdit, "04600000000015"},
        {"Наименование", form->NameEdit, "Сигареты"},
        {"Производитель", form->ProducerEdit, "Владелец"},
        {"Статус", form->StatusEdit, "В обороте"},
        {"Группа", form->PGEdit, "tobacco"},
    };
    // Each value is looked up through the form layout, so a caption placed beside the wrong field
    // fails. The barcode row shows the 14-digit fgtin from the answer, not the 13 digits that were
    // scanned.
    for (const RowCase &c : rowCases) {
        SCOPED_TRACE(c.caption);
        auto *label = qobject_cast<QLabel *>(rows->labelForField(c.field));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.caption);
        EXPECT_TRUE(c.field->isVisible());
        // Fields are either line edits or labels, so the text is read according to the actual
        // class of the widget.
        QString shown = qobject_cast<QLineEdit *>(c.field) ? qobject_cast<QLineEdit *>(c.field)->text()
                                                          : qobject_cast<QLabel *>(c.field)->text();
        EXPECT_EQ(shown, c.value);
    }

    // Keys: typed characters gather, Delete empties, Enter asks the service, Esc closes.
    QTest::keyClicks(form, "12");
    EXPECT_EQ(form->InputEdit->text(), "12");
    QTest::keyClick(form, Qt::Key_Delete);
    EXPECT_TRUE(form->InputEdit->text().isEmpty());
    QTest::keyClicks(form, "ABCR");
    QTest::keyClick(form, Qt::Key_Return);
    // "ABCR" alone, without the "12" typed earlier, confirms that Delete emptied the input.
    EXPECT_EQ(service.codes.last(), "ABCR");
    EXPECT_TRUE(form->InfoLabel->isVisible());
    QTest::keyClick(form, Qt::Key_Escape);
    // Deletion may happen only after the key press returns, so events are processed for up to 3
    // seconds until the pointer is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000));
    // Does nothing when the window has already deleted itself, and frees it if the wait above
    // failed.
    delete form;
    MarkInfoSource() = previous;
}

} // namespace
