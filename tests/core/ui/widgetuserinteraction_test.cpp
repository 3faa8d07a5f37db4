/*
 * Drives the user-interaction port from worker threads while the main thread plays the user. The
 * fixture installs port as the global interaction, so that calls through UserInteraction() open
 * real dialogs over form. In runOnWorker the worker blocks in a question while a timer on the main
 * thread finds the dialog and hands it to the test's answer function, which clicks or types. The
 * wait test runs a worker of its own, since a wait asks nothing and is watched by polling
 * WaitDialog().
 */
#include "core/ui/buttonsframe.h"
#include "core/ui/lettersframe.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/myinputquery.h"
#include "core/ui/waitframe.h"
#include "core/ui/widgetuserinteraction.h"
#include "kit/waitfor.h"
#include "kit/printers.h"
#include "ui/listview/listview.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace uitest;

namespace {

class WidgetUserInteractionTest : public Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        form = makeForm();
        previous = SetUserInteraction(&port);
    }
    void TearDown() override
    {
        // Undone in reverse: port is taken out of use before the form goes, and settle carries out
        // pending deletions while the settings and the log still exist.
        SetUserInteraction(previous);
        form.reset();
        settle();
        Env::TearDown();
    }

    // Runs the work on a worker thread; meanwhile the main thread's loop runs
    // and answers each dialog that shows over the form.
    void runOnWorker(const std::function<void()> &work, const std::function<void(TBaseDialogForm *)> &answer)
    {
        QThread *worker = QThread::create(work);
        QTimer answerer;
        // The timer keeps firing inside a dialog's own modal loop, which is how a dialog that
        // holds up the main thread still gets its answer. A hidden dialog is left alone and the
        // next tick looks again.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            if (TBaseDialogForm *dialog = topDialog<TBaseDialogForm>(form.get()); dialog && dialog->isVisible())
                answer(dialog);
        });
        answerer.start(10);
        worker->start();
        // This wait has to run the event loop, since the worker's questions are shown by the main
        // thread; blocking here would leave the worker without an answer. The blocking wait below
        // comes after the timer has stopped, and the thread must have ended before it is deleted.
        QTest::qWaitFor([&] { return worker->isFinished(); }, kit::WaitTimeoutMs);
        answerer.stop();
        ASSERT_TRUE(worker->wait(1000));
        delete worker;
        settle();
    }

    TWidgetUserInteraction port;
    IUserInteraction *previous = nullptr;
    std::unique_ptr<QWidget> form;
};

} // namespace

TEST_F(WidgetUserInteractionTest, WorkerAsksThroughTheDialogs)
{
    // -2 is neither an answer's index nor the -1 of a dismissed dialog, so a call that never came
    // back shows up in the checks.
    int question = -2;
    int choice = -2;
    std::optional<Currency> number;
    std::optional<QString> secret;
    QStringList seen;
    runOnWorker(
        [&] {
            UserInteraction().Message("Смена открыта");
            question = UserInteraction().Question("Печатать копию чека?", {"Печатать", "Не печатать", "Позже"});
            choice = UserInteraction().Choice("Способ оплаты", {"Наличные", "Карта", "СБП"});
            number = UserInteraction().InputNumber("Количество", Currency::fromUnits(1));
            secret = UserInteraction().InputText("Пароль", "", true);
        },
        [&](TBaseDialogForm *dialog) {
            if (auto *message = qobject_cast<TMessageDialogForm *>(dialog)) {
                seen << message->Title->text();
                if (message->AnswerButtons.isEmpty()) {
                    QTest::mouseClick(message->bOk, Qt::LeftButton);
                } else {
                    QStringList answers;
                    for (QPushButton *b : message->AnswerButtons)
                        answers << b->text();
                    seen << answers.join('|');
                    QTest::mouseClick(message->AnswerButtons[1], Qt::LeftButton);
                }
            } else if (auto *list = qobject_cast<TMyChoiceFromListQuery *>(dialog)) {
                seen << list->MessageLabel->text();
                // Two presses have to end on index 1, so the first one selects row 0 and the
                // second moves on to "Карта".
                press(list, Qt::Key_Down);
                press(list, Qt::Key_Down);
                QTest::mouseClick(list->bOk, Qt::LeftButton);
            } else if (auto *input = qobject_cast<TMyInputQuery *>(dialog)) {
                seen << input->GetPrompt(0) + "=" + input->GetValue(0);
                // The number field echoes its text and the password field does not, which tells
                // the two inputs apart. The number opens with 1 in it, yet 2.5 is expected back
                // and not 12.5, so typing must replace the preset value.
                if (input->Edits.first()->echoMode() == QLineEdit::Normal) {
                    typeText(input, "2.5");
                } else {
                    typeText(input, "секрет");
                }
                press(input, Qt::Key_Return);
            }
        });
    EXPECT_EQ(seen, QStringList({"Смена открыта", "Печатать копию чека?", "Печатать (ENTER)|Не печатать|Позже",
                                 "Способ оплаты", "Количество=1", "Пароль="}));
    EXPECT_EQ(question, 1);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(number, Currency::fromString("2.5"));
    EXPECT_EQ(secret, QString("секрет"));
    // An empty prefix matches every recorded message, so the secret is looked for in all that the
    // test has logged.
    for (const QString &line : messages())
        EXPECT_FALSE(line.contains("секрет")) << line.toStdString();
}

