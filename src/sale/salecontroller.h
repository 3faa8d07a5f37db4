#pragma once

#include "catalog/check.h"
#include "catalog/cloudproductinfo.h"
#include "core/barcodeutils.h"
#include "core/currency.h"
#include "fiscal/frlist.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ISaleUI;
class ISaleEGAISData;
class ISaleMarkArhiv;
class TDBBackDataModule;
class TDBKassaDataModule;
class TDBUsersDataModule;
class TEGAIS;
class TFR;
struct TFRStatus;
class TPay;
class TPinpad;
class TPinPadList;

// The routines of the sale screen without its widgets: scanned input, rows,
// admission, start-up and the register status. The screen owns one and is
// its ISaleUI; tests drive it with a scripted one. Main thread only.
class TSaleController : public QObject {
    Q_OBJECT
public:
    TSaleController(ISaleUI &ui, TDBKassaDataModule &kassa, QObject *parent = nullptr);
    ~TSaleController() override;

    // Not owned; the EGAIS ports may be absent (EGAIS look-ups then find nothing).
    void SetEGAISData(ISaleEGAISData *p) { m_egaisData = p; }
    void SetMarkArhiv(ISaleMarkArhiv *p) { m_markArhiv = p; }
    void SetBackData(TDBBackDataModule *p) { m_back = p; }
    void SetEGAIS(TEGAIS *p) { m_egais = p; }
    void SetUsers(TDBUsersDataModule *p) { m_users = p; }
    // ---- row editor (kassaformproductframe)
    ISaleEGAISData *EGAISData() const { return m_egaisData; }
    // The register factory; CreateFR unless a test gives another.
    std::function<std::unique_ptr<TFR>(int)> FRFactory;

    // The working state of one ProcessInputData call.
    struct ScanContext {
        QString Code;
        TBarcodeType CodeKind = btUnknown;
        QString ProductCode;
        double Weight = 0;
        bool AskQuantity = true;
        bool Found = false;
        int BarcodeCount = 0;
        bool ByPrice = false;
        int ExtCodeCount = 0;
        Currency Price;
        bool FromFramesTab = false;
        QString CheckData;
        QString AlcCode;
    };

    // ---- start-up and the registers
    void StartKassa();
    bool RestartFR();
    bool InitFR(TFR &FR, bool Full);
    // True, or raises the first problem of the status.
    static bool CheckFRStatus(const TFRStatus &Status, const QString &FRSerial);
    // True while a receipt is being closed: a second Enter then does nothing.
    bool InEndCheck() const { return inEndCheck; }
    bool NewCheck(bool Full, int TableNumber);
    void FinishCheck();
    void FormClose();

    // ---- scanned input and rows
    void onReceiveData(const QString &Code);
    void ProcessInputData(QString Text, bool AskPrice, bool AsCode, bool ForceLookup, bool FrameOpen);
    void AddRow(TCheckRow *aRow, bool AskWeight);
    void NewRow();
    void CancelRow();
    void SetQuantity(TCheckRow *aRow, double Quantity);
    void GetQuantity(TCheckRow *aRow, bool WithScales);
    void SetCard(const QString &Number, const TCard &Card);
    // The receipt's card goes, with its discount and its price level: the
    // rows priced by the card's level take their own price again.
    void ClearCard();
    // aRow null: the whole receipt.
    void SetDiscount(TDiscountType Kind, TCheckRow *aRow, double Value);
    // What SetDiscount would make of the value, the sale left as it is: the
    // percent and the sum (a markup negative) the receipt or the row then has.
    struct TDiscountPreview {
        double Proc = 0;
        Currency Summa;
    };
    TDiscountPreview PreviewDiscount(TDiscountType Kind, const TCheckRow *aRow, double Value) const;
    // The discount frame for the row (null: the whole receipt), else the card picker.
    void GetDiscount(TCheckRow *aRow);
    void DeleteRow(TCheckRow *aRow);
    // The row editor on a row of the receipt: it works on a copy in Row, and
    // storing it changes that receipt row alone (never a row added again).
    void EditRow(TCheckRow *aRow);
    // The receipt row the input row edits; null for a new row.
    TCheckRow *EditedRow() const { return m_editedRow; }
    void OpenBottle();
    // Goods picked from the catalogue become the input row.
    void AddFromHot();
    void AddFromProduct();
    void AddFromPLUList(int PluListCod);
    // Rows copied from an archived receipt (a return on a sale).
    void AddFromCheck();
    // The new-goods wizard fills the input row's goods, which are stored.
    void NewProduct();
    void ShowInfoMessage(const QString &Text, bool Beep = false, bool Dialog = false);
    void ShowNewRowMessage();
    // The cashier pressed a key or scanned: a notice held on the info line
    // (the restored receipt) gives way to the next prompt.
    void CashierActed() { m_infoHeld = false; }

