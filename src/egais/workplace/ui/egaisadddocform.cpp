/*
 * Sends one chosen action for a list of waybill numbers and reports the outcome of each. The start
 * page collects the action and the numbers; SendButtonClick checks mode, rights and input, then
 * starts a worker thread with copies of all it needs. The worker uses its own TEGAIS and posts
 * each result line to the GUI thread, where the result page shows it. The form may be destroyed
 * during a send: a shared stop flag ends the loop, and posted results find the form gone and do
 * nothing.
 */
#include "egais/workplace/ui/egaisadddocform.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/settings/options.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ttnnumbers.h"
#include "egais/workplace/workplacetexts.h"
#include "egais/workplace/ui/workplacesend.h"

#include <QGroupBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

TEGAISAddDocForm::TEGAISAddDocForm(TEGAIS &aEGAIS, QWidget *parent) : TBaseForm(parent), m_egais(aEGAIS)
{
    setObjectName(QStringLiteral("EGAISAddDocForm"));
    setWindowTitle(QStringLiteral("Создание документов ЕГАИС"));
    HeaderLabel->setText(QStringLiteral("Создание документа"));
    MainTabControl = new QStackedWidget(ClientArea());
    ClientLayout()->addWidget(MainTabControl);

    StartTabItem = new QWidget(MainTabControl);
    auto *start = new QVBoxLayout(StartTabItem);
    auto *work = new QGroupBox(QStringLiteral("Работа с накладной"), StartTabItem);
    auto *w = new QVBoxLayout(work);
    auto *note = new QLabel(QStringLiteral("Даже не получив накладную через УТМ, вы можете работать с накладной по ее номеру "), work);
    note->setWordWrap(true);
    w->addWidget(note);
    // All the radio buttons share one parent, which is what makes them mutually exclusive in Qt;
    // one placed in another container would fall out of the choice that Action reads.
    auto radio = [&](const QString &text) {
        auto *r = new QRadioButton(text, work);
        r->setMinimumHeight(48);
        w->addWidget(r);
        return r;
    };
    AcceptRadioButton = radio(QStringLiteral("Подтвердить прием товара по накладной"));
    DeAcceptRadioButton = radio(QStringLiteral("Отправить отказ от приема товара по накладной"));
    ResendRadioButton = radio(QStringLiteral("Запросить повторную отправку накладной"));
    RepealTTNRadioButton = radio(QStringLiteral("Запросить отмену акта подтверждения/отклонения "));
    ConfirmTicketRadioButton = radio(QStringLiteral("Подтвердить акт расхождения от получателя накладной"));
    UnConfirmTicketButton = radio(QStringLiteral("Отклонить акт расхождения от получателя накладной"));
    AcceptRepealWBRadioButton = radio(QStringLiteral("Подтвердить отмену акта подтверждения накладной"));
    // One action is selected from the start, so Action does not reach its fallback merely because
    // the user chose nothing.
    ResendRadioButton->setChecked(true);
    start->addWidget(work);
    auto *numbers = new QGroupBox(
        QStringLiteral("Номер накладной в ЕГАИС (можно указать несколько через запятую или с новой строки)"), StartTabItem);
    auto *n = new QHBoxLayout(numbers);
    TTNNumberMemo = new QPlainTextEdit(numbers);
    TTNNumberMemo->setMinimumHeight(60);
    n->addWidget(TTNNumberMemo, 1);
    Button1 = new QPushButton(QStringLiteral("ВК"), numbers);
    Button1->setMinimumSize(48, 48);
    n->addWidget(Button1);
    start->addWidget(numbers, 1);
    SendButton = new QPushButton(QStringLiteral("Отправить"), StartTabItem);
    SendButton->setMinimumHeight(48);
    SendButton->setProperty("role", QStringLiteral("ok"));
    start->addWidget(SendButton);
    MainTabControl->addWidget(StartTabItem);

    ResultTabItem = new QWidget(MainTabControl);
    auto *result = new QVBoxLayout(ResultTabItem);
    ResultMemo = new QPlainTextEdit(ResultTabItem);
    ResultMemo->setReadOnly(true);
    result->addWidget(ResultMemo);
    MainTabControl->addWidget(ResultTabItem);
    MainTabControl->setCurrentWidget(StartTabItem);

    connect(SendButton, &QPushButton::clicked, this, &TEGAISAddDocForm::SendButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TEGAISAddDocForm::Button1Click);
    resize(800, 700);
}

