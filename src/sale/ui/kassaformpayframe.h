#pragma once

#include "core/currency.h"
#include "sale/ui/kassaformbaseframe.h"

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class TListView;
class TPayList;

// The method list frame: an amount per payment method; the rest of the
// receipt spreads over the other unpaid methods, and Enter closes once the
// receipt is covered.
class TKassaFormPayFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormPayFrame(TKassaForm &form, QWidget *parent);

    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void Show() override;

    void FillPayMethodsList();
    void SetPaySumma(int Index, Currency Amount, bool Add);
    void UpdatePayTotals();
    void RefreshPaySummaTexts();
    void PayMethodsListViewItemClick(int Index);
    void CornerButton1Click(int Roubles);
    // The payment-mode sign the receipt gets on Enter; 0: unchanged.
    int PaymentModeSign() const;

    QString EnteredString;
    bool FirstStart = true;
    Currency fCheckSumma;
    TPayList *fPayList = nullptr;

    QLabel *PayCheckSummaLabel = nullptr;
    TListView *PayMethodsListView = nullptr;
    QLabel *PaySummaLabel = nullptr;
    QLabel *PayCheckChangeLabel = nullptr;
    QWidget *PrepaidLayout = nullptr;
    QCheckBox *PrepaidSwitch = nullptr;
    QWidget *CreditLayout = nullptr;
    QCheckBox *CreditSwitch = nullptr;
    QList<QPushButton *> BanknoteButtons;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int selected() const;
    void select(int index);
    std::vector<Currency> snapshot() const;
    void restore(const std::vector<Currency> &sums);
    std::vector<Currency> m_beforeEntry;
    QWidget *m_banknotes = nullptr;
};