    // ---- code routines
    bool ProcessBarcode(ScanContext &C);
    bool ProcessAlcoMark(ScanContext &C);
    bool ProcessTobaccoMarkCode(ScanContext &C);
    bool ProcessMarkCode(ScanContext &C);
    void FillRowFromProduct(const TProduct &Product);
    void ShowAlcoMarkFrame(const QString &Text);
    void ShowMarkFrame(const QString &Text);
    void RequestProductName(TCheckRow &aRow);
    // The answer names the goods of the barcode it was asked for.
    void OnProductInfoReceived(const QString &Barcode, bool Found, const TCloudProductInfo &Info);
    void OnScanerError(const QString &Message);

    // ---- admission
    bool ValidateRowForSale(TCheckRow &aRow, TCheckType CheckType, bool CheckMarks, bool Lenient);

    // ---- small routines
    void CheckEditAllowed();
    void ShowOnTablo(const QString &Text);

    // ---- payment, closing and printing (salecontrollerclose.cpp)
    // True when the sale was closed or put aside; a nested call returns at once.
    bool CloseCheck(bool ChoosePayment = false);
    bool CancelCheck();
    void FillPayList();
    bool MakePay(TFR &FR);
    bool PrintCheck(TFR &FR);
    // True when the last fiscal receipt printed was registered.
    bool PrintCheckBySNO(TFR &FR);
    void OpenCashDrawer(int Position);
    // Check null: every receipt of the sale.
    bool ValidateCheckBeforeClose(TCheck *Check, bool Lenient);
    bool ValidateCheckRows(TCheck &Check, bool Lenient);
    // Named steps of the closing road, for crash trials; empty in the program.
    std::function<void(const char *)> StepHook;

    // ---- service panel, reports and shift (salecontrollershift.cpp)
    // The register the service panel works on: 0 register 1, 1 register 2.
    int ServiceFRIndex = 0;
    // The chosen register, register 1 when there is no second one.
    TFR &ServiceFR() const;
    void SetCheckCashier(TFR &FR);
    void OpenSmenaOnFR(int Index);
    // StartSale off: the caller (NewCheck) starts the sale itself.
    void CloseSmena(int Index, bool StartSale = true);
    // Terminal number 1..PinPadCount.
    void PinPadCloseDay(int Number);
    void XButtonClick();
    void ZButtonClick();
    void CashIncomeButtonClick();
    void CashOutcomeButtonClick();
    // The amount dialog's OK with the typed text.
    void CashOperation(bool Income, const QString &Text);
    void SetCheckNumber();
    void SetSmenaNumber();
    void OpenSessionButtonClick();
    void CrashModeCornerButtonClick();
    void NonFiscalModeButtonClick();
    void CheckCopyButtonClick();
    void PrintTowarCheckButtonClick();
    void OFDStatusButtonClick();
    void PrintOFDExchangeStatusButtonClick();
    void PrintNalogReportButtonClick();
    void PrintCashierReportButtonClick();
    void PrintDepartmentReportButtonClick();
    void PrintNonFiscalZButtonClick();
    void PinPadReportButtonClick();
    void ClientAdresListBoxItemClick();
    void SNOListBoxItemClick();
    void PaymentModeListBoxItemClick();
    void SelectContragentListBoxItemClick();
    void ContragentINNListBoxItemClick();
    void ContragentNameListBoxItemClick();
    // The detail texts of the receipt parameters page.
    struct TCheckParamsText {
        QString SNO, ClientContact, PaymentMode, ContragentName, ContragentINN;
    };
    TCheckParamsText RefreshCheckParams() const;
    static QString PaymentModeName(int Mode);

