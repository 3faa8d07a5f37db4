#pragma once

#include "core/ui/baseform.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TCheckMarkFrame;
class TEDIDBDataModule;
class TEDIMain;
class TEDIPacket;
class TListView;
class TRestDoc;
class TRestDocRow;

// "Накладная": one stored EDI packet. A waybill is compared with the
// delivered goods row by row and mark by mark (the real quantities and
// checks live only here), then accepted, refused or sent back for a
// correction. A decision is a signed legal act: it is sent once per tap and
// every outcome, an unknown one included, is told.
class TEDITTNForm : public TBaseForm {
    Q_OBJECT
public:
    TEDITTNForm(TEDIDBDataModule &aDB, QWidget *parent = nullptr);
    ~TEDITTNForm() override;

    // Loads the packet, shows it and runs the screen modally.
    void ShowTTNInfo(int aTTNCod, std::function<void()> aOnClose);
    // Loads and shows the packet fTTNCod (ShowTTNInfo without the modal run).
    void LoadTTN(int aTTNCod);
    void onReceiveData(const QString &aData);

    void ShowRows();
    void OpenRow(int aIndex);
    void ShowRowMarks();
    void ShowHistory();
    void ShowContent();
    void ShowDecision();
    void SendDecision();
    void UpdateStatusClick();
    void PrintFormClick();
    void DeleteClick();
    void CheckMarksClick();
    void SaveQuantityClick();
    void SetRealQuantity(double aValue);
    void InputQuantityClick();
    void BackButtonClick() override;

    TEDIPacket &Packet() { return *fPacket; }
    TRestDoc &TTN() { return *fTTN; }
    TRestDocRow *Row() const { return fRow; }
    TCheckMarkFrame *CheckMarkFrame = nullptr;
    QString InputText;

    QPushButton *CheckMarksButton = nullptr, *AcceptButton = nullptr, *InfoButton = nullptr, *DeleteDocButton = nullptr;
    QStackedWidget *MainTabControl = nullptr;
    QWidget *MainTabItem = nullptr, *RowsTabItem = nullptr, *RowTabItem = nullptr, *DecisionTabItem = nullptr,
            *HistoryTabItem = nullptr, *MarksTabItem = nullptr, *ContentTabItem = nullptr;
    // Main page.
    QLabel *NumberLabel = nullptr, *IDLabel = nullptr, *SenderNameLabel = nullptr, *SenderInfoLabel = nullptr,
           *RecipientNameLabel = nullptr, *RecipientInfoLabel = nullptr, *RowsCountLabel = nullptr,
           *SummaLabel = nullptr, *DiffLabel = nullptr, *StatusLabel = nullptr, *LoadPointLabel = nullptr,
           *UnLoadPointLabel = nullptr;
    QWidget *GoodsGroup = nullptr, *RecipientGroup = nullptr, *StatusGroup = nullptr;
    QPushButton *GotoRowsButton = nullptr, *StatusButton = nullptr, *UpdateStatusButton = nullptr,
                *HistoryButton = nullptr, *PrintFormButton = nullptr;
    // Rows, row and marks pages.
    TListView *RowsListView = nullptr;
    QLabel *QuantityLabel = nullptr, *PriceLabel = nullptr, *RowSumLabel = nullptr, *RealQuantityText = nullptr,
           *RowMarksLabel = nullptr, *ProductNameLabel = nullptr;
    QLineEdit *RealQuantityEdit = nullptr;
    QPushButton *MinusButton = nullptr, *PlusButton = nullptr, *InputQuantityButton = nullptr,
                *SaveQuantityButton = nullptr, *MarksButton = nullptr;
    QWidget *RealQuantityPanel = nullptr, *RowMarksLine = nullptr;
    TListView *MarksListView = nullptr;
    QLineEdit *MarkCopyEdit = nullptr;
    // Decision page.
    QRadioButton *AcceptRadio = nullptr, *RefuseRadio = nullptr, *CorrectionRadio = nullptr;
    QPlainTextEdit *CommentMemo = nullptr;
    QPushButton *SendButton = nullptr;
    TListView *HistoryListView = nullptr;
    QPlainTextEdit *ContentMemo = nullptr;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMainPage();
    void buildRowsPages();
    void buildDecisionPage();
    void showWaybill();
    void showDocument();
    void updateButtons();
    void fillRows();
    void fillRow();
    void fillMarks();
    void refreshPage();
    void checkMark(const QString &aCode);
    void processRow(TRestDocRow &aRow, const QString &aCode);
    void showMark(const QString &aCode, const QString &aText, bool aError);
    void choiceChanged();
    bool refreshPacket();
    void decided(bool aOk, const QString &aError);
    void finish();

    TEDIDBDataModule &m_db;
    std::unique_ptr<TEDIPacket> fPacket;
    std::unique_ptr<TRestDoc> fTTN;
    TRestDocRow *fRow = nullptr;
    std::unique_ptr<TEDIMain> EDI;
    std::function<void()> fonCloseFrame;
    int fTTNCod = 0;
    QButtonGroup *m_choices = nullptr;
    bool m_sending = false;
    // The last decision got no answer: the operator is asked before another is sent.
    bool m_outcomeUnknown = false;
};
