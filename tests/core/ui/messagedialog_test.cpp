/*
 * Drives the message dialogs and the wait overlay with key and mouse events and checks what they
 * show, answer, log and beep. A modal call does not return until its dialog is answered, so a test
 * queues the answering steps with later() before the call; they run inside the modal loop and pass
 * what they saw back through captured locals. Log checks read either the lines captured in memory
 * or the day file. A closed dialog is not gone at once, so tests call settle() before they check
 * that it has disappeared.
 */
#include "kit/waitfor.h"
#include "kit/printers.h"
#include "core/ui/baseform.h"
#include "core/ui/beep.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/valuelabel.h"
#include "core/ui/waitframe.h"
#include "core/ui/winstylesdatamodule.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>

using namespace uitest;

namespace {

// GoogleTest builds a new fixture for each test, so the owner form and the recorded beeps never
// carry over from one test to the next. Within a test that loops over cases they do, which is why
// such loops clear what they count.
class MessageDialogTest : public Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        form = makeForm();
        // Beeps are recorded as (Hz, ms) pairs. The observer captures this, so it must not outlive
        // the fixture.
        SetBeepObserver([this](int hz, int ms) { beeps.append({hz, ms}); });
    }
    void TearDown() override
    {
        // The observer goes first, so that nothing run while the form is torn down can call into
        // the fixture. The form then takes any dialog still parented to it along, and settle()
        // lets pending events finish before the base class cleans up.
        SetBeepObserver(nullptr);
        form.reset();
        settle();
        Env::TearDown();
    }

    // The owner most tests pass to the dialogs. The geometry checks count on it being 1024 by 768.
    std::unique_ptr<QWidget> form;
    QList<std::pair<int, int>> beeps;
};

} // namespace

// A text is short when it has at most 330 characters and at most ten lines; breaking either limit
// moves it from the title to the memo.
TEST_F(MessageDialogTest, ShortTextInTheTitleLongTextInTheMemo)
{
    const QString tenLines = QStringList(10, "строка").join('\n');
    // The line cases stay far below 330 characters, so only the line count decides them: ten lines
    // of six letters with nine breaks make 69. The last case has eleven lines parted by a bare
    // carriage return, which must therefore count as a line break.
    const std::pair<QString, bool> cases[] = {
        {QString(330, u'ж'), true},
        {QString(331, u'ж'), false},
        {tenLines, true},
        {tenLines + "\r\nещё", false},
        {QStringList(11, "с").join('\r'), false},
    };
    for (const auto &[text, inTitle] : cases) {
        auto *dialog = new TMessageDialogForm(text, true, form.get(), TProc());
        EXPECT_EQ(TMessageDialogForm::IsShortText(text), inTitle) << text.size();
        // The dialog is never shown here, so isVisible() would be false for both widgets;
        // isHidden() tells which of them was hidden explicitly.
        EXPECT_EQ(dialog->Title->isHidden(), !inTitle);
        EXPECT_EQ(dialog->MessageMemo->isHidden(), inTitle);
        // The memo holds the whole text even when the title shows it, with line breaks turned into
        // \n. The pair \r\n has to be replaced before the single \r, or it would become two
        // breaks.
        EXPECT_EQ(dialog->MessageMemo->toPlainText(), QString(text).replace("\r\n", "\n").replace('\r', '\n'));
        // A dialog that was never shown is never closed either, so the test deletes it itself.
        delete dialog;
    }
}

