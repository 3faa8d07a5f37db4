#pragma once

#include "core/ui/baseform.h"

#include <atomic>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TEGAIS;

// Documents of waybills known only by their EGAIS number: one action for
// one or more numbers, one result line per number.
class TEGAISAddDocForm : public TBaseForm {
    Q_OBJECT
public:
    TEGAISAddDocForm(TEGAIS &aEGAIS, QWidget *parent = nullptr);
    ~TEGAISAddDocForm() override;

    // Sends the chosen action for every number on a worker with a facade of
    // its own; the lines come in as each number is done.
    void SendButtonClick();
    bool Sending() const { return m_sending; }
    // Sends of any form still running on their workers.
    static int RunningSends();
    void Button1Click();

    QStackedWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *ResultTabItem = nullptr;
    QRadioButton *AcceptRadioButton = nullptr;
    QRadioButton *DeAcceptRadioButton = nullptr;
    QRadioButton *ResendRadioButton = nullptr;
    QRadioButton *RepealTTNRadioButton = nullptr;
    QRadioButton *ConfirmTicketRadioButton = nullptr;
    QRadioButton *UnConfirmTicketButton = nullptr;
    QRadioButton *AcceptRepealWBRadioButton = nullptr;
    QPlainTextEdit *TTNNumberMemo = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *SendButton = nullptr;
    QPlainTextEdit *ResultMemo = nullptr;

protected:
    void BackButtonClick() override;

private:
    int Action() const;
    void EndSend();
    TEGAIS &m_egais;
    bool m_sending = false;
    // Set when the form goes: the worker sends no further number.
    std::shared_ptr<std::atomic<bool>> m_stop;
};