void TEGAISAddDocForm::BackButtonClick()
{
    // From the result page, back leads to the start page instead of closing the form. A send in
    // progress continues, and its button stays disabled until EndSend.
    if (MainTabControl->currentWidget() == ResultTabItem)
        MainTabControl->setCurrentWidget(StartTabItem);
    else
        TBaseForm::BackButtonClick();
}

void TEGAISAddDocForm::Button1Click()
{
    const auto value = UserInteraction(this).InputText(QStringLiteral("Введите номер ТТН ( без префикса \"TTN-\" ):"), QString());
    // Cancelling the prompt gives no value and leaves the memo as it was.
    if (!value)
        return;
    // The number as typed: its leading zeros belong to it.
    const QString number = value->trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Input with anything but digits is silently ignored. Accepted input replaces the whole memo
    // instead of adding to it: "0012345" leaves just "TTN-0012345".
    if (digits.match(number).hasMatch())
        TTNNumberMemo->setPlainText(QStringLiteral("TTN-") + number);
}

namespace {

// Counts started worker threads whose finish has not yet been handled. It is kept outside the form
// because a worker can outlive the form that started it.
std::atomic<int> runningSends{0};

enum TAction { Accept, DeAccept, Resend, Repeal, ConfirmTicket, UnConfirmTicket, AcceptRepealWB };

// Runs on the worker thread and blocks for the length of the call. Paired actions share one call
// and differ only in its flag; the default branch stands for AcceptRepealWB, so a newly added
// action needs its own case.
bool Send(TEGAIS &egais, int action, const QString &number)
{
    switch (action) {
    case Accept: return egais.SendTTNAct(true, number, QString());
    case DeAccept: return egais.SendTTNAct(false, number, QString());
    case Resend: return egais.ResendTTN(number);
    case Repeal: return egais.SendTTNActRepealRequest(number);
    case ConfirmTicket: return egais.SendTTNConfirmTicket(true, number);
    case UnConfirmTicket: return egais.SendTTNConfirmTicket(false, number);
    default: return egais.SendTTNConfirmRepealWB(true, number);
    }
}

} // namespace

int TEGAISAddDocForm::RunningSends()
{
    return runningSends;
}

TEGAISAddDocForm::~TEGAISAddDocForm()
{
    // The worker holds its own reference to the flag, so the flag survives the form. The thread is
    // not waited for: it completes the number in hand and stops before the next.
    if (m_stop)
        m_stop->store(true);
    // EndSend can no longer run once the form is gone, so the wait opened by BeginWait is closed
    // here.
    if (m_sending)
        UserInteraction().EndWait();
}

int TEGAISAddDocForm::Action() const
{
    if (AcceptRadioButton->isChecked()) return Accept;
    if (DeAcceptRadioButton->isChecked()) return DeAccept;
    if (ResendRadioButton->isChecked()) return Resend;
    if (RepealTTNRadioButton->isChecked()) return Repeal;
    if (ConfirmTicketRadioButton->isChecked()) return ConfirmTicket;
    if (UnConfirmTicketButton->isChecked()) return UnConfirmTicket;
    // Reached when none of the six buttons above is checked, which leaves
    // AcceptRepealWBRadioButton.
    return AcceptRepealWB;
}

// Posted by the worker after its last result line. Queued calls run in order, so the wait ends
// only when every line has been shown.
void TEGAISAddDocForm::EndSend()
{
    m_sending = false;
    SendButton->setEnabled(true);
    UserInteraction().EndWait();
}

