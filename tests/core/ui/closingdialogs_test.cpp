// On the program's end (SIGTERM) nobody is there to answer: a message, a
// question or an input that a window's closing raises is over at once,
// unanswered, and the closing goes on. Before, the first one waited for an
// answer and the program never ended.
#include "core/ui/baseform.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/widgetuserinteraction.h"
#include "kit/uiprogramend.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A window whose closing asks something and tells what the answer was (the
// window itself is freed once closed).
class AskingForm : public TBaseForm {
public:
    std::function<QString(QWidget *owner)> ask;
    QString *answer = nullptr;

protected:
    bool FormClose() override
    {
        *answer = ask(this);
        return true;
    }
};

} // namespace

TEST(ClosingDialogs, NoDialogWaitsForAnAnswerOnTheProgramsEnd)
{
    const std::pair<const char *, std::function<QString(QWidget *)>> cases[] = {
        {"a question",
         [](QWidget *w) {
             return QString::number(ShowQuestionDialogModal(QStringLiteral("Сохранить?"), {QStringLiteral("Да"), QStringLiteral("Нет")}, w));
         }},
        {"an OK or cancel",
         [](QWidget *w) { return QString::number(ShowOkCancelDialogModal(QStringLiteral("Продолжить?"), w)); }},
        {"a message",
         [](QWidget *w) {
             ShowMessageDialog(QStringLiteral("Товар не сохранен"), w);
             return QStringLiteral("shown");
         }},
        {"an input",
         [](QWidget *w) {
             const auto text = UserInteraction(w).InputText(QStringLiteral("Введите количество:"), QString());
             return text ? *text : QStringLiteral("none");
         }},
    };
    const QString expected[] = {"-1", "0", "shown", "none"};
    int i = 0;
    for (const auto &[name, ask] : cases) {
        SCOPED_TRACE(name);
        QString answer = QStringLiteral("not closed");
        QPointer<AskingForm> form = new AskingForm;
        form->ask = ask;
        form->answer = &answer;
        form->show();
        EXPECT_TRUE(kit::endProgramBySignal());
        EXPECT_EQ(answer, expected[i++]);
        EXPECT_TRUE(!form || !form->isVisible());
        delete form.data();
    }
}
