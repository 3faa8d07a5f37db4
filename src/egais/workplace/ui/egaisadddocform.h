#pragma once

#include "core/ui/baseform.h"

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

    void SendButtonClick();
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
    bool SendOne(const QString &Number);
    TEGAIS &m_egais;
};
