#pragma once

#include "sale/kassathread.h"
#include "sale/saleports.h"
#include "sale/saleui.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class TDBBackDataModule;
class TDBKassaDataModule;
class TKassaFormBaseFrame;
class TKassaFormFaceBaseFrame;
class TSaleController;
class TSaleEGAISPorts;
class TTablo;

// The sale screen: the check view on the rows tab, one frame at a time on
// the frames tab, the top bar with the register and status indicators. Its
// routines live in the sale controller; the screen is the controller's UI.
class TKassaForm : public QWidget, public ISaleUI, public IKassaStatusView {
    Q_OBJECT
public:
    explicit TKassaForm(TDBKassaDataModule &kassa, QWidget *parent = nullptr);
    ~TKassaForm() override;

    TSaleController &Sale() const { return *m_sale; }
    // The program opens the EGAIS database and the sold-marks archive for
    // each sale screen; tests give their fakes to the controller instead.
    static inline bool OpenEGAISDatabases = false;
    // Feeds a key as if it had been pressed.
    void Click(int Key, QChar KeyChar);
    void DispatchKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift);
    // Keys pressed in the control (a list that holds the keyboard) go by the
    // screen's key rule first; the control sees only the keys the rule leaves.
    void RouteKeysFrom(QWidget *control);
    // Scanner input.
    void onReceiveData(const QString &Code);
    // Closing frees the form, as the register menu expects.
    void FormClose();

    TKassaFormFaceBaseFrame *KassaFormFaceFrame = nullptr;
    TKassaFormBaseFrame *ActiveFrame = nullptr;

    QLabel *LogoLabel = nullptr;
    QLabel *KassirNameLabel = nullptr;
    QLabel *FR1CheckNumberLabel = nullptr;
    QLabel *FR2CheckLabel = nullptr;
    QLabel *FR2CheckNumberLabel = nullptr;
    QLabel *FR1StatusLabel = nullptr;
    QLabel *FR2StatusLabel = nullptr;
    QLabel *TimerLabel = nullptr;
    QLabel *InternetCircle = nullptr;
    QLabel *UTMCircle = nullptr;
    QLabel *OFDCircle = nullptr;
    QLabel *OFDChecksLabel = nullptr;
    QLabel *NotSendedDaysLabel = nullptr;
    QWidget *UTMLayout = nullptr;
    QPushButton *ServiceButton = nullptr;
    QPushButton *RestartUTMButton = nullptr;
    QStackedWidget *RowsTabControl = nullptr;
    QWidget *RowsTabItem = nullptr;
    QWidget *FramesTabItem = nullptr;
    QWidget *OkCancelButtonsLayout = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OkButton = nullptr;

    // Created with the form, started once the sale is ready.
    std::unique_ptr<TKassaThread> KassaThread;

    // ---- IKassaStatusView
    bool StatusViewShowed() const override;
    void ShowClock(const QString &text) override;
    void ShowUTMUp(int unsentDays, bool restsOld) override;
    void ShowUTMDown(bool restartable) override;
    void HideUTM() override;
    void ShowInternet(bool connected) override;

    // ---- ISaleUI
    void ShowInfoLine(const QString &text) override;
    void Beep(int frequencyHz, int durationMs) override;
    void ShowMessageDialog(const QString &text) override;
    bool AskYesNo(const QString &text) override;
    void ShowOkCancelDialog(const QString &text, std::function<void()> onOk) override;
    std::optional<QString> InputText(const QString &prompt, const QString &value) override;
    std::optional<double> GetWeight(const QString &prompt) override;
    std::optional<double> GetWeightWithRecognition(const QString &prompt, int &productCod) override;
    void BeginWait(const QString &text) override;
    void EndWait() override;
    void ShowAlcoMarkFrame(const QString &text) override;
    void ShowMarkFrame(const QString &text) override;
    void ShowRowInfo(bool freePrice) override;
    void ShowRowsTab() override;
    void HideServiceMenu() override;
    bool FramesTabShown() const override;
    bool PickProduct(const QString &title, const QString &barcode, const QString &extCode, const QString &price,
                     TProduct &product) override;
    bool PickEGAISProduct(QString &alcCode) override;
    bool PickFromCatalogue(bool hot, int pluList, TProduct &product) override;
    void ReloadCheckRows(TCheckRow *select) override;
    void AddViewRow(TCheckRow *row) override;
    void RedrawRow(TCheckRow *row) override;
    void ShowCheckInfo() override;
    void SetButtons() override;
    void SetKassirName(const QString &name) override;
    void SetFRStatusText(int frNumber, const QString &text) override;
    void SetCheckNumberText(int frNumber, const QString &text) override;
    void SetOFDState(bool ok, const QString &count) override;
    void ShowTabloText(const QString &text) override;
    void ApplyFaceFrameLayout() override;
    // The second register's shift-receipt and status labels, where two registers print.
    void ShowRegisterLabels();
    void StartDevices() override;
    void CloseScreen() override;

    // ---- service panel (kassaformservice.cpp)
    class TKassaServiceFrame *ServiceMultiView = nullptr;
    // F12: opens the panel on the service page, or closes it.
    void ServiceButtonClick();
    // The same toggle, opening on the receipt parameters.
    void ShowCheckParams();
    bool ServiceMenuShown() const;
    void ShowServiceMenu(int Page) override;
    int ChooseFromList(const QString &title, const QStringList &items) override;
    bool PickContragent(int &Cod) override;
    // The on-screen keypad beside an editing frame, made on the first one.
    class TButtonsFrame *ButtonsFrame = nullptr;
    void RowsTabControlChange();
    // "Перезапуск УТМ": the UTM manager asked to repair the UTM, and what came of it.
    void RestartUTMButtonClick();

    // ---- payment methods and bank terminals (salecontrollerpay.cpp)
    void ShowPinPadFrame() override;
    bool PickArhivCheck(TCheck &Check, int Status, int PayMethod) override;
    // ---- payment frames
    bool ChoicePayTypes(bool Hard, bool Simple) override;
    // ---- the simple payment choice on the service panel (kassaformsimplepay.cpp)
    void ChoiceSimplePayTypes();
    // Index: the chosen entry of FRList->PayList.
    void PayMethodsListViewItemClick(int Index);
    void PayHardButtonClick();
    // ---- receipt discount and correction frames
    void ShowDiscountFrame(TCheckRow *row) override;
    int PickDiscountCard() override;
    void ShowCorrectionFrame() override;

    // ---- returns, deferred receipts, tables (kassaformreturn.cpp)
    void ShowTablesFrame() override;

    // ---- requests for unreadable marks (kassaformquerymarks.cpp)
    // The EGAIS side of the requests; made over KASSAEGAIS when not given.
    ISaleMarkQueries *MarkQueries = nullptr;
    // The modal request with the scanner pointed at it; True with the code
    // of a found mark (empty when a query was only sent).
    bool QueryUnreadableMark(QString &Code);

    // ---- row editor (kassaformproductframe)
    // The scanner back to the sale screen after a screen of its own had it.
    void ReconnectScanner() { connectScanner(); }

    // ---- customer display and new goods (kassaformtablo.cpp)
    // The customer display, none when TABLO/UseTablo is off or no driver made one.
    std::unique_ptr<TTablo> Tablo;
    // Makes the display of the settings; CreateTablo unless a test gives another.
    static inline std::function<void(std::unique_ptr<TTablo> &)> TabloFactory;
    void RestartTablo() override;
    bool CreateProduct(TProduct &product) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A key event by the screen's key rule; false for a key the rule has no code for.
    bool dispatchQtKey(QKeyEvent *event);
    void closeEvent(QCloseEvent *event) override;

