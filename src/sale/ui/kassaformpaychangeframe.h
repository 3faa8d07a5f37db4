#pragma once

#include "core/currency.h"
#include "sale/ui/kassaformbaseframe.h"

class QLabel;
class QPushButton;

// The cash frame: the amount received from the buyer and the change; Enter
// records the received amount as one cash payment and closes.
class TKassaFormPayChangeFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormPayChangeFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void Show() override;
    void UpdateChange();
    void CornerButton1Click(int Roubles);

    bool valueFirstEdit = true;
    bool SdachaBegin = true;

    QLabel *InfoLabel = nullptr;
    QLabel *CheckSummaLabel = nullptr;
    QLabel *PaySummaLabel = nullptr;
    QLabel *PayCheckChangeLabel = nullptr;
    QWidget *GridLayout1 = nullptr;
    QList<QPushButton *> BanknoteButtons;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_banknotesCaption = nullptr;
};
