/*
 * Opens the input, choice and period dialogs over a common form, answers them with keys, clicks
 * and the on-screen keypad, and checks the answers, the log lines and the geometry. A dialog
 * reports through a callback passed to its constructor or through OKProc and CancelProc, which
 * write into the fixture or into locals of the test. Callbacks are set before the dialog is
 * answered, and settle() runs between dialogs so that one is finished before the next is opened.
 * The later tests load the shipped style books and shrink the form to check that the controls stay
 * inside the panel. The last one goes through the buttons and keys of the three dialogs in a
 * table.
 */
#include "kit/printers.h"
#include "core/uigeometry.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/myinputquery.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/listview.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace uitest;

namespace {

class InputDialogsTest : public Env {
protected:
    void SetUp() override
    {
        // The form is built only after the base environment is up.
        Env::SetUp();
        form = makeForm();
    }
    void TearDown() override
    {
        // The form goes first and its events are settled while the environment still exists; the
        // dialogs are built over this form.
        form.reset();
        settle();
        Env::TearDown();
    }

    // An input dialog shown over the form; OK records the first value.
    TMyInputQuery *input(const QStringList &prompts, const QStringList &values)
    {
        TMyInputQuery *dialog = nullptr;
        dialog = new TMyInputQuery(prompts, values, form.get(), [this, &dialog] { okValue = dialogValue; });
        // The pointer is captured by value because this helper has returned long before the answer
        // comes.
        dialog->OKProc = [this, dialog] { okValue = dialog->GetValue(0); ++oks; };
        dialog->CancelProc = [this] { ++cancels; };
        dialog->ShowDialog();
        return dialog;
    }

    // Owner of the dialogs; they are created with new over it, and most tests never delete them by
    // hand.
    std::unique_ptr<QWidget> form;
    QString dialogValue;
    QString okValue;
    // The counters add up over all dialogs of a test, so a test that opens several compares totals
    // or sets them back to 0.
    int oks = 0;
    int cancels = 0;
};

} // namespace

TEST_F(InputDialogsTest, FirstCharacterReplacesThePresetValue)
{
    struct Case {
        QString typed;
        QString value;
    };
    // The preset is "1". Typing "50" must give "50": the 5 replaces the preset, while the 0 is
    // added and does not replace again. The comma is kept as typed.
    const Case cases[] = {{"5", "5"}, {"50", "50"}, {"5,25", "5,25"}};
    for (const Case &c : cases) {
        TMyInputQuery *dialog = input({"Количество"}, {"1"});
        typeText(dialog->Edits[0], c.typed);
        EXPECT_EQ(dialog->GetValue(0), c.value) << c.typed.toStdString();
        press(dialog->Edits[0], Qt::Key_Return);
        EXPECT_EQ(okValue, c.value);
        // Finishes the closed dialog before the next round opens a new one over the same form.
        settle();
    }
    EXPECT_EQ(oks, 3);
}