TEST_F(MessageDialogTest, ButtonsAndPanelGeometry)
{
    auto *question = new TMessageDialogForm("Удалить чек?", true, form.get(), TProc());
    question->Show();
    settle();
    EXPECT_EQ(question->bOk->text(), "ДА (ENTER)");
    EXPECT_EQ(question->bCancel->text(), "Отмена (ESC)");
    EXPECT_TRUE(question->bCancel->isVisible());
    EXPECT_EQ(question->geometry(), form->rect());   // covers the whole form
    // 70% of the form's width: 1024 * 0.7 = 716.8, rounded to 717.
    EXPECT_EQ(question->r1->width(), qRound(1024 * 0.7));
    EXPECT_LE(question->r1->height(), 768);
    // The two buttons share the row equally with 15 pixels between them, so each gives up 7.5. The
    // tolerance of one pixel covers rounding to whole widths.
    EXPECT_NEAR(question->bOk->width(), question->ButtonsLayout->width() / 2.0 - 7.5, 1.0);
    EXPECT_NEAR(question->bCancel->width(), question->ButtonsLayout->width() / 2.0 - 7.5, 1.0);
    EXPECT_GE(question->bOk->height(), 48);
    question->Close(TModalResult::Cancel);

    // 400 characters are over the limit for the title, so this notice shows its text in the memo.
    auto *notice = new TMessageDialogForm(QString(400, u'т'), false, form.get(), TProc());
    notice->Show();
    settle();
    EXPECT_EQ(notice->bOk->text(), "Готово (ENTER)");
    EXPECT_FALSE(notice->bCancel->isVisible());
    // The memo's box fits its text: all of it shows, nothing to scroll.
    const int memoOnly = notice->r1->height();
    // 768 * 0.7 = 537.6, rounded to 538, is the height the panel gets for an error or a long text;
    // a notice that needs less stays below it.
    EXPECT_LT(memoOnly, qRound(768 * 0.7));
    EXPECT_EQ(notice->MessageMemo->verticalScrollBar()->maximum(), 0);
    // A touch on the dimmed area does not close the dialog.
    QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(notice->Closed());
    // The error goes into the title while the memo keeps the original text, so from here on both
    // are visible.
    notice->ShowError("Ошибка печати");
    settle();
    EXPECT_FALSE(notice->Title->isHidden());
    EXPECT_FALSE(notice->MessageMemo->isHidden());
    EXPECT_EQ(notice->Title->text(), "Ошибка печати");
    EXPECT_EQ(notice->r1->height(), qRound(768 * 0.7));   // the error panel, whatever the text
    EXPECT_EQ(notice->r1->width(), qRound(1024 * 0.7));
    EXPECT_EQ(notice->MessageMemo->verticalScrollBar()->maximum(), 0);
    notice->Close(TModalResult::Cancel);

    // A text longer than the screen: 70% of the height, the rest scrolls.
    auto *longText = new TMessageDialogForm(QStringList(40, "строка отчёта").join('\n'), false, form.get(), TProc());
    longText->Show();
    settle();
    EXPECT_EQ(longText->r1->height(), qRound(768 * 0.7));
    // A scroll bar maximum above zero means part of the text lies outside the visible box; in the
    // notice above it was 0.
    EXPECT_GT(longText->MessageMemo->verticalScrollBar()->maximum(), 0);
    longText->Close(TModalResult::Cancel);
}

// KeepNumbersWhole swaps some plain spaces for U+00A0, at which a line does not wrap, so that a
// number is not parted from its next digit group or its unit.
TEST_F(MessageDialogTest, NumbersStayWholeAcrossLineBreaks)
{
    // A space is kept whole before a group of three digits (4 200) and before a unit such as шт.,
    // руб, % or кг. It stays plain before an ordinary word (3 подключения, 12 лет) and between
    // 1234 and 5678, which do not form a thousands group.
    const std::pair<QString, QString> cases[] = {
        {"Загружено 4 200 из 10 000 товаров", "Загружено 4\u00A0200 из 10\u00A0000 товаров"},
        {"Остаток 24 шт. по 89.90 руб", "Остаток 24\u00A0шт. по 89.90\u00A0руб"},
        {"Скидка 5 %, вес 1,5 кг", "Скидка 5\u00A0%, вес 1,5\u00A0кг"},
        {"Код 3 подключения, 12 лет", "Код 3 подключения, 12 лет"},
        {"Чек 1234 5678", "Чек 1234 5678"},
    };
    for (const auto &[text, kept] : cases)
        EXPECT_EQ(TMessageDialogForm::KeepNumbersWhole(text), kept);
}

