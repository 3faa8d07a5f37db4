/*
 * Runs two small routines against the scripted double of the user-interaction port: one asks for a
 * confirmation and a sum, the other reports progress in a loop. Neither routine is handed the
 * port; both reach it through global state, so a ScriptedInteraction has to exist before the call
 * and stay alive during it. The tests compare the routines' results, the recorded dialogue, and
 * the failures raised when script and questions disagree. The last test swaps the port for null
 * and then puts the previous one back.
 */
#include "core/userinteraction.h"
#include "kit/printers.h"
#include "kit/scriptedinteraction.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using kit::ScriptedInteraction;
using Kind = ScriptedInteraction::Kind;

namespace {

// A small piece of logic that asks in the middle of its work.
QString TakeOutCash(Currency inDrawer)
{
    IUserInteraction &ui = UserInteraction();
    // Only index 0, the first caption, confirms; a dismissed question gives another value and so
    // counts as a refusal.
    if (ui.Question(QStringLiteral("Изъять наличные из кассы?"), {QStringLiteral("Изъять"), QStringLiteral("Не изымать")}) != 0)
        return QStringLiteral("отказ");
    const std::optional<Currency> sum = ui.InputNumber(QStringLiteral("Сумма изъятия"), inDrawer);
    // Tests whether a number was entered, not its amount: an entered 0 is not a cancellation.
    if (!sum)
        return QStringLiteral("отмена");
    // Strictly greater, so the whole drawer may be taken: 500 of 500 passes, 900 is refused with a
    // message.
    if (*sum > inDrawer) {
        ui.Message(QStringLiteral("В кассе только ") + inDrawer.toString());
        return QStringLiteral("мало");
    }
    return QStringLiteral("изъято ") + sum->toString();
}

// Sends rows until done or cancelled; the count sent.
int SendRows(int rows)
{
    TWaitScope wait(QStringLiteral("Выгрузка чеков"), true);
    int sent = 0;
    // Cancellation is checked before each update, so a row already reported still counts. With 5
    // rows cancelled after the first, the update shows 20 percent and the count is 1.
    for (; sent < rows && !wait.Cancelled(); ++sent)
        wait.Update(QStringLiteral("Выгружено %1").arg(sent + 1), 100.0 * (sent + 1) / rows);
    return sent;
}

} // namespace

TEST(ScriptedInteractionTest, DrivesLogicByItsAnswers)
{
    using S = ScriptedInteraction;
    const Currency drawer = Currency::fromUnits(500);
    struct Case {
        QList<S::Step> script;
        QString result;
    };
    const Case cases[] = {
        {{S::answer("Изъять наличные", "Изъять"), S::number("Сумма", "150,5")}, "изъято 150.50"},
        {{S::answer("Изъять наличные", "Не изымать")}, "отказ"},
        {{S::dismiss(Kind::Question)}, "отказ"},
        {{S::answer("", "Изъять"), S::dismiss(Kind::InputNumber, "Сумма")}, "отмена"},
        {{S::answer("", "Изъять"), S::number("", "900"), S::message("В кассе только 500.00")}, "мало"},
    };
    for (const Case &c : cases) {
        ScriptedInteraction ui(c.script);
        EXPECT_EQ(TakeOutCash(drawer), c.result);
    }

    ScriptedInteraction ui({S::answer("", "Изъять"), S::number("", "10")});
    TakeOutCash(drawer);
    const QList<S::Asked> expected = {
        {Kind::Question, "Изъять наличные из кассы?", {"Изъять", "Не изымать"}},
        {Kind::InputNumber, "Сумма изъятия", {"500"}},
    };
    EXPECT_EQ(ui.AskedSoFar(), expected);
}

TEST(ScriptedInteractionTest, UnexpectedQuestionsFailTheTest)
{
    using S = ScriptedInteraction;
    // The macro accepts exactly one failure containing the given text, so the comparison inside
    // the block must itself hold. Each port is local to its block because a step left over is
    // reported when the port is destroyed, and that has to happen while failures are being
    // captured.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui;
            EXPECT_EQ(TakeOutCash(Currency::fromUnits(1)), "отказ");
        },
        "Unexpected question \"Изъять наличные из кассы?\" offering [Изъять] [Не изымать]: the script has no more steps");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui({S::choose("Изъять", "Изъять")});
            TakeOutCash(Currency::fromUnits(1));
        },
        "the script expected a choice \"Изъять\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui({S::answer("Изъять", "Да")});
            EXPECT_EQ(TakeOutCash(Currency::fromUnits(1)), "отказ");
        },
        "The script answers \"Да\" to question \"Изъять наличные из кассы?\" offering [Изъять] [Не изымать], which does "
        "not offer it");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui({S::answer("Изъять", "Не изымать"), S::message("Готово")});
            TakeOutCash(Currency::fromUnits(1));
        },
        "The script expected a message \"Готово\" that was never asked");
}

TEST(ScriptedInteractionTest, WaitIsRecordedAndCancelled)
{
    ScriptedInteraction ui;
    EXPECT_EQ(SendRows(2), 2);
    // Updates of the finished first wait do not count: the second still gets one through.
    ui.CancelWaitAfter(1);
    EXPECT_EQ(SendRows(5), 1);
    EXPECT_EQ(ui.WaitCalls(),
              QStringList({"begin (cancelable): Выгрузка чеков", "update: Выгружено 1 50", "update: Выгружено 2 100", "end",
                           "begin (cancelable): Выгрузка чеков", "update: Выгружено 1 20", "end"}));
}

TEST(ScriptedInteractionTest, WithoutAPortNothingIsConfirmed)
{
    IUserInteraction *installed = SetUserInteraction(nullptr);
    EXPECT_EQ(TakeOutCash(Currency::fromUnits(1)), "отказ");
    EXPECT_EQ(UserInteraction().Choice("Оплата", {"Наличные"}), -1);
    EXPECT_EQ(UserInteraction().InputText("Код", "1"), std::nullopt);
    EXPECT_FALSE(UserInteraction().WaitCancelled());
    SetUserInteraction(installed);
}
