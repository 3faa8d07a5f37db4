#pragma once

#include <QFrame>
#include <QHash>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class TListView;
class TPayList;
class TSaleController;

// The service drawer of the sale screen: the register operations, the
// reports and the receipt parameters. Every button runs the code of its
// F-key (KassaParamsKeyDown); the operations are the sale controller's.
class TKassaServiceFrame : public QFrame {
    Q_OBJECT
public:
    enum Page { ServicePage = 0, ReportsPage = 1, CheckParamsPage = 2, PayMethodsPage = 3 };

    TKassaServiceFrame(TSaleController &sale, QWidget *parent);

    // Captions and visible buttons from the settings and the registers.
    void Init();
    void ShowPage(int page);
    int CurrentPage() const;
    // The receipt parameters' detail texts of the chosen register.
    void RefreshCheckParams();
    // True when the key belonged to the panel.
    bool KassaParamsKeyDown(int Key);
    // Closing the drawer, done by the screen.
    std::function<void()> onClose;
    // Operations that belong to other parts of the screen; a button whose
    // operation is not set does nothing.
    std::function<void()> CheckTypeButtonClick, SmenaChangeButtonClick, CheckNumChangeButtonClick,
        PrintLayofCheckCornerButtonClick;

    // The simple payment choice: one item per method of the list, the first
    // selected; the keys of the page while it is shown (digits typed are
    // kept in inputText). The choice itself belongs to the screen.
    void FillPayMethodsView(const TPayList &PayList);
    void PayMethodsKeyDown(int Key, QChar KeyChar);
    std::function<void(int)> PayMethodsListViewItemClick;
    std::function<void()> PayHardButtonClick;
    QString inputText;
    QWidget *PayMethodsTabItem = nullptr;
    TListView *PayMethodsListView = nullptr;
    QPushButton *PayHardButton = nullptr;
    QPushButton *CancelPayChoiceButton = nullptr;

    QWidget *ChoiseFRPanel = nullptr;
    QPushButton *FR1RadioButton = nullptr;
    QPushButton *FR2RadioButton = nullptr;
    QPushButton *CloseButtonsPanelButton = nullptr;
    QStackedWidget *KassaParamsTabControl = nullptr;
    QWidget *FRServiceTabItem = nullptr;
    QWidget *FRReportsTabItem = nullptr;
    QWidget *CheckParamsTabItem = nullptr;
    QPushButton *CashOutcomeButton = nullptr;
    QPushButton *CashIncomeButton = nullptr;
    QPushButton *NonFiscalModeButton = nullptr;
    QPushButton *CrashModeCornerButton = nullptr;
    QPushButton *PinPadReportButton = nullptr;
    // Detail labels of the receipt parameters, by item name.
    QHash<QString, QLabel *> CheckParamsDetail;

private:
    QPushButton *gridButton(QWidget *page, const char *name, const QString &text, int row, int column, int key);
    QPushButton *paramsItem(const char *name, const QString &text, int key);
    void chooseFR(int index);
    void run(const std::function<void()> &handler);

    void buildPayMethodsPage();
    void choosePayMethod(int index);

    TSaleController &m_sale;
    QLabel *m_title = nullptr;
    bool m_twoFR = false;
};