TEST_F(MessageDialogTest, EnterAfterScannedCharactersBeepsAndStaysThenAnswersOk)
{
    // The dialog deletes itself after closing; QPointer then turns null, which the last check
    // relies on.
    QPointer<TMessageDialogForm> seen;
    bool stayedAfterScan = false;
    later([&] {
        seen = topDialog<TMessageDialogForm>(form.get());
        ASSERT_TRUE(seen);
        typeText(seen, "4607001234567");
        // This Enter counts as the end of a scan because characters came before it: the dialog
        // beeps, empties InputText and stays open. The second Enter finds nothing typed and
        // answers Ok.
        press(seen, Qt::Key_Return);
        stayedAfterScan = !seen->Closed() && seen->isVisible() && seen->InputText.isEmpty();
        press(seen, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowOkCancelDialogModal("Продолжить без маркировки?", form.get()));
    EXPECT_TRUE(stayedAfterScan);
    ASSERT_EQ(beeps.size(), 1);
    EXPECT_EQ(beeps[0], std::make_pair(1000, 300));

    const QStringList file = dayFileLines();
    // The pattern skips whatever precedes the level, then pins the level, the text and the tag.
    // The answer must be on the very next line, with an empty tag.
    const qsizetype question = file.indexOf(QRegularExpression(
        R"(.*\[INFO    \] OkCancelMessageDialog: Продолжить без маркировки\? \[ShowOkCancelDialog\]$)"));
    ASSERT_GE(question, 0) << file.join('\n').toStdString();
    ASSERT_LT(question + 1, file.size());
    EXPECT_TRUE(file[question + 1].endsWith("MessageDialog: Ok []")) << file[question + 1].toStdString();
    settle();
    EXPECT_TRUE(seen.isNull());   // freed itself
}

// A notice keeps its scan guard only for keys at a scanner's pace: a key a
// person pressed after it came up (a menu's digit) does not keep Enter from
// closing it. The keys carry their own times, as the window system gives them.
TEST_F(MessageDialogTest, ANoticeTakesAPersonsEnterAfterAKeyButNotAScannersEnter)
{
    // Builds the key event by hand so that the test sets its timestamp; the pace is then exact and
    // does not depend on how fast the test runs.
    auto key = [](QWidget *w, int code, const QString &text, ulong at) {
        QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier, text);
        e.setTimestamp(at);
        QApplication::sendEvent(w, &e);
    };
    // gap is the time between two characters, enterAfter the time from the last character to
    // Enter, both in milliseconds.
    struct Case {
        const char *typed;
        ulong gap, enterAfter;
        bool closesAtOnce;
    } cases[] = {{"5", 0, 400, true},                  // a digit, then Enter a moment later
                 {"57", 200, 300, true},               // two digits a person typed
                 {"4607001234567", 8, 8, false},       // a keyboard scanner's code
                 {"4607001234567", 8, 49, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        beeps.clear();
        bool closedAtOnce = false;
        QPointer<TMessageDialogForm> seen;
        later([&] {
            seen = topDialog<TMessageDialogForm>(form.get());
            ASSERT_TRUE(seen);
            ulong at = 100000;
            for (QChar ch : QString::fromLatin1(c.typed)) {
                key(seen, 0, QString(ch), at);
                at += c.gap;
            }
            // After the loop, at is one gap past the last character, so the gap is taken off
            // again. For "57" the keys come at 100000 and 100200, at is 100400, and Enter goes out
            // at 100500, 300 ms after the 7. In the last case the thirteenth digit comes at 100096
            // and Enter at 100145.
            key(seen, Qt::Key_Return, QString(), at - c.gap + c.enterAfter);
            closedAtOnce = seen->Closed();
            // If the first Enter was refused, another one long after the code must close the
            // notice; otherwise ShowMessageDialog would not return.
            if (!closedAtOnce)
                key(seen, Qt::Key_Return, QString(), at + 5000);   // the person's own Enter
        });
        ShowMessageDialog("Недостаточно прав для выполнения операции", form.get());
        EXPECT_EQ(closedAtOnce, c.closesAtOnce);
        EXPECT_EQ(beeps.size(), c.closesAtOnce ? 0 : 1);
        settle();
        EXPECT_TRUE(seen.isNull());
    }
}

TEST_F(MessageDialogTest, EscAndHardwareBackCancel)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        // messages() is compared as a whole list, so the lines of the previous key have to go
        // first.
        lines.clear();
        later([&] { press(topDialog<TMessageDialogForm>(form.get()), key); });
        EXPECT_FALSE(ShowOkCancelDialogModal("Закрыть смену?", form.get())) << key;
        EXPECT_EQ(messages(), QStringList({"OkCancelMessageDialog: Закрыть смену?", "MessageDialog: Cancel"}));
        settle();
    }
}

