#pragma once

#include "egais/egaisfeedback.h"
#include "egais/workplace/ttnmarkcheck.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class TCheckMarkFrame;
class TEGAIS;
class TEGAISRow;
class TEGAISTTN;

// The page on which one incoming waybill is examined, checked by scanner
// and answered in EGAIS. Lives on a page of the EGAIS main window.
class TEGAISTTNFrame : public QWidget, public IEGAISFeedback {
    Q_OBJECT
public:
    explicit TEGAISTTNFrame(TEGAIS *aEGAIS, QWidget *AOwner = nullptr);
    ~TEGAISTTNFrame() override;

    void ShowTTNInfo(int TTNCod, std::function<void()> OnCloseFrame);
    void onReceiveData(const QString &Data);
    // The host's facade after a new UTM connection.
    void SetEGAIS(TEGAIS *aEGAIS) { m_egais = aEGAIS; }
    // Esc and hardware back: one page back; true when the key was used. On
    // the main page it is left to the window, which goes back to the list.
    bool FrameKeyDown(int Key);

    // Opens the mark-check instructions window over the owner (tests watch it).
    static std::function<void(QWidget *Owner)> &CheckMarkInfoOpener();
    // Data of a list item under a drawable's name ("Tag", "NameText", ...).
    static int ItemRole(const QString &Name);

    TEGAISTTN *TTN() const { return fTTN.get(); }
    TEGAISRow *Row() const { return fRow; }
    QString WaitMarkForBox() const { return m_check.WaitMarkForBox; }

    // Handlers.
    void ContentListBoxItemClick();
    void TTNRowsListViewItemClick(QListWidgetItem *Item);
    void TTNTabControlChange();
    void SaveQuantityButtonClick();
    void RealQuantityEditChange();
    void Button1Click();
    void Button2Click();
    void SetRealQuantityButtonClick();
    void TTNHistoryButtonClick();
    void EGAISInfoListViewItemClick(QListWidgetItem *Item);
    void DocInfoButtonClick();
    void TTNIdLabelClick();
    void CheckMarksButtonClick();
    void ShowMarksButtonClick();
    void MarkListViewItemClick(QListWidgetItem *Item, bool OnDeleteImage);
    void RefreshMarksButtonClick();
    void SendEgaisButtonClick();
    void OkRadioButtonChange();
    void SendButtonClick();
    void SendRepealButtonClick();
    void FinishButtonClick();
    void DeleteButtonClick();
    void TransferToShopButtonClick();
    void TransferToSkladButtonClick();
    void ActWriteOffButtonClick();
    void RequestFormAButtonClick();
    void CreateDocButtonClick();
    void AddKassaProductButtonClick();

    // IEGAISFeedback
    void ShowWaitDialog(const QString &text) override;
    void CloseWaitDialog() override;
    bool AskOkCancel(const QString &text) override;

    std::function<void()> fonCloseFrame;
    TCheckMarkFrame *CheckMarkFrame = nullptr;

    QLabel *NumLabel = nullptr;
    QLabel *DateLabel = nullptr;
    QPushButton *CheckMarksButton = nullptr;
    QWidget *TTNButtonsLayout = nullptr;
    QPushButton *SendEgaisButton = nullptr;
    QPushButton *RefreshMarksButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *DocInfoButton = nullptr;
    QPushButton *VKButton = nullptr;
    QStackedWidget *TTNTabControl = nullptr;
    QScrollArea *MainTabItem = nullptr;
    QWidget *RowsTabItem = nullptr;
    QScrollArea *RowInfoTabItem = nullptr;
    QWidget *EGAISTabItem = nullptr;
    QWidget *EGAISINfoTabItem = nullptr;
    QWidget *MarksTabItem = nullptr;

    QPushButton *TTNIdLabel = nullptr;
    QLabel *ShipperLabel = nullptr;
    QLineEdit *ContragentDataEdit = nullptr;
    QPushButton *ContentListBoxItem = nullptr;
    QLabel *RowsCountLabel = nullptr;
    QLabel *SummaLabel = nullptr;
    QLabel *HasChangesLabel = nullptr;
    QPushButton *ToRowsCornerButton = nullptr;
    QLabel *StatusLabel = nullptr;
    QPushButton *TTNHistoryButton = nullptr;
    QPushButton *FinishButton = nullptr;
    QPushButton *SendRepealButton = nullptr;
    QPushButton *TransferToShopButton = nullptr;
    QPushButton *TransferToSkladButton = nullptr;
    QPushButton *CreateDocButton = nullptr;
    QLabel *LoadPointLabel = nullptr;
    QLabel *UnLoadPointLabel = nullptr;
    QLabel *TransportLabel = nullptr;

    QListWidget *TTNRowsListView = nullptr;

    QLabel *RowInfoListBoxGroupHeader = nullptr;
    QLabel *QuantityLabel = nullptr;
    QLineEdit *RealQuantityEdit = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *SetRealQuantityButton = nullptr;
    QPushButton *SaveQuantityButton = nullptr;
    QLabel *RealQuantityLabel = nullptr;
    QLabel *RowPriceLabel = nullptr;
    QLabel *RowSummaLabel = nullptr;
    QWidget *MarksListBoxItem = nullptr;
    QPushButton *MarksLabel = nullptr;
    QLabel *GoodsNameLabel = nullptr;
    QLabel *GoodsTaraLabel = nullptr;
    QLabel *GoodsAlcLabel = nullptr;
    QLineEdit *GoodsApEdit = nullptr;
    QLabel *KassaProductNameLabel = nullptr;
    QPushButton *AddKassaProductButton = nullptr;
    QLabel *ProducerNameLabel = nullptr;
    QLabel *ProducerRegIDLabel = nullptr;
    QLineEdit *FormAEdit = nullptr;
    QPushButton *RequestFormAButton = nullptr;
    QLineEdit *FormBEdit = nullptr;
    QPushButton *ActWriteOffButton = nullptr;

    QRadioButton *OkRadioButton = nullptr;
    QRadioButton *CancelRadioButton = nullptr;
    QPlainTextEdit *MessageMemo = nullptr;
    QPushButton *SendButton = nullptr;

    QListWidget *EGAISInfoListView = nullptr;

    QLabel *MarksInfoLabel = nullptr;
    QListWidget *MarkListView = nullptr;
    QLineEdit *MarkSearchBox = nullptr;
    QLineEdit *MarkCopyEdit = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMainPage();
    void buildRowsPage();
    void buildRowPage();
    void buildAnswerPage();
    void buildHistoryPage();
    void buildMarksPage();

    void ShowMainInfo();
    void ShowRows();
    void ShowRowInfo();
    void ShowMarks();
    double GetRealQuantity() const;
    void SetRealQuantity(double Value);
    void SendAct(bool Accept);
    void ShowMarkInfoFrame(const QString &Code, const QString &Text, bool IsError);
    void showScanResult(const TTTNScanResult &Result);
    void refreshActivePage();
    void saveRow(TEGAISRow &aRow);
    void storeTTN();
    void closeFrame();
    void transfer(bool ToShop);
    bool demoOrOffline();
    TTTNPage activePage() const;

    TEGAIS *m_egais;
    std::unique_ptr<TEGAISTTN> fTTN;
    TEGAISRow *fRow = nullptr;
    TTTNMarkCheck m_check;
};