TEST_F(InputDialogsTest, EditingKeysAndKeypad)
{
    TMyInputQuery *dialog = input({"Цена"}, {"12"});
    QLineEdit *edit = dialog->Edits[0];
    press(edit, Qt::Key_Backspace);   // the first key, but no character: removes one
    EXPECT_EQ(dialog->GetValue(0), "1");
    // The Backspace before it has ended the replacing of the preset, so this character is added to
    // the remaining "1".
    typeText(edit, "0");
    EXPECT_EQ(dialog->GetValue(0), "10");
    // Delete empties the whole field, unlike Backspace, which takes one character.
    press(edit, Qt::Key_Delete);
    EXPECT_EQ(dialog->GetValue(0), "");
    press(edit, Qt::Key_Backspace);   // on an empty edit
    EXPECT_EQ(dialog->GetValue(0), "");
    // The keypad types into the edit; its "<" removes the last character.
    QTest::mouseClick(dialog->ButtonsFrame->Button7, Qt::LeftButton);
    // Button11 types a point here, since the dialog was opened without the "+" variant.
    QTest::mouseClick(dialog->ButtonsFrame->Button11, Qt::LeftButton);
    QTest::mouseClick(dialog->ButtonsFrame->Button5, Qt::LeftButton);
    EXPECT_EQ(dialog->GetValue(0), "7.5");
    QTest::mouseClick(dialog->ButtonsFrame->Button13, Qt::LeftButton);
    EXPECT_EQ(dialog->GetValue(0), "7.");
    // Inserted at the caret.
    edit->setCursorPosition(0);
    typeText(edit, "1");
    // The caret was moved to the start, so the 1 lands before "7." and is not added at the end.
    EXPECT_EQ(dialog->GetValue(0), "17.");
    press(edit, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    // Cancelling must not run the OK callback as well, even though a value had been entered.
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(has("InputQuery: Cancel"));
}

TEST_F(InputDialogsTest, KeysGoToTheFocusedEdit)
{
    TMyInputQuery *dialog = input({"Логин", "Пароль"}, {"", ""});
    ASSERT_EQ(dialog->Edits.size(), 2);
    typeText(dialog->Edits[0], "kassir");
    // Moves the focus as a user would by tapping the second field; the first one must keep its
    // text.
    dialog->Edits[1]->setFocus();
    typeText(dialog->Edits[1], "42");
    EXPECT_EQ(dialog->GetValue(0), "kassir");
    EXPECT_EQ(dialog->GetValue(1), "42");
}

TEST_F(InputDialogsTest, QuantityButtonAnswersAtOnce)
{
    TMyInputQuery *dialog = input({"Вес"}, {"1"});
    // The quantity buttons stay hidden until they are asked for.
    EXPECT_TRUE(dialog->FastButtonsGridPanelLayout->isHidden());
    dialog->SetShowQuantityButtons(true);
    QTest::mouseClick(dialog->Button500, Qt::LeftButton);
    EXPECT_EQ(okValue, "0.5");
    // One click sets the value, replacing the preset 1, and closes the dialog with OK; no separate
    // confirmation is needed.
    EXPECT_TRUE(dialog->Closed());
    EXPECT_TRUE(has("InputQuery: Ok: 0.5"));
}

TEST_F(InputDialogsTest, PasswordNeverReachesTheLog)
{
    TMyInputQuery *dialog = input({"Пароль администратора"}, {""});
    // The echo mode is what marks the field as a password, so it is set before the answer that
    // gets logged.
    dialog->Edits[0]->setEchoMode(QLineEdit::Password);
    typeText(dialog->Edits[0], "S3kretПароль");
    press(dialog, Qt::Key_Return);
    EXPECT_EQ(okValue, "S3kretПароль");
    // Reads the lines of the log file itself, since that is where the password must not end up.
    const QStringList file = dayFileLines();
    const QString all = file.join('\n');
    EXPECT_TRUE(all.contains("InputQuery: Пароль администратора []"));
    EXPECT_TRUE(all.contains("InputQuery: Ok: *** (password) []")) << all.toStdString();
    // Searching for the first part alone also catches a password that was logged cut short.
    EXPECT_FALSE(all.contains("S3kret"));
}

TEST_F(InputDialogsTest, ValuesAndPromptsByIndex)
{
    // Fewer values than prompts are allowed; the fields left over start empty.
    TMyInputQuery *dialog = input({"Код", "Имя"}, {"7"});
    EXPECT_EQ(dialog->GetValue(0), "7");
    EXPECT_EQ(dialog->GetValue(1), "");
    // Reading a value past the end gives an empty string, whereas the setters and GetPrompt below
    // throw for a bad index.
    EXPECT_EQ(dialog->GetValue(2), "");
    dialog->SetValue(1, "Пиво");
    dialog->SetPrompt(0, "Штрихкод");
    EXPECT_EQ(dialog->GetValue(1), "Пиво");
    EXPECT_EQ(dialog->GetPrompt(0), "Штрихкод");
    EXPECT_THROW(dialog->SetValue(2, "x"), std::out_of_range);
    EXPECT_THROW(dialog->GetPrompt(-1), std::out_of_range);
    EXPECT_THROW(dialog->SetPrompt(5, "x"), std::out_of_range);

    // A dialog without prompts can be built and asked for a value. It is never shown or closed, so
    // the test deletes it itself.
    auto *empty = new TMyInputQuery(QStringList(), QStringList(), form.get(), TProc(), TProc());
    EXPECT_EQ(empty->GetValue(0), "");
    delete empty;
}

TEST_F(InputDialogsTest, PanelFollowsTheKeypad)
{
    TMyInputQuery *dialog = input({"Сумма"}, {""});
    // With the keypad shown, the panel follows the shared geometry function for a form of 1024 by
    // 768.
    EXPECT_EQ(dialog->r1->geometry(), UiGeometry::InputPanelRect({1024, 768}, true).toRect());
    dialog->Close(TModalResult::Cancel);
    auto *plain = new TMyInputQuery(QStringList{"Сумма"}, QStringList{}, form.get(), TProc(), TProc());
    // With both flags set the keypad is hidden and its Button11 carries "+" instead of the point.
    plain->ShowDialog(true, true);
    EXPECT_TRUE(plain->ButtonsFrame->isHidden());
    // The panel spans the form with 30 pixels free on each side: 30 + 964 + 30 = 1024.
    EXPECT_EQ(plain->r1->geometry(), QRect(30, 0, 964, 300));
    EXPECT_EQ(plain->ButtonsFrame->Button11->text(), "+");
    plain->Close(TModalResult::Cancel);
}

TEST_F(InputDialogsTest, ChoiceKeysAndAnswer)
{
    int chosen = -1;
    auto *dialog = new TMyChoiceFromListQuery("Выберите кассу", form.get(), TProc());
    // Index receives the number given to AddItem, not the row, as the 22 for row 1 shows further
    // down.
    dialog->OKProc = [&] { chosen = dialog->Index; };
    dialog->AddItem(11, "Касса 1");
    dialog->AddItem(22, "Касса 2");
    dialog->AddItem(33, "Касса 3");
    dialog->ShowDialog();
    TListView *list = dialog->ChoiceListView;
    EXPECT_TRUE(has("Выберите кассу", "ChoiceFromListDialog"));

    press(dialog, Qt::Key_Return);   // nothing selected: stays
    EXPECT_FALSE(dialog->Closed());
    // Starts with no row selected, where Up goes to the last row. The ends wrap: Down from 2 gives
    // 0, and Up from 0 gives 2. The last step leaves row 1 selected.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Up, 2},   {Qt::Key_Down, 0}, {Qt::Key_Up, 2},
                                             {Qt::Key_Home, 0}, {Qt::Key_End, 2},  {Qt::Key_Down, 0},
                                             {Qt::Key_Down, 1}};
    for (const auto &[key, index] : steps) {
        press(list, key);
        EXPECT_EQ(list->ItemIndex(), index) << key;
    }
    press(list, Qt::Key_Return);
    // Row 1 is the second item, which was added with the number 22.
    EXPECT_EQ(chosen, 22);
    EXPECT_TRUE(has("Выбор: 22", "ChoiceFromListDialog"));
    EXPECT_TRUE(dialog->Closed());
}