TEST_F(MessageDialogTest, ModelessQuestionRunsItsProcedureOnlyOnOk)
{
    int runs = 0;
    // The modeless call returns at once with the dialog open, so the test can click its buttons
    // directly, without later(). The procedure captures a local by reference, so the dialog has to
    // be answered before the test ends.
    ShowOkCancelDialog("Печатать чек?", form.get(), [&] { ++runs; });
    auto *dialog = topDialog<TMessageDialogForm>(form.get());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(has("OkCancelMessageDialog: Печатать чек?", "ShowOkCancelDialog"));
    QTest::mouseClick(dialog->bCancel, Qt::LeftButton);
    settle();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(topDialog<TMessageDialogForm>(form.get()), nullptr);

    ShowOkCancelDialog("Печатать чек?", form.get(), [&] { ++runs; });
    QTest::mouseClick(topDialog<TMessageDialogForm>(form.get())->bOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(runs, 1);
}

TEST_F(MessageDialogTest, NoticeIsLoggedAndClosedByEnter)
{
    later([&] {
        auto *dialog = topDialog<TMessageDialogForm>(form.get());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->bOk->text(), "Готово (ENTER)");
        // Key_Enter is the keypad key; Key_Return, used in other tests, is the main one. Qt
        // reports them as different keys, so the dialog has to accept both.
        press(dialog, Qt::Key_Enter);
    });
    ShowMessageDialog("Нет связи с ККТ", form.get());
    EXPECT_EQ(messages(), QStringList({"MessageDialog: Нет связи с ККТ", "MessageDialog: Ok"}));
    EXPECT_EQ(logged().first().tag, QString());
}