    // ---- payment methods and bank terminals (salecontrollerpay.cpp)
    void RestartPinPad();
    // The terminal that takes a payment of this register: the payment's own
    // terminal when it serves the register, else the first of its method that
    // does; null when none. Raises on a terminal number outside the list.
    TPinpad *FindPinPad(const TFR &FR, const TPay &Pay) const;
    enum class TPinPadStart { None, Started, Handled };
    // The terminal part of MakePay for one payment.
    TPinPadStart PayOnPinPad(TFR &FR, TPay &Pay);
    void PayByPinPad();
    // The terminal frame has ended; CloseAfter resumes closing (queued, so
    // the terminal's thread is released first).
    void ClosePinPadForm(bool CloseAfter);
    bool PrintPinPadCheque(TPinpad &PinPad, int Position, int Copies);
    // Gives back the card payments taken for the open sale; False keeps the sale.
    bool ReversePinPadPays();
    int PinPadIndex(const TPinpad *PinPad) const;
    bool inPayPinPadNow() const { return inPayPinPad; }
    bool inCloseCheckNow() const { return inCloseCheck; }
    std::shared_ptr<TPinPadList> PinPadList;
    // The terminal factory; CreatePinPads unless a test gives another.
    std::function<std::unique_ptr<TPinpad>(int)> PinPadFactory;

    // ---- returns, deferred and task receipts, tables (salecontrollerreturn.cpp,
    // salecontrollerlayoff.cpp, salecontrollertaskreturn.cpp)
    void CheckTypeButtonClick();
    // The archive picker's mode, its status filter: 3 the deferred receipts,
    // 4 every receipt, to copy rows from.
    void LoadFromCheck(int Mode, bool DeleteSource);
    void LoadFromCheck(TCheck &Source, bool DeleteSource);
    void LayOffCheck();
    void LoadFromLayOff();
    void PrintLayofCheckCornerButtonClick();
    void PrintLayOffChecks(const TFRSerial &Serial);
    void StartPrintTaskChecks();
    void PrintLayOffTaskChecks(const TFRSerial &Serial);
    void PrintReturnLayOffTaskChecks(const TFRSerial &Serial);
    // One return of the task's repeated sales (keys, oldest first). False
    // when nothing was to be refunded; raises when the return fails.
    bool PrintTaskReturnCheck(const std::vector<int> &SaleCods);
    // The tasks of the register with more than one done sale and no return.
    std::vector<QString> RepeatedTaskSales(const TFRSerial &Serial);
    void ChangeTable();
    void SetTable(int N);
    // Admission relaxed for one run (the task receipts); the settings stay
    // as they are.
    struct TAdmission {
        bool AllProductTypes = false;
        bool NoMaxSumm = false;
    };
    TAdmission Admission;
    TDBKassaDataModule &Kassa() const { return m_kassa; }

    // ---- closing II: EGAIS cheques, printouts, deferred printing (salecontrolleregais.cpp, salecontrollerclose.cpp)
    // True when EGAIS accepted the cheque; requisite faults raise.
    bool SendCheckEGAIS(TCheck &Check, bool AsReturn);
    void CheckFirmRequisites(const TCheck &Check);
    // The shop's name, INN, KPP and address an EGAIS cheque carries; faults raise.
    void CheckShopRequisites() const;
    // The open receipt will be sent to EGAIS when it closes.
    bool GoesToEGAIS(const TCheck &Check, bool Deferred) const;
    // CheckShopRequisites when a receipt of the sale goes to EGAIS.
    void CheckEGAISRequisites();
    // An opening record of the sold bottles not yet written off.
    void RegisterSoldMarksAsOpened(const TCheck &Check);
    void PreCheck();
    void ServiceCheck();
    // The deferred list prints a receipt only when this is True: a receipt
    // whose print intent has no answer of its register yet may be registered.
    static bool CanPrintDeferred(const TCheck &Check);
    // Asks the register about a deferred receipt's intent: True when it may
    // be printed; False when it was registered (it is then finished as done).
    bool ResolveDeferredIntent(TFR &FR, TCheck &Check);