TEST_F(InputDialogsTest, ChoiceOfOneItem)
{
    int answers = 0;
    auto *dialog = new TMyChoiceFromListQuery("Тип карты", form.get(), [&](QObject *) { ++answers; });
    dialog->AddItem(5, "Скидка 5%");
    dialog->ShowDialog();
    press(dialog, Qt::Key_Down);   // from none to the first
    EXPECT_EQ(dialog->ChoiceListView->ItemIndex(), 0);
    // With a single row, Down wraps onto the same row, so the selection stays at 0.
    press(dialog, Qt::Key_Down);
    press(dialog, Qt::Key_Home);
    EXPECT_EQ(dialog->ChoiceListView->ItemIndex(), 0);
    press(dialog, Qt::Key_Back);
    // Back closes the dialog without calling the answer callback, although a row was selected.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_TRUE(has("Выбор: отмена", "ChoiceFromListDialog"));
}

TEST_F(InputDialogsTest, PeriodDialog)
{
    QDate from, to;
    int answers = 0;
    // The second argument asks for a single day, which hides the end date and its label. Null
    // dates are replaced by today.
    auto *single = new TMyPeriodQuery("Отчёт за день", true, QDate(), QDate(), form.get(), TProc());
    single->OKProc = [&] {
        from = single->FromDateEdit->date();
        ++answers;
    };
    single->ShowMe();
    EXPECT_TRUE(single->ToDateEdit->isHidden());
    EXPECT_TRUE(single->ToLabel->isHidden());
    EXPECT_EQ(single->FromDateEdit->date(), QDate::currentDate());
    // A widget reports focus only while its window is active, so the check is waived where the
    // platform did not activate the form.
    EXPECT_TRUE(single->FromDateEdit->hasFocus() || !form->isActiveWindow());
    single->FromDateEdit->setDate(QDate(2024, 3, 8));
    press(single->FromDateEdit, Qt::Key_Return);
    EXPECT_EQ(from, QDate(2024, 3, 8));
    EXPECT_TRUE(has("Период: 08.03.2024", "PeriodQuery"));
    // Centred in a form of 1024 by 768: 256 + 512 + 256 across and 254 + 260 + 254 down.
    EXPECT_EQ(single->r1->geometry(), QRect(256, 254, 512, 260));

    // Here the answer comes through the constructor's callback, which receives the dialog itself
    // as sender; the cast relies on that.
    auto *period = new TMyPeriodQuery("Период", false, QDate(), QDate(), form.get(), [&](QObject *sender) {
        auto *d = static_cast<TMyPeriodQuery *>(sender);
        from = d->FromDateEdit->date();
        to = d->ToDateEdit->date();
        ++answers;
    });
    period->ShowMe();
    EXPECT_FALSE(period->ToDateEdit->isHidden());
    period->ToDateEdit->setDate(QDate(2024, 12, 31));
    QTest::mouseClick(period->bOk, Qt::LeftButton);
    EXPECT_EQ(to, QDate(2024, 12, 31));
    // Only the end date was changed, so the start date still holds today.
    EXPECT_EQ(from, QDate::currentDate());

    auto *cancelled = new TMyPeriodQuery("Период", false, QDate(), QDate(), form.get(), TProc([&] { ++answers; }));
    cancelled->ShowMe();
    press(cancelled->ToDateEdit, Qt::Key_Back);
    EXPECT_TRUE(cancelled->Closed());
    // Two answers, from the single day and the period; the cancelled dialog adds none.
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(has("Период: отмена", "PeriodQuery"));
}