TEST_F(MessageDialogTest, WaitOverlayIsOneAndFollowsProgress)
{
    TBaseForm base;
    base.resize(1024, 768);
    base.show();
    ShowWaitDialog("Загрузка справочника", true, &base);
    TWaitFrame *wait = WaitDialog();
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->parentWidget(), &base);
    EXPECT_EQ(wait->geometry(), base.rect());
    EXPECT_TRUE(wait->Animating());
    EXPECT_FALSE(wait->ProcProgressBar->isVisible());
    // Focus can only be checked while the window is active, and the platform may not have
    // activated it.
    EXPECT_TRUE(wait->Edit1->hasFocus() || !base.isActiveWindow());

    UpdateWaitMessage("Загружено 50%", 50);
    EXPECT_TRUE(wait->ProcProgressBar->isVisible());
    EXPECT_EQ(wait->ProcProgressBar->value(), 50);
    EXPECT_EQ(wait->MessageLabel->text(), "Загружено 50%");
    // Progress 0 means there is nothing to measure, so the bar hides again and only the text
    // remains.
    UpdateWaitMessage("Подготовка", 0);
    EXPECT_FALSE(wait->ProcProgressBar->isVisible());

    // Keys stay with the overlay: Esc does not close the form beneath.
    press(wait->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(base.isVisible());

    // A second call while the overlay is up reuses the same frame and takes over its text and
    // animation setting, so a single close removes it.
    ShowWaitDialog("Второе ожидание", false, &base);
    EXPECT_EQ(WaitDialog(), wait);
    EXPECT_FALSE(wait->Animating());
    CloseWaitDialog();
    EXPECT_EQ(WaitDialog(), nullptr);
    settle();
    lines.clear();
    // With no overlay open, both calls do nothing and leave no trace in the log.
    UpdateWaitMessage("никому", 10);
    CloseWaitDialog();
    EXPECT_TRUE(logged().isEmpty());

    const QStringList file = dayFileLines();
    const QStringList expected = {"ShowWaitDialog: Загрузка справочника [ShowWaitDialog]",
                                  "ShowWaitDialog: Загружено 50% [UpdateWaitMessage]",
                                  "ShowWaitDialog: Подготовка [UpdateWaitMessage]",
                                  "ShowWaitDialog: Второе ожидание [ShowWaitDialog]",
                                  "CloseWaitDialog: Второе ожидание [CloseWaitDialog]"};
    QStringList tails;
    // Cuts each line after its first "] ", which drops the part that varies, and keeps the text
    // with its tag. The close is logged with the text shown last.
    for (const QString &l : file)
        if (l.contains("WaitDialog") || l.contains("WaitMessage"))
            tails << l.mid(l.indexOf("] ") + 2);
    EXPECT_EQ(tails, expected);
}

// The dialog functions may be called from a worker thread: the widgets work in the main thread,
// and the answer to a modal question comes back to the waiting worker.
TEST_F(MessageDialogTest, WorkerThreadsReachTheDialogsThroughTheMainThread)
{
    bool answer = false;
    QThread *worker = QThread::create([&] {
        ShowWaitDialog("Выгрузка", true, form.get());
        UpdateWaitMessage("Выгрузка", 30);
        answer = ShowOkCancelDialogModal("Отправить чеки?", form.get());
        CloseWaitDialog();
    });
    // The question runs in a modal loop of the main thread: answered from a timer there.
    int progressSeen = -1;
    QTimer answerer;
    // The moment the question appears depends on the worker, so the timer keeps looking for it.
    // Reading 30 from the bar at that point proves that the overlay was shown and updated before
    // the question came up.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto *dialog = topDialog<TMessageDialogForm>(form.get())) {
            progressSeen = WaitDialog() ? WaitDialog()->ProcProgressBar->value() : -1;
            press(dialog, Qt::Key_Return);
        }
    });
    answerer.start(10);
    worker->start();
    // qWaitFor keeps the main thread's events running, which the worker's calls need. Blocking in
    // worker->wait() right away would leave both threads waiting for each other.
    QTest::qWaitFor([&] { return worker->isFinished(); }, kit::WaitTimeoutMs);
    answerer.stop();
    ASSERT_TRUE(worker->wait(1000));
    delete worker;
    // The overlay's closing may reach the main thread only after the worker has finished, so this
    // waits for it too.
    QTest::qWaitFor([&] { return WaitDialog() == nullptr; }, kit::WaitTimeoutMs);
    EXPECT_TRUE(answer);
    EXPECT_EQ(progressSeen, 30);
    EXPECT_EQ(WaitDialog(), nullptr);
}