private:
    std::optional<double> weigh(const QString &prompt, bool withRecognition, int &productCod);
    void setActiveFrame(TKassaFormBaseFrame *frame);
    // A frame grows the window to its need (GrowToNeed); once the receipt
    // shows again the window takes back the size it had before the first frame.
    void restoreAfterFrames();
    void connectScanner();
    void placeServiceMenu();
    // The scanner and status threads stopped, on closing and on deletion.
    void StopWork();

    // Before the controller, so it outlives the controller's pointers to it.
    std::unique_ptr<TSaleEGAISPorts> m_egaisPorts;
    std::unique_ptr<class TUnavailableMarkArhiv> m_unavailableArhiv;
    // ---- closing (salecontrollerclose.cpp): the stock that closed receipts move.
    std::unique_ptr<TDBBackDataModule> m_back;
    std::unique_ptr<TSaleController> m_sale;
    bool m_inTaskRun = false;
    QVBoxLayout *m_rowsLayout = nullptr;
    QVBoxLayout *m_framesLayout = nullptr;
    bool m_started = false;
    bool m_closing = false;
    // The face frame's info line, carried into a frame rebuilt on a turn.
    QString m_infoLine;
    bool m_scannerStarted = false;
    std::unique_ptr<ISaleMarkQueries> m_ownMarkQueries;
    QSize m_sizeBeforeFrames;
};
