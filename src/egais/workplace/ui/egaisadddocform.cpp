#include "egais/workplace/ui/egaisadddocform.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/settings/options.h"
#include "core/ui/touchfont.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "egais/workplace/ttnnumbers.h"
#include "egais/workplace/workplacetexts.h"

#include <QGroupBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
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
    if (MainTabControl->currentWidget() == ResultTabItem)
        MainTabControl->setCurrentWidget(StartTabItem);
    else
        TBaseForm::BackButtonClick();
}

void TEGAISAddDocForm::Button1Click()
{
    const auto value = UserInteraction().InputText(QStringLiteral("Введите номер ТТН ( без префикса \"TTN-\" ):"), QString());
    if (!value)
        return;
    bool ok = false;
    const qlonglong number = value->trimmed().toLongLong(&ok);
    if (ok)
        TTNNumberMemo->setPlainText(QStringLiteral("TTN-") + QString::number(number));
}

bool TEGAISAddDocForm::SendOne(const QString &Number)
{
    try {
        if (AcceptRadioButton->isChecked())
            return m_egais.SendTTNAct(true, Number, QString());
        if (DeAcceptRadioButton->isChecked())
            return m_egais.SendTTNAct(false, Number, QString());
        if (ResendRadioButton->isChecked())
            return m_egais.ResendTTN(Number);
        if (RepealTTNRadioButton->isChecked())
            return m_egais.SendTTNActRepealRequest(Number);
        if (ConfirmTicketRadioButton->isChecked())
            return m_egais.SendTTNConfirmTicket(true, Number);
        if (UnConfirmTicketButton->isChecked())
            return m_egais.SendTTNConfirmTicket(false, Number);
        return m_egais.SendTTNConfirmRepealWB(true, Number);
    } catch (const std::exception &e) {
        m_egais.LastErrorMessage = QString::fromUtf8(e.what());
        return false;
    }
}

void TEGAISAddDocForm::SendButtonClick()
{
    const TUTM &utm = m_egais.UTM();
    if (utm.Demo || utm.Ofline) {
        UserInteraction().Message(DemoOrOflineInfoText);
        return;
    }
    // The actions answer for the shop's goods: the rights are checked here,
    // not only by hiding the way in.
    if (Options->UseUsers()) {
        if (DeAcceptRadioButton->isChecked() && !UserHasRight(&TUser::DeAcceptEGAISTTN)) {
            UserInteraction().Message(QStringLiteral("Вам запрещено отклонять накладые ЕГАИС"));
            return;
        }
        if (!UserHasRight(&TUser::AcceptEGAISTTN)) {
            UserInteraction().Message(QStringLiteral("Вам запрещено принимать накладные ЕГАИС"));
            return;
        }
    }
    if (TTNNumberMemo->toPlainText().trimmed().isEmpty()) {
        TTNNumberMemo->setFocus();
        return;
    }
    MainTabControl->setCurrentWidget(ResultTabItem);
    for (const QString &number : SplitTTNNumbers(TTNNumberMemo->toPlainText())) {
        m_egais.LastErrorMessage.clear();
        const bool ok = SendOne(number);
        ResultMemo->appendPlainText(QStringLiteral("ТТН № ") + number +
                                    (ok ? QStringLiteral(" Успешно отправлен ") : QStringLiteral(" Ошибка отправки документа в ЕГАИС! ")) +
                                    m_egais.LastErrorMessage);
        QCoreApplication::processEvents();
    }
}