// A message raised without an owner after the window that asked has closed
// (the registration form over the application-modal EDI screen) goes to the
// top modal screen, where Enter, Escape and a click reach it.
TEST_F(MessageDialogTest, MessageWithoutOwnerGoesToTheTopModalScreenAndCloses)
{
    QWidget menu;
    menu.resize(676, 500);
    menu.show();
    QWidget modal;
    modal.resize(800, 600);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    {
        // The Qt::Window flag makes this child a window of its own, though the modal screen still
        // owns it.
        auto *asker = new QWidget(&modal, Qt::Window);
        asker->show();
        delete asker;   // the screen that asked is gone
    }
    settle();
    for (const int way : {0, 1, 2}) {
        TModalResult answer = TModalResult::None;
        later([&] {
            auto *dialog = topDialog<TMessageDialogForm>(&modal);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->parentWidget(), &modal);
            EXPECT_TRUE(dialog->isVisible());
            if (way == 0)
                press(dialog, Qt::Key_Enter);
            else if (way == 1)
                press(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->bOk, Qt::LeftButton);
        });
        // With a null owner the dialog has to find its own parent: the modal screen, not the menu,
        // which the modal screen blocks from input.
        auto *dialog = new TMessageDialogForm(QStringLiteral("Нет связи с оператором ЭДО"), false, nullptr, TProc());
        answer = dialog->ShowModal();
        EXPECT_EQ(answer, way == 1 ? TModalResult::Cancel : TModalResult::Ok) << way;
        settle();
        EXPECT_TRUE(TBaseDialogForm::DialogsOver(&modal).isEmpty());
    }
}

// A screen that closes takes its open messages with it: the caller waiting
// for the answer goes on.
TEST_F(MessageDialogTest, ClosingTheScreenClosesItsMessages)
{
    auto *screen = new QWidget;
    screen->resize(800, 600);
    screen->show();
    // The close runs inside ShowModal's loop, with the question still unanswered; the waiting call
    // must then return Cancel.
    later([&] { screen->close(); });
    auto *dialog = new TMessageDialogForm(QStringLiteral("Закрыть смену?"), true, screen, TProc());
    EXPECT_EQ(dialog->ShowModal(), TModalResult::Cancel);
    settle();
    // close() only hides this widget, since it is not set to delete itself on closing, so the
    // pointer is still valid here and the test deletes it below.
    EXPECT_TRUE(TBaseDialogForm::DialogsOver(screen).isEmpty());
    delete screen;
}