    std::unique_ptr<TFRList> FRList;
    std::unique_ptr<TCheckRow> Row;
    bool blockInput = false;
    double setQuantityForNextRow = 0;
    QDateTime LastActivity;
    bool holdsCheckLock() const { return m_holdsCheckLock; }
    // Barcodes whose name is being looked up.
    const QSet<QString> &PendingNameLookups() const { return m_pendingNames; }

private:
    // The info line keeps its notice until the cashier acts.
    bool m_infoHeld = false;
    TCheckType saleType() const;
    // The register whose receipt a new row goes to, as AddRow picks it.
    TFR *frForRow(const TCheckRow &aRow) const;
    // The first live row of the receipt with the same product and mark: AddRow
    // joins the new row to it when the row may be merged.
    static TCheckRow *sameProductRow(TCheck &Check, const TCheckRow &aRow);
    bool mayMergeRow(const TCheckRow &aRow, TCheckType Type) const;
    // The number a row has in its receipt, from 1: its own once added, else
    // the one it will get (that of the row it joins, or the next).
    int rowNumber(const TCheckRow &aRow) const;
    bool productRight(bool addProduct) const;
    void storeNewOrChangedProduct();
    void registerOpenBottle();
    // With `changed`, only that row of the receipt was added or changed.
    bool storeCheck(TFR &FR, TCheckRow *changed = nullptr);
    void step(const char *name)
    {
        if (StepHook)
            StepHook(name);
    }
    bool alcoholRestrictedNow(const TCheck *Check) const;
    bool printOnRegister(TFR &FR, TCheck &Check);
    void finishPrinted(TFR &FR, TCheck &Check);
    void applySNOForMarked(TFR &FR, TCheck &Check);
    bool takePart(TFR &FR, TCheck &Check, int k, TCheck &Part, std::vector<TCheckRow *> &Taken);
    void commitPart(TFR &FR, TCheck &Check, TCheck &Part, const std::vector<TCheckRow *> &Taken);
    void applyEffects(TFR &FR, TCheck &Check);
    bool resolvePrintIntent(TFR &FR, TCheck &Check);
    void resumeClosings();
    void resumePendingEffects();
    bool saleDone() const;
    void addFromCatalogue(bool hot, int pluList);
    // ---- service panel, reports and shift (salecontrollershift.cpp)
    void sessionRecord(TCheck &Record, TFR &FR, TCheckType Type, int Smena) const;
    // Tell: a failure is shown as well as logged.
    bool saveSessionRecord(TCheck &Record, bool Tell);
    void storeSessionRecord(TFR &FR, TCheckType Type, int Smena);
    // The shift close's EGAIS report of cheques whose UTM answer was lost.
    void reportEGAISAnswerLost(const TFRSerial &serial, int smena);
    // The Z report; returns the text to show, shown only once it is recorded.
    QString closeOnRegister(TFR &FR, int Smena);
    // The close's steps after the register's (acts, upload, bank), each one
    // that its record does not mark as done; then the record is finished.
    void finishShiftClose(TFR &FR, int Index, TCheck &Record);
    // A close record left in flight by a crash: the register says whether its
    // close took place. False when it must wait for a later start.
    bool resumeShiftClose(TCheck &Record);
    void printReportText(TFR &FR, const QString &Text, bool OwnPrinter);
    bool cashRight(bool Income) const;

    bool closeLoadedLayOff(TCheck &Source, bool TaskRun);

    ISaleUI &m_ui;
    TDBKassaDataModule &m_kassa;
    ISaleEGAISData *m_egaisData = nullptr;
    ISaleMarkArhiv *m_markArhiv = nullptr;
    TDBBackDataModule *m_back = nullptr;
    TEGAIS *m_egais = nullptr;
    TDBUsersDataModule *m_users = nullptr;
    TCheckRow *m_editedRow = nullptr;
    // The edited receipt row, when it is still a live row of the sale.
    TCheckRow *liveEditedRow() const;
    void storeEditedRow();
    bool m_holdsCheckLock = false;
    bool m_crashOffered = false;
    bool inEndCheck = false;
    bool inCloseCheck = false;
    QSet<QString> m_pendingNames;
    // ---- payment methods and bank terminals (salecontrollerpay.cpp)
    bool inPayPinPad = false;


    // ---- closing II
    bool closeOpeningSale();
    bool checkMarksFFD12(TFR &FR, TCheck &Check);
    bool printByKind(TFR &FR);
    bool printNonFiscalByType(TFR &FR, bool virtualRegister);
    bool nonFiscalModeFor(const TFR &FR) const;
    void printQRSlip(TFR &FR, TCheck &Check);
    // The sale whose payments were shared over its registers: a second try
    // keeps the shares, since closed registers and parts took theirs.
    const TCheck *m_sharedFor = nullptr;
    int m_sharedForCod = -1;
};