// With the shipped style books (borders add to the sheets' minimum heights)
// every edit and button of a dialog lies wholly inside its panel, and the
// buttons keep a finger's height.
TEST_F(InputDialogsTest, PanelsFitTheirControlsInBothStyles)
{
    for (const bool classic : {false, true}) {
        // The style sheet is set on the form and passes down to the dialogs created over it.
        form->setStyleSheet(TWinStylesDataModule::StyleBook(classic));
        // This local name hides the fixture's input() helper for the rest of the loop body.
        auto *input = new TMyInputQuery({"Количество"}, {"1"}, form.get(), TProc(), TProc());
        input->SetShowQuantityButtons(true);
        input->ShowDialog();
        auto *choice = new TMyChoiceFromListQuery("Оплата", form.get(), TProc());
        choice->AddItem(0, "Наличные");
        choice->ShowDialog();
        auto *period = new TMyPeriodQuery("Период", false, QDate(), QDate(), form.get(), TProc());
        period->ShowMe();
        // Geometry is read only after the layouts of all three dialogs have settled.
        settle();
        for (TBaseDialogForm *dialog : QList<TBaseDialogForm *>{input, choice, period}) {
            QList<QWidget *> controls;
            // The search goes down through nested widgets, so it includes keypad keys and the line
            // edit inside each date edit. isVisibleTo leaves out hidden controls, which may have
            // no proper layout yet.
            for (QWidget *w : dialog->r1->findChildren<QWidget *>())
                if (w->isVisibleTo(dialog->r1) && (qobject_cast<QPushButton *>(w) || qobject_cast<QLineEdit *>(w)
                                                   || qobject_cast<QDateEdit *>(w)))
                    controls << w;
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(controls.isEmpty());
            for (QWidget *w : controls) {
                const QRect g = w->geometry();
                const std::string what = QStringLiteral("%1 %2 %3 (%4,%5 %6x%7)")
                                             .arg(dialog->objectName(), w->metaObject()->className(),
                                                  classic ? "light" : "dark")
                                             .arg(g.x())
                                             .arg(g.y())
                                             .arg(g.width())
                                             .arg(g.height())
                                             .toStdString();
                EXPECT_TRUE(w->parentWidget()->rect().contains(g)) << what;
                // Fitting into the direct parent is not enough, because that parent could itself
                // reach beyond the panel. The position is therefore also converted to panel
                // coordinates.
                const QRect inPanel(w->mapTo(dialog->r1, QPoint(0, 0)), w->size());
                EXPECT_TRUE(dialog->r1->rect().contains(inPanel)) << what;
                // Buttons need at least 48 pixels of height, edits and date fields 40.
                EXPECT_GE(w->height(), qobject_cast<QPushButton *>(w) ? 48 : 40) << what;
            }
        }
        // The focused field shows the style's focus border, inside the panel too.
        QLineEdit *edit = input->Edits.first();
        edit->setFocus(Qt::OtherFocusReason);   // the later dialogs took it
        // Without the focus the pixel read below would show the ordinary border and prove nothing.
        ASSERT_TRUE(edit->hasFocus());
        QImage image(edit->size(), QImage::Format_ARGB32);
        edit->render(&image);
        // The middle of the topmost pixel row lies on the border, away from the corners.
        EXPECT_EQ(image.pixelColor(edit->width() / 2, 0), QColor(classic ? "#3f7fd0" : "#f08a24")) << classic;
        // A tap a finger's width from the right edge opens the calendar.
        QDateEdit *from = period->FromDateEdit;
        QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(from->width() - 36, from->height() / 2));
        // calendarWidget() gives null unless the calendar popup is enabled for the date edit, so
        // this line depends on that setting too.
        EXPECT_TRUE(from->calendarWidget()->isVisible()) << classic;
        // The open calendar is a popup window of its own and would take the following input if it
        // stayed open.
        from->calendarWidget()->window()->hide();
        for (TBaseDialogForm *dialog : QList<TBaseDialogForm *>{input, choice, period})
            dialog->Close(TModalResult::Cancel);
        // The three dialogs have to be finished before the form gets the other style sheet.
        settle();
    }
}