// A short message shows its title whole in the panel its text needs, on a
// window in the program's style, and the window keeps its size: the title is
// measured in the font it is drawn in.
TEST_F(MessageDialogTest, TitleShowsWholeAndTheWindowKeepsItsSize)
{
    const struct {
        QString text;
        QSize window;
    } cases[] = {
        {"Выберите серийный номер ФР перед выгрузкой!", {1024, 500}},
        {"Выберите серийный номер ФР перед выгрузкой!", {684, 568}},
        {"Загрузка марок делается из текстового файла CSV. Каждая строка: МАРКА;АЛКОКОД;СПРАВКА Б", {1024, 846}},
        {"Загрузка марок делается из текстового файла CSV. Каждая строка: МАРКА;АЛКОКОД;СПРАВКА Б", {1073, 846}},
        {"Удалить чек?", {676, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + QStringLiteral(" at %1x%2").arg(c.window.width()).arg(c.window.height())).toStdString());
        for (bool light : {true, false}) {
            // The program's option and the window's style sheet are set to the same style, as the
            // font the title is measured in depends on the style.
            options->SetKassaClassicStyle(light);
            TBaseForm window;
            window.setStyleSheet(TWinStylesDataModule::StyleBook(light));
            window.resize(c.window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settle();
            auto *dialog = new TMessageDialogForm(c.text, false, &window, TProc());
            dialog->Show();
            settle();
            // A title that asked for more room than the window has could stretch the window
            // through its layout; the size must stay as set.
            EXPECT_EQ(window.size(), c.window);
            auto *title = qobject_cast<TValueLabel *>(dialog->Title);
            ASSERT_TRUE(title);
            EXPECT_FALSE(title->Elided()) << title->ShownLines().join('|').toStdString();
            // heightForWidth gives the height the wrapped text needs at the width the title really
            // got; anything less would cut off lines.
            EXPECT_GE(dialog->Title->height(), dialog->Title->heightForWidth(dialog->Title->width()));
            // The title's rectangle is mapped into the panel's coordinates, so that a title nested
            // in another widget is compared correctly. It must lie wholly inside the panel.
            EXPECT_TRUE(dialog->r1->rect().contains(QRect(title->mapTo(dialog->r1, QPoint()), title->size())));
            dialog->Close(TModalResult::Ok);
            settle();
        }
    }
}

// Every way to answer the question and the notice: its button with its
// caption, Enter, Esc and the hardware back key; a tap on the dimmed layer
// answers nothing. Each answer is logged after the text.
TEST_F(MessageDialogTest, EachControlAndKeyGivesItsAnswer)
{
    enum Way { OkButton, CancelButton, Enter, Return, Esc, Back };
    // The notice has no CancelButton row because that button is hidden there; Esc and Back still
    // cancel it.
    const struct Row {
        bool question;
        Way way;
        bool answer;
    } rows[] = {
        {true, OkButton, true}, {true, CancelButton, false}, {true, Enter, true},   {true, Return, true},
        {true, Esc, false},     {true, Back, false},         {false, OkButton, true}, {false, Enter, true},
        {false, Return, true},  {false, Esc, false},         {false, Back, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.question) + "/" + std::to_string(r.way));
        lines.clear();
        bool shownRight = false;
        bool stayedAfterTap = false;
        later([&] {
            auto *dialog = topDialog<TMessageDialogForm>(form.get());
            ASSERT_TRUE(dialog);
            // Captions and visibility are read while the dialog is open, since it is gone once the
            // modal call has returned.
            shownRight = r.question ? dialog->bOk->text() == "ДА (ENTER)" && dialog->bCancel->text() == "Отмена (ESC)" &&
                                          dialog->bCancel->isVisible()
                                    : dialog->bOk->text() == "Готово (ENTER)" && !dialog->bCancel->isVisible();
            shownRight = shownRight && dialog->bOk->isVisible();
            // The tap comes before the real answer and on the same dialog, so one that closed on
            // it would show up in stayedAfterTap.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
            stayedAfterTap = !dialog->Closed();
            switch (r.way) {
            case OkButton: QTest::mouseClick(dialog->bOk, Qt::LeftButton); break;
            case CancelButton: QTest::mouseClick(dialog->bCancel, Qt::LeftButton); break;
            case Enter: press(dialog, Qt::Key_Enter); break;
            case Return: press(dialog, Qt::Key_Return); break;
            case Esc: press(dialog, Qt::Key_Escape); break;
            case Back: press(dialog, Qt::Key_Back); break;
            }
        });
        if (r.question) {
            EXPECT_EQ(ShowOkCancelDialogModal("Аннулировать чек?", form.get()), r.answer);
            EXPECT_EQ(messages(), QStringList({"OkCancelMessageDialog: Аннулировать чек?",
                                               r.answer ? "MessageDialog: Ok" : "MessageDialog: Cancel"}));
        } else {
            ShowMessageDialog("Чек напечатан", form.get());
            // The result of a notice is seen only in the log. value() yields an empty string for a
            // missing line, so a short log fails the check instead of reading past the end of the
            // list.
            EXPECT_EQ(messages().value(0), "MessageDialog: Чек напечатан");
            EXPECT_EQ(messages().value(1), r.answer ? "MessageDialog: Ok" : "MessageDialog: Cancel");
        }
        EXPECT_TRUE(shownRight);
        EXPECT_TRUE(stayedAfterTap);
        settle();
        EXPECT_EQ(topDialog<TMessageDialogForm>(form.get()), nullptr);
    }
}