TEST_F(WidgetUserInteractionTest, EscDismissesAndANonNumberIsAskedAgain)
{
    int question = -2;
    int choice = -2;
    std::optional<Currency> number;
    int inputs = 0;
    runOnWorker(
        [&] {
            question = UserInteraction().Question("Удалить чек?", {"Удалить", "Оставить"});
            choice = UserInteraction().Choice("Способ оплаты", {"Наличные"});
            number = UserInteraction().InputNumber("Сумма", Currency());
        },
        [&](TBaseDialogForm *dialog) {
            // The order of the branches matters: after the input comes a message without answer
            // buttons, which is the complaint about "abc". The question does have answer buttons,
            // so it falls through to Esc together with the list.
            if (auto *input = qobject_cast<TMyInputQuery *>(dialog)) {
                typeText(input, ++inputs == 1 ? "abc" : "12");
                press(input, Qt::Key_Return);
            } else if (auto *message = qobject_cast<TMessageDialogForm *>(dialog); message && message->AnswerButtons.isEmpty()) {
                EXPECT_EQ(message->Title->text(), "«abc» — не число. Введите число.");
                press(message, Qt::Key_Return);
            } else {
                press(dialog, Qt::Key_Escape);
            }
        });
    EXPECT_EQ(question, -1);
    EXPECT_EQ(choice, -1);
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(number, Currency::fromUnits(12));
}

TEST_F(WidgetUserInteractionTest, WaitFromAWorkerShowsProgressAndCancels)
{
    std::atomic<int> sent{0};
    std::atomic<bool> stop{false};
    QThread *worker = QThread::create([&] {
        TWaitScope wait("Выгрузка чеков", true);
        // Cancelling ends the loop in the normal case; stop is the way out when the click had no
        // effect, so that the worker still ends and can be joined.
        while (!wait.Cancelled() && !stop) {
            ++sent;
            wait.Update("Выгружено", 40);
            QThread::msleep(5);
        }
    });
    worker->start();
    QTest::qWaitFor([&] { return WaitDialog() && WaitDialog()->ProcProgressBar->isVisible(); }, kit::WaitTimeoutMs);
    TWaitFrame *wait = WaitDialog();
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->parentWidget(), form.get());
    EXPECT_EQ(wait->ProcProgressBar->value(), 40);
    ASSERT_TRUE(wait->CancelButton->isVisible());
    EXPECT_TRUE(wait->r1->rect().contains(QRect(wait->CancelButton->mapTo(wait->r1, QPoint()), wait->CancelButton->size())));
    QTest::mouseClick(wait->CancelButton, Qt::LeftButton);
    QTest::qWaitFor([&] { return worker->isFinished(); }, kit::WaitTimeoutMs);
    stop = true;
    ASSERT_TRUE(worker->wait(1000));
    delete worker;
    QTest::qWaitFor([&] { return WaitDialog() == nullptr; }, kit::WaitTimeoutMs);
    // The cancelled state outlives the dialog, while the BeginWait below has to start without it,
    // as the check after Esc expects.
    EXPECT_TRUE(port.WaitCancelled());
    EXPECT_GT(sent.load(), 0);
    EXPECT_EQ(WaitDialog(), nullptr);

    // A wait without cancel has no button, and Esc does nothing.
    port.BeginWait("Загрузка");
    ASSERT_TRUE(WaitDialog());
    EXPECT_FALSE(WaitDialog()->CancelButton->isVisibleTo(WaitDialog()));
    press(WaitDialog()->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(port.WaitCancelled());
    port.EndWait();
}

// A file name is typed on the letters keyboard, the digits keypad gives way to it.
TEST_F(WidgetUserInteractionTest, WordsAreTypedOnTheLettersKeyboard)
{
    std::optional<QString> name;
    bool lettersShown = false;
    bool keypadHidden = false;
    runOnWorker([&] { name = UserInteraction().InputWords("Сохранить отчет в файл", ""); },
                [&](TBaseDialogForm *dialog) {
                    auto *input = qobject_cast<TMyInputQuery *>(dialog);
                    ASSERT_TRUE(input);
                    lettersShown = input->LettersFrame->isVisible();
                    keypadHidden = input->ButtonsFrame->isHidden();
                    auto click = [&](const QString &caption) {
                        // Keys are looked up afresh on each click and hidden ones are passed over,
                        // so a caption is matched only against the keys on show.
                        for (QPushButton *b : input->LettersFrame->findChildren<QPushButton *>())
                            if (b->text() == caption && b->isVisible()) {
                                QTest::mouseClick(b, Qt::LeftButton);
                                return;
                            }
                        ADD_FAILURE() << "no key " << caption.toStdString();
                    };
                    for (const QString &k : {"о", "т", "ч"})
                        click(k);
                    // The field holds "отч" by now. This key takes off the last letter and leaves
                    // "от", the next click restores it, and the Latin keys then add "_1.pdf",
                    // which makes "отч_1.pdf".
                    click("<");
                    click("ч");
                    click("Lat");
                    for (const QString &k : {"_", "1", ".", "p", "d", "f"})
                        click(k);
                    press(input, Qt::Key_Return);
                });
    EXPECT_TRUE(lettersShown);
    EXPECT_TRUE(keypadHidden);
    EXPECT_EQ(name, QString("отч_1.pdf"));
}