// A window smaller than the dialog's layout (a fresh installation's 676x500
// menu size, a long wrapped prompt over the keypad) grows until the panel
// shows every row, and no further than the free area it is given.
TEST_F(InputDialogsTest, SmallWindowGrowsToTheDialogWithinTheFreeArea)
{
    const QString prompt = "Введите пароль пользователя Иванова Мария Петровна, кассир второй смены:";
    form->resize(676, 420);
    settle();
    TMyInputQuery *dialog = input({prompt}, {""});
    settle();
    const QFrame *panel = dialog->r1;
    // Opening the dialog was enough to enlarge the form from 420; no fitting call is made here.
    EXPECT_GT(form->height(), 420);
    EXPECT_GE(panel->height(), panel->minimumSizeHint().height());
    // The prompt wraps, so the height needed depends on the width. The layout is asked for exactly
    // the panel's width, which the minimum size hint does not take into account.
    EXPECT_GE(panel->height(), panel->layout()->totalHeightForWidth(panel->width()));
    for (const QPushButton *b : dialog->ButtonsFrame->Buttons())
        EXPECT_TRUE(panel->rect().contains(QRect(b->mapTo(panel, QPoint(0, 0)), b->size()))) << b->text().toStdString();
    dialog->Close(TModalResult::Cancel);
    settle();

    // A free area smaller than the need caps the window.
    form->resize(676, 420);
    settle();
    auto *capped = new TMyInputQuery(QStringList{prompt}, QStringList{}, form.get(), TProc(), TProc());
    capped->ShowDialog();
    // ShowDialog may already have enlarged the form, so it is set back to 420 before the fitting
    // is called with a given area.
    form->resize(676, 420);
    settle();
    capped->FitOwnerToPanel(QRect(0, 0, 700, 460));
    settle();
    EXPECT_LE(form->width(), 700);
    EXPECT_LE(form->height(), 460);
    // Some growth is still expected: the height ends above 420 and at most at the 460 of the free
    // area.
    EXPECT_GT(form->height(), 420);
    capped->Close(TModalResult::Cancel);
}