void TEGAISAddDocForm::SendButtonClick()
{
    // One send at a time: a second click while the numbers go posts nothing.
    if (m_sending)
        return;
    const TUTM &utm = m_egais.UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction(this).Message(DemoOrOflineInfoText);
        return;
    }
    // The actions answer for the shop's goods: the rights are checked here,
    // not only by hiding the way in.
    if (Options->UseUsers()) {
        // Refusing a waybill takes both rights: this check comes on top of the next one, which
        // applies to every action.
        if (DeAcceptRadioButton->isChecked() && !UserHasRight(&TUser::DeAcceptEGAISTTN)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено отклонять накладые ЕГАИС"));
            return;
        }
        if (!UserHasRight(&TUser::AcceptEGAISTTN)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено принимать накладные ЕГАИС"));
            return;
        }
    }
    if (TTNNumberMemo->toPlainText().trimmed().isEmpty()) {
        TTNNumberMemo->setFocus();
        return;
    }
    const QStringList numbers = SplitTTNNumbers(TTNNumberMemo->toPlainText());
    MainTabControl->setCurrentWidget(ResultTabItem);
    // Nothing has been marked as started yet, so this return has no wait or disabled button to
    // undo.
    if (numbers.isEmpty())
        return;
    m_sending = true;
    SendButton->setEnabled(false);
    const QString waitText = QStringLiteral("Отправка документов в ЕГАИС");
    UserInteraction().BeginWait(waitText);
    // A fresh flag for each send, so a stop request belongs to one worker only.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    // The connection settings and the action are copied on the GUI thread; changing the settings
    // or the radio buttons later does not affect a send in progress.
    const TUTMEndpoint endpoint = TUTMEndpoint::Of(m_egais.UTM());
    const int action = Action();
    // Becomes null when the form is destroyed. The worker only copies it; it is tested and used on
    // the GUI thread, so the form cannot vanish between test and use.
    QPointer<TEGAISAddDocForm> self(this);
    auto stop = m_stop;
    QThread *task = QThread::create([self, stop, endpoint, action, numbers, waitText] {
        const auto onMain = [self](auto fn) {
            // Posting to qApp instead of the form means that the worker never touches a form that
            // may already be deleted.
            QMetaObject::invokeMethod(qApp, [self, fn] {
                if (self)
                    fn(*self);
            }, Qt::QueuedConnection);
        };
        // The worker has its own instance and leaves m_egais, which the GUI thread uses, alone.
        TEGAIS egais;
        endpoint.ApplyTo(egais.UTM());
        // The stop flag is tested only between numbers; a call already under way is not
        // interrupted.
        for (int i = 0; i < numbers.size() && !stop->load(); ++i) {
            const QString &number = numbers[i];
            // A resend EGAIS would refuse as too frequent goes into the send
            // queue instead: it is sent, later, and the notice says so.
            const auto queued = [&] { return action == Resend ? egais.DBDataModule().GetQueueCount(endpoint.FSRARID) : 0; };
            int queuedBefore = 0;
            try {
                queuedBefore = queued();
            } catch (const std::exception &) {
            }
            TSendOutcome outcome = RunSend(egais, [&] { return Send(egais, action, number); });
            try {
                // If the queue held 2 entries before the call and holds 3 after a refusal, the
                // resend was queued and counts as sent. For other actions queued returns 0 both
                // times, so a refusal stays a refusal. If this second count throws, the outcome
                // also stays Refused.
                if (outcome == TSendOutcome::Refused && action == Resend && queued() > queuedBefore)
                    outcome = TSendOutcome::Sent;
            } catch (const std::exception &) {
            }
            QString line = QStringLiteral("ТТН № ") + number;
            switch (outcome) {
            case TSendOutcome::Sent: line += QStringLiteral(" Успешно отправлен "); break;
            case TSendOutcome::Refused: line += QStringLiteral(" Ошибка отправки документа в ЕГАИС! "); break;
            case TSendOutcome::Unknown:
                line += QStringLiteral(" Неизвестно, принят ли документ: ");
                break;
            }
            line += egais.LastErrorMessage;
            // An unknown outcome may mean that the document did arrive, so the line asks for a
            // check before a repeat that could send it twice.
            if (outcome == TSendOutcome::Unknown)
                line += QStringLiteral(". Проверьте его в ЕГАИС, прежде чем отправлять снова");
            // Converting to double first avoids integer division: the first of 4 numbers gives
            // 0.25, where integers would give 0. The last one gives 1.
            const double progress = double(i + 1) / numbers.size();
            // The line is captured by value because the worker moves on to the next number before
            // the GUI thread runs this.
            onMain([line, progress, waitText](TEGAISAddDocForm &f) {
                f.ResultMemo->appendPlainText(line);
                UserInteraction().UpdateWait(waitText, progress);
            });
        }
        onMain([](TEGAISAddDocForm &f) { f.EndSend(); });
    });
    // Raised before start, so the counter already includes the thread when it begins to run and
    // the decrement cannot come first.
    ++runningSends;
    // The task object belongs to the GUI thread, so this handler runs there, through the event
    // loop. Using the task as context instead of the form keeps the clean-up working after the
    // form has been destroyed.
    connect(task, &QThread::finished, task, [task] {
        --runningSends;
        task->deleteLater();
    });
    task->start();
}