// Each button and key of the three dialogs, with its caption, reaches its
// answer: the input's save, cancel and quantity buttons, the choice's and the
// period's buttons, and Enter, Esc and the hardware back key on each.
TEST_F(InputDialogsTest, EachDialogsButtonsAndKeysGiveTheirAnswers)
{
    // The kind appears in the trace text below as its number: 0 for input, 1 for choice, 2 for
    // period.
    enum Kind { Input, Choice, Period };
    const struct Row {
        Kind kind;
        const char *button;   // caption clicked, or nullptr for the key
        // Key_unknown fills this field in the rows that click a button, where it is not read
        // except for the trace.
        Qt::Key key;
        bool ok;
        QString value;   // the input's answer
    } rows[] = {
        {Input, "Сохранить (ENTER)", Qt::Key_unknown, true, "7"},
        {Input, "Отмена (esc)", Qt::Key_unknown, false, ""},
        {Input, "0.25", Qt::Key_unknown, true, "0.25"},
        {Input, "0.5", Qt::Key_unknown, true, "0.5"},
        {Input, "1.5", Qt::Key_unknown, true, "1.5"},
        {Input, nullptr, Qt::Key_Return, true, "7"},
        {Input, nullptr, Qt::Key_Enter, true, "7"},
        {Input, nullptr, Qt::Key_Escape, false, ""},
        {Input, nullptr, Qt::Key_Back, false, ""},
        {Choice, "Готово (enter)", Qt::Key_unknown, true, ""},
        {Choice, "Отмена (esc)", Qt::Key_unknown, false, ""},
        {Choice, nullptr, Qt::Key_Return, true, ""},
        {Choice, nullptr, Qt::Key_Escape, false, ""},
        {Choice, nullptr, Qt::Key_Back, false, ""},
        {Period, "Сохранить (ENTER)", Qt::Key_unknown, true, ""},
        {Period, "Отмена (ESC)", Qt::Key_unknown, false, ""},
        {Period, nullptr, Qt::Key_Return, true, ""},
        {Period, nullptr, Qt::Key_Escape, false, ""},
        {Period, nullptr, Qt::Key_Back, false, ""},
    };
    // Finds a button by its exact caption, passing over hidden ones, so a wrong caption in the
    // dialog makes its row fail.
    auto buttonCalled = [](QWidget *dialog, const QString &caption) -> QPushButton * {
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == caption && b->isVisible())
                return b;
        return nullptr;
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + " " + (r.button ? r.button : "key ") + std::to_string(r.key));
        int answers = 0;
        int chosen = -1;
        QDate to;
        TBaseDialogForm *dialog = nullptr;
        QWidget *keyTarget = nullptr;
        if (r.kind == Input) {
            // The input helper counts in the fixture's members, so they are cleared for each row;
            // the other two kinds use locals of this round.
            oks = cancels = 0;
            okValue.clear();
            // The new variable already hides the helper within its own initialiser, hence the
            // this->.
            auto *input = this->input({"Количество"}, {"7"});
            input->SetShowQuantityButtons(true);
            EXPECT_TRUE(input->VKButton->isHidden());   // no system keyboard to call up here
            dialog = input;
            // Keys are sent to the control a user would be in, not to the dialog, so they must
            // take effect from there.
            keyTarget = input->Edits[0];
        } else if (r.kind == Choice) {
            auto *choice = new TMyChoiceFromListQuery("Выберите весы", form.get(), TProc());
            // The dialog pointer is copied because it goes out of scope before the answer, while
            // the results live until the end of the round.
            choice->OKProc = [&, choice] {
                chosen = choice->Index;
                ++answers;
            };
            choice->AddItem(4, "Весы 1");
            choice->AddItem(9, "Весы 2");
            choice->ShowDialog();
            // Selects the last item, the one with number 9. With no selection, Enter would leave
            // the dialog open.
            press(choice->ChoiceListView, Qt::Key_End);
            dialog = choice;
            keyTarget = choice->ChoiceListView;
        } else {
            auto *period = new TMyPeriodQuery("Отчёт", false, QDate(), QDate(), form.get(), TProc());
            // The pointer is copied here for the same reason as in the choice dialog.
            period->OKProc = [&, period] {
                to = period->ToDateEdit->date();
                ++answers;
            };
            period->ShowMe();
            EXPECT_EQ(period->FromLabel->text(), "период с");
            EXPECT_EQ(period->ToLabel->text(), "период по");
            EXPECT_TRUE(period->ToDateEdit->isVisible());
            period->ToDateEdit->setDate(QDate(2025, 6, 30));
            dialog = period;
            keyTarget = period->ToDateEdit;
        }
        settle();
        if (r.button) {
            QPushButton *button = buttonCalled(dialog, QString::fromUtf8(r.button));
            // Ends the test on a missing caption instead of clicking on a null pointer.
            ASSERT_TRUE(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            press(keyTarget, r.key);
        }
        // OK and cancel must both close the dialog.
        EXPECT_TRUE(dialog->Closed());
        if (r.kind == Input) {
            EXPECT_EQ(oks, r.ok ? 1 : 0);
            // Each answer runs exactly one of the two callbacks, so a save leaves the cancel count
            // at 0 and the other way round.
            EXPECT_EQ(cancels, r.ok ? 0 : 1);
            // The save button and Enter return the preset 7, while a quantity button returns its
            // own caption as the value.
            if (r.ok)
                EXPECT_EQ(okValue, r.value);
        } else {
            // The choice and period dialogs have no cancel callback set here, so a cancel shows as
            // no answer at all.
            EXPECT_EQ(answers, r.ok ? 1 : 0);
            if (r.ok && r.kind == Choice)
                EXPECT_EQ(chosen, 9);
            if (r.ok && r.kind == Period)
                EXPECT_EQ(to, QDate(2025, 6, 30));
        }
        // Lets the closed dialog finish before the next row opens one over the same form.
        settle();
    }
}
